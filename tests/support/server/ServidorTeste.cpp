#include "tests/support/server/ServidorTeste.h"

#include "common/IniFile.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/core/LogServidor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace trandor::test {

namespace {

// A database made by the server's own start-up (creation and upgrade) in
// `dir`; its file.
fs::path criaBanco(const fs::path& dir)
{
    IniFile ini(dir / "BD.ini");
    ini.WriteString("DADOS", "PORTA", "1");
    ini.WriteString("DADOS", "LOCAL", (dir / "dados" / "TRANDOR.FDB").string());
    ini.WriteString("DADOS", "REST_USUARIO", "x");
    ini.WriteString("DADOS", "REST_SENHA", "x");
    trandor::server::OpcoesServidor o;
    o.home = dir;
    o.host = "127.0.0.1";
    o.substituicoes.porta = 0;
    trandor::server::Servidor s(o);
    s.Inicia();
    s.Para();
    return dir / "dados" / "TRANDOR.FDB";
}

// What the test program is: its path, size and time of writing. A rebuild
// of the program (and so of the server linked into it) changes it.
std::string identidadePrograma(const fs::path& exe)
{
    struct stat st{};
    if (::stat(exe.c_str(), &st) != 0)
        throw std::runtime_error("stat " + exe.string());
    return exe.string() + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// The made database kept beside the test program, so that the processes of
// one program (ctest starts one per test) make it once between them: under
// a lock on the file, the kept copy is taken while it belongs to this very
// build of the program, else made anew and kept. Empty when nothing can be
// kept there (the caller then makes its own).
fs::path bancoGuardado(TempDir& temporario)
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    const std::string identidade = identidadePrograma(exe);
    const fs::path base = exe.parent_path() / (exe.filename().string() + ".banco-modelo");
    const fs::path arquivo = base.string() + ".fdb";
    const fs::path marca = base.string() + ".programa";
    const int trava = ::open((base.string() + ".trava").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (trava < 0)
        return {};
    struct Solta {
        int fd;
        ~Solta() { ::close(fd); }   // closing lets go of the lock
    } solta{trava};
    if (::flock(trava, LOCK_EX) != 0)
        return {};
    {
        std::ifstream in(marca);
        std::string lida;
        if (in && std::getline(in, lida) && lida == identidade && fs::exists(arquivo, ec))
            return arquivo;
    }
    const fs::path feito = criaBanco(temporario.path());
    const fs::path novo = base.string() + ".fdb.novo";
    fs::copy_file(feito, novo, fs::copy_options::overwrite_existing);
    fs::rename(novo, arquivo);
    std::ofstream(marca, std::ios::trunc) << identidade << "\n";
    return arquivo;
}

// The database every fixture starts from: made once per build of the test
// program, then copied.
fs::path bancoModelo()
{
    static std::once_flag feito;
    static std::unique_ptr<TempDir> dir;
    static fs::path arquivo;
    std::call_once(feito, [] {
        dir = std::make_unique<TempDir>("trandor-banco-modelo");
        try {
            arquivo = bancoGuardado(*dir);
        } catch (const std::exception&) {
            arquivo.clear();
        }
        if (arquivo.empty()) {
            dir = std::make_unique<TempDir>("trandor-banco-modelo");
            arquivo = criaBanco(dir->path());
        }
    });
    return arquivo;
}

} // namespace

ServidorTeste::ServidorTeste() : ServidorTeste(Opcoes{}) {}

ServidorTeste::ServidorTeste(Opcoes opcoes) : opcoes_(std::move(opcoes)), dir_("trandor-servidor")
{
    trandor::server::SilenciaLogConsole(std::getenv("TRANDOR_LOG_TESTES") == nullptr);
    fs::path modelo = bancoModelo();
    fs::create_directories(dir_.path() / "dados");
    fs::copy_file(modelo, arquivoBanco(), fs::copy_options::overwrite_existing);
    IniFile ini(dir_.path() / "BD.ini");
    ini.WriteString("DADOS", "PORTA", "2210");
    ini.WriteString("DADOS", "LOCAL", arquivoBanco().string());
    ini.WriteString("DADOS", "REST_USUARIO", opcoes_.usuario);
    ini.WriteString("DADOS", "REST_SENHA", opcoes_.senha);
    if (opcoes_.limiteCorpoMB > 0)
        ini.WriteInteger("DADOS", "LIMITE_CORPO_MB", opcoes_.limiteCorpoMB);
    if (opcoes_.iniciar)
        inicia();
}

ServidorTeste::~ServidorTeste()
{
    para();
}

void ServidorTeste::inicia()
{
    if (servidor_ && servidor_->Ativo())
        return;
    trandor::server::OpcoesServidor o;
    o.home = dir_.path();
    o.host = "127.0.0.1";
    o.substituicoes.porta = 0;
    o.manterEstatisticas = opcoes_.estatisticas;
    servidor_ = std::make_unique<trandor::server::Servidor>(o);
    servidor_->Inicia();
}

void ServidorTeste::para()
{
    if (servidor_)
        servidor_->Para();
}

const fs::path& ServidorTeste::home() const { return dir_.path(); }
fs::path ServidorTeste::arquivoBanco() const { return dir_.path() / "dados" / "TRANDOR.FDB"; }

platform::firebird::ConnectionParams ServidorTeste::params() const
{
    platform::firebird::ConnectionParams p;
    p.database = arquivoBanco().string();
    return p;
}

std::unique_ptr<platform::firebird::Attachment> ServidorTeste::banco() const
{
    return platform::firebird::Attachment::open(params());
}

std::string ServidorTeste::sql(const std::string& comando, bool ler) const
{
    auto b = banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query q(tx, comando);
    std::string r;
    if (ler) {
        auto ds = q.open();
        ds.first();
        r = ds.recordCount() && !ds.field(0).isNull() ? ds.field(0).asString() : std::string();
    } else {
        q.execute();
    }
    tx.commit();
    return r;
}

int ServidorTeste::porta() const { return servidor_ ? servidor_->Porta() : 0; }

trandor::server::Servidor& ServidorTeste::servidor() { return *servidor_; }

std::unique_ptr<httplib::Client> ServidorTeste::cliente(bool autenticado) const
{
    auto c = std::make_unique<httplib::Client>("127.0.0.1", porta());
    c->set_url_encode(false);
    c->set_connection_timeout(5, 0);
    c->set_read_timeout(60, 0);
    c->set_write_timeout(60, 0);
    if (autenticado)
        c->set_basic_auth(opcoes_.usuario.c_str(), opcoes_.senha.c_str());
    return c;
}

httplib::Result ServidorTeste::get(const std::string& caminho) const { return cliente()->Get(caminho.c_str()); }

httplib::Result ServidorTeste::post(const std::string& caminho, const std::string& corpo) const
{
    return cliente()->Post(caminho.c_str(), corpo, "application/json");
}

httplib::Result ServidorTeste::put(const std::string& caminho, const std::string& corpo) const
{
    return cliente()->Put(caminho.c_str(), corpo, "application/json");
}

httplib::Result ServidorTeste::del(const std::string& caminho) const { return cliente()->Delete(caminho.c_str()); }

} // namespace trandor::test
