// Reading NF-e files: the fields a CT-e is built from, out of an issuer's
// nfeProc; hostile or broken files refused with their reason and counted.
#include <gtest/gtest.h>

#include <filesystem>

#include "fiscal/nfe/FiscNFe.h"
#include "tests/fiscal/nfe/NFeFixtures.h"
#include "tests/support/TempDir.h"

using fisc::nfe::TNFe;
using fisc::nfe::TNotasFiscais;
using trandor::Currency;
namespace fx = trandor::test::nfe;

namespace {
// Reads Brazilian notation, with a comma before the decimals: "5432,10". The result of parse is
// dereferenced without a check, so pass only literals that are valid amounts.
Currency C(const char* t) { return *Currency::parse(t); }
} // namespace

TEST(FiscNFe, LeOsCamposDeUmNfeProcDoEmitente)
{
    fx::NFe n;
    n.retirada = n.entrega = true;
    n.prods = {{"Parafuso sextavado", "CX", "12.0000"}, {"Porca M8", "UN", "250.5000"}};
    // The fixture's text goes through the reader in one call, and the expectations below repeat
    // the fixture's defaults. Changing a default in NFeFixtures.h therefore changes what this test
    // must expect.
    const TNFe r = fisc::nfe::LerNFe(fx::Xml(n));

    EXPECT_EQ(r.Chave(), n.chave());
    EXPECT_EQ(r.ChaveProtocolo(), n.chave());
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.nNF, 1001);
    // Comes from the protocol's dhRecbto, 2026-12-10T09:15:20-03:00, cut to the date and turned to
    // day/month/year. The issue date falls on the same day, so this line alone does not tell the
    // two apart.
    EXPECT_EQ(r.DataRecbto(), "10/12/2026");
    EXPECT_EQ(r.emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(r.emit.xNome, "Indústria Ação Ltda");
    EXPECT_EQ(r.emit.xFant, "Ação");
    EXPECT_EQ(r.emit.IE, "110042490114");
    EXPECT_EQ(r.emit.ender.cMun, 3550308);
    EXPECT_EQ(r.emit.ender.CEP, "01001000");
    EXPECT_EQ(r.emit.ender.fone, "1133334444");
    EXPECT_EQ(r.dest.CNPJCPF, "44555666000181");
    EXPECT_EQ(r.dest.ender.xPais, "Brasil");
    ASSERT_TRUE(r.temRetirada);
    EXPECT_EQ(r.retirada.xCpl, "Galpão 3");
    EXPECT_EQ(r.retirada.cMun, 3509502);
    ASSERT_TRUE(r.temEntrega);
    EXPECT_EQ(r.entrega.UF, "RJ");
    ASSERT_EQ(r.det.size(), 2u);
    EXPECT_EQ(r.det[1].xProd, "Porca M8");
    EXPECT_EQ(r.det[1].uCom, "UN");
    // Amounts are compared by value and not by text: the file says "250.5000" and the literal
    // "250,5".
    EXPECT_EQ(r.det[1].qCom, C("250,5"));
    EXPECT_EQ(r.vNF, C("5432,10"));
    EXPECT_EQ(r.modFrete, 0);
    EXPECT_EQ(r.vServ, C("350"));
    EXPECT_EQ(r.vBCRet, C("350"));
    EXPECT_EQ(r.vICMSRet, C("42"));
    ASSERT_EQ(r.vol.size(), 1u);
    EXPECT_EQ(r.vol[0].qVol, C("10"));
    EXPECT_EQ(r.vol[0].esp, "CAIXA");
    EXPECT_EQ(r.vol[0].pesoL, C("100"));
    EXPECT_EQ(r.vol[0].pesoB, C("120"));
    EXPECT_EQ(r.PesoCarga(), C("100"));
}

TEST(FiscNFe, PesoDaCargaPorVolumeLiquidoSenaoBruto)
{
    // Each volume gives its net weight, or its gross weight when the net one is absent or zero,
    // and the results are added. In the third case the first volume has net 0.000 and gives 15.25,
    // the second gives 7, together 22.25. The quantity does not multiply: ten boxes of 100.000
    // still weigh 100. No weights or no volumes give 0.
    struct Caso {
        std::vector<fx::Vol> vols;
        const char* peso;
    } casos[] = {
        {{{"10", "CAIXA", "100.000", "120.000"}}, "100"},
        {{{"3", "", "", "80.500"}}, "80,5"},
        {{{"1", "PALETE", "0.000", "15.250"}, {"2", "CAIXA", "7.000", "9.000"}}, "22,25"},
        {{{"5", "FARDO", "", ""}}, "0"},
        {{}, "0"},
    };
    for (const auto& c : casos) {
        fx::NFe n;
        n.vols = c.vols;
        EXPECT_EQ(fisc::nfe::LerNFe(fx::Xml(n)).PesoCarga(), C(c.peso)) << c.peso;
    }
}

