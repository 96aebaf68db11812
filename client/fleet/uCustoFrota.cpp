/*
 * Supplies the steps that the fleet kinds plug into their declarations: calculation, validation,
 * payment, the single instalment, the vehicle's proposals and the lock on paid amounts.
 * LigaPagamento, LigaVeiculo and LigaCalculo leave signal handlers on a form's editors, and do
 * nothing when an editor they depend on is not registered yet. The rules made by V check the bound
 * controls, while GravaPagamento and PreparaParcelaUnica change the open record and its
 * "Parcelamentos" rows. A detail list deletes through the same data module, which DmFrota finds by
 * stem.
 */
#include "client/fleet/uCustoFrota.h"

#include "client/framework/uControlBase.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QFormLayout>
#include <QSpinBox>
#include <QTabWidget>

namespace trandor::client {

namespace pd = platform::dataset;

// A missing price or quantity is derived from the total; once both factors are positive, leaving
// either recomputes the total. With 40, 0 and 200, leaving the quantity gives a price of 5;
// changing the quantity to 50 afterwards gives a total of 250.
TValoresCalculo CalculaValores(TValoresCalculo v, TCampoCalculo saiu, bool totalPeloProduto)
{
    const Currency zero;
    auto produto = [&] { v.total = v.quant * v.unit; };
    // a zero divisor leaves the three values as they are
    auto divide = [](Currency a, Currency b, Currency& r) {
        if (b != Currency()) r = a / b;
    };
    switch (saiu) {
    case TCampoCalculo::Quantidade:
        if (v.unit <= zero && v.total > zero) divide(v.total, v.quant, v.unit);
        else produto();
        break;
    case TCampoCalculo::Unitario:
        if (v.quant <= zero && v.total > zero) divide(v.total, v.unit, v.quant);
        else produto();
        break;
    case TCampoCalculo::Total:
        // With both factors present and `totalPeloProduto` false, no branch applies and the typed
        // total stands: 40, 5 and 198 stay so. With the flag true the total goes back to 200.
        if (v.quant > zero && v.unit <= zero) divide(v.total, v.quant, v.unit);
        else if (v.quant <= zero && v.unit > zero) divide(v.total, v.unit, v.quant);
        else if (totalPeloProduto) produto();
        break;
    }
    return v;
}

int ApuraKm(int veiculo)
{
    if (veiculo < 1) return 0;
    try {
        auto r = TProxyServidor("TfSMVeiculosAssoc").Chama("Apura_Km", {std::to_string(veiculo)});
        // The reply may be a number or numeric text. Anything else, including a failed call, ends
        // in 0, so a caller cannot tell a failure from a reading of 0.
        if (r.is_number()) return r.get<int>();
        if (r.is_string()) return std::stoi(r.get<std::string>());
    } catch (...) {
    }
    return 0;
}

// Empty means no answer (key not listed, lookup closed, column unknown); a single blank means the
// row is listed but the column is empty. LigaVeiculo relies on this difference to recognise a
// vehicle that is not in the list.
std::string ValorLinhaLookup(TfFrEditCombo* fr, int chave, const std::string& campo)
{
    if (!fr || chave < 1 || !fr->DataSet || !fr->DataSet->active()) return {};
    auto& t = *fr->DataSet;
    const int k = t.fieldIndex(fr->KeyField.empty() ? fr->CampoValor : fr->KeyField);
    const int c = t.fieldIndex(campo);
    if (k < 0 || c < 0) return {};
    for (int r = 0; r < t.rawRowCount(); ++r) {
        int64_t n = 0;
        if (ValorParaInteiro(t.rawRow(r)[k], n) && n == chave) {
            const std::string v = ValorParaTexto(t.rawRow(r)[c]);
            return v.empty() ? std::string(" ") : v;   // listed, with an empty value
        }
    }
    return {};
}

namespace {

// Parsing as a double lets "12.0" give 12. The blank that ValorLinhaLookup returns for an empty
// column makes stod throw, and so becomes 0.
int inteiro(const std::string& s)
{
    try {
        return s.empty() ? 0 : static_cast<int>(std::stod(s));
    } catch (...) {
        return 0;
    }
}

// Must run before the check it belongs to. The validator keeps these pointers between rules, so a
// rule without a page has to clear CtrlRaizP or the previous rule's page would still be set.
void poeNaAba(TControlCadastro& c, const QString& aba)
{
    auto& v = *c.Validador;
    auto& f = *c.Form();
    if (!aba.isEmpty() && f.Abas) {
        v.WizControlP = f.Abas;
        v.CtrlRaizP = f.Aba(aba);
    } else {
        v.CtrlRaizP = nullptr;
    }
}

// A null widget or one of another type counts as zero; PreparaParcelaUnica relies on this when the
// amount has no control.
Currency valorDe(QWidget* w)
{
    if (auto* c = qobject_cast<TCurrencyEdit*>(w)) return Currency::fromDouble(c->value());
    if (auto* s = qobject_cast<QSpinBox*>(w)) return Currency::fromInt(s->value());
    return {};
}

void poeValor(QWidget* w, Currency v)
{
    if (auto* c = qobject_cast<TCurrencyEdit*>(w)) c->setValue(v.toDouble());
    else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        // whole units: the quotient rounded half up
        const int64_t r = v.raw();
        // Half a unit is added away from zero before the division truncates: 2.5 gives 3 and -2.5
        // gives -3.
        s->setValue(static_cast<int>((r >= 0 ? r + Currency::kScale / 2 : r - Currency::kScale / 2) / Currency::kScale));
    }
}

} // namespace

