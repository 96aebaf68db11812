// Operators over REST: the password kept as a salted hash and never
// answered, the login check and the first operator of an empty database.
#include "ApoioCadastros.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Exercises the operator endpoints over HTTP and then reads the OPERADORES table directly, so that
// both the answer and the stored row are checked. The server behind srv_ and its database come
// from the base fixture. The tests about the first login empty the table beforehand, because that
// rule only applies when no operator exists; the others insert a login made by unico and find its
// key with idDe. Credentials go through login, whose parsed body is compared with verdadeiro or
// falso.
class Operadores : public CadastrosTeste {
protected:
    static std::string op() { return base("TfSMOperadores"); }

    // A refused login is also expected to answer 200, with false in the body, so callers compare
    // bodies and not statuses. Without a response it records a failure and returns a null Json,
    // which equals neither verdadeiro nor falso.
    static Json login(const std::string& usuario, const std::string& senha)
    {
        auto r = srv_->post(op() + "Operadores_Login", Json{{"LOGIN", usuario}, {"SENHA", senha}}.dump());
        EXPECT_TRUE(r);
        if (!r)
            return {};
        EXPECT_EQ(r->status, 200) << r->body;
        return Json::parse(r->body);
    }
    static const Json& verdadeiro()
    {
        static const Json j = Json::parse(R"({"result":[true]})");
        return j;
    }
    static const Json& falso()
    {
        static const Json j = Json::parse(R"({"result":[false]})");
        return j;
    }
    // Reads the column by SQL because the REST answers leave SENHA out.
    static std::string senhaGuardada(int64_t id)
    {
        return texto("SELECT SENHA FROM OPERADORES WHERE OPERADORES_ID = ?", {Value{id}});
    }
    // MAX reduces the result to one row, the highest key, even if several operators had the same
    // login.
    static int64_t idDe(const std::string& loginOperador)
    {
        return inteiro("SELECT MAX(OPERADORES_ID) FROM OPERADORES WHERE LOGIN = ?", {loginOperador});
    }
};

TEST_F(Operadores, FirstLoginOfAnEmptyDatabaseMakesTheMasterOperator)
{
    // The empty table is the precondition: with an operator present, the next login would be
    // checked against it and would create nothing.
    executa("DELETE FROM OPERADORES");
    EXPECT_EQ(login("ADMIN", "segredo"), verdadeiro());
    ASSERT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES"), 1);
    const int64_t id = idDe("ADMIN");
    EXPECT_EQ(inteiro("SELECT NIVEL FROM OPERADORES WHERE OPERADORES_ID = ?", {Value{id}}), 1);
    const std::string hash = senhaGuardada(id);
    // rfind with position 0 can only match at the start, so 0 means the value begins with the
    // prefix and npos means it does not.
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("segredo"), std::string::npos);

    // From then on the normal check applies.
    struct Caso {
        const char* usuario;
        const char* senha;
        bool aceito;
    };
    // Blanks around the password are ignored and the login matches in any case, while the password
    // itself is case sensitive: "  segredo\t" passes and "SEGREDO" does not.
    for (const Caso& c : {Caso{"ADMIN", "segredo", true}, Caso{"ADMIN", "  segredo\t", true},
                          Caso{"admin", "segredo", true}, Caso{"ADMIN", "SEGREDO", false},
                          Caso{"ADMIN", "errada", false}, Caso{"OUTRO", "segredo", false},
                          Caso{"ADMIN", "", false}, Caso{"", "segredo", false}})
        EXPECT_EQ(login(c.usuario, c.senha), c.aceito ? verdadeiro() : falso()) << c.usuario << "/" << c.senha;
    // The unknown login OUTRO was refused without being created, since the table was no longer
    // empty.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES"), 1);

    // Posted directly because login expects status 200 and parses the body, which does not fit a
    // 204.
    auto vazio = srv_->post(op() + "Operadores_Login", "");
    ASSERT_TRUE(vazio);
    EXPECT_EQ(vazio->status, 204);
    // The password never travels in the path: there is no GET form.
    auto r = srv_->get(op() + "Operadores_Login/" + std::to_string(id) + "/segredo");
    ASSERT_TRUE(r);
    EXPECT_NE(r->status, 200);
}

TEST_F(Operadores, MalformedBodiesAreRefusedWithoutEchoingTheirText)
{
    // Both routes that take a password get a body that breaks only after the complete SENHA value,
    // at the stray x. The parser has read the password by then, so an error text quoting its input
    // would reveal it.
    for (const std::string& caminho : {op() + "Operadores_Login", op() + "Operadores"}) {
        auto r = srv_->post(caminho, R"({"LOGIN":"ADMIN","SENHA":"segredo-malformado-42" x})");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << caminho;
        EXPECT_EQ(r->body.find("segredo-malformado-42"), std::string::npos) << r->body;
    }
    // The password must not reach any file the server writes under its home either. Database files
    // are skipped by extension, in both spellings because the comparison is case sensitive.
    for (const auto& ent : std::filesystem::recursive_directory_iterator(srv_->home())) {
        if (!ent.is_regular_file() || ent.path().extension() == ".fdb" || ent.path().extension() == ".FDB")
            continue;
        std::ifstream f(ent.path(), std::ios::binary);
        std::string conteudo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(conteudo.find("segredo-malformado-42"), std::string::npos) << ent.path();
    }
}

