// CT-e import over REST: authorised CT-e written and signed by the project's
// own CT-e writer with the test certificate, wrapped with the authority's
// protocol, imported into a company; cancellation events; the refusals and
// a failure half-way that must leave nothing behind.
#include "ApoioCTe.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/ComponenteTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"

#include "common/IniFile.h"
#include "server/services/uSMImportacaoXML.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace trandor::test;
using namespace cte_teste;

class CTeImporta : public CTeTeste {
protected:
    void SetUp() override
    {
        fuso_ = std::make_unique<FusoDoEstado>();
        emp_ = novaEmpresa();
        executa("UPDATE EMPRESAS SET CNPJ = '12345678000195' WHERE EMPRESAS_ID = ?", {Value{emp_}});
    }
    std::string e() const { return std::to_string(emp_); }

    // GET ImportaCTe with the XML in the path, as the client sends it.
    httplib::Result importa(const std::string& xml, const std::string& metodo = "ImportaCTe")
    {
        return srv_->get(cte() + metodo + "/" + e() + "/" + urlEncode(xml));
    }
    static bool verdadeiro(const httplib::Result& r)
    {
        return r && r->status == 200 && Json::parse(r->body) == Json::parse(R"({"result":[true]})");
    }
    // The notice an answer carries (the header's JSON text), empty when none.
    static std::string aviso(const httplib::Result& r)
    {
        if (!r || !r->has_header(trandor::server::kCabecalhoAviso))
            return {};
        return Json::parse(r->get_header_value(trandor::server::kCabecalhoAviso)).get<std::string>();
    }
    int64_t linhas(const std::string& sql) { return inteiro(sql, {Value{emp_}}); }
    // The reason of a refusal (a JSON text), or the body as it came.
    static std::string motivo(const httplib::Result& r)
    {
        if (!r)
            return {};
        try {
            const Json j = Json::parse(r->body);
            return j.is_string() ? j.get<std::string>() : r->body;
        } catch (...) {
            return r->body;
        }
    }
    // Everything an import of this company writes.
    std::vector<int64_t> escritos()
    {
        return {linhas("SELECT COUNT(*) FROM CLIENTES WHERE EMPRESAS_ID = ?"),
                linhas("SELECT COUNT(*) FROM CONHECIMENTO WHERE EMP_EMITENTE_ID = ?"),
                linhas("SELECT COUNT(*) FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = ?"),
                linhas("SELECT COUNT(*) FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                       " X.CONHECIMENTO_NUM_ID WHERE N.EMPRESAS_ID = ?")};
    }
    int64_t cteDaChave(const std::string& chave)
    {
        return inteiro("SELECT CONHECIMENTO_ID FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = ? AND CHAVE_ACESSO = ?",
                       {Value{emp_}, Value{chave}});
    }

    // The database refuses the second instalment of every invoice from now on.
    void recusaSegundaDuplicata()
    {
        executa("CREATE OR ALTER EXCEPTION EX_TESTE_IMPORTA 'falha forcada'");
        executa("CREATE OR ALTER TRIGGER TG_TESTE_IMPORTA FOR DUPLICATA BEFORE INSERT AS BEGIN"
                " IF (NEW.NUM_DUPLICATA = '002') THEN EXCEPTION EX_TESTE_IMPORTA; END");
    }

    std::unique_ptr<FusoDoEstado> fuso_;
    int64_t emp_ = 0;
};

TEST_F(CTeImporta, CTeAutorizadoGeraAsLinhasDoDocumento)
{
    const auto d = Assina(5001);
    const std::string xml = Processado(d);
    ASSERT_TRUE(verdadeiro(importa(xml)));

    const int64_t id = cteDaChave(d.chave);
    ASSERT_GT(id, 0);
    EXPECT_EQ(conta("INFDOC_NFE", "CONHECIMENTO_ID", id), 2);
    EXPECT_EQ(conta("INFDOC_NF", "CONHECIMENTO_ID", id), 0);
    EXPECT_EQ(conta("INFDOC_OUTRO", "CONHECIMENTO_ID", id), 0);
    EXPECT_EQ(conta("QUANTCAR", "CONHECIMENTO_ID", id), 1);
    EXPECT_EQ(conta("COMP_VALPREST", "CONHECIMENTO_ID", id), 2);
    EXPECT_EQ(conta("MODALRODOVIARIO", "CONHECIMENTO_ID", id), 1);
    // The invoice with its instalments.
    ASSERT_EQ(conta("FATURA", "CONHECIMENTO_ID", id), 1);
    const int64_t fat = inteiro("SELECT FATURA_ID FROM FATURA WHERE CONHECIMENTO_ID = ?", {Value{id}});
    EXPECT_EQ(texto("SELECT NUM_FATURA FROM FATURA WHERE FATURA_ID = ?", {Value{fat}}), "FAT-5001");
    EXPECT_EQ(conta("DUPLICATA", "FATURA_ID", fat), 2);
    EXPECT_EQ(texto("SELECT CAST(SUM(VALOR) AS VARCHAR(20)) FROM DUPLICATA WHERE FATURA_ID = ?", {Value{fat}}), "1500.00");
    // A layout that carries no payment form stores none (its print then shows none, not "Pago").
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FATURA WHERE FATURA_ID = ? AND ITEMSCOMBO_ID_FORMA_PGTO IS NULL", {Value{fat}}), 1);
    // Pickup and delivery places: always one of each; the delivery one from locEnt.
    EXPECT_EQ(conta("LOCALDIF", "CONHECIMENTO_ID", id), 2);
    EXPECT_EQ(texto("SELECT ENDER FROM LOCALDIF WHERE CONHECIMENTO_ID = ? AND ORIGEM_LOCAL = 'D'", {Value{id}}),
              "RUA DA ENTREGA");
    // The parties created once, linked in their roles; the taker is the sender.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM CLIENTES WHERE EMPRESAS_ID = ?"), 2);
    const int64_t rem = inteiro("SELECT CLIENTES_ID FROM CLIENTES WHERE EMPRESAS_ID = ? AND CNPJ = '11222333000181'",
                                {Value{emp_}});
    EXPECT_EQ(inteiro("SELECT CLI_REMETENTE_ID FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}}), rem);
    EXPECT_EQ(inteiro("SELECT CLI_TOMADOR_ID FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}}), rem);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE CLIENTES_ID = ? AND STATUS = 'S'", {Value{rem}}), 1);
    EXPECT_EQ(texto("SELECT CAST(HORA_EMISS AS VARCHAR(20)) FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}}).substr(0, 8),
              "10:30:00");
    // Pool "A" with the number, and the XML stored as received under the key's name.
    EXPECT_EQ(texto("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{id}}), "A");
    EXPECT_EQ(inteiro("SELECT NUMERO FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{id}}), 5001);
    const std::string onde = " FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                             " X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = ?";
    EXPECT_EQ(texto("SELECT X.ARQ_NOME" + onde, {Value{id}}), d.chave + "-cte.xml");
    EXPECT_EQ(texto("SELECT X.ARQ_XML" + onde, {Value{id}}), xml);
    EXPECT_EQ(texto("SELECT X.PROTOCOLO" + onde, {Value{id}}), "135240000000001");

    // The same document again: refused with its reason, nothing more written.
    const auto antes = escritos();
    auto r = importa(xml);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(motivo(r), "CT-e já importado (chave " + d.chave + ")");
    EXPECT_EQ(escritos(), antes);
}

TEST_F(CTeImporta, ArquivosEnviadosAoMesmoTempoGuardamCadaChave)
{
    // Uploads that arrive together take their turns: each CT-e is stored
    // with every NF-e key it carries and its XML as received, and no text
    // waiting for its turn stays behind in the temporary folder.
    constexpr int kDocumentos = 4, kChaves = 300;
    std::vector<DocumentoAssinado> docs;
    std::vector<std::string> xmls, corpos;
    for (int i = 0; i < kDocumentos; ++i) {
        const int numero = 5101 + i;
        docs.push_back(Assina(numero, [&](fisc::cte::TCTe& m) {
            for (int k = 0; k < kChaves; ++k)
                m.infCTeNorm.infDoc.infNFe.New().chave = ChaveNFe(numero * 1000 + k);
        }));
        xmls.push_back(Processado(docs.back()));
        std::string bytes;
        for (unsigned char c : xmls.back())
            bytes += (bytes.empty() ? "" : ", ") + std::to_string(c);
        corpos.push_back(Json::array({bytes, xmls.back().size(), "cte.xml"}).dump());
    }
    std::vector<std::pair<int, std::string>> respostas(kDocumentos);   // status, body
    {
        std::vector<std::thread> envios;
        for (int i = 0; i < kDocumentos; ++i)
            envios.emplace_back([&, i] {
                const auto r =
                    srv_->post(cte() + "%22ImportaCTe_ArquivoXML%22/" + e(), corpos[static_cast<std::size_t>(i)]);
                if (r)
                    respostas[static_cast<std::size_t>(i)] = {r->status, r->body};
            });
        for (auto& t : envios)
            t.join();
    }
    for (int i = 0; i < kDocumentos; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(respostas[k].first, 200) << i << ": " << respostas[k].second;
        EXPECT_EQ(Json::parse(respostas[k].second), Json::parse(R"({"result":[true]})")) << i;
        const int64_t id = cteDaChave(docs[k].chave);
        ASSERT_GT(id, 0) << i;
        // The document's own two keys and the ones added.
        EXPECT_EQ(conta("INFDOC_NFE", "CONHECIMENTO_ID", id), kChaves + 2) << i;
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM INFDOC_NFE WHERE CONHECIMENTO_ID = ? AND CHAVE_ACESSO = ?",
                          {Value{id}, Value{ChaveNFe((5101 + i) * 1000 + kChaves - 1)}}),
                  1)
            << i;
        EXPECT_EQ(texto("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                        " X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = ?",
                        {Value{id}}),
                  xmls[k])
            << i;
    }
    const auto temporarios = srv_->home() / "Temporários";
    if (std::filesystem::exists(temporarios))
        for (const auto& a : std::filesystem::directory_iterator(temporarios))
            EXPECT_EQ(a.path().filename().string().rfind("importacao-", 0), std::string::npos) << a.path();
}

TEST_F(CTeImporta, SemPastaTemporariaOTextoEsperaEmMemoria)
{
    // The temporary folder cannot be written (a file stands in its place):
    // the text waits for its turn in memory and is stored as received.
    const auto temporarios = srv_->home() / "Temporários";
    std::filesystem::remove_all(temporarios);
    { std::ofstream(temporarios) << "x"; }
    const auto d = Assina(5111);
    const std::string xml = Processado(d);
    std::string bytes;
    for (unsigned char c : xml)
        bytes += (bytes.empty() ? "" : ", ") + std::to_string(c);
    auto r = srv_->post(cte() + "%22ImportaCTe_ArquivoXML%22/" + e(), Json::array({bytes, xml.size(), "f.xml"}).dump());
    std::filesystem::remove(temporarios);
    ASSERT_TRUE(verdadeiro(r)) << (r ? r->body : "");
    EXPECT_EQ(texto("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                    " X.CONHECIMENTO_NUM_ID WHERE N.CHAVE_ACESSO = ?",
                    {Value{d.chave}}),
              xml);
}

TEST_F(CTeImporta, ArquivoEnviadoEOutroCTeDasMesmasPartes)
{
    // The upload form: bytes as decimal text, the count, the name; the
    // method written between quotes so the POST adds no prefix.
    const auto d = Assina(5002);
    const std::string xml = Processado(d);
    std::string bytes;
    for (unsigned char c : xml)
        bytes += (bytes.empty() ? "" : ", ") + std::to_string(c);
    Json arquivo = Json::array({bytes, xml.size(), "../../" + d.chave + "-cte.xml"});
    auto r = srv_->post(cte() + "%22ImportaCTe_ArquivoXML%22/" + e(), arquivo.dump());
    ASSERT_TRUE(verdadeiro(r)) << (r ? r->body : "");
    // A second CT-e with the same parties creates no client.
    ASSERT_TRUE(verdadeiro(importa(Processado(Assina(5003)))));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM CLIENTES WHERE EMPRESAS_ID = ?"), 2);
    EXPECT_EQ(texto("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                    " X.CONHECIMENTO_NUM_ID WHERE N.CHAVE_ACESSO = ?", {Value{d.chave}}),
              xml);
}

TEST_F(CTeImporta, RecusasNadaGravam)
{
    const auto d = Assina(5010);
    const std::string xml = Processado(d);
    std::string adulterado = xml;
    adulterado.replace(adulterado.find("ELETRONICOS"), 11, "ELETRONICAS");
    const DocumentoAssinado outro = Assina(5011);
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::string xml;
        int status;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"emitente de outra empresa",
         [&] { executa("UPDATE EMPRESAS SET CNPJ = '99888777000166' WHERE EMPRESAS_ID = ?", {Value{emp_}}); }, xml, 400,
         "não é a empresa"},
        {"ambiente de producao",
         [&] {
             executa("INSERT INTO EMPRESAS_CONFIG (EMPRESAS_CONFIG_ID, EMPRESAS_ID, AMBIENTE_ID) VALUES (0, ?, ?)",
                     {Value{emp_}, Value{itemCombo("Produção", "CTe_AmbienteEmissao")}});
         },
         xml, 400, "a empresa está em produção"},
        {"assinatura adulterada", [] {}, adulterado, 400, "Assinatura"},
        {"sem protocolo", [] {}, kDecl + d.assinado, 400, "sem protocolo"},
        {"protocolo de outra chave", [] {}, Processado(d, protocolo(outro.chave)), 400, "corresponde"},
        {"uso denegado", [] {}, Processado(d, protocolo(d.chave, 110)), 400, "cStat 110"},
    };
    for (const auto& c : casos) {
        SetUp();
        c.prepara();
        auto r = importa(c.xml);
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->status, c.status) << c.nome << ": " << r->body;
        if (c.mensagem)
            EXPECT_NE(motivo(r).find(c.mensagem), std::string::npos) << c.nome << ": " << r->body;
        else
            EXPECT_EQ(Json::parse(r->body), Json::parse(R"({"result":[false]})")) << c.nome;
        EXPECT_EQ(escritos(), std::vector<int64_t>({0, 0, 0, 0})) << c.nome;
    }
    // Unreadable or empty text: false.
    EXPECT_FALSE(verdadeiro(importa("<nada/>")));
    EXPECT_FALSE(verdadeiro(importa(" ")));
}

TEST_F(CTeImporta, FalhaNoMeioNadaDeixa)
{
    // The database refuses the instalments: the parties, the CT-e and its
    // detail rows already written are rolled back with the rest.
    recusaSegundaDuplicata();
    auto r = importa(Processado(Assina(5020)));
    executa("DROP TRIGGER TG_TESTE_IMPORTA");
    ASSERT_TRUE(r);
    EXPECT_EQ(Json::parse(r->body), Json::parse(R"({"result":[false]})"));
    EXPECT_EQ(escritos(), std::vector<int64_t>({0, 0, 0, 0}));
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FATURA WHERE NUM_FATURA = 'FAT-5020'"), 0);
}

TEST_F(CTeImporta, GatilhoCriadoEntreDuasImportacoesValeNaSegunda)
{
    // The first import leaves its statements prepared on the server's
    // attachments; a trigger created afterwards must still fire in the next call.
    ASSERT_TRUE(verdadeiro(importa(Processado(Assina(5021)))));
    const auto depoisDaPrimeira = escritos();
    recusaSegundaDuplicata();
    auto r = importa(Processado(Assina(5022)));
    executa("DROP TRIGGER TG_TESTE_IMPORTA");
    ASSERT_TRUE(r);
    EXPECT_EQ(Json::parse(r->body), Json::parse(R"({"result":[false]})"));
    EXPECT_EQ(escritos(), depoisDaPrimeira);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM FATURA WHERE NUM_FATURA = 'FAT-5022'"), 0);
    // Without the trigger the same document goes in.
    EXPECT_TRUE(verdadeiro(importa(Processado(Assina(5022)))));
}

TEST_F(CTeImporta, EventoDeCancelamento)
{
    const auto d = Assina(5030);
    ASSERT_TRUE(verdadeiro(importa(Processado(d))));
    const std::string ev = Cancelamento(d.chave);
    ASSERT_TRUE(verdadeiro(importa(ev, "ImportaEvento")));
    const int64_t id = cteDaChave(d.chave);
    EXPECT_EQ(texto("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{id}}), "C");
    EXPECT_EQ(texto("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                    " X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = ? AND X.C_STATUS_XML = 'C'", {Value{id}}),
              ev);
    EXPECT_EQ(texto("SELECT X.ARQ_NOME FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                    " X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = ? AND X.C_STATUS_XML = 'C'", {Value{id}}),
              d.chave + "-can-eve.xml");
    // The event of a key the company does not hold: false; into a company
    // that does not exist: refused.
    EXPECT_FALSE(verdadeiro(importa(Cancelamento(ChaveCTe(9999)), "ImportaEvento")));
    auto semEmpresa = srv_->get(cte() + "ImportaEvento/999999/" + urlEncode(ev));
    ASSERT_TRUE(semEmpresa);
    EXPECT_EQ(semEmpresa->status, 400);
    EXPECT_NE(motivo(semEmpresa).find("Empresa"), std::string::npos) << semEmpresa->body;
    // A tampered event is refused.
    std::string adulterado = ev;
    adulterado.replace(adulterado.find("erro na digita"), 4, "ERRO");
    auto r = importa(adulterado, "ImportaEvento");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
}

TEST_F(CTeImporta, CancelamentoImportadoLevaOsTitulosEmAbertoEDizOQueFicou)
{
    const auto d = Assina(5031);
    ASSERT_TRUE(verdadeiro(importa(Processado(d))));
    const int64_t id = cteDaChave(d.chave);
    const std::string titulos = "SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ? AND NUMERO_PEDIDO = " +
                                std::to_string(id);
    ASSERT_EQ(linhas(titulos), 2);   // one per instalment of the invoice
    const int64_t pago = inteiro("SELECT MIN(TITULO_ID) FROM TITULO WHERE EMPRESAS_ID = ?", {Value{emp_}});
    ASSERT_EQ(get(base("TfSMTitulosReceber") + "TitulosReceber_BaixaAutomatica/" + e() + "/" + std::to_string(pago) +
                  "/" + std::to_string(trandor::Date{2024, 6, 1}.serial()) + "/0/1.00")["result"][0],
              true);
    ASSERT_TRUE(verdadeiro(importa(Cancelamento(d.chave), "ImportaEvento")));
    EXPECT_EQ(linhas(titulos), 1);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = ?", {Value{pago}}), 1);
    const Json aviso = get(base("TfSMTitulosReceber") + "TitulosReceber_CTeCancelado/" + e() + "/" + d.chave);
    ASSERT_TRUE(aviso.is_string());
    EXPECT_NE(aviso.get<std::string>().find("título " + std::to_string(pago) + " (documento 5031"), std::string::npos)
        << aviso;
    EXPECT_NE(aviso.get<std::string>().find("providencie a devolução"), std::string::npos) << aviso;
}

TEST_F(CTeImporta, EventosComoOutrosEmissoresOsEscrevem)
{
    // A cancellation signed by the xmlsec1 program with ds:-prefixed
    // elements, written indented and with a byte-order mark: it cancels and
    // is stored as received.
    const auto d = Assina(5031);
    ASSERT_TRUE(verdadeiro(importa(Processado(d))));
    std::string ev = Cancelamento(d.chave, "135240000000002", [&](const std::string& xml) {
        const auto i = xml.find("Id=\"") + 4;
        std::string s = Assinador().AssinarComPrefixoDs(xml, "eventoCTe", "infEvento", xml.substr(i, xml.find('"', i) - i));
        EXPECT_FALSE(s.empty()) << xml;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    });
    ASSERT_NE(ev.find("<ds:SignatureValue>"), std::string::npos) << ev;
    ev.replace(ev.find("<retEventoCTe"), 0, "\r\n  ");
    ev.replace(ev.find("</procEventoCTe>"), 0, "\r\n");
    ev = "\xEF\xBB\xBF" + ev + "\r\n";
    auto r = importa(ev, "ImportaEvento");
    ASSERT_TRUE(verdadeiro(r)) << (r ? r->body : "");
    const int64_t id = cteDaChave(d.chave);
    EXPECT_EQ(texto("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{id}}), "C");
    EXPECT_EQ(texto("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                    " X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = ? AND X.C_STATUS_XML = 'C'", {Value{id}}),
              ev);
}

TEST_F(CTeImporta, EventoDaAutoridadeNadaMuda)
{
    // The "MDF-e Autorizado" event the authority registers on a stored CT-e
    // (signed by the authority, not the issuer): answered true, nothing
    // written; for a key the company does not hold, refused.
    const auto d = Assina(5035);
    ASSERT_TRUE(verdadeiro(importa(Processado(d))));
    const auto antes = escritos();
    const std::string chMDFe = fisc::MontarChaveAcesso(35, "12345678000195", 1, cte_teste::Data(2024, 3, 16), 77, 1,
                                                       10000077, 58);
    auto r = importa(EventoMDFeAutorizado(d.chave, chMDFe), "ImportaEvento");
    EXPECT_TRUE(verdadeiro(r)) << (r ? r->body : "");
    EXPECT_EQ(escritos(), antes);
    EXPECT_EQ(texto("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{cteDaChave(d.chave)}}),
              "A");
    r = importa(EventoMDFeAutorizado(ChaveCTe(9998), chMDFe), "ImportaEvento");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << r->body;
}

TEST_F(CTeImporta, PartesPelasRegrasDoCadastro)
{
    // The sender is already a client (linked, not changed); the dispatcher
    // is a natural person; the taker is another party (toma4); the receiver
    // has no identifier.
    executa("INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, TIPOCADASTRO_ID, TIPO_PESSOA, CNPJ, NOME) VALUES"
            " (0, ?, ?, 'J', '11222333000181', 'NOME JA CADASTRADO')",
            {Value{emp_}, Value{itemCombo("Cliente", "TipoCadastro_Cliente")}});
    const auto d = Assina(5040, [](fisc::cte::TCTe& m) {
        m.exped.CNPJCPF = "12345678909";
        m.exped.xNome = "EXPEDIDOR PESSOA FISICA";
        EnderecoSP(m.exped.enderExped);
        m.ide.toma03.Toma = fisc::cte::TcteTomador::tmOutros;
        m.ide.toma4.toma = fisc::cte::TcteTomador::tmOutros;
        m.ide.toma4.CNPJCPF = "44555666000177";
        m.ide.toma4.IE = "ISENTO";
        m.ide.toma4.xNome = "TOMADOR OUTROS LTDA";
        EnderecoSP(m.ide.toma4.enderToma);
        m.ide.tpServ = fisc::cte::TcteTipoServico::tsIntermediario;
    });
    ASSERT_TRUE(verdadeiro(importa(Processado(d))));
    const int64_t id = cteDaChave(d.chave);
    auto cliente = [&](const char* coluna, const char* doc) {
        return inteiro(std::string("SELECT CLIENTES_ID FROM CLIENTES WHERE EMPRESAS_ID = ? AND ") + coluna + " = ?",
                       {Value{emp_}, Value{std::string(doc)}});
    };
    auto col = [&](const char* c) {
        return escalar(std::string("SELECT ") + c + " FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}});
    };
    // Sender, recipient, dispatcher and taker: four clients, one of them old.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM CLIENTES WHERE EMPRESAS_ID = ?"), 4);
    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{cliente("CNPJ", "11222333000181")}}),
              "NOME JA CADASTRADO");
    EXPECT_EQ(texto("SELECT TIPO_PESSOA || INSCESTADUAL FROM CLIENTES WHERE CLIENTES_ID = ?",
                    {Value{cliente("CPF", "12345678909")}}),
              "FISENTO");
    EXPECT_EQ(col("CLI_EXPEDIDOR_ID"), Value{cliente("CPF", "12345678909")});
    EXPECT_EQ(col("CLI_TOMADOR_ID"), Value{cliente("CNPJ", "44555666000177")});
    EXPECT_EQ(col("ITEMSCOMBO_ID_TIPO_TOMADOR"),
              Value{itemCombo("Outros (informar os dados cadastrais do tomador do serviço)", "CTe_TipoTomador")});
    EXPECT_EQ(col("CLI_RECEBEDOR_ID"), Value{});
    EXPECT_EQ(texto("SELECT IND_REMET || IND_DESTIN FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?", {Value{id}}), "NN");
}

// ---------------------------------------------------------------- documents of other issuers, forgeries

namespace {

// The CTe element of `xml` (unsigned, with its declaration) signed by the
// xmlsec1 program with `ds:`-prefixed signature elements, as some issuers'
// programs write them.
std::string assinaComPrefixoDs(const std::string& xml, const std::string& chave, Assinatura& a)
{
    const std::string saida = a.AssinarComPrefixoDs(xml, "CTe", "infCte", "CTe" + chave);
    EXPECT_FALSE(saida.empty());
    std::string assinado = semDeclaracao(saida);
    while (!assinado.empty() && (assinado.front() == '\n' || assinado.front() == '\r'))
        assinado.erase(0, 1);
    while (!assinado.empty() && (assinado.back() == '\n' || assinado.back() == '\r'))
        assinado.pop_back();
    return assinado;
}

// The processed CT-e written as a program that indents its files does it
// after signing: line breaks and indentation outside the signed group only.
std::string indentado(const DocumentoAssinado& d)
{
    return IndentadoDepoisDeAssinado("<cteProc versao=\"4.00\" xmlns=\"" + kNsCTe + "\">", d.assinado, "infCte", "CTe",
                                     protocolo(d.chave, 100, "135240000000001", digestDe(d.assinado)), "</cteProc>");
}

// A CT-e OS (model 67), signed and authorised.
std::string cteOSProcessado(int numero)
{
    static ComponenteTeste t;
    t.comp->Conhecimentos().Clear();
    Conhecimento* d = t.comp->Conhecimentos().Add();
    PreencherCTeOS(d->CTe(), 4.00);
    d->CTe().ide.nCT = numero;
    d->CTe().ide.cCT = 10000000 + numero;
    d->GerarXML();
    const std::string assinado = semDeclaracao(Assinador().Assinar(d->XMLOriginal(), "CTeOS", "infCte"));
    return kDecl + "<cteOSProc versao=\"4.00\" xmlns=\"" + kNsCTe + "\">" + assinado +
           protocolo(d->NumID(), 100, "135240000000009", digestDe(assinado)) + "</cteOSProc>";
}

} // namespace

TEST_F(CTeImporta, DocumentosComoOutrosEmissoresOsEscrevem)
{
    struct Caso {
        const char* nome;
        std::string xml;        // as sent
        std::string guardado;   // as it must be stored
        std::string chave;
    };
    std::vector<Caso> casos;
    {
        const auto d = Assina(5201);
        casos.push_back({"indentado depois de assinado", indentado(d), indentado(d), d.chave});
    }
    {
        const auto d = Assina(5202);
        const std::string x = "\xEF\xBB\xBF" + Processado(d);
        casos.push_back({"com marca de ordem de bytes", x, x, d.chave});
    }
    {
        auto [xml, chave] = MontaCTe(5203);
        const DocumentoAssinado d{assinaComPrefixoDs(xml, chave, Assinador()), chave, 5203};
        ASSERT_NE(d.assinado.find("<ds:SignatureValue>"), std::string::npos) << d.assinado;
        casos.push_back({"assinatura com prefixo ds:", Processado(d), Processado(d), chave});
    }
    {
        const auto d = Assina(5204);
        const std::string x = Processado(d);
        casos.push_back({"copia acrescentada depois do documento", x + "\r\n" + x, x, d.chave});
    }
    for (const auto& c : casos) {
        auto r = importa(c.xml);
        ASSERT_TRUE(verdadeiro(r)) << c.nome << ": " << (r ? r->body : "");
        const int64_t id = cteDaChave(c.chave);
        ASSERT_GT(id, 0) << c.nome;
        EXPECT_EQ(texto("SELECT X.ARQ_XML FROM CONHECIMENTO_XML X JOIN CONHECIMENTO_NUM N ON N.CONHECIMENTO_NUM_ID ="
                        " X.CONHECIMENTO_NUM_ID WHERE N.CONHECIMENTO_ID = ?",
                        {Value{id}}),
                  c.guardado)
            << c.nome;
        EXPECT_EQ(texto("SELECT CAST(VAL_TOTPREST AS VARCHAR(20)) FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?",
                        {Value{id}}),
                  texto("SELECT CAST(VAL_TOTPREST AS VARCHAR(20)) FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?",
                        {Value{cteDaChave(casos.front().chave)}}))
            << c.nome;
    }
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM CONHECIMENTO WHERE EMP_EMITENTE_ID = ?"), 4);
}

TEST_F(CTeImporta, FalsificacoesSaoRecusadasComOMotivo)
{
    auto dobrado = [](fisc::cte::TCTe& m) {
        m.vPrest.vTPrest = Valor("150000.00");
        m.vPrest.vRec = Valor("150000.00");
    };
    const auto genuino = Assina(5301);
    // Raised and signed again with a certificate made here, of another CNPJ.
    const auto outroCnpj = Assina(5301, dobrado, AssinadorDe("99888777000166"));
    // Raised and signed again with a certificate made here that names the
    // issuer's CNPJ, under the authority's genuine protocol.
    const auto mesmoCnpj = Assina(5301, dobrado, AssinadorDe("12345678000195"));
    // The series changed in the genuine signed text.
    std::string outraSerie = Processado(genuino);
    outraSerie.replace(outraSerie.find("<serie>1</serie>"), 16, "<serie>2</serie>");
    // A copy of the group with a raised value ahead of the signed one.
    std::string duasCopias = Processado(genuino);
    {
        std::string copia = genuino.assinado.substr(0, genuino.assinado.find("<Signature"));
        copia.replace(copia.find("<vTPrest>"), copia.find("</vTPrest>") - copia.find("<vTPrest>"),
                      "<vTPrest>150000.00");
        duasCopias.insert(duasCopias.find("<CTe "), "<CTeCopia>" + copia + "</CTe></CTeCopia>");
    }
    struct Caso {
        const char* nome;
        std::string xml;
        int empresa;   // 0: the test's
        const char* motivo;
    };
    const Caso casos[] = {
        {"valor alterado e reassinado", Processado(outroCnpj), 0, "não pertence ao emitente"},
        {"valor alterado e reassinado com o CNPJ do emitente",
         Processado(mesmoCnpj, protocolo(genuino.chave, 100, "135240000000001", digestDe(genuino.assinado))), 0,
         "digVal"},
        {"série alterada", outraSerie, 0, "Assinatura do CT-e não confere"},
        {"digVal de outro documento",
         Processado(genuino, protocolo(genuino.chave, 100, "135240000000001", digestDe(outroCnpj.assinado))), 0,
         "digVal"},
        {"segunda copia do grupo assinado", duasCopias, 0, "mais de um elemento infCte"},
        {"CT-e OS", cteOSProcessado(5302), 0, "CT-e OS"},
        {"empresa inexistente", Processado(genuino), 999999, "Empresa"},
    };
    for (const auto& c : casos) {
        const std::string emp = c.empresa ? std::to_string(c.empresa) : e();
        auto r = srv_->get(cte() + "ImportaCTe/" + emp + "/" + urlEncode(c.xml));
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->status, 400) << c.nome << ": " << r->body;
        EXPECT_NE(motivo(r).find(c.motivo), std::string::npos) << c.nome << ": " << r->body;
        EXPECT_EQ(escritos(), std::vector<int64_t>({0, 0, 0, 0})) << c.nome;
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONHECIMENTO WHERE EMP_EMITENTE_ID = 999999"), 0) << c.nome;
    }
    // A comment inside the signed group leaves its digest as it was: the
    // value read is still the signed one.
    std::string comentado = Processado(genuino);
    comentado.insert(comentado.find("<vTPrest>"), "<!--<vTPrest>150000.00</vTPrest>-->");
    ASSERT_TRUE(verdadeiro(importa(comentado)));
    EXPECT_EQ(texto("SELECT CAST(VAL_TOTPREST AS VARCHAR(20)) FROM CONHECIMENTO WHERE CONHECIMENTO_ID = ?",
                    {Value{cteDaChave(genuino.chave)}}),
              texto("SELECT CAST(CAST(? AS NUMERIC(18,2)) AS VARCHAR(20)) FROM RDB$DATABASE",
                    {Value{std::string("1500.00")}}));
}

TEST_F(CTeImporta, MesmaChaveSoUmaVezEmQualquerAmbiente)
{
    const auto d = Assina(5401);
    const std::string xml = Processado(d);
    ASSERT_TRUE(verdadeiro(importa(xml)));
    const auto depois = escritos();
    const int64_t titulos = linhas("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?");
    EXPECT_EQ(titulos, 2);
    // The company now set to homologation (the document's environment).
    executa("INSERT INTO EMPRESAS_CONFIG (EMPRESAS_CONFIG_ID, EMPRESAS_ID, AMBIENTE_ID) VALUES (0, ?, ?)",
            {Value{emp_}, Value{itemCombo("Homologação", "CTe_AmbienteEmissao")}});
    for (int i = 0; i < 2; ++i) {
        auto r = importa(xml);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << r->body;
        EXPECT_NE(motivo(r).find("importado"), std::string::npos) << r->body;
    }
    EXPECT_EQ(escritos(), depois);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?"), titulos);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM CONHECIMENTO WHERE EMP_EMITENTE_ID = ?"), 1);

    // Another CT-e of the same number in another series: the number's row
    // is the first one's, so it is refused and nothing changes.
    const auto serie2 = Assina(5401, [](fisc::cte::TCTe& m) { m.ide.serie = 2; });
    ASSERT_NE(serie2.chave, d.chave);
    auto r = importa(Processado(serie2));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << r->body;
    EXPECT_NE(motivo(r).find("5401"), std::string::npos) << r->body;
    EXPECT_EQ(escritos(), depois);
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM TITULO WHERE EMPRESAS_ID = ?"), titulos);
}

TEST_F(CTeImporta, CadeiaDeCertificacaoConfigurada)
{
    // BD.ini names the CA bundle: the test CA of the genuine certificate.
    const auto bd = srv_->home() / "BD.ini";
    {
        trandor::IniFile ini(bd);
        ini.WriteString("DADOS", "CA_ICP_BRASIL", Assinador().pki.caPem().string());
    }
    struct Limpa {
        std::filesystem::path bd;
        ~Limpa() { trandor::IniFile(bd).DeleteKey("DADOS", "CA_ICP_BRASIL"); }
    } limpa{bd};
    const auto agora = [](fisc::cte::TCTe& m) { m.ide.dhEmi = trandor::DateTime::now(); };
    // A certificate of the issuer's CNPJ from another authority, and the
    // genuine certificate before it was valid.
    const auto outraAC = Assina(5501, agora, AssinadorDe("12345678000195"));
    const auto antesDaValidade = Assina(5502);
    for (const auto& [nome, d] : {std::pair{"outra autoridade", outraAC}, std::pair{"fora da validade", antesDaValidade}}) {
        auto r = importa(Processado(d));
        ASSERT_TRUE(r) << nome;
        EXPECT_EQ(r->status, 400) << nome << ": " << r->body;
        EXPECT_NE(motivo(r).find("autoridades certificadoras"), std::string::npos) << nome << ": " << r->body;
        EXPECT_EQ(escritos(), std::vector<int64_t>({0, 0, 0, 0})) << nome;
    }
    EXPECT_TRUE(verdadeiro(importa(Processado(Assina(5503, agora)))));
}

// CA_ICP_BRASIL relative to the server's home: the bundle beside BD.ini
// serves; a file that is not there refuses the import saying it is missing.
TEST_F(CTeImporta, ArquivoDasAutoridadesRelativoAoHomeOuFaltando)
{
    const auto bd = srv_->home() / "BD.ini";
    std::filesystem::copy_file(Assinador().pki.caPem(), srv_->home() / "icp-brasil.pem",
                               std::filesystem::copy_options::overwrite_existing);
    struct Limpa {
        std::filesystem::path bd;
        ~Limpa() { trandor::IniFile(bd).DeleteKey("DADOS", "CA_ICP_BRASIL"); }
    } limpa{bd};
    const auto agora = [](fisc::cte::TCTe& m) { m.ide.dhEmi = trandor::DateTime::now(); };
    trandor::IniFile(bd).WriteString("DADOS", "CA_ICP_BRASIL", "icp-brasil.pem");
    auto r = importa(Processado(Assina(5511, agora)));
    ASSERT_TRUE(r);
    EXPECT_TRUE(verdadeiro(r)) << r->body;
    EXPECT_FALSE(r->has_header(trandor::server::kCabecalhoAviso));

    trandor::IniFile(bd).WriteString("DADOS", "CA_ICP_BRASIL", "cadeia/falta.pem");
    const auto antes = escritos();
    r = importa(Processado(Assina(5512, agora)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << r->body;
    EXPECT_NE(motivo(r).find("Arquivo não encontrado: " + (srv_->home() / "cadeia" / "falta.pem").string() +
                             " (CA_ICP_BRASIL do BD.ini)"),
              std::string::npos)
        << r->body;
    EXPECT_EQ(escritos(), antes);
}

TEST_F(CTeImporta, XMLPerigosoRecusadoComOMotivo)
{
    const std::string aninhado = [] {
        std::string x;
        x.reserve(4'000'000);
        for (int i = 0; i < 500000; ++i)
            x += "<a>";
        for (int i = 0; i < 500000; ++i)
            x += "</a>";
        return x;
    }();
    const std::pair<const char*, std::string> casos[] = {
        {"DOCTYPE", "<?xml version=\"1.0\"?><!DOCTYPE cteProc><cteProc/>"},
        {"entidade externa",
         "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><cteProc>&e;</cteProc>"},
        {"bilhão de risadas",
         "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><cteProc>&c;</cteProc>"},
        {"500 mil elementos aninhados", aninhado},
    };
    for (const auto& [nome, xml] : casos) {
        Json arquivo = Json::array({[&] {
                                        std::string b;
                                        for (unsigned char c : xml)
                                            b += (b.empty() ? "" : ", ") + std::to_string(c);
                                        return b;
                                    }(),
                                    xml.size(), "perigoso.xml"});
        auto r = srv_->post(cte() + "%22ImportaCTe_ArquivoXML%22/" + e(), arquivo.dump());
        ASSERT_TRUE(r) << nome;
        EXPECT_EQ(r->status, 400) << nome << ": " << r->body.substr(0, 200);
        EXPECT_TRUE(Json::parse(r->body).is_string()) << nome;
        EXPECT_EQ(escritos(), std::vector<int64_t>({0, 0, 0, 0})) << nome;
    }
}

TEST_F(CTeImporta, EventoAssinadoPorOutroNaoCancela)
{
    const auto d = Assina(5601);
    ASSERT_TRUE(verdadeiro(importa(Processado(d))));
    // The same cancellation signed with a certificate of another CNPJ.
    std::string ev = Cancelamento(d.chave);
    const auto ini = ev.find("<eventoCTe");
    const auto fim = ev.find("</eventoCTe>") + 12;
    std::string semAssinatura = ev.substr(ini, fim - ini);
    semAssinatura.erase(semAssinatura.find("<Signature"),
                        semAssinatura.find("</Signature>") + 12 - semAssinatura.find("<Signature"));
    ev.replace(ini, fim - ini,
               semDeclaracao(AssinadorDe("99888777000166").Assinar(semAssinatura, "eventoCTe", "infEvento")));
    auto r = importa(ev, "ImportaEvento");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << r->body;
    EXPECT_NE(motivo(r).find("não pertence ao emitente"), std::string::npos) << r->body;
    EXPECT_EQ(texto("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{cteDaChave(d.chave)}}),
              "A");
    // The genuine event cancels.
    EXPECT_TRUE(verdadeiro(importa(Cancelamento(d.chave), "ImportaEvento")));
}

TEST_F(CTeImporta, SemCadeiaConfiguradaARespostaEOLogDizemQueElaNaoFoiVerificada)
{
    // No CA_ICP_BRASIL in BD.ini: a genuine CT-e, a forgery re-signed with a
    // self-made certificate that carries the issuer's CNPJ (another
    // authority), and a cancellation are all taken on the CNPJ in the
    // certificate, and each answer and the server's log say so.
    const auto genuino = Assina(5601);
    const auto forjado = Assina(5602, {}, AssinadorDe("12345678000195"));
    const std::string xml = Processado(forjado);
    std::string bytes;
    for (unsigned char c : xml)
        bytes += (bytes.empty() ? "" : ", ") + std::to_string(c);
    const std::pair<const char*, httplib::Result> casos[] = {
        {"CT-e no caminho", importa(Processado(genuino))},
        {"CT-e forjado enviado como arquivo",
         srv_->post(cte() + "%22ImportaCTe_ArquivoXML%22/" + e(), Json::array({bytes, xml.size(), "f.xml"}).dump())},
        {"cancelamento", importa(Cancelamento(genuino.chave), "ImportaEvento")},
    };
    for (const auto& [nome, r] : casos) {
        ASSERT_TRUE(r) << nome;
        EXPECT_TRUE(verdadeiro(r)) << nome << ": " << r->body;
        EXPECT_EQ(aviso(r), trandor::server::kAvisoCadeiaNaoVerificada) << nome;
        // ASCII on the wire, as every answer of the server.
        const std::string cru = r->get_header_value(trandor::server::kCabecalhoAviso);
        EXPECT_TRUE(std::all_of(cru.begin(), cru.end(), [](unsigned char c) { return c < 128; })) << cru;
    }
    EXPECT_EQ(texto("SELECT C_STATUS FROM CONHECIMENTO_NUM WHERE CONHECIMENTO_ID = ?", {Value{cteDaChave(forjado.chave)}}),
              "A");
    const std::string log = readFile(srv_->home() / "trandor-server.log");
    for (const auto& o_que : {"CT-e " + genuino.chave, "CT-e " + forjado.chave, "do CT-e " + genuino.chave}) {
        const auto p = log.find(o_que + " importado na empresa " + e() + " sem verificar a cadeia do certificado");
        EXPECT_NE(p, std::string::npos) << o_que << "\n" << log;
    }

    // With the bundle named, the chain is checked and nothing more is said.
    const auto bd = srv_->home() / "BD.ini";
    trandor::IniFile(bd).WriteString("DADOS", "CA_ICP_BRASIL", Assinador().pki.caPem().string());
    auto r = importa(Processado(Assina(5603, [](fisc::cte::TCTe& m) { m.ide.dhEmi = trandor::DateTime::now(); })));
    trandor::IniFile(bd).DeleteKey("DADOS", "CA_ICP_BRASIL");
    ASSERT_TRUE(r);
    EXPECT_TRUE(verdadeiro(r)) << r->body;
    EXPECT_FALSE(r->has_header(trandor::server::kCabecalhoAviso));
}
