/*
 * Describes receivable and payable titles with one set of declarations, driven by a profile that
 * supplies the labels, the counterpart's listing and the ledger side, and holds the queries and
 * settlement checks built on them. When an editor opens, AoIncluir or AoCarregar leaves the
 * instalment row in edit; on saving, AposGravarDados writes the frame's dates into it and, for the
 * quick title, appends the accounting line. All work on one nature goes through the module
 * DmTitulos returns, so a query replaces what the previous one left there, and the checks read
 * whatever title was loaded last.
 */
#include "client/finance/uTitulos.h"
#include "client/framework/uRegistroAtual.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "platform/dataset/JsonCodec.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace trandor::client {

namespace pd = platform::dataset;

namespace {

using E = TEditor;
using R = TTipoRegra;

constexpr const char* kMsgCarga = "Não foi possível carregar os dados da empresa.";

// Turns a label of an items group into its id. The code knows these items by label alone, so a
// label changed in the items has to be changed here as well.
int LoadRotulo(const std::string& rotulo, const std::string& grupo)
{
    return DmItemsCombo().LoadRotulo(rotulo, grupo);
}

std::string Hoje() { return Date::today().formatBr(); }

// The value of the accounting lines is money (the wire gives it as text);
// the title's totals are only read (MoedaDe).
void CorrigeTipos(TfDmCadastro& dm)
{
    // Repeated for a new title and after each load of the details, since either may bring the
    // column back as text.
    if (auto* l = dm.Detalhe("TituloMovLan")) ForcaDecimal(*l, "VALOR", pd::FieldKind::Money);
}

const TDeclGrade& gradeLan()
{
    static const TDeclGrade g{"TITULOMOVLAN", "MOV_CONTABIL_ID", ColunasMovimento(), false};
    return g;
}

// The accounting line of a title: the fields of one movement, saved as
// "Valor bruto" on the nature's side whatever the value-nature combo shows.
TDeclEdicao edicaoLan(const TPerfilTitulos& p)
{
    TDeclEdicao e;
    e.CustomName = "TITULOMOVLAN";
    e.Chave = "MOV_CONTABIL_ID";
    e.Titulo = "Movimento contábil";
    e.Grupos = {"Movimento", "Débito", "Crédito"};
    e.Campos = {
        Cp("DATA_LAN", "Data de Lançamento", E::Data, "edDataLan", "Lançamento").G("Movimento"),
        Cp("NAT_VALOR_ID", "Natureza do Valor", E::ComboItens, "FrNatValor", "Natureza do Movimento")
            .Cat("MovContab_NatValor").G("Movimento"),
        Cp("VALOR", "Valor", E::Moeda, "edValor", "Valor").G("Movimento"),
        Cp("PLANO_CONTAS_DEB_ID", "Conta Contábil - Débito", E::Lookup, "FrContaContabDeb", "Conta Contábil")
            .Lista(TListagem_PlanoContas).G("Débito"),
        Cp("PLANO_CONTAS_CRED_ID", "Conta Contábil - Crédito", E::Lookup, "FrContaContabCred", "Conta Contábil")
            .Lista(TListagem_PlanoContas).G("Crédito"),
        Cp("CENTRO_CUSTO_ID", "Centro de Custos", E::Lookup, "FrCentroCustos", "Centro de Custos")
            .Lista(TListagem_Centro_Custo).G("Movimento"),
        Cp("HIST_PAD_ID", "Histórico Padrão", E::Lookup, "FrHistPad", "Histórico Padrão")
            .Lista(TListagem_HistPad).G("Movimento"),
        Cp("HIST_VAR", "Histórico Variável", E::Texto, "edHistVar", "Histórico Variável").G("Movimento"),
        Cp("OBSERVACAO", "Observação", E::Memo, "memoObs", "Observação").G("Movimento"),
        // the names the lists show, taken from the lookups on saving
        Cp("CONTA_CONTAB_DEB_TXT", "", E::Lookup, "FrContaContabDeb").Modo(cmExibicao),
        Cp("CONTA_CONTAB_CRED_TXT", "", E::Lookup, "FrContaContabCred").Modo(cmExibicao),
        Cp("CENTRO_CUSTO_TXT", "", E::Lookup, "FrCentroCustos").Modo(cmExibicao),
        Cp("HIST_PADRAO_TXT", "", E::Lookup, "FrHistPad").Modo(cmExibicao),
    };
    // The last rule lets both accounts be empty but not just one of them, through ValidaParContas.
    e.Regras = {{R::ValorPositivo, "DATA_LAN"},
                {R::ValorPositivo, "VALOR"},
                {R::Funcao, "", 0, "", [](TControlCadastro& c) { return ValidaParContas(c); }}};
    // Without accounting enabled for the company, the two account lookups are shown but cannot be
    // changed. The pair rule still passes, as both are then empty on a new line.
    e.MontaEdicao = [](TfForEditCadastro& f) {
        for (const char* n : {"FrContaContabDeb", "FrContaContabCred"})
            if (auto* w = f.Editor(n)) w->setEnabled(EmpresaHabilitaContab);
    };
    // The company has no editor on this form, so it goes straight into the row, while the date and
    // the value nature are proposed in their editors.
    e.AoIncluir = [](TfForEditCadastro& f) {
        f.Tabela->fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        if (auto* d = f.Ed<TDateEdit>("edDataLan")) d->setDate(QDate::currentDate());
        if (auto* n = f.Ed<TfFrComboDataset>("FrNatValor"))
            n->SetValor(Valor{int64_t{LoadRotulo("Valor bruto", "MovContab_NatValor")}});
    };
    // A copy, so that the lambda below holds its own string instead of a reference to the profile.
    const std::string lado = p.tipoLan;
    // Both ids are set here, after the editors have been written to the row, so they win over
    // whatever the combo left in NAT_VALOR_ID.
    e.AposGravarDados = [lado](TControlCadastro& c) {
        auto& t = *c.FDataset;
        t.fieldByName("NAT_VALOR_ID").setInteger(LoadRotulo("Valor bruto", "MovContab_NatValor"));
        t.fieldByName("TIPO_LAN_CONTAB_ID").setInteger(LoadRotulo(lado, "MovContab_TipoLan"));
        return true;
    };
    return e;
}

// The instalment's dates: the launch date and the due date (written to both
// due columns), checked in that order with the column names as captions.
struct TDatasParcela {
    // Day serials, where 0 stands for no date.
    int lan = 0, venc = 0;
};

// Gives the day serial of the editor's date. A missing editor, an empty one and a date that cannot
// be built all give 0, so callers need just one test, serial > 0.
int Serial(TDateEdit* d)
{
    if (!d || d->Vazio()) return 0;
    const QDate q = d->date();
    auto dt = Date::make(q.year(), q.month(), q.day());
    return dt ? static_cast<int>(dt->serial()) : 0;
}

// Reports a serial of 0 or less and puts the focus on the named editor. The caption goes into the
// message as it is: "DATA_VENC" gives "DATA_VENC inválido ou não informado.", while the quick
// title's line passes a readable label instead.
bool ValidaData(TfForEditCadastro& f, TCustomValidador& v, int serial, const char* caption, const char* editor)
{
    if (serial > 0) return true;
    v.GerarMsg(std::string(caption) + " inválido ou não informado.");
    if (auto* w = f.Editor(editor)) w->setFocus();
    return false;
}

// The one instalment of the open title: dates, index 1, the nature's
// movement and "Nada a fazer".
bool GravaParcela(TControlCadastro& c, const TPerfilTitulos& p, bool exigeMovimento)
{
    auto& f = *c.Form();
    TDatasParcela d{Serial(f.Ed<TDateEdit>("edDataLan")), Serial(f.Ed<TDateEdit>("edDataVenc"))};
    auto& v = *c.Validador;
    if (!ValidaData(f, v, d.lan, "DATA_LAN", "edDataLan") || !ValidaData(f, v, d.venc, "DATA_VENC", "edDataVenc") ||
        !ValidaData(f, v, d.venc, "DATA_VENC_REAL", "edDataVenc"))
        return false;
    auto& mov = *f.Dm->Detalhe("TituloMov");
    // The full editor must already have an accounting line in the detail. The quick title passes
    // false, because GravaLinhaRapida appends its line only after this function has returned true.
    if (exigeMovimento) {
        auto* lan = f.Dm->Detalhe("TituloMovLan");
        if (!lan || !lan->active() || lan->isEmpty()) {
            v.GerarMsg("Movimentos Mínimo de 1 registro requerido");
            return false;
        }
    }
    if (mov.isEmpty()) return false;
    // The row is usually still in edit from Padroes or AoCarregar. It is in Browse when a save is
    // repeated: on the quick title, for example, this function posts the row, GravaLinhaRapida
    // then refuses a zero value, and the user corrects it and saves again.
    if (mov.state() == pd::State::Browse) mov.edit();
    mov.fieldByName("DATA_LAN").setDate(Date::fromSerial(d.lan));
    mov.fieldByName("DATA_VENC").setDate(Date::fromSerial(d.venc));
    mov.fieldByName("DATA_VENC_REAL").setDate(Date::fromSerial(d.venc));
    mov.fieldByName("INDICE").setInteger(1);
    mov.fieldByName("NAT_MOV_ID").setInteger(LoadRotulo(p.natMov, "Mov_NatMov"));
    mov.fieldByName("TP_DATA_VENC_CONTAB_ID").setInteger(LoadRotulo("Nada a fazer", "TpDataContab"));
    mov.post();
    return true;
}

// Gives 0 when the form has no such lookup, which callers treat the same as nothing chosen.
int IdLookup(TfForEditCadastro& f, const char* nome)
{
    auto* l = f.Ed<TfFrEditCombo>(nome);
    return l ? l->GetValorToInteger() : 0;
}

// An id of 0 or less is stored as null, so these reference columns do not receive a 0 that points
// to no record.
void SetInt(pd::Dataset& t, const char* campo, int v)
{
    if (v > 0) t.fieldByName(campo).setInteger(v);
    else t.fieldByName(campo).clear();
}

// The quick title's accounting line: the movement's rules (launch date, value,
// both accounts or neither), then one new line with the frame's values.
bool GravaLinhaRapida(TControlCadastro& c, const TPerfilTitulos& p)
{
    auto& f = *c.Form();
    auto& v = *c.Validador;
    const int data = Serial(f.Ed<TDateEdit>("edDataLan"));
    auto* ed = f.Ed<TCurrencyEdit>("edValor");
    // A missing editor counts as 0.0 and is refused below like an empty value.
    const Currency valor = Currency::fromDouble(ed ? ed->value() : 0.0);
    // All the checks run before the append further down, so a refused save leaves no half-filled
    // line in the detail and can simply be repeated.
    if (!ValidaData(f, v, data, "Data de Lançamento", "edDataLan")) return false;
    if (valor.raw() <= 0) {
        v.GerarMsg("Valor inválido ou não informado.");
        if (ed) ed->setFocus();
        return false;
    }
    // Both accounts or neither. Debit 12 with credit 0 stops at the first test with the credit
    // message; 0 and 0 pass both tests, and SetInt then stores two nulls.
    const int deb = IdLookup(f, "FrContaContabDeb"), cred = IdLookup(f, "FrContaContabCred");
    if (deb > 0 && cred <= 0) {
        v.GerarMsg("Conta Contábil - Crédito não informado.");
        return false;
    }
    if (cred > 0 && deb <= 0) {
        v.GerarMsg("Conta Contábil - Débito não informado.");
        return false;
    }
    auto& mov = *f.Dm->Detalhe("TituloMov");
    auto& lan = *f.Dm->Detalhe("TituloMovLan");
    // Links the line to its instalment. For a new title this is the 0 that Padroes gave the row,
    // so both sides carry the same provisional key.
    const int64_t parcela = mov.fieldByName("TITULO_MOV_ID").asInteger();
    // Taken before the append, so that the new blank row has no part in working out the key.
    const int id = ProximoIdNegativo(lan, "MOV_CONTABIL_ID");
    lan.append();
    lan.fieldByName("MOV_CONTABIL_ID").setInteger(id);
    lan.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
    lan.fieldByName("TITULO_MOV_ID").setInteger(parcela);
    lan.fieldByName("DATA_LAN").setDate(Date::fromSerial(data));
    lan.fieldByName("VALOR").setCurrency(valor);
    SetInt(lan, "PLANO_CONTAS_DEB_ID", deb);
    SetInt(lan, "PLANO_CONTAS_CRED_ID", cred);
    SetInt(lan, "CENTRO_CUSTO_ID", IdLookup(f, "FrCentroCustos"));
    SetInt(lan, "HIST_PAD_ID", IdLookup(f, "FrHistPad"));
    if (auto* h = f.Ed<QLineEdit>("edHistVar")) lan.fieldByName("HIST_VAR").setString(h->text().toStdString());
    if (auto* o = f.Ed<QPlainTextEdit>("memoObs"))
        lan.fieldByName("OBSERVACAO").setString(o->toPlainText().toStdString());
    lan.fieldByName("NAT_VALOR_ID").setInteger(LoadRotulo("Valor bruto", "MovContab_NatValor"));
    lan.fieldByName("TIPO_LAN_CONTAB_ID").setInteger(LoadRotulo(p.tipoLan, "MovContab_TipoLan"));
    lan.post();
    return true;
}

// Choosing the counterpart fills the nature's account lookup with its ledger
// account (cleared when it has none); only while a new title is entered.
void LigaContraParte(TfForEditCadastro& f, const TPerfilTitulos& p)
{
    // The account lookup is found by the name in the profile: the debit one for receivables, the
    // credit one for payables. A form lacking either editor is left unconnected.
    auto* cp = f.Ed<TfFrEditCombo>("FrContraParte");
    auto* conta = f.Ed<TfFrEditCombo>(p.contaContraParte);
    if (!cp || !conta) return;
    // The form is the context object, so Qt drops the connection when the form is destroyed, and
    // the captured reference to it is not used afterwards.
    QObject::connect(cp, &TfFrEditCombo::selecionado, &f, [cp, conta, &f] {
        ExecutaProtegido([&] {
            // Clearing the counterpart leaves the account as it is, and a title already being
            // edited keeps the account it was saved with.
            if (cp->GetValorToInteger() <= 0 || (f.Dm && f.Dm->DB_Editando())) return;
            const int plano = cp->ValorFieldToInteger("PLANO_CONTAS_ID");
            // A counterpart whose PLANO_CONTAS_ID is 45 sets the lookup to "45". One with 0 sets
            // it to the empty string, so the account of a counterpart chosen before does not
            // remain.
            conta->SetValor(plano > 0 ? std::to_string(plano) : std::string());
            if (conta->GetValor_Texto().empty()) conta->SetValor("");   // not in the chart of accounts
        });
    });
}

// Creates a date editor owned by the form and registers it under its name. Loading, validating and
// saving all find it by that string, so a name changed here must change in AoCarregar, Padroes,
// GravaParcela and GravaLinhaRapida too.
TDateEdit* NovaData(TfForEditCadastro& f, const char* nome, const QString& rotulo, const QString& grupo)
{
    auto* d = new TDateEdit(&f);
    d->setObjectName(nome);
    f.Grupo(grupo)->addRow(rotulo, d);
    f.RegistraEditor(nome, d);
    return d;
}

// Prepares a new title for both editors: fixes its nature, empties the details, creates the single
// instalment and proposes the dates and the duplicate number.
void Padroes(TfForEditCadastro& f, const TPerfilTitulos& p)
{
    auto& dm = *f.Dm;
    CorrigeTipos(dm);
    dm.FDMemTable->fieldByName("LAN_NAT_ID").setInteger(LoadRotulo(p.natureza, "Lan_Tipo"));
    // the structure came with one empty row in each detail: none is kept
    for (const char* d : {"TituloMovLan", "TituloMov", "MovMotoristas", "MovVeiculos"})
        if (auto* t = dm.Detalhe(d); t && t->active()) t->emptyDataset();
    auto& mov = *dm.Detalhe("TituloMov");
    // The instalment starts with the provisional id 0, which GravaLinhaRapida copies to its line.
    // It is posted so that the row exists in the detail, then put back in edit for GravaParcela to
    // fill on saving.
    mov.append();
    mov.fieldByName("TITULO_MOV_ID").setInteger(0);
    mov.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
    mov.post();
    mov.edit();
    if (auto* d = f.Ed<TDateEdit>("edDataLan")) d->setDate(QDate::currentDate());
    // Thirty days, not one month: a title entered on 10 March proposes 9 April, and one entered on
    // 31 January proposes a day early in March.
    if (auto* d = f.Ed<TDateEdit>("edDataVenc")) d->setDate(QDate::currentDate().addDays(30));
    if (auto* e = f.Ed<QLineEdit>("edDupNum")) e->setText("1/1");
}

// The title's own fields, shared by the full editor and the quick title, which differ only in the
// group they pass. The counterpart is stored in CLIENTES_ID for both natures; the profile decides
// whether it is labelled and listed as a customer or as a supplier.
std::vector<TCampo> camposTitulo(const TPerfilTitulos& p, const QString& g)
{
    return {Cp("CLIENTES_ID", p.contraParte, E::Lookup, "FrContraParte", p.contraParte).Lista(p.listagem).G(g),
            Cp("NUMERO_DOCUMENTO", "N° Documento", E::Spin, "FrNumDoc", "N° Documento").G(g),
            Cp("NUMERO_PEDIDO", "N° Pedido", E::Spin, "FrPedDoc", "N° Pedido").G(g),
            Cp("NUMERO_DUPLICATA", "N° Duplicata", E::Texto, "edDupNum", "N° Duplicata").Tam(20).G(g),
            Cp("HIST_PAD_ID", "Histórico Padrão", E::Lookup, "FrHistPad", "Histórico Padrão")
                .Lista(TListagem_HistPad).G(g),
            Cp("CENTRO_CUSTO_ID", "Centro de Custos", E::Lookup, "FrCentroCustos", "Centro de Custos")
                .Lista(TListagem_Centro_Custo).G(g)};
}

void ListasVinculos(TfForEditCadastro& f, const QString& grupoVeic, const QString& grupoMot)
{
    MontaListaDetalhe(f, grupoVeic, EdicaoMovVeiculos(), GradeMovVeiculos(), "MovVeiculos", "Cancel_MovVeiculos",
                      "FrListTitVeic")
        ->nbiSair->hide();
    MontaListaDetalhe(f, grupoMot, EdicaoMovMotoristas(), GradeMovMotoristas(), "MovMotoristas",
                      "Cancel_MovMotoristas", "FrListTitMot")
        ->nbiSair->hide();
    // the tabs go below the title's data
    if (f.Abas) {
        auto* raiz = f.LayoutControlGroup_Root;
        // The tabs are taken out first, so that the count below refers to the remaining items
        // alone.
        raiz->removeWidget(f.Abas);
        const int n = raiz->count();
        const bool espaco = n > 0 && raiz->itemAt(n - 1)->spacerItem();
        // Keeps a trailing spacer last. With four items of which the last is a spacer, the tabs go
        // in at index 3, just before it; without a spacer they go in at index 4, the end. Stretch
        // 1 lets them take up spare height.
        raiz->insertWidget(espaco ? n - 1 : n, f.Abas, 1);
    }
}

TDeclCadastro declTitulos(const TPerfilTitulos& p)
{
    TDeclCadastro d = DeclPorEmpresa(p.stem, p.classe, p.titulo, "TITULO");
    // The accounting lines hang on the instalment and not on the title: they are linked by
    // TITULO_MOV_ID and name TituloMov as their parent, while the other three details are linked
    // by TITULO_ID.
    d.Detalhes = {{"TituloMov", "TITULO_ID", "TITULO_ID"},
                  {"TituloMovLan", "TITULO_MOV_ID", "TITULO_MOV_ID", {}, "TituloMov"},
                  {"MovMotoristas", "TITULO_ID", "TITULO_ID"},
                  {"MovVeiculos", "TITULO_ID", "TITULO_ID"}};
    // Cancel_<Detail>/<id>/<company>: a row of another company is never deleted
    d.ArgsExcluirDetalhe = [](int id) { return std::vector<std::string>{std::to_string(id), std::to_string(EmpresaId)}; };
    auto& e = d.Edicao;
    e.CustomName = p.customName;
    e.Chave = "TITULO_ID";
    e.Titulo = p.titulo;
    const QString g = "Dados do Título";
    e.Grupos = {g};
    e.Campos = camposTitulo(p, g);
    e.Regras = {{R::EditCombo, "CLIENTES_ID"}};
    // Static because MontaEdicao below keeps a pointer to the line's declaration and runs long
    // after this function has returned. The stem as key gives each nature its own entry, and a
    // std::map does not move existing entries when the second nature is added.
    static std::map<std::string, TDeclEdicao> linhas;
    linhas[p.stem] = edicaoLan(p);
    const TDeclEdicao* lan = &linhas[p.stem];
    // The profile is captured by reference, which holds because DeclTitulos passes the two static
    // profiles. A profile built on the stack would dangle here.
    e.MontaEdicao = [&p, lan, g](TfForEditCadastro& f) {
        // These two dates belong to the instalment row and not to the title's, so they are left
        // out of Campos: AoCarregar fills them and GravaParcela writes them back.
        NovaData(f, "edDataVenc", "Vencimento", g);
        NovaData(f, "edDataLan", "Lançamento", g);
        MontaListaDetalhe(f, "Movimentos|Movimentos", *lan, gradeLan(), "TituloMovLan", "Cancel_TituloMovLan",
                          "FrListTitMovLan")
            ->nbiSair->hide();
        ListasVinculos(f, "Véiculos|Veículos", "Motoristas|Motoristas");
        f.resize(820, 620);
    };
    e.AoIncluir = [&p](TfForEditCadastro& f) { Padroes(f, p); };
    e.AoCarregar = [](TfForEditCadastro& f) {
        CorrigeTipos(*f.Dm);
        auto& mov = *f.Dm->Detalhe("TituloMov");
        // Without an instalment there is nothing to show in the date editors, and there is no row
        // to put in edit.
        if (mov.isEmpty()) return;
        mov.first();
        for (auto [campo, ed] : {std::pair{"DATA_LAN", "edDataLan"}, std::pair{"DATA_VENC", "edDataVenc"}}) {
            auto* w = f.Ed<TDateEdit>(ed);
            auto* c = mov.findField(campo);
            if (!w || !c) continue;
            // A null date empties the editor, so that a date left in it is not taken for the
            // title's and saved by GravaParcela.
            if (c->isNull()) w->Limpar();
            else {
                const Date dt = c->asDate();
                w->setDate(QDate(dt.year, dt.month, dt.day));
            }
        }
        // Left in edit, as Padroes does for a new title, so that saving finds the instalment in
        // the same state either way.
        mov.edit();
    };
    e.AposGravarDados = [&p](TControlCadastro& c) { return GravaParcela(c, p, true); };
    // Both natures show the same columns. Just the caption of CLI_NOME follows the profile, since
    // for payables that column holds the supplier's name.
    d.Grade = {p.customName,
               "TITULO_ID",
               {{"DATA_LAN", "Lançamento", tdNenhum, ta_Centro},
                {"DATA_VENC", "Vencimento", tdNenhum, ta_Centro},
                {"DATA_PAG", "Pagamento", tdNenhum, ta_Centro},
                {"SITUACAO_CAPTION", "Situação"},
                {"VAL_BRUTO", "Valor (R$)", tdRealMoeda, ta_Direita},
                {"VAL_DESCONTO", "Desconto (R$)", tdRealMoeda, ta_Direita},
                {"VAL_ACRESCIMO", "Acréscimo (R$)", tdRealMoeda, ta_Direita},
                {"VAL_LIQUIDO", "Valor Líquido (R$)", tdRealMoeda, ta_Direita},
                {"VAL_BAIXADO", "Baixado (R$)", tdRealMoeda, ta_Direita},
                {"VAL_RESTANTE", "Restante (R$)", tdRealMoeda, ta_Direita},
                {"PERC_DESCONTO", "Desconto (%)", tdPercentual, ta_Direita},
                {"PERC_ACRESCIMO", "Acréscimo (%)", tdPercentual, ta_Direita},
                {"PERC_LIQUIDO", "Líquido (%)", tdPercentual, ta_Direita},
                {"PERC_BAIXADO", "Baixado (%)", tdPercentual, ta_Direita},
                {"PERC_RESTANTE", "Restante (%)", tdPercentual, ta_Direita},
                {"NUMERO_DUPLICATA", "N° Duplicata"},
                {"NUMERO_DOCUMENTO", "N° Documento"},
                {"NUMERO_PEDIDO", "N° Pedido"},
                {"CLI_NOME", p.contraParte},
                {"CENTRO_CUSTO_TXT", "Centro de Custos"},
                {"HIST_PAD_TXT", "Histórico Padrão"}}};
    return d;
}

// The quick title: the title, its instalment and exactly one accounting line
// on one frame, with the vehicle and driver lists on their tab.
TDeclEdicao edicaoTitRapid(const TPerfilTitulos& p)
{
    TDeclEdicao e;
    // The suffix keeps this editor's name apart from that of the full editor of the same nature.
    e.CustomName = p.customName + "_TITRAPID";
    e.Chave = "TITULO_ID";
    e.Titulo = p.titulo;
    const QString g = "Movimento";
    e.Grupos = {g, "Débito", "Crédito"};
    e.Campos = camposTitulo(p, g);
    e.Regras = {{R::EditCombo, "CLIENTES_ID"}};
    e.MontaEdicao = [&p, g](TfForEditCadastro& f) {
        NovaData(f, "edDataVenc", "Vencimento", g);
        NovaData(f, "edDataLan", "Lançamento", g);
        // The account lookups are built by hand because their values go to the accounting line and
        // not to the title's row. They are registered under names that GravaLinhaRapida and
        // LigaContraParte look up.
        auto lookup = [&f](const char* nome, const QString& grupo) {
            auto* l = new TfFrEditCombo(&f);
            l->setObjectName(nome);
            // A chart of accounts that cannot be listed does not stop the form from opening, and
            // the lookup is still placed and registered.
            try {
                l->Listar_PlanoContas();
            } catch (...) {
            }
            l->setEnabled(EmpresaHabilitaContab);
            f.Grupo(grupo)->addRow("Conta Contábil", l);
            f.RegistraEditor(nome, l);
        };
        lookup("FrContaContabDeb", "Débito");
        lookup("FrContaContabCred", "Crédito");
        auto* valor = new TCurrencyEdit(&f);
        f.Grupo(g)->addRow("Valor", valor);
        f.RegistraEditor("edValor", valor);
        auto* hv = new QLineEdit(&f);
        f.Grupo(g)->addRow("Histórico Variável", hv);
        f.RegistraEditor("edHistVar", hv);
        auto* obs = new QPlainTextEdit(&f);
        obs->setMaximumHeight(70);
        f.Grupo(g)->addRow("Observação", obs);
        f.RegistraEditor("memoObs", obs);
        ListasVinculos(f, "Motorista/Veículos|Veículos", "Motorista/Veículos|Motoristas");
        // Has to come after the account lookups are registered: LigaContraParte finds them by name
        // and returns without a word when one is missing.
        LigaContraParte(f, p);
        f.resize(760, 640);
    };
    e.AoIncluir = [&p](TfForEditCadastro& f) { Padroes(f, p); };
    // The order matters: the instalment is checked and written first, and if it is refused no
    // accounting line is appended.
    e.AposGravarDados = [&p](TControlCadastro& c) { return GravaParcela(c, p, false) && GravaLinhaRapida(c, p); };
    return e;
}

} // namespace

