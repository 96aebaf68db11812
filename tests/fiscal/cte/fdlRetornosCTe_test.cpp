// The authority's answers, written by hand: submission receipt (103),
// situation of an authorised (100), cancelled (101, with its events) and
// unknown (217) CT-e, event answers (135, 136, a rejection) and processed
// events read back.
#include "fiscal/cte/fdlRetConsSitCTe.h"
#include "fiscal/cte/fdlRetEnvCTe.h"
#include "fiscal/cte/fdlRetEnvEventoCTe.h"

#include <gtest/gtest.h>

namespace {

using namespace fisc;
using namespace fisc::cte;

// Expected times carry no offset. The answers say 10:31:05-03:00 and the tests expect plain
// 10:31:05, so the readers must keep the local time as written and not convert it.
trandor::DateTime Data(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return trandor::DateTime{trandor::Date{a, m, d}, trandor::Time{h, mi, s}};
}

// Written out by hand: state 35, year and month 2403, the CNPJ, model 57, series 001, number
// 000001234, then 1, 20001234 and the check digit 8.
const std::string kChave = "35240312345678000195570010000012341200012348";

// Kept on one run of text without line breaks, because a test compares the reader's copy with it
// character by character. The key is repeated inside and has to stay equal to kChave.
const std::string kProt100 =
    R"(<protCTe versao="4.00"><infProt Id="CTe135240000012345"><tpAmb>2</tpAmb><verAplic>SP-CTe-2024</verAplic>)"
    R"(<chCTe>35240312345678000195570010000012341200012348</chCTe><dhRecbto>2024-03-15T10:31:05-03:00</dhRecbto>)"
    R"(<nProt>135240000012345</nProt><digVal>ZGlnZXN0</digVal><cStat>100</cStat>)"
    R"(<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>)";

// The rest goes in just before the closing tag, so protocol, cancellation and events can be joined
// in any mix. The status is the outer one, which may differ from the status inside the protocol.
std::string RetConsSit(int cStat, const std::string& motivo, const std::string& resto)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><retConsSitCTe xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00">)"
           "<tpAmb>2</tpAmb><verAplic>SP-CTe-2024</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo><cUF>35</cUF>" + resto +
           "</retConsSitCTe>";
}

// Builds request, signature and answer in one wrapper. There are thus two infEvento elements, and
// a reader must not mix them up: the request's Id is type, key and a three-digit sequence 001,
// while the answer's is built from its protocol. The signature's URI repeats the request's Id
// after a #.
std::string ProcEvento(const std::string& tpEvento, const std::string& detalhe, int cStat, const std::string& nProt)
{
    return R"(<procEventoCTe versao="4.00" xmlns="http://www.portalfiscal.inf.br/cte"><eventoCTe versao="4.00">)"
           R"(<infEvento Id="ID)" + tpEvento + kChave + R"(001"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>)"
           "<CNPJ>12345678000195</CNPJ><chCTe>" + kChave + "</chCTe><dhEvento>2024-03-16T09:15:00-03:00</dhEvento>"
           "<tpEvento>" + tpEvento + R"(</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento="4.00">)" +
           detalhe + "</detEvento></infEvento>"
           R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><Reference URI="#ID)" + tpEvento + kChave +
           R"(001"><DigestValue>ZGln</DigestValue></Reference></SignedInfo><SignatureValue>c2ln</SignatureValue>)"
           "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature></eventoCTe>"
           R"(<retEventoCTe versao="4.00"><infEvento Id="ID)" + nProt + R"("><tpAmb>2</tpAmb><verAplic>SP-CTe-2024</verAplic>)"
           "<cOrgao>35</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo>"
           "<chCTe>" + kChave + "</chCTe><tpEvento>" + tpEvento + "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2024-03-16T09:15:30-03:00</dhRegEvento><nProt>" + nProt + "</nProt></infEvento></retEventoCTe>"
           "</procEventoCTe>";
}

const std::string kCancelamento =
    "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>135240000012345</nProt>"
    "<xJust>Cancelado por erro de digitacao</xJust></evCancCTe>";

