// A stored MDF-e as another issuer's program and the authority write it
// (laid out on lines, accents, a payment component and the advance at 0.00,
// two unloading documents, insurance with two endorsements, the load's
// places, its supplementary QR code), read into the model and written again:
// the written document holds every field of the stored one with the same
// text, and still validates against the authority's schemas (the document,
// its processed wrapper and its road modal).
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/fdlMDFeR.h"
#include "fiscal/mdfe/fdlMDFeW.h"
#include "tests/support/TempDir.h"
#include "tests/support/fiscal/CamposXml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace fisc;
using namespace fisc::mdfe;

std::string Documento(const std::string& nome)
{
    std::ifstream f(std::string(TRANDOR_SOURCE_DIR) + "/tests/fiscal/mdfe/documentos/" + nome, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Schema(const std::string& nome) { return (trandor::test::schemasDir() / "PL_MDFe_300b" / nome).string(); }

// The road modal inside infModal with the MDF-e namespace of its own.
std::string Modal(const std::string& xml)
{
    auto p = xml.find("<infModal ");
    if (p == std::string::npos) return {};
    p = xml.find('>', p) + 1;
    const auto q = xml.find("</infModal>", p);
    std::string modal = Trim(xml.substr(p, q - p));
    modal.insert(modal.find_first_of(" >"), std::string(" xmlns=\"") + kNameSpaceMDFe + "\"");
    return modal;
}

} // namespace

TEST(MDFeLido, EscritoDeNovoGuardaCadaCampoEValida)
{
    const std::string original = Documento("mdfeProc-rodoviario-300.xml");
    ASSERT_FALSE(original.empty());
    std::string msg;
    ASSERT_TRUE(ValidarXmlSchema(original, Schema("procMDFe_v3.00.xsd"), msg)) << msg;

    TMDFe m;
    TMDFeR r(m);
    r.Leitor.Arquivo = original;
    ASSERT_TRUE(r.LerXml());
    TMDFeW w(m);
    w.GerarXml();
    const std::string escrito = w.Gerador.ArquivoFormatoXML;

    EXPECT_EQ(trandor::test::DiferencasDeCampos(original, escrito), "");
    EXPECT_TRUE(ValidarXmlSchema(escrito, Schema("procMDFe_v3.00.xsd"), msg)) << msg;
    EXPECT_TRUE(ValidarXmlSchema(Modal(escrito), Schema("mdfeModalRodoviario_v3.00.xsd"), msg)) << msg;
}
