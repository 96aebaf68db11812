// The table of representative MDF-e built in code: each is written, signed,
// verified by xmlsec1 and by the engine, validated against the authority's
// PL_MDFe_300b (the main schema and, as the authority does, the modal group
// against its modal schema), wrapped as mdfeProc and validated again, then
// read back into a model that writes the same document.
#include "fiscal/mdfe/fdlMDFeW.h"

#include <gtest/gtest.h>

#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/fdlMDFeR.h"
#include "fiscal/mdfe/fdlProcMDFe.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/TempDir.h"

using namespace fisc;
using namespace fisc::mdfe;
using namespace mdfe_teste;

namespace {


// The modal element inside infModal, with the MDF-e namespace of its own.
std::string ExtrairModal(const std::string& xml)
{
    auto p = xml.find("<infModal versaoModal=\"");
    if (p == std::string::npos) return {};
    p = xml.find('>', p) + 1;
    auto q = xml.find("</infModal>", p);
    std::string modal = xml.substr(p, q - p);
    modal.insert(modal.find_first_of(" >"), std::string(" xmlns=\"") + kNameSpaceMDFe + "\"");
    return modal;
}

std::string Protocolo(const std::string& chave, const std::string& digVal)
{
    return "<protMDFe versao=\"3.00\"><infProt Id=\"ID935260000000001\"><tpAmb>2</tpAmb>"
           "<verAplic>RS20261102</verAplic><chMDFe>" + chave + "</chMDFe>"
           "<dhRecbto>2026-11-02T08:16:05-03:00</dhRecbto><nProt>935260000000001</nProt>"
           "<digVal>" + digVal + "</digVal><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
}

class DocumentoMDFe : public ::testing::TestWithParam<TCasoMDFe> {};

} // namespace

TEST_P(DocumentoMDFe, EscreveAssinaConfereValidaELeDeVolta)
{
    const auto& caso = GetParam();
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    caso.preencher(m);
    TMDFeW w(m);
    w.IdCSRT = 1;
    w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    ASSERT_TRUE(w.GerarXml()) << Juntar(w.Gerador.ListaDeAlertas);
    m.infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + w.ChaveMDFe() + "&tpAmb=2";
    ASSERT_TRUE(w.GerarXml()) << Juntar(w.Gerador.ListaDeAlertas);
    const std::string xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<dhEmi>2026-11-02T08:15:00-03:00</dhEmi>"), std::string::npos);

    const std::string assinado = cte_teste::Assinador().Assinar(xml, "MDFe", "infMDFe");
    EXPECT_TRUE(cte_teste::Assinador().Xmlsec1(assinado, "infMDFe"));
    std::string msg;
    EXPECT_TRUE(VerificarAssinaturaXml(assinado, msg, "infMDFe")) << msg;
    EXPECT_TRUE(ValidarXmlSchema(assinado, Pacote() + "/mdfe_v3.00.xsd", msg)) << msg << "\n" << assinado;
    const std::string modal = ExtrairModal(assinado);
    ASSERT_FALSE(modal.empty());
    EXPECT_TRUE(ValidarXmlSchema(modal, Pacote() + "/" + caso.schemaModal, msg)) << msg << "\n" << modal;

    TProcMDFe proc;
    proc.Versao = "3.00";
    proc.XML_MDFe = assinado;
    proc.XML_Prot = Protocolo(w.ChaveMDFe(), TextoEntre(assinado, "<DigestValue>", "</DigestValue>"));
    ASSERT_TRUE(proc.GerarXML()) << Juntar(proc.Gerador.ListaDeAlertas);
    const std::string processado = proc.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(ValidarXmlSchema(processado, Pacote() + "/procMDFe_v3.00.xsd", msg)) << msg;
    EXPECT_TRUE(VerificarAssinaturaXml(processado, msg, "infMDFe")) << msg;

    // Read back (the processed document: model, signature and protocol) and written again.
    TMDFe lido;
    TMDFeR r(lido);
    r.Leitor.Arquivo = processado;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(lido.procMDFe.nProt, "935260000000001");
    EXPECT_EQ(lido.procMDFe.dhRecbto.Fuso, "-03:00");
    EXPECT_EQ(lido.signature.DigestValue, TextoEntre(assinado, "<DigestValue>", "</DigestValue>"));
    EXPECT_EQ(lido.Ide.cMDF, m.Ide.cMDF);
    lido.procMDFe.nProt.clear();  // the bare document again
    TMDFeW w2(lido);
    w2.IdCSRT = w.IdCSRT;
    w2.CSRT = w.CSRT;
    w2.Opcoes.GerarTagAssinatura = TdfeTagAssinatura::taNunca;
    ASSERT_TRUE(w2.GerarXml()) << Juntar(w2.Gerador.ListaDeAlertas);
    EXPECT_EQ(w2.Gerador.ArquivoFormatoXML, xml);

    // One changed byte inside infMDFe: both checks refuse the document.
    std::string alterado = assinado;
    const auto p = alterado.find("<nMDF>4321<");
    ASSERT_NE(p, std::string::npos);
    alterado[p + 6] = '9';
    EXPECT_FALSE(cte_teste::Assinador().Xmlsec1(alterado, "infMDFe"));
    EXPECT_FALSE(VerificarAssinaturaXml(alterado, msg, "infMDFe"));
}

