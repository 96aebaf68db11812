// Consultation and voiding messages: consSitCTe and inutCTe written and
// validated against the 4.00 and 3.00 schemas (the voiding signed and
// checked by xmlsec1), their field rules, and stored voidings read back.
#include "fiscal/cte/fdlConsSitCTe.h"
#include "fiscal/cte/fdlInutCTe.h"
#include "fiscal/cte/fdlRetInutCTe.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscSSLXml.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"

#include <gtest/gtest.h>

namespace {

using namespace fisc;
using namespace fisc::cte;

// Hour, minute and second default to zero, so Data(2024, 3, 10) is midnight of that day.
trandor::DateTime Data(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return trandor::DateTime{trandor::Date{a, m, d}, trandor::Time{h, mi, s}};
}

std::string Schema(const std::string& pacote, const std::string& nome)
{
    return (trandor::test::schemasDir() / pacote / nome).string();
}

// The builder works out the last digit as a check digit. That is why the consultation test can
// spoil the key by touching only that digit.
const std::string kChave = MontarChaveAcesso(35, "12345678000195", 1, Data(2024, 3, 10), 1234, 1, 20001234, 57);

// Looks for a fragment, not the whole alert, so the expected text may leave out whatever else the
// generator puts in the same entry.
bool TemAlerta(const TGerador& g, const std::string& texto)
{
    for (const auto& a : g.ListaDeAlertas)
        if (a.find(texto) != std::string::npos) return true;
    return false;
}

TEST(ConsSitCTe, ValidaNosSchemasEEscreveSoOsDigitosDaChave)
{
    // Folder and version travel as a pair because the folder can't be derived from the version:
    // 4.00 goes with PL_CTe_400, but 3.00 with PL_CTe_300a.
    struct Caso {
        std::string pacote, versao;
    };
    for (const Caso& c : {Caso{"PL_CTe_400", "4.00"}, Caso{"PL_CTe_300a", "3.00"}}) {
        TConsSitCTe cons;
        cons.tpAmb = TdfeTipoAmbiente::taHomologacao;
        // The key goes in split into groups, while the check below expects the bare digits of
        // kChave. Writing the field as it was given would fail here.
        cons.chCTe = FormatarChaveAcessoGrupos(kChave);
        cons.Versao = c.versao;
        EXPECT_TRUE(cons.GerarXML()) << ::testing::PrintToString(cons.Gerador.ListaDeAlertas);
        const std::string& x = cons.Gerador.ArquivoFormatoXML;
        EXPECT_NE(x.find("<chCTe>" + kChave + "</chCTe>"), std::string::npos) << x;
        EXPECT_NE(x.find("<xServ>CONSULTAR</xServ>"), std::string::npos);
        std::string msg;
        EXPECT_TRUE(ValidarXmlSchema(x, Schema(c.pacote, "consSitCTe_v" + c.versao + ".xsd"), msg)) << msg << x;
    }
    TConsSitCTe ruim;
    ruim.Versao = "4.00";
    std::string chave = kChave;
    // Moves the check digit one up, with 9 wrapping to 0. The key keeps its length and stays all
    // digits, so the check digit is the one thing wrong with it.
    chave.back() = chave.back() == '9' ? '0' : static_cast<char>(chave.back() + 1);
    ruim.chCTe = chave;
    EXPECT_FALSE(ruim.GerarXML());
    EXPECT_TRUE(TemAlerta(ruim.Gerador, "Chave do CTe inválida"));
    // A failed generation still leaves the whole document behind, with the bad key in it. The
    // return value and the alerts tell the caller, not an empty text.
    EXPECT_NE(ruim.Gerador.ArquivoFormatoXML.find("<chCTe>" + chave + "</chCTe>"), std::string::npos);
}

// The values are raw on purpose: a four-digit year, a punctuated CNPJ, accents, a line break and
// repeated spaces. The tests below check what GerarXML makes of them.
void Preencher(TinutCTe& i, const std::string& versao)
{
    i.tpAmb = TdfeTipoAmbiente::taHomologacao;
    i.cUF = 35;
    i.ano = 2024;
    i.CNPJ = "12.345.678/0001-95";
    i.modelo = 57;
    i.serie = 1;
    i.nCTIni = 10;
    i.nCTFin = 20;
    i.xJust = "Numeração pulada\r\npor falha   do sistema";
    i.Versao = versao;
}

TEST(InutCTe, AssinadoConferidoEValidoNos300E400)
{
    for (const char* versao : {"4.00", "3.00"}) {
        SCOPED_TRACE(versao);
        TinutCTe i;
        Preencher(i, versao);
        EXPECT_TRUE(i.GerarXML()) << ::testing::PrintToString(i.Gerador.ListaDeAlertas);
        // The pieces are ID, state 35, the CNPJ without punctuation, model 57, the series padded
        // to three digits and both numbers padded to nine, 41 characters in all. Both versions
        // expect the same text.
        EXPECT_EQ(i.ID, "ID35" "12345678000195" "57" "001" "000000010" "000000020");
        // GerarXML changes the object itself: the 2024 set by Preencher is 24 afterwards, not only
        // in the written text.
        EXPECT_EQ(i.ano, 24);
        const std::string& x = i.Gerador.ArquivoFormatoXML;
        EXPECT_NE(x.find("<ano>24</ano>"), std::string::npos);
        // The accents are dropped, the line break becomes a semicolon and the three spaces shrink
        // to one.
        EXPECT_NE(x.find("<xJust>Numeracao pulada;por falha do sistema</xJust>"), std::string::npos) << x;
        // The request is signed here by the test's signer, outside TinutCTe. The schema check and
        // the reading back below both use this signed text.
        const std::string assinado = cte_teste::Assinador().Assinar(x, "inutCTe", "infInut");
        EXPECT_TRUE(cte_teste::Assinador().Xmlsec1(assinado, "infInut"));
        std::string msg;
        const std::string pacote = std::string(versao) == "4.00" ? "PL_CTe_400" : "PL_CTe_300a";
        EXPECT_TRUE(ValidarXmlSchema(assinado, Schema(pacote, std::string("inutCTe_v") + versao + ".xsd"), msg))
            << msg << assinado;

        // Read back from the signed request.
        TinutCTe lido;
        EXPECT_TRUE(lido.LerXMLFromString(assinado));
        EXPECT_EQ(lido.ID, i.ID);
        EXPECT_EQ(lido.Versao, versao);
        EXPECT_EQ(lido.nCTFin, 20);
        EXPECT_EQ(lido.CNPJ, "12345678000195");
        EXPECT_EQ(lido.signature.URI, "#" + i.ID);
        EXPECT_FALSE(lido.signature.SignatureValue.empty());
        // The text holds a request and no answer, so the answer part keeps its zero status.
        EXPECT_EQ(lido.RetInutCTe.cStat, 0);
    }
}

TEST(InutCTe, RegrasDosCampos)
{
    TinutCTe a;
    Preencher(a, "4.00");
    // A year already given with two digits must pass through unchanged, where 2024 would be cut to
    // 24.
    a.ano = 24;
    a.nCTIni = 20;
    a.nCTFin = 10;
    EXPECT_FALSE(a.GerarXML());
    EXPECT_TRUE(TemAlerta(a.Gerador, "O numero final não pode ser menor que o inicial"));
    EXPECT_NE(a.Gerador.ArquivoFormatoXML.find("</inutCTe>"), std::string::npos);
    EXPECT_NE(a.Gerador.ArquivoFormatoXML.find("<ano>24</ano>"), std::string::npos);

    // Two faults at once: a four-digit CNPJ, which spoils the ID, and a state code 99. Both alerts
    // are expected from one run, so generation must not stop at the first.
    TinutCTe b;
    Preencher(b, "4.00");
    b.CNPJ = "1234";
    b.cUF = 99;
    EXPECT_FALSE(b.GerarXML());
    EXPECT_TRUE(TemAlerta(b.Gerador, "ID de inutilização inválido"));
    EXPECT_TRUE(TemAlerta(b.Gerador, "Código IBGE da UF"));
}

// The Id here is built from the protocol number, unlike the request's ID, and there is no xJust.
// The combined reading further down depends on both differences.
const std::string kRet102 =
    R"(<retInutCTe xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00"><infInut Id="ID135240000011111">)"
    "<tpAmb>2</tpAmb><verAplic>SP-CTe</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo>"
    "<cUF>35</cUF><ano>24</ano><CNPJ>12345678000195</CNPJ><mod>57</mod><serie>1</serie><nCTIni>10</nCTIni>"
    "<nCTFin>20</nCTFin><dhRecbto>2024-03-16T09:15:30-03:00</dhRecbto><nProt>135240000011111</nProt></infInut></retInutCTe>";

