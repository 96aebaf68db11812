// TCalculoICMS: the ICMS block of the CT-e family's screens (the CT-e edit
// screen, its quick entry and the CT-e OS screen), one set of rules over the
// editors each screen has.
//
// "Cálculo automático" ticked: ticking it, or a change of a state or of the
// tax situation, computes the whole block (the situation's reduction and
// tax share, the base from the value to receive, the rate of the two states
// from the tax table, the value by the situation's code); a change of the
// value to receive, the base, the reduction or the rate computes the value
// again (and the total of taxes from the value to receive).
//
// Unticked, the clerk may type the tax, but it does not go stale: a change of
// the value to receive, the base, the reduction or the rate computes
// "R$ ICMS" again from them; what the clerk types into it afterwards stays
// until the next such change.
//
// The total of taxes is computed only from a situation that has a share
// (PERC_CALC_TRIB above zero); otherwise it keeps its value. While a stored
// document is being put on the screen nothing is computed.
#pragma once
#include <functional>
#include <optional>

#include <QObject>

#include "common/Currency.h"

class QCheckBox;
class QDoubleSpinBox;

namespace trandor::client {

class TfFrComboDataset;

struct TEditoresICMS {
    QCheckBox* automatico = nullptr;
    QDoubleSpinBox* valorReceber = nullptr;   // it carries the base (the screen copies it first)
    QDoubleSpinBox *base = nullptr, *reducao = nullptr, *aliquota = nullptr, *icms = nullptr,
                   *totalTributos = nullptr;
    TfFrComboDataset* situacao = nullptr;     // the rows carry CODIGO, ICMS_PERC_RED_BAS_CALC, PERC_CALC_TRIB
};

class TCalculoICMS : public QObject {
    Q_OBJECT
public:
    TCalculoICMS(const TEditoresICMS& editores, QObject* dono);

    // The rate of the two states of the screen (the tax table); none keeps the rate shown.
    std::function<std::optional<trandor::Currency>()> AliquotaDosEstados;

    // A stored document being put on the screen: its values stay as they are
    // stored, and count as the clerk's.
    void SetCarregando(bool carregando);
    bool Carregando() const { return carregando_; }

    // A state or the tax situation changed (or the box was ticked).
    void TributacaoMudou();
    // Entering "R$ ICMS" with the box unticked: computed unless the clerk
    // typed it after the last change of what it comes from.
    void AoEntrarNoICMS();
    // The code of the chosen tax situation (empty: none).
    std::string CodigoSituacao() const;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    bool automatico() const;
    void calculaTudo();
    void valorMudou();
    void fonteMudou();
    void aplica(trandor::Currency base, trandor::Currency aliquota, trandor::Currency icms, bool zerado);
    std::optional<trandor::Currency> campoSituacao(const char* campo) const;
    void poe(QDoubleSpinBox* e, trandor::Currency v);

    TEditoresICMS e_;
    bool carregando_ = false;
    bool recalculando_ = false;
    bool digitado_ = false;   // "R$ ICMS" typed after the last change of what it comes from
};

} // namespace trandor::client