const TPerfilTitulos& PerfilTitulosReceber()
{
    // The values are positional and follow the order of the profile's members, so two neighbouring
    // strings that change places would still compile. Static storage lets the declarations'
    // lambdas keep references to the profile.
    static const TPerfilTitulos p{true,       "TitulosReceber", "TfSMTitulosReceber", "ActListTitulosReceber",
                                  "Títulos a Receber", "TITULOSRECEBER", "A Receber", "Entrada", "Débito",
                                  "Cliente",  "Clientes",       TListagem_Cliente,    "FrContaContabDeb",
                                  86};
    return p;
}

const TPerfilTitulos& PerfilTitulosPagar()
{
    // The mirror of the receivables profile: an outgoing movement on the credit side, with the
    // counterpart's ledger account going to the credit lookup.
    static const TPerfilTitulos p{false,        "TitulosPagar", "TfSMTitulosPagar", "ActListTitulosPagar",
                                  "Títulos a Pagar", "TITULOSPAGAR", "A Pagar", "Saída", "Crédito",
                                  "Fornecedor", "Fornecedores", TListagem_Fornecedor, "FrContaContabCred",
                                  87};
    return p;
}

const TDeclCadastro& DeclTitulos(const TPerfilTitulos& p)
{
    // Both natures are built on the first call, whichever one was asked for, and stay in place
    // until the program ends, so callers may keep the reference. The choice rests on p.receber
    // alone and not on the profile's address.
    static const TDeclCadastro rec = declTitulos(PerfilTitulosReceber());
    static const TDeclCadastro pag = declTitulos(PerfilTitulosPagar());
    return p.receber ? rec : pag;
}

