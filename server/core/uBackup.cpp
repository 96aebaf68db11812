#include "server/core/uBackup.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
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

    // The archive holds the whole database (passwords of the settings
    // included): it is made owner-only from its first byte.
    Descritor fd{::open(pacote.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
    if (fd.fd < 0)
        throw std::runtime_error("Arquivo compactado não pode ser criado: " + pacote.filename().string() + ": " +
                                 std::strerror(errno));
    archive* a = archive_write_new();
    if (!a) {
        fs::remove(pacote, ec);
        throw std::runtime_error("Sem memória para o arquivo compactado");
    }
    archive_entry* e = nullptr;
    try {
        if (archive_write_set_format_7zip(a) != ARCHIVE_OK)
            throw std::runtime_error(erroArchive(a, "Formato 7z indisponível"));
        if (archive_write_open_fd(a, fd.fd) != ARCHIVE_OK)
            throw std::runtime_error(erroArchive(a, "Arquivo compactado não pode ser criado"));
        e = archive_entry_new();
        archive_entry_set_pathname(e, arquivo.filename().c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0600);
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
    if (::fsync(fd.fd) != 0) {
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

std::string minusculas(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string apara(std::string_view s)
{
    const auto ini = s.find_first_not_of(" \t\r\n");
    if (ini == std::string_view::npos)
        return {};
    const auto fim = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(ini, fim - ini + 1));
}

// A line of the service that tells of a fault: its errors and warnings,
// and the notes of what it skipped or could not finish.
bool linhaDeFalha(const std::string& texto)
{
    const std::string l = minusculas(texto);
    if (l.rfind("error", 0) == 0 || l.rfind("warning", 0) == 0)
        return true;
    for (const char* marca : {"do not recognize", "-- continuing", "backup incomplete", "before completion",
                              "could not be restored", "unexpected end", "bad attribute", "expected "})
        if (l.find(marca) != std::string::npos)
            return true;
    return false;
}

// Restores into a new database and checks what the service reported and
// what the new file holds.
void restauraConferido(const fb::ConnectionParams& destino, const fs::path& fbk, bool substitui, Prazo prazo)
{
    std::vector<std::string> linhas;
    auto guarda = [&linhas](const std::string& linha) { linhas.push_back(linha); };
    fb::restoreDatabase(destino, fbk.string(), substitui, ComPrazo(guarda, prazo));
    ConfereBancoRestaurado(destino, ConfereSaidaRestauracao(linhas));
}

void restauraLocal(const fb::ConnectionParams& banco, const fs::path& fbk, Prazo prazo)
{
    const fs::path vivo(banco.database);
    const std::string nome = vivo.filename().string();
    PastaTrabalho pasta(vivo.parent_path());
    const fs::path novo = pasta / nome;
    const fs::path anterior = pasta / (nome + ".anterior");

    fb::ConnectionParams pNovo = banco;
    pNovo.database = novo.string();
    restauraConferido(pNovo, fbk, false, prazo);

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
        restauraConferido(pRascunho, fbk, false, prazo);
    }
    restauraConferido(banco, fbk, true, prazo);
}

} // namespace

std::map<std::string, int64_t> ConfereSaidaRestauracao(const std::vector<std::string>& linhas)
{
    static const std::string kPrefixo = "gbak:";
    static const std::string kDados = "restoring data for table ";
    static const std::string kRestauradas = " records restored";
    // One entry per data section: the table and the last count reported in
    // it (the service repeats the line every 10000 rows with the running total).
    std::vector<std::pair<std::string, int64_t>> secoes;
    bool completa = false;
    auto falha = [](const std::string& linha) {
        throw BackupDanificado("O arquivo de backup está incompleto ou danificado: " + linha);
    };
    for (const std::string& bloco : linhas) {
        // A report may carry several lines at once.
        size_t ini = 0;
        while (ini <= bloco.size()) {
            size_t fim = bloco.find('\n', ini);
            if (fim == std::string::npos)
                fim = bloco.size();
            const std::string linha = apara(std::string_view(bloco).substr(ini, fim - ini));
            ini = fim + 1;
            if (linha.empty())
                continue;
            // Every line of a sound run is the service's own.
            if (linha.rfind(kPrefixo, 0) != 0)
                falha(linha);
            const std::string texto = apara(std::string_view(linha).substr(kPrefixo.size()));
            if (linhaDeFalha(texto))
                falha(linha);
            if (texto.rfind(kDados, 0) == 0) {
                secoes.emplace_back(apara(std::string_view(texto).substr(kDados.size())), 0);
                continue;
            }
            if (texto.size() > kRestauradas.size() &&
                texto.compare(texto.size() - kRestauradas.size(), kRestauradas.size(), kRestauradas) == 0) {
                int64_t n = -1;
                const char* p = texto.data();
                const char* f = texto.data() + texto.size() - kRestauradas.size();
                auto [q, ec] = std::from_chars(p, f, n);
                if (ec != std::errc() || q != f || n < 0 || secoes.empty() || secoes.back().first.empty())
                    falha(linha);
                secoes.back().second = n;
                continue;
            }
            if (texto.find("finishing, closing, and going home") != std::string::npos)
                completa = true;
        }
    }
    if (!completa)
        throw BackupDanificado("O arquivo de backup está incompleto ou danificado: a restauração não chegou ao fim");
    std::map<std::string, int64_t> porTabela;
    for (const auto& [tabela, n] : secoes)
        porTabela[tabela] += n;
    return porTabela;
}

void ConfereBancoRestaurado(const fb::ConnectionParams& banco, const std::map<std::string, int64_t>& linhasPorTabela)
{
    auto att = fb::Attachment::open(banco);
    {
        fb::Transaction tx(*att, fb::TransactionOptions{true, 0});
        auto inteiro = [](const platform::dataset::Value& v) {
            auto* i = std::get_if<int64_t>(&v);
            return i ? *i : int64_t{-1};
        };
        if (!fb::tableExists(tx, "DADOSBD") || inteiro(fb::Query(tx, "SELECT COUNT(*) FROM DADOSBD").scalar()) < 1)
            throw BackupDanificado("O banco restaurado não tem registro de versão");
        for (const auto& [tabela, esperadas] : linhasPorTabela) {
            // The name came from the service's output: only a table of the
            // restored database's own catalogue is counted.
            auto nome = fb::findTable(tx, tabela);
            if (!nome)
                throw BackupDanificado("O banco restaurado não tem a tabela " + tabela);
            const int64_t contadas =
                inteiro(fb::Query(tx, "SELECT COUNT(*) FROM " + fb::quoteIdentifier(*nome)).scalar());
            if (contadas != esperadas)
                throw BackupDanificado("O banco restaurado tem " + std::to_string(contadas) + " linhas em " + *nome +
                                       ", o backup informou " + std::to_string(esperadas));
        }
        tx.rollback();
    }
    att->close();
}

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
