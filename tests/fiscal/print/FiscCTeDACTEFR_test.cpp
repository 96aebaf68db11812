/*
 * Fills CT-e documents, events and voidings, has the printer `p` prepare or export them, and reads
 * the result back as prepared text, PDF text, document properties, barcodes or word positions. A
 * print call either gets its document as an argument or takes what the linked `componente` holds.
 * The fixture replaces the preview window and the printer with callbacks that record what they
 * receive, so a test can check the output without opening a dialog. The printer keeps its settings
 * and its last report between calls, so a setting must be changed before the print that should see
 * it, and a result must be read before the next print replaces it.
 */
#include "ImpressaoTeste.h"
#include "ReportTestSupport.h"
#include "VerificacaoTeste.h"

#include "platform/report/ReportPreviewWindow.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>
#include <tuple>

using namespace impressao_teste;
namespace fs = std::filesystem;

namespace {

using verificacao::Contem;
using verificacao::InfoPDF;

// The texts of every prepared page.
std::string Preparado(const platform::report::PreparedReport& r)
{
    // Pages are joined in order with nothing between them. A report with no pages gives an empty
    // text, which would satisfy any check for an absent text, so callers first assert that the
    // preparation succeeded.
    std::string s;
    for (int i = 0; i < r.pageCount(); ++i) s += reporttest::preparedText(r, i);
    return s;
}


// GoogleTest builds a new fixture object for each test, so changed settings and added documents do
// not leak into the next one. `componente` is declared before `p`, so `p` is destroyed first,
// while the component it is linked to still exists.
class DACTE : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, which keeps apart the PDFs of tests that
        // print the same key and would therefore write the same file name.
        pasta = reporttest::tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        p.SetPathPDF(pasta.string());
        p.FastFile = Modelo("DACTE_RETRATO.json");
        p.FastFileEvento = Modelo("DACTE_EVENTOS.json");
        p.FastFileInutilizacao = Modelo("DACTE_INUTILIZACAO.json");
        // Ends up as the Author property of the PDF, while the user name is printed on the page.
        p.Sistema = "Trandor Gestão de Transportes";
        p.Usuario = "OPERADOR";
        // Links both ways: the component later answers `DACTE()` with this printer. Print calls
        // without a document argument depend on the link, because they take their data from the
        // component.
        p.SetFiscCTE(&componente);
        // Records title and page count as one text, "title:pages". Tests that need the pages
        // themselves put in a callback that copies the report.
        p.Saidas.preview = [this](const platform::report::PreparedReport& r, const TFiscDFeReport&, const std::string& t) {
            previews.push_back(t + ":" + std::to_string(r.pageCount()));
        };
        p.Saidas.imprimir = [this](const platform::report::PreparedReport& r, const TFiscDFeReport&) {
            impressos.push_back(r.pageCount());
        };
    }

    std::string Texto(const fs::path& pdf) { return reporttest::pdfText(pdf); }

    fs::path pasta;
    TFiscCTe componente;
    TFiscCTeDACTEFR p;
    std::vector<std::string> previews;
    std::vector<int> impressos;
};

} // namespace

TEST_F(DACTE, RoadCTePdfCarriesKeyPartiesProtocolAndCodes)
{
    auto cte = CTeRodoviario();
    // The Id is the prefix "CTe" followed by the key. Dropping three characters leaves the bare
    // key, which names the file and fills the CODE-128 barcode.
    const std::string chave = cte->infCTe.Id.substr(3);
    p.ImprimirDACTePDF(cte.get());
    const fs::path pdf = pasta / (chave + "-cte.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(p.ArquivoPDF(), pdf.string());
    EXPECT_EQ(InfoPDF(pdf, "Title"), "Conhecimento de Transporte Eletrônico");
    EXPECT_EQ(InfoPDF(pdf, "Author"), "Trandor Gestão de Transportes");
    EXPECT_EQ(InfoPDF(pdf, "Subject"), "Conhecimento de Transporte Eletrônico");
    const std::string texto = Texto(pdf);
    // These are the texts as printed, not the raw values: amounts carry a dot for thousands and a
    // comma for decimals, and the CT-e number is padded to nine digits and grouped, so 1234 reads
    // 000.001.234.
    for (const char* s : {"DACTE", "TRANSPORTADORA TRANDOR LTDA", "REMETENTE INDUSTRIA LTDA", "DESTINATARIO COMERCIO SA",
                          "EXPEDIDOR LTDA", "TOMADOR PESSOA FISICA", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
                          "135240000012345 15/03/2024 10:31:05", "000.001.234", "RODOVIÁRIO", "1.500,00", "001/002",
                          "JOAO DA SILVA", "SEGURADORA BOA VIAGEM", "00 - TRIBUTAÇÃO NORMAL DO ICMS", "OPERADOR"})
        EXPECT_TRUE(Contem(texto, s)) << s;
    // The readable key is printed in groups, so it is searched in that form; the ungrouped key is
    // checked through the barcode below.
    EXPECT_TRUE(Contem(texto, fisc::impressao::ChaveEmGrupos(chave)));
    EXPECT_TRUE(Contem(texto, cte_teste::ChaveNFe(101)));
    EXPECT_FALSE(Contem(texto, "sem Valor Fiscal"));
    // Only the embedded family, embedded in the file.
    const std::string fontes = reporttest::run("pdffonts '" + pdf.string() + "' 2>/dev/null");
    EXPECT_TRUE(Contem(fontes, "DejaVuSans-Bold"));
    std::istringstream linhas(fontes);
    std::string linha;
    int n = 0;
    // pdffonts prints two heading lines, the column titles and a row of dashes, so the fonts start
    // at the third line.
    while (std::getline(linhas, linha))
        if (++n > 2) {
            // `rfind(text, 0) == 0` means "starts with". A font embedded as a subset is listed
            // with a tag and a plus sign before its name and would fail here, so the name must
            // come first on the line.
            EXPECT_EQ(linha.rfind("DejaVuSans", 0), 0u) << linha;
            EXPECT_TRUE(Contem(linha, " yes ")) << linha;
        }
    const auto codigos = reporttest::decodeBarcodes(pdf, 1);
    // Decoded codes come as "TYPE:content". They are searched rather than compared by position, so
    // the order in which the decoder finds them does not matter.
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "QR-Code:" + cte->infCTeSupl.qrCodCTe), codigos.end());
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "CODE-128:" + chave), codigos.end());
}

