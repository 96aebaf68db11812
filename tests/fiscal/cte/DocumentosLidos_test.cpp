// Stored documents as other issuers and the authority write them (laid out
// on several lines, accents, foreign addresses, optional groups carried with
// zeros), read into the model and written again: the written document holds
// every field of the stored one with the same text, and still validates
// against the authority's schemas. This is what a reprint or an e-mail of a
// stored CT-e, CT-e 3.00 or CT-e OS is made from.
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/fdlCTeR.h"
#include "fiscal/cte/fdlCTeW.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/CamposXml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace fisc;
using namespace fisc::cte;

std::string Documento(const std::string& nome)
{
    std::ifstream f(std::string(TRANDOR_SOURCE_DIR) + "/tests/fiscal/cte/documentos/" + nome, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Pacote(const std::string& pacote) { return (trandor::test::schemasDir() / pacote).string(); }

// The modal element inside infModal with the CT-e namespace of its own, as
// the authority validates it against the modal's schema.
std::string Modal(const std::string& xml)
{
    auto p = xml.find("<infModal ");
    if (p == std::string::npos) return {};
    p = xml.find('>', p) + 1;
    const auto q = xml.find("</infModal>", p);
    std::string modal = Trim(xml.substr(p, q - p));
    modal.insert(modal.find_first_of(" >"), std::string(" xmlns=\"") + kNameSpaceCTe + "\"");
    return modal;
}

std::string LerEEscrever(const std::string& xml, TCTe& cte)
{
    TCTeR r(cte);
    r.Leitor.Arquivo = xml;
    EXPECT_TRUE(r.LerXml());
    TCTeW w(cte);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

struct TDocumentoLido {
    std::string arquivo;
    std::string pacote;
    std::string schemaProc;
    std::string schemaModal;  // empty: no infModal
};

void PrintTo(const TDocumentoLido& c, std::ostream* os) { *os << c.arquivo; }

class DocumentoLido : public ::testing::TestWithParam<TDocumentoLido> {};

} // namespace

TEST_P(DocumentoLido, EscritoDeNovoGuardaCadaCampoEValida)
{
    const auto& c = GetParam();
    const std::string original = Documento(c.arquivo);
    ASSERT_FALSE(original.empty()) << c.arquivo;
    std::string msg;
    ASSERT_TRUE(ValidarXmlSchema(original, Pacote(c.pacote) + "/" + c.schemaProc, msg)) << msg;

    TCTe cte;
    const std::string escrito = LerEEscrever(original, cte);
    EXPECT_EQ(trandor::test::DiferencasDeCampos(original, escrito), "");
    EXPECT_TRUE(ValidarXmlSchema(escrito, Pacote(c.pacote) + "/" + c.schemaProc, msg)) << msg;
    if (!c.schemaModal.empty()) {
        EXPECT_TRUE(ValidarXmlSchema(Modal(escrito), Pacote(c.pacote) + "/" + c.schemaModal, msg)) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, DocumentoLido,
    ::testing::Values(
        // Laid out on lines (CR LF and tabs), accents, a component, vTotTrib,
        // vCred and the ICMS of the destination's state at 0.00, the
        // technical responsible's CSRT.
        TDocumentoLido{"cteProc-rodoviario-400.xml", "PL_CTe_400", "procCTe_v4.00.xsd",
                       "cteModalRodoviario_v4.00.xsd"},
        // On one line, a receiver abroad ("Exterior", "EX", country 370),
        // a paper invoice with its zero taxes, the signature with the "ds:"
        // prefix.
        TDocumentoLido{"cteProc-exportacao-300.xml", "PL_CTe_300a", "procCTe_v3.00.xsd",
                       "cteModalRodoviario_v3.00.xsd"},
        // vTotTrib, the five federal taxes and a referenced document's value
        // at 0.00.
        TDocumentoLido{"cteOSProc-fretamento-400.xml", "PL_CTe_400", "procCTeOS_v4.00.xsd",
                       "cteModalRodoviarioOS_v4.00.xsd"}),
    [](const auto& info) {
        std::string n;
        for (char ch : info.param.arquivo)
            if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
        return n;
    });

// A line break inside the observations, in each form issuers write it: the
// model holds the break (a reprint shows two lines) and the document written
// again has it where it was, not "; ". The authority's schema takes no line
// break in these texts, so the schema verdict is not what this case checks.
TEST(DocumentoLido, QuebraDeLinhaNaObservacaoVoltaComoEstava)
{
    const std::string base = Documento("cteProc-rodoviario-400.xml");
    const std::string antes = "Mercadoria frágil.  Empilhamento";
    ASSERT_NE(base.find(antes), std::string::npos);
    struct Caso {
        const char* quebra;
        const char* lida;
    } casos[] = {
        {"\n", "\n"}, {"\r\n", "\r\n"}, {"&#10;", "\n"}, {"&#13;&#10;", "\r\n"}, {"&#xA;", "\n"}, {"&#xD;&#xA;", "\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quebra);
        const std::string original =
            SubstituirTodos(base, antes, std::string("Mercadoria frágil.") + c.quebra + "Empilhamento");
        TCTe cte;
        const std::string escrito = LerEEscrever(original, cte);
        const std::string lida = std::string("Mercadoria frágil.") + c.lida + "Empilhamento";
        EXPECT_EQ(cte.compl_.xObs.substr(0, lida.size()), lida);
        EXPECT_EQ(trandor::test::DiferencasDeCampos(original, escrito), "");
        EXPECT_EQ(escrito.find("frágil.;"), std::string::npos);
    }
}

// What the program changes after reading is written as the program writes
// its own documents (accents taken out, a zero left out); what it did not
// change keeps the document's text.
TEST(DocumentoLido, CampoMudadoDepoisDaLeituraVaiComOValorNovo)
{
    const std::string original = Documento("cteProc-rodoviario-400.xml");
    TCTe cte;
    TCTeR r(cte);
    r.Leitor.Arquivo = original;
    ASSERT_TRUE(r.LerXml());
    cte.rem.xNome = "Indústria Nova Ltda";
    cte.imp.vTotTrib = trandor::Currency::fromInt(12);
    cte.imp.ICMS.ICMS90.vCred = trandor::Currency::fromInt(5);
    cte.vPrest.Comp.Items(3).xNome = "TRT";
    cte.compl_.ObsCont.Items(1).xCampo = "Observação nova";
    TCTeW w(cte);
    w.GerarXml();
    const auto campos = trandor::test::CamposXml(w.Gerador.ArquivoFormatoXML);
    const std::string inf = "cteProc/CTe[1]/infCte[1]/";
    EXPECT_EQ(campos.at(inf + "rem[1]/xNome[1]"), "Industria Nova Ltda");
    EXPECT_EQ(campos.at(inf + "rem[1]/xFant[1]"), "Metalúrgica Araucária");
    EXPECT_EQ(campos.at(inf + "imp[1]/vTotTrib[1]"), "12.00");
    EXPECT_EQ(campos.at(inf + "imp[1]/ICMS[1]/ICMS90[1]/vCred[1]"), "5.00");
    EXPECT_EQ(campos.at(inf + "imp[1]/ICMS[1]/ICMS90[1]/pRedBC[1]"), "20.00");
    // The component the document carried at zero stays, with its new name.
    EXPECT_EQ(campos.at(inf + "vPrest[1]/Comp[4]/xNome[1]"), "TRT");
    EXPECT_EQ(campos.at(inf + "vPrest[1]/Comp[4]/vComp[1]"), "0.00");
    EXPECT_EQ(campos.at(inf + "compl[1]/ObsCont[2]@xCampo"), "Observacao nova");
    EXPECT_EQ(campos.at(inf + "compl[1]/ObsCont[1]@xCampo"), "Pedido de compra");
}
