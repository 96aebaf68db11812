// MDF-e import over REST: an mdfeProc written and signed by the project's
// own MDF-e writer is imported with its new insurer, driver and vehicle and
// its XML kept byte for byte; a repeat, another issuer, a tampered document
// and a protocol of another key are refused; a failing block leaves nothing
// (new registers included); a closing event closes the manifest ("E").
#include "ApoioCTe.h"
#include "server/services/uSMImportacaoXML.h"

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "fiscal/mdfe/fdlMDFeW.h"
#include "fiscal/mdfe/fdlProcMDFe.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"

using namespace trandor::test;
using platform::dataset::Value;

namespace {

using namespace fisc;
using namespace fisc::mdfe;

struct Documento {
    std::string xml;
    std::string chave;
};

// The signed MDFe element of a road manifest (no declaration) and its key;
// signed by `assinador`, by default a certificate of its issuer.
struct Assinado {
    std::string mdfe;
    std::string chave;
};

Assinado mdfeAssinado(int numero, const std::function<void(TMDFe&)>& ajusta = {},
                      cte_teste::Assinatura* assinador = nullptr)
{
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    mdfe_teste::PreencherRodoviario(m);
    m.Ide.nMDF = numero;
    if (ajusta)
        ajusta(m);
    TMDFeW w(m);
    w.GerarXml();
    auto& a = assinador ? *assinador : cte_teste::AssinadorDe(m.emit.CNPJCPF);
    return {cte_teste::semDeclaracao(a.Assinar(w.Gerador.ArquivoFormatoXML, "MDFe", "infMDFe")), w.ChaveMDFe()};
}

// The authority's protocol of `chave` whose digVal is `digVal`.
std::string protMDFe(const std::string& chave, const std::string& digVal)
{
    return "<protMDFe versao=\"3.00\"><infProt Id=\"ID935260000000001\"><tpAmb>2</tpAmb>"
           "<verAplic>RS20261102</verAplic><chMDFe>" + chave + "</chMDFe>"
           "<dhRecbto>2026-11-02T08:16:05-03:00</dhRecbto><nProt>935260000000001</nProt>"
           "<digVal>" + digVal + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>"
           "</infProt></protMDFe>";
}

// A road MDF-e of the carrier 11222333000181, signed and wrapped with its
// protocol (of `outraChave` when given) by the project's writer; `ajusta`
// changes the model before it is written.
Documento mdfeProc(int numero, const std::function<void(TMDFe&)>& ajusta = {}, const std::string& outraChave = "")
{
    const Assinado a = mdfeAssinado(numero, ajusta);
    TProcMDFe proc;
    proc.Versao = "3.00";
    proc.XML_MDFe = a.mdfe;
    proc.XML_Prot = protMDFe(outraChave.empty() ? a.chave : outraChave, cte_teste::digestDe(a.mdfe));
    proc.GerarXML();
    return {proc.Gerador.ArquivoFormatoXML, a.chave};
}

// The authorised file: declaration, mdfeProc with the document and `prot`.
std::string processado(const Assinado& a, const std::string& prot)
{
    return cte_teste::kDecl + "<mdfeProc versao=\"3.00\" xmlns=\"" + std::string(kNameSpaceMDFe) + "\">" + a.mdfe +
           prot + "</mdfeProc>";
}

std::string processado(const Assinado& a)
{
    return processado(a, protMDFe(a.chave, cte_teste::digestDe(a.mdfe)));
}

// The closing event of a manifest (or, with `inclusao`, the inclusion of a
// driver), signed, with the authority's answer.
std::string encerramento(const std::string& chave, const std::string& cnpjCertificado = "11222333000181",
                         bool inclusao = false)
{
    cte_teste::FusoDoEstado fuso;
    TEventoMDFe e;
    e.Versao = "3.00";
    TInfEvento& ev = e.Evento.New().InfEvento;
    ev.tpAmbiente = TdfeTipoAmbiente::taHomologacao;
    ev.CNPJCPF = "11222333000181";
    ev.Chave = chave;
    ev.DataEvento = mdfe_teste::Data(2026, 11, 3, 17, 45, 10);
    ev.TpEvento = TdfeTpEvento::teEncerramento;
    ev.nSeqEvento = 1;
    ev.DetEvento.nProt = "935260000000001";
    ev.DetEvento.dtEnc = mdfe_teste::Data(2026, 11, 3);
    ev.DetEvento.cUF = 31;
    ev.DetEvento.cMun = 3106200;
    if (inclusao) {
        ev.TpEvento = TdfeTpEvento::teInclusaoCondutor;
        ev.DetEvento.xNome = "MOTORISTA INCLUIDO";
        ev.DetEvento.CPF = "11144477735";
    }
    e.GerarXML();
    const std::string assinado = cte_teste::AssinadorDe(cnpjCertificado).Assinar(e.Gerador.ArquivoFormatoXML, "eventoMDFe", "infEvento");
    return "<procEventoMDFe xmlns=\"" + std::string(kNameSpaceMDFe) + "\" versao=\"3.00\">" + assinado +
           "<retEventoMDFe versao=\"3.00\"><infEvento Id=\"ID935260000000002\"><tpAmb>2</tpAmb>"
           "<verAplic>RS20261103</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
           "<xMotivo>Evento registrado e vinculado a MDF-e</xMotivo><chMDFe>" + chave + "</chMDFe><tpEvento>" +
           (inclusao ? "110114" : "110112") + "</tpEvento><xEvento>Encerramento</xEvento><nSeqEvento>1</nSeqEvento>"
           "<dhRegEvento>2026-11-03T17:45:30-03:00</dhRegEvento><nProt>935260000000002</nProt></infEvento>"
           "</retEventoMDFe></procEventoMDFe>";
}

class MDFeImportacao : public CTeTeste {
protected:
    void SetUp() override
    {
        emp_ = novaEmpresa();
        executa("UPDATE EMPRESAS SET CNPJ = '11222333000181' WHERE EMPRESAS_ID = ?", {Value{emp_}});
    }
    void TearDown() override { executa("UPDATE EMPRESAS SET CNPJ = NULL WHERE EMPRESAS_ID = ?", {Value{emp_}}); }
    std::string e() const { return std::to_string(emp_); }
    static std::string mdfe() { return base("TfSMMDFe"); }
    int64_t emp_ = 0;

