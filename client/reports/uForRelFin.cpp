/*
 * Implements the financial report screens: general ledger, titles to pay and to receive, balance
 * sheet, trial balance and daily balances. In each, On_Create builds the tables and filter
 * controls, and CarregaEmpresa reads those controls, calls the server and fills the tables, so it
 * needs On_Create to have run. The ledger, the balance sheet and the trial balance also print a
 * section of entries lacking an account: CarregaLinhasSemContas loads its rows and MontaModelo
 * adds its bands, both relying on the column list of ColunasSemContas.
 */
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

#include <tuple>
#include <vector>

namespace pd = platform::dataset;
using Json = nlohmann::ordered_json;

namespace trandor::client {

namespace {

// Days travel to the server as day numbers in decimal text.
std::string Dia(int d) { return std::to_string(d); }

// A text object of a section built here.
nlohmann::json Texto(const std::string& nome, double left, double top, double width, double height,
                     const std::string& texto, bool negrito = false, const char* alinhamento = "left")
{
    nlohmann::json o{{"name", nome},   {"left", left},     {"top", top},          {"width", width},
                     {"height", height}, {"text", texto}, {"align", alinhamento}, {"wordWrap", false}};
    if (negrito) o["font"] = {{"bold", true}};
    return o;
}

// The section after the report's own bands, before the standard page footer.
void AcrescentaSemContas(nlohmann::json& modelo)
{
    // A layout without a page or an orientation counts as portrait.
    const bool paisagem = modelo.value("page", nlohmann::json::object()).value("orientation", "portrait") == "landscape";
    auto& bandas = modelo["bands"];
    auto fim = bandas.end();
    // Steps back over a closing pageFooter so that it remains the last band; with any other last
    // band, or none, the section goes at the end.
    if (!bandas.empty() && bandas.back().value("type", "") == "pageFooter") --fim;
    bandas.insert(fim, SecaoSemContas(paisagem ? 277 : 190));
}

// The columns of the lines without accounts: title, document, duplicate,
// counterpart, entry, date, value, side missing (caption, field, width, alignment).
const std::vector<std::tuple<const char*, const char*, double, const char*>>& ColunasSemContas()
{
    // This list drives the field check, the empty table, the captions and the cells, so a new
    // column is added here once. The widths add up to 190, the portrait width that SecaoSemContas
    // scales from, and must go on doing so to fill the line exactly.
    static const std::vector<std::tuple<const char*, const char*, double, const char*>> colunas{
        {"Título", "TITULO_TXT", 12, "left"},     {"Documento", "DOCUMENTO_TXT", 19, "left"},
        {"Duplicata", "TITULO_DUPLICATA", 17, "left"}, {"Cliente/Fornecedor", "TITULO_CLIENTE", 44, "left"},
        {"Lançamento", "MOV_CONTABIL_ID", 20, "left"}, {"Data", "DATA_LAN", 20, "left"},
        {"Valor", "VALOR", 24, "right"},          {"Sem conta a", "FALTA_TXT", 34, "left"}};
    return colunas;
}

// The table of the lines without accounts with every field the section
// prints, also when the server answered none or could not be read (the
// report then prints the section empty instead of failing).
void GaranteCamposSemContas(pd::Dataset& tabela)
{
    // The table passes only when it is open and has every listed field. A single missing field is
    // enough to rebuild it, and the rebuilt table has no rows.
    bool completa = tabela.active();
    for (const auto& c : ColunasSemContas())
        completa = completa && tabela.findField(std::get<1>(c)) != nullptr;
    if (completa) return;
    // The fields are replaced while the table is closed, and it is opened again empty with the
    // types the section expects: money for VALOR, text for the rest.
    tabela.close();
    tabela.clearFields();
    for (const auto& c : ColunasSemContas()) {
        const std::string campo = std::get<1>(c);
        tabela.addField({campo, campo == "VALOR" ? pd::FieldKind::Money : pd::FieldKind::String});
    }
    tabela.open();
}

const char* const kFalhaSemContas = "Não foi possível localizar os lançamentos sem conta contábil.";

} // namespace

// Requests the entries lacking an account for the days inicio to fim of the current company, adds
// the texts the section prints and loads the table. A failed request leaves by exception before
// the table is touched, so each caller catches it and calls GaranteCamposSemContas itself.
void CarregaLinhasSemContas(pd::Dataset& tabela, int inicio, int fim)
{
    Json linhas = RequisicaoRelatorio("TfSMMovContabil", "MovContabil_SemContas",
                                      {std::to_string(EmpresaId), Dia(inicio), Dia(fim)}, {});
    for (auto& l : linhas) {
        // Rows skipped here get no added texts but stay in the list that is loaded.
        if (!l.is_object() || LinhaVaziaRelatorio(l)) continue;
        // A field that is missing, null or not an integer reads as 0, which the tests below treat
        // as no number.
        auto inteiro = [&](const char* c) {
            auto it = l.find(c);
            return it != l.end() && it->is_number_integer() ? it->get<int64_t>() : int64_t{0};
        };
        auto texto = [&](const char* c) {
            auto it = l.find(c);
            return it != l.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const int64_t titulo = inteiro("TITULO_ID"), documento = inteiro("TITULO_DOCUMENTO");
        // A title number of 0 prints "-", while a document number of 0 prints nothing.
        l["TITULO_TXT"] = titulo > 0 ? std::to_string(titulo) : std::string("-");
        l["DOCUMENTO_TXT"] = documento > 0 ? std::to_string(documento) : std::string();
        const bool deb = texto("SEM_DEBITO") == "S", cred = texto("SEM_CREDITO") == "S";
        // "S" in both flags gives "débito e crédito", in SEM_DEBITO alone "débito"; every other
        // case gives "crédito".
        l["FALTA_TXT"] = deb && cred ? "débito e crédito" : deb ? "débito" : "crédito";
    }
    // The rows are moved away here, so the added texts must be complete by this point.
    CarregaTabela(tabela, std::move(linhas), {"VALOR"});
    // Covers an answer without rows, which may leave the table without the fields that the
    // section's cells name.
    GaranteCamposSemContas(tabela);
}

// Builds the band with its header, one cell per column and a closing note, for a printable width
// of largura. Only horizontal measures are scaled; heights and vertical positions are the same in
// portrait and landscape.
nlohmann::json SecaoSemContas(double largura)
{
    // In portrait the factor is 1. In landscape it is 277 / 190, about 1.46, so the value column
    // grows from 24 to about 35.
    const double k = largura / 190.0;
    const auto& colunas = ColunasSemContas();
    nlohmann::json cabecalho = nlohmann::json::array(), celulas = nlohmann::json::array();
    cabecalho.push_back(Texto("TitSemContas", 0, 1, largura, 4.5,
                              "LANÇAMENTOS SEM CONTA CONTÁBIL A DÉBITO OU A CRÉDITO (FORA DO RELATÓRIO E DA "
                              "EXPORTAÇÃO)",
                              true));
    cabecalho.back()["shrink"] = true;
    double x = 0;
    int i = 0;
    for (const auto& [titulo, campo, largo, alinha] : colunas) {
        const double w = largo * k;
        // The side missing reads apart from the value before it.
        const double margem = std::string(campo) == "FALTA_TXT" ? 3 : 0;
        cabecalho.push_back(
            Texto("TitSemContas_" + std::to_string(i), x + margem, 6.5, w - margem, 4, titulo, true, alinha));
        cabecalho.back()["shrink"] = true;
        // The cell has the same left edge and width as its caption, which keeps them aligned. Its
        // text names the dataset frDBDatasetSemContas, the name On_Create gives to Tabela; a
        // change to one needs the other.
        auto c = Texto("MemoSemContas_" + std::to_string(i), x + margem, 0.3, w - margem, 4,
                       std::string("[<frDBDatasetSemContas.\"") + campo + "\">]", false, alinha);
        if (std::string(campo) == "VALOR") c["format"] = "%2.2m";
        celulas.push_back(std::move(c));
        x += w;
        ++i;
    }
    cabecalho.push_back(nlohmann::json{{"type", "line"}, {"name", "LinhaSemContas"}, {"left", 0}, {"top", 10.8},
                                       {"width", largura}, {"height", 0}});
    nlohmann::json rodape{{"name", "FooterSemContas"},
                          {"height", 12},
                          {"objects",
                           nlohmann::json::array(
                               {nlohmann::json{{"type", "line"}, {"name", "LinhaRodapeSemContas"}, {"left", 0},
                                               {"top", 0.5}, {"width", largura}, {"height", 0}},
                                Texto("NotaSemContas", 0, 1.5, largura, 10,
                                      "Lançados quando a empresa não tinha as contas contábeis: não são lançamentos "
                                      "contábeis. Para levá-los à contabilidade, informe as contas do lançamento no "
                                      "título (Financeiro › Títulos a Receber / Títulos a Pagar) ou em Financeiro › "
                                      "Movimentos Contábeis.")})}};
    // Texto turns wrapping off, but the note needs several lines. Index 1 is the note because the
    // line comes first in the array above, so a new object before it would shift this index.
    rodape["objects"][1]["wordWrap"] = true;
    return nlohmann::json{{"type", "masterData"},
                          {"name", "MasterDataSemContas"},
                          {"dataset", "frDBDatasetSemContas"},
                          {"height", 4.8},
                          {"header", {{"name", "HeaderSemContas"}, {"height", 11.5}, {"objects", cabecalho}}},
                          {"footer", rodape},
                          {"objects", celulas}};
}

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
    // Created with Tabela and not Detalhe: these entries hang from no ledger account and are
    // loaded by period alone.
    FDMemTableSemContas = Tabela("FDMemTableSemContas", "frDBDatasetSemContas");
    // Adds to the set, where the other screens in this file assign a new one.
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
    // These arguments and filters serve all the calls below, so the balances cover the same
    // period, account and cost centre as the ledger they are joined to.
    const std::vector<std::string> args{std::to_string(EmpresaId), Dia(FrDataIniFin->DataInicial()),
                                        Dia(FrDataIniFin->DataFinal())};
    const std::vector<std::pair<std::string, std::string>> query{
        ParamSelecao("FrCb_PlanoContas", FrCb_PlanoContas), ParamSelecao("FrCb_Centro_Custos", FrCb_Centro_Custos)};
    struct Chamada {
        const char* metodo;
        const char* falha;
        // Starts as an empty array, so a call that fails still leaves something the later steps
        // can load.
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
        // The try is inside the loop: a failed call is reported with its own message and the
        // remaining ones are still made.
        try {
            c.linhas = RequisicaoRelatorio("TfSMMovContabil", c.metodo, args, query);
        } catch (...) {
            TrataErro(MsgFalhaRelatorio(c.falha), std::current_exception());
        }
    }
    // The balances in money; each balance table hangs from the ledger by account.
    Json livro = std::move(chamadas[0].linhas);
    // The order differs from the list of calls: here the debit rows come before the credit rows,
    // so the indices run 2, 1, 4, 3. Anyone reordering chamadas must change these indices and
    // those of saldos below. The step needs livro before it is moved into the table.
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
    // Apart from the ledger's own try, so that a failure in this section does not undo the loaded
    // ledger, and a failed ledger does not hide these entries.
    try {
        CarregaLinhasSemContas(*FDMemTableSemContas, FrDataIniFin->DataInicial(), FrDataIniFin->DataFinal());
    } catch (...) {
        // Runs before the error is handled, so the section already has its fields whatever
        // TrataErro does.
        GaranteCamposSemContas(*FDMemTableSemContas);
        TrataErro(MsgFalhaRelatorio(kFalhaSemContas), std::current_exception());
    }
}

void TfForRelFin_LivroRazao::MontaModelo(nlohmann::json& modelo)
{
    TfForRelGerencial::MontaModelo(modelo);
    // Added after the base class has finished with the layout, because the place of the section is
    // found from the last band.
    AcrescentaSemContas(modelo);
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
    // Three levels linked by key: title, movement and accounting entry. CarregaEmpresa loads the
    // titles alone, as the lower levels come nested in the answer under TituloMov and
    // TituloMovLan.
    FDMemTableTituloMov =
        Detalhe(FDMemTableTitulos, "FDMemTableTituloMov", "TituloMov", "TITULO_ID", "TITULO_ID", "frDBDataset_TitMov");
    FDMemTableTituloMovLan = Detalhe(FDMemTableTituloMov, "FDMemTableTituloMovLan", "TituloMovLan", "TITULO_MOV_ID",
                                     "TITULO_MOV_ID", "frDBDataset_MovContab");
    CamposMoeda = {"VAL_BRUTO", "VAL_DESCONTO", "VAL_ACRESCIMO", "VAL_LIQUIDO", "VAL_BAIXADO", "VAL_RESTANTE", "VALOR"};
    FrDataEmiss = Periodo(Grupo("Data de Emissão"), "FrDataEmiss", "DATA_LAN", false);
    FrDataVenc = Periodo(Grupo("Data de Vencimento"), "FrDataVenc", "DATA_VENC", true);
    FrDataPag = Periodo(Grupo("Data de Pagamento"), "FrDataPag", "DATA_PAG", false);
    auto* filtros = Grupo("Filtrar por:");
    // Clients and suppliers share the field CLIENTES_ID; the choice of listing is what separates
    // them.
    FrCb_CliFor = Selecao(filtros, "FrCb_CliFor", Receber ? "Clientes" : "Fornecedores",
                          Receber ? TListagem_Cliente : TListagem_Fornecedor, "CLIENTES_ID");
    FrCb_CentroCusto =
        Selecao(filtros, "FrCb_CentroCusto", "Centro de Custos", TListagem_Centro_Custo, "CENTRO_CUSTO_ID");
    FrCb_HistPad = Selecao(filtros, "FrCb_HistPad", "Histórico Padrão", TListagem_HistPad, "HIST_PAD_ID");
    auto* outras = Grupo("Outras Opções");
    outras->layout()->addWidget(new QLabel("Situação", outras));
    FrSituacao = new QComboBox(outras);
    FrSituacao->setObjectName("FrSituacao");
    // The blank first item carries 0, which CarregaEmpresa takes as no filter. It is added before
    // the query, so the box has a valid choice even if the query fails.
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
    // The filter of an earlier run is removed first. Otherwise, with the blank situation chosen
    // now, the old one would still hide rows, since the code below sets a filter but does not
    // clear it.
    FDMemTableTitulos->setFiltered(false);
    FDMemTableTitulos->setFilter("");
    try {
        // The days go by position as three pairs: issue, due date and payment. Exchanging two
        // pairs would filter by the wrong date without an error.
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
    // The field is looked up first because the table is closed after a failure and an answer may
    // lack the column. Choosing the item with id 3 gives the filter "situacao_id = 3".
    if (situacao > 0 && FDMemTableTitulos->findField("situacao_id")) {
        FDMemTableTitulos->setFilter("situacao_id = " + std::to_string(situacao));
        FDMemTableTitulos->setFiltered(true);
    }
    // The single quotes are part of the value, so the layout receives a quoted text and not a bare
    // word.
    Variaveis["bVisTotalDiario"] = Cb_VisTotalDiario->isChecked() ? "'SIM'" : "'NAO'";
}

TfForRelFin_TitulosPagar::TfForRelFin_TitulosPagar(QWidget* parent) : TfForRelFin_Titulos(false, parent)
{
    // Called here and not in TfForRelFin_Titulos, whose constructor has set Receber by now;
    // On_Create reads it to choose the table and the listing.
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
    FDMemTableSemContas = Tabela("FDMemTableSemContas", "frDBDatasetSemContas");
    CamposMoeda = {"SALDO", "SALDO_ANTERIOR", "MOVIMENTACAO_DEB", "MOVIMENTACAO_CRED"};
    auto* data = Grupo("Data");
    // The trial balance gets a period and the balance sheet a single date, so just one of FrData
    // and Ed_DataFin is created. Code that reads either must test Balancete first, as
    // CarregaEmpresa does.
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
        // The balance sheet has one date, sent as both the first and the last day, so that both
        // methods take the same list of arguments.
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
        // Closing the table keeps rows of an earlier load out of the report.
        FDMemTableContas->close();
        TrataErro(MsgFalhaRelatorio(Balancete ? "Não foi possível localizar os dados do Balancete."
                                              : "Não foi possível localizar os dados do Balanco."),
                  std::current_exception());
    }
    // The lines the books leave out: the trial balance's period, the
    // balance sheet's days up to its date.
    try {
        if (Balancete) {
            int ini = FrData->DataInicial(), fin = FrData->DataFinal();
            // One unset end is enough to replace both: a first day given without a last day is
            // dropped too. If today were day 46000, the section would cover 45635 to 46000.
            if (ini < 1 || fin < 1) {   // the server's period then: the last 365 days
                fin = DiaRelatorio(QDate::currentDate());
                ini = fin - 365;
            }
            CarregaLinhasSemContas(*FDMemTableSemContas, ini, fin);
        } else {
            const int fin = DiaRelatorio(Ed_DataFin->date());
            // Day number 1 as the start takes in everything up to the chosen date; a date that
            // gives no positive day number is replaced by today.
            CarregaLinhasSemContas(*FDMemTableSemContas, 1, fin > 0 ? fin : DiaRelatorio(QDate::currentDate()));
        }
    } catch (...) {
        // The request may have failed before the table had any fields, and the layout names them
        // even when there are no rows.
        GaranteCamposSemContas(*FDMemTableSemContas);
        TrataErro(MsgFalhaRelatorio(kFalhaSemContas), std::current_exception());
    }
}

void TfForRelFin_Contas::MontaModelo(nlohmann::json& modelo)
{
    TfForRelGerencial::MontaModelo(modelo);
    AcrescentaSemContas(modelo);
}

// The flag passed to the base decides between the two reports, and Criado follows once it is
// stored.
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
    // Clients and suppliers filter on the same field, CLIENTES_ID, so the server tells the two
    // choices apart by the parameter names FrCb_Clientes and FrCb_Fornecedores.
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
        // One request brings the whole report: the rows have no detail tables, and the four
        // selections go as named pairs beside the positional company and days.
        const auto linhas = RequisicaoRelatorio(
            "TfSMMovContabil", "Rel_Fin_Saldos",
            {std::to_string(EmpresaId), Dia(FrData->DataInicial()), Dia(FrData->DataFinal())},
            {ParamSelecao("FrCb_Clientes", FrCb_Clientes), ParamSelecao("FrCb_Fornecedores", FrCb_Fornecedores),
             ParamSelecao("FrCb_Centro_Custos", FrCb_Centro_Custos),
             ParamSelecao("FrCb_HistPadrao", FrCb_HistPadrao)});
        CarregaTabela(*FDMemTableSaldos, linhas, CamposMoeda);
    } catch (...) {
        // Without this, a failed request could print the balances of the previous load as if they
        // belonged to the new filters.
        FDMemTableSaldos->close();
        TrataErro(MsgFalhaRelatorio("Não foi possível localizar os dados do Saldos."), std::current_exception());
    }
}

} // namespace trandor::client