TEST_F(DACTE, BlocosVaziosERodapeSemRepeticao)
{
    auto cte = CTeRodoviario();
    // Assigning a newly built value of the member's own type resets the whole group, without
    // having to name that type.
    cte->receb = decltype(cte->receb){};   // no receiver
    p.Usuario = "Usuário: ADMIN";          // as the client passes it
    // Prepares the pages without exporting a PDF, so the text is read straight from the prepared
    // report.
    ASSERT_TRUE(p.PrepareReport(cte.get()));
    const std::string texto = Preparado(p.Report().prepared());
    EXPECT_TRUE(Contem(texto, "Usuário: ADMIN"));
    EXPECT_FALSE(Contem(texto, "Usuário: Usuário:"));
    // This is what the fixed punctuation of an address line would leave behind if its fields were
    // all empty.
    EXPECT_FALSE(Contem(texto, " -  -    CEP:")) << "an empty party block prints no separators";
    EXPECT_TRUE(Contem(texto, "EXPEDIDOR LTDA"));
}

TEST_F(DACTE, CTeOSPdf)
{
    auto os = CTeOS();
    // Only the template changes for the OS model; the export call and the naming of the result are
    // those of the ordinary CT-e.
    p.FastFile = Modelo("DACTE_OS.json");
    p.ImprimirDACTePDF(os.get());
    const fs::path pdf = p.ArquivoPDF();
    ASSERT_TRUE(fs::exists(pdf));
    const std::string texto = Texto(pdf);
    for (const char* s : {"DACTE OS", "EMPRESA CONTRATANTE LTDA", "TRANSPORTE DE PASSAGEIROS", "Transporte de Pessoas",
                          "ABC1D23", "210987654321", "MG", "SEGURADORA Y"})
        EXPECT_TRUE(Contem(texto, s)) << s;
    const auto codigos = reporttest::decodeBarcodes(pdf, 1);
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "QR-Code:" + os->infCTeSupl.qrCodCTe), codigos.end());
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "CODE-128:" + os->infCTe.Id.substr(3)), codigos.end());
}

TEST_F(DACTE, CancelledHomologationCTeShowsBothMarks)
{
    auto cte = CTeRodoviario();
    cte->ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
    // Status 101 alone has to bring up the cancelled mark, since `p.Cancelada` has not been
    // touched yet. The test environment is a separate condition, and both marks must show
    // together.
    cte->procCTe.cStat = 101;
    p.ImprimirDACTePDF(cte.get());
    const std::string texto = Texto(p.ArquivoPDF());
    EXPECT_TRUE(Contem(texto, "sem Valor Fiscal"));
    EXPECT_TRUE(Contem(texto, "HOMOLOGAÇÃO"));
    EXPECT_TRUE(Contem(texto, "CT-e Cancelado"));
    EXPECT_TRUE(Contem(texto, "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"));
    // In production the same CT-e prints as cancelled.
    cte->ide.tpAmb = TdfeTipoAmbiente::taProducao;
    // The key is unchanged, so this export writes over the previous PDF. That is why the text is
    // read after each print and not at the end.
    p.ImprimirDACTePDF(cte.get());
    EXPECT_TRUE(Contem(Texto(p.ArquivoPDF()), "CT-e Cancelado"));
    // The reprint of an authorised CT-e cancelled later: the cancellation's protocol and time in the box.
    cte->procCTe.cStat = 100;
    p.Cancelada = true;
    p.ProtocoloCancelamento = "135240000077777 20/03/2024 09:00:05";
    p.ImprimirDACTePDF(cte.get());
    const std::string reimpresso = Texto(p.ArquivoPDF());
    EXPECT_TRUE(Contem(reimpresso, "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"));
    EXPECT_TRUE(Contem(reimpresso, "135240000077777 20/03/2024 09:00:05"));
    // The authorisation's protocol is still in the document, so its absence shows that the
    // cancellation's protocol took its place in the box.
    EXPECT_FALSE(Contem(reimpresso, cte->procCTe.nProt)) << "the authorisation's protocol under the cancellation's title";
}