TEST(RetInutCTe, SoCom102LeAFaixa)
{
    TRetInutCTe r;
    r.Leitor.Arquivo = kRet102;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.cStat, 102);
    EXPECT_EQ(r.nProt, "135240000011111");
    EXPECT_EQ(r.nCTIni, 10);
    EXPECT_EQ(r.Modelo, 57);
    EXPECT_EQ(r.dhRecbto, Data(2024, 3, 16, 9, 15, 30));

    std::string rejeicao = kRet102;
    // "<cStat>102" is 10 characters long, so only the status changes. Protocol, CNPJ and range are
    // still in the text, and the empty fields below show that the reader skipped them because of
    // the status.
    rejeicao.replace(rejeicao.find("<cStat>102"), 10, "<cStat>241");
    TRetInutCTe n;
    n.Leitor.Arquivo = rejeicao;
    ASSERT_TRUE(n.LerXml());
    EXPECT_EQ(n.cStat, 241);
    EXPECT_EQ(n.nProt, "");
    EXPECT_EQ(n.nCTIni, 0);
    EXPECT_EQ(n.CNPJ, "");

    TRetInutCTe vazio;
    vazio.Leitor.Arquivo = "<outra/>";
    EXPECT_FALSE(vazio.LerXml());
}

TEST(InutCTe, LeProcessadoEResposta)
{
    TinutCTe pedido;
    Preencher(pedido, "4.00");
    // Has to run before the text is joined below, since it fills ArquivoFormatoXML. The request is
    // left unsigned, which the reader accepts.
    pedido.GerarXML();
    const std::string proc = R"(<procInutCTe xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00">)" +
                             pedido.Gerador.ArquivoFormatoXML + kRet102 + "</procInutCTe>";
    TinutCTe i;
    ASSERT_TRUE(i.LerXMLFromString(proc));
    EXPECT_EQ(i.ID, "ID35" "12345678000195" "57" "001" "000000010" "000000020");
    EXPECT_EQ(i.xJust, "Numeracao pulada;por falha do sistema");
    EXPECT_EQ(i.RetInutCTe.cStat, 102);
    EXPECT_EQ(i.RetInutCTe.nProt, "135240000011111");
    // In a combined text the answer takes the request's ID and its justification, replacing its
    // own Id built from the protocol.
    EXPECT_EQ(i.RetInutCTe.Id, i.ID);
    EXPECT_EQ(i.RetInutCTe.xJust, "Numeracao pulada;por falha do sistema");

    // With the answer alone there is no request to take from, so the outer ID and environment come
    // from the answer and the ID is the one built from the protocol.
    TinutCTe so;
    ASSERT_TRUE(so.LerXMLFromString(kRet102));
    EXPECT_EQ(so.ID, "ID135240000011111");
    EXPECT_EQ(so.tpAmb, TdfeTipoAmbiente::taHomologacao);
    EXPECT_EQ(so.RetInutCTe.nCTFin, 20);

    TinutCTe nada;
    EXPECT_FALSE(nada.LerXMLFromString("<html>nada</html>"));
}

}  // namespace