const TDeclEdicao& EdicaoTitRapid(const TPerfilTitulos& p)
{
    static const TDeclEdicao rec = edicaoTitRapid(PerfilTitulosReceber());
    static const TDeclEdicao pag = edicaoTitRapid(PerfilTitulosPagar());
    return p.receber ? rec : pag;
}

// The queries below leave their results in this module's tables, and ParcelaAberta and
// TituloJaBaixado read them back through the same call.
TfDmCadastro& DmTitulos(const TPerfilTitulos& p) { return DmCadastro(DeclTitulos(p)); }

std::vector<TColuna> ColunasMovimento()
{
    return {{"DATA_LAN", "Data", tdNenhum, ta_Centro},
            {"CONTA_CONTAB_DEB_TXT", "Conta Débito"},
            {"CONTA_CONTAB_CRED_TXT", "Conta Crédito"},
            {"VALOR", "Valor (R$)", tdRealMoeda, ta_Direita},
            {"CENTRO_CUSTO_TXT", "Centro de Custos"},
            {"HIST_PADRAO_TXT", "Histórico Padrão"},
            {"HIST_VAR", "Histórico Variável"},
            {"OBSERVACAO", "Observação"}};
}

TDeclCadastro DeclPorEmpresa(const std::string& stem, const std::string& classe, const QString& titulo,
                             const std::string& tabela)
{
    // A starting point with the company settings switched on. The caller still has to add the
    // details, the editor and the grid, as declTitulos does.
    TDeclCadastro d;
    d.Stem = stem;
    d.Classe = classe;
    d.Recurso = stem;
    d.Titulo = titulo;
    d.PorEmpresa = true;
    d.DuasTabelas = true;
    d.DetalhesComEmpresa = true;
    d.Tabela = tabela;
    d.ExclusaoMultipla = true;
    return d;
}

