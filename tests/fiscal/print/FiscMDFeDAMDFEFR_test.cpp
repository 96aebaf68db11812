/*
 * Runs the MDF-e printer from sample manifests and events to finished PDFs, then reads back their
 * text, barcodes, page counts and document information. Manifests reach the printer as a direct
 * argument, through a test source, or through a linked component; events come from the source or
 * component. Preview and print handlers are replaced, so the tests need no window or printer. The
 * later tests compare the boxes of the prepared report with the words in the PDF, to show that
 * long texts are printed whole.
 */
#include "MDFeTeste.h"
#include "ReportTestSupport.h"
#include "VerificacaoTeste.h"

#include <gtest/gtest.h>

#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/fdlMDFeW.h"

#include <algorithm>
#include <sstream>

using namespace mdfe_teste;
namespace fs = std::filesystem;

namespace {

using verificacao::Contem;


// Gives each test a fresh printer with its own output folder, the two report layouts from the
// source tree and a source that the test fills itself. A test that wants another source or layout
// changes the printer after SetUp.
class DAMDFE : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder takes the name of the running test, which keeps PDFs of different tests apart
        // when they share a file name.
        pasta = reporttest::tempDir(std::string("mdfe-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        p.SetPathPDF(pasta.string());
        p.FastFile = (fs::path(TRANDOR_SOURCE_DIR) / "fiscal/print/Report/DAMDFe_Retrato.json").string();
        p.FastFileEvento = (fs::path(TRANDOR_SOURCE_DIR) / "fiscal/print/Report/EVENTOS_MDFE.json").string();
        p.Sistema = "Trandor Gestão de Transportes";
        p.FiscMDFe = &origem;
        // Records the text handed to the preview, so a test can count previews. The handler
        // captures the fixture and must not outlive it.
        p.Saidas.preview = [this](const platform::report::PreparedReport&, const TFiscDFeReport&, const std::string& t) {
            previews.push_back(t);
        };
        p.Saidas.imprimir = [](const platform::report::PreparedReport&, const TFiscDFeReport&) {};
    }
    fs::path pasta;
    // Declared before the printer because the printer holds a pointer to it: members are destroyed
    // in reverse order, so the source outlives its user.
    OrigemMDFe origem;
    TFiscMDFeDAMDFEFR p;
    std::vector<std::string> previews;
};

} // namespace

TEST_F(DAMDFE, RoadMDFePdf)
{
    auto m = MDFeRodoviario();
    // Skips the four-character prefix of the Id. The rest is the access key, which names the PDF
    // and is also what the CODE-128 barcode must hold.
    const std::string chave = m->infMDFe.Id.substr(4);
    p.ImprimirDAMDFePDF(m.get());
    const fs::path pdf = pasta / (chave + "-mdfe.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(p.ArquivoPDF(), pdf.string());
    EXPECT_EQ(verificacao::InfoPDF(pdf, "Title"), "Manifesto de Documento Eletrônico");
    EXPECT_EQ(verificacao::InfoPDF(pdf, "Author"), "Trandor Gestão de Transportes");
    const std::string texto = reporttest::pdfText(pdf);
    for (const char* s : {"DAMDFE", "TRANSPORTADORA TRANDOR LTDA", "000.000.123", "935240000012345", "15/03/2024 08:01:02",
                          "ABC-1D23 / SP", "DEF-4G56 / MG", "JOAO DA SILVA", "RIO DE JANEIRO", "SEGURADORA BOA VIAGEM",
                          "R$ 25.000,00", "10; 11", "MODAL RODOVIÁRIO DE CARGA", "GASOLINA"})
        EXPECT_TRUE(Contem(texto, s)) << s;
    EXPECT_TRUE(Contem(texto, fisc::impressao::ChaveEmGrupos(chave)));
    EXPECT_FALSE(Contem(texto, "MDF-e CANCELADO"));
    // Each decoded entry is the barcode type, a colon and the content, so the searches below check
    // the symbology as well as the data.
    const auto codigos = reporttest::decodeBarcodes(pdf, 1);
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "QR-Code:" + m->infMDFeSupl.qrCodMDFe), codigos.end());
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "CODE-128:" + chave), codigos.end());
}

