// The trandor-server program with its home folder (database, backups, log)
// on a small file system that is full: an import (a CT-e, a CT-e's
// cancellation event, an MDF-e) answers 503 with "disco cheio", as every
// write does, never 200 {"result":[false]}; a backup answers false and its
// last message says "disco cheio", not the backup service's last progress
// line. Once the space is back, imports and backups work again (in the same
// process, or in a new one when the engine could not recover in it), and
// the log goes on: the lines it lost are told, and "Backup gerado" is in it.
//
// The small file system is a tmpfs mounted by the test, which needs root
// (as on this project's machines and in CI); elsewhere the test is skipped
// and says why.
#include "fiscal/mdfe/fdlMDFeW.h"
#include "fiscal/mdfe/fdlProcMDFe.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/fiscal/mdfe/MDFeDocumentos.h"
#include "tests/support/DiscoPequeno.h"
#include "tests/support/PortaMorta.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ProcessoServidor.h"
#include "tests/support/server/ServidorTeste.h"

#include "common/IniFile.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using Json = nlohmann::json;
using trandor::test::DiscoPequeno;

namespace {

constexpr const char* kDiscoCheio = "disco cheio";
const std::string kRest = "/datasnap/rest/";

std::string urlEncode(const std::string& s)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A road MDF-e of the carrier 11222333000181, signed and authorised.
std::string mdfeAutorizado(int numero)
{
    using namespace fisc::mdfe;
    cte_teste::FusoDoEstado fuso;
    TMDFe m;
    mdfe_teste::PreencherRodoviario(m);
    m.Ide.nMDF = numero;
    TMDFeW w(m);
    w.GerarXml();
    const std::string assinado = cte_teste::semDeclaracao(
        cte_teste::AssinadorDe(m.emit.CNPJCPF).Assinar(w.Gerador.ArquivoFormatoXML, "MDFe", "infMDFe"));
    TProcMDFe proc;
    proc.Versao = "3.00";
    proc.XML_MDFe = assinado;
    proc.XML_Prot = "<protMDFe versao=\"3.00\"><infProt Id=\"ID935260000000001\"><tpAmb>2</tpAmb>"
                    "<verAplic>RS20261102</verAplic><chMDFe>" + w.ChaveMDFe() + "</chMDFe>"
                    "<dhRecbto>2026-11-02T08:16:05-03:00</dhRecbto><nProt>935260000000001</nProt>"
                    "<digVal>" + cte_teste::digestDe(assinado) + "</digVal><cStat>100</cStat>"
                    "<xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
    proc.GerarXML();
    return proc.Gerador.ArquivoFormatoXML;
}

// The upload form of a file: its bytes as decimal numbers, the count, the name.
std::string upload(const std::string& xml)
{
    std::string bytes;
    for (unsigned char c : xml)
        bytes += (bytes.empty() ? "" : ", ") + std::to_string(c);
    return Json::array({bytes, xml.size(), "manifesto.xml"}).dump();
}

std::string descreve(const httplib::Result& r)
{
    return r ? std::to_string(r->status) + " " + r->body.substr(0, 300) : std::string("sem resposta");
}

bool verdadeiro(const httplib::Result& r) { return r && r->status == 200 && r->body == R"({"result":[true]})"; }

bool discoCheio(const httplib::Result& r)
{
    return r && r->status == 503 && r->body.find(kDiscoCheio) != std::string::npos;
}

} // namespace

class DiscoCheioImportacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(trandor::test::ProgramaServidor()));
        disco_ = std::make_unique<DiscoPequeno>(t_.path() / "disco", 32);
        if (!disco_->montado())
            GTEST_SKIP() << "Sem um sistema de arquivos pequeno (montar um tmpfs pede root; erro " << disco_->erro()
                         << "): o disco cheio não foi testado";
        // A database made by the upgrade, with the two issuers of the documents.
        trandor::test::ServidorTeste::Opcoes o;
        o.iniciar = false;
        trandor::test::ServidorTeste modelo(o);
        {
            auto b = modelo.banco();
            platform::firebird::Transaction tx(*b);
            auto empresa = [&](const char* cnpj) {
                platform::firebird::Query q(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO, CNPJ)"
                                                " VALUES (0, :N, 1, :C) RETURNING EMPRESAS_ID");
                q.setString("N", std::string("Empresa ") + cnpj).setString("C", cnpj);
                q.execute();
                return std::to_string(std::get<int64_t>(q.returnedValue("EMPRESAS_ID")));
            };
            empCTe_ = empresa("12345678000195");
            empMDFe_ = empresa("11222333000181");
            tx.commit();
        }
        home_ = t_.path() / "disco" / "home";
        fs::create_directories(home_);
        // The engine's own files (lock tables, shared memory) are mapped in
        // memory: a full file system under them kills the process (SIGBUS)
        // when the engine grows one. They get a small file system of
        // their own, which stays with room.
        motor_ = std::make_unique<DiscoPequeno>(home_ / "Firebird", 64);
        ASSERT_TRUE(motor_->montado());
        banco_ = home_ / "TRANDOR.FDB";
        fs::copy_file(modelo.arquivoBanco(), banco_);
        trandor::IniFile ini(home_ / "BD.ini");
        ini.WriteString("DADOS", "PORTA", std::to_string(porta_.porta()));
        ini.WriteString("DADOS", "LOCAL", banco_.string());
        ini.WriteString("DADOS", "REST_USUARIO", "teste");
        ini.WriteString("DADOS", "REST_SENHA", "senha-de-teste");
        ini.UpdateFile();
        inicia();
    }
    void TearDown() override
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            EXPECT_NE(trandor::test::EsperaProcesso(pid_, 10), -1) << "still running 10 s after SIGTERM";
        }
    }

    void inicia()
    {
        pid_ = trandor::test::ExecutaServidor({"--home", home_.string(), "--port", std::to_string(porta_.porta()),
                                               "--database", banco_.string()},
                                              t_.path() / "saida.txt");
        ASSERT_TRUE(trandor::test::RespondeEm(porta_.porta(), pid_)) << trandor::test::readFile(t_.path() / "saida.txt");
    }
    // After the engine stopped in the process (it says so and exits with
    // 3), a new process, as its supervisor would start; on a full disk it
    // starts once space is made for it, and the disk is filled again.
    void reiniciaSeParou(bool cheio)
    {
        if (::waitpid(pid_, nullptr, WNOHANG | WNOWAIT) != pid_)
            return;
        ASSERT_EQ(trandor::test::EsperaProcesso(pid_, 1), 3) << trandor::test::readFile(t_.path() / "saida.txt");
        ASSERT_LT(++reinicios_, 3);
        if (cheio)
            disco_->esvazia();
        inicia();
        if (cheio)
            ASSERT_TRUE(disco_->enche(16 << 10));
    }
    // How the server ended, when a call got no answer (it is stopped now).
    std::string fim()
    {
        const int codigo = trandor::test::EsperaProcesso(pid_, 2);
        pid_ = -1;
        return " (the server ended with " + std::to_string(codigo) + ")";
    }
    std::unique_ptr<httplib::Client> cliente() const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", porta_.porta());
        c->set_basic_auth("teste", "senha-de-teste");
        c->set_url_encode(false);
        c->set_read_timeout(60, 0);
        return c;
    }
    httplib::Result get(const std::string& caminho) const { return cliente()->Get(kRest + caminho); }
    // Writes rows until the database finds no space for one (a minute at most).
    void enche()
    {
        const std::string texto(200, 'x');
        auto c = cliente();
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < limite) {
            const Json corpo{{"COMBUSTIVEIS_ID", 0}, {"DESCRICAO", texto.substr(0, 190) + std::to_string(++linhas_)}};
            auto r = c->Post(kRest + "TfSMCombustivel/Combustivel", corpo.dump(), "application/json");
            if (r && r->status == 200)
                continue;
            ASSERT_TRUE(!r || r->status == 503) << descreve(r);
            return;
        }
    }

    trandor::test::TempDir t_;
    std::unique_ptr<DiscoPequeno> disco_;
    std::unique_ptr<DiscoPequeno> motor_;
    trandor::test::PortaReservada porta_;
    fs::path home_, banco_;
    std::string empCTe_, empMDFe_;
    pid_t pid_ = -1;
    int reinicios_ = 0;
    int linhas_ = 0;
};

