// The financial and accounting reports against the real server with seeded
// entries and titles: each renders to PDF with its title, column captions,
// group headers, totals and page footer; the ledger's balances in money.
#include "client/shell/uTrataErros.h"
#include "client/reports/uForRelFin.h"
#include "tests/client/reports/RelatoriosTeste.h"
#include "tests/support/PortaMorta.h"

#include <QCheckBox>
#include <QComboBox>
#include "client/framework/uFrCbSelecao.h"
#include "client/shell/uRegistroTelas.h"
#include <QDateEdit>

#include <functional>
#include <memory>

using namespace trandor::client;
using trandor::test::Json;

trandor::test::ServidorTeste* trandor::test::CadastrosTeste::srv_ = nullptr;

namespace {

class RelFin : public test::RelatoriosTeste<trandor::test::FinanceiroTeste> {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        novaConta(emp_, "1", "ATIVO", "N");
        circ_ = novaConta(emp_, "1.01", "CIRCULANTE", "N");
        caixa_ = novaConta(emp_, "1.01.001", "CAIXA");
        banco_ = novaConta(emp_, "1.01.002", "BANCO");
        receita_ = novaConta(emp_, "3.01.001", "RECEITA DE FRETES");
    }
    void lanca(int64_t deb, int64_t cred, const std::string& valor, int64_t data, const std::string& hist)
    {
        Json corpo{{"MOV_CONTABIL_ID", 0}, {"EMPRESAS_ID", emp_},
                   {"DATA_LAN", trandor::Date::fromSerial(data).formatBr()}, {"VALOR", valor},
                   {"PLANO_CONTAS_DEB_ID", deb}, {"PLANO_CONTAS_CRED_ID", cred}, {"HIST_VAR", hist},
                   {"NAT_VALOR_ID", itemCombo("Valor bruto", "MovContab_NatValor")},
                   {"TIPO_LAN_CONTAB_ID", itemCombo("Débito", "MovContab_TipoLan")}};
        EXPECT_EQ(post(mov() + "MovContabil", corpo), 200);
    }
    int64_t circ_ = 0, caixa_ = 0, banco_ = 0, receita_ = 0;
};

// Each report: its screen, what its PDF must hold.
struct CasoRelatorio {
    const char* nome;
    std::function<TfForRelGerencial*()> cria;
    std::vector<std::string> textos;
};