TRegra V(TValida tipo, std::string campo, QString aba)
{
    TRegra r;
    r.tipo = TTipoRegra::Funcao;
    r.campo = campo;
    // The captures are copies because the rule is stored in the declaration and runs long after V
    // has returned.
    r.funcao = [tipo, campo, aba](TControlCadastro& c) {
        poeNaAba(c, aba);
        auto& v = *c.Validador;
        TControlBase* b = c.B(campo);
        switch (tipo) {
        case TValida::Data:
        case TValida::Hora:
        case TValida::Positivo: return v.ValidaValorPositivo(b);
        case TValida::Lookup: return v.ValidaEditCombo(b);
        case TValida::Texto: return v.ValidaTextoEssencial(b);
        case TValida::Item: return v.ValidaId(b);
        case TValida::Km: return v.ValidaKMApurada(b, c.B("VEICULOSASSOC_ID"));
        case TValida::DataSeGarantia: {
            auto* g = c.B("GARANTIA_SN");
            auto* fr = g ? qobject_cast<TfFrComboDataset*>(g->Control()) : nullptr;
            if (!fr || QString::fromStdString(fr->GetValor_Texto()).trimmed() != "Sim") return true;
            return v.ValidaValorPositivo(b);
        }
        case TValida::ContaPag: {
            auto* data = c.B("DATA_PAG");
            // The account is demanded under the same two conditions in which LigaPagamento enables
            // it, so the clerk is not asked to fill a disabled editor.
            if (!EmpresaHabilitaContab || !data || data->CtrlValueToDate() <= 0) return true;
            return v.ValidaValorPositivo(b);
        }
        }
        return true;
    };
    return r;
}

void LigaPagamento(TfForEditCadastro& f)
{
    auto* data = f.Ed<TDateEdit>("Ed_DataPag");
    auto* conta = f.Ed<TfFrEditCombo>("FrConta_Pag");
    if (!data || !conta) return;
    auto atualiza = [data, conta] {
        const bool comData = !data->Vazio();
        conta->setEnabled(comData && EmpresaHabilitaContab);
        if (!comData && !conta->GetValor().empty()) conta->SetValor("");
    };
    QObject::connect(data, &QDateEdit::dateChanged, &f, [atualiza] { ExecutaProtegido(atualiza); });
    // dateChanged fires only on a change, so the state for the date already in the editor is set
    // here once.
    atualiza();
}