const TDeclEdicao& EdicaoMovVeiculos()
{
    static const TDeclEdicao e = [] {
        TDeclEdicao e;
        e.CustomName = "MOVVEICULOS";
        e.Chave = "MOV_VEIC_ID";
        e.Titulo = "Veículo vinculado a título financeiro";
        e.Grupos = {"Veículos"};
        // The plate, description and renavam have no editors of their own: they name the same
        // FrVeiculos lookup and take their values from the vehicle chosen there, which gives the
        // columns of GradeMovVeiculos something to show.
        e.Campos = {Cp("VEICULOSASSOC_ID", "Veículos", E::Lookup, "FrVeiculos", "Veículo")
                        .Lista(TListagem_VeicAssoc).G("Veículos"),
                    Cp("PLACA", "Placa", E::Lookup, "FrVeiculos").Modo(cmExibicaoValorField).Cat("PLACA"),
                    Cp("DESCRICAO", "Descrição", E::Lookup, "FrVeiculos").Modo(cmExibicaoValorField).Cat("DESCRICAO"),
                    Cp("RENAVAM", "Renavam", E::Lookup, "FrVeiculos").Modo(cmExibicaoValorField).Cat("RENAVAM")};
        e.Regras = {{R::EditCombo, "VEICULOSASSOC_ID"}};
        // The company is not among the fields above, so a new row gets it here.
        e.AoIncluir = [](TfForEditCadastro& f) { f.Tabela->fieldByName("EMPRESAS_ID").setInteger(EmpresaId); };
        return e;
    }();
    return e;
}

