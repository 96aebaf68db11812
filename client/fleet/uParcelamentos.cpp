/*
 * Builds the instalments of a fleet cost and wires the editor controls that start their
 * generation. MontaFinanceiro adds the button and the instalment list, and connects the payment
 * term, the total's Enter key and the supplier. Those steps lead to GerarParcelas, which gathers
 * date, term, count and total from the editors and hands them to GeraParcelasFrota, the routine
 * that rewrites the rows of the open record's "Parcelamentos" table. LocalizaTermo supplies the
 * term, and when it finds none the count decides the split. The term, count and total editors must
 * exist before MontaFinanceiro is called.
 */
#include "client/fleet/uParcelamentos.h"

#include "client/fleet/uCustoFrota.h"
#include "client/framework/uControlBase.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QSpinBox>
#include <QToolButton>
#include <map>
#include <memory>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

// The instalment table's columns when the record's answer brought none.
void estrutura(pd::Dataset& p, const std::string& chaveDono)
{
    // A table that already has columns is left alone, so the fields the server sent keep their
    // definitions.
    if (p.fieldCount() > 0) return;
    p.addField({"VEIC_PARCELAMENTOS_ID", pd::FieldKind::Integer});
    p.addField({"EMPRESAS_ID", pd::FieldKind::Integer});
    // The owner column is named after the kind's own key, which is why the caller passes it in.
    p.addField({chaveDono, pd::FieldKind::Integer});
    p.addField({"PARCELAS", pd::FieldKind::String, 10});
    p.addField({"DATA_VENCIMENTO", pd::FieldKind::Date});
    p.addField({"DATA_PAGAMENTO", pd::FieldKind::Date});
    p.addField({"VALOR", pd::FieldKind::Money, 0, 2});
}

// A share of the total given in percent (the sum of the shares within a cent of 100 % makes the whole).
bool cobreOTotal(const std::vector<TParcelaTermo>& termo)
{
    Currency soma;
    for (const auto& t : termo) soma += t.perc;
    // Both bounds are exclusive: a gap of exactly 100 raw units, short or over, no longer counts
    // as the whole.
    const int64_t falta = Currency::fromInt(100).raw() - soma.raw();
    return falta > -100 && falta < 100;
}

} // namespace

void GeraParcelasFrota(pd::Dataset& p, const std::string& chaveDono, int64_t idDono, Currency total, int quantidade,
                       Date data, const std::optional<std::vector<TParcelaTermo>>& termo)
{
    estrutura(p, chaveDono);
    // The old rows go before anything is decided, so a count of zero, or a term with no rows,
    // leaves the list empty.
    while (!p.isEmpty()) {
        p.first();
        p.deleteRow();
    }
    auto nova = [&](const std::string& rotulo, Date venc, bool pago, Currency valor) {
        // The id is worked out from the rows already in the table, so it is taken before append
        // opens a new one.
        const int id = ProximoIdNegativo(p, "VEIC_PARCELAMENTOS_ID");
        p.append();
        p.fieldByName("VEIC_PARCELAMENTOS_ID").setInteger(id);
        p.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        p.fieldByName(chaveDono).setInteger(idDono);
        p.fieldByName("PARCELAS").setString(rotulo);
        p.fieldByName("DATA_VENCIMENTO").setDate(venc);
        // An instalment marked as paid gets its due date as payment date; otherwise the field is
        // set to null, which the list and editor treat as unpaid.
        if (pago) p.fieldByName("DATA_PAGAMENTO").setDate(venc);
        else p.fieldByName("DATA_PAGAMENTO").setValue({});
        p.fieldByName("VALOR").setCurrency(valor);
        p.post();
    };
    Currency soma;
    // A term, once given, decides alone: quantidade is not consulted, even when the term has no
    // rows.
    if (termo) {
        const bool inteiro = cobreOTotal(*termo);
        // The due date carries over from row to row. From 10 January 2023, intervals of 30 and 30
        // give 9 February and 11 March.
        Date venc = data;
        for (std::size_t i = 0; i < termo->size(); ++i) {
            const auto& t = (*termo)[i];
            venc = venc.addDays(t.dias);
            Currency valor = ArredondaMoeda(total * t.perc / Currency::fromInt(100));
            // Only a term that makes up the whole has its last row corrected. For 10.00 at 33.33,
            // 33.33 and 33.34 percent, rounding gives 3.33 three times; the last becomes 10.00 -
            // 6.66 = 3.34. With shares adding up to 50 percent the correction would wrongly load
            // the other half on the last row.
            if (inteiro && i + 1 == termo->size()) valor = total - soma;
            soma += valor;
            nova(t.rotulo, venc, t.pago, valor);
        }
        return;
    }
    // Also keeps the division below from dividing by zero.
    if (quantidade <= 0) return;
    const Currency e = ArredondaMoeda(total / Currency::fromInt(quantidade));
    for (int h = 1; h <= quantidade; ++h) {
        // For 100.00 in 3 parts the first two are 33.33 and the last is 100.00 - 66.66 = 33.34. A
        // single part takes the whole total.
        const Currency valor = h < quantidade ? e : total - soma;
        soma += valor;
        // Each date is counted from the record date, not from the previous row, so three parts
        // fall 30, 60 and 90 days after it.
        nova(std::to_string(h) + "/" + std::to_string(quantidade), data.addDays(30LL * h), false, valor);
    }
}