TEST(FiscNFe, NFeSemProtocoloUsaAChaveDoId)
{
    fx::NFe n;
    n.protocolo = false;
    n.emit.doc = "12345678909";   // a natural person issuing
    std::string xml = fx::Xml(n);
    // the bare NFe, as an issuer's own copy before authorisation
    const auto ini = xml.find("<NFe "), fim = xml.find("</NFe>") + 6;
    // Cuts from the opening NFe tag to just past the closing one, whose six characters are what
    // the + 6 adds, so neither the nfeProc wrapper nor its namespace declaration is passed on.
    const TNFe r = fisc::nfe::LerNFe(xml.substr(ini, fim - ini));
    // chNFe is filled from the protocol alone and stays empty here; ChaveProtocolo then falls back
    // to the key in the Id of infNFe.
    EXPECT_TRUE(r.chNFe.empty());
    EXPECT_EQ(r.ChaveProtocolo(), n.chave());
    EXPECT_EQ(r.emit.CNPJCPF, "12345678909");
    EXPECT_EQ(r.DataRecbto(), "");
}

TEST(FiscNFe, ArquivosRecusadosSaoContadosComOMotivo)
{
    trandor::test::TempDir pasta("trandor-nfe");
    const std::string boa = fx::Xml(fx::NFe{});
    struct Caso {
        const char* arquivo;
        std::string conteudo;
        const char* motivo;
    } casos[] = {
        {"a-entidade.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe1\">&x;</infNFe></NFe></nfeProc>",
         "DOCTYPE"},
        {"b-bomba.xml",
         "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><a>&b;</a>", "DOCTYPE"},
        {"c-entidade-solta.xml", "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\">&x;</nfeProc>", "XML inválido"},
        {"d-cte.xml", "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe><infCte Id=\"CTe1\"/></CTe></cteProc>",
         "não é um XML de NF-e"},
        {"e-sem-namespace.xml", "<nfeProc><NFe><infNFe Id=\"NFe1\" versao=\"4.00\"/></NFe></nfeProc>",
         "não é um XML de NF-e"},
        {"f-valor.xml", [&] {
             // The 18 is the length of "<vNF>5432.10</vNF>", so the whole element is swapped. It
             // depends on the fixture's default vNF; with another default, find would return npos
             // and replace would throw.
             std::string x = boa;
             x.replace(x.find("<vNF>5432.10</vNF>"), 18, "<vNF>5.432,10</vNF>");
             return x;
         }(),
         "Valor inválido em vNF"},
        {"g-grande.xml", std::string(fisc::nfe::kTamanhoMaximoNFe + 1, ' '), "limite"},
        {"h-boa.xml", boa, nullptr},
    };
    // The letters a to h make alphabetical order equal to the order of casos, which lets the loop
    // below match refusal i with case i. A new refused case needs a name that keeps this order.
    for (const auto& c : casos)
        trandor::test::writeFile(pasta / c.arquivo, c.conteudo);
    trandor::test::writeFile(pasta / "leia-me.txt", boa);          // not an .xml file
    std::filesystem::create_directory(pasta / "sub.xml");           // a folder is not a file
    trandor::test::writeFile(pasta / "sub.xml" / "outra.xml", boa); // sub-folders are not read

    TNotasFiscais notas;
    EXPECT_EQ(notas.LoadFromFolder(pasta.path()), 1);
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas.Items(0)->NomeArq, (pasta / "h-boa.xml").string());
    ASSERT_EQ(notas.Recusados().size(), 7u);
    // Stops at the seven refused cases. The eighth is the good file, whose motivo is a null
    // pointer and must not reach find.
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(notas.Recusados()[i].arquivo.filename(), casos[i].arquivo);
        EXPECT_NE(notas.Recusados()[i].motivo.find(casos[i].motivo), std::string::npos)
            << casos[i].arquivo << ": " << notas.Recusados()[i].motivo;
    }
    // Clear has to empty both lists, the loaded documents and the refusals, or the next folder's
    // count would include old ones.
    notas.Clear();
    EXPECT_EQ(notas.Count(), 0);
    EXPECT_TRUE(notas.Recusados().empty());
}