TEST_F(DACTE, CorrectionLetterPrint)
{
    const std::string chave = NovoConhecimento(componente, 1234).infCTe.Id.substr(3);
    auto& ev = NovoEvento(componente.EventoCTe(), TdfeTpEvento::teCCe, chave);
    ev.InfEvento.detEvento.SetxCondUso("");
    // The first element fixes the list's type as a tuple of three `const char*`, and the second,
    // in bare braces, converts to it. Each one becomes a correction item with group, field and new
    // value.
    for (auto [g, c, v] : {std::tuple{"ide", "natOp", "PRESTACAO DE SERVICO"}, {"compl", "xObs", "ENTREGA NO PATIO 3"}}) {
        auto& item = ev.InfEvento.detEvento.infCorrecao.New();
        item.grupoAlterado = g;
        item.campoAlterado = c;
        item.valorAlterado = v;
    }
    p.ImprimirEVENTOPDF();
    // An event's file is named after the digits of the event's own Id, whereas a CT-e's file
    // carries its key.
    const fs::path pdf = pasta / (fisc::impressao::Digitos(ev.InfEvento.Id) + "-procEventoCTe.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(p.ArquivoPDF(), pdf.string());
    EXPECT_EQ(InfoPDF(pdf, "Title"), "Conhecimento de Transporte Eletrônico - Evento");
    EXPECT_EQ(p.UltimoTipoEvento(), TdfeTpEvento::teCCe);
    const std::string texto = Texto(pdf);
    for (const char* s : {"CORREÇÕES", "natOp", "PRESTACAO DE SERVICO", "ENTREGA NO PATIO 3", "135240000099999",
                          "110110", "TRANSPORTADORA TRANDOR LTDA", "PRODUÇÃO"})
        EXPECT_TRUE(Contem(texto, s)) << s;
    EXPECT_TRUE(Contem(texto, fisc::impressao::ChaveEmGrupos(chave)));
    const auto codigos = reporttest::decodeBarcodes(pdf, 1);
    // The barcode of an event page holds the key of the CT-e the event refers to, not the event's
    // Id.
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "CODE-128:" + chave), codigos.end());
}

