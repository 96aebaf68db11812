/*
 * Keeps the ICMS editors of a screen in step as their signals arrive. A change of state or
 * situation goes through calculaTudo, which rebuilds the block; a changed figure goes through
 * fonteMudou, which works from the figures shown. Writes made here raise the same valueChanged
 * signals, so recalculando_ is held true meanwhile and the handlers return at once. digitado_
 * tells a tax typed by the clerk from one put there by the code. Of the editors, only
 * totalTributos and situacao may be null.
 */
#include "client/cte/uCalculoICMS.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>

#include "client/cte/uRegrasFrCTe.h"
#include "client/framework/uFrComboDataset.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

using trandor::Currency;

namespace {

Currency ValorDe(const QDoubleSpinBox* e) { return Currency::fromDouble(e->value()); }

// Sets a flag for its lifetime.
struct Marca {
    // The earlier value is kept because scopes nest: calculaTudo holds the flag while aplica sets
    // it again, and the end of aplica must leave it true.
    explicit Marca(bool& f) : f_(f), antes_(f) { f_ = true; }
    ~Marca() { f_ = antes_; }
    bool& f_;
    bool antes_;
};

} // namespace

TCalculoICMS::TCalculoICMS(const TEditoresICMS& editores, QObject* dono) : QObject(dono), e_(editores)
{
    auto protegido = [](std::function<void()> f) {
        // The returned wrapper owns a copy of f, as the local one is gone by the time a signal
        // arrives.
        return [f] { ExecutaProtegido(f, "Erro inesperado. Contate a Quorvel Sistemas"); };
    };
    // Connected after the screen's own copy of the value into the base.
    connect(e_.valorReceber, &QDoubleSpinBox::valueChanged, this, protegido([this] { valorMudou(); }));
    for (QDoubleSpinBox* f : {e_.base, e_.reducao, e_.aliquota})
        connect(f, &QDoubleSpinBox::valueChanged, this, protegido([this] { fonteMudou(); }));
    // Only a change made outside a computation and outside a load counts as typed.
    connect(e_.icms, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!recalculando_ && !carregando_)
            digitado_ = true;
    });
    connect(e_.automatico, &QCheckBox::toggled, this, protegido([this] {
                if (automatico())
                    TributacaoMudou();
            }));
    e_.icms->installEventFilter(this);
}

bool TCalculoICMS::eventFilter(QObject* o, QEvent* ev)
{
    if (o == e_.icms && ev->type() == QEvent::FocusIn)
        ExecutaProtegido([this] { AoEntrarNoICMS(); }, "Erro inesperado. Contate a Quorvel Sistemas");
    return QObject::eventFilter(o, ev);
}

bool TCalculoICMS::automatico() const { return e_.automatico->isChecked(); }

void TCalculoICMS::SetCarregando(bool carregando)
{
    carregando_ = carregando;
    if (!carregando)
        digitado_ = true;   // what the stored document holds is the clerk's
}

std::string TCalculoICMS::CodigoSituacao() const
{
    if (!e_.situacao || e_.situacao->GetValorToInteger() <= 0 || !e_.situacao->DataSet ||
        !e_.situacao->DataSet->findField("CODIGO"))
        return {};
    return e_.situacao->ValorField("CODIGO");
}

// A column of the chosen situation; none when the situation or its list lacks it.
std::optional<Currency> TCalculoICMS::campoSituacao(const char* campo) const
{
    if (!e_.situacao || e_.situacao->GetValorToInteger() <= 0 || !e_.situacao->DataSet ||
        !e_.situacao->DataSet->findField(campo))
        return std::nullopt;
    return Currency::parse(e_.situacao->ValorField(campo));
}

void TCalculoICMS::poe(QDoubleSpinBox* e, Currency v)
{
    // The null test serves a screen without totalTributos. An equal value is not written, so it
    // raises no signal.
    if (e && ValorDe(e) != v)
        e->setValue(v.toDouble());
}

void TCalculoICMS::aplica(Currency base, Currency aliquota, Currency icms, bool zerado)
{
    const Marca m(recalculando_);
    // A zeroed situation clears the base, the rate and the tax; the reduction stays as shown.
    if (zerado) {
        poe(e_.base, {});
        poe(e_.aliquota, {});
        poe(e_.icms, {});
        return;
    }
    poe(e_.base, base);
    poe(e_.aliquota, aliquota);
    poe(e_.icms, icms);
}

void TCalculoICMS::TributacaoMudou()
{
    if (!automatico() || carregando_ || recalculando_)
        return;
    calculaTudo();
}

void TCalculoICMS::calculaTudo()
{
    const Marca m(recalculando_);
    if (e_.situacao && e_.situacao->GetValorToInteger() > 0) {
        poe(e_.reducao, campoSituacao("ICMS_PERC_RED_BAS_CALC").value_or(Currency{}));
        if (auto taxa = campoSituacao("PERC_CALC_TRIB"); taxa && *taxa > Currency{})
            poe(e_.totalTributos, ICMSDaBase(ValorDe(e_.valorReceber), Currency{}, *taxa));
    }
    // The base and the rate go in before the tax is worked out, and are read back from the
    // editors, so the tax comes from the figures as the spin boxes round them.
    poe(e_.base, ValorDe(e_.valorReceber));
    // Without a rate for the two states the rate shown stays.
    if (AliquotaDosEstados)
        if (auto a = AliquotaDosEstados())
            poe(e_.aliquota, *a);
    const auto r = CalculaICMS(CodigoSituacao(), ValorDe(e_.base), ValorDe(e_.reducao), ValorDe(e_.aliquota));
    aplica(ValorDe(e_.base), ValorDe(e_.aliquota), r.valor, r.zerado);
}

void TCalculoICMS::valorMudou()
{
    if (carregando_ || recalculando_)
        return;
    if (automatico())
        if (auto taxa = campoSituacao("PERC_CALC_TRIB"); taxa && *taxa > Currency{}) {
            const Marca m(recalculando_);
            poe(e_.totalTributos, ICMSDaBase(ValorDe(e_.valorReceber), Currency{}, *taxa));
        }
    fonteMudou();
}

void TCalculoICMS::fonteMudou()
{
    if (carregando_ || recalculando_)
        return;
    if (automatico()) {
        const auto r = CalculaICMS(CodigoSituacao(), ValorDe(e_.base), ValorDe(e_.reducao), ValorDe(e_.aliquota));
        aplica(ValorDe(e_.base), ValorDe(e_.aliquota), r.valor, r.zerado);
        return;
    }
    // Unticked: the value follows its figures; what is typed afterwards stays.
    const Marca m(recalculando_);
    // Written under the flag, so the handler of the tax editor does not take it for typing.
    poe(e_.icms, ICMSEsperado(CodigoSituacao(), ValorDe(e_.base), ValorDe(e_.reducao), ValorDe(e_.aliquota)));
    digitado_ = false;
}

void TCalculoICMS::AoEntrarNoICMS()
{
    // A new situation computes nothing while the box is unticked, so entering the field is where
    // its code takes effect. With a base of zero or less the tax shown stays.
    if (automatico() || carregando_ || digitado_ || ValorDe(e_.base) <= Currency{})
        return;
    const Marca m(recalculando_);
    poe(e_.icms, ICMSEsperado(CodigoSituacao(), ValorDe(e_.base), ValorDe(e_.reducao), ValorDe(e_.aliquota)));
}

} // namespace trandor::client