std::optional<TTermo> LocalizaTermo(int condPag)
{
    if (condPag < 1) return std::nullopt;
    auto& dm = DmCadastro(DeclCadastro("CondPag"));
    // Localiza puts the term's record in the shared module, and the count and rows below are read
    // from there, so it must succeed first.
    if (!dm.Localiza(condPag)) return std::nullopt;
    TTermo t;
    // The count comes from the term's own field and not from its rows, so the two are independent
    // values.
    t.quantidade = static_cast<int>(dm.FDMemTable->fieldByName("QUANT_PARC").asInteger());
    if (auto* det = dm.Detalhe("CondPagDet"); det && det->active() && det->fieldCount() > 0) {
        // The values are positional and follow TParcelaTermo: label, days, paid flag, share.
        for (det->first(); !det->eof(); det->next())
            t.parcelas.push_back({det->fieldByName("NUM_PARCELA").asString(),
                                  static_cast<int>(det->fieldByName("DIAS_INTERVALO").asInteger()),
                                  det->fieldByName("PAGO").asString() == "S",
                                  det->fieldByName("PERC_AMORTIZACAO").asCurrency()});
    }
    return t;
}

namespace {

const TDeclGrade& gradeParcelas()
{
    static const TDeclGrade g{"PARCELAMENTOS", "VEIC_PARCELAMENTOS_ID",
                              {{"PARCELAS", "Parcela"},
                               {"DATA_VENCIMENTO", "Vencimento", tdNenhum, ta_Centro},
                               {"DATA_PAGAMENTO", "Pagamento", tdNenhum, ta_Centro},
                               {"VALOR", "Valor", tdRealMoeda, ta_Direita}},
                              false};
    return g;
}

// The instalment editor of a kind (its new rows belong to the open record).
const TDeclEdicao& edicaoParcela(const std::string& stem, const std::string& chaveDono)
{
    // One declaration is kept per stem for the life of the program, so the returned reference
    // stays valid. chaveDono matters only on the first call for a stem, as later calls return the
    // stored entry.
    static std::map<std::string, std::unique_ptr<TDeclEdicao>> porTipo;
    auto& e = porTipo[stem];
    if (e) return *e;
    e = std::make_unique<TDeclEdicao>();
    e->CustomName = "PARCELAMENTOS";
    e->Chave = "VEIC_PARCELAMENTOS_ID";
    e->Titulo = "Parcelamento";
    const QString g = "Dados da Parcela";
    e->Campos = {Cp("DATA_VENCIMENTO", "Data de Vencimento", TEditor::Data, "EdDataVenc", "Vencimento").G(g),
                 Cp("VALOR", "Valor", TEditor::Moeda, "EdValor", "Valor").G(g),
                 Cp("DATA_PAGAMENTO", "Data de Pagamento", TEditor::Data, "EdDataPag", "Pagamento").G(g),
                 Cp("PARCELAS", "Parcela", TEditor::Texto, "EdParcela", "Parcela").G(g)};
    e->Grupos = {g};
    // The payment date has no rule here, so an instalment can be saved while still unpaid.
    e->Regras = {{TTipoRegra::TextoEssencial, "PARCELAS"},
                 {TTipoRegra::ValorPositivo, "DATA_VENCIMENTO"},
                 {TTipoRegra::ValorPositivo, "VALOR"}};
    // stem and chaveDono are captured by value because the handler outlives this call. It ties the
    // new row to the record open in the kind's module.
    e->AoIncluir = [stem, chaveDono](TfForEditCadastro& f) {
        auto& t = *f.Tabela;
        t.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        t.fieldByName(chaveDono).setInteger(DmFrota(stem).IdAtual());
    };
    e->AposGravarDados = [](TControlCadastro& c) {
        // an empty payment date is no date at all
        if (c.B("DATA_PAGAMENTO")->CtrlValueToDate() <= 0) c.FDataset->fieldByName("DATA_PAGAMENTO").setValue({});
        return true;
    };
    return *e;
}

// Runs a step when Enter is pressed in an editor.
class TFiltroEnter : public QObject {
public:
    TFiltroEnter(QObject* dono, std::function<void()> f) : QObject(dono), f_(std::move(f)) {}

protected:
    // The event is passed on after the step has run, so the editor still handles Enter itself.
    // Both the main Return key and the keypad Enter count.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) ExecutaProtegido(f_);
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// An editor that is not there gives a zero total.
Currency totalDe(TfForEditCadastro& f, const std::string& nome)
{
    auto* e = f.Ed<TCurrencyEdit>(nome);
    return e ? Currency::fromDouble(e->value()) : Currency();
}

} // namespace

void GerarParcelas(TfForEditCadastro& f, const TFinanceiroFrota& d)
{
    auto& dm = DmFrota(d.stem);
    auto* parc = dm.Detalhe("Parcelamentos");
    auto* data = f.Ed<TDateEdit>(d.data);
    auto* qtd = f.Ed<QSpinBox>("edQtdParc");
    auto* termo = f.Ed<TfFrEditCombo>("FrCondPag");
    if (!parc || !data || !qtd || !termo) return;
    // An empty date becomes 30 December 1899, day zero of serial dates, so the first equal part
    // would fall on 29 January 1900.
    const QDate q = data->Vazio() ? QDate(1899, 12, 30) : data->date();
    const auto t = LocalizaTermo(termo->GetValorToInteger());
    // Left empty when no term is found, which makes GeraParcelasFrota split by the count instead.
    std::optional<std::vector<TParcelaTermo>> linhas;
    if (t) linhas = t->parcelas;
    GeraParcelasFrota(*parc, d.chaveDono, dm.IdAtual(), totalDe(f, d.total), qtd->value(),
                      Date{q.year(), q.month(), q.day()}, linhas);
}

void MontaFinanceiro(TfForEditCadastro& f, const TFinanceiroFrota& d)
{
    auto* termo = f.Ed<TfFrEditCombo>("FrCondPag");
    auto* qtd = f.Ed<QSpinBox>("edQtdParc");
    auto* total = f.Editor(d.total);
    if (!termo || !qtd || !total) return;
    auto* form = &f;

    auto* bt = new QToolButton(&f);
    bt->setText("Gerar Parcelas");
    f.RegistraEditor("BtGerarParc", bt);
    f.Grupo(d.aba + "|Pagamento")->addRow(bt);
    // The descriptor is copied into the handler, since the caller's object may be gone by the time
    // of the click. Using the form as context ends the connection with it.
    QObject::connect(bt, &QToolButton::clicked, &f, [form, d] { ExecutaProtegido([&] { GerarParcelas(*form, d); }); });

    MontaListaFrota(f, d.aba + "|Parcelamento", "FrListParcelamentos",
                    new TfFrListDetalheFrota(&f, edicaoParcela(d.stem, d.chaveDono), gradeParcelas(), d.stem,
                                             "Parcelamentos", "Cancel_Parcelamento"));

    // The term's count, and while including with a total, its instalments.
    auto aplicaTermo = [form, d, qtd](bool limpaAusente) {
        auto* fr = form->Ed<TfFrEditCombo>("FrCondPag");
        const auto t = LocalizaTermo(fr->GetValorToInteger());
        if (!t) {
            if (limpaAusente) qtd->setValue(0);
            return;
        }
        qtd->setValue(t->quantidade);
        // Only a record being included has its instalments rebuilt by a change of term. In an
        // existing record they stay as they are until the button is pressed.
        if (DmFrota(d.stem).DB_Incluindo() && totalDe(*form, d.total) > Currency()) GerarParcelas(*form, d);
    };
    QObject::connect(termo, &TfFrEditComboDataset::textoMudou, &f, [termo, aplicaTermo, d] {
        if (termo->GetValorToInteger() > 0) ExecutaProtegido([&] { aplicaTermo(d.limpaQtdTermoAusente); });
    });
    // The filter is a child of the total editor and is destroyed with it.
    total->installEventFilter(new TFiltroEnter(total, [termo, qtd, aplicaTermo, d] {
        if (termo->GetValorToInteger() <= 0) {
            if (d.enterSemTermoLimpa) qtd->setValue(0);
            return;
        }
        // On Enter a term that is not found clears the count whatever limpaQtdTermoAusente says;
        // that flag applies only to choosing a term.
        aplicaTermo(true);
    }));

    if (auto* forn = f.Ed<TfFrEditCombo>(d.fornecedor)) {
        QObject::connect(forn, &TfFrEditComboDataset::textoMudou, &f, [forn, termo, d] {
            const int id = forn->GetValorToInteger();
            // A record being edited keeps the term it was saved with, even if the supplier
            // changes.
            if (id <= 0 || DmFrota(d.stem).DB_Editando()) return;
            ExecutaProtegido([&] {
                const std::string cp = ValorLinhaLookup(forn, id, "CONDPAG_ID");
                // A single space from the lookup stands for no value and is turned into empty
                // text.
                termo->SetValor(cp == " " ? std::string() : cp);
            });
        });
    }
}

} // namespace trandor::client