TEST_F(DAMDFE, ClosingEventPdf)
{
    auto m = MDFeRodoviario();
    const std::string chave = m->infMDFe.Id.substr(4);
    // The source takes over the manifest here, so the key had to be copied out of it beforehand.
    origem.manifestos.push_back(std::move(m));
    Encerramento(origem.eventos, chave);
    p.ImprimirEVENTOPDF();
    // Event files are named after the digits of the event Id, not after the manifest key as the
    // DAMDFE files are.
    const fs::path pdf = pasta / (fisc::impressao::Digitos(origem.eventos.Evento.Items(0).InfEvento.Id) + "-procEventoMDFe.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(p.ArquivoPDF(), pdf.string());
    EXPECT_EQ(verificacao::InfoPDF(pdf, "Title"), "Manifesto de Documento Eletrônico - Evento");
    const std::string texto = reporttest::pdfText(pdf);
    for (const char* s : {"ENCERRAMENTO", "110112", "DATA DO ENCERRAMENTO", "16/03/2024", "3304557",
                          "935240000088888", "TRANSPORTADORA TRANDOR LTDA", "PRODUÇÃO"})
        EXPECT_TRUE(Contem(texto, s)) << s;
    // A closing event carries no driver, so the driver's label must be missing, not just its
    // value.
    EXPECT_FALSE(Contem(texto, "NOME DO CONDUTOR"));
    EXPECT_TRUE(Contem(texto, fisc::impressao::ChaveEmGrupos(chave)));
    const auto codigos = reporttest::decodeBarcodes(pdf, 1);
    EXPECT_NE(std::find(codigos.begin(), codigos.end(), "CODE-128:" + chave), codigos.end());
}

TEST_F(DAMDFE, EventPrintWithoutMDFeHoldsNoDataOfAnEarlierPrint)
{
    auto m = MDFeRodoviario();
    // Loads document data into the printer first. The source's own collection stays empty, so the
    // event print that follows finds no manifest there.
    ASSERT_TRUE(p.PrepareReport(m.get()));
    // The event even refers to the manifest just prepared, yet the old data must not be reused for
    // it.
    Encerramento(origem.eventos, m->infMDFe.Id.substr(4));
    // This call prepares the event report, so it has to come before the datasets are inspected.
    ASSERT_NE(p.PreparedReportEvento(), nullptr);
    EXPECT_EQ(p.Dados().cdsIdentificacao.recordCount(), 0);
    EXPECT_EQ(p.Dados().cdsModalRodo.recordCount(), 0);
    EXPECT_EQ(p.Dados().cdsEventos.recordCount(), 1);
    EXPECT_EQ(p.MDFe, nullptr);
}

TEST_F(DAMDFE, EachPdfHoldsTheMDFeItIsNamedAfter)
{
    // Different numbers give the two manifests different keys, and so different file names.
    origem.manifestos.push_back(MDFeRodoviario(201));
    origem.manifestos.push_back(MDFeRodoviario(202));
    // A fixed name must not apply to two documents, as the second PDF would replace the first. The
    // printer falls back to the key of each one.
    p.SetNomeDocumento("manifesto.pdf");
    p.ImprimirDAMDFePDF();
    for (const auto& m : origem.manifestos) {
        const fs::path pdf = pasta / (m->infMDFe.Id.substr(4) + "-mdfe.pdf");
        ASSERT_TRUE(fs::exists(pdf));
        const std::string texto = reporttest::pdfText(pdf);
        // Looks for the manifest's own number in the text, because a file under the right name
        // could still hold the other document.
        EXPECT_TRUE(Contem(texto, fisc::impressao::FormatarNumeroDocumento(m->Ide.nMDF)));
        // One page each shows that pages of the first manifest are not carried into the second
        // PDF.
        EXPECT_EQ(reporttest::pdfPageCount(pdf), 1);
    }
    EXPECT_FALSE(fs::exists(pasta / "manifesto.pdf"));
    // One MDF-e: the fixed name is used.
    p.ImprimirDAMDFePDF(origem.manifestos[0].get());
    EXPECT_EQ(p.ArquivoPDF(), (pasta / "manifesto.pdf").string());
}

TEST_F(DAMDFE, StreamAndVariables)
{
    auto m = MDFeRodoviario();
    std::ostringstream saida;
    p.ImprimirDAMDFePDF(saida, m.get());
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the PDF signature as a prefix.
    EXPECT_EQ(saida.str().rfind("%PDF", 0), 0u);
    // A failed preparation (empty collection) leaves the stream untouched.
    std::ostringstream vazio;
    p.ImprimirDAMDFePDF(vazio);
    EXPECT_TRUE(vazio.str().empty());

    EXPECT_EQ(std::get<bool>(*p.frxReportGetValue("CANCELADO")), false);
    // Status 101 marks the manifest as cancelled. The report is prepared again before its text is
    // read, since pages already prepared would not change.
    m->procMDFe.cStat = 101;
    ASSERT_TRUE(p.PrepareReport(m.get()));
    EXPECT_EQ(std::get<bool>(*p.frxReportGetValue("CANCELADO")), true);
    std::string texto;
    for (int i = 0; i < p.Report().prepared().pageCount(); ++i) texto += reporttest::preparedText(p.Report().prepared(), i);
    EXPECT_TRUE(Contem(texto, "MDF-e CANCELADO"));
    // The lookup reads this property when asked, so the new value shows without another
    // preparation.
    p.Encerrado = true;
    EXPECT_EQ(std::get<bool>(*p.frxReportGetValue("encerrado")), true);
    EXPECT_EQ(std::get<bool>(*p.frxReportGetValue("PREVISAO")), false);
    // An unknown name yields an empty optional, which the caller can tell apart from a variable
    // whose value is false.
    EXPECT_FALSE(p.frxReportGetValue("OUTRA").has_value());
}

TEST_F(DAMDFE, PreviewAndErrorTexts)
{
    auto m = MDFeRodoviario();
    p.ImprimirDAMDFe(m.get());
    ASSERT_EQ(previews.size(), 1u);
    // Runs the action and returns the message of the expected exception type, so that each check
    // compares the exact text.
    auto erro = [](auto&& acao) { return verificacao::Mensagem<EFiscMDFeDAMDFEFR>(acao); };
    p.FastFile = "";
    EXPECT_EQ(erro([&] { p.ImprimirDAMDFe(m.get()); }), "Caminho do arquivo de impressão do DAMDFe não assinalado.");
    p.FastFile = "/nao/existe/damdfe.json";
    EXPECT_EQ(erro([&] { p.ImprimirDAMDFe(m.get()); }),
              "Caminho do arquivo de impressão do DAMDFe \"/nao/existe/damdfe.json\" inválido.");
    // A path made of a blank counts as not assigned, the same as an empty one, and does not reach
    // the check for a missing file.
    p.FastFileEvento = " ";
    EXPECT_EQ(erro([&] { p.ImprimirEVENTO(); }), "Caminho do arquivo de impressão do EVENTO não assinalado.");
    p.FastFileEvento = "/nao/existe/ev.json";
    EXPECT_EQ(erro([&] { p.ImprimirEVENTO(); }), "Caminho do arquivo de impressão do EVENTO \"/nao/existe/ev.json\" inválido.");
    // The valid layout has to return first; otherwise the path error would hide the missing event
    // tested next.
    p.FastFileEvento = (fs::path(TRANDOR_SOURCE_DIR) / "fiscal/print/Report/EVENTOS_MDFE.json").string();
    origem.temEventos = false;
    EXPECT_EQ(erro([&] { p.ImprimirEVENTOPDF(); }), "Evento não foi assinalado.");
    p.FiscMDFe = nullptr;
    EXPECT_EQ(erro([&] { p.ImprimirEVENTO(); }), "Propriedade FiscMDFe não assinalada.");
    // Restores the document layout for the same reason: the path set earlier does not exist and
    // would be reported instead of the missing source.
    p.FastFile = (fs::path(TRANDOR_SOURCE_DIR) / "fiscal/print/Report/DAMDFe_Retrato.json").string();
    EXPECT_EQ(erro([&] { p.ImprimirDAMDFe(); }), "Propriedade FiscMDFe não assinalada.");
    // The abstract printer names the operation it lacks.
    TFiscMDFeDAMDFeClass abstrata;
    // The base class throws a plain std::runtime_error whose text is the method name. FAIL is
    // reached only if nothing is thrown.
    try {
        abstrata.ImprimirEVENTOPDF();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ImprimirEVENTOPDF");
    }
    EXPECT_EQ(abstrata.ImprimeDadosExtras.size(), 2u);
}

// Linked to the MDF-e component and without a source of its own, the printer
// prints the component's documents and events.
TEST_F(DAMDFE, LinkedComponentFeedsThePrinter)
{
    auto m = MDFeRodoviario(321);
    // The manifest is written as XML and loaded into the component from that text, so the print
    // works from parsed data and not from the sample object.
    TMDFeW w(*m);
    w.GerarXml();   // the fixture's alerts do not matter to the print
    TFiscMDFe componente;
    componente.Manifestos().LoadFromString(w.Gerador.ArquivoFormatoXML);
    ASSERT_EQ(componente.Manifestos().Count(), 1);
    // Clears the source set by the fixture, so that what gets printed can come only from the
    // component.
    p.FiscMDFe = nullptr;
    p.SetFiscMDFe(&componente);
    p.ImprimirDAMDFePDF();
    const fs::path pdf = pasta / (m->infMDFe.Id.substr(4) + "-mdfe.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(Contem(reporttest::pdfText(pdf), "000.000.321"));
    // The component's events are the printer's too.
    p.ImprimirEVENTO();
    // The single preview belongs to the event print; the PDF made before it does not call the
    // preview handler.
    EXPECT_EQ(previews.size(), 1u);
    // Unlinked, nothing is left to print from.
    p.SetFiscMDFe(static_cast<TFiscMDFe*>(nullptr));
    EXPECT_EQ(verificacao::Mensagem<EFiscMDFeDAMDFEFR>([&] { p.ImprimirDAMDFe(); }),
              "Propriedade FiscMDFe não assinalada.");
}

TEST_F(DAMDFE, TextosMaximosNasSuasCaixas)
{
    // The policy number and the other texts at the longest their fields
    // take: each printed whole inside its own box.
    auto m = MDFeRodoviario();
    m->emit.xNome = "TRANSPORTADORA DE CARGAS PESADAS E FRACIONADAS INTERESTADUAIS";
    m->seg.Items(0).xSeg = "SEGURADORA NACIONAL DE CARGAS";
    m->seg.Items(0).nApol = "APOLICE9876543210123";
    // The name above has 61 characters, so this drops its final S. A name shorter than 60 would be
    // filled up with null characters instead.
    m->emit.xNome.resize(60);
    ASSERT_EQ(m->seg.Items(0).nApol.size(), 20u);
    // Keeps a copy of the prepared report from a preview run. The box positions come from this
    // copy and the words from the PDF printed afterwards, so both must be made from the same data.
    const auto copia = verificacao::Previa(p, [&] { p.ImprimirDAMDFe(m.get()); });
    ASSERT_GT(copia.pageCount(), 0);
    const std::string chave = m->infMDFe.Id.substr(4);
    p.ImprimirDAMDFePDF(m.get());
    const auto palavras = verificacao::PalavrasPDF(pasta / (chave + "-mdfe.pdf"), 1);
    for (const std::string& valor : {m->emit.xNome, m->seg.Items(0).xSeg, m->seg.Items(0).nApol}) {
        const QRectF caixa = verificacao::CaixaDoTexto(copia, 0, valor);
        // An empty box means the text was not found in the report, and the comparison below would
        // then prove nothing.
        ASSERT_FALSE(caixa.isEmpty()) << valor;
        // Comparing with an empty list, instead of testing a flag, makes a failure show the words
        // that fell outside the box.
        EXPECT_EQ(verificacao::ForaDaCaixa(palavras, caixa, valor), std::vector<std::string>{}) << valor;
    }
}

TEST_F(DAMDFE, MaximoTodosOsTextosNasSuasCaixas)
{
    // Every text at the longest its field takes: each printed whole inside
    // its own box, on every page.
    auto m = MDFeRodoviario();
    // Builds a text of the given length from a label. A different label per field lets a failure
    // be traced to the field it came from.
    auto longo = verificacao::TextoLongo;
    m->emit.xNome = longo("EMITENTE", 60);
    m->emit.xFant = longo("FANTASIA", 60);
    verificacao::EnderecoLongo(m->emit.enderEmit);
    m->emit.enderEmit.fone = "119999988888";
    m->emit.enderEmit.email = longo("CORREIO", 60);
    // The site belongs to the printer and not to the manifest, so it is set on p.
    p.Site = longo("SITIO", 60);
    m->Ide.infMunCarrega.Items(0).xMunCarrega = longo("CARREGA", 60);
    m->infDoc.infMunDescarga.Items(0).xMunDescarga = longo("DESCARGA", 60);
    auto& seg = m->seg.Items(0);
    seg.xSeg = longo("SEGURADORA", 30);
    seg.nApol = "APOLICE9876543210123";
    seg.aver.Items(0).nAver = longo("AVERBACAO", 40);
    m->rodo.veicTracao.condutor.Items(0).xNome = longo("CONDUTOR", 60);
    m->rodo.infANTT.valePed.disp.Items(0).nCompra = "COMPRA98765432101234";
    auto& peri = m->infDoc.infMunDescarga.Items(0).infCTe.Items(0).peri.Items(0);
    peri.xNomeAE = longo("PERIGOSO", 150);
    peri.xClaRisco = longo("RISCO", 40);
    peri.qTotProd = longo("TOTAL", 20);
    // These 5000 characters push the report past one page, which the page count check below
    // depends on, so that boxes on later pages are covered too.
    m->infAdic.infCpl = longo("COMPLEMENTAR", 5000);
    const auto copia = verificacao::Previa(p, [&] { p.ImprimirDAMDFe(m.get()); });
    ASSERT_GT(copia.pageCount(), 1);
    p.ImprimirDAMDFePDF(m.get());
    // The path is read after printing because ArquivoPDF names the file written last.
    EXPECT_EQ(verificacao::TextosForaDasCaixasPDF(copia, p.ArquivoPDF()), std::vector<std::string>{});
}

TEST_F(DAMDFE, UFInvalidaAindaImprime)
{
    // A state code no table knows, through the component: the DAMDFE prints
    // the states as they stand, without a consultation address.
    auto m = MDFeRodoviario(322);
    m->Ide.cUF = 99;
    m->Ide.UFIni = "XX";
    m->emit.enderEmit.UF = "ZZ";
    TFiscMDFe componente;
    // First confirms that the component really throws for state code 99. The print below has to
    // succeed in spite of that.
    EXPECT_THROW(componente.GetURLConsulta(99, m->Ide.tpAmb), std::exception);
    p.FiscMDFe = nullptr;
    p.SetFiscMDFe(&componente);
    // The manifest is passed directly, but the printer stays linked to the component, so the
    // failing address lookup is within its reach.
    p.ImprimirDAMDFePDF(m.get());
    const fs::path pdf = pasta / (m->infMDFe.Id.substr(4) + "-mdfe.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    const std::string texto = reporttest::pdfText(pdf);
    for (const char* s : {"000.000.322", "XX", "ZZ"})
        EXPECT_TRUE(Contem(texto, s)) << s;
}