INSTANTIATE_TEST_SUITE_P(Tabela, DocumentoMDFe, ::testing::ValuesIn(CasosMDFe()),
                         [](const auto& info) { return info.param.nome; });

// A payment declares a high-performance operation only when it was chosen:
// left as the model makes it, the element is not written; chosen, it is
// "1", the only value the schema takes. Both documents pass the modal schema.
TEST(MDFeW, AltoDesempenhoSoQuandoEscolhido)
{
    cte_teste::FusoDoEstado fuso;
    const std::pair<bool, const char*> casos[] = {{false, nullptr}, {true, "<indAltoDesemp>1</indAltoDesemp>"}};
    for (const auto& [escolhido, esperado] : casos) {
        TMDFe m;
        PreencherRodoviario(m);
        if (escolhido)
            for (auto& p : m.rodo.infANTT.infPag) p.indAltoDesemp = TIndicador::tiSim;
        TMDFeW w(m);
        ASSERT_TRUE(w.GerarXml()) << Juntar(w.Gerador.ListaDeAlertas);
        const std::string xml = w.Gerador.ArquivoFormatoXML;
        ASSERT_NE(xml.find("<infPag>"), std::string::npos);
        if (esperado)
            EXPECT_NE(xml.find(esperado), std::string::npos) << xml;
        else
            EXPECT_EQ(xml.find("indAltoDesemp"), std::string::npos) << xml;
        std::string msg;
        const std::string modal = ExtrairModal(xml);
        EXPECT_TRUE(ValidarXmlSchema(modal, Pacote() + "/mdfeModalRodoviario_v3.00.xsd", msg)) << msg;
        // Read back, the choice is the one written.
        TMDFe lido;
        TMDFeR r(lido);
        r.Leitor.Arquivo = xml;
        ASSERT_TRUE(r.LerXml());
        ASSERT_EQ(lido.rodo.infANTT.infPag.Count(), m.rodo.infANTT.infPag.Count());
        EXPECT_EQ(lido.rodo.infANTT.infPag.Items(0).indAltoDesemp, escolhido ? TIndicador::tiSim : TIndicador::tiNao);
    }
}

