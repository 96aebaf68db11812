// Writes that change nothing say so: a save or delete of a row that is not
// the caller's, or a form that lacks what the check needs (the company, the
// owner), answers an error status with the reason, never the success answer.
#include "ApoioCadastros.h"

#include "server/core/RegistroClasses.h"
#include "server/services/uSMCadastro.h"

#include <optional>
#include <set>

using namespace trandor::test;
using platform::dataset::Value;

namespace {

class RecusasEscrita : public CadastrosTeste {
protected:
    void SetUp() override { emp_ = novaEmpresa(); }

    static int status(const httplib::Result& r) { return r ? r->status : -1; }
    static std::string motivo(const httplib::Result& r)
    {
        if (!r)
            return {};
        auto j = Json::parse(r->body, nullptr, false);
        return j.is_string() ? j.get<std::string>() : std::string();
    }
    int64_t novoCliente(int64_t empresa, const std::string& nome)
    {
        Json corpo{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", empresa}, {"NOME", nome}, {"TIPO_PESSOA", "J"},
                   {"CNPJ", cnpjUnico()}, {"STATUS", "S"},
                   {"Enderecos", Json::array({endereco("Rua " + nome, principal())})}};
        EXPECT_EQ(post(base("TfSMClientes") + "Clientes", corpo), 200);
        return inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES WHERE NOME = ?", {nome});
    }
    static std::string s(int64_t n) { return std::to_string(n); }

