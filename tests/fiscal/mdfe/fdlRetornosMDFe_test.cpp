// The MDF-e consultation requests, valid against their schemas, and the
// readers of the authority's answers over answers written in the shapes the
// schemas give them (checked against those schemas first).
#include "fiscal/mdfe/fdlConsSitMDFe.h"
#include "fiscal/mdfe/fdlRetConsSitMDFe.h"

#include <gtest/gtest.h>

#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/TempDir.h"

using namespace fisc;
using namespace fisc::mdfe;
using namespace mdfe_teste;

namespace {

// The leading space lets the attribute be glued straight after an element name, as in
// "<retConsSitMDFe" + kNs; without it the two names would run together and the text would not be
// XML.
const std::string kNs = std::string(" xmlns=\"") + kNameSpaceMDFe + "\"";

// Written without white space between elements, because the tests compare this text byte for byte
// with what the readers cut out of a larger answer. The protocol number is the same for every key,
// so two protocols differ only in chMDFe. The escaped ampersand in xMotivo lets a test tell the
// raw text from the decoded field.
std::string ProtMDFe(const std::string& chave)
{
    return "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe935260000000001\"><tpAmb>2</tpAmb>"
           "<verAplic>RS20261102</verAplic><chMDFe>" + chave + "</chMDFe>"
           "<dhRecbto>2026-11-02T08:16:05-03:00</dhRecbto><nProt>935260000000001</nProt>"
           "<digVal>hibCT5yBTuAmNHWMpBCdpZhi3D4=</digVal><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso do MDF-e &amp; cia</xMotivo></infProt></protMDFe>";
}

// comRetorno: with the authority's answer beside the request; the
// consultation answer's schema shows the request alone.
std::string ProcEvento(const std::string& chave, int nSeq, bool comRetorno = true)
{
    // The number goes in as plain decimal behind fixed digits, so nSeq has to stay between 1 and
    // 9. With 3 the Id ends in "03" and the answer's protocol is 935260000000013; a two-digit
    // number would make both one digit too long.
    const std::string seq = std::to_string(nSeq);
    return "<procEventoMDFe versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"ID110112" + chave + "0" + seq +
           "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + chave +
           "</chMDFe><dhEvento>2026-11-03T10:00:00-03:00</dhEvento><tpEvento>110112</tpEvento><nSeqEvento>" + seq +
           "</nSeqEvento><detEvento versaoEvento=\"3.00\"><evEncMDFe><descEvento>Encerramento</descEvento>"
           "<nProt>935260000000001</nProt><dtEnc>2026-11-03</dtEnc><cUF>31</cUF><cMun>3106200</cMun></evEncMDFe>"
           "</detEvento></infEvento></eventoMDFe>" +
           (comRetorno ? "<retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb>"
                         "<verAplic>RS1</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
                         "<chMDFe>" + chave + "</chMDFe><tpEvento>110112</tpEvento><nSeqEvento>" + seq +
                         "</nSeqEvento><dhRegEvento>2026-11-03T10:00:05-03:00</dhRegEvento><nProt>93526000000001" + seq +
                         "</nProt></infEvento></retEventoMDFe>"
                       : std::string()) +
           "</procEventoMDFe>";
}

// Builds the answer in schema order: status fields, protocol, events numbered 1 to eventos, then
// procInfraSA. With eventos at 0 no event is written.
std::string ConsultaSituacao(int cStat, const std::string& chave, int eventos, bool comRetorno = true)
{
    // Only the outer cStat follows the parameter; the one inside the protocol stays 100. A reader
    // that took the first cStat of the wrong group would therefore show 100 instead of, say, 132.
    std::string r = "<retConsSitMDFe" + kNs + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS20261102</verAplic><cStat>" +
                    std::to_string(cStat) + "</cStat><xMotivo>Situacao</xMotivo><cUF>35</cUF>" + ProtMDFe(chave);
    for (int i = 1; i <= eventos; ++i) r += ProcEvento(chave, i, comRetorno);
    r += "<procInfraSA><nProtDTe>935260000000009</nProtDTe><dhProt>2026-11-04T11:00:00-03:00</dhProt></procInfraSA>";
    return r + "</retConsSitMDFe>";
}

} // namespace