const TDeclEdicao& EdicaoMovMotoristas()
{
    static const TDeclEdicao e = [] {
        TDeclEdicao e;
        e.CustomName = "MOVMOTORISTAS";
        e.Chave = "MOV_MOT_ID";
        e.Titulo = "Motorista vinculado a título financeiro";
        e.Grupos = {"Motoristas"};
        // CPF and name are read from the driver chosen in FrMotoristas, in the same way as the
        // vehicle's fields, and feed GradeMovMotoristas.
        e.Campos = {Cp("MOTORISTAS_ID", "Motorista", E::Lookup, "FrMotoristas", "Motorista")
                        .Lista(TListagem_Motorista).G("Motoristas"),
                    Cp("CPF", "CPF", E::Lookup, "FrMotoristas").Modo(cmExibicaoValorField).Cat("CPF"),
                    Cp("NOME", "Nome", E::Lookup, "FrMotoristas").Modo(cmExibicaoValorField).Cat("NOME")};
        e.Regras = {{R::EditCombo, "MOTORISTAS_ID"}};
        e.AoIncluir = [](TfForEditCadastro& f) { f.Tabela->fieldByName("EMPRESAS_ID").setInteger(EmpresaId); };
        return e;
    }();
    return e;
}

const TDeclGrade& GradeMovVeiculos()
{
    static const TDeclGrade g{"MOVVEICULOS", "MOV_VEIC_ID",
                              {{"PLACA", "Placa"}, {"DESCRICAO", "Veiculo"}, {"RENAVAM", "Renavam"}}, false};
    return g;
}