TEST_F(DACTE, CancellationEventPrintsItsJustification)
{
    // The component holds no CT-e here, only this event with a key, so the event has to print from
    // its own data.
    auto& ev = NovoEvento(componente.EventoCTe(), TdfeTpEvento::teCancelamento, cte_teste::ChaveCTe(9),
                          TdfeTipoAmbiente::taHomologacao);
    ev.InfEvento.detEvento.nProt = "135240000011111";
    ev.InfEvento.detEvento.xJust = "Valor do frete informado errado";
    ev.InfEvento.detEvento.SetxCondUso("");   // as every event read back from its XML carries it
    // A null result would mean nothing was prepared. After success, `p.Report()` holds the pages
    // that are read next.
    ASSERT_NE(p.PreparedReportEvento(), nullptr);
    const std::string texto = Preparado(p.Report().prepared());
    EXPECT_TRUE(Contem(texto, "JUSTIFICATIVA"));
    EXPECT_FALSE(Contem(texto, "Carta de Correcao")) << "the correction letter's legal text";
    EXPECT_TRUE(Contem(texto, "Protocolo do CTe Cancelado:135240000011111"));
    EXPECT_TRUE(Contem(texto, "Valor do frete informado errado"));
    EXPECT_TRUE(Contem(texto, "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    // The corrections block belongs to the correction letter and must stay out of other event
    // types.
    EXPECT_FALSE(Contem(texto, "CORREÇÕES"));
}

TEST_F(DACTE, VoidingPrintHoldsNoDataOfTheCTePrintedBefore)
{
    auto cte = CTeRodoviario();
    // Printed first on purpose: it loads the CT-e's datasets, which the voiding print then has to
    // empty.
    p.ImprimirDACTePDF(cte.get());
    Inutilizacao(componente.InutCTe(), TdfeTipoAmbiente::taHomologacao);
    p.ImprimirINUTILIZACAOPDF();
    const fs::path pdf = pasta / "35241234567800019557001000000100000000110-procInutCTe.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(InfoPDF(pdf, "Title"), "Inutilização de Numeração");
    const std::string texto = Texto(pdf);
    for (const char* s : {"INUTILIZAÇÃO DE NUMERAÇÃO", "12.345.678/0001-95", "SP", "HOMOLOGAÇÃO - SEM VALOR FISCAL",
                          "135240000077777", "Falha no sistema de emissao", "100", "110"})
        EXPECT_TRUE(Contem(texto, s)) << s;
    EXPECT_EQ(p.Dados().cdsIdentificacao.recordCount(), 0);
    EXPECT_EQ(p.Dados().cdsRemetente.recordCount(), 0);
    // The CT-e belongs to this test, so the printer must not go on pointing at it once it prints
    // something else.
    EXPECT_EQ(p.CTE, nullptr);
}

TEST_F(DACTE, SeveralCTeInOnePreparedReportAndOnePdf)
{
    // Calls without an argument print the whole collection, here three CT-e in the order they were
    // added.
    for (int n : {101, 102, 103}) NovoConhecimento(componente, n);
    platform::report::Report* r = p.PreparedReport();
    ASSERT_NE(r, nullptr);
    std::set<int> documentos;
    // Each page knows which document it belongs to. Collecting those numbers in a set counts
    // documents and not pages, so a CT-e that runs to two pages still counts once.
    for (int i = 0; i < r->prepared().pageCount(); ++i) documentos.insert(r->prepared().page(i).document);
    EXPECT_EQ(documentos.size(), 3u);
    EXPECT_TRUE(Contem(reporttest::preparedText(r->prepared(), 0), "000.000.101"));
    p.ImprimirDACTePDF();
    // A PDF holding several CT-e takes its name from the last one: index 2 of 0 to 2.
    EXPECT_EQ(fs::path(p.ArquivoPDF()).filename().string(),
              componente.Conhecimentos().Items(2)->CTe().infCTe.Id.substr(3) + "-cte.pdf");
    const std::string texto = Texto(p.ArquivoPDF());
    for (const char* s : {"000.000.101", "000.000.102", "000.000.103"}) EXPECT_TRUE(Contem(texto, s)) << s;
    // A fixed document name: every export writes that file.
    p.SetNomeDocumento("lote.pdf");
    p.ImprimirDACTePDF(&componente.Conhecimentos().Items(0)->CTe());
    EXPECT_EQ(p.ArquivoPDF(), (pasta / "lote.pdf").string());
}

TEST_F(DACTE, PdfToAStream)
{
    auto cte = CTeRodoviario();
    std::ostringstream pdf;
    p.ImprimirDACTePDF(pdf, cte.get());
    EXPECT_EQ(pdf.str().rfind("%PDF", 0), 0u);
    // With a stream as the target no file is written, so there is no path to report.
    EXPECT_TRUE(p.ArquivoPDF().empty());
    std::ostringstream eventos;
    NovoEvento(componente.EventoCTe(), TdfeTpEvento::teComprEntrega, cte->infCTe.Id.substr(3));
    p.ImprimirEVENTOPDF(eventos);
    EXPECT_EQ(eventos.str().rfind("%PDF", 0), 0u);
}

TEST_F(DACTE, PreviewOrPrinterAndEmptyCollection)
{
    auto cte = CTeRodoviario();
    p.ImprimirDACTe(cte.get());
    ASSERT_EQ(previews.size(), 1u);
    // Only the start is compared, because the recorded text goes on with the page count after the
    // colon.
    EXPECT_EQ(previews[0].rfind("Conhecimento de Transporte Eletrônico:", 0), 0u);
    // The switch sends the same call to the printing callback; the print before it went to the
    // preview.
    p.MostraPreview = false;
    p.ImprimirDACTe(cte.get());
    EXPECT_EQ(impressos.size(), 1u);
    // No CT-e and an empty collection: nothing printed, nothing raised.
    EXPECT_NO_THROW(p.ImprimirDACTe());
    EXPECT_EQ(impressos.size(), 1u);
    EXPECT_EQ(p.PreparedReport(), nullptr);
}

TEST_F(DACTE, MarginsOfTheSettingsAboveZero)
{
    auto cte = CTeRodoviario();
    p.MargemEsquerda = 12;
    // A setting above zero replaces the template's margin and zero keeps it: left becomes 12,
    // while top stays at the 8 of the template. The loop checks this on every page.
    p.MargemSuperior = 0;
    ASSERT_TRUE(p.PrepareReport(cte.get()));
    for (int i = 0; i < p.Report().prepared().pageCount(); ++i) {
        const auto& pg = p.Report().prepared().pageSpec(i);
        EXPECT_DOUBLE_EQ(pg.marginLeft, 12);
        EXPECT_DOUBLE_EQ(pg.marginTop, 8);   // the template's
        EXPECT_DOUBLE_EQ(pg.marginRight, 5.1);
    }
}

namespace {

// Where a word first appears on page 1 of a PDF (points from the top left), as pdftotext places it.
QPointF OndeEsta(const fs::path& pdf, const std::string& palavra)
{
    // With -bbox, pdftotext writes one element per word, with its corners as attributes and the
    // word as content; the final dash sends it to standard output. The search therefore takes a
    // single word, not a phrase.
    const std::string caixas = reporttest::run("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' - 2>/dev/null");
    const size_t fim = caixas.find(">" + palavra + "</word>");
    // Searches backwards from the word's text to its own opening tag, so the attributes read below
    // are those of this word and not of an earlier one.
    const size_t inicio = caixas.rfind("<word", fim);
    // A negative position means "not found"; the caller asserts that x is above zero before
    // comparing.
    if (fim == std::string::npos || inicio == std::string::npos) return QPointF(-1, -1);
    auto valor = [&](const char* nome) {
        const size_t at = caixas.find(nome, inicio);
        // An attribute found beyond `fim` would belong to a later word, and a failed search gives
        // `npos`, which is never below `fim`; both yield -1. `stod` stops by itself at the closing
        // quote.
        return at < fim ? std::stod(caixas.substr(at + std::strlen(nome))) : -1.0;
    };
    return QPointF(valor("xMin=\""), valor("yMin=\""));
}

} // namespace

TEST_F(DACTE, PdfPagesCarryTheMarginsOfTheSettings)
{
    // The pages are written while the print is prepared: each one already with the settings' margins.
    for (int n : {101, 102}) NovoConhecimento(componente, n);
    p.ImprimirDACTePDF();
    // Must be measured before the second export, which writes to the same file name because the
    // collection has not changed.
    const QPointF antes = OndeEsta(p.ArquivoPDF(), "TRANSPORTADORA");
    p.MargemEsquerda = 16;   // 6 and 8 by default
    p.MargemSuperior = 20;
    p.ImprimirDACTePDF();
    const QPointF depois = OndeEsta(p.ArquivoPDF(), "TRANSPORTADORA");
    ASSERT_GT(antes.x(), 0);
    // Margins are in millimetres and PDF positions in points, 72 to the inch of 25.4 mm. Left goes
    // from 6 to 16, so the word moves 10 mm or about 28.35 points; top goes from 8 to 20, 12 mm or
    // about 34.02 points.
    EXPECT_NEAR(depois.x() - antes.x(), 10 * 72 / 25.4, 0.3);
    EXPECT_NEAR(depois.y() - antes.y(), 12 * 72 / 25.4, 0.3);
    for (int i = 0; i < p.Report().prepared().pageCount(); ++i) {
        EXPECT_DOUBLE_EQ(p.Report().prepared().pageSpec(i).marginLeft, 16);
        EXPECT_DOUBLE_EQ(p.Report().prepared().pageSpec(i).marginTop, 20);
    }
    EXPECT_EQ(reporttest::pdfPageCount(p.ArquivoPDF()), p.Report().prepared().pageCount());
}

TEST_F(DACTE, APdfNotPreparedLeavesTheFileOfItsNameAsItWas)
{
    auto cte = CTeRodoviario();
    p.ImprimirDACTePDF(cte.get());
    const fs::path pdf = p.ArquivoPDF();
    const std::string antes = trandor::test::readFile(pdf);
    ASSERT_EQ(antes.rfind("%PDF", 0), 0u);
    // The document stays the same, so the failing export would aim at the very file that already
    // exists.
    p.FastFile = (pasta / "inexistente.json").string();
    EXPECT_THROW(p.ImprimirDACTePDF(cte.get()), EFiscCTeDACTEFR);
    EXPECT_EQ(trandor::test::readFile(pdf), antes);
    // No half-written file beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);
}

TEST_F(DACTE, LotacaoBandOnlyForAFullLoad)
{
    auto cte = CTeRodoviario();
    ASSERT_TRUE(p.PrepareReport(cte.get()));
    // LACRES is a text of that band, so finding it or not tells whether the band was printed.
    EXPECT_TRUE(Contem(Preparado(p.Report().prepared()), "LACRES"));
    cte->infCTeNorm.rodo.lota = TcteLotacao::ltNao;
    ASSERT_TRUE(p.PrepareReport(cte.get()));
    EXPECT_FALSE(Contem(Preparado(p.Report().prepared()), "LACRES"));
}

TEST_F(DACTE, TemplateAsTextAndTheErrorTexts)
{
    auto cte = CTeRodoviario();
    // The setting takes either a path or the template itself as JSON text. This small template has
    // one band, which is enough to show that the fields are resolved.
    p.FastFile = R"({"name": "Mini", "bands": [{"type": "masterData", "name": "M", "dataset": "Identificacao",
                     "height": 10, "objects": [{"name": "T", "left": 0, "top": 0, "width": 100, "height": 5,
                     "text": "[Identificacao.\"NCT\"] [Identificacao.\"Versao\"]"}]}]})";
    ASSERT_TRUE(p.PrepareReport(cte.get()));
    EXPECT_TRUE(Contem(Preparado(p.Report().prepared()), "000.001.234"));

    auto erro = [](auto&& acao) { return verificacao::Mensagem<EFiscCTeDACTEFR>(acao); };
    // A value of blanks only counts as not set, and is neither a path nor a template.
    p.FastFile = "  ";
    EXPECT_EQ(erro([&] { p.ImprimirDACTe(cte.get()); }), "Caminho do arquivo de impressão do DACTE não assinalado.");
    // The extension in capitals is still recognised as a path, so the message complains about the
    // file and not about the template's content.
    p.FastFile = "/nao/existe/dacte.JSON";
    EXPECT_EQ(erro([&] { p.ImprimirDACTe(cte.get()); }),
              "Caminho do arquivo de impressão do DACTE \"/nao/existe/dacte.JSON\" inválido.");
    // A valid template is put back first, so the next messages can come only from the missing
    // component.
    p.FastFile = Modelo("DACTE_RETRATO.json");
    p.SetFiscCTE(static_cast<TFiscCTe*>(nullptr));
    EXPECT_EQ(erro([&] { p.ImprimirDACTe(); }), "Propriedade FiscCTe não assinalada.");
    EXPECT_EQ(erro([&] { p.ImprimirEVENTO(); }), "Propriedade FiscCTe não assinalada.");
    EXPECT_EQ(erro([&] { p.ImprimirINUTILIZACAO(); }), "Propriedade FiscCTe não assinalada.");
    // Linked again for the same reason: from here on the only thing wrong is the template under
    // test.
    p.SetFiscCTE(&componente);
    p.FastFileEvento = "";
    EXPECT_EQ(erro([&] { p.ImprimirEVENTOPDF(); }), "Caminho do arquivo de impressão do EVENTO não assinalado.");
    p.FastFileEvento = "/nao/existe/ev.json";
    EXPECT_EQ(erro([&] { p.ImprimirEVENTOPDF(); }),
              "Caminho do arquivo de impressão do EVENTO \"/nao/existe/ev.json\" inválido.");
    p.FastFileInutilizacao = "";
    EXPECT_EQ(erro([&] { p.ImprimirINUTILIZACAO(); }),
              "Caminho do arquivo de impressão do INUTILIZAÇÃO não assinalado.");
    p.FastFileInutilizacao = "{}";   // never template text
    EXPECT_EQ(erro([&] { p.ImprimirINUTILIZACAO(); }), "Caminho do arquivo de impressão de INUTILIZAÇÃO \"{}\" inválido.");
    // A path followed by a blank is template text: the engine reports it.
    p.FastFile = Modelo("DACTE_RETRATO.json") + " ";
    EXPECT_THROW(p.PrepareReport(cte.get()), platform::report::ReportError);
}