TEST(ConsultasMDFe, PedidosValidosNosSchemas)
{
    std::string msg;
    TConsSitMDFe sit;
    sit.tpAmb = TdfeTipoAmbiente::taHomologacao;
    sit.Versao = "3.00";
    // The key is given in its printed, grouped form, while the expected XML holds the bare key, so
    // GerarXML has to drop the separators itself.
    sit.chMDFe = FormatarChaveAcessoGrupos(Chave(58, 10));
    EXPECT_TRUE(sit.GerarXML());
    EXPECT_EQ(sit.Gerador.ArquivoFormatoXML, "<consSitMDFe" + kNs + " versao=\"3.00\"><tpAmb>2</tpAmb>"
                                             "<xServ>CONSULTAR</xServ><chMDFe>" + Chave(58, 10) + "</chMDFe></consSitMDFe>");
    EXPECT_TRUE(ValidarXmlSchema(sit.Gerador.ArquivoFormatoXML, Pacote() + "/consSitMDFe_v3.00.xsd", msg)) << msg;

    std::string errada = Chave(58, 10);
    // Changes only the check digit: 9 becomes 0, any other digit goes up by one. The rest of the
    // key stays the same, so the new last digit can't match it. The cast is needed because char
    // plus int gives an int.
    errada.back() = errada.back() == '9' ? '0' : static_cast<char>(errada.back() + 1);
    sit.chMDFe = errada;
    // A wrong key makes GerarXML return false, yet the key is still written. Callers have to look
    // at the result, since the presence of XML in the generator does not mean that the request is
    // valid.
    EXPECT_FALSE(sit.GerarXML());
    EXPECT_NE(sit.Gerador.ArquivoFormatoXML.find(errada), std::string::npos);
    sit.chMDFe.clear();
    EXPECT_FALSE(sit.GerarXML());
    EXPECT_NE(Juntar(sit.Gerador.ListaDeAlertas).find("Nenhum valor informado"), std::string::npos);

    TConsMDFeNaoEnc nao;
    nao.tpAmb = TdfeTipoAmbiente::taHomologacao;
    nao.Versao = "3.00";
    // Keeps the accent in "CONSULTAR NÃO ENCERRADOS", the text that the loop below looks for in
    // xServ.
    nao.Gerador.Opcoes.RetirarAcentos = false;
    struct Caso {
        const char* doc;
        const char* esperado;
    };
    // The length after clean-up picks the tag. Eleven digits, here from a punctuated number, give
    // CPF; thirteen are taken as a CNPJ that lost its leading zero and are filled to fourteen, so
    // 1222333000181 becomes 01222333000181. Letters in a CNPJ are kept while its dots, slash and
    // dash go.
    for (const Caso& c : {Caso{"11222333000181", "<CNPJ>11222333000181</CNPJ>"},
                          Caso{"1222333000181", "<CNPJ>01222333000181</CNPJ>"},
                          Caso{"111.444.777-35", "<CPF>11144477735</CPF>"},
                          Caso{"12.ABC.345/01DE-35", "<CNPJ>12ABC34501DE35</CNPJ>"}}) {
        nao.CNPJCPF = c.doc;
        nao.GerarXML();
        EXPECT_NE(nao.Gerador.ArquivoFormatoXML.find(c.esperado), std::string::npos) << c.doc;
        EXPECT_NE(nao.Gerador.ArquivoFormatoXML.find("<xServ>CONSULTAR NÃO ENCERRADOS</xServ>"), std::string::npos);
        // The comparison goes through std::string because two const char* would be compared by
        // address, not by text. The thirteen-digit entry is checked for its zero fill alone.
        if (std::string(c.doc) != "1222333000181") {
            EXPECT_TRUE(ValidarXmlSchema(nao.Gerador.ArquivoFormatoXML, Pacote() + "/consMDFeNaoEnc_v3.00.xsd", msg))
                << c.doc << ": " << msg;
        }
    }
}