void GravaPagamento(TControlCadastro& c)
{
    auto& t = *c.FDataset;
    auto* data = c.B("DATA_PAG");
    if (data && data->CtrlValueToDate() > 0) return;
    for (const char* campo : {"DATA_PAG", "CONTA_PAG_ID"})
        if (auto* f = t.findField(campo)) f->setValue({});
}

void PreparaParcelaUnica(TControlCadastro& c, const std::string& chave, const std::string& campoVenc,
                         const std::string& campoValor)
{
    auto* dm = c.Form()->Dm;
    auto* parc = dm ? dm->Detalhe("Parcelamentos") : nullptr;
    if (!parc) return;
    auto& p = *parc;
    // A stored record keeps its instalment row and therefore its key. Otherwise the rows are
    // removed first, so that saving again after a failed attempt still leaves one instalment.
    if (dm->DB_Editando() && p.active() && !p.isEmpty()) {
        p.first();
        p.edit();
    } else {
        while (p.active() && !p.isEmpty()) {
            p.first();
            p.deleteRow();
        }
        c.IdTemp = ProximoIdNegativo(p, "VEIC_PARCELAMENTOS_ID");
        p.append();
        p.fieldByName("VEIC_PARCELAMENTOS_ID").setInteger(c.IdTemp);
        p.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        p.fieldByName(chave).setInteger(dm->IdAtual());
    }
    p.fieldByName("PARCELAS").setString("1/1");
    const double venc = c.B(campoVenc) ? c.B(campoVenc)->CtrlValueToDate() : 0;
    if (venc > 0) p.fieldByName("DATA_VENCIMENTO").setDate(Date::fromSerial(static_cast<int64_t>(venc)));
    else p.fieldByName("DATA_VENCIMENTO").setValue({});
    // The payment date is read from the control, not from the record, so the result does not
    // depend on GravaPagamento having run.
    const double pag = c.B("DATA_PAG") ? c.B("DATA_PAG")->CtrlValueToDate() : 0;
    if (pag > 0) p.fieldByName("DATA_PAGAMENTO").setDate(Date::fromSerial(static_cast<int64_t>(pag)));
    else p.fieldByName("DATA_PAGAMENTO").setValue({});
    p.fieldByName("VALOR").setCurrency(valorDe(c.B(campoValor) ? c.B(campoValor)->Control() : nullptr));
    p.post();
}

void LigaVeiculo(TfForEditCadastro& f, const std::string& lookup, TPropostaVeiculo p)
{
    auto* fr = f.Ed<TfFrEditCombo>(lookup);
    if (!fr) return;
    auto* form = &f;
    // Runs at each text change of the vehicle lookup. With no vehicle the editors are cleared only
    // if `limpaSemVeiculo` asks for it; a key that is not in the list clears them in any case.
    auto proposta = [form, fr, p] {
        auto spin = [form](const std::string& n) { return n.empty() ? nullptr : form->Ed<QSpinBox>(n); };
        auto combo = [form](const std::string& n) { return n.empty() ? nullptr : form->Ed<TfFrEditCombo>(n); };
        const std::pair<std::string, std::string> lookups[] = {
            {p.combustivel, "COMBUSTIVEIS_ID"}, {p.centroCusto, "CENTRO_CUSTO_ID"}, {p.motorista, "MOTORISTAS_ID"}};
        const int id = fr->GetValorToInteger();
        auto zera = [&] {
            if (auto* s = spin(p.km)) s->setValue(0);
            if (auto* s = spin(p.proximoKm)) s->setValue(0);
            for (const auto& [ed, campo] : lookups)
                if (auto* c = combo(ed)) c->SetValor("");
        };
        if (id <= 0) {
            if (p.limpaSemVeiculo) zera();
            return;
        }
        const bool listado = !ValorLinhaLookup(fr, id, fr->KeyField.empty() ? fr->CampoValor : fr->KeyField).empty();
        if (!listado) {
            zera();
            return;
        }
        if (!p.km.empty() || !p.proximoKm.empty()) {
            const int km = ApuraKm(id);
            if (auto* s = spin(p.km)) s->setValue(km);
            // A reading of 120000 proposes 125000. When ApuraKm yields 0, the proposal is 5000.
            if (auto* s = spin(p.proximoKm)) s->setValue(km + 5000);
        }
        for (const auto& [ed, campo] : lookups) {
            auto* c = combo(ed);
            if (!c) continue;
            const int v = inteiro(ValorLinhaLookup(fr, id, campo));
            // `soPositivos` decides what a vehicle without, say, a cost centre does: true keeps
            // what the clerk chose, false clears it.
            if (v > 0) c->SetValor(std::to_string(v));
            else if (!p.soPositivos) c->SetValor("");
        }
    };
    QObject::connect(fr, &TfFrEditComboDataset::textoMudou, &f, [proposta] { ExecutaProtegido(proposta); });
}