const TDeclGrade& GradeMovMotoristas()
{
    static const TDeclGrade g{"MOVMOTORISTAS", "MOV_MOT_ID", {{"CPF", "CPF"}, {"NOME", "Nome"}}, false};
    return g;
}

bool ValidaParContas(TControlCadastro& c)
{
    auto* deb = c.B("PLANO_CONTAS_DEB_ID");
    auto* cred = c.B("PLANO_CONTAS_CRED_ID");
    // A form that lacks one of the two fields has no pair to check.
    if (!deb || !cred) return true;
    // A filled account makes the other one mandatory. With debit 12 and no credit, the credit
    // lookup is validated and the save refused; with both empty neither test applies and the rule
    // passes.
    if (deb->CtrlValueToInt() > 0 && !c.Validador->ValidaEditCombo(cred)) return false;
    if (cred->CtrlValueToInt() > 0 && !c.Validador->ValidaEditCombo(deb)) return false;
    return true;
}

// Reads an amount whether the column came as text or as a number. A missing column, a null and
// text that does not parse all give zero, so the result cannot tell them from a real zero.
Currency MoedaDe(pd::Dataset& t, const std::string& campo)
{
    auto* f = t.findField(campo);
    if (!f || f->isNull()) return {};
    if (f->kind() == pd::FieldKind::String) return Currency::parse(f->asString()).value_or(Currency{});
    return f->asCurrency();
}

