// The server over real HTTP on 127.0.0.1 with a real embedded database.
#include "ClassesTeste.h"

#include "common/IniFile.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/core/RegistroClasses.h"
#include "server/core/uAreaClasses.h"
#include "tests/support/server/ServidorTeste.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <tuple>
#include <thread>

using trandor::test::ServidorTeste;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Drives one running server over HTTP and checks both its answers and what they leave in the
// database. The suite's tests share that server through a static pointer and work on the table
// TESTE_SRV, which is emptied before a test begins, so tests do not depend on each other's rows. A
// test sends a request, compares status and body, and where writing matters counts the committed
// rows over a connection of its own. The body limit and TLS tests stand outside the fixture
// because they need a server with other options.
class ServidorHttp : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the suite's first test. The server has to come first,
    // since the connection that creates the table is obtained from it.
    static void SetUpTestSuite()
    {
        srv_ = new ServidorTeste();
        auto b = srv_->banco();
        trandor::test::CriaTabelaTeste(*b);
    }
    static void TearDownTestSuite()
    {
        delete srv_;
        srv_ = nullptr;
    }
    void SetUp() override
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query(tx, "DELETE FROM TESTE_SRV").execute();
        // Without the commit, the server's own connections would still see the rows of the
        // previous test, because Firebird shows no uncommitted changes to other transactions.
        tx.commit();
    }

    // GETs a path and hands back the raw body, so comparisons see the JSON exactly as sent. It
    // uses EXPECT because the ASSERT macros return void and cannot stand in a function with a
    // result. A failed connection gives an empty string; a wrong status is reported with the body,
    // which is still returned.
    static std::string corpo(const std::string& caminho, int status = 200)
    {
        auto r = srv_->get(caminho);
        EXPECT_TRUE(r) << caminho;
        if (!r)
            return {};
        EXPECT_EQ(r->status, status) << caminho << " -> " << r->body;
        return r->body;
    }
    // Counts through a connection and transaction apart from the server's, so the number covers
    // committed rows and shows whether a request was committed or rolled back. std::get throws if
    // the scalar is not held as an int64_t.
    static int64_t contaLinhas()
    {
        auto b = srv_->banco();
        platform::firebird::Transaction tx(*b);
        return std::get<int64_t>(platform::firebird::Query(tx, "SELECT COUNT(*) FROM TESTE_SRV").scalar());
    }

    static ServidorTeste* srv_;
};
ServidorTeste* ServidorHttp::srv_ = nullptr;

TEST_F(ServidorHttp, EchoAndReverseAnswerTheBareText)
{
    EXPECT_EQ(corpo("/datasnap/rest/TfServerMethods/EchoString/ol%C3%A1"), "\"ol\\u00e1\"");
    EXPECT_EQ(corpo("/datasnap/rest/TfSMClientes/ReverseString/abc"), "\"cba\"");
    EXPECT_EQ(corpo("/datasnap/rest/TfServerMethods/ReverseString/ol%C3%A1"), "\"\\u00e1lo\"");
    EXPECT_EQ(corpo("/datasnap/rest/TfServerMethods/IDSessao"), "\"\"");
    // Names are matched without regard to case.
    EXPECT_EQ(corpo("/datasnap/rest/tfservermethods/echostring/x"), "\"x\"");
}

TEST_F(ServidorHttp, HoraServidorIsTheRegionalDateAndTime)
{
    std::string h = nlohmann::json::parse(corpo("/datasnap/rest/TfServerMethods/HoraServidor")).get<std::string>();
    // Ten characters of date, a space and eight of time make 19, as in 31/12/2020 10:20:30. The
    // parse then refuses a text of the right length but the wrong form.
    ASSERT_EQ(h.size(), 19u) << h;
    EXPECT_TRUE(trandor::DateTime::parseBr(h).has_value()) << h;
}

TEST_F(ServidorHttp, EveryAreaClassAnswersTheInheritedMethods)
{
    std::size_t n = 0;
    const char* const* classes = trandor::server::ClassesArea(&n);
    // A change to the list of area classes must change this number too; it catches a class that
    // drops out of the list, which the loop below could not notice.
    ASSERT_EQ(n, 55u);
    auto cli = srv_->cliente();
    for (std::size_t i = 0; i < n; ++i) {
        // The class name is also the argument, so the expected answer differs from one class to
        // the next.
        auto r = cli->Get((std::string("/datasnap/rest/") + classes[i] + "/EchoString/" + classes[i]).c_str());
        ASSERT_TRUE(r) << classes[i];
        EXPECT_EQ(r->body, "\"" + std::string(classes[i]) + "\"");
    }
}

