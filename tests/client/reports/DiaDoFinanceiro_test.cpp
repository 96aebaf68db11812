// The finance clerk's day against the real server: titles settled in whole,
// settled in part and open (percentages such as 50,05 and 33,33 on later
// rows than the 0 of an open title), a fuel whose payable carries its
// document and is paid in part, entries of the books; then every report of
// the main window and every list of finance and fleet opens over that data,
// each without an error and with its rows.
#include "client/finance/uRegistroFinanceiro.h"
#include "client/fleet/uCustoFrota.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uForListCadastro.h"
#include "client/reports/uForRelFin.h"
#include "client/shell/uRegistroTelas.h"
#include "platform/report/PreparedReport.h"
#include "tests/client/reports/RelatoriosTeste.h"

#include <QTableView>

#include <functional>
#include <memory>

using namespace trandor::client;
using trandor::test::Json;

namespace {

// Builds a company with its accounts, a client, a fuel supplier and a vehicle. The test adds the
// titles itself, because their order matters.
class DiaDoFinanceiro : public test::RelatoriosTeste<trandor::test::FinanceiroTeste> {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        // The test opens each screen by its action name through TelaRegistrada, so all four groups
        // must be registered first.
        RegistraCadastrosDeclarados();
        RegistraFinanceiro();
        RegistraFrota();
        RegistraRelatorios();
        novaConta(emp_, "1", "ATIVO", "N");
        caixa_ = novaConta(emp_, "1.01.001", "CAIXA");
        receita_ = novaConta(emp_, "3.01.001", "RECEITA DE FRETES");
        despesa_ = novaConta(emp_, "4.01.001", "COMBUSTIVEIS");
        const int64_t clientes = novaConta(emp_, "1.02.001", "CLIENTES");
        const int64_t fornecedores = novaConta(emp_, "2.01.001", "FORNECEDORES");
        executa("UPDATE EMPRESAS SET CR_CONTA_CAIXA = ?, CP_CONTA_CAIXA = ?, CF_COMBUSTIVEIS = ?"
                " WHERE EMPRESAS_ID = ?",
                {caixa_, caixa_, despesa_, emp_});
        // The accents in both names are deliberate test data: the receivables and payables reports
        // must print them unchanged.
        cli_ = novoCliente(emp_, "Cliente Ação Ltda", clientes);
        posto_ = novoCliente(emp_, "Posto Irmãos Güths", fornecedores);
        executa("INSERT INTO VEICULOSASSOC (VEICULOSASSOC_ID, EMPRESAS_ID, PLACA, DESCRICAO) VALUES (0, ?, ?, ?)",
                {emp_, std::string("ABC1D23"), std::string("Caminhão Baú")});
        // The row was inserted with key 0, so its real key is read back as the company's highest.
        veic_ = inteiro("SELECT MAX(VEICULOSASSOC_ID) FROM VEICULOSASSOC WHERE EMPRESAS_ID = ?", {emp_});
    }
    // A receivable, its gross line then given both accounts.
    int64_t receber(const std::string& valor, int64_t venc, const std::string& doc)
    {
        const int64_t t = novoTitulo(rec(), emp_, cli_, valor, venc, doc, "1/1");
        // Reaches every accounting line the title has at this moment, through its movements.
        // Called right after the title is created, before any settlement; run later, it would also
        // overwrite the accounts of the settlement's lines.
        executa("UPDATE MOV_CONTABIL SET PLANO_CONTAS_DEB_ID = ?, PLANO_CONTAS_CRED_ID = ? WHERE TITULO_MOV_ID IN"
                " (SELECT TITULO_MOV_ID FROM TITULO_MOV WHERE TITULO_ID = ?)",
                {caixa_, receita_, t});
        return t;
    }
    int64_t caixa_ = 0, receita_ = 0, despesa_ = 0, cli_ = 0, posto_ = 0, veic_ = 0;
};

