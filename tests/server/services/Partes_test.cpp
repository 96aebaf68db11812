// Companies and parties (clients, suppliers, logistics units) over REST:
// the register engine's families on the registers with two children.
#include "ApoioCadastros.h"

#include <functional>

namespace trandor::test {
// A static data member without inline needs exactly one definition in the program, so this line
// must not be repeated in another test file. Tests go through srv_ directly when they need the
// response body or send raw text; otherwise they use the shorter helpers that give back a status
// or parsed JSON.
ServidorTeste* CadastrosTeste::srv_ = nullptr;
}

using namespace trandor::test;
using platform::dataset::Value;

namespace {

// Each test works on a company of its own. The usual path is parte() to build a body,
// insereParte() to send it over REST, and idParte() to read the new key from the database. The
// checks then compare what REST answers with what SQL finds in the tables, so a wrong answer and a
// wrong write show up separately.
class Partes : public CadastrosTeste {
protected:
    // GoogleTest builds a new fixture and runs this before every test body, so rows from one test
    // do not show in the company lists of another. Expectations such as "the logistics list has
    // exactly one row" depend on that.
    void SetUp() override { emp_ = novaEmpresa(); }

    static std::string clientes() { return base("TfSMClientes"); }

    // A party body of the company with the given address status (a CNPJ of its own).
    Json parte(const std::string& nome, const std::string& statusEndereco = "S", int64_t tipoEndereco = -1) const
    {
        // Key 0 marks the party and its contact as new rows. Any negative tipoEndereco selects the
        // principal type. The street and the contact name are derived from nome: "Cliente Accept"
        // gives "Rua Cliente Accept" and "Contato Cliente Accept". Later checks search for those
        // texts, so changing the pattern breaks them.
        return Json{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp_}, {"NOME", nome}, {"TIPO_PESSOA", "J"},
                    {"CNPJ", cnpjUnico()}, {"STATUS", "S"},
                    {"Enderecos", Json::array({endereco("Rua " + nome, tipoEndereco < 0 ? principal() : tipoEndereco,
                                                        statusEndereco)})},
                    {"Contatos", Json::array({Json{{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Contato " + nome}}})}};
    }
    int64_t idParte(const std::string& nome) const
    {
        // MAX returns one row even when nothing matches, and tests read a result of 0 as "no such
        // party". The filter is the name alone, without company or kind, so a test that reuses a
        // name gets the highest key among all rows carrying it.
        return inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES WHERE NOME = ?", {nome});
    }
    int64_t insereParte(const std::string& classe, const std::string& area, const Json& corpo) const
    {
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only compile in
        // functions returning void. After a refused insert the function still returns, normally
        // with 0, which is why many callers follow it with ASSERT_GT(id, 0).
        EXPECT_EQ(post(base(classe) + area, corpo), 200);
        return idParte(corpo["NOME"].get<std::string>());
    }
    static std::vector<int64_t> ids(const Json& lista, const std::string& chave)
    {
        // An empty list arrives as one object whose key is 0, not as an empty array. Dropping null
        // and zero keys turns that placeholder into an empty vector, so a company without
        // logistics units gives {} here instead of {0}. Each element must carry the field chave.
        std::vector<int64_t> out;
        for (const auto& o : lista)
            if (!o[chave].is_null() && o[chave].get<int64_t>() != 0)
                out.push_back(o[chave].get<int64_t>());
        return out;
    }
    static bool contem(const std::vector<int64_t>& v, int64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

    // Key of the company made by SetUp; parte() writes it into each body it builds.
    int64_t emp_ = 0;
};

// Checks that the key generated for the parent reaches both kinds of children, and that the
// principal address is the one shown on the company's own row.
TEST_F(Partes, CompanyInsertedWithTwoAddressesAndTwoContactsCarriesItsNewKey)
{
    const std::string cnpj = cnpjUnico();
    // The body has no EMPRESAS_ID, since the key does not exist yet. The contacts use 0 and -1 on
    // purpose: both must be taken as new, which the count of two contacts below confirms.
    Json corpo{{"NOME", "Transportes Teste"}, {"CNPJ", cnpj}, {"ID_INTERNO", 7},
               {"Enderecos", Json::array({endereco("Rua A", principal()),
                                          endereco("Rua B", itemCombo("Entrega", "Tipo_Endereco"))})},
               {"Contatos", Json::array({Json{{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Ana"}},
                                         Json{{"CONTATOS_ID", -1}, {"NOME_CONTATO", "Bruno"}}})}};
    ASSERT_EQ(post(base("TfSMEmpresas") + "Empresas", corpo), 200);
    // The insert gives the test only a status, so the company is found again by its CNPJ, which is
    // why that value is kept in a variable of its own.
    const int64_t id = inteiro("SELECT EMPRESAS_ID FROM EMPRESAS WHERE CNPJ = ?", {cnpj});
    ASSERT_GT(id, 0);

    Json det = get(base("TfSMEmpresas") + "Empresas_Detalhes/" + std::to_string(id));
    // Must be fatal: the lines below index det[0], which has no meaning on an empty array.
    ASSERT_EQ(det.size(), 1u) << det.dump();
    EXPECT_EQ(det[0]["EMPRESAS_ID"], id);
    EXPECT_EQ(det[0]["NOME"], "Transportes Teste");
    ASSERT_EQ(det[0]["Enderecos"].size(), 2u) << det.dump();
    ASSERT_EQ(det[0]["Contatos"].size(), 2u) << det.dump();
    for (const auto& e : det[0]["Enderecos"]) {
        EXPECT_EQ(e["EMPRESAS_ID"], id);
        EXPECT_EQ(e["STATUS_D"], "Sim");
    }
    // Children are expected in the order they were sent, so position 0 is the principal address
    // and position 1 the delivery one.
    EXPECT_EQ(det[0]["Enderecos"][0]["TIPO_ENDERECO_TXT"], "Principal");
    EXPECT_EQ(det[0]["Enderecos"][1]["TIPO_ENDERECO_TXT"], "Entrega");
    EXPECT_EQ(det[0]["E_LOGRADOURO"], "Rua A");
    for (const auto& c : det[0]["Contatos"]) {
        EXPECT_EQ(c["EMPRESAS_ID"], id);
        // Contacts added in one request share the next number.
        EXPECT_EQ(c["ID_INTERNO"], 1);
    }
    // A company with two principal addresses is listed once, with the first.
    Json mais{{"EMPRESAS_ID", id}, {"Enderecos", Json::array({endereco("Rua C", principal())})}};
    // This edit sends only the key and one more address. The company now has two principal
    // addresses, Rua A and Rua C, so a list that joined on them without choosing one would return
    // the company twice.
    ASSERT_EQ(put(base("TfSMEmpresas") + "Empresas/1", mais), 200);
    Json lista = get(base("TfSMEmpresas") + "Empresas/" + std::to_string(id));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]["E_LOGRADOURO"], "Rua A");
}

// One edit mixes the cases a child can be in: an own row to change, a row of another party, a new
// row, and a stored row the request does not mention.
TEST_F(Partes, AcceptAddsNewChildrenEditsOwnOnesAndKeepsTheOmitted)
{
    const int64_t id = insereParte("TfSMClientes", "Clientes", parte("Cliente Accept"));
    ASSERT_GT(id, 0);
    const int64_t end1 = inteiro("SELECT ENDERECO_ID FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{id}});
    // The value 7 separates two ways of numbering. With one stored contact, counting rows would
    // give the new one 2, while taking the highest number plus one gives 8, which is what the end
    // of the test expects.
    executa("UPDATE CONTATOS SET ID_INTERNO = 7 WHERE CLIENTES_ID = ?", {Value{id}});

    // Another party's address: its key must not let this request change it.
    const int64_t outro = insereParte("TfSMClientes", "Clientes", parte("Cliente Alheio"));
    const int64_t endAlheio = inteiro("SELECT ENDERECO_ID FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{outro}});

    Json corpo{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", "Cliente Alterado"},
               {"Enderecos", Json::array({Json{{"ENDERECO_ID", end1}, {"BAIRRO", "Centro"}},
                                          Json{{"ENDERECO_ID", endAlheio}, {"BAIRRO", "Invadido"}},
                                          endereco("Rua Nova", itemCombo("Entrega", "Tipo_Endereco"))})},
               {"Contatos", Json::array({Json{{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Novo"}}})}};
    // The whole request still answers 200: the address belonging to the other party is passed
    // over, and does not cause a refusal.
    ASSERT_EQ(put(clientes() + "Clientes/1", corpo), 200);

    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Cliente Alterado");
    // Only BAIRRO was sent for this address, so the new value together with the unchanged street
    // on the next check shows that fields left out of a child keep their stored values.
    EXPECT_EQ(texto("SELECT BAIRRO FROM ENDERECO WHERE ENDERECO_ID = ?", {Value{end1}}), "Centro");
    EXPECT_EQ(texto("SELECT LOGRADOURO FROM ENDERECO WHERE ENDERECO_ID = ?", {Value{end1}}), "Rua Cliente Accept");
    // COALESCE turns a database null into a visible marker, so the check cannot confuse a null
    // with an empty text.
    EXPECT_EQ(texto("SELECT COALESCE(BAIRRO, '<null>') FROM ENDERECO WHERE ENDERECO_ID = ?", {Value{endAlheio}}),
              "<null>");
    // One original address plus Rua Nova makes 2. A count of 3 would mean that the other party's
    // address had been moved or copied to this one.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{id}}), 2);
    // The omitted contact stays; the new one is numbered after the highest stored.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTATOS WHERE CLIENTES_ID = ?", {Value{id}}), 2);
    EXPECT_EQ(inteiro("SELECT ID_INTERNO FROM CONTATOS WHERE CLIENTES_ID = ? AND NOME_CONTATO = 'Novo'", {Value{id}}),
              8);
}

// The kind of a party is decided by the class that receives the request, not by the body. Clients,
// suppliers and logistics units share the table CLIENTES and are told apart by TIPOCADASTRO_ID.
TEST_F(Partes, BodyOfAnotherKindSentToClientsStoresAClient)
{
    Json corpo = parte("Parte Carimbada");
    corpo["TIPOCADASTRO_ID"] = itemCombo("Fornecedor", "TipoCadastro_Cliente");
    const int64_t id = insereParte("TfSMClientes", "Clientes", corpo);
    ASSERT_GT(id, 0);
    EXPECT_EQ(inteiro("SELECT TIPOCADASTRO_ID FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}),
              itemCombo("Cliente", "TipoCadastro_Cliente"));

    // A supplier with the same CNPJ is another row; each list shows its own kind.
    Json mesmoCnpj = parte("Fornecedor Mesmo CNPJ");
    // Reusing the CNPJ within one company shows that the duplicate check is made per kind; the
    // same document under the same kind is refused in a later test.
    mesmoCnpj["CNPJ"] = corpo["CNPJ"];
    const int64_t forn = insereParte("TfSMFornecedores", "Fornecedores", mesmoCnpj);
    auto cli = ids(get(clientes() + "Clientes/" + std::to_string(emp_)), "CLIENTES_ID");
    auto fornecedores = ids(get(base("TfSMFornecedores") + "Fornecedores/" + std::to_string(emp_)), "CLIENTES_ID");
    auto logistica = ids(get(base("TfSMLogistica") + "Logistica/" + std::to_string(emp_)), "CLIENTES_ID");
    // Because ids() drops zeros, a failed insert that left id or forn at 0 makes the EXPECT_TRUE
    // checks fail instead of passing unnoticed.
    EXPECT_TRUE(contem(cli, id));
    EXPECT_FALSE(contem(cli, forn));
    EXPECT_TRUE(contem(fornecedores, forn));
    EXPECT_FALSE(contem(fornecedores, id));
    EXPECT_TRUE(logistica.empty());

    // A supplier's edit through the clients class finds nothing to change.
    Json alt{{"CLIENTES_ID", forn}, {"EMPRESAS_ID", emp_}, {"NOME", "Trocado"}};
    EXPECT_EQ(put(clientes() + "Clientes/1", alt), 404);
    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{forn}}), "Fornecedor Mesmo CNPJ");
}

TEST_F(Partes, ListAndDetailsAnswerTheWireShape)
{
    Json unidade = parte("Unidade Logistica");
    // A fixed CNPJ lets the list's CNPJ_CPF be compared with a known text. It cannot collide with
    // the same number in other tests, since each test has its own company.
    unidade["CNPJ"] = "11222333000181";
    const int64_t id = insereParte("TfSMLogistica", "Logistica", unidade);
    Json lista = get(base("TfSMLogistica") + "Logistica/" + std::to_string(emp_));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]["CLIENTES_ID"], id);
    EXPECT_EQ(lista[0]["STATUS_D"], "Sim");
    EXPECT_EQ(lista[0]["PESSOA_F_J"], "Jurídica");
    EXPECT_EQ(lista[0]["CNPJ_CPF"], "11222333000181");
    EXPECT_EQ(lista[0]["E_LOGRADOURO"], "Rua Unidade Logistica");
    // List rows carry the principal street as a flat field but no nested children; those appear
    // only in the details answer.
    EXPECT_FALSE(lista[0].contains("Enderecos"));

    Json det = get(base("TfSMLogistica") + "Logistica_Detalhes/" + std::to_string(emp_) + "/" + std::to_string(id));
    ASSERT_EQ(det.size(), 1u);
    ASSERT_EQ(det[0]["Enderecos"].size(), 1u);
    EXPECT_EQ(det[0]["Enderecos"][0]["CLIENTES_ID"], id);
    // The address of a party never carries another owner's key.
    EXPECT_EQ(det[0]["Enderecos"][0]["EMPRESAS_ID"], 0);
    ASSERT_EQ(det[0]["Contatos"].size(), 1u);

    // A company with no parties of the kind: one all-null object.
    const int64_t vazia = novaEmpresa();
    // The details of a party asked for through another company show none of its rows.
    Json alheio = get(base("TfSMLogistica") + "Logistica_Detalhes/" + std::to_string(vazia) + "/" + std::to_string(id));
    ASSERT_EQ(alheio.size(), 1u);
    EXPECT_EQ(alheio[0]["CLIENTES_ID"], 0);
    // Searching the whole dumped answer covers the children as well, because the street and
    // contact name built by parte() both contain the party's name.
    EXPECT_EQ(alheio.dump().find("Unidade Logistica"), std::string::npos) << alheio.dump();
    Json nada = get(base("TfSMLogistica") + "Logistica/" + std::to_string(vazia));
    ASSERT_EQ(nada.size(), 1u);
    // In the placeholder object the key reads as 0 while the name is null. Code that reads a list
    // has to test the key, not the array size, to know that nothing was found.
    EXPECT_EQ(nada[0]["CLIENTES_ID"], 0);
    EXPECT_TRUE(nada[0]["NOME"].is_null());
}

// Covers the switch from each stored form of the status. Only "N" leads to "S"; "S", a lower-case
// "s" and null all count as active and become "N".
TEST_F(Partes, AtivarSwitchesTheStatus)
{
    const int64_t id = insereParte("TfSMClientes", "Clientes", parte("Cliente Ativar"));
    const std::string caminho = clientes() + "Ativar/" + std::to_string(emp_) + "/" + std::to_string(id);
    const std::string sql = "SELECT COALESCE(STATUS, '<null>') FROM CLIENTES WHERE CLIENTES_ID = ?";
    struct Caso {
        std::string antes, depois;
    };
    // An empty antes stands for a database null, which needs an UPDATE of its own below.
    for (const Caso& c : {Caso{"S", "N"}, Caso{"N", "S"}, Caso{"", "N"}, Caso{"s", "N"}}) {
        if (c.antes.empty())
            executa("UPDATE CLIENTES SET STATUS = NULL WHERE CLIENTES_ID = ?", {Value{id}});
        else
            executa("UPDATE CLIENTES SET STATUS = ? WHERE CLIENTES_ID = ?", {Value{c.antes}, Value{id}});
        // The answer is true in both directions, so it says that a party was found and switched,
        // not what its new status is. The stored value has to be read separately.
        EXPECT_EQ(get(caminho), Json::parse(R"({"result":[true]})")) << c.antes;
        EXPECT_EQ(texto(sql, {Value{id}}), c.depois) << c.antes;
    }
    // An id that names no client of the company, or one of another company.
    EXPECT_EQ(get(clientes() + "Ativar/" + std::to_string(emp_) + "/999999"), Json::parse(R"({"result":[false]})"));
    const int64_t outra = novaEmpresa();
    EXPECT_EQ(get(clientes() + "Ativar/" + std::to_string(outra) + "/" + std::to_string(id)),
              Json::parse(R"({"result":[false]})"));
}

// A party must stay reachable through every operation even when no address qualifies as its
// principal one. A query that required such an address would hide these three rows.
TEST_F(Partes, PartyWithoutAnActivePrincipalAddressIsListedAndReached)
{
    // Only an inactive address, only a delivery address, no address at all.
    Json semEndereco = parte("Cliente Sem Endereco");
    semEndereco["Enderecos"] = Json::array();
    Json entrega = parte("Cliente Entrega", "S", itemCombo("Entrega", "Tipo_Endereco"));
    const std::vector<int64_t> partes = {insereParte("TfSMClientes", "Clientes", parte("Cliente Inativo", "N")),
                                         insereParte("TfSMClientes", "Clientes", entrega),
                                         insereParte("TfSMClientes", "Clientes", semEndereco)};
    const std::string e = std::to_string(emp_);
    // Read once before the loop, because each pass deletes the party it has just checked.
    const auto listados = ids(get(clientes() + "Clientes/" + e), "CLIENTES_ID");
    for (int64_t id : partes) {
        ASSERT_GT(id, 0);
        const std::string i = std::to_string(id);
        // The count must be exactly 1: 0 would mean the party was dropped for lack of an address,
        // 2 that it was repeated.
        EXPECT_EQ(std::count(listados.begin(), listados.end(), id), 1) << i;
        const Json det = get(clientes() + "Clientes_Detalhes/" + e + "/" + i);
        ASSERT_EQ(det.size(), 1u) << i;
        EXPECT_TRUE(det[0]["E_LOGRADOURO"].is_null()) << i;
        // parte() stores the status "S", so this call makes the party inactive. The edit and the
        // delete that follow therefore also show that an inactive party can still be changed and
        // removed; the delete has to come last.
        EXPECT_EQ(get(clientes() + "Ativar/" + e + "/" + i), Json::parse(R"({"result":[true]})")) << i;
        EXPECT_EQ(put(clientes() + "Clientes/1", Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", "X" + i}}),
                  200);
        EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "X" + i);
        EXPECT_EQ(del(clientes() + "Clientes/" + e + "/" + i), 200);
        EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), 0);
    }
}

TEST_F(Partes, CancelDeletesTheCompanysPartyWithItsChildrenOnly)
{
    const int64_t id = insereParte("TfSMClientes", "Clientes", parte("Cliente Apagar"));
    const int64_t outra = novaEmpresa();
    // Another company's id, another kind's class: nothing deleted.
    EXPECT_EQ(del(clientes() + "Clientes/" + std::to_string(outra) + "/" + std::to_string(id)), 404);
    EXPECT_EQ(del(base("TfSMFornecedores") + "Fornecedores/" + std::to_string(emp_) + "/" + std::to_string(id)), 404);
    // Confirms that both refused calls left the row alone, before the valid delete removes it.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), 1);

    EXPECT_EQ(del(clientes() + "Clientes/" + std::to_string(emp_) + "/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), 0);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{id}}), 0);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTATOS WHERE CLIENTES_ID = ?", {Value{id}}), 0);
}

TEST_F(Partes, ChildDeletesReachOnlyTheNamedOwnerOfTheCallersCompany)
{
    const int64_t forn = insereParte("TfSMFornecedores", "Fornecedores", parte("Fornecedor Filhos"));
    const int64_t outroForn = insereParte("TfSMFornecedores", "Fornecedores", parte("Fornecedor Outro"));
    const int64_t cli = insereParte("TfSMClientes", "Clientes", parte("Cliente Filhos"));
    const int64_t contato = inteiro("SELECT CONTATOS_ID FROM CONTATOS WHERE CLIENTES_ID = ?", {Value{forn}});
    const int64_t end = inteiro("SELECT ENDERECO_ID FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{forn}});
    const int64_t endCli = inteiro("SELECT ENDERECO_ID FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{cli}});
    const int64_t outra = novaEmpresa();
    const std::string fornecedores = base("TfSMFornecedores"), e = std::to_string(emp_), f = std::to_string(forn);
    // Table and column names cannot be bound as SQL parameters, so they are joined into the text
    // from literals in this test; only the id is bound.
    auto conta = [&](const char* tabela, const char* chave, int64_t id) {
        return inteiro(std::string("SELECT COUNT(*) FROM ") + tabela + " WHERE " + chave + " = ?", {Value{id}});
    };
    // Refused: no company or owner, another company, another owner, the owner
    // under another register kind, the companies' class.
    struct {
        // The path after the method name is child key, company, owner. Leaving out the last two is
        // a malformed call and answers 400, while a complete path whose parts do not belong
        // together answers 404.
        std::string caminho;
        int status;
    } recusas[] = {{fornecedores + "CancelEnderecos/" + std::to_string(end), 400},
                   {fornecedores + "CancelEnderecos/" + std::to_string(end) + "/" + std::to_string(outra) + "/" + f, 404},
                   {fornecedores + "CancelEnderecos/" + std::to_string(end) + "/" + e + "/" + std::to_string(outroForn), 404},
                   {fornecedores + "CancelEnderecos/" + std::to_string(endCli) + "/" + e + "/" + std::to_string(cli), 404},
                   {clientes() + "CancelEnderecos/" + std::to_string(end) + "/" + e + "/" + f, 404},
                   {base("TfSMEmpresas") + "CancelEnderecos/" + std::to_string(end) + "/" + e + "/" + e, 404},
                   {fornecedores + "CancelContatos/" + std::to_string(contato) + "/" + std::to_string(outra) + "/" + f, 404}};
    for (const auto& r : recusas)
        EXPECT_EQ(getStatus(r.caminho), r.status) << r.caminho;
    // The children must be counted here, after the refusals and before the accepted calls, or a
    // row wrongly deleted by a refusal would look like a correct delete.
    EXPECT_EQ(conta("ENDERECO", "ENDERECO_ID", end), 1);
    EXPECT_EQ(conta("ENDERECO", "ENDERECO_ID", endCli), 1);
    EXPECT_EQ(conta("CONTATOS", "CONTATOS_ID", contato), 1);

    // These deletes are made with GET, and a successful one answers a JSON null.
    EXPECT_TRUE(get(fornecedores + "CancelContatos/" + std::to_string(contato) + "/" + e + "/" + f).is_null());
    EXPECT_EQ(conta("CONTATOS", "CONTATOS_ID", contato), 0);
    EXPECT_TRUE(get(fornecedores + "CancelEnderecos/" + std::to_string(end) + "/" + e + "/" + f).is_null());
    EXPECT_EQ(conta("ENDERECO", "ENDERECO_ID", end), 0);

    // A company's own address: the company is its owner.
    const int64_t endEmp = inteiro("SELECT MIN(ENDERECO_ID) FROM ENDERECO WHERE EMPRESAS_ID = ?", {Value{emp_}});
    ASSERT_GT(endEmp, 0);
    {
        // For a company's address, company and owner are the same key, so e appears twice in the
        // accepted path. Naming another company as owner is refused even though the address
        // belongs to emp_.
        EXPECT_EQ(getStatus(base("TfSMEmpresas") + "CancelEnderecos/" + std::to_string(endEmp) + "/" + e + "/" +
                            std::to_string(outra)),
                  404);
        EXPECT_EQ(conta("ENDERECO", "ENDERECO_ID", endEmp), 1);
        EXPECT_TRUE(get(base("TfSMEmpresas") + "CancelEnderecos/" + std::to_string(endEmp) + "/" + e + "/" + e).is_null());
        EXPECT_EQ(conta("ENDERECO", "ENDERECO_ID", endEmp), 0);
    }
}

// Code, CNPJ and CPF are each unique within one company and one kind. The test first stores codes
// 5 and 6, then varies one field at a time.
TEST_F(Partes, CodeAndDocumentAreKeptOncePerCompanyAndKind)
{
    Json primeiro = parte("Cliente Primeiro");
    primeiro["ID_INTERNO"] = 5;
    primeiro["CNPJ"] = "11222333000181";
    const int64_t id = insereParte("TfSMClientes", "Clientes", primeiro);
    ASSERT_GT(id, 0);
    Json pf = parte("Cliente Pessoa");
    pf["ID_INTERNO"] = 6;
    pf["TIPO_PESSOA"] = "F";
    pf["CPF"] = "52998224725";
    ASSERT_GT(insereParte("TfSMClientes", "Clientes", pf), 0);
    // The count covers the whole table and is taken after both inserts, so any row written by a
    // refused request changes it.
    const int64_t antes = inteiro("SELECT COUNT(*) FROM CLIENTES");

    struct {
        const char* caso;
        std::function<void(Json&)> muda;
        std::string mensagem;
    } recusas[] = {
        {"same CNPJ", [](Json& c) { c["CNPJ"] = "11222333000181"; }, "CNPJ já cadastrado."},
        {"same CNPJ with blanks", [](Json& c) { c["CNPJ"] = " 11222333000181 "; }, "CNPJ já cadastrado."},
        {"same code", [](Json& c) { c["ID_INTERNO"] = 5; }, "Código já cadastrado."},
        {"same CPF", [](Json& c) { c["TIPO_PESSOA"] = "F"; c["CPF"] = "52998224725"; }, "CPF já cadastrado."},
    };
    for (const auto& r : recusas) {
        Json corpo = parte("Cliente Repetido");
        // Code 7 is free and parte() supplies a CNPJ of its own, so the only clash in each case is
        // the one muda introduces, and the message can be matched to it.
        corpo["ID_INTERNO"] = 7;
        r.muda(corpo);
        // Sent through srv_ because the text of the refusal is compared; the body is a JSON string
        // and has to be parsed first.
        auto resp = srv_->post(clientes() + "Clientes", corpo.dump());
        ASSERT_TRUE(resp) << r.caso;
        EXPECT_EQ(resp->status, 400) << r.caso;
        EXPECT_EQ(Json::parse(resp->body), r.mensagem) << r.caso << ": " << resp->body;
    }
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CLIENTES"), antes);

    // Accepted: another company, another register kind, a blank document.
    Json outraEmpresa = primeiro;
    outraEmpresa["EMPRESAS_ID"] = novaEmpresa();
    EXPECT_EQ(post(clientes() + "Clientes", outraEmpresa), 200);
    EXPECT_EQ(post(base("TfSMFornecedores") + "Fornecedores", primeiro), 200);
    // Two rows are needed: the second shows that a blank document does not clash with the blank
    // one already stored. The codes differ so that the code rule does not refuse it.
    for (int codigo : {8, 9}) {
        Json semDoc = parte("Cliente Sem Documento");
        semDoc["ID_INTERNO"] = codigo;
        semDoc["CNPJ"] = "";
        EXPECT_EQ(post(clientes() + "Clientes", semDoc), 200) << codigo;
    }
    // An edit to another row's document is refused; one that keeps its own passes.
    const int64_t segundo = insereParte("TfSMClientes", "Clientes", parte("Cliente Segundo"));
    auto resp = srv_->put(clientes() + "Clientes/1",
                          comVersao(clientes(), Json{{"CLIENTES_ID", segundo}, {"EMPRESAS_ID", emp_}, {"CNPJ", "11222333000181"}}).dump());
    ASSERT_TRUE(resp);
    EXPECT_EQ(resp->status, 400);
    // The row already holds this CNPJ and code 5, so the duplicate search must leave out the row
    // being edited, or no party could be saved again unchanged.
    EXPECT_EQ(put(clientes() + "Clientes/1", Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", "Outro Nome"},
                                                   {"CNPJ", "11222333000181"}, {"ID_INTERNO", 5}}),
              200);
}

// Runs both insert and edit against all four classes. Clients, suppliers and logistics units share
// one table, so a single count before and after covers the three of them.
TEST_F(Partes, EmptyBodyAnswers204AndChangesNothing)
{
    const int64_t antes = inteiro("SELECT COUNT(*) FROM CLIENTES");
    for (const std::string& c : {std::string("TfSMClientes/Clientes"), std::string("TfSMEmpresas/Empresas"),
                                 std::string("TfSMFornecedores/Fornecedores"), std::string("TfSMLogistica/Logistica")}) {
        EXPECT_EQ(post("/datasnap/rest/" + c, nullptr), 204) << c;
        EXPECT_EQ(put("/datasnap/rest/" + c + "/1", nullptr), 204) << c;
    }
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CLIENTES"), antes);
}

TEST_F(Partes, RejectedChildRollsTheWholeSaveBack)
{
    // A CEP longer than its column: the database refuses the address.
    Json corpo = parte("Cliente Rejeitado");
    corpo["Enderecos"].push_back(endereco("Rua Longa", principal()));
    // The faulty address is the second one. The party and the first address are valid on their
    // own, so they would remain stored if the save were not a single transaction.
    corpo["Enderecos"][1]["CEP"] = std::string(40, '9');
    EXPECT_EQ(post(clientes() + "Clientes", corpo), 400);
    EXPECT_EQ(idParte("Cliente Rejeitado"), 0);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE LOGRADOURO = 'Rua Cliente Rejeitado'"), 0);

    // The same in an edit: the parent's change is rolled back too.
    const int64_t id = insereParte("TfSMClientes", "Clientes", parte("Cliente Intacto"));
    Json alt{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", "Nome Perdido"},
             {"Contatos", Json::array({Json{{"CONTATOS_ID", 0}, {"NOME_CONTATO", "Ok"}},
                                       Json{{"CONTATOS_ID", 0}, {"FONE", std::string(60, '1')}}})}};
    EXPECT_EQ(put(clientes() + "Clientes/1", alt), 400);
    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Cliente Intacto");
    // Only the contact from the insert may remain. The valid contact "Ok" comes before the one
    // with the 60-character phone, so a partial save would leave 2.
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM CONTATOS WHERE CLIENTES_ID = ?", {Value{id}}), 1);
}

TEST_F(Partes, BadBodiesAreRefusedWith400)
{
    struct Caso {
        const char* nome;
        std::string corpo;
    };
    // Each company value is a different way of not naming one. The fractional case is built from
    // the real key, so 12 would become 12.5, and cutting off the fraction would wrongly find an
    // existing company. In the same way, 4294967296 kept to 32 bits becomes 0.
    for (const Caso& c : {Caso{"not JSON", "{nome"}, Caso{"array", "[1,2]"},
                          Caso{"no company", R"({"NOME":"Sem Empresa"})"},
                          // A company key that names no company is refused like a missing one.
                          Caso{"company 999", R"({"EMPRESAS_ID":999,"NOME":"Sem Empresa"})"},
                          Caso{"company -1", R"({"EMPRESAS_ID":-1,"NOME":"Sem Empresa"})"},
                          Caso{"company 0", R"({"EMPRESAS_ID":0,"NOME":"Sem Empresa"})"},
                          Caso{"company [1]", R"({"EMPRESAS_ID":[1],"NOME":"Sem Empresa"})"},
                          Caso{"company 1e308", R"({"EMPRESAS_ID":1e308,"NOME":"Sem Empresa"})"},
                          Caso{"company text", R"({"EMPRESAS_ID":"um","NOME":"Sem Empresa"})"},
                          Caso{"company 1.5", R"({"EMPRESAS_ID":)" + std::to_string(emp_) + R"(.5,"NOME":"Sem Empresa"})"},
                          Caso{"company 2^32", R"({"EMPRESAS_ID":4294967296,"NOME":"Sem Empresa"})"},
                          Caso{"child without key", R"({"EMPRESAS_ID":)" + std::to_string(emp_) +
                                                        R"(,"NOME":"Sem Chave","Enderecos":[{"LOGRADOURO":"x"}]})"}}) {
        // The text is sent as it stands, because a body such as "{nome" cannot be held in a Json
        // value.
        auto r = srv_->post(clientes() + "Clientes", c.corpo);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << c.nome << ": " << r->body;
    }
    // "Sem Chave" is used only by the case whose company is valid, so this check shows that a bad
    // child alone keeps the party from being stored.
    EXPECT_EQ(idParte("Sem Chave"), 0);
    EXPECT_EQ(idParte("Sem Empresa"), 0);
    // An edit may not move a row to a company that does not exist either.
    const int64_t id = insereParte("TfSMClientes", "Clientes", parte("Cliente Fica"));
    // Relies on no company having the key 999, like the matching insert case above.
    EXPECT_EQ(put(clientes() + "Clientes/1", Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", 999}, {"NOME", "Movido"}}), 400);
    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Cliente Fica");
}

TEST_F(Partes, CompanyAcceptAndCancel)
{
    const int64_t id = novaEmpresa();
    Json alt{{"EMPRESAS_ID", id}, {"NOMEFANTASIA", "Fantasia"}, {"HABILITAR_CONTAB", "S"}};
    ASSERT_EQ(put(base("TfSMEmpresas") + "Empresas/1", alt), 200);
    EXPECT_EQ(texto("SELECT NOMEFANTASIA FROM EMPRESAS WHERE EMPRESAS_ID = ?", {Value{id}}), "Fantasia");
    // The logo travels in Base64 both ways.
    ASSERT_EQ(put(base("TfSMEmpresas") + "Empresas/1", Json{{"EMPRESAS_ID", id}, {"LOGOTIPO", "AAEC/w=="}}), 200);
    // A logo whose Base64 does not decode is refused whole; the stored one stays.
    auto ruim = srv_->put(base("TfSMEmpresas") + "Empresas/1",
                          comVersao(base("TfSMEmpresas"), Json{{"EMPRESAS_ID", id}, {"NOMEFANTASIA", "Outra"}, {"LOGOTIPO", "AAEC/w==#garbage"}}).dump());
    ASSERT_TRUE(ruim);
    EXPECT_EQ(ruim->status, 400);
    EXPECT_EQ(Json::parse(ruim->body), "O campo Logotipo não traz uma imagem válida (Base64).");
    Json lista = get(base("TfSMEmpresas") + "Empresas/" + std::to_string(id));
    EXPECT_EQ(lista[0]["LOGOTIPO"], "AAEC/w==");
    // The refused request also carried NOMEFANTASIA "Outra". Finding "Fantasia" here shows that
    // its valid field was not written either.
    EXPECT_EQ(lista[0]["NOMEFANTASIA"], "Fantasia");

    // Empresas(0) lists every company, ordered by ID_INTERNO.
    executa("UPDATE EMPRESAS SET ID_INTERNO = 0 WHERE EMPRESAS_ID = ?", {Value{id}});
    Json todas = get(base("TfSMEmpresas") + "Empresas/0");
    ASSERT_GE(todas.size(), 2u);
    EXPECT_EQ(todas[0]["EMPRESAS_ID"], id);

    EXPECT_EQ(del(base("TfSMEmpresas") + "Empresas/" + std::to_string(id)), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM EMPRESAS WHERE EMPRESAS_ID = ?", {Value{id}}), 0);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE EMPRESAS_ID = ?", {Value{id}}), 0);
    Json nada = get(base("TfSMEmpresas") + "Empresas/" + std::to_string(id));
    ASSERT_EQ(nada.size(), 1u);
    EXPECT_EQ(nada[0]["EMPRESAS_ID"], 0);
}

} // namespace

#include "server/services/uSMClientes.h"
#include "server/services/uSMEmpresas.h"

namespace {

using trandor::server::ModoGravacao;

// The importers' in-process use: an instance of their own, its transaction
// ended by the caller.
TEST_F(Partes, InProcessLocalizaAbreDataSetAndGravaRegistro)
{
    const int64_t outra = novaEmpresa();
    {
        trandor::server::TfSMEmpresas empresas;
        // Here 0 finds nothing, unlike the REST call Empresas/0, which lists every company.
        EXPECT_FALSE(empresas.Localiza(0));
        EXPECT_FALSE(empresas.Localiza(999999));
        ASSERT_TRUE(empresas.Localiza(static_cast<int>(emp_)));
        // A second search on the same instance must replace the first result; the field read below
        // has to come from outra, not from emp_.
        ASSERT_TRUE(empresas.Localiza(static_cast<int>(outra)));
        EXPECT_EQ(empresas.DataSetPrincipal().fieldByName("EMPRESAS_ID").asInteger(), outra);
        empresas.FinalizaChamada(true);
    }
    int64_t id = 0;
    {
        trandor::server::TfSMClientes clientes;
        Json corpo = parte("Cliente Importado");
        auto r = clientes.GravaRegistro(corpo, ModoGravacao::Inclusao);
        ASSERT_TRUE(r.has_value());
        id = *r;
        // The transaction is ended before the instance goes out of scope, so that the SQL read
        // after the block finds the new row.
        clientes.FinalizaChamada(true);
    }
    EXPECT_EQ(idParte("Cliente Importado"), id);
    {
        trandor::server::TfSMClientes clientes;
        ASSERT_TRUE(clientes.AbreDataSet(static_cast<int>(emp_)));
        auto& ds = clientes.DataSetPrincipal();
        // Fatal because locate() also positions the dataset: the field read on the next line comes
        // from whatever row is current.
        ASSERT_TRUE(ds.locate({"CLIENTES_ID"}, {Value{id}}));
        EXPECT_EQ(ds.fieldByName("NOME").asString(), "Cliente Importado");
        EXPECT_TRUE(clientes.DataSetFilho().locate({"CLIENTES_ID"}, {Value{id}}));
        // An edit that names a row of another company is not written.
        Json alheio{{"CLIENTES_ID", id}, {"EMPRESAS_ID", outra}, {"NOME", "Outro"}};
        EXPECT_FALSE(clientes.GravaRegistro(alheio, ModoGravacao::Edicao).has_value());
        // Ended with true, exactly as after the insert that kept its row. If the refused edit had
        // written anything, it would be kept and the final name check would find it.
        clientes.FinalizaChamada(true);
    }
    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Cliente Importado");
}

} // namespace