void LigaCalculo(TfForEditCadastro& f, const std::string& quant, const std::string& unit, const std::string& total,
                 bool totalPeloProduto)
{
    QWidget* q = f.Editor(quant);
    QWidget* u = f.Editor(unit);
    QWidget* t = f.Editor(total);
    if (!q || !u || !t) return;
    auto liga = [&](QWidget* w, TCampoCalculo campo) {
        auto* sb = qobject_cast<QAbstractSpinBox*>(w);
        if (!sb) return;
        // editingFinished comes from the user leaving the editor or pressing Enter, not from
        // setValue, so the values written back do not start another computation.
        QObject::connect(sb, &QAbstractSpinBox::editingFinished, &f, [q, u, t, campo, totalPeloProduto] {
            ExecutaProtegido([&] {
                const auto r = CalculaValores({valorDe(q), valorDe(u), valorDe(t)}, campo, totalPeloProduto);
                poeValor(q, r.quant);
                poeValor(u, r.unit);
                poeValor(t, r.total);
            });
        });
    };
    liga(q, TCampoCalculo::Quantidade);
    liga(u, TCampoCalculo::Unitario);
    liga(t, TCampoCalculo::Total);
}

// The base class is initialised before the members, so `detalhe` is still intact when it is passed
// on and is moved only afterwards.
TfFrListDetalheFrota::TfFrListDetalheFrota(TfForEditCadastro* dono, const TDeclEdicao& edicao, const TDeclGrade& grade,
                                           std::string stem, std::string detalhe, std::string metodo)
    : TfFrListDetalhe(dono, edicao, grade, detalhe, ""), stem_(std::move(stem)), detalhe_(std::move(detalhe)),
      metodo_(std::move(metodo)), chave_(edicao.Chave)
{
}

void TfFrListDetalheFrota::Incluir()
{
    TfFrListDetalhe::Incluir();
    if (AposAlterar) AposAlterar();
}

void TfFrListDetalheFrota::Editar()
{
    TfFrListDetalhe::Editar();
    if (AposAlterar) AposAlterar();
}

void TfFrListDetalheFrota::Deletar()
{
    try {
        // The loop stops at the first row that is refused: rows already deleted stay deleted and
        // the rest of the selection is kept.
        if (PossuiRegistroSelecionado() &&
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
                mrYes)
            for (int id : ItensSelecionados())
                if (!excluir(id)) break;   // excluir told the user why
    } catch (...) {
        MensagemErro("Não foi possível excluir dados");
    }
    if (AposAlterar) AposAlterar();
}

