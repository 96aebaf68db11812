// The title editors that are not a row of the register engine: the
// multiple-title generator (the server makes the titles) and the manual
// settlement of one title (the server writes the settlement lines).
#pragma once
#include "client/finance/uTitulos.h"
#include "client/framework/uForEditPadrao.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace trandor::client {

class TDateEdit;
class TCurrencyEdit;
class TfFrEditCombo;

class TfForEditTitulos_GeradorMultiplos : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditTitulos_GeradorMultiplos(const TPerfilTitulos& perfil, QWidget* parent = nullptr);
    const TPerfilTitulos& Perfil;
    TfFrEditCombo *FrContraParte = nullptr, *FrContaContabDeb = nullptr, *FrContaContabCred = nullptr,
                  *FrHistPad = nullptr, *FrCentroCustos = nullptr, *FrVeicAssoc = nullptr, *FrMotorista = nullptr;
    TDateEdit *edDataVenc = nullptr, *edDataLan = nullptr;
    TCurrencyEdit* edValor = nullptr;
    QLineEdit* edHistVar = nullptr;
    QPlainTextEdit* memoObs = nullptr;
    QSpinBox *edIntervalo = nullptr, *edQtd = nullptr;
    // What "Valor" means: the value of each title, and what the titles add up to.
    QLabel* lbValorCadaTitulo = nullptr;

    void Show() override;
    void Gravar() override;
    // The text of lbValorCadaTitulo for the quantity and value on the screen.
    QString TextoValorCadaTitulo() const;
    // The arguments of the server's generator, in its order.
    std::vector<std::string> Argumentos() const;
};

class TfForEditTitulos_Baixa : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditTitulos_Baixa(const TPerfilTitulos& perfil, QWidget* parent = nullptr);
    const TPerfilTitulos& Perfil;
    QLabel *EdCliFor = nullptr, *EdHistorico = nullptr, *EdDataVencimento = nullptr, *EdDuplicata = nullptr,
           *EdNumDoc = nullptr, *EdValOriginal = nullptr, *Lb_ValorLiquido = nullptr;
    TDateEdit* edDataLan = nullptr;
    TCurrencyEdit *EdValBaixa = nullptr, *EdValCorrecao = nullptr, *EdValDescontos = nullptr, *EdValJuros = nullptr,
                  *EdValMulta = nullptr, *EdValTaxas = nullptr;
    TfFrEditCombo *FrContaContab = nullptr, *FrCentro_Custos = nullptr;

    // Fills the title's data from the title loaded in the data module.
    void Show() override;
    void Gravar() override;
    // Settled + interest + fees + fines + correction − discounts.
    Currency ValorLiquido() const;
    void EdValBaixaPropertiesChange();
};

// Day serial of a date editor (0 when blank).
int SerialData(const TDateEdit* d);
// A Currency as a path argument of a server method ("1000.5").
std::string ArgMoeda(Currency c);

} // namespace trandor::client