// A value that does not convert stops the reading with its error; the
// municipality being read is not left half-filled in the list.
TEST(MDFeR, ErroDeLeituraNaoDeixaItemPelaMetade)
{
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    PreencherRodoviario(m);
    TMDFeW w(m);
    w.GerarXml();
    const std::string xml =
        SubstituirTodos(w.Gerador.ArquivoFormatoXML, "<xMunDescarga>RIO DE JANEIRO</xMunDescarga>",
                        "<xMunDescarga>RIO DE JANEIRO</xMunDescarga><infCT><nCT>1</nCT><serie>1</serie>"
                        "<subser>1</subser><dEmi>20xx-01-01</dEmi><vCarga>1.00</vCarga></infCT>");
    TMDFe lido;
    TMDFeR r(lido);
    r.Leitor.Arquivo = xml;
    EXPECT_ANY_THROW(r.LerXml());
    ASSERT_EQ(lido.infDoc.infMunDescarga.Count(), 1);
    EXPECT_EQ(lido.infDoc.infMunDescarga.Items(0).xMunDescarga, "BELO HORIZONTE");

    struct Caso {
        std::string de, para, mensagem;
    };
    const Caso casos[] = {
        {"Id=\"MDFe" + w.ChaveMDFe() + "\"", "Id=\"MDFe\"", "Não encontrei o atributo: Id"},
        {"infMDFe versao=\"3.00\"", "infMDFe versao=\"x\"", "Não encontrei o atributo: versao"},
    };
    for (const auto& c : casos) {
        TMDFe x;
        TMDFeR rx(x);
        rx.Leitor.Arquivo = SubstituirTodos(w.Gerador.ArquivoFormatoXML, c.de, c.para);
        try {
            rx.LerXml();
            ADD_FAILURE() << c.mensagem;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
    }
}

// The alphanumeric CNPJ (the authority's example 12.ABC.345/01DE-35): the
// parties of the MDF-e keep it and the document is valid; the issuer's is
// written as it is and refused, since the Id of the schemas takes digits only.
TEST(MDFeW, CNPJAlfanumerico)
{
    cte_teste::FusoDoEstado fuso;
    struct Caso {
        const char* nome;
        void (*colocar)(TMDFe&);
        bool aceito;
        const char* escrito;
    };
    const Caso casos[] = {
        {"autorizado", [](TMDFe& m) { m.autXML.Items(0).CNPJCPF = "12.ABC.345/01DE-35"; }, true,
         "<autXML><CNPJ>12ABC34501DE35</CNPJ></autXML>"},
        {"contratante", [](TMDFe& m) { m.rodo.infANTT.infContratante.Items(0).CNPJCPF = "12abc34501de35"; }, true,
         "<CNPJ>12ABC34501DE35</CNPJ><infContrato>"},
        {"responsável pelo seguro", [](TMDFe& m) { m.seg.Items(0).CNPJCPF = "12.ABC.345/01DE-35"; }, true,
         "<respSeg>2</respSeg><CNPJ>12ABC34501DE35</CNPJ>"},
        {"chave de CT-e de emitente alfanumérico",
         [](TMDFe& m) { m.infDoc.infMunDescarga.Items(0).infCTe.Items(0).chCTe = Chave(57, 77, "12ABC34501DE35"); }, true,
         "<chCTe>3526111" /* the key's first characters */},
        {"emitente", [](TMDFe& m) { m.emit.CNPJCPF = "12.ABC.345/01DE-35"; }, false,
         "<emit><CNPJ>12ABC34501DE35</CNPJ>"},
    };
    for (const auto& c : casos) {
        TMDFe m;
        PreencherRodoviario(m);
        c.colocar(m);
        TMDFeW w(m);
        EXPECT_EQ(w.GerarXml(), c.aceito) << c.nome << "\n" << Juntar(w.Gerador.ListaDeAlertas);
        const std::string& xml = w.Gerador.ArquivoFormatoXML;
        EXPECT_NE(xml.find(c.escrito), std::string::npos) << c.nome;
        std::string msg;
        if (c.aceito) {
            const std::string assinado = cte_teste::Assinador().Assinar(xml, "MDFe", "infMDFe");
            EXPECT_TRUE(ValidarXmlSchema(assinado, Pacote() + "/mdfe_v3.00.xsd", msg)) << c.nome << ": " << msg;
            EXPECT_TRUE(ValidarXmlSchema(ExtrairModal(xml), Pacote() + "/mdfeModalRodoviario_v3.00.xsd", msg))
                << c.nome << ": " << msg;
        } else {
            EXPECT_NE(Juntar(w.Gerador.ListaDeAlertas).find(kEmitenteAlfanumerico), std::string::npos);
            EXPECT_NE(m.infMDFe.Id.find("12ABC34501DE35"), std::string::npos);  // the key keeps the letters
        }
    }
}

// Layout 1.00 (old documents): its places of the road data and the groups it
// lacks; read back, the same document.
TEST(MDFeW, Leiaute100)
{
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    PreencherRodoviario(m);
    m.infMDFe.versao = 1.0;
    m.rodo.RNTRC = "12345678";
    m.rodo.CIOT = "123456789012";
    auto& d = m.rodo.valePed.disp.New();
    d.CNPJForn = "33000167000101";
    d.CNPJPg = "11222333000181";
    d.nCompra = "1";
    TMDFeW w(m);
    w.GerarXml();
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<dhEmi>2026-11-02T08:15:00</dhEmi>"), std::string::npos);
    EXPECT_NE(xml.find("infModal versaoModal=\"1.00\"><rodo><RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT><veicTracao>"),
              std::string::npos);
    EXPECT_NE(xml.find("</veicReboque><valePed><disp><CNPJForn>33000167000101</CNPJForn><CNPJPg>11222333000181</CNPJPg>"
                       "<nCompra>1</nCompra></disp></valePed><codAgPorto>"),
              std::string::npos);
    for (const char* ausente : {"<tpTransp>", "<seg>", "<prodPred>", "<infRespTec>", "<infANTT>", "<lacRodo>", "<peri>",
                                "indCanalVerde"})
        EXPECT_EQ(xml.find(ausente), std::string::npos) << ausente;

    TMDFe lido;
    TMDFeR r(lido);
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(lido.rodo.valePed.disp.Count(), 1);
    TMDFeW w2(lido);
    w2.GerarXml();
    EXPECT_EQ(w2.Gerador.ArquivoFormatoXML, xml);
}

TEST(MDFeW, ChaveSorteadaLimitesEAssinatura)
{
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    PreencherAereo(m);
    m.Ide.cMDF = 0;
    for (int i = 0; i < 50; ++i) m.Ide.infMunCarrega.New() = m.Ide.infMunCarrega.Items(0);
    TMDFeW w(m);
    EXPECT_FALSE(w.GerarXml());
    const std::string& xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_NE(m.Ide.cMDF, 0);
    EXPECT_EQ(m.infMDFe.Id, "MDFe" + w.ChaveMDFe());
    EXPECT_EQ(TextoEntre(xml, "<cMDF>", "</cMDF>"), w.ChaveMDFe().substr(35, 8));
    EXPECT_EQ(m.Ide.cDV, w.ChaveMDFe().back() - '0');
    ASSERT_EQ(w.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(w.Gerador.ListaDeAlertas[0].find("Máximo 50"), std::string::npos);
    EXPECT_EQ(xml.find("<Signature"), std::string::npos);

    m.Ide.infMunCarrega.Clear();
    w.Opcoes.GerarTagAssinatura = TdfeTagAssinatura::taSempre;
    w.GerarXml();
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<Reference URI=\"#MDFe" + w.ChaveMDFe() + "\">"), std::string::npos);
    EXPECT_EQ(m.signature.URI, "#MDFe" + w.ChaveMDFe());
}