    int64_t emp_ = 0;
};

TEST_F(RecusasEscrita, ASaveOfAnotherCompanysClientIsRefusedAndChangesNothing)
{
    const int64_t outra = novaEmpresa();
    const int64_t id = novoCliente(outra, "Cliente da Outra");
    auto r = srv_->put(base("TfSMClientes") + "Clientes/1",
                       Json{{"CLIENTES_ID", id}, {"EMPRESAS_ID", emp_}, {"NOME", "Tomado"}}.dump());
    EXPECT_EQ(status(r), 404);
    EXPECT_FALSE(motivo(r).empty());
    EXPECT_EQ(texto("SELECT NOME FROM CLIENTES WHERE CLIENTES_ID = ?", {Value{id}}), "Cliente da Outra");
    // A key of no row, and no key at all.
    EXPECT_EQ(status(srv_->put(base("TfSMClientes") + "Clientes/1",
                                Json{{"CLIENTES_ID", 2147483000}, {"EMPRESAS_ID", emp_}}.dump())),
              404);
    EXPECT_EQ(status(srv_->put(base("TfSMClientes") + "Clientes/1", Json{{"EMPRESAS_ID", emp_}}.dump())), 400);
}

TEST_F(RecusasEscrita, ChildDeletesWithoutOwnerOrOfAnotherOwnerAreRefused)
{
    const int64_t cli = novoCliente(emp_, "Cliente Enderecos");
    const int64_t outro = novoCliente(emp_, "Cliente Outro Dono");
    const int64_t end = inteiro("SELECT ENDERECO_ID FROM ENDERECO WHERE CLIENTES_ID = ?", {Value{cli}});
    const std::string c = base("TfSMClientes");
    struct Caso {
        std::string verbo, caminho;
        int esperado;
    } casos[] = {
        {"GET", c + "CancelEnderecos/" + s(end), 400},                                   // no company, no owner
        {"GET", c + "CancelEnderecos/" + s(end) + "/" + s(emp_), 400},                   // no owner
        {"DELETE", c + "Enderecos/" + s(end) + "/" + s(emp_), 400},                     // the DELETE form, no owner
        {"GET", c + "CancelEnderecos/" + s(end) + "/" + s(emp_) + "/" + s(outro), 404}, // another owner
        {"GET", c + "CancelEnderecos/2147483000/" + s(emp_) + "/" + s(cli), 404},       // no such address
    };
    for (const auto& k : casos) {
        auto r = k.verbo == "GET" ? srv_->get(k.caminho) : srv_->del(k.caminho);
        EXPECT_EQ(status(r), k.esperado) << k.verbo << " " << k.caminho;
        EXPECT_FALSE(motivo(r).empty()) << k.caminho;
    }
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE ENDERECO_ID = ?", {Value{end}}), 1);
    // The complete form deletes and answers null.
    auto r = srv_->get(c + "CancelEnderecos/" + s(end) + "/" + s(emp_) + "/" + s(cli));
    EXPECT_EQ(status(r), 200);
    EXPECT_EQ(r->body, "null");
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ENDERECO WHERE ENDERECO_ID = ?", {Value{end}}), 0);
}

TEST_F(RecusasEscrita, ACollectionOrderLineDeleteNeedsItsCompany)
{
    executa("INSERT INTO ORDCOLETA (ORDCOLETA_ID, EMPRESAS_ID, NUMERO) VALUES (0, ?, 1)", {Value{emp_}});
    const int64_t ord = inteiro("SELECT MAX(ORDCOLETA_ID) FROM ORDCOLETA WHERE EMPRESAS_ID = ?", {Value{emp_}});
    executa("INSERT INTO ORDCOLETA_DET (ORDCOLETA_DET_ID, ORDCOLETA_ID, VOLUMES) VALUES (0, ?, 3)", {Value{ord}});
    const int64_t det = inteiro("SELECT MAX(ORDCOLETA_DET_ID) FROM ORDCOLETA_DET WHERE ORDCOLETA_ID = ?", {Value{ord}});
    const std::string o = base("TfSMOrdColeta");
    EXPECT_EQ(status(srv_->get(o + "Cancel_OrdColeta_Det/" + s(det))), 400);
    EXPECT_EQ(status(srv_->get(o + "Cancel_OrdColeta_Det/" + s(det) + "/" + s(novaEmpresa()) + "/" + s(ord))), 404);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_DET WHERE ORDCOLETA_DET_ID = ?", {Value{det}}), 1);
    EXPECT_EQ(status(srv_->get(o + "Cancel_OrdColeta_Det/" + s(det) + "/" + s(emp_) + "/" + s(ord))), 200);
    EXPECT_EQ(inteiro("SELECT COUNT(*) FROM ORDCOLETA_DET WHERE ORDCOLETA_DET_ID = ?", {Value{det}}), 0);
}

// Every update and delete the REST interface publishes, called for a row
// that does not exist (or without the arguments its check needs), answers
// an error status.
TEST_F(RecusasEscrita, EveryPublishedUpdateAndDeleteRefusesARowThatIsNotTheCallers)
{
    using trandor::server::RegistroClasses;
    const auto tabelas = trandor::server::TabelasRegistradas();
    auto tabelaDe = [&](const std::string& classe) -> std::optional<trandor::server::TabelaRegistrada> {
        for (const auto& t : tabelas)
            if (t.classe == classe)
                return t;
        return std::nullopt;
    };
    // Those that answer success on purpose: the scheduler adds an event whose
    // key it does not find (its screen saves new events so), and the
    // inert deletes of detail groups delete nothing by design.
    const std::set<std::string> aceitos = {"TfSMAgenda.AcceptAgenda", "TfSMCTe.Cancel_CTeLocalDifD",
                                           "TfSMCTe.Cancel_CTeLocalDifR", "TfSMMDFe.Cancel_MDFeModRod"};
    const std::string nenhum = "2147483000";
    int vistos = 0;
    for (const auto& classe : RegistroClasses::instancia().classes()) {
        for (const auto& m : RegistroClasses::instancia().metodos(classe)) {
            if (m.somenteLeitura)
                continue;
            const bool accept = m.nome.rfind("Accept", 0) == 0, cancel = m.nome.rfind("Cancel", 0) == 0;
            if ((!accept && !cancel) || aceitos.count(classe + "." + m.nome))
                continue;
            ++vistos;
            const std::string b = base(classe);
            if (accept) {
                Json corpo{{"EMPRESAS_ID", emp_}};
                if (auto t = tabelaDe(classe)) {
                    if (!t->colunaEmpresa.empty())
                        corpo[t->colunaEmpresa] = emp_;
                    corpo[t->chave] = 2147483000;
                }
                auto r = srv_->put(b + m.nome.substr(6) + "/1", corpo.dump());
                EXPECT_GE(status(r), 400) << classe << "." << m.nome << " -> " << (r ? r->body : "");
                EXPECT_LT(status(r), 500) << classe << "." << m.nome << " -> " << (r ? r->body : "");
            } else {
                for (const std::string& args : {nenhum + "/" + s(emp_) + "/" + nenhum, nenhum}) {
                    auto r = srv_->get(b + m.nome + "/" + args);
                    EXPECT_GE(status(r), 400) << classe << "." << m.nome << "/" << args << " -> " << (r ? r->body : "");
                    EXPECT_LT(status(r), 500) << classe << "." << m.nome << "/" << args << " -> " << (r ? r->body : "");
                }
            }
        }
    }
    EXPECT_GT(vistos, 60);
}

} // namespace