bool TfFrListDetalheFrota::excluir(int id)
{
    auto& dm = DmFrota(stem_);
    try {
        // A record still being included is not on the server, so only its local row goes. While
        // editing, a 4xx answer keeps the row, whereas any other failure still lets the local row
        // be deleted.
        if (dm.DB_Editando()) {
            try {
                TProxyServidor(dm.Decl.Classe).Chama(metodo_, {std::to_string(id), std::to_string(EmpresaId)});
            } catch (const TErroServidor& e) {
                // refused (an instalment whose payable was paid): the row stays, with the server's reason
                if (e.status >= 400 && e.status < 500) {
                    MensagemErro(MotivoDaRecusa(e));
                    return false;
                }
                // otherwise not examined: the record's next save sends the rows that remain
            } catch (...) {
            }
        }
        auto* t = dm.Detalhe(detalhe_);
        if (t && t->active() && t->locate({chave_}, {int64_t{id}})) t->deleteRow();
        return true;
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

TfFrListDetalheFrota* MontaListaFrota(TfForEditCadastro& f, const QString& grupo, const std::string& nome,
                                      TfFrListDetalheFrota* lista)
{
    // The list is returned so that the caller can go on to set AposAlterar on it.
    lista->setObjectName(QString::fromStdString(nome));
    lista->nbiSair->hide();
    f.Grupo(grupo)->addRow(lista);
    f.RegistraEditor(nome, lista);
    lista->CriaGrade();
    return lista;
}

const char* const kMsgValoresPagos =
    "Há parcela deste lançamento já paga: os valores e o vencimento não podem ser alterados (o título a pagar "
    "continua como foi pago). Para alterá-los, exclua antes a baixa do título a pagar. Os demais dados podem ser "
    "alterados.";

bool TemParcelaPaga(TfDmCadastro& dm)
{
    for (const char* detalhe : {"Parcelamentos", "PedagioDet"}) {
        auto* t = dm.Detalhe(detalhe);
        // Kinds without one of these details, or whose rows have no TITULO_PAGO, are passed over,
        // so one test serves all kinds.
        if (!t || !t->active() || !t->findField("TITULO_PAGO")) continue;
        for (int r = 0; r < t->rawRowCount(); ++r)
            if (ValorParaTexto(t->rawRow(r)[t->fieldIndex("TITULO_PAGO")]) == "S") return true;
    }
    return false;
}

void TravaValoresPagos(TfForEditCadastro& f, TfDmCadastro& dm, const std::vector<std::string>& editores)
{
    // Names that a kind's form does not have are skipped, which lets the fixed list below serve
    // every kind. Editors are only disabled here, never enabled again.
    if (!dm.DB_Editando() || !TemParcelaPaga(dm)) return;
    for (const auto& n : editores)
        if (QWidget* w = f.Editor(n)) w->setEnabled(false);
    for (const char* n : {"FrListParcelamentos", "FrListPedagio_Det", "BtGerarParc", "FrCondPag", "edQtdParc"})
        if (QWidget* w = f.Editor(n)) w->setEnabled(false);
    // The label's object name marks the form as already warned, so a second load does not add a
    // second label.
    if (f.findChild<QLabel*>("LbValoresPagos")) return;
    auto* aviso = new QLabel(QString::fromUtf8(kMsgValoresPagos), &f);
    aviso->setObjectName("LbValoresPagos");
    aviso->setWordWrap(true);
    aviso->setStyleSheet("QLabel { color: #8a1c00; font-weight: bold; padding: 4px; }");
    f.LayoutControlGroup_Root->insertWidget(0, aviso);
}

TDeclCadastro CustoFrota(const std::string& stem, const QString& titulo, const std::string& acao,
                         const std::string& chave, const std::string& tabela, bool comParcelas)
{
    TDeclCadastro d;
    d.Stem = stem;
    d.Classe = "TfSM" + stem;
    d.Recurso = stem;
    d.Titulo = titulo;
    d.Acao = acao;
    d.PorEmpresa = true;
    d.DuasTabelas = true;
    d.DetalhesComEmpresa = true;
    d.Tabela = tabela;
    d.ExclusaoMultipla = true;
    // The detail name must stay "Parcelamentos": PreparaParcelaUnica and TemParcelaPaga look it up
    // by that text. The record's key also links its instalments.
    if (comParcelas) d.Detalhes = {{"Parcelamentos", chave, chave}};
    // "ConsumoComb" gives "CONSUMOCOMB"; the grid takes over the same name below.
    d.Edicao.CustomName = QString::fromStdString(stem).toUpper().toStdString();
    d.Edicao.Chave = chave;
    d.Edicao.Titulo = titulo;
    d.Grade.CustomName = d.Edicao.CustomName;
    d.Grade.Chave = chave;
    return d;
}

} // namespace trandor::client