TEST_F(DiaDoFinanceiro, EveryReportAndListOpensOverSettledPartlySettledAndOpenTitles)
{
    // Open first (percentages 0), then settled in part (50,05 of it paid), then in whole.
    receber("333,33", dia(20, 1, 2027), "1003");
    // The keys of these two are kept for the settlements below. Document 1003 stays open, so its
    // key is not needed.
    const int64_t parcial = receber("1.233,33", dia(16, 1, 2027), "1002");
    const int64_t quitado = receber("1.234,56", dia(15, 1, 2027), "1001");
    // From here on the company keeps its books: every entry below has both accounts.
    executa("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'S' WHERE EMPRESAS_ID = ?", {emp_});
    // Pays 617,28 of 1.233,33, about 50,05 %, and leaves 616,05 open. Amounts in the path take a
    // decimal point, unlike the comma in the titles' values.
    ASSERT_EQ(resultado(rec() + "TitulosReceber_BaixaManual/" + e() + "/" + s(parcial) + "/" + s(dia(18, 1, 2027)) +
                        "/" + s(caixa_) + "/0/617.28/0/0/0/0/0"),
              true);
    // The amount equals the title's whole value, so nothing stays open. Unlike the manual
    // settlement, this path carries no cash account.
    ASSERT_EQ(resultado(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(quitado) + "/" + s(dia(18, 1, 2027)) +
                        "/0/1234.56"),
              true);
    // A fill-up of fractional litres; its payable, document 5001, paid in part.
    ASSERT_EQ(post(base("TfSMConsumoComb") + "ConsumoComb",
                   Json{{"VEIC_CONSUMO_ID", -1}, {"EMPRESAS_ID", emp_}, {"VEICULOSASSOC_ID", veic_},
                        {"FORNECEDOR_ID", posto_}, {"DATA_ABAST", "12/01/2027"}, {"KM_VERIF", 10500},
                        {"QUANT_LITROS", 100.75}, {"VALOR_UNITARIO", "6,153"}, {"VALOR_TOTAL", "619,90"},
                        {"NUM_DOC", "5001"}, {"DATA_VENCIMENTO", "15/01/2027"},
                        {"Parcelamentos", Json::array({Json{{"VEIC_PARCELAMENTOS_ID", -1}, {"EMPRESAS_ID", emp_},
                                                            {"PARCELAS", "1/1"}, {"DATA_VENCIMENTO", "15/01/2027"},
                                                            {"VALOR", "619,90"}}})}}),
              200);
    // The fill-up's answer is checked for its status only, so the payable it created is found by
    // its document number.
    const int64_t pagar = inteiro("SELECT MAX(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ? AND NUMERO_DOCUMENTO = 5001",
                                  {emp_});
    // Without a payable the settlement below would have no title to act on, so the test stops
    // here.
    ASSERT_GT(pagar, 0);
    // 206,63 of 619,90 is about 33,33 %, which gives the payables a fractional percentage too.
    ASSERT_EQ(resultado(pag() + "TitulosPagar_BaixaManual/" + e() + "/" + s(pagar) + "/" + s(dia(16, 1, 2027)) + "/" +
                        s(caixa_) + "/0/206.63/0/0/0/0/0"),
              true);
    // The fractions reach the lists as they do the reports.
    const Json perc = get(rec() + "TitulosReceber_Detalhes/" + e() + "/" + s(parcial))[0]["PERC_BAIXADO"];
    // The value must arrive as a JSON number with a fraction; a text or an integer fails here,
    // before the comparison.
    ASSERT_TRUE(perc.is_number_float()) << perc;
    // 617,28 / 1.233,33 is 50,04987 %, so the tolerance accepts the value whether or not it was
    // rounded to two decimals.
    EXPECT_NEAR(perc.get<double>(), 50.05, 0.01);

    // linhas decides how a case is judged: below 0 it is a report, checked by pages and texts,
    // otherwise a list, checked by its row count. An empty titulo leaves the caption unchecked.
    struct Caso {
        const char* acao;
        const char* titulo;                  // the screen's caption
        std::vector<std::string> textos;     // reports: what the pages hold
        int linhas;                          // lists: at least these rows shown (-1: reports)
    };
    // The figures follow from the data above. The ledger's 4.653,06 is the three receivables
    // (2.801,22) plus the two receipts (617,28 + 1.234,56). The 7 accounting entries are three
    // receivables, two receipts, the payable and its payment. A list with 0 has no data here but
    // must still show its table, and a report without texts must still give a page.
    const std::vector<Caso> casos{
        {"ActRelFin_TitulosReceber", "Relatório de Títulos a receber",
         {"R$ 1.234,56", "R$ 1.233,33", "R$ 333,33", "Cliente Ação Ltda", "Total Geral"}, -1},
        {"ActRelFin_TitulosPagar", "Relatório de Títulos a pagar", {"5001", "R$ 619,90", "Posto Irmãos Güths"}, -1},
        {"ActRelFin_LivroRazao", "Relatório de Livro Razão", {"CAIXA", "RECEITA DE FRETES", "R$ 4.653,06"}, -1},
        {"ActRelFin_Balanco", "Relatório de Balanço Patrimonial", {}, -1},
        {"ActRelFin_Balancete", "Relatório de Balancete", {"CAIXA", "COMBUSTIVEIS", "619,90"}, -1},
        {"ActRelFin_Saldos", "Relatório de Saldos", {"Cliente Ação Ltda", "R$ 1.234,56", "R$ 617,28"}, -1},
        {"ActRelVeicDespGrafico", "Relatório de Grafico de Despesas por Veiculo",
         {"ABC1D23", "PERIODO", "2027", "COMBUSTIVEL R$ 619,90 (100,0%)"}, -1},
        {"ActRelVeicMediaConsumo", "Relatório de Média de Consumo por Veiculo", {"ABC1D23"}, -1},
        {"ActRelVeicRecDesp", "Relatório de Gastos/Ocorrência com Veículos", {"ABC1D23", "R$ 619,90"}, -1},
        {"ActRelCTe_Detalhamento", "Relatório de Conhecimento de Transporte Eletrônico", {}, -1},
        {"ActRelCTe_Valores", "Relatório de Conhecimento de Transporte Eletrônico - Valores", {}, -1},
        {"ActRelMDFe_Detalhamento", "Relatório de Manifesto de Documentos Fiscais Eletronicos", {}, -1},
        {"ActRelMDFe_Valores", "Relatório de Manifesto de Documentos Fiscais Eletronicos - Valores", {}, -1},
        {"ActListTitulosReceber", "Listagem de Títulos a Receber", {}, 3},
        {"ActListTitulosPagar", "Listagem de Títulos a Pagar", {}, 1},
        {"ActListMovContabil", "", {}, 7},
        {"ActListConsumoComb", "", {}, 1},
        {"ActListSeguro", "", {}, 0},
        {"ActListLicenciamento", "", {}, 0},
        {"ActListPedagio", "", {}, 0},
        {"ActListMultas", "", {}, 0},
        {"ActListTrocaPneus", "", {}, 0},
        {"ActListTrocaOleo", "", {}, 0},
        {"ActListRevisao", "", {}, 0},
        {"ActListManutencao", "", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        auto abre = TelaRegistrada(c.acao);
        // An action name that is not registered stops the whole test, as there is nothing to call.
        ASSERT_TRUE(abre);
        std::string visto, texto;
        // linhas starts at -1, so a list that never shows a table fails even where 0 rows are
        // enough.
        int paginas = 0, linhas = -1;
        // Emptied for each screen, so that an error is charged to the screen that raised it.
        dialogos.erros.clear();
        dialogos.caixas.clear();
        // Runs while the screen is open and copies what it shows into the locals, so the checks
        // after abre() do not need the form any more.
        dialogos.aoExibir = [&](QDialog& form) {
            visto = form.windowTitle().toStdString();
            if (auto* r = dynamic_cast<TfForRelPadrao*>(&form)) {
                // Reads the pages the report has already prepared; the hook does not start the
                // report itself.
                const auto& p = r->Report->prepared();
                paginas = p.pageCount();
                for (int i = 0; i < paginas; ++i) {
                    for (const auto& t : p.pageTexts(i)) texto += t + "\n";
                    // and what the charts show on their points
                    for (const auto& b : p.page(i).bands)
                        for (const auto& it : b.items)
                            if (it.kind == platform::report::PreparedItem::Chart)
                                for (size_t k = 0; k < it.chartPoints.size(); ++k)
                                    texto += platform::report::chartPointLabel(it, k) + "\n";
                }
            }
            // Without a table or a model the count stays at -1, and the row check below fails.
            if (auto* l = dynamic_cast<TfForListPadrao*>(&form))
                if (auto* t = l->fFrDbGrid->GridDBView->tabela(); t && t->model()) linhas = t->model()->rowCount();
        };
        abre();
        // The hook holds references to this turn's locals, so it is removed before they go out of
        // scope.
        dialogos.aoExibir = {};
        if (*c.titulo) EXPECT_EQ(visto, c.titulo);
        EXPECT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
        // Other boxes, such as a notice, are allowed; only those of the error kind fail the case.
        for (const auto& x : dialogos.caixas)
            EXPECT_NE(x.tipo, TTipoMensagem::Erro) << x.texto;
        if (c.linhas < 0) {
            EXPECT_GE(paginas, 1);
            // Each text is searched in all pages and chart labels together, so the page it stands
            // on does not matter. A failure prints the whole text.
            for (const auto& t : c.textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
        } else {
            // A lower bound, not an exact count: further rows do not fail the case.
            EXPECT_GE(linhas, c.linhas);
        }
    }
}

} // namespace