bool ConsultarTitulos(const TPerfilTitulos& p, int AEmp_Cod, int ADataVencimento_Ini, int ADataVencimento_Fin,
                      const nlohmann::json& Cb_CliFor, const nlohmann::json& Cb_CentroCusto,
                      const nlohmann::json& Cb_HistPad)
{
    auto& dm = DmTitulos(p);
    auto& t = *dm.FDMemTableDados;
    try {
        // A company code of 0 or less means the current company.
        const int emp = AEmp_Cod > 0 ? AEmp_Cod : EmpresaId;
        // Each filter travels as a JSON array in the query string, escaped for the URL. Anything
        // that is not an array is sent as "[]".
        auto texto = [](const nlohmann::json& j) { return EscapaSegmento(j.is_array() ? j.dump() : "[]"); };
        const std::string url = URLServidor + p.classe + "/" + p.stem + "/" + std::to_string(emp) + "/" +
                                std::to_string(ADataVencimento_Ini) + "/" + std::to_string(ADataVencimento_Fin) +
                                "?Cb_CliFor=" + texto(Cb_CliFor) + "&Cb_CentroCusto=" + texto(Cb_CentroCusto) +
                                "&Cb_HistPad=" + texto(Cb_HistPad);
        const auto r = EnviaRequisicao("GET", url, {}, RestUsuario, RestSenha);
        ExigeResposta(r);
        // What the list showed stays until a new answer came.
        t.clearFields();
        // Bound controls stay off while the rows are replaced and the column kinds changed, so
        // that they do not follow a half-loaded table.
        t.disableControls();
        pd::fromJson(t, r.corpo);
        DescartaLinhaVazia(t);
        // Done after the load, because the fields were cleared above and come anew with each
        // answer.
        for (const char* c : {"VAL_LIQUIDO", "VAL_RESTANTE"}) ForcaDecimal(t, c, pd::FieldKind::Money);
        t.enableControls();
        PosicionaAposCarga(t);   // the list stays on its record
        return true;
    } catch (...) {
        // A failure between switching the controls off and on again would leave the list frozen;
        // one in the request itself comes earlier, and then there is nothing to restore.
        if (t.controlsDisabled()) t.enableControls();
        TrataErro("Não foi possível localizar os dados do Titulo. \rEntre em contato com a Quorvel Sistemas.",
                  std::current_exception());
        return false;
    }
}

