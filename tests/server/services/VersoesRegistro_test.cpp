// Row versions: two users who opened the same record. The second save of a
// version that is no longer the stored one changes nothing and answers 409;
// so does a save without a version.
#include "ApoioCadastros.h"

#include "platform/firebird/Catalog.h"
#include "server/services/uSMCadastro.h"

#include <thread>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Opens records over HTTP, edits copies of them and saves them back, then compares the status with
// what SQL finds stored. The version travels inside the row: abre reads it with the other columns
// and grava returns it untouched, so two copies opened before a save hold the same one. An
// accepted save moves the stored version up by one, which makes the other copy stale. The last
// tests take the same rule to operators, accounting entries and the list of registered tables.
class VersoesRegistro : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }

    // Creates a client with one address and finds its id by name alone, without the company. Each
    // test therefore uses a name of its own; with a repeated name the highest id is returned.
    int64_t novoCliente(const std::string& nome)
    {
        Json corpo{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", nome}, {"TIPO_PESSOA", "J"},
                   {"CNPJ", cnpjUnico()}, {"STATUS", "S"},
                   {"Enderecos", Json::array({endereco("Rua " + nome, principal())})}};
        EXPECT_EQ(post(base("TfSMClientes") + "Clientes", corpo), 200);
        return inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES WHERE NOME = ?", {nome});
    }
    // The record as a screen opens it: the detail answer's row.
    Json abre(int64_t id)
    {
        Json d = get(base("TfSMClientes") + "Clientes_Detalhes/" + std::to_string(emp_) + "/" + std::to_string(id));
        EXPECT_TRUE(d.is_array() && d.size() == 1) << d.dump();
        // An unexpected answer has already been recorded as a failure; the empty object avoids
        // indexing into something that is not a filled array.
        return d.is_array() && !d.empty() ? d[0] : Json::object();
    }
    // Gives back the raw result because callers read the refusal's body as well as its status. A
    // request that got no answer tests false, and must be ruled out before the result is
    // dereferenced.
    static httplib::Result grava(const Json& linha) { return srv_->put(base("TfSMClientes") + "Clientes/1", linha.dump()); }

    int64_t emp_ = 0;
};