TEST(RetEnvCTe, ReciboDoLote)
{
    // The root is accepted in two spellings that differ only in the case of one letter, and both
    // must give the same fields.
    for (const char* raiz : {"retEnviCte", "retEnviCTe"}) {
        TretEnvCTe r;
        r.Leitor.Arquivo = std::string("<") + raiz + R"( xmlns="http://www.portalfiscal.inf.br/cte" versao="3.00">)" +
                           "<tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP-CTe</verAplic><cStat>103</cStat>"
                           "<xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>351000012345678</nRec>"
                           "<dhRecbto>2024-03-15T10:31:05-03:00</dhRecbto><tMed>1</tMed></infRec></" + raiz + ">";
        ASSERT_TRUE(r.LerXml()) << raiz;
        EXPECT_EQ(r.versao, "3.00");
        EXPECT_EQ(r.cStat, 103);
        EXPECT_EQ(r.cUF, 35);
        EXPECT_EQ(r.tpAmb, TdfeTipoAmbiente::taHomologacao);
        EXPECT_EQ(r.infRec.nRec, "351000012345678");
        EXPECT_EQ(r.infRec.tMed, 1);
        EXPECT_EQ(r.infRec.dhRecbto, Data(2024, 3, 15, 10, 31, 5));
    }
    TretEnvCTe vazio;
    // A value set beforehand shows what a foreign root does here: the reader returns false and
    // leaves the 7 alone. TRetConsSitCTe behaves differently and sets its status back to 0.
    vazio.cStat = 7;
    vazio.Leitor.Arquivo = "<retConsReciCTe><cStat>104</cStat></retConsReciCTe>";
    EXPECT_FALSE(vazio.LerXml());
    EXPECT_EQ(vazio.cStat, 7);
    TretEnvCTe ruim;
    // The status stands before the date that doesn't convert. The reading fails, yet the 103 stays
    // in the object, so a false result doesn't mean untouched fields.
    ruim.Leitor.Arquivo = "<retEnviCte><cStat>103</cStat><dhRecbto>2024-99-99T00:00:00</dhRecbto></retEnviCte>";
    EXPECT_FALSE(ruim.LerXml());
    EXPECT_EQ(ruim.cStat, 103);
}

TEST(RetConsSitCTe, Autorizado100)
{
    TRetConsSitCTe r;
    r.Leitor.Arquivo = RetConsSit(100, "Autorizado o uso do CT-e", kProt100);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.cStat, 100);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.protCTe.cStat, 100);
    EXPECT_EQ(r.protCTe.nProt, "135240000012345");
    EXPECT_EQ(r.protCTe.Id, "CTe135240000012345");
    EXPECT_EQ(r.protCTe.dhRecbto.Valor, Data(2024, 3, 15, 10, 31, 5));
    EXPECT_EQ(r.protCTe.digVal, "ZGlnZXN0");
    // The protocol is kept as the exact piece of text received, not written again from the fields
    // read.
    EXPECT_EQ(r.XMLprotCTe, kProt100);
    // The outer answer has no key of its own, so this one can only come from the protocol.
    EXPECT_EQ(r.chCTe, kChave);
    EXPECT_EQ(r.retCancCTe.cStat, 0);
    // With no events in the answer the list still exists and is empty. Callers can count it
    // without a special case.
    ASSERT_TRUE(r.procEventoCTe);
    EXPECT_EQ(r.procEventoCTe->Count(), 0);
}