bool ConsultarTitulos_Detalhes(const TPerfilTitulos& p, int ATitulo_Id)
{
    auto& dm = DmTitulos(p);
    try {
        // A refused query, a title without a row and an exception all come back as false, with no
        // message from this function, so telling the user is left to the caller.
        if (!dm.Consultar_Detalhes(ATitulo_Id) || dm.FDMemTable->isEmpty()) return false;
        CorrigeTipos(dm);
        if (auto* mov = dm.Detalhe("TituloMov"); mov && !mov->isEmpty()) mov->first();
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<TAvisoTitulo> AvisosTitulos(const TPerfilTitulos& p)
{
    std::vector<TAvisoTitulo> r;
    const int hoje = static_cast<int>(Date::today().serial());
    const auto vazio = nlohmann::json::array();
    // Uses the same query as the list, so the call replaces the rows in this nature's list table.
    // If it fails, the result is simply empty.
    if (!ConsultarTitulos(p, EmpresaId, hoje, hoje + 30, vazio, vazio, vazio)) return r;
    auto& t = *DmTitulos(p).FDMemTableDados;
    for (t.first(); !t.eof(); t.next()) {
        auto* venc = t.findField("DATA_VENC");
        // Settled titles and titles with no due date give no reminder.
        if (!venc || venc->isNull() || t.fieldByName("SITUACAO_CAPTION").asString() == "Baixado") continue;
        const Date d = venc->asDate();
        // The period is tested again on each row, with both ends included: if today were serial
        // 1000, 1000 and 1030 would pass and 1031 would not.
        if (d.serial() < hoje || d.serial() > hoje + 30) continue;
        r.push_back({d, t.fieldByName("CLI_NOME").asString(), MoedaDe(t, "VAL_LIQUIDO"),
                     static_cast<int>(t.fieldByName("TITULO_ID").asInteger())});
    }
    return r;
}

TParcelaAberta ParcelaAberta(const TPerfilTitulos& p)
{
    auto& dm = DmTitulos(p);
    TParcelaAberta r;
    if (dm.FDMemTable->isEmpty()) return r;
    // The title's total is the fallback. The first instalment without a payment date replaces it
    // and supplies the id; when all are paid, the id keeps its initial value and the total stands.
    r.restante = MoedaDe(*dm.FDMemTable, "VAL_RESTANTE");
    auto* mov = dm.Detalhe("TituloMov");
    if (!mov || !mov->active()) return r;
    for (mov->first(); !mov->eof(); mov->next()) {
        auto* pag = mov->findField("DATA_PAG");
        if (pag && !pag->isNull()) continue;
        r.id = static_cast<int>(mov->fieldByName("TITULO_MOV_ID").asInteger());
        r.restante = MoedaDe(*mov, "VAL_RESTANTE");
        // Stopping here also leaves the detail's cursor on the open instalment.
        break;
    }
    return r;
}

const char* const kMsgTituloJaBaixado = "Título já baixado por outro usuário.";

// Judges the title already loaded in the module, without querying again. The title's own situation
// decides first, and the instalments are looked at only when it does not say "Baixado".
bool TituloJaBaixado(const TPerfilTitulos& p)
{
    auto& dm = DmTitulos(p);
    auto& t = *dm.FDMemTable;
    if (t.isEmpty()) return false;
    if (auto* s = t.findField("SITUACAO_CAPTION"); s && !s->isNull() && s->asString() == "Baixado") return true;
    auto* mov = dm.Detalhe("TituloMov");
    if (!mov || !mov->active() || mov->isEmpty()) return false;
    // Keeps a detail with no real instalment from counting as settled. Two paid instalments give
    // true, one paid and one open give false, and a lone row with a null id also gives false.
    bool algumaParcela = false;
    for (mov->first(); !mov->eof(); mov->next()) {
        auto* id = mov->findField("TITULO_MOV_ID");
        if (!id || id->isNull() || id->asInteger() <= 0) continue;   // the empty row of no instalment
        algumaParcela = true;
        auto* pag = mov->findField("DATA_PAG");
        // One unpaid instalment is enough to decide, and a missing DATA_PAG column counts as
        // unpaid.
        if (!pag || pag->isNull()) return false;
    }
    return algumaParcela;
}

bool BaixadoPorOutro(const TPerfilTitulos& p, int ATitulo_Id, int parcela)
{
    try {
        // Loads the title again to see settlements made elsewhere, which replaces the title held
        // in the module. When the load fails the answer is false, meaning only that no settlement
        // was seen.
        if (!ConsultarTitulos_Detalhes(p, ATitulo_Id)) return false;
        if (TituloJaBaixado(p)) return true;
        // A parcela of 0 or less asks about the title as a whole, which the line above has already
        // answered.
        if (parcela <= 0) return false;
        auto* mov = DmTitulos(p).Detalhe("TituloMov");
        if (!mov || !mov->active()) return false;
        // Matters when a title is partly settled: with instalment 5 paid and 6 open, the title as
        // a whole is not settled, yet asking for 5 gives true and for 6 gives false.
        for (mov->first(); !mov->eof(); mov->next())
            if (mov->fieldByName("TITULO_MOV_ID").asInteger() == parcela) {
                auto* pag = mov->findField("DATA_PAG");
                return pag && !pag->isNull();
            }
    } catch (...) {
    }
    // Also reached when the instalment is no longer in the reloaded title.
    return false;
}

} // namespace trandor::client