TEST(RetornosMDFe, ConsultaDeSituacaoPorStatus)
{
    const std::string chave = Chave(58, 20);
    std::string msg;
    ASSERT_TRUE(ValidarXmlSchema(ConsultaSituacao(132, chave, 3, false), Pacote() + "/retConsSitMDFe_v3.00.xsd", msg))
        << msg;
    const std::string resposta = ConsultaSituacao(132, chave, 3);
    TRetConsSitMDFe r;
    // A reader is used in two steps: put the answer in Leitor.Arquivo, then call LerXml. The same
    // object may be given another answer later, as happens further down, so what a second read
    // replaces and what it leaves matters.
    r.Leitor.Arquivo = resposta;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 132);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.versao, "3.00");
    EXPECT_EQ(r.chMDFe, chave);
    EXPECT_EQ(r.protMDFe.nProt, "935260000000001");
    EXPECT_EQ(r.protMDFe.xMotivo, "Autorizado o uso do MDF-e & cia");
    EXPECT_EQ(r.protMDFe.dhRecbto.Fuso, "-03:00");
    // XMLprotMDFe is the protocol exactly as it stood in the answer, with "&amp;" still escaped,
    // while protMDFe.xMotivo above holds the decoded "&". A document is wrapped with this raw
    // text, so it must not be rebuilt from the fields.
    EXPECT_EQ(r.XMLprotMDFe, ProtMDFe(chave));
    EXPECT_EQ(r.procInfraSA.nProtDTe, "935260000000009");
    ASSERT_EQ(r.procEventoMDFe.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // Item i holds event i + 1, in the order of the answer. InfEvento comes from the signed
        // request and retEvento from the authority's reply inside the same procEventoMDFe, which
        // is why the two are checked apart.
        const auto& ev = r.procEventoMDFe.Items(i).RetEventoMDFe;
        EXPECT_EQ(ev.XML, ProcEvento(chave, i + 1));
        EXPECT_EQ(ev.InfEvento.nSeqEvento, i + 1);
        ASSERT_EQ(ev.retEvento.Count(), 1);
        EXPECT_EQ(ev.retEvento.Items(0).RetInfEvento.cStat, 135);
    }

    // Another status: the answer fields and the events, the protocol kept as it was.
    r.Leitor.Arquivo = SubstituirTodos(ConsultaSituacao(217, Chave(58, 21), 1), "935260000000001", "935269999999999");
    // This second read goes into the same object. The new text carries protocol 935269999999999,
    // but under status 217 the earlier 935260000000001 must remain. The event list, in contrast,
    // is replaced and not added to: it goes from 3 items to 1.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 217);
    EXPECT_EQ(r.protMDFe.nProt, "935260000000001");
    EXPECT_EQ(r.procEventoMDFe.Count(), 1);

    // Text without the expected root element makes LerXml return false; it does not throw.
    TRetConsSitMDFe semRaiz;
    semRaiz.Leitor.Arquivo = "<soap:Fault>erro</soap:Fault>";
    EXPECT_FALSE(semRaiz.LerXml());
}

TEST(RetornosMDFe, NaoEncerradosERecibo)
{
    std::string msg;
    const std::string naoEnc = "<retConsMDFeNaoEnc" + kNs + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS1</verAplic>"
                               "<cStat>111</cStat><xMotivo>Consulta com MDF-e nao encerrado</xMotivo><cUF>35</cUF>"
                               "<infMDFe><chMDFe>" + Chave(58, 30) + "</chMDFe><nProt>935260000000030</nProt></infMDFe>"
                               "<infMDFe><chMDFe>" + Chave(58, 31) + "</chMDFe><nProt>935260000000031</nProt></infMDFe>"
                               "</retConsMDFeNaoEnc>";
    ASSERT_TRUE(ValidarXmlSchema(naoEnc, Pacote() + "/retConsMDFeNaoEnc_v3.00.xsd", msg)) << msg;
    TRetConsMDFeNaoEnc n;
    n.Leitor.Arquivo = naoEnc;
    ASSERT_TRUE(n.LerXml());
    ASSERT_EQ(n.InfMDFe.Count(), 2);
    EXPECT_EQ(n.InfMDFe.Items(1).chMDFe, Chave(58, 31));
    EXPECT_EQ(n.InfMDFe.Items(1).nProt, "935260000000031");
    // Read into the object that already holds two manifests: the count must fall to 0, which shows
    // that the list is emptied on each read. The missing fields and namespace do not make the read
    // fail.
    n.Leitor.Arquivo = "<retConsMDFeNaoEnc versao=\"3.00\"><cStat>112</cStat></retConsMDFeNaoEnc>";
    ASSERT_TRUE(n.LerXml());
    EXPECT_EQ(n.InfMDFe.Count(), 0);

    const std::string recibo = "<retEnviMDFe" + kNs + " versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                               "<verAplic>RS1</verAplic><cStat>103</cStat><xMotivo>Arquivo recebido com sucesso</xMotivo>"
                               "<infRec><nRec>351000000012345</nRec><dhRecbto>2026-11-02T08:16:00-03:00</dhRecbto>"
                               "<tMed>1</tMed></infRec></retEnviMDFe>";
    ASSERT_TRUE(ValidarXmlSchema(recibo, Pacote() + "/retEnviMDFe_v3.00.xsd", msg)) << msg;
    TretEnvMDFe e;
    e.Leitor.Arquivo = recibo;
    ASSERT_TRUE(e.LerXml());
    EXPECT_EQ(e.cStat, 103);
    EXPECT_EQ(e.infRec.nRec, "351000000012345");
    EXPECT_EQ(e.infRec.tMed, 1);
    // A failed read returns false and leaves the fields of the last good answer in place, so the
    // receipt number is still there afterwards. The return value is the only sign that nRec does
    // not belong to the latest text.
    e.Leitor.Arquivo = "<soap:Fault/>";
    EXPECT_FALSE(e.LerXml());
    EXPECT_EQ(e.infRec.nRec, "351000000012345");
}

