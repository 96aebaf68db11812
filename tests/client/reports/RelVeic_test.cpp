// The fleet reports against the real server with seeded fuel fill-ups, an
// oil change and a fine: the charts drawn into the PDF, the sections of the
// kinds switched on, the averages with zero litres printed as "0,00"; the
// section totals and the average cell as tables of cases.
#include "client/reports/uForRelVeic.h"
#include "tests/client/reports/RelatoriosTeste.h"

#include <QCheckBox>
#include <QFileDialog>

#include <functional>
#include <memory>

using namespace trandor::client;
using trandor::test::Json;

namespace {

class RelVeic : public test::RelatoriosTeste<trandor::test::FinanceiroTeste> {
protected:
    void SetUp() override
    {
        RelatoriosTeste::SetUp();
        executa("INSERT INTO VEICULOSASSOC (VEICULOSASSOC_ID, EMPRESAS_ID, PLACA, DESCRICAO) VALUES (0, ?, ?, ?)",
                {emp_, std::string("ABC1D23"), std::string("Caminhão Baú São Paulo")});
        veic_ = inteiro("SELECT MAX(VEICULOSASSOC_ID) FROM VEICULOSASSOC WHERE EMPRESAS_ID = ?", {emp_});
        abastece("05/01/2027", 10000, 40, "200,00");
        abastece("12/01/2027", 10500, 50, "250,00");
        abastece("19/01/2027", 10900, 0, "0,00");   // no litres: no average, never a division by zero
        EXPECT_EQ(post(base("TfSMTrocaOleo") + "TrocaOleo",
                       Json{{"VEIC_OLEO_ID", -1}, {"EMPRESAS_ID", emp_}, {"VEICULOSASSOC_ID", veic_},
                            {"DATA_TROCA", "08/01/2027"}, {"KM_VERIF", 10200}, {"VALOR_TOTAL", "180,00"}}),
                  200);
        EXPECT_EQ(post(base("TfSMMultas") + "Multas",
                       Json{{"VEIC_MULTAS_ID", 0}, {"EMPRESAS_ID", emp_}, {"VEICULOSASSOC_ID", veic_},
                            {"DATA_OCORRENCIA", "10/01/2027"}, {"LOCAL_OCORRENCIA", "Rodovia Anhangüera"},
                            {"VALOR_MULTA", "130,16"}}),
                  200);
    }
    void abastece(const std::string& data, int km, int litros, const std::string& valor)
    {
        EXPECT_EQ(post(base("TfSMConsumoComb") + "ConsumoComb",
                       Json{{"VEIC_CONSUMO_ID", -1}, {"EMPRESAS_ID", emp_}, {"VEICULOSASSOC_ID", veic_},
                            {"DATA_ABAST", data}, {"KM_VERIF", km}, {"QUANT_LITROS", litros}, {"VALOR_TOTAL", valor}}),
                  200);
    }
    int64_t veic_ = 0;
};

struct CasoFrota {
    const char* nome;
    std::function<TfForRelGerencial*()> cria;
    std::vector<std::string> textos;
    bool graficos;   // holds charts
};

TEST_F(RelVeic, EachReportPrintsItsGroupsTotalsChartsAndFooter)
{
    const std::vector<CasoFrota> casos{
        {"DespGrafico", [] { return new TfForRelVeicDespGrafico; },
         {"Relatório de Grafico de Despesas por Veiculo", "VEICULO", "ABC1D23", "Caminhão Baú São Paulo", "PERIODO",
          "2027", "COMBUSTIVEL"},
         true},
        {"MediaConsumo", [] { return new TfForRelVeicMediaConsumo; },
         {"Relatório de Média de Consumo por Veiculo", "DATA ABAST.", "KM ANTERIOR", "MEDIA CONSUMO", "10500",
          "10,00", "0,00"},
         true},
        {"RecDesp", [] { return new TfForRelVeicRecDesp; },
         {"Relatório de Gastos/Ocorrência com Veículos", "Período: 01/01/2027 a 31/01/2027", "Descrição do Veículo",
          "CONSUMO DE COMBUSTÍVEL", "TROCAS DE ÓLEO", "MULTAS", "Rodovia Anhangüera", "Média km/L", "Totais",
          "900 km", "90,00", "R$ 450,00", "R$ 130,16", "R$ 760,16"},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TfForRelGerencial> f(c.cria());
        confere(*f, std::string("RelVeic_") + c.nome, c.textos);
        // The charts are drawn in colour on the page.
        if (c.graficos) EXPECT_GT(pixelsColoridos(pdf_), 1000);
        else EXPECT_LT(pixelsColoridos(pdf_), 400);   // section titles only
    }
}

// The expense chart shows the same on the screen and in its files, as it
// opens (no "Expandir" needed): the vehicle, the year, the pie, and each
// slice's amount and share of the year; the spreadsheet holds the amounts
// as numbers and a chart of them.
TEST_F(RelVeic, TheExpenseChartShowsTheSameOnScreenInThePdfAndInTheSpreadsheet)
{
    TfForRelVeicDespGrafico f;
    f.show();
    QApplication::processEvents();
    const std::vector<std::string> esperados{"ABC1D23", "PERIODO", "2027", "COMBUSTIVEL R$ 450,00 (59,2%)",
                                             "OLEO R$ 180,00 (23,7%)", "MULTAS R$ 130,16 (17,1%)"};
    const auto tela = home_.path() / "tela.pdf";
    platform::report::exportPdf(f.Report->prepared(), tela);
    const std::string naTela = junta(paginas(tela));
    for (const auto& t : esperados) EXPECT_NE(naTela.find(t), std::string::npos) << t << "\n" << naTela;
    EXPECT_GT(pixelsColoridos(tela), 1000);   // the pie is drawn on the screen's pages

    // The file the export proposes, in its folder.
    auto exporta = [&](const std::function<void()>& clique) {
        std::filesystem::path arquivo;
        dialogos.aoExibir = [&](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(fd, nullptr);
            QMetaObject::invokeMethod(fd, "accept");
            ASSERT_FALSE(fd->selectedFiles().isEmpty());
            arquivo = fd->selectedFiles().front().toStdString();
        };
        clique();
        dialogos.aoExibir = {};
        EXPECT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
        return arquivo;
    };
    const auto pdf = exporta([&] { f.nbiExpPdfClick(); });
    const std::string exportado = junta(paginas(pdf));
    for (const auto& t : esperados) EXPECT_NE(exportado.find(t), std::string::npos) << t << "\n" << exportado;
    EXPECT_GT(pixelsColoridos(pdf), 1000);

    const auto xlsx = exporta([&] { f.nbiExpXlsClick(); });
    auto parte = [&](const char* nome) {
        QProcess p;
        p.start("unzip", {"-p", QString::fromStdString(xlsx.string()), nome});
        EXPECT_TRUE(p.waitForFinished(-1));
        return p.readAllStandardOutput().toStdString();
    };
    const std::string textos = parte("xl/sharedStrings.xml"), planilha = parte("xl/worksheets/sheet1.xml"),
                      grafico = parte("xl/charts/chart1.xml");
    for (const char* t : {"ABC1D23", "PERIODO", "2027", "COMBUSTIVEL", "OLEO", "MULTAS"})
        EXPECT_NE(textos.find(t), std::string::npos) << t << "\n" << textos;
    // The amounts as numbers, each with its share.
    for (const char* v : {"<v>450</v>", "<v>180</v>", "<v>130.16</v>"})
        EXPECT_NE(planilha.find(v), std::string::npos) << v << "\n" << planilha;
    EXPECT_NE(planilha.find("<v>0.59"), std::string::npos) << planilha;
    // A pie of those cells, with the values and the shares on its slices.
    EXPECT_NE(grafico.find("<c:pieChart>"), std::string::npos) << grafico;
    EXPECT_NE(grafico.find("<c:showVal val=\"1\"/>"), std::string::npos) << grafico;
    EXPECT_NE(grafico.find("<c:showPercent val=\"1\"/>"), std::string::npos) << grafico;
    EXPECT_NE(parte("xl/drawings/drawing1.xml").find("chart"), std::string::npos);
}

TEST_F(RelVeic, AKindSwitchedOffLeavesTheTotalAndItsSection)
{
    TfForRelVeicRecDesp f;
    for (size_t i = 0; i < TfForRelVeicRecDesp::Tipos().size(); ++i)
        if (std::string(TfForRelVeicRecDesp::Tipos()[i].bandeira) == "B_MULTA") f.CbVis[i]->setChecked(false);
    const std::string texto = junta(imprime(f, "RelVeic_RecDespSemMultas"));
    EXPECT_EQ(texto.find("MULTAS"), std::string::npos);
    EXPECT_EQ(texto.find("R$ 130,16"), std::string::npos);
    EXPECT_NE(texto.find("R$ 630,00"), std::string::npos) << texto;   // fuel and oil only
    EXPECT_NE(texto.find("CONSUMO DE COMBUSTÍVEL"), std::string::npos);
    // Kinds switched on without rows in the period print no section.
    for (const char* vazio : {"TROCAS DE PNEUS", "MANUTENÇÕES", "REVISÕES", "LICENCIAMENTO", "SEGUROS", "PEDAGIO"})
        EXPECT_EQ(texto.find(vazio), std::string::npos) << vazio;
    EXPECT_EQ(f.Variaveis["bVisMulta"], "'NAO'");
    EXPECT_EQ(f.FDMemTableRelVeicRecDesp->recordCount(), 1);
}

TEST(RelVeicConsumo, SectionTotalsNeverDivideByZero)
{
    struct Caso {
        std::vector<TLinhaConsumo> linhas;
        int64_t km;
        std::string media;
    };
    const Caso casos[] = {
        {{}, 0, "0,00"},
        {{{0, 10000, 40}}, 0, "0,00"},                                    // no previous reading: litres only
        {{{10000, 10000, 40}, {10000, 10500, 50}}, 500, "5,56"},          // the first fill-up counts its litres
        {{{10000, 10400, 40}, {10400, 10900, 0}}, 900, "22,50"},
        {{{10000, 10400, 0}}, 400, "0,00"},                               // kilometres without litres
    };
    for (const auto& c : casos) {
        const auto t = TotaisConsumo(c.linhas);
        EXPECT_EQ(t.Km, c.km);
        EXPECT_EQ(t.Media, c.media);
    }
    struct Celula {
        int64_t kmAnterior;
        double litros;
        std::optional<double> media;
        std::string texto;
    };
    const Celula celulas[] = {{0, 40, 12.5, "0,00"},        {0, 40, std::nullopt, "0,00"},
                              {10000, 50, 10, "10,00"},     {10000, 40, std::nullopt, ""},
                              {10000, 0, std::nullopt, "0,00"}, {10000, 30, 7.456, "7,46"}};
    for (const auto& c : celulas)
        EXPECT_EQ(MediaLinha(c.kmAnterior, c.litros, c.media), c.texto) << c.kmAnterior << " " << c.litros;
}

} // namespace