TEST_F(DiscoCheioImportacao, ImportsAndBackupSayDiscoCheioAndAllWorksOnceTheSpaceIsBack)
{
    cte_teste::FusoDoEstado fuso;
    // CT-e in store, so that their cancellations have something to cancel.
    std::vector<std::string> chaves;
    for (int n = 7001; n <= 7020; ++n) {
        const auto d = cte_teste::Assina(n);
        ASSERT_TRUE(verdadeiro(get("TfSMCTe/ImportaCTe/" + empCTe_ + "/" + urlEncode(cte_teste::Processado(d)))));
        chaves.push_back(d.chave);
    }

    int numero = 7100;
    size_t cancelados = 0;
    const std::pair<const char*, std::function<httplib::Result()>> importacoes[] = {
        {"CT-e",
         [&] {
             return get("TfSMCTe/ImportaCTe/" + empCTe_ + "/" +
                        urlEncode(cte_teste::Processado(cte_teste::Assina(++numero))));
         }},
        {"CT-e cancellation event",
         [&] {
             const std::string& chave = chaves[std::min(cancelados++, chaves.size() - 1)];
             return get("TfSMCTe/ImportaEvento/" + empCTe_ + "/" + urlEncode(cte_teste::Cancelamento(chave)));
         }},
        {"MDF-e",
         [&] {
             return cliente()->Post(kRest + "TfSMMDFe/%22ImportaMDFe_ArquivoXML%22/" + empMDFe_,
                                    upload(mdfeAutorizado(++numero)), "application/json");
         }},
    };

    // The disk full, and the database's own free pages taken.
    ASSERT_TRUE(disco_->enche(16 << 10));
    enche();
    for (const auto& [nome, importa] : importacoes) {
        SCOPED_TRACE(nome);
        // Documents go in while they fit in the space the database still
        // has here and there; the first that does not is told why.
        bool contou = false;
        for (int tentativa = 0; tentativa < 100 && !contou; ++tentativa) {
            reiniciaSeParou(true);
            if (HasFatalFailure())
                return;
            auto r = importa();
            ASSERT_TRUE(verdadeiro(r) || discoCheio(r)) << descreve(r) << (r ? std::string() : fim());
            contou = discoCheio(r);
        }
        EXPECT_TRUE(contou) << "no import met the full disk";
    }

    // Not a byte left now: what the server logs meanwhile (the writes
    // refused, some 40 lines) is lost for its file.
    reiniciaSeParou(true);
    ASSERT_TRUE(disco_->enche(0));
    {
        auto c = cliente();
        for (int i = 0; i < 40; ++i) {
            const Json corpo{{"COMBUSTIVEIS_ID", 0}, {"DESCRICAO", "Sem espaço " + std::to_string(i)}};
            auto r = c->Post(kRest + "TfSMCombustivel/Combustivel", corpo.dump(), "application/json");
            EXPECT_TRUE(!r || r->status == 503) << descreve(r);
        }
    }
    // A backup: false, and its message says why.
    reiniciaSeParou(true);
    auto b = get("TfServerMethods/Backup_Geracao/");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->body, R"({"result":[false]})");
    auto msg = get("TfServerMethods/Backup_Geracao_Msg");
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->body, R"({"result":["Erro ao gravar o backup: disco cheio"]})");

    // The space comes back.
    disco_->esvazia();
    bool voltou = false;
    for (int i = 0; i < 40 && !voltou; ++i) {
        reiniciaSeParou(false);
        if (HasFatalFailure())
            return;
        voltou = verdadeiro(
            get("TfSMCTe/ImportaCTe/" + empCTe_ + "/" + urlEncode(cte_teste::Processado(cte_teste::Assina(++numero)))));
        if (!voltou)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(voltou);
    EXPECT_EQ(get("TfServerMethods/Backup_Geracao/")->body, R"({"result":[true]})");
    // The log went on after the lines it could not take, and says so.
    const std::string log = trandor::test::readFile(home_ / "trandor-server.log");
    const auto perdidas = log.find(" perdida");
    const auto gerado = log.rfind("Backup gerado");
    ASSERT_NE(perdidas, std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    ASSERT_NE(gerado, std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_LT(perdidas, gerado);
    EXPECT_NE(log.rfind("(disco cheio)", perdidas), std::string::npos);
}
