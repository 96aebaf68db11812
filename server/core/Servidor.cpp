#include "server/core/Servidor.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/ConnectionParams.h"
#include "platform/firebird/ConnectionPool.h"
#include "platform/rest/Dispatcher.h"
#include "platform/rest/HttpListener.h"
#include "server/core/ContextoServidor.h"
#include "server/core/CustoRequisicao.h"
#include "server/core/InvocadorServidor.h"
#include "server/core/LogServidor.h"
#include "server/core/RegistroClasses.h"
#include "server/db/uAtualizaBanco.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace trandor::server {

struct Servidor::Impl {
    OpcoesServidor opcoes;
    DiretoriosServidor dirs;
    ConfigServidor config;
    std::shared_ptr<ContextoServidor> contexto;
    std::unique_ptr<platform::rest::Dispatcher> dispatcher;
    std::unique_ptr<platform::rest::HttpListener> listener;

    // The engine's failure that this process cannot recover from.
    mutable std::mutex travaFalha;
    std::optional<std::string> falhaFatal;

    // The quiet-time housekeeping (see the header).
    std::thread manutencao;
    std::mutex travaManutencao;
    std::condition_variable acordaManutencao;
    bool paraManutencao = false;
    void iniciaManutencao(std::shared_ptr<platform::firebird::ConnectionPool> pool);
    void terminaManutencao();
};

void Servidor::Impl::iniciaManutencao(std::shared_ptr<platform::firebird::ConnectionPool> pool)
{
    paraManutencao = false;
    manutencao = std::thread([this, pool] {
        constexpr auto kIntervalo = std::chrono::seconds(5);
        std::size_t servidasAntes = pool->served();
        std::size_t servidasNoUltimoRetorno = servidasAntes;
        std::unique_lock lk(travaManutencao);
        while (!acordaManutencao.wait_for(lk, kIntervalo, [this] { return paraManutencao; })) {
            // Quiet: no call took a connection since the last look.
            const std::size_t servidas = pool->served();
            const bool quieto = servidas == servidasAntes && pool->leasedCount() == 0;
            servidasAntes = servidas;
            if (!quieto)
                continue;
            const std::size_t fechadas = pool->closeIdle();
            if (fechadas > 0 || servidas != servidasNoUltimoRetorno) {
                ::malloc_trim(0);
                servidasNoUltimoRetorno = servidas;
            }
        }
    });
}

void Servidor::Impl::terminaManutencao()
{
    if (!manutencao.joinable())
        return;
    {
        std::lock_guard lk(travaManutencao);
        paraManutencao = true;
    }
    acordaManutencao.notify_all();
    manutencao.join();
}

Servidor::Servidor(OpcoesServidor opcoes) : d_(std::make_unique<Impl>())
{
    d_->opcoes = std::move(opcoes);
}

Servidor::~Servidor()
{
    Para();
}

namespace {

// Creates a missing database and brings it to the current version. The
// files the engine makes (open to its group) become the owner's only, and
// so does the database's folder when it lies in the home folder.
void preparaBanco(const platform::firebird::ConnectionParams& params, const DiretoriosServidor& dirs)
{
    const bool local = !platform::firebird::isRemoteDatabase(params.database);
    const fs::path pasta = fs::path(params.database).parent_path();
    if (local) {
        std::error_code ec;
        fs::create_directories(pasta, ec);
    }
    trandor::serverdb::PrepararBanco(params, dirs.DirConfig);
    SoDoDono(dirs.DirConfig / "Script.fdb");
    if (local) {
        SoDoDono(params.database);
        std::error_code ec;
        const fs::path relativo = fs::weakly_canonical(pasta, ec).lexically_relative(
            fs::weakly_canonical(dirs.ExeDiretorio, ec));
        if (!ec && !relativo.empty() && *relativo.begin() != ".." && relativo != ".")
            SoDoDono(pasta);
    }
}

// What the process's allocator keeps of freed memory is bounded, whatever
// the number of threads: blocks of 1 MB and more (request bodies, answers,
// documents) are mapped apart and go back to the system when freed (by
// default the threshold rises to 32 MB with the first large block freed, and
// each thread's arena then keeps up to 64 MB for good), a free top of a
// heap above 8 MB is given back, and the arenas are at most one per
// processor.
void limitaMemoriaRetida()
{
    static std::once_flag uma;
    std::call_once(uma, [] {
        ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 8 << 20);
        ::mallopt(M_ARENA_MAX, static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 64u)));
    });
}

// The listener may hold LIMITE_CONEXOES sockets besides the database's
// files: the soft limit of open files is raised toward the hard one to fit.
void ajustaLimiteArquivos(int conexoes)
{
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return;
    const rlim_t quero = static_cast<rlim_t>(conexoes) + 512;
    if (rl.rlim_cur >= quero)
        return;
    rl.rlim_cur = rl.rlim_max == RLIM_INFINITY ? quero : std::min(quero, rl.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur < quero)
        LogInfo("Limite de arquivos abertos (" + std::to_string(rl.rlim_cur) + ") abaixo do que " +
                std::to_string(conexoes) + " conexões pedem");
}

} // namespace

