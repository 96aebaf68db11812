#include "server/core/uBackup.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;
namespace fb = platform::firebird;

namespace trandor::server {

namespace {

std::mutex g_prazos;
PrazosBackup g_valores;

void confirmaPrazo(Prazo prazo, const char* etapa)
{
    if (std::chrono::steady_clock::now() > prazo)
        throw TempoEsgotado(std::string("Tempo esgotado: ") + etapa);
}

std::string erroArchive(archive* a, const std::string& oque)
{
    const char* msg = archive_error_string(a);
    return oque + (msg ? std::string(": ") + msg : std::string());
}

// Closes a descriptor unless released.
struct Descritor {
    int fd = -1;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool escreveTudo(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

PastaTrabalho::PastaTrabalho(const fs::path& pai)
{
    std::string modelo = (pai / ".trabalho-XXXXXX").string();
    if (!::mkdtemp(modelo.data()))
        throw std::runtime_error("Pasta de trabalho não pode ser criada em " + pai.string() + ": " +
                                 std::strerror(errno));
    caminho_ = modelo;
}

PastaTrabalho::~PastaTrabalho()
{
    std::error_code ec;
    fs::remove_all(caminho_, ec);
}

PrazosBackup Prazos()
{
    std::lock_guard lk(g_prazos);
    return g_valores;
}

void DefinePrazos(const PrazosBackup& prazos)
{
    std::lock_guard lk(g_prazos);
    g_valores = prazos;
}

void Compacta7z(const fs::path& arquivo, const fs::path& pacote, Prazo prazo)
{
    std::ifstream in(arquivo, std::ios::binary);
    if (!in)
        throw std::runtime_error("Arquivo não pode ser lido: " + arquivo.filename().string());
    std::error_code ec;
    const auto tamanho = fs::file_size(arquivo, ec);
    if (ec)
        throw std::runtime_error("Arquivo não pode ser lido: " + arquivo.filename().string());

    archive* a = archive_write_new();
    if (!a)
        throw std::runtime_error("Sem memória para o arquivo compactado");
    archive_entry* e = nullptr;
    try {
        if (archive_write_set_format_7zip(a) != ARCHIVE_OK)
            throw std::runtime_error(erroArchive(a, "Formato 7z indisponível"));
        if (archive_write_open_filename(a, pacote.c_str()) != ARCHIVE_OK)
            throw std::runtime_error(erroArchive(a, "Arquivo compactado não pode ser criado"));
        e = archive_entry_new();
        archive_entry_set_pathname(e, arquivo.filename().c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(tamanho));
        archive_entry_set_mtime(e, ::time(nullptr), 0);
        if (archive_write_header(a, e) != ARCHIVE_OK)
            throw std::runtime_error(erroArchive(a, "Arquivo compactado não pode ser escrito"));
        std::vector<char> buf(1 << 20);
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            std::streamsize n = in.gcount();
            if (n <= 0)
                break;
            if (archive_write_data(a, buf.data(), static_cast<size_t>(n)) != n)
                throw std::runtime_error(erroArchive(a, "Arquivo compactado não pode ser escrito"));
            confirmaPrazo(prazo, "compactação do backup");
        }
        if (in.bad())
            throw std::runtime_error("Arquivo não pode ser lido: " + arquivo.filename().string());
        if (archive_write_close(a) != ARCHIVE_OK)
            throw std::runtime_error(erroArchive(a, "Arquivo compactado não pode ser escrito"));
    } catch (...) {
        if (e)
            archive_entry_free(e);
        archive_write_free(a);
        fs::remove(pacote, ec);
        throw;
    }
    archive_entry_free(e);
    archive_write_free(a);
    // The archive is the kept backup: on disk before it is called done.
    Descritor fd{::open(pacote.c_str(), O_RDONLY | O_CLOEXEC)};
    if (fd.fd < 0 || ::fsync(fd.fd) != 0) {
        fs::remove(pacote, ec);
        throw std::runtime_error("Arquivo compactado não pode ser gravado: " + pacote.filename().string());
    }
}

ResultadoDescompacta Descompacta7z(const fs::path& pacote, const std::string& entrada, const fs::path& destino,
                                   Prazo prazo)
{
    archive* a = archive_read_new();
    if (!a)
        throw std::runtime_error("Sem memória para o arquivo compactado");
    struct Libera {
        archive* a;
        ~Libera() { archive_read_free(a); }
    } libera{a};
    archive_read_support_format_7zip(a);
    if (archive_read_open_filename(a, pacote.c_str(), 1 << 16) != ARCHIVE_OK)
        return ResultadoDescompacta::PacoteInvalido;
    for (;;) {
        confirmaPrazo(prazo, "descompactação do backup");
        archive_entry* e = nullptr;
        int r = archive_read_next_header(a, &e);
        if (r == ARCHIVE_EOF)
            return ResultadoDescompacta::EntradaAusente;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return ResultadoDescompacta::PacoteInvalido;
        const char* nome = archive_entry_pathname(e);
        if (!nome || entrada != nome || archive_entry_filetype(e) != AE_IFREG) {
            if (archive_read_data_skip(a) != ARCHIVE_OK)
                return ResultadoDescompacta::PacoteInvalido;
            continue;
        }
        Descritor fd{::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        if (fd.fd < 0)
            throw std::runtime_error("Arquivo não pode ser criado: " + destino.filename().string() + ": " +
                                     std::strerror(errno));
        std::vector<char> buf(1 << 20);
        bool ok = true;
        for (;;) {
            la_ssize_t n = archive_read_data(a, buf.data(), buf.size());
            if (n == 0)
                break;
            if (n < 0 || !escreveTudo(fd.fd, buf.data(), static_cast<size_t>(n))) {
                ok = false;
                break;
            }
            if (std::chrono::steady_clock::now() > prazo) {
                std::error_code ec;
                fs::remove(destino, ec);
                confirmaPrazo(prazo, "descompactação do backup");
            }
        }
        if (ok && ::fsync(fd.fd) != 0)
            ok = false;
        if (!ok) {
            std::error_code ec;
            fs::remove(destino, ec);
            return ResultadoDescompacta::PacoteInvalido;
        }
        return ResultadoDescompacta::Ok;
    }
}

fb::ServiceProgress ComPrazo(fb::ServiceProgress progresso, Prazo prazo)
{
    return [progresso = std::move(progresso), prazo](const std::string& linha) {
        if (progresso)
            progresso(linha);
        // Leaving the handler by an exception detaches from the service,
        // which makes the engine stop the running backup or restore.
        confirmaPrazo(prazo, "serviço de cópia ou restauração do banco");
    };
}

namespace {

void restauraLocal(const fb::ConnectionParams& banco, const fs::path& fbk, Prazo prazo)
{
    const fs::path vivo(banco.database);
    const std::string nome = vivo.filename().string();
    PastaTrabalho pasta(vivo.parent_path());
    const fs::path novo = pasta / nome;
    const fs::path anterior = pasta / (nome + ".anterior");

    fb::ConnectionParams pNovo = banco;
    pNovo.database = novo.string();
    fb::restoreDatabase(pNovo, fbk.string(), false, ComPrazo({}, prazo));
    fb::Attachment::open(pNovo)->close();

    // Keep the old file under a second name until the new one is in place
    // and opens; the rename below replaces the database in one step.
    std::error_code ec;
    fs::create_hard_link(vivo, anterior, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(vivo, anterior, ec);
        if (ec)
            throw std::runtime_error("O banco atual não pôde ser preservado: " + ec.message());
    }
    fs::rename(novo, vivo, ec);
    if (ec)
        throw std::runtime_error("O banco restaurado não pôde substituir o atual: " + ec.message());
    try {
        fb::Attachment::open(banco)->close();
    } catch (...) {
        fs::rename(anterior, vivo, ec);
        throw;
    }
}

void restauraRemoto(const fb::ConnectionParams& banco, const fs::path& fbk, const fs::path& pastaTrabalho,
                    Prazo prazo)
{
    // The backup is proved on a scratch database first: the replacing
    // restore that follows is never the one that finds it bad.
    {
        PastaTrabalho pasta(pastaTrabalho);
        fb::ConnectionParams pRascunho;
        pRascunho.database = (pasta / "restauracao-teste.fdb").string();
        fb::restoreDatabase(pRascunho, fbk.string(), false, ComPrazo({}, prazo));
    }
    fb::restoreDatabase(banco, fbk.string(), true, ComPrazo({}, prazo));
}

} // namespace

void RestauraBanco(const fb::ConnectionParams& banco, const fs::path& fbk, const fs::path& pastaTrabalho, Prazo prazo)
{
    if (fb::isRemoteDatabase(banco.database))
        restauraRemoto(banco, fbk, pastaTrabalho, prazo);
    else
        restauraLocal(banco, fbk, prazo);
}

int OutrasConexoes(const fb::ConnectionParams& banco)
{
    auto att = fb::Attachment::open(banco);
    int n = 0;
    {
        fb::Transaction tx(*att, fb::TransactionOptions{true, 0});
        fb::Query q(tx, "SELECT COUNT(*) FROM MON$ATTACHMENTS "
                        "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
        auto v = q.scalar();
        if (auto* i = std::get_if<int64_t>(&v))
            n = static_cast<int>(*i);
        tx.rollback();
    }
    att->close();
    return n;
}

} // namespace trandor::server