TEST_F(RelFin, EachReportPrintsTitleGroupsTotalsAndFooter)
{
    // Ledger: a credit balance before the period (cash paid out), then entries in January 2027.
    lanca(banco_, caixa_, "1.500,00", dia(20, 12, 2026), "Saída antes do período");
    lanca(caixa_, receita_, "2.000,00", dia(5, 1, 2027), "Frete à vista São João");
    lanca(banco_, caixa_, "120,50", dia(10, 1, 2027), "Depósito");
    // Titles: one receivable and one payable due in the period, one of them settled.
    const int64_t cli = novoCliente(emp_, "Cliente Ação Ltda", 0);
    const int64_t forn = novoCliente(emp_, "Posto Irmãos Güths", 0);
    const int64_t r = novoTitulo(rec(), emp_, cli, "1.234,56", dia(15, 1, 2027), "101", "1/1");
    novoTitulo(rec(), emp_, cli, "100,00", dia(20, 1, 2027), "102", "1/1");
    const int64_t p = novoTitulo(pag(), emp_, forn, "300,00", dia(16, 1, 2027), "201", "1/1");
    EXPECT_EQ(resultado(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(r) + "/" + s(dia(18, 1, 2027)) +
                        "/0/1234.56"),
              true);
    EXPECT_EQ(resultado(pag() + "TitulosPagar_BaixaAutomatica/" + e() + "/" + s(p) + "/" + s(dia(18, 1, 2027)) +
                        "/0/300.00"),
              true);

    const std::vector<CasoRelatorio> casos{
        {"LivroRazao", [] { return new TfForRelFin_LivroRazao; },
         {"Relatório de Livro Razão", "Conta contábil", "Saldo inicial", "Saldo final", "1.01.001", "CAIXA",
          "R$ 1.500,00 C", "R$ 2.000,00", "R$ 120,50", "R$ 379,50 D", "Frete à vista São João"}},
        {"TitulosReceber", [] { return new TfForRelFin_TitulosReceber; },
         {"Relatório de Títulos a receber", "Data Venc.", "Valor Orig.", "Cliente Ação Ltda", "15/01/2027",
          "Total Diario", "Total Geral", "R$ 1.334,56", "Valor original", "Conta Contábil debitada"}},
        {"TitulosPagar", [] { return new TfForRelFin_TitulosPagar; },
         {"Relatório de Títulos a pagar", "Posto Irmãos Güths", "Total Geral", "R$ 300,00"}},
        {"Balancete", [] { return new TfForRelFin_Balancete; },
         {"Relatório de Balancete", "Saldo Anterior", "Debitos", "Créditos", "CIRCULANTE", "RECEITA DE FRETES",
          "1.500,00"}},
        {"Balanco",
         [] {
             auto* b = new TfForRelFin_Balanco;
             b->Ed_DataFin->setDate(QDate(2027, 1, 31));
             return b;
         },
         {"Relatório de Balanço Patrimonial", "Conta contábil", "Descrição", "D/C", "CAIXA", "R$ 379,50",
          "RECEITA DE FRETES"}},
        {"Saldos", [] { return new TfForRelFin_Saldos; },
         {"Relatório de Saldos", "Cliente/Fornecedor", "R$ a Receber", "Total do Dia", "Total Geral",
          "Cliente Ação Ltda", "R$ 1.234,56", "Posto Irmãos Güths"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TfForRelGerencial> f(c.cria());
        confere(*f, std::string("RelFin_") + c.nome, c.textos);
        // The PDF holds each line the prepared (expanded) report shows, as
        // many times as it shows it: no band or text drawn twice.
        const auto& prep = f->Report->prepared();
        // Spaces compared as one (pdftotext lays out runs of them its own way).
        auto simples = [](const std::string& t) {
            std::string r;
            for (char ch : t) {
                if (ch == '\n' || ch == '\r') ch = ' ';
                if (ch != ' ' || (!r.empty() && r.back() != ' ')) r += ch;
            }
            while (!r.empty() && r.back() == ' ') r.pop_back();
            return r;
        };
        std::vector<std::string> pags;
        for (const std::string& p : paginas(pdf_)) pags.push_back(simples(p));
        ASSERT_EQ(pags.size(), size_t(prep.pageCount()));
        for (int i = 0; i < prep.pageCount(); ++i) {
            std::vector<std::string> textos;
            for (const std::string& t : prep.page(i).texts()) textos.push_back(simples(t));
            for (const std::string& t : textos) {
                if (t.size() < 4 || t.size() > 40) continue;
                size_t vezes = 0, noPdf = 0;
                for (const std::string& u : textos) vezes += ocorrencias(u, t);
                noPdf = ocorrencias(pags[size_t(i)], t);
                EXPECT_EQ(noPdf, vezes) << "page " << i + 1 << ": " << t << "\n" << pags[size_t(i)];
            }
        }
    }
}

// The books' reports take the entries with both accounts and print apart,
// with their titles, the lines written while the company kept no accounts,
// saying where to give them accounts; with none, no such section.
TEST_F(RelFin, TheBooksReportsPrintApartTheLinesWithoutAccounts)
{
    lanca(caixa_, receita_, "2.000,00", dia(5, 1, 2027), "Frete à vista");
    auto casos = [] {
        return std::vector<CasoRelatorio>{
            {"Balancete", [] { return new TfForRelFin_Balancete; }, {}},
            {"LivroRazao", [] { return new TfForRelFin_LivroRazao; }, {}},
            {"Balanco",
             [] {
                 auto* b = new TfForRelFin_Balanco;
                 b->Ed_DataFin->setDate(QDate(2027, 1, 31));
                 return b;
             },
             {}},
        };
    };
    const std::string secao = "LANÇAMENTOS SEM CONTA CONTÁBIL A DÉBITO OU A CRÉDITO";
    for (const auto& c : casos()) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TfForRelGerencial> f(c.cria());
        confere(*f, std::string("RelFin_SemContas_") + c.nome, {"CAIXA"}, {secao});
    }
    // A receivable typed before the company kept accounts, and an entry with one side.
    const int64_t cli = novoCliente(emp_, "Cliente Antigo", 0);
    const int64_t t = novoTitulo(rec(), emp_, cli, "500,00", dia(15, 1, 2027), "1003", "1/2");
    lanca(caixa_, 0, "75,25", dia(20, 1, 2027), "Só débito");
    for (const auto& c : casos()) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TfForRelGerencial> f(c.cria());
        const std::string texto =
            confere(*f, std::string("RelFin_SemContas_") + c.nome,
                    {secao, "Título", "Documento", "Sem conta a", s(t), "1003", "1/2", "Cliente Antigo", "R$ 500,00",
                     "débito e crédito", "R$ 75,25", "crédito", "Financeiro › Movimentos Contábeis"});
        EXPECT_EQ(ocorrencias(texto, "R$ 500,00"), 1u) << "the title's line only apart, never in the books";
    }
}