// Absent credentials and refused ones give the same 401, while the page at the root is served
// without an account.
TEST_F(ServidorHttp, CredentialsAndDefaultPage)
{
    auto semConta = srv_->cliente(false)->Get("/datasnap/rest/TfServerMethods/EchoString/abc");
    ASSERT_TRUE(semConta);
    EXPECT_EQ(semConta->status, 401);
    httplib::Client errada("127.0.0.1", srv_->porta());
    errada.set_basic_auth("teste", "outra");
    auto r = errada.Get("/datasnap/rest/TfServerMethods/EchoString/abc");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
    auto pagina = srv_->cliente(false)->Get("/");
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->status, 200);
    EXPECT_EQ(pagina->body, "<html><head><title>DataSnap Server</title></head><body>DataSnap Server</body></html>");
}

// Booleans, zero and positive numbers travel inside {"result":[...]}, whereas -1, texts and null
// are sent bare. 5000000000 does not fit in 32 bits, so it also shows that large integers arrive
// whole. Soma answers a text, hence "5" in quotes and without the envelope.
TEST_F(ServidorHttp, EnvelopeRulesByAnswerKind)
{
    struct Caso {
        const char* caminho;
        const char* esperado;
    } casos[] = {
        {"/datasnap/rest/TfSMTeste/Verdadeiro", R"({"result":[true]})"},
        {"/datasnap/rest/TfSMTeste/Falso", R"({"result":[false]})"},
        {"/datasnap/rest/TfSMTeste/Zero", R"({"result":[0]})"},
        {"/datasnap/rest/TfSMTeste/Grande", R"({"result":[5000000000]})"},
        {"/datasnap/rest/TfSMTeste/MenosUm", "-1"},
        {"/datasnap/rest/TfSMTeste/Texto", R"("ol\u00e1 \"mundo\"")"},
        {"/datasnap/rest/TfSMTeste/Nulo", "null"},
        {"/datasnap/rest/TfSMTeste/Soma/2/3", R"("5")"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(corpo(c.caminho), c.esperado) << c.caminho;
}

TEST_F(ServidorHttp, UnknownClassOrMethodIs404AndBadArgumentsAre400)
{
    corpo("/datasnap/rest/TfSMNaoExiste/EchoString/a", 404);
    corpo("/datasnap/rest/TfSMTeste/NaoExiste", 404);
    corpo("/datasnap/rest/TfSMTeste/Soma/2/x", 400);        // not an integer
    // This argument is made of digits alone but lies past 2147483647, the top of a 32-bit integer.
    // It must be refused, not wrapped round into a wrong sum.
    corpo("/datasnap/rest/TfSMTeste/Soma/2/99999999999", 400);
    // POST calls "update"+name: there is no updateEchoString.
    auto r = srv_->post("/datasnap/rest/TfServerMethods/EchoString/a", "{}");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
}

// Integers left off the end count as 0 and texts as empty: Soma/2 gives 2 + 0 = 2, and Soma alone
// gives 0.
TEST_F(ServidorHttp, MissingTrailingArgumentsTakeTheEmptyValueOfTheirKind)
{
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTeste/Soma/2"), R"("2")");
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTeste/Soma"), R"("0")");
    EXPECT_EQ(corpo("/datasnap/rest/TfServerMethods/EchoString"), R"("")");
    corpo("/datasnap/rest/TfSMTeste/Soma//3", 400);   // an empty argument before others is malformed
}

TEST_F(ServidorHttp, MethodsOfOneClassFromSeveralFilesAndInheritance)
{
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTesteFilha/Propria"), "\"filha\"");
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTesteFilha/MenosUm"), "-1");
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTesteFilha/EchoString/z"), "\"z\"");
    // Inheritance goes one way: the child answers its parent's methods, but the parent does not
    // gain the child's.
    corpo("/datasnap/rest/TfSMTeste/Propria", 404);
}

// The serial counts days from 30/12/1899, so 2 falls on 01/01/1900. In 45000.75 the fraction is a
// time of day, 18:00, and the date stays that of day 45000.
TEST_F(ServidorHttp, DaySerialDatesInPathSegments)
{
    struct Caso {
        const char* serial;
        const char* data;
    } casos[] = {{"0", "30/12/1899"}, {"1", "31/12/1899"}, {"2", "01/01/1900"}, {"44197", "01/01/2021"},
                 {"45000.75", "15/03/2023"}};
    for (const auto& c : casos)
        EXPECT_EQ(corpo(std::string("/datasnap/rest/TfSMTeste/Data/") + c.serial), "\"" + std::string(c.data) + "\"");
}

