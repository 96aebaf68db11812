// Statement and body dumps in "Temporários": a call that went well writes
// none unless the debug log is asked for (TRANDOR_SERVER_LOG_SQL=1); only a
// statement that failed leaves its dump. Walked over every method of every
// published class: reads with the company and a key, saves with a body of
// the company.
#include "ApoioCadastros.h"

#include "server/core/RegistroClasses.h"
#include "server/services/uSMCadastro.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

using namespace trandor::test;
namespace fs = std::filesystem;

namespace {

class DumpsTemporarios : public CadastrosTeste {
protected:
    void SetUp() override
    {
        ::unsetenv("TRANDOR_SERVER_LOG_SQL");
        emp_ = novaEmpresa();
    }
    void TearDown() override { ::unsetenv("TRANDOR_SERVER_LOG_SQL"); }

    static fs::path temporarios() { return srv_->home() / "Temporários"; }

    static std::set<std::string> arquivos()
    {
        std::set<std::string> r;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(temporarios(), ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->is_regular_file(ec))
                r.insert(fs::relative(it->path(), temporarios()).string());
        return r;
    }
    static void limpa()
    {
        std::error_code ec;
        for (const auto& n : arquivos())
            fs::remove(temporarios() / n, ec);
    }

    struct Chamada {
        std::string verbo, caminho, corpo;
    };

    // Every published method, called as the client calls it.
    std::vector<Chamada> chamadas() const
    {
        using trandor::server::RegistroClasses;
        const auto tabelas = trandor::server::TabelasRegistradas();
        auto tabelaDe = [&](const std::string& classe) -> std::optional<trandor::server::TabelaRegistrada> {
            for (const auto& t : tabelas)
                if (t.classe == classe)
                    return t;
            return std::nullopt;
        };
        const std::string e = std::to_string(emp_);
        std::vector<Chamada> r;
        for (const auto& classe : RegistroClasses::instancia().classes()) {
            const std::string b = base(classe);
            for (const auto& m : RegistroClasses::instancia().metodos(classe)) {
                const bool update = m.nome.rfind("Update", 0) == 0, accept = m.nome.rfind("Accept", 0) == 0;
                if (m.somenteLeitura) {
                    for (const std::string& args : {e, e + "/0", e + "/1"})
                        r.push_back({"GET", b + m.nome + "/" + args, {}});
                } else if (update || accept) {
                    Json corpo{{"EMPRESAS_ID", emp_}};
                    if (auto t = tabelaDe(classe)) {
                        if (!t->colunaEmpresa.empty())
                            corpo[t->colunaEmpresa] = emp_;
                        corpo[t->chave] = update ? 0 : 2147483000;
                    }
                    r.push_back({update ? "POST" : "PUT", b + m.nome.substr(6) + (update ? "" : "/1"), corpo.dump()});
                }
            }
        }
        return r;
    }

    int64_t emp_ = 0;
};

// Without the setting, a call answered with success leaves nothing behind.
TEST_F(DumpsTemporarios, NoCallThatWentWellWritesADumpUnlessAsked)
{
    const auto todas = chamadas();
    ASSERT_GT(todas.size(), 200u);
    limpa();
    int bemSucedidas = 0;
    for (const auto& c : todas) {
        const auto antes = arquivos();
        auto r = c.verbo == "GET"    ? srv_->get(c.caminho)
                 : c.verbo == "POST" ? srv_->post(c.caminho, c.corpo)
                                     : srv_->put(c.caminho, c.corpo);
        const int status = r ? r->status : -1;
        if (status >= 400 || status < 0)
            continue;   // a failed statement may leave its dump
        ++bemSucedidas;
        std::string novos;
        for (const auto& n : arquivos())
            if (!antes.count(n))
                novos += " " + n;
        EXPECT_TRUE(novos.empty()) << c.verbo << " " << c.caminho << " (" << status << ") wrote:" << novos;
    }
    EXPECT_GT(bemSucedidas, 100);
}

// With the setting, the same walk reaches every place that dumps: the
// company's settings read, the bodies of maintenance costs and of pickup
// manifests; and once it is off again nothing more is written.
TEST_F(DumpsTemporarios, TheDebugSettingWritesTheDumpsOfEveryPlace)
{
    const auto todas = chamadas();
    limpa();
    ::setenv("TRANDOR_SERVER_LOG_SQL", "1", 1);
    for (const auto& c : todas)
        c.verbo == "GET" ? srv_->get(c.caminho) : c.verbo == "POST" ? srv_->post(c.caminho, c.corpo)
                                                                    : srv_->put(c.caminho, c.corpo);
    const auto escritos = arquivos();
    for (const char* esperado : {"FDQueryEmpresas_Config_FDQueryEmpresas_Config.sql",
                                 "FDQueryEmpresas_Config_FDQueryEmpresas_Config.txt", "ManutencaoDB_Json.txt",
                                 "OrdColeta_SaidaDB_Json.txt"})
        EXPECT_TRUE(escritos.count(esperado)) << esperado;
    ::unsetenv("TRANDOR_SERVER_LOG_SQL");
    limpa();
    srv_->get(base("TfSMEmpresas_Config") + "Empresas_Config/" + std::to_string(emp_));
    EXPECT_TRUE(arquivos().empty());
}

} // namespace