// The options of the titles reports: the situation filters the loaded rows
// (at the next load, never on the server), and without "Exibir Total Diario"
// the daily totals go while "Total Geral" stays.
TEST_F(RelFin, TitlesSituationAndDailyTotals)
{
    const int64_t cli = novoCliente(emp_, "Cliente Único", 0);
    const int64_t pago = novoTitulo(rec(), emp_, cli, "70,00", dia(15, 1, 2027), "301", "1/1");
    novoTitulo(rec(), emp_, cli, "30,00", dia(15, 1, 2027), "302", "1/1");
    EXPECT_EQ(resultado(rec() + "TitulosReceber_BaixaAutomatica/" + e() + "/" + s(pago) + "/" + s(dia(18, 1, 2027)) +
                        "/0/70.00"),
              true);
    struct Caso {
        const char* situacao;   // caption chosen in "Situação"; empty: none
        bool totalDiario;
        int linhas;
        std::vector<std::string> textos, ausentes;
    };
    const Caso casos[] = {
        {"", true, 2, {"Total Diario", "R$ 100,00", "Total Geral"}, {}},
        {"", false, 2, {"Total Geral", "R$ 100,00"}, {"Total Diario"}},
        {"Baixado", true, 1, {"Total Geral", "R$ 70,00"}, {"R$ 100,00", "R$ 30,00"}},
        {"Pendente", true, 1, {"R$ 30,00"}, {"R$ 70,00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + (c.totalDiario ? " com total diario" : ""));
        TfForRelFin_TitulosReceber f;
        f.Cb_VisTotalDiario->setChecked(c.totalDiario);
        if (*c.situacao) {
            const int i = f.FrSituacao->findText(QString::fromUtf8(c.situacao));
            ASSERT_GT(i, 0);
            f.FrSituacao->setCurrentIndex(i);
        }
        confere(f, "RelFin_TitulosOpcoes", c.textos, c.ausentes);
        EXPECT_EQ(f.FDMemTableTitulos->recordCount(), c.linhas);
    }
}

// A selection frame sends its chosen ids: only those suppliers' titles; off, every title.
TEST_F(RelFin, SupplierSelectionRestrictsThePayables)
{
    const int64_t a = novoCliente(emp_, "Fornecedor Alfa", 0);
    const int64_t b = novoCliente(emp_, "Fornecedor Beta", 0);
    novoTitulo(pag(), emp_, a, "11,00", dia(15, 1, 2027), "401", "1/1");
    novoTitulo(pag(), emp_, b, "22,00", dia(16, 1, 2027), "402", "1/1");
    struct Caso {
        bool marcado;
        std::vector<std::string> ids;
        std::vector<std::string> presentes, ausentes;
    };
    const Caso casos[] = {
        {true, {s(a)}, {"Fornecedor Alfa", "R$ 11,00"}, {"Fornecedor Beta"}},
        {true, {s(a), s(b)}, {"Fornecedor Alfa", "Fornecedor Beta", "R$ 33,00"}, {}},
        {false, {s(a)}, {"Fornecedor Alfa", "Fornecedor Beta"}, {}},   // the frame off sends "[]"
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ids.size());
        TfForRelFin_TitulosPagar f;
        f.FrCb_CliFor->CbSelecao->setChecked(c.marcado);
        f.FrCb_CliFor->lstSelecionados = c.ids;
        confere(f, "RelFin_TitulosSelecao", c.presentes, c.ausentes);
    }
}

// The main window's report commands open their screens, loaded and prepared.
TEST_F(RelFin, MainWindowCommandsOpenTheReports)
{
    RegistraRelatorios();
    const std::pair<const char*, const char*> acoes[] = {
        {"ActRelFin_LivroRazao", "Relatório de Livro Razão"},
        {"ActRelFin_TitulosPagar", "Relatório de Títulos a pagar"},
        {"ActRelFin_TitulosReceber", "Relatório de Títulos a receber"},
        {"ActRelFin_Balanco", "Relatório de Balanço Patrimonial"},
        {"ActRelFin_Balancete", "Relatório de Balancete"},
        {"ActRelFin_Saldos", "Relatório de Saldos"},
        {"ActRelVeicDespGrafico", "Relatório de Grafico de Despesas por Veiculo"},
        {"ActRelVeicMediaConsumo", "Relatório de Média de Consumo por Veiculo"},
        {"ActRelVeicRecDesp", "Relatório de Gastos/Ocorrência com Veículos"},
        {"ActRelCTe_Detalhamento", "Relatório de Conhecimento de Transporte Eletrônico"},
        {"ActRelCTe_Valores", "Relatório de Conhecimento de Transporte Eletrônico - Valores"},
        {"ActRelMDFe_Detalhamento", "Relatório de Manifesto de Documentos Fiscais Eletronicos"},
        {"ActRelMDFe_Valores", "Relatório de Manifesto de Documentos Fiscais Eletronicos - Valores"},
    };
    for (const auto& [acao, titulo] : acoes) {
        SCOPED_TRACE(acao);
        auto abre = TelaRegistrada(acao);
        ASSERT_TRUE(abre);
        std::string visto;
        int paginas = 0;
        dialogos.erros.clear();
        dialogos.aoExibir = [&](QDialog& form) {
            visto = form.windowTitle().toStdString();
            if (auto* r = dynamic_cast<TfForRelPadrao*>(&form)) paginas = r->Report->prepared().pageCount();
        };
        abre();
        EXPECT_EQ(visto, titulo);
        EXPECT_GE(paginas, 1);
        EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros.front());
    }
    dialogos.aoExibir = {};
}

// A server that does not answer: the outage is said once, as such, with no
// error report for the loads that fail after it, and the report is still
// prepared, empty.
TEST_F(RelFin, FailedLoadsReportTheirMessages)
{
    trandor::test::PortaMorta morta;
    URLServidor = MontaURLServidor("127.0.0.1", std::to_string(morta.porta()));
    TfForRelFin_LivroRazao f;
    NovaAcaoDoUsuario();   // the click that opened the report
    imprime(f, "RelFin_LivroRazaoSemServidor");
    for (const auto& erro : dialogos.erros)
        EXPECT_EQ(erro.find("localizar os dados"), std::string::npos) << erro;
    EXPECT_LE(dialogos.caixas.size(), 1u) << dialogos.ultimaCaixa();
    for (const auto& c : dialogos.caixas)
        EXPECT_EQ(c.texto, "Servidor fora do ar ou inacessível: verifique a rede e tente de novo.");
    EXPECT_EQ(f.FDMemTableLivroRazao->recordCount(), 0);
    EXPECT_GE(f.Report->prepared().pageCount(), 1);
}

} // namespace