    // The file as the client uploads it: its bytes as decimal numbers, the count, the name.
    static Json upload(const std::string& xml, const std::string& nome)
    {
        std::string bytes;
        for (unsigned char c : xml)
            bytes += (bytes.empty() ? "" : ", ") + std::to_string(c);
        return Json::array({bytes, xml.size(), nome});
    }
    // The answer of an import: its status and, when 200, the Boolean.
    std::pair<int, bool> importa(const std::string& xml) const
    {
        auto r = srv_->post(mdfe() + "%22ImportaMDFe_ArquivoXML%22/" + e(), upload(xml, "pasta/nota-mdfe.xml").dump());
        if (!r)
            return {-1, false};
        return {r->status, r->status == 200 && Json::parse(r->body)["result"][0] == true};
    }
    int64_t linhas(const std::string& tabela) const
    {
        return inteiro("SELECT COUNT(*) FROM " + tabela);
    }
    // The notice of an import taken on the CNPJ in its certificate alone
    // (no CA bundle in BD.ini, the default), in the answer's header.
    static std::string aviso(const httplib::Result& r)
    {
        if (!r || !r->has_header(trandor::server::kCabecalhoAviso))
            return {};
        return Json::parse(r->get_header_value(trandor::server::kCabecalhoAviso)).get<std::string>();
    }
};

TEST_F(MDFeImportacao, ImportsWithNewRegistersAndRefusesARepeat)
{
    const Documento d = mdfeProc(5001);
    ASSERT_EQ(importa(d.xml), (std::pair<int, bool>{200, true}));
    const int64_t id = inteiro("SELECT MAX(MANIFESTO_ID) FROM MANIFESTO WHERE EMPRESAS_ID = ?", {Value{emp_}});
    ASSERT_GT(id, 0);
    // The pool row and the XML exactly as received.
    EXPECT_EQ(texto("SELECT C_STATUS FROM MANIFESTO_NUM WHERE MANIFESTO_ID = ?", {Value{id}}), "A");
    EXPECT_EQ(texto("SELECT CHAVE_ACESSO FROM MANIFESTO_NUM WHERE MANIFESTO_ID = ?", {Value{id}}), d.chave);
    Json xml = get(mdfe() + "BuscaXML_Autorizado/" + e() + "/" + std::to_string(id));
    ASSERT_EQ(xml.size(), 1u);
    EXPECT_EQ(xml[0]["ARQ_XML"], d.xml);
    EXPECT_EQ(xml[0]["ARQ_NOME"], d.chave + "-mdfe.xml");
    EXPECT_EQ(xml[0]["PROTOCOLO"], "935260000000001");
    // The new registers, and the manifest linked to them.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM SEGURADORA WHERE CNPJ = '00000000000191'"), 1);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MOTORISTAS WHERE CPF = '52998224725' AND EMPRESAS_ID = ?", {Value{emp_}}), 1);
    EXPECT_EQ(texto("SELECT INSC_ESTADUAL FROM VEICULOSASSOC WHERE PLACA = 'ABC1D23' AND EMPRESAS_ID = ?",
                    {Value{emp_}}),
              "ISENTO");
    Json m = get(mdfe() + "MDFe_Detalhes/" + e() + "/" + std::to_string(id))[0];
    EXPECT_EQ(m["UF_CAR"], "SP");
    EXPECT_EQ(m["UN_CARGA"], "01 - KG");
    EXPECT_EQ(m["VALOR_CARGA"], "15300,50");
    EXPECT_EQ(m["SERIE"], "1");
    EXPECT_EQ(m["NOME"], "SEGURADORA EXEMPLO");   // the contracting party is responsible
    ASSERT_EQ(m["MDFeInfMunicipiosD"].size(), 2u);
    EXPECT_EQ(m["MDFeInfMunicipiosD"][0]["MDFeInfDoc"].size(), 2u);
    EXPECT_EQ(m["MDFeInfMunicipiosD"][1]["MDFeInfDoc"][0]["CHAVE"], mdfe_teste::Chave(57, 13));
    ASSERT_EQ(m["MDFeSeguro"].size(), 2u);   // one row per endorsement
    EXPECT_EQ(m["MDFeSeguro"][1]["CNPJ_SEGURADORA"], "00000000000191");
    const Json& modal = m["MDFeModRod"][0];
    EXPECT_EQ(modal["PLACA"], "ABC1D23");
    EXPECT_EQ(modal["MDFeMotorista"][0]["MOTORISTA_CPF"], "52998224725");
    EXPECT_EQ(modal["MDFeValePedagio"][0]["NUM_COMPROVANTE"], 770077);
    EXPECT_EQ(modal["MDFeCIOT"][0]["CNPJ_CPF"], "11144477735");
    EXPECT_NE(m["Pg_Oper_InfPag"][0]["PG_OPER_INFPAG_ID"], 0);

    // The same document again: refused with its reason, nothing written.
    const int64_t manifestos = linhas("MANIFESTO");
    EXPECT_EQ(importa(d.xml), (std::pair<int, bool>{400, false}));
    EXPECT_EQ(linhas("MANIFESTO"), manifestos);

    // Its closing event closes it; an event of no manifest is refused.
    auto semManifesto =
        srv_->get(mdfe() + "ImportaEvento/" + std::to_string(novaEmpresa()) + "/" + urlEncode(encerramento(d.chave)));
    ASSERT_TRUE(semManifesto);
    EXPECT_EQ(semManifesto->status, 400);
    EXPECT_EQ(Json::parse(semManifesto->body), "Nenhum MDF-e da empresa tem a chave " + d.chave + " do evento");
    // A closing event signed with a certificate that is not the issuer's closes nothing.
    auto forjado = srv_->post(mdfe() + "ImportaEvento/" + e(),
                              Json::array({encerramento(d.chave, "99888777000166")}).dump());
    ASSERT_TRUE(forjado);
    EXPECT_EQ(forjado->status, 400);
    EXPECT_NE(Json::parse(forjado->body).get<std::string>().find("não pertence ao emitente"), std::string::npos)
        << forjado->body;
    EXPECT_EQ(texto("SELECT C_STATUS FROM MANIFESTO_NUM WHERE MANIFESTO_ID = ?", {Value{id}}), "A");
    // An event that changes nothing stored (a driver's inclusion, here not
    // signed by the issuer) answers true and leaves the manifest as it is.
    auto inclusao = srv_->post(mdfe() + "ImportaEvento/" + e(),
                               Json::array({encerramento(d.chave, "99888777000166", true)}).dump());
    ASSERT_TRUE(inclusao);
    EXPECT_EQ(inclusao->body, "{\"result\":[true]}");
    EXPECT_EQ(texto("SELECT C_STATUS FROM MANIFESTO_NUM WHERE MANIFESTO_ID = ?", {Value{id}}), "A");
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MANIFESTO_XML X JOIN MANIFESTO_NUM N ON N.MANIFESTO_NUM_ID ="
                      " X.MANIFESTO_NUM_ID WHERE N.MANIFESTO_ID = ?", {Value{id}}),
              1);
    auto r = srv_->post(mdfe() + "ImportaEvento/" + e(), Json::array({encerramento(d.chave)}).dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "{\"result\":[true]}");
    EXPECT_EQ(aviso(r), trandor::server::kAvisoCadeiaNaoVerificada);
    EXPECT_EQ(aviso(inclusao), "");   // checked no certificate: nothing to say
    EXPECT_EQ(texto("SELECT C_STATUS FROM MANIFESTO_NUM WHERE MANIFESTO_ID = ?", {Value{id}}), "E");
    EXPECT_EQ(get(mdfe() + "MDFe/" + e() + "/2/0/0")[0]["MANIFESTO_ID"], id);
    EXPECT_EQ(get(mdfe() + "BuscaXML_Encerrado/" + e() + "/" + std::to_string(id))[0]["ARQ_NOME"],
              d.chave + "-ped-eve.xml");
}