TEST_F(DACTE, LastEventTypeBelongsToEachPrinter)
{
    NovoEvento(componente.EventoCTe(), TdfeTpEvento::teCCe, cte_teste::ChaveCTe(9)).InfEvento.detEvento.infCorrecao.New();
    ASSERT_TRUE(p.PrepareReportEvento());
    // Created after `p` has prepared its event. If the last type were shared between printers,
    // this one would report the correction letter too.
    TFiscCTeDACTEFR outra;
    EXPECT_EQ(p.UltimoTipoEvento(), TdfeTpEvento::teCCe);
    EXPECT_EQ(outra.UltimoTipoEvento(), TdfeTpEvento::teNaoMapeado);
}

TEST_F(DACTE, TheComponentPrintsThroughItsLinkedPrinter)
{
    EXPECT_EQ(componente.DACTE(), &p);
    const std::string chave = NovoConhecimento(componente, 77).infCTe.Id.substr(3);
    NovoEvento(componente.EventoCTe(), TdfeTpEvento::teCancelamento, chave).InfEvento.detEvento.xJust = "Erro de valor";
    // The component hands the work to its linked printer, so the resulting path is read from `p`.
    componente.ImprimirEventoPDF();
    EXPECT_TRUE(Contem(reporttest::pdfText(p.ArquivoPDF()), "Erro de valor"));
    componente.Conhecimentos().ImprimirPDF();
    EXPECT_EQ(fs::path(p.ArquivoPDF()).filename().string(), chave + "-cte.pdf");
    // The call goes through the base type, so the stream export must be offered there and still
    // reach this printer.
    TFiscCTeDACTEClass& base = p;
    std::ostringstream pdf;
    base.ImprimirDACTePDF(pdf, &componente.Conhecimentos().Items(0)->CTe());
    EXPECT_EQ(pdf.str().rfind("%PDF", 0), 0u);
}