TEST(RetConsSitCTe, Cancelado101ComEventos)
{
    // Ends differently from kChave on purpose. With the same key in protocol and cancellation the
    // test couldn't tell which of them fills chCTe.
    const std::string chaveCanc = "35240312345678000195570010000012341200099999";
    const std::string infCanc =
        R"(<retCancCTe versao="4.00"><infCanc Id="ID135240000099999"><tpAmb>2</tpAmb><verAplic>SP</verAplic>)"
        "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chCTe>" + chaveCanc + "</chCTe>"
        "<dhRecbto>2024-03-16T09:15:30-03:00</dhRecbto><nProt>135240000099999</nProt></infCanc></retCancCTe>";
    const std::string ev1 = ProcEvento("110111", kCancelamento, 135, "135240000099999");
    const std::string ev2 = ProcEvento("110110", "<evCCeCTe><descEvento>Carta de Correcao</descEvento></evCCeCTe>", 135,
                                       "135240000088888");
    TRetConsSitCTe r;
    // Protocol, cancellation and two events follow each other in one answer. The events must come
    // out in the order of the text, each with its whole procEventoCTe as XML.
    r.Leitor.Arquivo = RetConsSit(101, "Cancelamento de CT-e homologado", kProt100 + infCanc + ev1 + ev2);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.protCTe.nProt, "135240000012345");
    EXPECT_EQ(r.retCancCTe.cStat, 101);
    EXPECT_EQ(r.retCancCTe.nProt, "135240000099999");
    EXPECT_EQ(r.retCancCTe.Id, "ID135240000099999");
    EXPECT_EQ(r.chCTe, chaveCanc);  // the cancellation's key wins
    ASSERT_TRUE(r.procEventoCTe);
    ASSERT_EQ(r.procEventoCTe->Count(), 2);
    const auto& a = (*r.procEventoCTe)[0].RetEventoCTe;
    EXPECT_EQ(a.XML, ev1);
    EXPECT_EQ(a.InfEvento.tpEvento, TdfeTpEvento::teCancelamento);
    EXPECT_EQ(a.InfEvento.detEvento.xJust, "Cancelado por erro de digitacao");
    EXPECT_EQ(a.cStat, 135);
    EXPECT_EQ((*r.procEventoCTe)[1].RetEventoCTe.XML, ev2);
    EXPECT_EQ((*r.procEventoCTe)[1].RetEventoCTe.retEvento[0].RetInfEvento.nProt, "135240000088888");

    // Read again with no events: a new empty list.
    r.Leitor.Arquivo = RetConsSit(100, "Autorizado", kProt100);
    // The same object is used again. A reader that only added to its list would still count the
    // two events of the first answer.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.procEventoCTe->Count(), 0);
}

TEST(RetConsSitCTe, NaoEncontrado217NaoLeProtocolo)
{
    TRetConsSitCTe r;
    // Marker values from an earlier use. The answer below does contain a protocol, so their
    // survival proves that status 217 keeps the reader out of it and that it doesn't clear these
    // fields either.
    r.protCTe.nProt = "ANTERIOR";
    r.XMLprotCTe = "<anterior/>";
    r.Leitor.Arquivo = RetConsSit(217, "Rejeição: CT-e não consta na base de dados da SEFAZ", kProt100);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 217);
    EXPECT_EQ(r.xMotivo, "Rejeição: CT-e não consta na base de dados da SEFAZ");
    EXPECT_EQ(r.protCTe.cStat, 0);
    EXPECT_EQ(r.protCTe.nProt, "ANTERIOR");
    EXPECT_EQ(r.XMLprotCTe, "<anterior/>");
}

TEST(RetConsSitCTe, SemRaizOuDataRuimDaoFalso)
{
    TRetConsSitCTe r;
    r.cStat = 9;
    r.Leitor.Arquivo = "<retConsReciCTe><cStat>100</cStat></retConsReciCTe>";
    EXPECT_FALSE(r.LerXml());
    // The 9 set above is gone although the root wasn't found: this reader resets its status before
    // it looks for the root.
    EXPECT_EQ(r.cStat, 0);

    std::string prot = kProt100;
    // Swaps 19 characters for 19, giving hour 25 and minute 61. Only the date becomes unreadable
    // and the rest of the protocol stays in place.
    prot.replace(prot.find("2024-03-15T10:31:05"), 19, "2024-03-15T25:61:05");
    r.Leitor.Arquivo = RetConsSit(100, "Autorizado", prot);
    EXPECT_FALSE(r.LerXml());
    // The outer status was read before the protocol, so it is there even though the reading as a
    // whole failed.
    EXPECT_EQ(r.cStat, 100);
    EXPECT_EQ(r.protCTe.chCTe, kChave);  // read before the bad date
}

