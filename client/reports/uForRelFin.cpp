#include "client/reports/uForRelFin.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/reports/uRelLivroRazao.h"
#include "client/shell/uGlobais.h"
#include "common/Quorvel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

namespace pd = platform::dataset;
using Json = nlohmann::ordered_json;

namespace trandor::client {

namespace {

std::string Dia(int d) { return std::to_string(d); }

} // namespace

// ---- general ledger

TfForRelFin_LivroRazao::TfForRelFin_LivroRazao(QWidget* parent)
    : TfForRelGerencial("RelFin_LivroRazao.json", "Livro Razão", parent)
{
    Criado();
}

void TfForRelFin_LivroRazao::On_Create()
{
    TfForRelGerencial::On_Create();
    FDMemTableLivroRazao = Principal("FDMemTableLivroRazao");
    FDMemTableSaldoCredAnt = Detalhe(FDMemTableLivroRazao, "FDMemTableSaldoCredAnt", "SaldoCredAnt",
                                     "plano_contas_id", "plano_contas_id", "frDBDatasetSaldoCredAnt");
    FDMemTableSaldoDebAnt = Detalhe(FDMemTableLivroRazao, "FDMemTableSaldoDebAnt", "SaldoDebAnt", "plano_contas_id",
                                    "plano_contas_id", "frDBDatasetSaldoDebAnt");
    FDMemTableSaldoCred = Detalhe(FDMemTableLivroRazao, "FDMemTableSaldoCred", "SaldoCred", "plano_contas_id",
                                  "plano_contas_id", "frDBDatasetSaldoCred");
    FDMemTableSaldoDeb = Detalhe(FDMemTableLivroRazao, "FDMemTableSaldoDeb", "SaldoDeb", "plano_contas_id",
                                 "plano_contas_id", "frDBDatasetSaldoDeb");
    for (const auto& c : CamposMoedaRazao()) CamposMoeda.insert(c);
    FrDataIniFin = Periodo(Grupo("Data de Movimentação"), "FrDataIniFin", "DATA_LAN", true);
    auto* filtros = Grupo("Filtrar por:");
    FrCb_PlanoContas =
        Selecao(filtros, "FrCb_PlanoContas", "Plano de Contas", TListagem_PlanoContas, "PLANO_CONTAS_ID");
    FrCb_Centro_Custos =
        Selecao(filtros, "FrCb_Centro_Custos", "Centro de Custos", TListagem_Centro_Custo, "CENTRO_CUSTO_ID");
}

void TfForRelFin_LivroRazao::CarregaEmpresa()
{
    TfForRelGerencial::CarregaEmpresa();
    const std::vector<std::string> args{std::to_string(EmpresaId), Dia(FrDataIniFin->DataInicial()),
                                        Dia(FrDataIniFin->DataFinal())};
    const std::vector<std::pair<std::string, std::string>> query{
        ParamSelecao("FrCb_PlanoContas", FrCb_PlanoContas), ParamSelecao("FrCb_Centro_Custos", FrCb_Centro_Custos)};
    struct Chamada {
        const char* metodo;
        const char* falha;
        Json linhas = Json::array();
    };
    Chamada chamadas[] = {
        {"Rel_Fin_LivroRazao", "Não foi possível localizar os dados do Livro Razao."},
        {"Rel_Fin_LivroRazao_SaldoCredAnt", "Não foi possível localizar os dados do Saldo Credito Anterior."},
        {"Rel_Fin_LivroRazao_SaldoDebAnt", "Não foi possível localizar os dados do Saldo Debito Anterior."},
        {"Rel_Fin_LivroRazao_SaldoCred", "Não foi possível localizar os dados do Saldo Credito."},
        {"Rel_Fin_LivroRazao_SaldoDeb", "Não foi possível localizar os dados do Saldo Debito."},
    };
    FDMemTableLivroRazao->close();
    for (auto& c : chamadas) {
        try {
            c.linhas = RequisicaoRelatorio("TfSMMovContabil", c.metodo, args, query);
        } catch (...) {
            TrataErro(MsgFalhaRelatorio(c.falha), std::current_exception());
        }
    }
    // The balances in money; each balance table hangs from the ledger by account.
    Json livro = std::move(chamadas[0].linhas);
    AplicaSaldosRazao(livro, chamadas[2].linhas, chamadas[1].linhas, chamadas[4].linhas, chamadas[3].linhas);
    try {
        CarregaTabela(*FDMemTableLivroRazao, std::move(livro), CamposMoeda);
        // The balance tables are not nested in the ledger's answer: loaded on their own.
        const std::pair<pd::Dataset*, const Json*> saldos[] = {
            {FDMemTableSaldoCredAnt.get(), &chamadas[1].linhas}, {FDMemTableSaldoDebAnt.get(), &chamadas[2].linhas},
            {FDMemTableSaldoCred.get(), &chamadas[3].linhas}, {FDMemTableSaldoDeb.get(), &chamadas[4].linhas}};
        for (const auto& [t, l] : saldos) CarregaTabela(*t, *l, CamposMoeda);
    } catch (...) {
        TrataErro(MsgFalhaRelatorio(chamadas[0].falha), std::current_exception());
    }
}

// ---- payable and receivable titles

TfForRelFin_Titulos::TfForRelFin_Titulos(bool receber, QWidget* parent)
    : TfForRelGerencial("RelFin_Titulos.json", receber ? "Títulos a receber" : "Títulos a pagar", parent),
      Receber(receber)
{
}

void TfForRelFin_Titulos::On_Create()
{
    TfForRelGerencial::On_Create();
    FDMemTableTitulos = Principal(Receber ? "FDMemTableTitulosReceber" : "FDMemTableTitulosPagar");
    FDMemTableTituloMov =
        Detalhe(FDMemTableTitulos, "FDMemTableTituloMov", "TituloMov", "TITULO_ID", "TITULO_ID", "frDBDataset_TitMov");
    FDMemTableTituloMovLan = Detalhe(FDMemTableTituloMov, "FDMemTableTituloMovLan", "TituloMovLan", "TITULO_MOV_ID",
                                     "TITULO_MOV_ID", "frDBDataset_MovContab");
    CamposMoeda = {"VAL_BRUTO", "VAL_DESCONTO", "VAL_ACRESCIMO", "VAL_LIQUIDO", "VAL_BAIXADO", "VAL_RESTANTE", "VALOR"};
    FrDataEmiss = Periodo(Grupo("Data de Emissão"), "FrDataEmiss", "DATA_LAN", false);
    FrDataVenc = Periodo(Grupo("Data de Vencimento"), "FrDataVenc", "DATA_VENC", true);
    FrDataPag = Periodo(Grupo("Data de Pagamento"), "FrDataPag", "DATA_PAG", false);
    auto* filtros = Grupo("Filtrar por:");
    FrCb_CliFor = Selecao(filtros, "FrCb_CliFor", Receber ? "Clientes" : "Fornecedores",
                          Receber ? TListagem_Cliente : TListagem_Fornecedor, "CLIENTES_ID");
    FrCb_CentroCusto =
        Selecao(filtros, "FrCb_CentroCusto", "Centro de Custos", TListagem_Centro_Custo, "CENTRO_CUSTO_ID");
    FrCb_HistPad = Selecao(filtros, "FrCb_HistPad", "Histórico Padrão", TListagem_HistPad, "HIST_PAD_ID");
    auto* outras = Grupo("Outras Opções");
    outras->layout()->addWidget(new QLabel("Situação", outras));
    FrSituacao = new QComboBox(outras);
    FrSituacao->setObjectName("FrSituacao");
    FrSituacao->addItem("", 0);
    try {
        pd::Dataset itens;
        DmItemsCombo().Consultar_ItemCombo(&itens, "Lan_Situacao");
        for (itens.first(); !itens.eof(); itens.next())
            FrSituacao->addItem(QString::fromStdString(itens.fieldByName("CAPTION").asString()),
                                static_cast<int>(itens.fieldByName("ITEMSCOMBO_ID").asInteger()));
    } catch (...) {
        // No items: the report is not filtered by situation.
    }
    outras->layout()->addWidget(FrSituacao);
    Cb_VisTotalDiario = Caixa(outras, "Cb_VisTotalDiario", "Exibir Total Diario", true);
}

void TfForRelFin_Titulos::CarregaEmpresa()
{
    TfForRelGerencial::CarregaEmpresa();
    FDMemTableTitulos->setFiltered(false);
    FDMemTableTitulos->setFilter("");
    try {
        const auto linhas = RequisicaoRelatorio(
            Receber ? "TfSMTitulosReceber" : "TfSMTitulosPagar", Receber ? "Rel_Fin_TitulosReceber" : "Rel_Fin_TitulosPagar",
            {std::to_string(EmpresaId), Dia(FrDataEmiss->DataInicial()), Dia(FrDataEmiss->DataFinal()),
             Dia(FrDataVenc->DataInicial()), Dia(FrDataVenc->DataFinal()), Dia(FrDataPag->DataInicial()),
             Dia(FrDataPag->DataFinal())},
            {ParamSelecao("FrCb_CliFor", FrCb_CliFor), ParamSelecao("FrCb_CentroCusto", FrCb_CentroCusto),
             ParamSelecao("FrCb_HistPad", FrCb_HistPad)});
        CarregaTabela(*FDMemTableTitulos, linhas, CamposMoeda);
    } catch (...) {
        FDMemTableTitulos->close();
        TrataErro(MsgFalhaRelatorio("Não foi possível localizar os dados do Titulo."), std::current_exception());
    }
    // The situation is applied to the loaded rows, never sent to the server.
    const int situacao = FrSituacao->currentData().toInt();
    if (situacao > 0 && FDMemTableTitulos->findField("situacao_id")) {
        FDMemTableTitulos->setFilter("situacao_id = " + std::to_string(situacao));
        FDMemTableTitulos->setFiltered(true);
    }
    Variaveis["bVisTotalDiario"] = Cb_VisTotalDiario->isChecked() ? "'SIM'" : "'NAO'";
}

TfForRelFin_TitulosPagar::TfForRelFin_TitulosPagar(QWidget* parent) : TfForRelFin_Titulos(false, parent)
{
    Criado();
}

TfForRelFin_TitulosReceber::TfForRelFin_TitulosReceber(QWidget* parent) : TfForRelFin_Titulos(true, parent)
{
    Criado();
}

// ---- balance sheet and trial balance

TfForRelFin_Contas::TfForRelFin_Contas(bool balancete, QWidget* parent)
    : TfForRelGerencial(balancete ? "RelFin_Balancete.json" : "RelFin_Balanco.json",
                        balancete ? "Balancete" : "Balanço Patrimonial", parent),
      Balancete(balancete)
{
}

void TfForRelFin_Contas::On_Create()
{
    TfForRelGerencial::On_Create();
    FDMemTableContas = Principal(Balancete ? "FDMemTableBalancete" : "FDMemTableBalanco");
    CamposMoeda = {"SALDO", "SALDO_ANTERIOR", "MOVIMENTACAO_DEB", "MOVIMENTACAO_CRED"};
    auto* data = Grupo("Data");
    if (Balancete) {
        FrData = Periodo(data, "FrData", "data_lan", true);
    } else {
        Ed_DataFin = new QDateEdit(QDate::currentDate(), data);
        Ed_DataFin->setObjectName("Ed_DataFin");
        Ed_DataFin->setCalendarPopup(true);
        data->layout()->addWidget(Ed_DataFin);
    }
    auto* filtros = Grupo("Filtrar por:");
    FrCb_PlanoContas =
        Selecao(filtros, "FrCb_PlanoContas", "Plano de Contas", TListagem_PlanoContas, "PLANO_CONTAS_ID");
    FrCb_Centro_Custos =
        Selecao(filtros, "FrCb_Centro_Custos", "Centro de Custos", TListagem_Centro_Custo, "CENTRO_CUSTO_ID");
    Cb_ContasComMovimento =
        Caixa(filtros, "Cb_ContasComMovimento", "Trazer apenas Contas com Movimentação", true);
    Cb_SemEncerramento = Caixa(filtros, "Cb_SemEncerramento", "Não trazer Movimentos de Encerramento", true);
}

void TfForRelFin_Contas::CarregaEmpresa()
{
    TfForRelGerencial::CarregaEmpresa();
    try {
        const int ini = Balancete ? FrData->DataInicial() : DiaRelatorio(Ed_DataFin->date());
        const int fin = Balancete ? FrData->DataFinal() : ini;
        const auto linhas = RequisicaoRelatorio(
            "TfSMMovContabil", Balancete ? "Rel_Fin_Balancete" : "Rel_Fin_Balanco",
            {std::to_string(EmpresaId), Dia(ini), Dia(fin), Cb_ContasComMovimento->isChecked() ? "1" : "0",
             Cb_SemEncerramento->isChecked() ? "1" : "0"},
            {ParamSelecao("FrCb_PlanoContas", FrCb_PlanoContas),
             ParamSelecao("FrCb_Centro_Custos", FrCb_Centro_Custos)});
        CarregaTabela(*FDMemTableContas, linhas, CamposMoeda);
    } catch (...) {
        FDMemTableContas->close();
        TrataErro(MsgFalhaRelatorio(Balancete ? "Não foi possível localizar os dados do Balancete."
                                              : "Não foi possível localizar os dados do Balanco."),
                  std::current_exception());
    }
}

TfForRelFin_Balanco::TfForRelFin_Balanco(QWidget* parent) : TfForRelFin_Contas(false, parent) { Criado(); }

TfForRelFin_Balancete::TfForRelFin_Balancete(QWidget* parent) : TfForRelFin_Contas(true, parent) { Criado(); }

// ---- balances of titles by day

TfForRelFin_Saldos::TfForRelFin_Saldos(QWidget* parent)
    : TfForRelGerencial("RelFin_Saldos.json", "Saldos", parent)
{
    Criado();
}

void TfForRelFin_Saldos::On_Create()
{
    TfForRelGerencial::On_Create();
    FDMemTableSaldos = Principal("FDMemTableSaldos");
    CamposMoeda = {"VALOR_PAGAR", "VALOR_RECEBER", "SALDO"};
    FrData = Periodo(Grupo("Datas Movimentação"), "FrData", "DATA_LAN", true);
    auto* filtros = Grupo("Filtrar por:");
    FrCb_Clientes = Selecao(filtros, "FrCb_Clientes", "Clientes", TListagem_Cliente, "CLIENTES_ID");
    FrCb_Fornecedores = Selecao(filtros, "FrCb_Fornecedores", "Fornecedores", TListagem_Fornecedor, "CLIENTES_ID");
    FrCb_Centro_Custos =
        Selecao(filtros, "FrCb_Centro_Custos", "Centro de Custos", TListagem_Centro_Custo, "CENTRO_CUSTO_ID");
    FrCb_HistPadrao = Selecao(filtros, "FrCb_HistPadrao", "Histórico Padrão", TListagem_HistPad, "HIST_PAD_ID");
}

void TfForRelFin_Saldos::CarregaEmpresa()
{
    TfForRelGerencial::CarregaEmpresa();
    try {
        const auto linhas = RequisicaoRelatorio(
            "TfSMMovContabil", "Rel_Fin_Saldos",
            {std::to_string(EmpresaId), Dia(FrData->DataInicial()), Dia(FrData->DataFinal())},
            {ParamSelecao("FrCb_Clientes", FrCb_Clientes), ParamSelecao("FrCb_Fornecedores", FrCb_Fornecedores),
             ParamSelecao("FrCb_Centro_Custos", FrCb_Centro_Custos),
             ParamSelecao("FrCb_HistPadrao", FrCb_HistPadrao)});
        CarregaTabela(*FDMemTableSaldos, linhas, CamposMoeda);
    } catch (...) {
        FDMemTableSaldos->close();
        TrataErro(MsgFalhaRelatorio("Não foi possível localizar os dados do Saldos."), std::current_exception());
    }
}

} // namespace trandor::client
