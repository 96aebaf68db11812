// MDF-e events: every request type written, signed, verified and valid
// against the envelope schema and the schema of its own detail; the
// authority's answers and processed events read back; the rules of the Id,
// the issuer and the descriptions; the INI import.
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"

#include <gtest/gtest.h>

#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/fdlRetEnvEventoMDFe.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/TempDir.h"

using namespace fisc;
using namespace fisc::mdfe;
using namespace mdfe_teste;

namespace {

struct TCasoEvento {
    std::string nome;
    TdfeTpEvento tipo;
    std::string corpo;   // element of the detail
    std::string schema;  // its schema
};

// GoogleTest finds this through the type's namespace; without it a failure would show the raw
// bytes of the case.
void PrintTo(const TCasoEvento& c, std::ostream* os) { *os << c.nome; }

// Element and schema are listed separately because one does not follow from the other:
// evIncDFeMDFe is described by evInclusaoDFeMDFe_v3.00.xsd. The names also become test names, so
// they stay unique and alphanumeric.
std::vector<TCasoEvento> CasosEvento()
{
    using E = TdfeTpEvento;
    return {
        {"Cancelamento", E::teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd"},
        {"Encerramento", E::teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd"},
        {"InclusaoCondutor", E::teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"},
        {"InclusaoDFe", E::teInclusaoDFe, "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
        {"PagamentoOperacao", E::tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"},
        {"ConfirmaServico", E::teConfirmaServMDFe, "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
        {"AlteracaoPagamento", E::teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe",
         "evAlteracaoPagtoServMDFe_v3.00.xsd"},
    };
}

// Fills the details of all the event types at once and leaves it to the writer to pick those of
// tipo. Tests can therefore change the type afterwards without filling the event again. It appends
// a document and a payment, so it is meant for a new event.
void PreencherEvento(TInfEvento& ev, TdfeTpEvento tipo)
{
    ev.tpAmbiente = TdfeTipoAmbiente::taHomologacao;
    ev.CNPJCPF = "11.222.333/0001-81";
    ev.Chave = Chave(58, 4321);
    ev.DataEvento = Data(2026, 11, 3, 17, 45, 10);
    ev.TpEvento = tipo;
    ev.nSeqEvento = 1;
    TDetEvento& d = ev.DetEvento;
    d.nProt = "935260000000001";
    d.xJust = "Viagem desfeita pelo contratante";
    d.dtEnc = Data(2026, 11, 3);
    // State and city of the closing must agree: 3106200 begins with 31.
    d.cUF = 31;
    d.cMun = 3106200;
    d.xNome = "CARLOS CONDUTOR";
    d.CPF = "52998224725";
    d.cMunCarrega = 3550308;
    d.xMunCarrega = "SAO PAULO";
    auto& doc = d.infDoc.New();
    doc.cMunDescarga = 3106200;
    doc.xMunDescarga = "BELO HORIZONTE";
    doc.chNFe = Chave(55, 900);
    d.infViagens.qtdViagens = 1;
    d.infViagens.nroViagem = 2;
    Pagamento(d.infPag);
}

// The detail element with the MDF-e namespace of its own, as the authority validates it.
std::string Detalhe(const std::string& xml, const std::string& corpo)
{
    // Inside the envelope the detail inherits its namespace from the root. Cut out on its own it
    // would have none and match no schema, so the element is rebuilt with xmlns. The opening tag
    // is searched without attributes.
    std::string d = TextoEntre(xml, "<" + corpo + ">", "</" + corpo + ">");
    return "<" + corpo + " xmlns=\"" + kNameSpaceMDFe + "\">" + d + "</" + corpo + ">";
}

class EventoMDFeAssinado : public ::testing::TestWithParam<TCasoEvento> {};

} // namespace

TEST_P(EventoMDFeAssinado, AssinadoConferidoEValidoNoEnvelopeENoDetalhe)
{
    const auto& caso = GetParam();
    // Set before GerarXML because the expected dhEvento ends in a fixed offset, -03:00.
    cte_teste::FusoDoEstado fuso;
    TEventoMDFe e;
    e.Versao = "3.00";
    PreencherEvento(e.Evento.New().InfEvento, caso.tipo);
    ASSERT_TRUE(e.GerarXML()) << Juntar(e.Gerador.ListaDeAlertas);
    const std::string xml = e.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<dhEvento>2026-11-03T17:45:10-03:00</dhEvento>"), std::string::npos);
    // The signature covers infEvento and is then checked by two separate routes, the helper's
    // Xmlsec1 and VerificarAssinaturaXml.
    const std::string assinado = cte_teste::Assinador().Assinar(xml, "eventoMDFe", "infEvento");
    EXPECT_TRUE(cte_teste::Assinador().Xmlsec1(assinado, "infEvento"));
    std::string msg;
    EXPECT_TRUE(VerificarAssinaturaXml(assinado, msg, "infEvento")) << msg;
    EXPECT_TRUE(ValidarXmlSchema(assinado, Pacote() + "/eventoMDFe_v3.00.xsd", msg)) << msg << "\n" << assinado;
    const std::string det = Detalhe(assinado, caso.corpo);
    EXPECT_TRUE(ValidarXmlSchema(det, Pacote() + "/" + caso.schema, msg)) << msg << "\n" << det;

    // The processed event as the authority answers it, read back into a new item.
    const std::string proc = "<procEventoMDFe xmlns=\"" + std::string(kNameSpaceMDFe) + "\" versao=\"3.00\">" +
                             assinado +
                             "<retEventoMDFe versao=\"3.00\"><infEvento Id=\"ID935260000000002\"><tpAmb>2</tpAmb>"
                             "<verAplic>RS20261103</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
                             "<xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>" +
                             e.Evento.Items(0).InfEvento.Chave + "</chMDFe><tpEvento>" +
                             e.Evento.Items(0).InfEvento.TipoEvento() +
                             "</tpEvento><xEvento>" + e.Evento.Items(0).InfEvento.DescEvento() +
                             "</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2026-11-03T17:45:30-02:00</dhRegEvento>"
                             "<nProt>935260000000002</nProt></infEvento></retEventoMDFe></procEventoMDFe>";
    // The signed request goes into proc unchanged, so its signature still holds inside the new
    // envelope.
    EXPECT_TRUE(ValidarXmlSchema(proc, Pacote() + "/procEventoMDFe_v3.00.xsd", msg)) << msg;
    TEventoMDFe lido;
    ASSERT_TRUE(lido.LerXMLFromString(proc));
    const auto& item = lido.Evento.Items(0);
    EXPECT_EQ(item.InfEvento.TpEvento, caso.tipo);
    EXPECT_EQ(item.InfEvento.Chave, e.Evento.Items(0).InfEvento.Chave);
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    // The answer ends in 2 and the protocol in the request's detail in 1, so a reader that took
    // the first nProt it met would fail. The offset -02:00 below differs from the request's -03:00
    // for the same purpose.
    EXPECT_EQ(item.RetInfEvento.nProt, "935260000000002");
    EXPECT_EQ(item.RetInfEvento.dhRegEvento.Fuso, "-02:00");
    EXPECT_FALSE(item.signature.SignatureValue.empty());
    // Written again from what was read, with its signature: the same signed request.
    lido.Versao = "3.00";
    ASSERT_TRUE(lido.GerarXML()) << Juntar(lido.Gerador.ListaDeAlertas);
    // The digest covers the content of infEvento, so a single field lost or altered between
    // reading and writing would make this fail.
    EXPECT_TRUE(VerificarAssinaturaXml(lido.Gerador.ArquivoFormatoXML, msg, "infEvento")) << msg;
}

INSTANTIATE_TEST_SUITE_P(Tipos, EventoMDFeAssinado, ::testing::ValuesIn(CasosEvento()),
                         [](const auto& info) { return info.param.nome; });

TEST(EventoMDFe, IdEmissorEDataConformeAsRegras)
{
    cte_teste::FusoDoEstado fuso;
    struct Caso {
        int nSeq;
        const char* cnpjcpf;
        int serie;
        const char* versao;
        std::size_t tamId;
        const char* emissor;
        std::size_t tamData;
    };
    // The Id is ID, 6 digits of type, the 44 of the key and the sequence: 2 + 6 + 44 + 2 = 54, or
    // 55 for sequence 99, which takes three digits. Series 920 marks an issuer with a CPF, so the
    // last 11 digits, 22333000181, are written. A date has 19 characters, plus 6 of offset in
    // version 3.00. 112223330001 has 12 digits, the length of neither document.
    const Caso casos[] = {
        {1, "11222333000181", 1, "3.00", 54, "<CNPJ>11222333000181</CNPJ>", 25},
        {99, "11222333000181", 1, "3.00", 55, "<CNPJ>11222333000181</CNPJ>", 25},
        {0, "11222333000181", 920, "1.00", 54, "<CPF>22333000181</CPF>", 19},
        {1, "12.ABC.345/01DE-35", 1, "3.00", 54, "<CNPJ>12ABC34501DE35</CNPJ>", 25},
        {1, "112223330001", 1, "3.00", 54, "", 25},
    };
    for (const auto& c : casos) {
        TEventoMDFe e;
        e.Versao = c.versao;
        auto& ev = e.Evento.New().InfEvento;
        ev.TpEvento = TdfeTpEvento::teCancelamento;
        ev.CNPJCPF = c.cnpjcpf;
        ev.Chave = MontarChaveAcesso(35, "11222333000181", c.serie, Data(2026, 11, 2), 5, 1, 12121212, 58);
        ev.nSeqEvento = c.nSeq;
        ev.DataEvento = Data(2026, 11, 3, 10, 0, 0);
        // The result is ignored because the event holds only the fields these checks read. The
        // call also fills ev.Id, which is still empty before it.
        e.GerarXML();
        const std::string& xml = e.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(ev.Id.size(), c.tamId) << ev.Id;
        EXPECT_EQ(ev.Id.substr(0, 8), "ID110111");
        EXPECT_EQ(TextoEntre(xml, "<dhEvento>", "</dhEvento>").size(), c.tamData) << c.versao;
        // Nothing here sets the authority's code; 35 is the state at the start of the key.
        EXPECT_EQ(TextoEntre(xml, "<cOrgao>", "</cOrgao>"), "35");
        if (*c.emissor) {
            EXPECT_NE(xml.find(c.emissor), std::string::npos) << c.cnpjcpf << "\n" << xml;
        } else {
            EXPECT_TRUE(xml.find("<CNPJ>") == std::string::npos && xml.find("<CPF>") == std::string::npos);
        }
    }
}

TEST(EventoMDFe, PagamentoSemAltoDesempenhoEAlteracaoSoDoPrimeiro)
{
    TEventoMDFe e;
    e.Versao = "3.00";
    auto& ev = e.Evento.New().InfEvento;
    PreencherEvento(ev, TdfeTpEvento::tePagamentoOperacao);
    e.GerarXML();
    EXPECT_EQ(e.Gerador.ArquivoFormatoXML.find("indAltoDesemp"), std::string::npos);
    EXPECT_NE(e.Gerador.ArquivoFormatoXML.find("<qtdViagens>00001</qtdViagens><nroViagem>00002</nroViagem>"),
              std::string::npos);
    ev.TpEvento = TdfeTpEvento::teAlteracaoPagtoServMDFe;
    // The event now holds two payments, one from PreencherEvento and this one, but an alteration
    // carries a single infPag, so the first and last occurrences must coincide.
    Pagamento(ev.DetEvento.infPag);
    e.GerarXML();
    const std::string& xml = e.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(xml.find("<infPag>"), xml.rfind("<infPag>"));
}

TEST(EventoMDFe, SemEventoOuSemPagamentoLevantaErro)
{
    TEventoMDFe vazio;
    EXPECT_THROW(vazio.GerarXML(), EventoException);
    TEventoMDFe alteracao;
    auto& ev = alteracao.Evento.New().InfEvento;
    PreencherEvento(ev, TdfeTpEvento::teAlteracaoPagtoServMDFe);
    // The filler always leaves one payment, so it is cleared to reach the error: an alteration has
    // to say which payment it changes.
    ev.DetEvento.infPag.Clear();
    EXPECT_THROW(alteracao.GerarXML(), EventoException);
    TEventoMDFe fisco;
    // A type the writer has no detail for still produces an empty detEvento, while asking for its
    // file name throws. versaoEvento is blank because Versao was never set.
    fisco.Evento.New().InfEvento.TpEvento = TdfeTpEvento::teEncerramentoFisco;
    fisco.GerarXML();
    EXPECT_NE(fisco.Gerador.ArquivoFormatoXML.find("<detEvento versaoEvento=\"\"></detEvento>"), std::string::npos)
        << fisco.Gerador.ArquivoFormatoXML;
    EXPECT_THROW(fisco.ObterNomeArquivo(TdfeTpEvento::teEncerramentoFisco), EventoException);
    // The suffix follows the type passed in, not the event's own: this one is a payment
    // alteration, yet the name is that of a cancellation. The key comes from the first event.
    EXPECT_EQ(alteracao.ObterNomeArquivo(TdfeTpEvento::teCancelamento), ev.Chave + "-can-eve.xml");
}

// DescEvento gives the unaccented text that goes into the XML, and DescricaoTipoEvento a readable
// label. For a type outside the MDF-e the first is empty and the second says so in words.
TEST(EventoMDFe, DescricoesDosTipos)
{
    TInfEvento ev;
    ev.TpEvento = TdfeTpEvento::teInclusaoDFe;
    EXPECT_EQ(ev.DescEvento(), "Inclusao DF-e");
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(TdfeTpEvento::teCancelamento), "CANCELAMENTO DO MDF-e");
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(TdfeTpEvento::teCCe), "CARTA DE CORREÇÃO ELETRÔNICA");
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(TdfeTpEvento::teGTV), "Não Definido");
    ev.TpEvento = TdfeTpEvento::teGTV;
    EXPECT_EQ(ev.DescEvento(), "");
}

TEST(RetEventoMDFe, RespostasDeUmLoteSemInfEventoENada)
{
    TRetEventoMDFe r;
    r.Leitor.Arquivo = "<retEventoMDFe versao=\"3.00\"></retEventoMDFe>";
    EXPECT_TRUE(r.LerXml());
    // An answer without infEvento still yields one item, so a caller can read item 0 of any answer
    // with this root.
    EXPECT_EQ(r.retEvento.Count(), 1);
    EXPECT_EQ(r.versao, "3.00");
    TEventoMDFe e;
    EXPECT_FALSE(e.LerXMLFromString("<outro/>"));
    // An unknown root returns false but leaves one item behind, so the count does not tell whether
    // the reading succeeded.
    EXPECT_EQ(e.Evento.Count(), 1);
}

TEST(EventoMDFe, ImportaDoINITextoEArquivo)
{
    const std::string ini =
        "[EVENTO]\r\nidLote=7\r\n"
        "[EVENTO001]\r\nchMDFe=" + Chave(58, 1) + "\r\ntpEvento=110115\r\nCNPJCPF=11222333000181\r\n"
        "dhEvento=03/11/2026 10:00:00\r\nnProt=935260000000001\r\ncMunCarrega=3550308\r\nxMunCarrega=SAO PAULO\r\n"
        "[EVENTO002]\r\nchMDFe=" + Chave(58, 2) + "\r\ntpEvento=110116\r\n"
        "[infDoc0001]\r\ncMunDescarga=3106200\r\nxMunDescarga=BELO HORIZONTE\r\nchNFe=" + Chave(55, 3) + "\r\n"
        "[infViagens]\r\nqtdViagens=1\r\nnroViagem=1\r\n"
        "[infPag001]\r\nxNome=PAGO\r\nCNPJCPF=11144477735\r\nvContrato=100,50\r\nindPag=1\r\n"
        "[Comp001001]\r\ntpComp=99\r\nvComp=100.50\r\nxComp=Frete\r\n"
        "[infPrazo001001]\r\nnParcela=1\r\ndVenc=10/12/2026\r\nvParcela=100.50\r\n"
        "[infBanc001]\r\nPIX=chave-pix\r\ncodBanco=001\r\n";
    // The detail sections carry no event number, so both events receive the same document, trips
    // and payment. In infPrazo001001 the payment's number comes first, followed by the
    // instalment's own.
    TEventoMDFe e;
    ASSERT_TRUE(e.LerFromIniTexto(ini));
    EXPECT_EQ(e.idLote, 7);
    ASSERT_EQ(e.Evento.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& d = e.Evento.Items(i).InfEvento.DetEvento;
        ASSERT_EQ(d.infDoc.Count(), 1);
        ASSERT_EQ(d.infPag.Count(), 1);
        // The INI has 100,50 here and 100.50 in the other amounts: comma and point are both read
        // as the decimal mark.
        EXPECT_EQ(d.infPag.Items(0).vContrato, Valor("100.50"));
        EXPECT_EQ(d.infPag.Items(0).infPrazo.Count(), 1);
        EXPECT_EQ(d.infPag.Items(0).infBanc.PIX, "chave-pix");
        // The INI also gives codBanco=001, but a PIX key takes precedence and the bank is left
        // empty.
        EXPECT_EQ(d.infPag.Items(0).infBanc.codBanco, "");
    }
    EXPECT_EQ(e.Evento.Items(0).InfEvento.TpEvento, TdfeTpEvento::teInclusaoDFe);
    // The second event has no nSeqEvento in the INI, so 1 is the default.
    EXPECT_EQ(e.Evento.Items(1).InfEvento.nSeqEvento, 1);

    trandor::test::TempDir tmp("mdfe-evento-ini");
    const auto arq = tmp.path() / "eventos.ini";
    trandor::test::writeFile(arq, ini);
    TEventoMDFe doArquivo;
    ASSERT_TRUE(doArquivo.LerFromIniArquivo(arq.string()));
    EXPECT_EQ(doArquivo.Evento.Count(), 2);
    // A missing file raises an exception instead of returning false.
    EXPECT_THROW(doArquivo.LerFromIniArquivo((tmp.path() / "falta.ini").string()), EventoException);
}

// An author with a CPF is read as such, not as the CNPJ of a payee or the
// CPF of a driver in the details.
TEST(RetEventoMDFe, AutorAntesDosDetalhes)
{
    // The two types whose detail holds another person's document: the payee of a payment and the
    // driver being added.
    for (auto tipo : {TdfeTpEvento::tePagamentoOperacao, TdfeTpEvento::teInclusaoCondutor}) {
        TEventoMDFe e;
        e.Versao = "3.00";
        auto& ev = e.Evento.New().InfEvento;
        PreencherEvento(ev, tipo);
        ev.CNPJCPF = "111.444.777-35";
        // Pagamento gives the payee the same CPF as this author, which would hide a mix-up, so the
        // payee gets a CNPJ. A reader that looked for a CNPJ anywhere in the event would then
        // return 33000167000101.
        ev.DetEvento.infPag.Items(0).CNPJCPF = "33000167000101";
        e.GerarXML();
        TEventoMDFe lido;
        ASSERT_TRUE(lido.LerXMLFromString(e.Gerador.ArquivoFormatoXML));
        EXPECT_EQ(lido.Evento.Items(0).InfEvento.CNPJCPF, "11144477735");
    }
}