// The text holds a slash, quotes, spaces and an accented letter. The slash is sent as %2F, so the
// path has to be split into segments before the escapes are decoded; otherwise "a/b" would become
// two arguments.
TEST_F(ServidorHttp, PercentEscapedXmlInAPathSegment)
{
    std::string xml = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe35\">a/b ol\xC3\xA1</infCte></CTe>";
    std::string esc;
    // The bytes are read as unsigned because isalnum is undefined for negative values, and a
    // signed 0xC3 would be printed by %02X as FFFFFFC3.
    for (unsigned char c : xml) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_')
            esc += static_cast<char>(c);
        else {
            // Room for the percent sign, two hex digits and the closing zero: '<' becomes %3C.
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            esc += b;
        }
    }
    auto r = srv_->get("/datasnap/rest/TfServerMethods/EchoString/" + esc);
    ASSERT_TRUE(r);
    // Parsing first undoes the JSON escapes, so the comparison is with the original bytes.
    EXPECT_EQ(nlohmann::json::parse(r->body).get<std::string>(), xml);
}

// The names z, a, m are out of alphabetical order on purpose: a sorted map would give a, m, z. The
// plus sign becomes a space, and a name with nothing after the equals sign is kept with an empty
// value.
TEST_F(ServidorHttp, QueryContentIsReadInTheOrderSent)
{
    std::string b = corpo("/datasnap/rest/TfSMTeste/Campos?z=1&a=Jo%C3%A3o+da+Silva&m=");
    EXPECT_EQ(b, R"([["z","1"],["a","Jo\u00e3o da Silva"],["m",""]])");
}

TEST_F(ServidorHttp, DatasetShapesAndNullValues)
{
    // No rows: one object with every field's NULL form.
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTeste/Lista"),
              R"([{"ID":0,"NOME":null,"QTD":0,"DATA":null,"VALOR":"0,00","MOMENTO":null}])");
    corpo("/datasnap/rest/TfSMTeste/Grava/1/Ana");
    corpo("/datasnap/rest/TfSMTeste/Grava/2/Jo%C3%A3o");
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTeste/Lista"),
              R"([{"ID":1,"NOME":"Ana","QTD":0,"DATA":null,"VALOR":"0,00","MOMENTO":null},)"
              R"({"ID":2,"NOME":"Jo\u00e3o","QTD":0,"DATA":null,"VALOR":"0,00","MOMENTO":null}])");
    // One field: an array of bare values.
    EXPECT_EQ(corpo("/datasnap/rest/TfSMTeste/UmCampo"), R"(["Ana","Jo\u00e3o"])");
    // A Dataset answered directly is sent the same way.
    auto linha = Json::parse(corpo("/datasnap/rest/TfSMTeste/Linha/2"));
    ASSERT_EQ(linha.size(), 1u);
    EXPECT_EQ(linha[0]["NOME"], "Jo\xC3\xA3o");
}

TEST_F(ServidorHttp, MethodsThatOnlyReadRunInAReadOnlyTransaction)
{
    // The same write registered as a read is refused by the database and leaves nothing.
    auto recusada = srv_->get("/datasnap/rest/TfSMTeste/GravaSoLeitura/1/Ana");
    ASSERT_TRUE(recusada);
    // The exact status is left open; what matters is that the answer is an error and the table
    // stays empty.
    EXPECT_GE(recusada->status, 400) << recusada->body;
    EXPECT_EQ(contaLinhas(), 0);
    corpo("/datasnap/rest/TfSMTeste/Grava/1/Ana");
    EXPECT_EQ(contaLinhas(), 1);
    EXPECT_EQ(Json::parse(corpo("/datasnap/rest/TfSMTeste/Linha/1"))[0]["NOME"], "Ana");
    // The registry knows which methods only read: the lookups do, the writes do not.
    auto& registro = trandor::server::RegistroClasses::instancia();
    // EchoString is expected to be false although it is no write to a table, so false must not be
    // read as "this method writes".
    for (auto [classe, metodo, leitura] : {std::tuple{"TfServerMethods", "Paises", true},
                                           std::tuple{"TfServerMethods", "ItemsCombo", true},
                                           std::tuple{"TfSMTeste", "Lista", true},
                                           std::tuple{"TfSMTeste", "Grava", false},
                                           std::tuple{"TfServerMethods", "EchoString", false}}) {
        auto r = registro.resolve(classe, metodo);
        ASSERT_TRUE(r) << metodo;
        EXPECT_EQ(r->somenteLeitura, leitura) << classe << "." << metodo;
    }
}