// GerarXML wraps a document and its protocol only when each text holds the MDF-e element it needs.
// It cuts those elements out of what surrounds them, so in the first case the declaration before
// the document and the "<resto/>" after it do not reach the result.
TEST(ProcMDFe, EmbrulhoSoComDocumentoEProtocoloDeMDFe)
{
    const std::string doc = "<MDFe xmlns=\"" + std::string(kNameSpaceMDFe) + "\"><infMDFe Id=\"MDFe1\"/></MDFe>";
    struct Caso {
        const char* nome;
        std::string mdfe, prot;
        bool ok;
    };
    const Caso casos[] = {
        {"documento e protocolo", "<?xml version=\"1.0\"?>" + doc + "<resto/>", ProtMDFe(Chave(58, 1)), true},
        {"só o documento", doc, "", false},
        {"só o protocolo", "", ProtMDFe(Chave(58, 1)), false},
        {"um CT-e", "<CTe xmlns=\"x\"></CTe>", ProtMDFe(Chave(58, 1)), false},
        {"protocolo de outro documento", doc, "<protCTe/>", false},
    };
    for (const auto& c : casos) {
        TProcMDFe p;
        p.Versao = "3.00";
        // A marker put in the output beforehand. In the refused cases it must still be there,
        // which proves that GerarXML checks both parts before it touches the output.
        p.Gerador.ArquivoFormatoXML = "antigo";
        p.XML_MDFe = c.mdfe;
        p.XML_Prot = c.prot;
        EXPECT_EQ(p.GerarXML(), c.ok) << c.nome;
        if (c.ok)
            EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc versao=\"3.00\" xmlns=\"" +
                                                       std::string(kNameSpaceMDFe) + "\">" + doc + c.prot + "</mdfeProc>");
        else
            EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "antigo") << c.nome;
    }
    // The protocol built from the fields: the authority's texts escaped, no infFisco without a message.
    TProcMDFe campos;
    campos.chMDFe = Chave(58, 1);
    campos.xMotivo = "Rejeição: <x> & \"y\"";
    // This date-time is set without an offset, so the expected dhRecbto ends at the seconds; no
    // default offset may be added to it.
    campos.dhRecbto = Data(2026, 11, 2, 8, 0, 0);
    const std::string prot = TextoProtMDFe(campos, "3.00");
    EXPECT_NE(prot.find("<xMotivo>Rejeição: &lt;x&gt; &amp; &quot;y&quot;</xMotivo>"), std::string::npos);
    EXPECT_NE(prot.find("<dhRecbto>2026-11-02T08:00:00</dhRecbto>"), std::string::npos);
    EXPECT_EQ(prot.find("infFisco"), std::string::npos);
}

// File mode: the document's file and the receipt answer holding its protocol
// among others; a missing file is an alert, nothing is written.
TEST(ProcMDFe, EmbrulhoDosArquivosDoDocumentoEDoRecibo)
{
    trandor::test::TempDir tmp("mdfe-proc");
    const std::string chave = Chave(58, 40);
    const std::string doc = "<MDFe xmlns=\"" + std::string(kNameSpaceMDFe) + "\"><infMDFe Id=\"MDFe" + chave + "\"/></MDFe>";
    trandor::test::writeFile(tmp.path() / "doc.xml", doc);
    // The protocol of another key comes first, so taking the first one found would wrap the wrong
    // document. The choice has to go by the key in the document's Id.
    trandor::test::writeFile(tmp.path() / "recibo.xml", "<retConsReciMDFe>" + ProtMDFe(Chave(58, 41)) +
                                                          ProtMDFe(chave) + "</retConsReciMDFe>");
    TProcMDFe p;
    p.Versao = "3.00";
    p.PathMDFe = (tmp.path() / "doc.xml").string();
    p.PathRetConsReciMDFe = (tmp.path() / "recibo.xml").string();
    ASSERT_TRUE(p.GerarXML()) << Juntar(p.Gerador.ListaDeAlertas);
    // Both protocols in the receipt file share this number, so it only shows that the field was
    // filled. The check on the wrapped text below, which contains chMDFe, is the one that proves
    // the right protocol was picked.
    EXPECT_EQ(p.nProt, "935260000000001");
    EXPECT_NE(p.Gerador.ArquivoFormatoXML.find(doc + ProtMDFe(chave) + "</mdfeProc>"), std::string::npos);

    TProcMDFe falta;
    falta.PathMDFe = p.PathMDFe;
    // This file is never created. The document alone is not enough: GerarXML returns false, the
    // alert names the missing protocol and the output stays empty.
    falta.PathRetConsReciMDFe = (tmp.path() / "nada.xml").string();
    EXPECT_FALSE(falta.GerarXML());
    EXPECT_NE(Juntar(falta.Gerador.ListaDeAlertas).find("PROTOCOLO"), std::string::npos);
    EXPECT_EQ(falta.Gerador.ArquivoFormatoXML, "");
}
