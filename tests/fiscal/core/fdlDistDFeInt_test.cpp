// The distribution request distDFeInt (query forms, NSU padding, key alerts)
// and the answer retDistDFeInt (docZip unpacked with a size cap, unknown
// schemas, itens averbados, decoded names).
#include "fiscal/core/fdlDistDFeInt.h"
#include "fiscal/core/fdlRetDistDFeInt.h"

#include "common/Base64.h"
#include "fiscal/core/fdlAuxiliar.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace fisc;

namespace {

// The 43 digits of base get their check digit from DigitoChaveAcesso, which fills dv by reference,
// so the key has 44 characters and its digit always agrees with the base.
const std::string kChave = [] {
    const std::string base = "3524031234567800019557001000000001100000001";
    int dv = 0;
    DigitoChaveAcesso(base, dv);
    return base + std::to_string(dv);
}();

// Window bits of 15 + 16 make zlib write a gzip header and trailer instead of the zlib ones.
std::string Gzip(const std::string& dados) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, because the bound depends on its settings. With
    // that much room a single Z_FINISH call can take the whole input, and the resize to total_out
    // then cuts the unused tail.
    std::string out(deflateBound(&z, static_cast<uLong>(dados.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = static_cast<uInt>(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string Ret(const std::string& docs) {
    return "<retDistDFeInt versao=\"1.00\"><tpAmb>2</tpAmb><cStat>138</cStat><xMotivo>ok</xMotivo>"
           "<ultNSU>1</ultNSU><maxNSU>2</maxNSU><loteDistDFeInt>" + docs + "</loteDistDFeInt></retDistDFeInt>";
}

// Packs in the order the reader has to undo: gzip first, then base64. The NSU is the same for each
// document built here.
std::string Doc(const std::string& schema, const std::string& xml) {
    return "<docZip NSU=\"000000000000001\" schema=\"" + schema + "\">" + trandor::base64Encode(Gzip(xml)) + "</docZip>";
}

} // namespace

TEST(DistDFeInt, FormasDaConsulta) {
    struct Caso { std::string nsu, ult, chave, grupo, esperado; bool ok; };
    // The first row sets both numbers and expects NSU to win over ultNSU. An ultNSU that is empty,
    // not numeric or too large falls back to fifteen zeros. A key one digit short is still
    // written, but GerarXML returns false.
    const std::vector<Caso> casos = {
        {"123", "77", "", "", "<consNSU><NSU>000000000000123</NSU></consNSU>", true},
        {"", "", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>", true},
        {"", "3000000000", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>", true},
        {"", "abc", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>", true},
        {"", "", kChave, "", "<consChCTe><chCTe>" + kChave + "</chCTe></consChCTe>", true},
        {"", "", kChave.substr(1), "", "<consChCTe><chCTe>", false},
        {"", "5", "", "cteDadosMsg", "<cteDadosMsg><distDFeInt", true},
    };
    for (const auto& c : casos) {
        // The last argument is true just when no wrapping group is given, and the check on
        // cUFAutor below expects that element in exactly those cases.
        TDistDFeInt d("1.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", c.grupo, "consChCTe", "chCTe",
                      c.grupo.empty());
        d.tpAmb = TdfeTipoAmbiente::taHomologacao;
        d.cUFAutor = 35;
        d.CNPJCPF = "12345678000195";
        d.NSU = c.nsu;
        d.ultNSU = c.ult;
        d.Chave = c.chave;
        EXPECT_EQ(d.GerarXML(), c.ok) << c.esperado;
        const std::string& x = d.Gerador.ArquivoFormatoXML;
        EXPECT_NE(x.find(c.esperado), std::string::npos) << x;
        EXPECT_EQ(x.find("<cUFAutor>") != std::string::npos, c.grupo.empty()) << x;
    }
    // 2147483647 is the largest signed 32-bit value and is padded to fifteen digits; one more no
    // longer fits and gives all zeros.
    EXPECT_EQ(NSUComZeros("2147483647"), "000002147483647");
    EXPECT_EQ(NSUComZeros("2147483648"), "000000000000000");
}

TEST(RetDistDFeInt, ItensLidosEBombaRecusada) {
    TRetDistDFeInt r("CTe");
    // Two documents in one batch: a summary with a CPF and an escaped ampersand in the name, then
    // an event whose itensAverbados group repeats.
    r.Leitor.Arquivo = Ret(Doc("resCTe_1.00.xsd", "<resCTe><chCTe>" + kChave + "</chCTe><CPF>12345678909</CPF>"
                                                  "<xNome>Jos\xC3\xA9 &amp; Filhos</xNome><vNF>10.50</vNF>"
                                                  "<cSitNFe>3</cSitNFe></resCTe>") +
                           Doc("procEventoCTe_4.00.xsd",
                               "<procEventoCTe><eventoCTe><infEvento Id=\"ID610130" + kChave + "01\"><tpEvento>"
                               "610130</tpEvento><detEvento versaoEvento=\"4.00\"><itensAverbados><nItem>1</nItem>"
                               "</itensAverbados><itensAverbados><nItem>2</nItem></itensAverbados></detEvento>"
                               "</infEvento></eventoCTe></procEventoCTe>"));
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.docZip.Count(), 2);
    EXPECT_EQ(r.docZip[0].resDFe.chDFe, kChave);
    EXPECT_EQ(r.docZip[0].resDFe.CNPJCPF, "12345678909");
    EXPECT_EQ(r.docZip[0].resDFe.xNome, "Jos\xC3\xA9 & Filhos");
    EXPECT_EQ(r.docZip[0].resDFe.vNF, *trandor::Currency::parseDot("10.50"));
    // rfind from position 0 can match only at the start, so this is a prefix test. The packed text
    // had no XML declaration; the reader puts one in front.
    EXPECT_EQ(r.docZip[0].XML.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resCTe>", 0), 0u);
    ASSERT_EQ(r.docZip[1].procEvento.detEvento.itensAverbados.Count(), 2);
    EXPECT_EQ(r.docZip[1].procEvento.detEvento.itensAverbados[1].nItem, 2);

    // An answer without any loteDistDFeInt is a normal empty result: LerXml returns true and the
    // list stays empty. A wrong root element gives false, not an exception.
    TRetDistDFeInt vazio("CTe");
    vazio.Leitor.Arquivo = "<retDistDFeInt versao=\"1.00\"><cStat>137</cStat></retDistDFeInt>";
    EXPECT_TRUE(vazio.LerXml());
    EXPECT_EQ(vazio.docZip.Count(), 0);
    TRetDistDFeInt semRaiz("CTe");
    semRaiz.Leitor.Arquivo = "<outro/>";
    EXPECT_FALSE(semRaiz.LerXml());

    // 64 MiB of zeros packs into a few kilobytes: refused at the cap, not inflated.
    TRetDistDFeInt bomba("CTe");
    bomba.Leitor.Arquivo = Ret(Doc("procCTe_4.00.xsd", std::string(64u << 20, '\0')));
    // A try block is used instead of EXPECT_THROW because the message is checked too. ADD_FAILURE
    // reports a call that returns normally.
    try {
        bomba.LerXml();
        ADD_FAILURE() << "sem erro";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("excede o limite"), std::string::npos) << e.what();
    }

    TRetDistDFeInt desconhecido("CTe");
    // The content is well formed, so the schema name alone causes the exception; an unknown schema
    // is not skipped.
    desconhecido.Leitor.Arquivo = Ret(Doc("procXYZ_1.00.xsd", "<x/>"));
    try {
        desconhecido.LerXml();
        ADD_FAILURE() << "sem erro";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não é um valor TSchemaDFe válido"), std::string::npos) << e.what();
    }
    // Two different stages fail here: the first text cannot be decoded, the second decodes well
    // but its bytes are not compressed data. Both end in std::runtime_error.
    EXPECT_THROW(DescompactarDocZip("não é base64!"), std::runtime_error);
    EXPECT_THROW(DescompactarDocZip(trandor::base64Encode("texto sem compactar")), std::runtime_error);
}