TEST(RetEventoCTe, RespostasDoServico)
{
    // Builds only the answer's infEvento, so the cases can wrap none, one or two of them. The
    // protocol also goes into the Id, and an empty one leaves just "ID".
    auto infEvento = [](int cStat, const std::string& motivo, const std::string& nProt) {
        return R"(<infEvento Id="ID)" + nProt + R"("><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>)" +
               std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo><chCTe>" + kChave +
               "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
               "<dhRegEvento>2024-03-16T09:15:30-03:00</dhRegEvento><nProt>" + nProt + "</nProt></infEvento>";
    };
    // Holds the text, the expected return value, the number of answers in the list, and the status
    // and reason expected on the outer object.
    struct Caso {
        std::string texto;
        bool resultado;
        int itens, cStat;
        std::string xMotivo;
    };
    // With two answers the outer status is the last one's, 136 and not 135. An empty retEnvEvento
    // is read with success and still yields one item with status 0. A foreign root yields none. In
    // the last case the date doesn't convert: the item is already in the list, but its 135 hasn't
    // reached the outer object.
    const Caso casos[] = {
        {R"(<retEventoCTe versao="4.00">)" + infEvento(135, "Evento registrado", "135240000099999") + "</retEventoCTe>",
         true, 1, 135, "Evento registrado"},
        {R"(<retEventoCTe versao="4.00">)" + infEvento(135, "Evento registrado", "1") +
             infEvento(136, "Evento registrado, mas nao vinculado", "2") + "</retEventoCTe>",
         true, 2, 136, "Evento registrado, mas nao vinculado"},
        {R"(<retEventoCTe versao="4.00">)" + infEvento(220, "Rejeição: CT-e autorizado há mais de 7 dias", "") +
             "</retEventoCTe>",
         true, 1, 220, "Rejeição: CT-e autorizado há mais de 7 dias"},
        {R"(<retEnvEvento versao="4.00"></retEnvEvento>)", true, 1, 0, ""},
        {"<outra><cStat>135</cStat></outra>", false, 0, 0, ""},
        {R"(<retEventoCTe versao="4.00"><infEvento><cStat>135</cStat><dhRegEvento>x</dhRegEvento></infEvento></retEventoCTe>)",
         false, 1, 0, ""},
    };
    for (const auto& c : casos) {
        TRetEventoCTe r;
        r.Leitor.Arquivo = c.texto;
        EXPECT_EQ(r.LerXml(), c.resultado) << c.texto;
        EXPECT_EQ(r.retEvento.Count(), c.itens) << c.texto;
        EXPECT_EQ(r.cStat, c.cStat) << c.texto;
        EXPECT_EQ(r.xMotivo, c.xMotivo) << c.texto;
        // None of these texts holds a request, so the request part must stay empty. An answer's
        // infEvento read as a request would show up here in the cases that carry an Id.
        EXPECT_TRUE(r.InfEvento.Id.empty());
    }
    TRetEventoCTe r;
    r.Leitor.Arquivo = casos[0].texto;
    ASSERT_TRUE(r.LerXml());
    const auto& i = r.retEvento[0].RetInfEvento;
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(i.nProt, "135240000099999");
    EXPECT_EQ(i.tpEvento, TdfeTpEvento::teCancelamento);
    EXPECT_EQ(i.dhRegEvento.Valor, Data(2024, 3, 16, 9, 15, 30));
    EXPECT_EQ(i.cOrgao, 35);
    // The kept text runs from the opening to the closing infEvento tag exactly as received,
    // without the surrounding retEventoCTe.
    EXPECT_EQ(i.XML, infEvento(135, "Evento registrado", "135240000099999"));
}