TEST_F(ServidorHttp, PostWithEmptyBodyAnswers204AndChangesNothing)
{
    auto r = srv_->post("/datasnap/rest/TfSMTeste/Teste", "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 204);
    EXPECT_EQ(r->body, "");
    EXPECT_EQ(contaLinhas(), 0);
}

// The first body sends values as regional text, with a decimal comma and day-first dates; the
// second sends JSON numbers. Both forms of 1234.56 must be read back as "1234,56". HORA and
// IGNORADO are not among the fields Lista returns, and their presence does not fail the write.
TEST_F(ServidorHttp, PostWritesTheBodyThroughTCustomDB)
{
    auto r = srv_->post("/datasnap/rest/TfSMTeste/Teste",
                        R"({"ID":7,"NOME":"Carga","QTD":-3,"DATA":"31/12/2020","VALOR":"1234,56",)"
                        R"("MOMENTO":"01/02/2021 10:20:30","HORA":"00:00:00","IGNORADO":1})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    auto r2 = srv_->post("/datasnap/rest/TfSMTeste/Teste", R"({"ID":8,"VALOR":1234.56,"QTD":4})");
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->status, 200) << r2->body;
    auto lista = Json::parse(corpo("/datasnap/rest/TfSMTeste/Lista"));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0]["NOME"], "Carga");
    EXPECT_EQ(lista[0]["QTD"], 0);              // -3 in an optional integer column: NULL
    EXPECT_EQ(lista[0]["DATA"], "31/12/2020");
    EXPECT_EQ(lista[0]["VALOR"], "1234,56");
    EXPECT_EQ(lista[0]["MOMENTO"], "01/02/2021 10:20:30");
    EXPECT_EQ(lista[1]["VALOR"], "1234,56");     // a JSON number with a decimal point
    EXPECT_EQ(lista[1]["QTD"], 4);
}

// An object left open, plain text and a trailing comma are three ways of not being JSON; the row
// count shows that none of them reached the table.
TEST_F(ServidorHttp, BadJsonBodyIs400AndNothingIsWritten)
{
    for (const char* ruim : {"{", "nao e json", "{\"ID\":1,}"}) {
        auto r = srv_->post("/datasnap/rest/TfSMTeste/Teste", ruim);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << ruim;
    }
    EXPECT_EQ(contaLinhas(), 0);
}

TEST_F(ServidorHttp, BadJsonAnswerNamesOnlyThePositionNeverTheBody)
{
    // The parser's own message quotes the text around the error; a body can
    // carry a password, and the message reaches the answer and the log.
    auto r = srv_->post("/datasnap/rest/TfSMTeste/Teste", R"({"SENHA":"segredo-42" x})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(r->body.find("segredo"), std::string::npos) << r->body;
    // The search is for plain ASCII letters, since accented ones are escaped in the answer.
    EXPECT_NE(r->body.find("posi"), std::string::npos) << r->body;
}

TEST_F(ServidorHttp, CommitOnSuccessRollbackOnException)
{
    corpo("/datasnap/rest/TfSMTeste/Grava/10/fica");
    EXPECT_EQ(contaLinhas(), 1);
    auto r = srv_->get("/datasnap/rest/TfSMTeste/GravaEFalha/11/some");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    EXPECT_EQ(r->body, "\"falha depois de gravar\"");
    // Still the one row from the first call: the row with key 11 was written before the exception
    // and went away with the rollback.
    EXPECT_EQ(contaLinhas(), 1);
    // A database refusal (duplicate key) is an error status too, rolled
    // back: 400, with a message the screen shows as it is.
    auto dup = srv_->get("/datasnap/rest/TfSMTeste/Grava/10/outra");
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->status, 400);
    EXPECT_EQ(Json::parse(dup->body), "Já existe um registro com este código.");
    EXPECT_EQ(contaLinhas(), 1);
}

// A failing statement leaves its SQL and its parameters in two files under the server's home. The
// parameter must still be listed by name, with its value masked, so that the dump stays useful for
// finding the error.
TEST_F(ServidorHttp, FailedQueryLogRedactsSecrets)
{
    auto r = srv_->get("/datasnap/rest/TfSMTeste/FalhaSQL/segredo123");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);   // the key left NULL
    auto temp = srv_->home() / "Temporários";
    std::string sql = trandor::test::readFile(temp / "fSMTeste_FDQueryTeste.sql");
    std::string params = trandor::test::readFile(temp / "fSMTeste_FDQueryTeste.txt");
    EXPECT_NE(sql.find("INSERT INTO TESTE_SRV"), std::string::npos);
    EXPECT_NE(params.find("SENHA = ***"), std::string::npos) << params;
    EXPECT_EQ(params.find("segredo123"), std::string::npos);
    // Nor does the secret reach the answer or the log.
    EXPECT_EQ(r->body.find("segredo123"), std::string::npos);
    EXPECT_EQ(trandor::test::readFile(srv_->home() / "trandor-server.log").find("segredo123"), std::string::npos);
    // The dumps and the log are for the server's own user only.
    for (const fs::path& p : {temp / "fSMTeste_FDQueryTeste.sql", temp / "fSMTeste_FDQueryTeste.txt",
                              srv_->home() / "trandor-server.log"})
        EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write) << p;
}