TEST_F(DACTE, FontFamilyTravelsWithTheProgram)
{
    // Paths starting with ":/" are Qt resources built into the program. A missing resource has
    // size 0, so the size check covers absence as well as a truncated font.
    for (const char* f : {":/fiscal/print/fontes/DejaVuSans.ttf", ":/fiscal/print/fontes/DejaVuSans-Bold.ttf"})
        EXPECT_GT(QFile(f).size(), 100000) << f;
}

TEST_F(DACTE, CTeOSComTextosMaximosNasSuasCaixas)
{
    // Every text at the longest its field takes: each printed whole inside
    // its own box (smaller when it has to be), none running into the next.
    auto os = CTeOS();
    os->ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE INTERESTADUAL PASSAGEIROS";
    os->emit.xNome = "TRANSPORTADORA DE PASSAGEIROS E FRETAMENTOS INTERESTADUAIS S";
    os->toma.xNome = "CONTRATANTE DE FRETAMENTO CONTINUO PARA EVENTOS CORPORATIVOS";
    os->infCTeNorm.seg.Items(0).xSeg = "SEGURADORA NACIONAL DE RESPONSABILIDADE CIVIL";
    os->infCTeNorm.seg.Items(0).nApol = "APOLICE9876543210123";
    // Guards the test's own data: a text edited to be shorter would make the check easier without
    // anyone noticing. `size()` counts bytes, which equal characters here because the text has no
    // accents.
    ASSERT_EQ(os->ide.natOp.size(), 60u);
    p.FastFile = Modelo("DACTE_OS.json");
    const platform::report::PreparedReport* preparado = nullptr;
    platform::report::PreparedReport copia;
    p.Saidas.preview = [&](const platform::report::PreparedReport& r, const TFiscDFeReport&, const std::string&) {
        // The report is copied because the PDF export below prepares the printer's report again,
        // and the boxes are looked up after that. The pointer only records that the callback ran.
        copia = r;
        preparado = &copia;
    };
    p.MostraPreview = true;
    p.ImprimirDACTe(os.get());
    ASSERT_NE(preparado, nullptr);
    p.ImprimirDACTePDF(os.get());
    const auto palavras = verificacao::PalavrasPDF(p.ArquivoPDF(), 1);
    for (const std::string& valor : {os->ide.natOp, os->emit.xNome, os->toma.xNome,
                                     os->infCTeNorm.seg.Items(0).xSeg, os->infCTeNorm.seg.Items(0).nApol}) {
        // The prepared report counts pages from 0 and the PDF tools from 1, so page 0 here and
        // page 1 above are the same page.
        const QRectF caixa = verificacao::CaixaDoTexto(copia, 0, valor);
        // An empty box means the text was not found in the prepared page. The test stops there,
        // since there would be no box to compare the words with.
        ASSERT_FALSE(caixa.isEmpty()) << valor;
        // Compared with an empty list rather than by size, so that a failure prints the words that
        // fell outside.
        EXPECT_EQ(verificacao::ForaDaCaixa(palavras, caixa, valor), std::vector<std::string>{}) << valor;
    }
}