TEST_F(MDFeImportacao, RefusedAndFailedImportsLeaveNothing)
{
    auto novosRegistros = [](TMDFe& m) {
        m.seg.Items(0).CNPJ = "11444777000161";
        m.rodo.veicTracao.condutor.Items(0).CPF = "11144477735";
        m.rodo.veicTracao.placa = "XYZ9K87";
    };
    std::string adulterado = mdfeProc(5002).xml;
    adulterado.replace(adulterado.find("<nMDF>5002<"), 11, "<nMDF>5003<");
    struct Caso {
        const char* nome;
        std::string xml;
        int status;
        std::string mensagem;
    };
    const std::vector<Caso> casos{
        {"tampered", adulterado, 400, "Assinatura"},
        {"protocol of another key", mdfeProc(5004, {}, mdfe_teste::Chave(58, 9999)).xml, 400, "corresponde"},
        {"another issuer", mdfeProc(5005, [](TMDFe& m) { m.emit.CNPJCPF = "33000167000101"; }).xml, 400,
         "não é a empresa"},
        // A policy number longer than its column: the manifest's insurance row
        // fails after the insurer, driver and vehicle were created.
        {"failing block", mdfeProc(5006, [&](TMDFe& m) {
             novosRegistros(m);
             m.seg.Items(0).nApol = std::string(120, '7');
         }).xml, 200, ""},
    };
    for (const auto& k : casos) {
        const int64_t manifestos = linhas("MANIFESTO"), numeros = linhas("MANIFESTO_NUM"),
                      seguradoras = linhas("SEGURADORA"), motoristas = linhas("MOTORISTAS"),
                      veiculos = linhas("VEICULOSASSOC");
        auto r = srv_->post(mdfe() + "%22ImportaMDFe_ArquivoXML%22/" + e(), upload(k.xml, "a.xml").dump());
        ASSERT_TRUE(r) << k.nome;
        EXPECT_EQ(r->status, k.status) << k.nome << ": " << r->body;
        if (k.status == 200)
            EXPECT_EQ(r->body, "{\"result\":[false]}") << k.nome;
        else
            EXPECT_NE(Json::parse(r->body).get<std::string>().find(k.mensagem), std::string::npos)
                << k.nome << ": " << r->body;
        EXPECT_EQ(linhas("MANIFESTO"), manifestos) << k.nome;
        EXPECT_EQ(linhas("MANIFESTO_NUM"), numeros) << k.nome;
        EXPECT_EQ(linhas("SEGURADORA"), seguradoras) << k.nome;
        EXPECT_EQ(linhas("MOTORISTAS"), motoristas) << k.nome;
        EXPECT_EQ(linhas("VEICULOSASSOC"), veiculos) << k.nome;
    }
    // Outside XML that declares a DOCTYPE is not read.
    auto r = srv_->post(mdfe() + "ImportaMDFe/" + e(),
                        Json::array({"<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><MDFe>&e;</MDFe>"}).dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
}

TEST_F(MDFeImportacao, DocumentsAsOtherIssuersWriteThemAreStoredAsReceived)
{
    struct Caso {
        const char* nome;
        std::string xml;       // as sent
        std::string guardado;  // as it must be stored
        std::string chave;
    };
    std::vector<Caso> casos;
    {
        // Indented after signing: line breaks and blanks outside the signed group only.
        const Assinado a = mdfeAssinado(5101);
        const std::string x = cte_teste::IndentadoDepoisDeAssinado(
            "<mdfeProc versao=\"3.00\" xmlns=\"" + std::string(kNameSpaceMDFe) + "\">", a.mdfe, "infMDFe", "MDFe",
            protMDFe(a.chave, cte_teste::digestDe(a.mdfe)), "</mdfeProc>");
        casos.push_back({"indented after signing", x, x, a.chave});
    }
    {
        const Assinado a = mdfeAssinado(5102);
        const std::string x = "\xEF\xBB\xBF" + processado(a);
        casos.push_back({"with a byte-order mark", x, x, a.chave});
    }
    {
        // Signed by the xmlsec1 program with ds:-prefixed signature elements.
        cte_teste::FusoDoEstado fuso;
        TMDFe m;
        mdfe_teste::PreencherRodoviario(m);
        m.Ide.nMDF = 5103;
        TMDFeW w(m);
        w.GerarXml();
        std::string assinado = cte_teste::AssinadorDe(m.emit.CNPJCPF)
                                   .AssinarComPrefixoDs(w.Gerador.ArquivoFormatoXML, "MDFe", "infMDFe",
                                                        "MDFe" + w.ChaveMDFe());
        ASSERT_NE(assinado.find("<ds:SignatureValue>"), std::string::npos) << assinado;
        assinado = cte_teste::semDeclaracao(assinado);
        while (!assinado.empty() && (assinado.front() == '\n' || assinado.back() == '\n'))
            assinado = assinado.front() == '\n' ? assinado.substr(1) : assinado.substr(0, assinado.size() - 1);
        const std::string x = processado({assinado, w.ChaveMDFe()});
        casos.push_back({"ds: prefixed signature", x, x, w.ChaveMDFe()});
    }
    {
        const std::string x = processado(mdfeAssinado(5104));
        casos.push_back({"a copy appended after the document", x + "\r\n" + x, x,
                         mdfeAssinado(5104).chave});
    }
    for (const auto& c : casos) {
        auto r = srv_->post(mdfe() + "%22ImportaMDFe_ArquivoXML%22/" + e(), upload(c.xml, "a.xml").dump());
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->body, "{\"result\":[true]}") << c.nome;
        EXPECT_EQ(aviso(r), trandor::server::kAvisoCadeiaNaoVerificada) << c.nome;
        const int64_t id = inteiro("SELECT MANIFESTO_ID FROM MANIFESTO_NUM WHERE EMPRESAS_ID = ? AND CHAVE_ACESSO = ?",
                                   {Value{emp_}, Value{c.chave}});
        ASSERT_GT(id, 0) << c.nome;
        Json xml = get(mdfe() + "BuscaXML_Autorizado/" + e() + "/" + std::to_string(id));
        ASSERT_EQ(xml.size(), 1u) << c.nome;
        EXPECT_EQ(xml[0]["ARQ_XML"], c.guardado) << c.nome;
        Json m = get(mdfe() + "MDFe_Detalhes/" + e() + "/" + std::to_string(id))[0];
        EXPECT_EQ(m["VALOR_CARGA"], "15300,50") << c.nome;
    }
}