TEST_F(VersoesRegistro, TheSecondOfTwoOpenedCopiesIsRefusedAndTheFirstSaveKept)
{
    const int64_t id = novoCliente("Cliente Dois Balcoes");
    Json a = abre(id);
    // Both copies are read before either is saved, so both carry v0.
    Json b = abre(id);
    ASSERT_TRUE(a.contains("VERSAO_REGISTRO")) << a.dump();
    const int64_t v0 = a["VERSAO_REGISTRO"].get<int64_t>();

    a["INSCMUNICIPAL"] = "123456";
    auto ra = grava(a);
    ASSERT_TRUE(ra);
    EXPECT_EQ(ra->status, 200) << ra->body;

    // B changes another field than A. Its copy still holds the old INSCMUNICIPAL, so accepting it
    // could undo A's "123456" without any clash on NOMEFANTASIA.
    b["NOMEFANTASIA"] = "Fantasia de B";
    auto rb = grava(b);
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->status, 409);
    // The body is a JSON string, so it is parsed before the comparison.
    EXPECT_EQ(Json::parse(rb->body), "O registro foi alterado por outro usuário desde que foi aberto.");
    EXPECT_EQ(texto("SELECT INSCMUNICIPAL FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "123456");
    EXPECT_EQ(texto("SELECT NOMEFANTASIA FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "<null>");

    // B reloads and saves again: both fields are kept.
    Json b2 = abre(id);
    // Exactly one step above v0: A's save counted and B's refused one did not.
    EXPECT_EQ(b2["VERSAO_REGISTRO"].get<int64_t>(), v0 + 1);
    EXPECT_EQ(b2["INSCMUNICIPAL"], "123456");
    b2["NOMEFANTASIA"] = "Fantasia de B";
    EXPECT_EQ(grava(b2)->status, 200);
    EXPECT_EQ(texto("SELECT NOMEFANTASIA FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Fantasia de B");
    EXPECT_EQ(texto("SELECT INSCMUNICIPAL FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "123456");
}

TEST_F(VersoesRegistro, ARefusedSaveWritesNoChildEither)
{
    const int64_t id = novoCliente("Cliente Filho Recusado");
    Json a = abre(id);
    Json b = abre(id);
    EXPECT_EQ(grava(a)->status, 200);   // nothing changed, but a save all the same
    // The children travel in the same body as the client, so a version check made after writing
    // them would leave rows behind.
    b["Enderecos"] = Json::array({endereco("Rua Nova de B", principal())});
    b["Contatos"] = Json::array({Json{{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Contato de B"}}});
    EXPECT_EQ(grava(b)->status, 409);
    // The one address is the one novoCliente posted.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{id}}), 1);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTATOS WHERE CLIENTES_ID = ?", {Value{id}}), 0);
}

TEST_F(VersoesRegistro, ASaveWithoutVersionIsRefusedLikeAStaleOne)
{
    const int64_t id = novoCliente("Cliente Antigo");
    const int64_t v0 = inteiro("SELECT VERSAO_REGISTRO FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}});
    // The program's client always sends back the version it read: a save
    // without one cannot tell what it overwrites.
    Json antigo{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOMEFANTASIA", "Sem versão"}};
    auto r = grava(antigo);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 409);
    EXPECT_EQ(Json::parse(r->body), "O registro foi alterado por outro usuário desde que foi aberto.");
    EXPECT_EQ(texto("SELECT NOMEFANTASIA FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "<null>");
    // A refusal leaves the version alone too, so v0 can still be used for the next save.
    EXPECT_EQ(inteiro("SELECT VERSAO_REGISTRO FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), v0);
    // Only the version is added to the refused body; its absence was the sole reason for the 409.
    antigo["VERSAO_REGISTRO"] = v0;
    EXPECT_EQ(grava(antigo)->status, 200);
    EXPECT_EQ(texto("SELECT NOMEFANTASIA FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Sem versão");
    EXPECT_EQ(inteiro("SELECT VERSAO_REGISTRO FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), v0 + 1);
    // A version sent in the body is never stored as sent.
    Json forjado{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"VERSAO_REGISTRO", v0 + 1}, {"NOMEFANTASIA", "X"}};
    EXPECT_EQ(grava(forjado)->status, 200);
    // The body said v0 + 1, which matched the stored version, and v0 + 2 was stored: the number
    // sent is compared, and the new one is counted from the stored one.
    EXPECT_EQ(inteiro("SELECT VERSAO_REGISTRO FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), v0 + 2);
    forjado["VERSAO_REGISTRO"] = 999;
    EXPECT_EQ(grava(forjado)->status, 409);
    // A row stored before versions were kept (NULL) is version 0.
    executa("UPDATE CLIENTES SET VERSAO_REGISTRO = NULL WHERE CLIENTES_ID = ?", {Value{id}});
    // The row is opened again after the NULL is set, and whatever version that answer carries has
    // to be accepted when sent back.
    Json nulo = abre(id);
    nulo["NOMEFANTASIA"] = "Depois do nulo";
    EXPECT_EQ(grava(nulo)->status, 200);
}

TEST_F(VersoesRegistro, TwoSavesAtOnceOfOneVersionTakeOnlyOne)
{
    const int64_t id = novoCliente("Cliente Corrida");
    // Opened before the threads start, so both saves compete with the same version.
    Json a = abre(id), b = abre(id);
    a["NOMEFANTASIA"] = "A";
    b["NOMEFANTASIA"] = "B";
    // Each thread writes only its own variable and both are joined before the reading, so no lock
    // is needed. A request without an answer becomes -1, which counts neither as 200 nor as 409.
    int sa = 0, sb = 0;
    std::thread ta([&] { auto r = grava(a); sa = r ? r->status : -1; });
    std::thread tb([&] { auto r = grava(b); sb = r ? r->status : -1; });
    ta.join();
    tb.join();
    // Adds up two comparisons: 200 and 409 give 1 here and 1 below, while two accepted saves would
    // give 2 and 0.
    EXPECT_EQ((sa == 200) + (sb == 200), 1) << sa << " " << sb;
    EXPECT_EQ((sa == 409) + (sb == 409), 1) << sa << " " << sb;
    // The stored name has to belong to the save that was answered 200.
    EXPECT_EQ(texto("SELECT NOMEFANTASIA FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), sa == 200 ? "A" : "B");
}

TEST_F(VersoesRegistro, AStatusSwitchCountsAsAChange)
{
    const int64_t id = novoCliente("Cliente Ativar");
    Json aberto = abre(id);
    // Despite its name, Ativar switches the status: the client was created with "S" and ends at
    // "N". The copy opened before it still says "S", so saving that copy would bring the old
    // status back.
    ASSERT_EQ(get(base("TfSMClientes") + "Ativar/" + std::to_string(emp_) + "/" + std::to_string(id)),
              Json::parse(R"({"result":[true]})"));
    aberto["NOMEFANTASIA"] = "Aberto antes";
    EXPECT_EQ(grava(aberto)->status, 409);
    EXPECT_EQ(texto("SELECT STATUS FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "N");
}

TEST_F(VersoesRegistro, AnOperatorAndADocumentAreGuardedTheSameWay)
{
    // A register of no company, whose list names its columns.
    const std::string login = unico("VERS");
    ASSERT_EQ(post(base("TfSMOperadores") + "Operadores", Json{{"NOME", "Versao"}, {"LOGIN", login}, {"SENHA", "x"}}), 200);
    const int64_t op = inteiro("SELECT OPERADORES_ID FROM OPERADORES WHERE LOGIN = ?", {login});
    Json lido = get(base("TfSMOperadores") + "Operadores/" + std::to_string(op))[0];
    ASSERT_TRUE(lido.contains("VERSAO_REGISTRO")) << lido.dump();
    // Copied before the edit, so both hold the version that was read.
    Json outro = lido;
    lido["NOME"] = "Primeiro";
    EXPECT_EQ(put(base("TfSMOperadores") + "Operadores/1", lido), 200);
    outro["NOME"] = "Segundo";
    EXPECT_EQ(put(base("TfSMOperadores") + "Operadores/1", outro), 409);
    EXPECT_EQ(texto("SELECT NOME FROM OPERADORES WHERE OPERADORES_ID = ?", {Value{op}}), "Primeiro");

    // A document on the nested-document engine: an accounting entry.
    Json lanc{{"MOV_CONTABIL_ID", 0}, {"EMPRESAS_ID", emp_}, {"DATA_LAN", "05/01/2025"}, {"VALOR", "10,00"},
              {"HIST_VAR", "Lançamento versão"}};
    auto r = srv_->post(base("TfSMMovContabil") + "MovContabil", lanc.dump());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const int64_t mov = inteiro("SELECT MAX(MOV_CONTABIL_ID) FROM MOV_CONTABIL WHERE EMPRESAS_ID = ?", {Value{emp_}});
    const int64_t v = inteiro("SELECT VERSAO_REGISTRO FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = ?", {Value{mov}});
    // A partial body is enough here: key, company, version and the changed field. The copy below
    // differs only in HIST_VAR.
    Json a{{"MOV_CONTABIL_ID", mov}, {"EMPRESAS_ID", emp_}, {"VERSAO_REGISTRO", v}, {"HIST_VAR", "Primeiro"}};
    Json b = a;
    b["HIST_VAR"] = "Segundo";
    EXPECT_EQ(put(base("TfSMMovContabil") + "MovContabil/1", a), 200);
    EXPECT_EQ(put(base("TfSMMovContabil") + "MovContabil/1", b), 409);
    EXPECT_EQ(texto("SELECT HIST_VAR FROM MOV_CONTABIL WHERE MOV_CONTABIL_ID = ?", {Value{mov}}), "Primeiro");
}

TEST_F(VersoesRegistro, EveryRegisterAndDocumentTableKeepsVersions)
{
    auto b = srv_->banco();
    // The transaction works on the connection behind b, so b is declared first and is destroyed
    // after it.
    platform::firebird::Transaction tx(*b);
    const auto tabelas = trandor::server::TabelasRegistradas();
    // An empty list would let the loop below pass without checking a table.
    ASSERT_GT(tabelas.size(), 40u);
    for (const auto& t : tabelas)
        EXPECT_TRUE(trandor::server::TemVersao(tx, t.tabela)) << t.classe << ": " << t.tabela;
}

} // namespace