TEST_F(Operadores, TwoFirstLoginsAtOnceMakeOneOperator)
{
    executa("DELETE FROM OPERADORES");
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<Json> respostas(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < respostas.size(); ++i)
        threads.emplace_back([&respostas, i] {
            // Each thread uses a different login, PRIMEIRO0 to PRIMEIRO3, so a clash of equal
            // logins cannot be what keeps the table at one row.
            auto r = srv_->post(op() + "Operadores_Login",
                                Json{{"LOGIN", "PRIMEIRO" + std::to_string(i)}, {"SENHA", "s"}}.dump());
            // A failed request leaves its slot null, which counts as neither true nor false, so
            // the totals of 1 and 3 below would not both hold.
            if (r && r->status == 200)
                respostas[i] = Json::parse(r->body);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES"), 1);
    EXPECT_EQ(std::count(respostas.begin(), respostas.end(), verdadeiro()), 1);
    EXPECT_EQ(std::count(respostas.begin(), respostas.end(), falso()), 3);
}

TEST_F(Operadores, PasswordIsHashedKeptWhenAbsentAndNeverAnswered)
{
    const std::string nome = unico("OPER");
    ASSERT_EQ(post(op() + "Operadores", Json{{"OPERADORES_ID", 0}, {"NOME", "Operador"}, {"LOGIN", nome},
                                             {"SENHA", "abc123"}, {"NIVEL", 4}, {"LEMBRAR_SENHA", 1}}),
              200);
    const int64_t id = idDe(nome);
    ASSERT_GT(id, 0);
    const std::string hash = senhaGuardada(id);
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$", 0), 0u);
    EXPECT_EQ(login(nome, "abc123"), verdadeiro());

    // Key 0 asks for the whole list; a real key, as further down, answers one record.
    Json todos = get(op() + "Operadores/0");
    ASSERT_GE(todos.size(), 1u);
    for (const auto& o : todos)
        EXPECT_FALSE(o.contains("SENHA")) << o.dump();
    Json um = get(op() + "Operadores/" + std::to_string(id));
    ASSERT_EQ(um.size(), 1u);
    EXPECT_FALSE(um[0].contains("SENHA"));
    EXPECT_EQ(um[0]["LOGIN"], nome);
    // Level 4 has no caption and answers null, while level 2, set by the edit below, answers
    // "Gerente".
    EXPECT_TRUE(um[0]["NIVEL_CAPTION"].is_null());
    EXPECT_EQ(um[0]["LEMBRAR_SENHA_CAPTION"], "Sim");

    // No SENHA, an empty one or blanks: the stored hash stays.
    for (const Json& senha : {Json(), Json(""), Json("   ")}) {
        // The null Json stands for the absent field: the first pass sends no SENHA at all, the
        // next two send "" and three blanks.
        Json corpo{{"OPERADORES_ID", id}, {"NOME", "Renomeado"}, {"NIVEL", 2}};
        if (!senha.is_null())
            corpo["SENHA"] = senha;
        ASSERT_EQ(put(op() + "Operadores/1", corpo), 200);
        // Comparing the stored text is stricter than logging in again: hashing the same password
        // with a new salt would still let the login pass but would change this value.
        EXPECT_EQ(senhaGuardada(id), hash) << senha.dump();
    }
    EXPECT_EQ(get(op() + "Operadores/" + std::to_string(id))[0]["NIVEL_CAPTION"], "Gerente");

    // Only the key and the password are sent. The login after it also shows that the omitted LOGIN
    // was kept.
    ASSERT_EQ(put(op() + "Operadores/1", Json{{"OPERADORES_ID", id}, {"SENHA", "nova-senha"}}), 200);
    EXPECT_NE(senhaGuardada(id), hash);
    EXPECT_EQ(login(nome, "nova-senha"), verdadeiro());
    EXPECT_EQ(login(nome, "abc123"), falso());
}

TEST_F(Operadores, PasswordOfAnOlderDatabaseIsHashedAtItsFirstLogin)
{
    const std::string nome = unico("ANTIGO");
    // Inserted by SQL to bypass the hashing of the REST save, which leaves the password in the
    // column as plain text.
    executa("INSERT INTO OPERADORES (NOME, LOGIN, SENHA, NIVEL) VALUES ('Antigo', ?, 'velha', 3)", {nome});
    const int64_t id = idDe(nome);
    EXPECT_EQ(login(nome, "errada"), falso());
    // Only a successful login converts the row; a wrong password must leave it as it was.
    EXPECT_EQ(senhaGuardada(id), "velha");
    EXPECT_EQ(login(nome, "velha"), verdadeiro());
    EXPECT_EQ(senhaGuardada(id).rfind("pbkdf2-sha256$", 0), 0u);
    // This second login is checked against the new hash, which shows that the conversion kept the
    // password usable.
    EXPECT_EQ(login(nome, "velha"), verdadeiro());
}

TEST_F(Operadores, AcceptOfNoOperatorChangesNothingAndCancelDeletes)
{
    const std::string nome = unico("APAGAR");
    ASSERT_EQ(post(op() + "Operadores", Json{{"NOME", "Apagar"}, {"LOGIN", nome}, {"SENHA", "x"}}), 200);
    const int64_t id = idDe(nome);
    // Counted after the insert above, so an edit that turned into an insert would show as a higher
    // total.
    const int64_t total = inteiro("SELECT COUNT(*) FROM OPERADORES");
    // Refused: no key (400), a key of no operator (404).
    for (auto [chave, status] : {std::pair<int64_t, int>{0, 400}, {-1, 400}, {999999, 404}}) {
        EXPECT_EQ(put(op() + "Operadores/1", Json{{"OPERADORES_ID", chave}, {"NOME", "Fantasma"}}), status);
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES WHERE NOME = 'Fantasma'"), 0);
    }
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES"), total);
    EXPECT_EQ(del(op() + "Operadores/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM OPERADORES WHERE OPERADORES_ID = ?", {Value{id}}), 0);
}

} // namespace