TEST_F(DACTE, CTeOSMaximoTodosOsTextosNasSuasCaixas)
{
    auto os = CTeOS();
    auto longo = verificacao::TextoLongo;
    // Each field gets its own root word, so a text reported out of place can be traced to its
    // field.
    os->ide.natOp = longo("NATUREZA", 60);
    os->ide.xMunIni = longo("ORIGEM", 60);
    os->ide.xMunFim = longo("DESTINO", 60);
    os->emit.xNome = longo("EMITENTE", 60);
    os->emit.xFant = longo("FANTASIA", 60);
    verificacao::EnderecoLongo(os->emit.enderEmit);
    os->emit.enderEmit.fone = "11999998888888";
    os->toma.xNome = longo("TOMADOR", 60);
    os->toma.email = longo("CORREIO", 60);
    os->toma.fone = "11999998888888";
    auto& et = os->toma.enderToma;
    et.xLgr = longo("RUATOMADOR", 255);
    et.nro = longo("NUMTOMADOR", 60);
    et.xCpl = longo("CPLTOMADOR", 60);
    et.xBairro = longo("BAIRROTOMADOR", 60);
    et.xMun = longo("CIDADETOMADOR", 60);
    et.xPais = longo("PAIS", 60);
    os->infCTeNorm.infServico.xDescServ = longo("SERVICO", 30);
    auto& seg = os->infCTeNorm.seg.Items(0);
    seg.xSeg = longo("SEGURADORA", 30);
    seg.nApol = "APOLICE9876543210123";
    for (int i = 0; i < 3; ++i) {
        auto& c = os->vPrest.Comp.New();
        c.xNome = longo("COMPONENTE", 15);
        c.vComp = cte_teste::Valor("999999999.99");
    }
    os->compl_.xObs = longo("OBSERVACAO", 2000);
    os->imp.infAdFisco = longo("FISCO", 2000);
    p.FastFile = Modelo("DACTE_OS.json");
    // Runs the print and returns the report it prepared, doing what the previous test does with
    // its own callback.
    const auto copia = verificacao::Previa(p, [&] { p.ImprimirDACTe(os.get()); });
    ASSERT_GT(copia.pageCount(), 0);
    p.ImprimirDACTePDF(os.get());
    // Checks the texts of the report as a whole, where the previous test looks up five chosen
    // values on the first page.
    EXPECT_EQ(verificacao::TextosForaDasCaixasPDF(copia, p.ArquivoPDF()), std::vector<std::string>{});
}

TEST_F(DACTE, HoraDoProtocoloComoAAutoridadeEscreveu)
{
    // An authorised CT-e read from its file: the protocol box shows the
    // hour the authority wrote, whatever its offset.
    TFiscCTe leitura;
    NovoConhecimento(leitura, 4322);
    auto* d = leitura.Conhecimentos().Items(0);
    d->GerarXML();
    std::string xml = d->XMLOriginal();
    const auto i = xml.find("<dhRecbto>");
    ASSERT_NE(i, std::string::npos) << xml;
    // "<dhRecbto>" has 10 characters, so the value starts at i + 10 and its length is the closing
    // tag's position minus i minus 10. With the tag at 500 and the closing tag at 535, the 25
    // characters from 510 are replaced.
    xml.replace(i + 10, xml.find("</dhRecbto>") - i - 10, "2024-03-15T17:47:28-02:00");
    // Emptied so that item 0 is the CT-e read from the text and not the one that generated it.
    leitura.Conhecimentos().Clear();
    ASSERT_TRUE(leitura.Conhecimentos().LoadFromString(xml));
    const TCTe& lido = leitura.Conhecimentos().Items(0)->CTe();
    EXPECT_EQ(lido.procCTe.dhRecbto.Fuso, "-02:00");
    p.ImprimirDACTePDF(&lido);
    // The hour must come out unconverted: shifted to an offset of -03:00, it would read 16:47:28.
    EXPECT_TRUE(Contem(Texto(p.ArquivoPDF()), "135240000012345 15/03/2024 17:47:28"));
}

TEST_F(DACTE, CFOPComNaturezaMaximaCabeNaSuaCaixa)
{
    // The CFOP with a nature of operation of the longest it takes (60) stays inside its box.
    auto cte = CTeRodoviario();
    cte->ide.CFOP = 6353;
    cte->ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCI";
    ASSERT_EQ(cte->ide.natOp.size(), 60u);
    p.FastFile = Modelo("DACTE_RETRATO.json");
    platform::report::PreparedReport copia;
    bool visto = false;
    p.Saidas.preview = [&](const platform::report::PreparedReport& r, const TFiscDFeReport&, const std::string&) {
        copia = r;
        visto = true;
    };
    p.MostraPreview = true;
    p.ImprimirDACTe(cte.get());
    ASSERT_TRUE(visto);
    p.ImprimirDACTePDF(cte.get());
    const auto palavras = verificacao::PalavrasPDF(p.ArquivoPDF(), 1);
    // Code and nature are printed as one text, so the box has to hold 67 characters: 7 for "6353 -
    // " and 60 for the nature.
    const std::string valor = "6353 - " + cte->ide.natOp;
    const QRectF caixa = verificacao::CaixaDoTexto(copia, 0, valor);
    ASSERT_FALSE(caixa.isEmpty()) << valor;
    EXPECT_EQ(verificacao::ForaDaCaixa(palavras, caixa, valor), std::vector<std::string>{}) << valor;
}