TEST_F(MDFeImportacao, ForgeriesAreRefusedWithTheirReasonAndWriteNothing)
{
    auto dobrado = [](TMDFe& m) { m.tot.vCarga = mdfe_teste::Valor("153000.50"); };
    const Assinado genuino = mdfeAssinado(5201);
    const std::string digest = cte_teste::digestDe(genuino.mdfe);
    // The value raised and signed again with certificates made here: of
    // another CNPJ, and of the issuer's CNPJ under the genuine protocol.
    const Assinado outroCnpj = mdfeAssinado(5201, dobrado, &cte_teste::AssinadorDe("99888777000166"));
    cte_teste::Assinatura feitoAqui("11222333000181");
    const Assinado mesmoCnpj = mdfeAssinado(5201, dobrado, &feitoAqui);
    // A copy of the group with the raised value ahead of the signed one.
    std::string duasCopias = processado(genuino);
    {
        std::string copia = genuino.mdfe.substr(0, genuino.mdfe.find("<Signature"));
        copia.replace(copia.find("<vCarga>"), copia.find("</vCarga>") - copia.find("<vCarga>"), "<vCarga>153000.50");
        duasCopias.insert(duasCopias.find("<MDFe "), "<MDFeCopia>" + copia + "</MDFe></MDFeCopia>");
    }
    struct Caso {
        const char* nome;
        std::string xml;
        std::string empresa;  // empty: the test's
        const char* motivo;
    };
    const std::vector<Caso> casos{
        {"raised and signed again", processado(outroCnpj), "", "não pertence ao emitente"},
        {"raised and signed again with the issuer's CNPJ", processado(mesmoCnpj, protMDFe(genuino.chave, digest)), "",
         "digVal"},
        {"digVal of another document",
         processado(genuino, protMDFe(genuino.chave, cte_teste::digestDe(outroCnpj.mdfe))),
         "", "digVal"},
        {"a second copy of the signed group", duasCopias, "", "mais de um elemento infMDFe"},
        {"a company that does not exist", processado(genuino), "999999", "Empresa"},
    };
    for (const auto& k : casos) {
        const int64_t manifestos = linhas("MANIFESTO"), numeros = linhas("MANIFESTO_NUM"),
                      xmls = linhas("MANIFESTO_XML"), seguradoras = linhas("SEGURADORA"),
                      motoristas = linhas("MOTORISTAS"), veiculos = linhas("VEICULOSASSOC");
        auto r = srv_->post(mdfe() + "%22ImportaMDFe_ArquivoXML%22/" + (k.empresa.empty() ? e() : k.empresa),
                            upload(k.xml, "a.xml").dump());
        ASSERT_TRUE(r) << k.nome;
        EXPECT_EQ(r->status, 400) << k.nome << ": " << r->body;
        EXPECT_NE(Json::parse(r->body).get<std::string>().find(k.motivo), std::string::npos)
            << k.nome << ": " << r->body;
        EXPECT_EQ(linhas("MANIFESTO"), manifestos) << k.nome;
        EXPECT_EQ(linhas("MANIFESTO_NUM"), numeros) << k.nome;
        EXPECT_EQ(linhas("MANIFESTO_XML"), xmls) << k.nome;
        EXPECT_EQ(linhas("SEGURADORA"), seguradoras) << k.nome;
        EXPECT_EQ(linhas("MOTORISTAS"), motoristas) << k.nome;
        EXPECT_EQ(linhas("VEICULOSASSOC"), veiculos) << k.nome;
    }
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM MANIFESTO WHERE EMPRESAS_ID = 999999"), 0);
    // The genuine one goes in; its closing event into a company that does not exist is refused.
    EXPECT_EQ(importa(processado(genuino)), (std::pair<int, bool>{200, true}));
    auto r = srv_->post(mdfe() + "ImportaEvento/999999", Json::array({encerramento(genuino.chave)}).dump());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << r->body;
    EXPECT_EQ(texto("SELECT C_STATUS FROM MANIFESTO_NUM WHERE EMPRESAS_ID = ? AND CHAVE_ACESSO = ?",
                    {Value{emp_}, Value{genuino.chave}}),
              "A");
}

} // namespace