TEST_F(ServidorHttp, TwoCallsAtOnceUseTwoAttachments)
{
    int64_t a = 0, b = 0;
    std::thread t1([&] { a = Json::parse(corpo("/datasnap/rest/TfSMTeste/Conexao"))["result"][0].get<int64_t>(); });
    std::thread t2([&] { b = Json::parse(corpo("/datasnap/rest/TfSMTeste/Conexao"))["result"][0].get<int64_t>(); });
    // The variables a and b are written by the threads, so they may be read only after both joins.
    t1.join();
    t2.join();
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
}

TEST_F(ServidorHttp, ManyCallsAtOnceAllAnswer)
{
    std::atomic<int> ok{0};
    std::vector<std::thread> ts;
    for (int i = 0; i < 60; ++i)
        ts.emplace_back([&, i] {
            // The loop index is captured by value because it changes while the threads run. Keys
            // go from 100 to 159 without repetition, so a duplicate key cannot be the cause of a
            // failure.
            auto r = srv_->get("/datasnap/rest/TfSMTeste/Grava/" + std::to_string(100 + i) + "/n");
            if (r && r->status == 200)
                ++ok;
        });
    for (auto& t : ts)
        t.join();
    EXPECT_EQ(ok, 60);
    EXPECT_EQ(contaLinhas(), 60);
}

TEST(ServidorLimites, BodyOverTheConfiguredLimitIs413)
{
    ServidorTeste::Opcoes o;
    o.limiteCorpoMB = 1;
    ServidorTeste srv(o);
    // One byte over the limit: 1 MB is 1048576 bytes and the body has 1048577. The GET that
    // follows shows that the refusal leaves the server able to answer.
    auto r = srv.post("/datasnap/rest/TfSMTeste/Teste", std::string((1 << 20) + 1, ' '));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    auto ok = srv.get("/datasnap/rest/TfServerMethods/EchoString/a");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

} // namespace

namespace {

// TLS_CERTIFICADO and TLS_CHAVE written relative to the server's home serve
// HTTPS whatever folder the server was started from.
TEST(ServidorTls, RelativeCertificateAndKeyAreReadFromTheHome)
{
    // The server is built without starting, which gives a home folder in which the certificate and
    // BD.ini can be written before they are read.
    ServidorTeste::Opcoes o;
    o.iniciar = false;
    ServidorTeste srv(o);
    fs::create_directories(srv.home() / "tls");
    const fs::path cert = srv.home() / "tls" / "srv.pem", key = srv.home() / "tls" / "srv.key";
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() + "' -out '" +
                            cert.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        trandor::IniFile ini(srv.home() / "BD.ini");
        ini.WriteString("DADOS", "TLS_CERTIFICADO", "tls/srv.pem");
        ini.WriteString("DADOS", "TLS_CHAVE", "tls/srv.key");
    }
    trandor::test::TempDir outra;
    const fs::path antes = fs::current_path();
    // The server starts from an empty folder, where tls/srv.pem does not exist, so resolving the
    // path against the current folder would fail. That folder belongs to the whole process and is
    // put back right after the start.
    fs::current_path(outra.path());
    srv.inicia();
    fs::current_path(antes);
    httplib::SSLClient c("127.0.0.1", srv.porta());
    // The certificate is self-signed, so it serves as its own authority.
    c.set_ca_cert_path(cert.c_str());
    c.enable_server_certificate_verification(true);
    c.set_basic_auth(srv.opcoes().usuario.c_str(), srv.opcoes().senha.c_str());
    auto r = c.Get("/datasnap/rest/TfServerMethods/EchoString/seguro");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    srv.para();

    // The key moved away: the start names the missing file.
    fs::rename(key, srv.home() / "outra.key");
    try {
        srv.inicia();
        ADD_FAILURE() << "started without its key";
    } catch (const std::exception& e) {
        // The message must carry the full path under the home, although BD.ini holds the relative
        // one.
        EXPECT_NE(std::string(e.what()).find("Arquivo não encontrado: " + key.string()), std::string::npos) << e.what();
    }
}

} // namespace
