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
    int64_t linhas(const std::string& sql) { return inteiro(sql, {Value{emp_}}); }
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

    // The same document again: refused, nothing more written.
    const auto antes = escritos();
    auto r = importa(xml);
    ASSERT_TRUE(r);
    EXPECT_EQ(Json::parse(r->body), Json::parse(R"({"result":[false]})"));
    EXPECT_EQ(escritos(), antes);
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
         [&] { executa("UPDATE EMPRESAS SET CNPJ = '99888777000166' WHERE EMPRESAS_ID = ?", {Value{emp_}}); }, xml, 200,
         nullptr},
        {"ambiente de producao",
         [&] {
             executa("INSERT INTO EMPRESAS_CONFIG (EMPRESAS_CONFIG_ID, EMPRESAS_ID, AMBIENTE_ID) VALUES (0, ?, ?)",
                     {Value{emp_}, Value{itemCombo("Produção", "CTe_AmbienteEmissao")}});
         },
         xml, 200, nullptr},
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
            EXPECT_NE(r->body.find(c.mensagem), std::string::npos) << c.nome << ": " << r->body;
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
    // The event of a key the company does not hold: false.
    EXPECT_FALSE(verdadeiro(importa(Cancelamento(ChaveCTe(9999)), "ImportaEvento")));
    // A tampered event is refused.
    std::string adulterado = ev;
    adulterado.replace(adulterado.find("erro na digita"), 4, "ERRO");
    auto r = importa(adulterado, "ImportaEvento");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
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