TEST(RetEventoCTe, ProcessadoDeComprovanteDeEntrega)
{
    const std::string det =
        "<evCECTe><descEvento>Comprovante de Entrega do CT-e</descEvento><nProt>135240000012345</nProt>"
        "<dhEntrega>2024-03-17T14:00:00-03:00</dhEntrega><nDoc>12345678909</nDoc><xNome>JOAO</xNome>"
        "<latitude>-23.561414</latitude><longitude>-46.655881</longitude><hashEntrega>q8JzHkE8fS3pZ3mQ9x8Yb0N8l1E=</hashEntrega>"
        "<dhHashEntrega>2024-03-17T14:01:00-03:00</dhHashEntrega>"
        "<infEntrega><chNFe>1</chNFe></infEntrega><infEntrega><chNFe>2</chNFe></infEntrega><infEntrega><chNFe>3</chNFe></infEntrega>"
        "</evCECTe>";
    const std::string proc = ProcEvento("110180", det, 135, "135240000077777");
    TRetEventoCTe r;
    r.Leitor.Arquivo = proc;
    ASSERT_TRUE(r.LerXml());
    const auto& ev = r.InfEvento;
    EXPECT_EQ(ev.tpEvento, TdfeTpEvento::teComprEntrega);
    EXPECT_EQ(ev.Id, "ID110180" + kChave + "001");
    EXPECT_EQ(ev.cOrgao(), 35);
    ASSERT_EQ(ev.detEvento.infEntrega.Count(), 3);
    // The three deliveries carry the keys 1, 2 and 3, so the item at index 2 shows both the count
    // and the order.
    EXPECT_EQ(ev.detEvento.infEntrega[2].chNFe, "3");
    EXPECT_DOUBLE_EQ(ev.detEvento.latitude, -23.561414);
    EXPECT_EQ(ev.detEvento.dhEntrega, Data(2024, 3, 17, 14, 0, 0));
    // The detail above has no such text, so the 572 bytes come from the class and not from the
    // answer.
    EXPECT_EQ(ev.detEvento.xCondUso().size(), 572u);
    EXPECT_EQ(r.signature.URI, "#ID110180" + kChave + "001");
    EXPECT_EQ(r.signature.X509Certificate, "Y2VydA==");
    ASSERT_EQ(r.retEvento.Count(), 1);
    // The protocol checked next occurs only in the answer's infEvento. It shows that the piece
    // kept is the second one in the text and not the request's.
    const std::string& x = r.retEvento[0].RetInfEvento.XML;
    EXPECT_EQ(x.substr(0, 10), "<infEvento");
    EXPECT_NE(x.find("135240000077777"), std::string::npos);

    // Only the request: true, no answers.
    TRetEventoCTe so;
    // Cuts the text where the answer opens, which also leaves the outer procEventoCTe without its
    // closing tag. The reader must cope with that and still find the request.
    so.Leitor.Arquivo = proc.substr(0, proc.find("<retEventoCTe"));
    EXPECT_TRUE(so.LerXml());
    EXPECT_EQ(so.retEvento.Count(), 0);
}

TEST(RetEventoCTe, DesacordoLeObservacaoEGtvComPartes)
{
    TRetEventoCTe r;
    r.Leitor.Arquivo = ProcEvento(
        "610110", "<evPrestDesacordo><descEvento>x</descEvento><indDesacordoOper>1</indDesacordoOper><xObs>Servico ruim demais</xObs></evPrestDesacordo>",
        135, "1");
    ASSERT_TRUE(r.LerXml());
    // The tag is written xObs while the field is xOBS. The value must arrive despite the different
    // case.
    EXPECT_EQ(r.InfEvento.detEvento.xOBS, "Servico ruim demais");

    // Two groups, the second with nothing but a number. Its empty list at the end shows that the
    // nested infEspecie items are looked up inside their own group and don't spill over from the
    // first.
    TRetEventoCTe g;
    g.Leitor.Arquivo = ProcEvento(
        "110170",
        "<evGTV><descEvento>Informacoes da GTV</descEvento>"
        "<infGTV><nDoc>1</nDoc><dEmi>2024-03-15</dEmi><qCarga>12.5000</qCarga><infEspecie><tpEspecie>2</tpEspecie><vEspecie>10.00</vEspecie></infEspecie>"
        "<infEspecie><tpEspecie>3</tpEspecie></infEspecie><rem><CNPJ>11222333000181</CNPJ><UF>SP</UF><xNome>R</xNome></rem>"
        "<dest><CPF>52998224725</CPF><UF>RJ</UF><xNome>D</xNome></dest></infGTV>"
        "<infGTV><nDoc>2</nDoc></infGTV></evGTV>",
        135, "1");
    ASSERT_TRUE(g.LerXml());
    const auto& lista = g.InfEvento.detEvento.infGTV;
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista[0].infEspecie.Count(), 2);
    EXPECT_EQ(lista[0].infEspecie[0].tpEspecie, TEspecie::teCheque);
    // The sender is identified by a CNPJ and the recipient by a CPF. Both tags land in the same
    // field.
    EXPECT_EQ(lista[0].rem.CNPJCPF, "11222333000181");
    EXPECT_EQ(lista[0].dest.CNPJCPF, "52998224725");
    // The text says 12.5000. The comparison is between amounts, so the trailing zeros don't
    // matter.
    EXPECT_EQ(lista[0].qCarga, *trandor::Currency::parseDot("12.5"));
    EXPECT_EQ(lista[1].nDoc, "2");
    EXPECT_EQ(lista[1].infEspecie.Count(), 0);
}

}  // namespace