void Servidor::Inicia()
{
    if (Ativo())
        return;
    // Whatever umask the server was started with, what it writes is its owner's only.
    MascaraSoDoDono();
    // Large blocks (uploads, imported XML, answers' texts) are mapped on
    // their own and go back to the system when freed; heap tops are trimmed
    // and the arenas bounded, so refused or finished requests leave nothing.
    limitaMemoriaRetida();
    const fs::path home = ResolveHomeServidor(d_->opcoes.home);
    d_->dirs = DiretoriosServidor::de(home);
    ForcaDiretorio(home);
    DefineArquivoLog(home / "trandor-server.log");
    CriaDiretoriosServidor(d_->dirs);
    // Before the engine loads: its lock tables and mutexes in a folder that
    // no other process on the machine uses, cleared of what a server killed
    // on this home left there.
    if (d_->opcoes.motorNoHome)
        platform::firebird::useEngineFolder(home / "Firebird");

    d_->config = CarregaConfigServidor(d_->dirs, d_->opcoes.substituicoes);

    platform::firebird::ConnectionParams params;
    params.database = d_->config.local;
    params.user = d_->config.dbaUsuario;
    params.password = d_->config.dbaSenha;
    try {
        preparaBanco(params, d_->dirs);
    } catch (const std::exception& e) {
        throw ErroInicio(e.what());
    }

    auto contexto = std::make_shared<ContextoServidor>();
    contexto->dirs = d_->dirs;
    contexto->config = d_->config;
    contexto->banco = params;
    platform::firebird::PoolOptions po;
    po.maxSize = static_cast<std::size_t>(std::max(1, d_->opcoes.poolBanco));
    // A quiet server closes even its last idle attachment: with none left the
    // embedded engine closes the database and gives back its caches (what
    // imports and long reads filled); the next call attaches again.
    po.keepIdle = 0;
    contexto->pool = std::make_shared<platform::firebird::ConnectionPool>(params, po);
    Impl* impl = d_.get();
    contexto->motorPerdido = [impl](const std::string& texto) {
        std::lock_guard lk(impl->travaFalha);
        if (impl->falhaFatal)
            return;
        impl->falhaFatal = texto;
        LogErro("O banco de dados parou por um erro interno do Firebird (" + texto +
                "); o servidor não consegue voltar a abri-lo neste processo e precisa ser reiniciado");
    };
    ContextoServidor::define(contexto);
    d_->contexto = contexto;

    ajustaLimiteArquivos(d_->config.limiteConexoes);
    platform::rest::ListenerOptions lo;
    lo.host = d_->opcoes.host;
    lo.port = d_->config.porta;
    // Calls served at once: the engine takes a few statements at a time
    // (see ReadTurns), so more workers than processors only queue inside it;
    // a call stuck on a lock or an import gets a new worker in its place.
    lo.poolThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 8u, 32u));
    lo.maxConnections = d_->config.limiteConexoes;
    lo.maxBodyBytes = d_->config.limiteCorpo;
    // Imports and uploads are charged what they really take, as their classes say.
    lo.largeRequestCharge = [](const platform::rest::HttpRequest& q, std::size_t tamanho) {
        return CustoRequisicao(q.method, q.path, tamanho);
    };
    lo.tlsCertificate = d_->config.tlsCertificado;
    lo.tlsKey = d_->config.tlsChave;
    d_->dispatcher = std::make_unique<platform::rest::Dispatcher>(
        platform::rest::RestAccount(d_->config.restUsuario, d_->config.restSenha), &InvocaMetodo,
        [](const std::string& classe, const std::string& metodo) {
            return RegistroClasses::instancia().imediato(classe, metodo);
        });
    auto* dispatcher = d_->dispatcher.get();
    d_->listener = std::make_unique<platform::rest::HttpListener>(
        lo,
        [dispatcher](const platform::rest::HttpRequest& q, platform::rest::HttpResponse& r) {
            dispatcher->handle(q, r);
        },
        [dispatcher](const platform::rest::HttpRequest& q, platform::rest::HttpResponse& r) {
            return dispatcher->checkHead(q, r);
        });
    try {
        int porta = d_->listener->start();
        d_->iniciaManutencao(contexto->pool);
        LogInfo("Servidor ativo na porta " + std::to_string(porta) + (lo.tlsCertificate.empty() ? "" : " (TLS)") +
                ", banco " + params.database);
    } catch (const std::exception& e) {
        d_->listener.reset();
        d_->dispatcher.reset();
        ContextoServidor::define(nullptr);
        d_->contexto.reset();
        throw ErroInicio(e.what());
    }
}

void Servidor::Para()
{
    d_->terminaManutencao();
    if (d_->listener) {
        d_->listener->stop();
        d_->listener.reset();
        LogInfo("Servidor parado");
    }
    d_->dispatcher.reset();
    if (d_->contexto) {
        if (ContextoServidor::atual() == d_->contexto)
            ContextoServidor::define(nullptr);
        d_->contexto.reset();
    }
}

std::optional<std::string> Servidor::FalhaFatal() const
{
    std::lock_guard lk(d_->travaFalha);
    return d_->falhaFatal;
}

bool Servidor::Ativo() const { return d_->listener && d_->listener->running(); }
int Servidor::Porta() const { return d_->listener ? d_->listener->port() : 0; }
const ConfigServidor& Servidor::Config() const { return d_->config; }
const DiretoriosServidor& Servidor::Diretorios() const { return d_->dirs; }

} // namespace trandor::server
