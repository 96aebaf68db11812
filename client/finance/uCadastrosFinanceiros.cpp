/*
 * Builds three register declarations, for accounts, entries and closings, as plain data plus
 * lambdas that the register engine is handed. Each builder fills a grid, an edit form with fields,
 * rules and hooks, and in two cases the detail tables below the master. The account form carries a
 * wallet list, whose own edit form carries a range list, so the details go two levels deep.
 * Declarations are built on first use and kept in function statics, while the hooks read the
 * company globals when they run. RegistraCadastrosFinanceiros forces all three into being and
 * registers them.
 */
#include "client/finance/uCadastrosFinanceiros.h"

#include "client/finance/uTitulos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uGlobais.h"

#include <QCheckBox>
#include <QDate>

namespace trandor::client {

namespace {

using E = TEditor;
using R = TTipoRegra;

// Cancel_<Detail>/<company>/<id> of the account service.
std::vector<std::string> EmpresaEId(int id) { return {std::to_string(EmpresaId), std::to_string(id)}; }

// Despite the name it works both ways: the flag is passed straight to setEnabled, so true enables
// the named editors and false greys them out. A name the form has no editor for is skipped.
void Desabilita(TfForEditCadastro& f, std::initializer_list<const char*> nomes, bool habilitado)
{
    for (const char* n : nomes)
        if (auto* w = f.Editor(n)) w->setEnabled(habilitado);
}

// ------------------------------------------------------------ accounts

const TDeclGrade& gradeFaixa()
{
    // Key and dataset name repeat those in edicaoFaixa, since MontaListaDetalhe is given both
    // declarations for one and the same list.
    static const TDeclGrade g{"FAIXANUMERACAO", "FAIXA_NOSSONUMERO_ID",
                              {{"DESCRICAO", "Descrição"},
                               {"INICIAL", "N° Inicial", tdNenhum, ta_Direita},
                               {"FINAL", "N° Final", tdNenhum, ta_Direita},
                               {"ULTIMO_NUMERO_UTILIZADO", "Último Número", tdNenhum, ta_Direita}},
                              false};
    return g;
}

const TDeclEdicao& edicaoFaixa()
{
    // The lambda runs once, on the first call, and its result stays in the static. The reference
    // returned is therefore valid for later forms too, and the inner e is a separate object from
    // the static it initialises.
    static const TDeclEdicao e = [] {
        TDeclEdicao e;
        e.CustomName = "FAIXANUMERACAO";
        e.Chave = "FAIXA_NOSSONUMERO_ID";
        e.Titulo = "Faixas de Numeração";
        e.Grupos = {"Dados Cadastrais"};
        const QString g = "Dados Cadastrais";
        e.Campos = {Cp("DESCRICAO", "Descrição", E::Texto, "edRotulo", "Descrição").Tam(300).G(g),
                    Cp("INICIAL", "Numeração Inicial", E::Spin, "edInicial", "Numeração Inicial").G(g),
                    Cp("FINAL", "Numeração Final", E::Spin, "edFinal", "Numeração Final").G(g),
                    Cp("ULTIMO_NUMERO_UTILIZADO", "Último Número Utilizado", E::Spin, "edUltimo",
                       "Ultimo Numero Utilizado")
                        .G(g)};
        // No editor shows the company, so a new range gets it here. EmpresaId is read when the
        // insert happens, not when the declaration is built, so the value current at that moment
        // is stored.
        e.AoIncluir = [](TfForEditCadastro& f) { f.Tabela->fieldByName("EMPRESAS_ID").setInteger(EmpresaId); };
        return e;
    }();
    return e;
}

const TDeclGrade& gradeCarteira()
{
    // ROTULO is headed "Rótulo" in this grid but captioned "Nome" in the edit form; both are the
    // same field.
    static const TDeclGrade g{"CARTEIRA", "CARTEIRA_ID",
                              {{"NUMERO", "Número", tdNenhum, ta_Direita},
                               {"ROTULO", "Rótulo"},
                               {"DESCRICAO", "Descrição"},
                               {"CODIGO_CEDENTE", "Código do Cedente", tdNenhum, ta_Direita}},
                              false};
    return g;
}

// The wallet's ranges are listed once the screen knows the account being edited.
void ListaFaixas(TfForEditCadastro& f)
{
    // Both the insert and the load hook of the wallet call this function, so the test keeps a form
    // from getting a second list. The name tested is the last argument passed to MontaListaDetalhe
    // below, and the two must change together.
    if (f.Editor("FrListFaixaNumeracao")) return;
    auto* l = MontaListaDetalhe(f, "Faixas de Numeração", edicaoFaixa(), gradeFaixa(), "FaixaNumeracao",
                                "Cancel_FaixaNumeracao", "FrListFaixaNumeracao");
    // The list sits inside the edit form, so its own exit button is hidden.
    l->nbiSair->hide();
}

// Declares the wallet form used inside the account form. The second group, "Faixas de Numeração",
// has the same text as the page ListaFaixas passes for the nested range list, so rename both
// together.
const TDeclEdicao& edicaoCarteira()
{
    static const TDeclEdicao e = [] {
        TDeclEdicao e;
        e.CustomName = "CARTEIRA";
        e.Chave = "CARTEIRA_ID";
        e.Titulo = "Carteira de Cobrança";
        const QString g = "Dados Cadastrais";
        e.Grupos = {g, "Faixas de Numeração"};
        e.Campos = {Cp("CODIGO_CEDENTE", "Código do Cedente", E::Texto, "edCodigoCedente", "Código do Cedente")
                        .Tam(20)
                        .G(g),
                    Cp("REGISTRADA", "Cobrança Registrada", E::Check, "cbRegistrada").Itens({"Cobrança Registrada"}).G(g),
                    Cp("NUMERO", "Número", E::Texto, "edNumero", "Número").Tam(15).G(g),
                    Cp("ROTULO", "Nome", E::Texto, "edRotulo", "Nome").Tam(300).G(g),
                    Cp("CONVENIO", "Convênio", E::Texto, "edConvenio", "Convênio").Tam(20).G(g),
                    Cp("DESCRICAO", "Descrição", E::Memo, "memoDescricao", "Descrição").G(g),
                    Cp("COBRANCA_REGISTRADA_ID", "Cobrança", E::Lookup, "FrCobrReg", "Cobrança")
                        .Lista(TListagem_CobrancaRegistrada)
                        .G(g)};
        // The company is set on the new record before the range list is mounted. An existing
        // wallet goes through AoCarregar instead, which mounts the list and leaves the company as
        // stored.
        e.AoIncluir = [](TfForEditCadastro& f) {
            f.Tabela->fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
            ListaFaixas(f);
        };
        e.AoCarregar = [](TfForEditCadastro& f) { ListaFaixas(f); };
        // Writes the checkbox explicitly as 1 or 0, so an unticked box is stored as 0 and not left
        // unset. A form without the checkbox also gives 0.
        e.AposGravarDados = [](TControlCadastro& c) {
            auto* cb = c.Form()->Ed<QCheckBox>("cbRegistrada");
            c.FDataset->fieldByName("REGISTRADA").setInteger(cb && cb->isChecked() ? 1 : 0);
            return true;
        };
        return e;
    }();
    return e;
}

// Declares the account with its chain of details. Wallets hang on the account by CONTA_ID, and
// ranges hang on the wallet by CARTEIRA_ID, not on the account.
TDeclCadastro conta()
{
    TDeclCadastro d = DeclPorEmpresa("Conta", "TfSMConta", "Contas Bancárias", "CONTA");
    d.Acao = "ActListConta";
    // The fifth value of the second entry names the parent detail. Without it nothing here would
    // tell that CARTEIRA_ID belongs to the wallet and not to the account.
    d.Detalhes = {{"Carteira", "CONTA_ID", "CONTA_ID"},
                  {"FaixaNumeracao", "CARTEIRA_ID", "CARTEIRA_ID", {}, "Carteira"}};
    // Company goes first, then the id: company 3 and wallet 57 give "3", "57". The accounting
    // entries use the opposite order, so the two functions are not interchangeable.
    d.ArgsExcluirDetalhe = EmpresaEId;
    auto& e = d.Edicao;
    e.CustomName = "CONTA";
    e.Chave = "CONTA_ID";
    e.Titulo = d.Titulo;
    const QString g = "Dados Cadastrais";
    e.Grupos = {g, "Carteira de Cobrança"};
    e.Campos = {Cp("NOME", "Conta", E::Texto, "edNome", "Nome").Tam(150).G(g),
                Cp("BANCO_ID", "Banco", E::Lookup, "FrBanco", "Banco").Lista(TListagem_Banco).G(g),
                Cp("AGENCIA_ID", "Agência", E::Lookup, "FrAgencia", "Agência").Lista(TListagem_Agencia).G(g),
                Cp("NUMERO", "Número", E::Texto, "edNumero", "Conta").Tam(15).G(g),
                Cp("DIGITO", "Dígito", E::Texto, "edDigito", "Dígito").Tam(2).G(g),
                Cp("OBSERVACAO", "Observação", E::Texto, "edObservacao", "Observações").G(g)};
    // The account name is the one field with a rule in this declaration; bank, branch and number
    // carry none.
    e.Regras = {{R::TextoEssencial, "NOME"}};
    // The wallet list is mounted while the account form is being built, unlike the range list,
    // which waits for the wallet form's insert or load hook.
    e.MontaEdicao = [](TfForEditCadastro& f) {
        auto* l = MontaListaDetalhe(f, "Carteira de Cobrança", edicaoCarteira(), gradeCarteira(), "Carteira",
                                    "Cancel_Carteira", "FrListCarteira");
        l->nbiSair->hide();
        f.resize(760, 620);
    };
    // Bank and branch appear through BANCO_SIGLA and AGENCIA_ROTULO, whereas the form edits the
    // ids BANCO_ID and AGENCIA_ID.
    d.Grade = {"CONTA",
               "CONTA_ID",
               {{"NOME", "Conta"},
                {"BANCO_SIGLA", "Banco"},
                {"AGENCIA_ROTULO", "Agência"},
                {"NUMERO", "Número", tdNenhum, ta_Direita},
                {"DIGITO", "Dígito", tdNenhum, ta_Direita},
                {"OBSERVACAO", "Observação"}}};
    return d;
}

// ------------------------------------------------------------ accounting entries

TDeclCadastro movContabil()
{
    // Declares the entry as a master with two sibling details, both tied directly to
    // MOV_CONTABIL_ID.
    TDeclCadastro d = DeclPorEmpresa("MovContabil", "TfSMMovContabil", "Movimento contábil", "MOV_CONTABIL");
    d.Acao = "ActListMovContabil";
    d.Detalhes = {{"MovMotoristas", "MOV_CONTABIL_ID", "MOV_CONTABIL_ID"},
                  {"MovVeiculos", "MOV_CONTABIL_ID", "MOV_CONTABIL_ID"}};
    // Cancel_<Detail>/<id>/<company>
    d.ArgsExcluirDetalhe = [](int id) { return std::vector<std::string>{std::to_string(id), std::to_string(EmpresaId)}; };
    auto& e = d.Edicao;
    e.CustomName = "MOVCONTABIL";
    e.Chave = "MOV_CONTABIL_ID";
    e.Titulo = d.Titulo;
    // The same constant goes into Grupos and into the fields' G calls, which keeps the two texts
    // identical. The debit and credit groups are spelled out in both places and must be kept equal
    // by hand.
    const QString g = "Movimento|Movimento";
    e.Grupos = {g, "Movimento|Débito", "Movimento|Crédito"};
    e.Campos = {
        Cp("DATA_LAN", "Data de Lançamento", E::Data, "edDataLan", "Lançamento").G(g),
        Cp("VALOR", "Valor", E::Moeda, "edValor", "Valor").G(g),
        Cp("PLANO_CONTAS_DEB_ID", "Conta Contábil - Débito", E::Lookup, "FrContaContabDeb", "Conta Contábil")
            .Lista(TListagem_PlanoContas).G("Movimento|Débito"),
        Cp("PLANO_CONTAS_CRED_ID", "Conta Contábil - Crédito", E::Lookup, "FrContaContabCred", "Conta Contábil")
            .Lista(TListagem_PlanoContas).G("Movimento|Crédito"),
        Cp("CENTRO_CUSTO_ID", "Centro de Custos", E::Lookup, "FrCentroCustos", "Centro de Custos")
            .Lista(TListagem_Centro_Custo).G(g),
        Cp("HIST_PAD_ID", "Histórico Padrão", E::Lookup, "FrHistPad", "Histórico Padrão").Lista(TListagem_HistPad).G(g),
        Cp("HIST_VAR", "Histórico Variável", E::Texto, "edHistVar", "Histórico Variável").G(g),
        Cp("OBSERVACAO", "Observação", E::Memo, "memoObs", "Observação").G(g),
    };
    // date, value, the pair of accounts, then both accounts required
    e.Regras = {{R::ValorPositivo, "DATA_LAN"},
                {R::ValorPositivo, "VALOR"},
                {R::Funcao, "", 0, "", [](TControlCadastro& c) { return ValidaParContas(c); }},
                {R::EditCombo, "PLANO_CONTAS_DEB_ID"},
                {R::EditCombo, "PLANO_CONTAS_CRED_ID"}};
    // The account selectors follow EmpresaHabilitaContab as it stands when the form is built; this
    // hook does not update a form already open.
    e.MontaEdicao = [](TfForEditCadastro& f) {
        Desabilita(f, {"FrContaContabDeb", "FrContaContabCred"}, EmpresaHabilitaContab);
        // The fifth argument repeats the detail's name from Detalhes, and the sixth is that name
        // with "Cancel_" in front. The driver list below follows the same pattern.
        MontaListaDetalhe(f, "Motorista/Veículos|Veículos", EdicaoMovVeiculos(), GradeMovVeiculos(), "MovVeiculos",
                          "Cancel_MovVeiculos", "FrListVeiculos")
            ->nbiSair->hide();
        MontaListaDetalhe(f, "Motorista/Veículos|Motoristas", EdicaoMovMotoristas(), GradeMovMotoristas(),
                          "MovMotoristas", "Cancel_MovMotoristas", "FrListMotorista")
            ->nbiSair->hide();
        f.resize(760, 600);
    };
    // VALOR is set to the money kind first, then a dataset in Browse is moved to edit; one in any
    // other state is left alone. The date starts as today.
    e.AoIncluir = [](TfForEditCadastro& f) {
        ForcaDecimal(*f.Dm->FDMemTable, "VALOR", platform::dataset::FieldKind::Money);
        if (f.Dm->FDMemTable->state() == platform::dataset::State::Browse) f.Dm->FDMemTable->edit();
        if (auto* d = f.Ed<TDateEdit>("edDataLan")) d->setDate(QDate::currentDate());
    };
    // Repeats the preparation done for a new entry, but leaves the date alone so that the stored
    // one is kept.
    e.AoCarregar = [](TfForEditCadastro& f) {
        auto& t = *f.Dm->FDMemTable;
        ForcaDecimal(t, "VALOR", platform::dataset::FieldKind::Money);
        if (t.state() == platform::dataset::State::Browse) t.edit();
    };
    // These two ids have no editor on the form, so they are filled here, replacing whatever the
    // record held. The labels are lookup keys into the item lists: if an item's text changes
    // there, it must change here too.
    e.AposGravarDados = [](TControlCadastro& c) {
        auto& t = *c.FDataset;
        t.fieldByName("NAT_VALOR_ID").setInteger(DmItemsCombo().LoadRotulo("Valor bruto", "MovContab_NatValor"));
        t.fieldByName("TIPO_LAN_CONTAB_ID").setInteger(DmItemsCombo().LoadRotulo("Débito", "MovContab_TipoLan"));
        return true;
    };
    // The columns come from ColunasMovimento, so a change to them is made there and not in this
    // declaration.
    d.Grade = {"MOVCONTABIL", "MOV_CONTABIL_ID", ColunasMovimento()};
    return d;
}

// ------------------------------------------------------------ year-end closings

TDeclCadastro encerramento()
{
    // A flat register: it declares no details and no arguments for deleting them.
    TDeclCadastro d = DeclPorEmpresa("Encerramento", "TfSMEncerramento", "Encerramento de Exercicio", "ENC_CONTABIL");
    d.Acao = "ActListEncerramento";
    auto& e = d.Edicao;
    e.CustomName = "ENCERRAMENTO";
    e.Chave = "ENC_CONTABIL_ID";
    e.Titulo = d.Titulo;
    const QString dados = "Dados do Encerramento", periodo = "Período", grupo = "Grupo de Encerramento",
                  apuracao = "Apuração do Exercicio",
                  pl = "Contas de Patrimonio Liquido( Resultado de Exercicio)",
                  outras = "Outras Informações do Encerramento";
    e.Grupos = {dados, periodo, grupo, apuracao, pl, outras};
    // Shortens the three chart-of-accounts lookups below. Inside this function the name hides the
    // conta() builder above.
    auto conta = [](const char* campo, const char* caption, const char* ed, const char* rotulo, const QString& g) {
        return Cp(campo, caption, E::Lookup, ed, rotulo).Lista(TListagem_PlanoContas).G(g);
    };
    e.Campos = {Cp("DATA_GER", "Data de Geração", E::Data, "Ed_DataGer", "Data de Geração").G(dados),
                Cp("DATA_INI", "Data Inicial", E::Data, "Ed_DataIni", "Data Inicial").G(periodo),
                Cp("DATA_FIN", "Data Final", E::Data, "Ed_DataFin", "Data Final").G(periodo),
                Cp("GRUPO_ENCERRAMENTO_ID", "Grupo de Encerramento", E::Lookup, "FrGrupo_Encerramento", "Grupo")
                    .Lista(TListagem_PlanoGrupos)
                    .G(grupo),
                conta("CONTAS_ENCERRAMENTO_ID", "Conta de Encerramento", "FrContas_Encerramento", "Conta de Apuração",
                      apuracao),
                conta("CONTAS_LUCROS_ID", "Conta de Lucros", "FrContas_Lucros", "Conta de Lucros", pl),
                conta("CONTAS_PREJUIZOS_ID", "Conta de Prejuizos", "FrContas_Prejuizos", "Conta de Prejuizos", pl),
                Cp("CENTRO_CUSTO_ID", "Centro de Custos", E::Lookup, "FrCentroCusto_Encerramento", "Centro de Custos")
                    .Lista(TListagem_Centro_Custo)
                    .G(outras),
                Cp("HIST_PAD_ENCERRAMENTO_ID", "Histórico Padrão", E::Lookup, "FrHist_Pad_Encerramento",
                   "Histórico Padrão")
                    .Lista(TListagem_HistPad)
                    .G(outras),
                Cp("HIST_VAR_ENCERRAMENTO", "Histórico Variável", E::Memo, "memoHistVar", "Histórico Variável")
                    .G(outras)};
    // One rule kind covers dates and lookup ids alike, while the entries use EditCombo for their
    // accounts. Cost centre and both history fields have no rule here.
    e.Regras = {{R::ValorPositivo, "DATA_GER"},
                {R::ValorPositivo, "DATA_INI"},
                {R::ValorPositivo, "DATA_FIN"},
                {R::ValorPositivo, "GRUPO_ENCERRAMENTO_ID"},
                {R::ValorPositivo, "CONTAS_ENCERRAMENTO_ID"},
                {R::ValorPositivo, "CONTAS_LUCROS_ID"},
                {R::ValorPositivo, "CONTAS_PREJUIZOS_ID"}};
    // Covers the group and the three accounts; the cost centre and standard history lookups are
    // not touched by the flag.
    e.MontaEdicao = [](TfForEditCadastro& f) {
        Desabilita(f, {"FrGrupo_Encerramento", "FrContas_Encerramento", "FrContas_Lucros", "FrContas_Prejuizos"},
                   EmpresaHabilitaContab);
    };
    // Proposes the year so far: opened on 20 May, the period runs from 1 January to 20 May and the
    // generation date is 20 May. Today is read once, so the three dates agree even around
    // midnight. The editor names must match those in Campos.
    e.AoIncluir = [](TfForEditCadastro& f) {
        const QDate hoje = QDate::currentDate();
        f.Ed<TDateEdit>("Ed_DataGer")->setDate(hoje);
        f.Ed<TDateEdit>("Ed_DataIni")->setDate(QDate(hoje.year(), 1, 1));
        f.Ed<TDateEdit>("Ed_DataFin")->setDate(hoje);
    };
    // Accounts, group, history and cost centre are listed through description fields ending in
    // _DESC, not through the ids the form edits.
    d.Grade = {"ENCERRAMENTO",
               "ENC_CONTABIL_ID",
               {{"DATA_GER", "Data de Geração", tdNenhum, ta_Centro},
                {"DATA_INI", "Data Inicial", tdNenhum, ta_Centro},
                {"DATA_FIN", "Data Final", tdNenhum, ta_Centro},
                {"HIST_VAR_ENCERRAMENTO", "Histórico Variável"},
                {"GRUPO_ENCERRAMENTO_DESC", "Grupo Encerrado"},
                {"CONTAS_ENCERRAMENTO_DESC", "Conta de Encerramento"},
                {"CONTAS_LUCROS_DESC", "Conta de Lucro Acumulado"},
                {"CONTAS_PREJUIZOS_DESC", "Conta de Prejuizo Acumulado"},
                {"HIST_PAD_ENCERRAMENTO_DESC", "Histórico Padrão"},
                {"CENTRO_CUSTO_ENCERRAMENTO_DESC", "Centro de Custos"}}};
    return d;
}

} // namespace

// Built on the first call and then shared, so callers get the same object each time and may keep
// its address while the program runs. The two functions below work alike.
const TDeclCadastro& DeclConta()
{
    static const TDeclCadastro d = conta();
    return d;
}

const TDeclCadastro& DeclMovContabil()
{
    static const TDeclCadastro d = movContabil();
    return d;
}

const TDeclCadastro& DeclEncerramento()
{
    static const TDeclCadastro d = encerramento();
    return d;
}

// Loops over pointers so that the declarations are not copied on the way to RegistraCadastro. The
// first call also builds whichever of them does not exist yet.
void RegistraCadastrosFinanceiros()
{
    for (const TDeclCadastro* d : {&DeclConta(), &DeclMovContabil(), &DeclEncerramento()}) RegistraCadastro(*d);
}

} // namespace trandor::client