TEST_F(DACTE, UFInvalidaAindaImprime)
{
    // A state code no table knows: the DACTE prints it as it stands.
    auto cte = std::make_unique<TCTe>();
    PreencherRodoviario(*cte);
    Autorizar(*cte, 4321);
    // The unknown codes are set after filling and authorising, so neither step can write over
    // them.
    cte->ide.cUF = 99;
    cte->emit.enderEmit.UF = "XX";
    cte->rem.enderReme.UF = "ZZ";
    cte->ide.UFIni = "YY";
    p.ImprimirDACTePDF(cte.get());
    ASSERT_TRUE(fs::exists(p.ArquivoPDF()));
    const std::string texto = Texto(p.ArquivoPDF());
    for (const char* s : {"XX", "ZZ", "YY"})
        EXPECT_TRUE(Contem(texto, s)) << s;
}

TEST_F(DACTE, TheProgramsPreviewPrintsAndExportsWithinTheScreen)
{
    // The preview the program opens (not the test's): the report screens'
    // toolbar, within the screen, the printer and copies of the settings, and
    // the export dialog in the PDF folder.
    p.Saidas = fisc::impressao::SaidasPadrao();
    p.Impressora = "";
    p.SetNumCopias(2);
    auto cte = CTeRodoviario();
    const std::string chave = cte->infCTe.Id.substr(3);
    std::vector<std::string> vistos;
    // Receives each dialog in place of its normal execution and returns the dialog's result. It is
    // entered again while the preview is still being handled, because printing and exporting from
    // there open their own dialogs; hence the order recorded in `vistos`.
    platform::report::ReportPreviewWindow::setDialogRunner([&](QDialog& d) {
        vistos.push_back(d.objectName().toStdString());
        if (auto* janela = qobject_cast<platform::report::ReportPreviewWindow*>(&d)) {
            janela->show();
            // The window must be shown and its events processed before its frame geometry can be
            // compared with the screen.
            QApplication::processEvents();
            EXPECT_TRUE(janela->screen()->availableGeometry().contains(janela->frameGeometry()));
            EXPECT_EQ(janela->windowTitle().toStdString(), "Conhecimento de Transporte Eletrônico");
            for (const char* b : {"PrintB", "PdfB", "ExportB", "FindB", "ZoomPlusB", "ZoomMinusB", "FirstB", "NextB"})
                EXPECT_NE(janela->findChild<QToolButton*>(b), nullptr) << b;
            // Goes through the keyboard shortcut, so the shortcut itself is tested along with the
            // print dialog it opens.
            QTest::keyClick(janela, Qt::Key_P, Qt::ControlModifier);
            janela->exportAs(".pdf");
            janela->hide();
            return int(QDialog::Rejected);
        }
        if (auto* impressao = qobject_cast<QPrintDialog*>(&d)) {
            EXPECT_EQ(impressao->printer()->copyCount(), 2);
            // Turns the print job into a PDF file, so the test needs no real printer and can read
            // back what was printed.
            impressao->printer()->setOutputFormat(QPrinter::PdfFormat);
            impressao->printer()->setOutputFileName(QString::fromStdString((pasta / "impresso.pdf").string()));
            return int(QDialog::Accepted);
        }
        if (auto* arquivo = qobject_cast<QFileDialog*>(&d)) {
            // Qt gives the directory without a final slash, so any are removed from the setting
            // before comparing. The size check keeps a lone "/" from becoming empty.
            std::string esperada = p.PathPDF();
            while (esperada.size() > 1 && esperada.back() == '/') esperada.pop_back();
            EXPECT_EQ(arquivo->directory().absolutePath().toStdString(), esperada);
            arquivo->selectFile(QString::fromStdString((pasta / "exportado.pdf").string()));
            return int(QDialog::Accepted);
        }
        // Any other dialog is turned down, but its name is already in `vistos`, so the comparison
        // below fails if one appears.
        return int(QDialog::Rejected);
    });
    p.MostraPreview = true;
    p.ImprimirDACTe(cte.get());
    // The runner is static and holds references to this test's local variables, so it must be
    // cleared before they go out of scope; later tests would otherwise call into it.
    platform::report::ReportPreviewWindow::setDialogRunner({});
    EXPECT_EQ(vistos, (std::vector<std::string>{"ReportPreviewWindow", "DialogoImpressao", "DialogoExportacao"}));
    for (const char* f : {"impresso.pdf", "exportado.pdf"}) {
        ASSERT_TRUE(fs::exists(pasta / f)) << f;
        // The same key in both files shows that printing and exporting from the preview carry the
        // CT-e that was on screen.
        EXPECT_TRUE(Contem(Texto(pasta / f), fisc::impressao::ChaveEmGrupos(chave))) << f;
    }
}
