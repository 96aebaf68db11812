/*
 * Packs a backup file into a 7z archive, unpacks it, computes and compares its keyed digest, and
 * restores databases with a check of the outcome. Compacta7z and ComprovanteBackup serve the
 * making of a backup; Descompacta7z, ComprovanteConfere and RestauraBanco serve the way back, and
 * the caller chains them. A restore passes through ServicoComPrazo, which gathers the engine's
 * report lines; ConfereSaidaRestauracao turns them into row counts per table, and
 * ConfereBancoRestaurado compares those with the new database. Long steps take a Prazo, a fixed
 * point in time, so one value can bound a whole chain of steps. The shared state is the set of
 * default time limits, kept under a mutex.
 */
#include "server/core/uBackup.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/Bounded.h"
#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/core/uGlobaisServidor.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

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

// Guards g_valores, which is read and replaced as a whole, so a reader can't see limits from two
// different settings.
std::mutex g_prazos;
PrazosBackup g_valores;

// Called between blocks of work, so a step overruns its deadline by at most the block in hand. The
// steady clock keeps a change of the system's time from shortening or stretching the limit.
void confirmaPrazo(Prazo prazo, const char* etapa)
{
    if (std::chrono::steady_clock::now() > prazo)
        throw TempoEsgotado(std::string("Tempo esgotado: ") + etapa);
}

// The library may have no text for a failure and then answers null, in which case the message is
// oque alone. The text is copied here, so it outlives the archive that the caller is about to
// free.
std::string erroArchive(archive* a, const std::string& oque)
{
    const char* msg = archive_error_string(a);
    return oque + (msg ? std::string(": ") + msg : std::string());
}

// Closes a descriptor unless released.
struct Descritor {
    // -1 stands for no descriptor, which is also what a failed open gives, so the destructor then
    // has nothing to close.
    int fd = -1;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A write may take fewer bytes than asked: of 1000 bytes, a first write of 600 leaves p 600
// further on and n at 400 for the next turn. On false, part of the data may already be in the
// file, so the caller has to discard it.
bool escreveTudo(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            // A signal that arrived before anything was written is no failure; the same bytes are
            // tried again.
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

// Makes a folder of its own under pai, which must exist. Because it lies inside pai, files can
// normally be renamed or linked between the two without crossing file systems, which restauraLocal
// relies on.
PastaTrabalho::PastaTrabalho(const fs::path& pai)
{
    std::string modelo = (pai / ".trabalho-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in the string's own buffer, so modelo holds
    // the real path afterwards. The folder is created open to its owner only.
    if (!::mkdtemp(modelo.data()))
        throw std::runtime_error("Pasta de trabalho não pode ser criada em " + pai.string() + ": " +
                                 std::strerror(errno));
    caminho_ = modelo;
}

PastaTrabalho::~PastaTrabalho()
{
    // The error code overload keeps a failed removal from throwing out of a destructor, which
    // would end the process if another exception were on its way.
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

// Writes arquivo as the first entry, under its bare file name, then each extra from memory. The
// pacote must not exist yet: O_EXCL refuses an existing file, and that failure throws before any
// removal, so the older file stays. Failures after that point delete the unfinished package. The
// deadline is looked at after each block of the main file.
void Compacta7z(const fs::path& arquivo, const fs::path& pacote, Prazo prazo, const std::vector<EntradaExtra>& extras)
{
    std::ifstream in(arquivo, std::ios::binary);
    if (!in)
        throw std::runtime_error("Arquivo não pode ser lido: " + arquivo.filename().string());
    std::error_code ec;
    // The size goes into the entry's header, written before the data, so it has to be known up
    // front and the source must not change meanwhile.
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
    // Declared outside the try so that the handler can tell whether the entry had been made when
    // something failed.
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
        // The last short read sets the end-of-file state but still delivers its bytes, so the
        // count is what decides. A file of 2.5 MiB comes in reads of 1, 1 and 0.5 MiB; one of
        // exactly 2 MiB ends on a third read of 0.
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            std::streamsize n = in.gcount();
            if (n <= 0)
                break;
            // Fewer bytes accepted than offered counts as a failure, since the entry would no
            // longer match its source.
            if (archive_write_data(a, buf.data(), static_cast<size_t>(n)) != n)
                throw std::runtime_error(erroArchive(a, "Arquivo compactado não pode ser escrito"));
            confirmaPrazo(prazo, "compactação do backup");
        }
        // The loop ends alike at the end of the file and on a read error; bad() tells the second,
        // which would otherwise pass for a complete copy.
        if (in.bad())
            throw std::runtime_error("Arquivo não pode ser lido: " + arquivo.filename().string());
        for (const auto& extra : extras) {
            // The same entry object is reused, so the previous name, size and times must be wiped
            // before the new ones are set.
            archive_entry_clear(e);
            archive_entry_set_pathname(e, extra.nome.c_str());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0600);
            archive_entry_set_size(e, static_cast<la_int64_t>(extra.conteudo.size()));
            archive_entry_set_mtime(e, ::time(nullptr), 0);
            if (archive_write_header(a, e) != ARCHIVE_OK ||
                archive_write_data(a, extra.conteudo.data(), extra.conteudo.size()) !=
                    static_cast<la_ssize_t>(extra.conteudo.size()))
                throw std::runtime_error(erroArchive(a, "Arquivo compactado não pode ser escrito"));
        }
        // Closing writes what is still pending, the archive's index included. It is checked here
        // because the result of archive_write_free is ignored.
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
    // Freeing the archive leaves the descriptor open, as it was opened by the caller of
    // archive_write_open_fd; the sync below still needs it.
    archive_write_free(a);
    // The archive is the kept backup: on disk before it is called done.
    if (::fsync(fd.fd) != 0) {
        fs::remove(pacote, ec);
        throw std::runtime_error("Arquivo compactado não pode ser gravado: " + pacote.filename().string());
    }
}

// Extracts the one regular file named entrada to destino, a path that must not exist, and
// optionally the text of its digest entry. A bad package or a missing entry is told by the result;
// an expired deadline or a destino that can't be created throws. Names inside the archive are
// compared but never used as paths, so they can't steer where data is written.
ResultadoDescompacta Descompacta7z(const fs::path& pacote, const std::string& entrada, const fs::path& destino,
                                   Prazo prazo, std::string* comprovante)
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
    // Once the package has opened, an empty text means that no usable digest was found; it is left
    // to the caller to judge that.
    if (comprovante)
        comprovante->clear();
    const std::string nomeComprovante = NomeComprovante(entrada);
    // The unpacked file goes unless the whole archive was read.
    struct Remove {
        const fs::path& p;
        // Set after destino has been created here, so a file that was already there, on which the
        // open fails, is not deleted.
        bool ativo = false;
        ~Remove()
        {
            std::error_code ec;
            if (ativo)
                fs::remove(p, ec);
        }
    } remove{destino};
    bool achada = false;
    for (;;) {
        confirmaPrazo(prazo, "descompactação do backup");
        archive_entry* e = nullptr;
        int r = archive_read_next_header(a, &e);
        if (r == ARCHIVE_EOF)
            break;
        // A warning still leaves a usable entry; any other answer ends the reading.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
            return ResultadoDescompacta::PacoteInvalido;
        const char* nome = archive_entry_pathname(e);
        // A folder or link that carries the expected name is passed over like any other entry.
        const bool regular = archive_entry_filetype(e) == AE_IFREG;
        // The digest may stand before or after the backup in the archive. The first one with text
        // is kept, and later ones fall through to the skip below.
        if (nome && regular && comprovante && nomeComprovante == nome && comprovante->empty()) {
            // A few dozen bytes; anything larger is no digest of ours.
            constexpr la_int64_t kMaximo = 1024;
            // The declared size is only a first filter, since it may be absent; the reading loop
            // below applies the same limit to the real bytes.
            if (archive_entry_size_is_set(e) && archive_entry_size(e) > kMaximo) {
                if (archive_read_data_skip(a) != ARCHIVE_OK)
                    return ResultadoDescompacta::PacoteInvalido;
                continue;
            }
            // The extra byte lets one read show an excess: 1024 bytes are accepted, while 1025
            // exceed the limit and are dropped.
            char buf[kMaximo + 1];
            std::string texto;
            for (;;) {
                la_ssize_t n = archive_read_data(a, buf, sizeof buf);
                if (n == 0)
                    break;
                if (n < 0)
                    return ResultadoDescompacta::PacoteInvalido;
                texto.append(buf, static_cast<size_t>(n));
                if (texto.size() > static_cast<size_t>(kMaximo)) {
                    // An oversized text is dropped whole rather than cut, which leaves the result
                    // empty as if the entry were not there.
                    texto.clear();
                    if (archive_read_data_skip(a) != ARCHIVE_OK)
                        return ResultadoDescompacta::PacoteInvalido;
                    break;
                }
            }
            *comprovante = texto;
            continue;
        }
        // achada makes the first entry of this name count; a repeated one is skipped, as destino
        // already exists and could not be created again.
        if (!nome || entrada != nome || !regular || achada) {
            if (archive_read_data_skip(a) != ARCHIVE_OK)
                return ResultadoDescompacta::PacoteInvalido;
            continue;
        }
        Descritor fd{::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        if (fd.fd < 0)
            throw std::runtime_error("Arquivo não pode ser criado: " + destino.filename().string() + ": " +
                                     std::strerror(errno));
        remove.ativo = true;
        std::vector<char> buf(1 << 20);
        for (;;) {
            la_ssize_t n = archive_read_data(a, buf.data(), buf.size());
            if (n == 0)
                break;
            if (n < 0 || !escreveTudo(fd.fd, buf.data(), static_cast<size_t>(n)))
                return ResultadoDescompacta::PacoteInvalido;
            confirmaPrazo(prazo, "descompactação do backup");
        }
        if (::fsync(fd.fd) != 0)
            return ResultadoDescompacta::PacoteInvalido;
        achada = true;
        // Without a digest to look for, the rest of the archive is not needed.
        if (!comprovante)
            break;
    }
    if (!achada)
        return ResultadoDescompacta::EntradaAusente;
    // With a digest requested, this point is reached only after the loop met the archive's end, so
    // damage behind the wanted entry also discards the file.
    remove.ativo = false;
    return ResultadoDescompacta::Ok;
}

// For "dados.fbk" the digest entry is "dados.fbk.hmac". Packing and unpacking have to agree on
// this name, so it is formed in one place.
std::string NomeComprovante(const std::string& fbk)
{
    return fbk + ".hmac";
}

// Computes an HMAC with SHA-256 over the file's bytes, read in blocks so that its size does not
// matter for memory. The result is the prefix "HMAC-SHA256:" and 64 lower-case hexadecimal digits,
// 76 characters in all. An empty key is refused, since anyone could then compute the same digest.
std::string ComprovanteBackup(const fs::path& fbk, const std::string& chave, Prazo prazo)
{
    if (chave.empty())
        throw std::runtime_error("Chave dos backups não definida");
    std::ifstream in(fbk, std::ios::binary);
    if (!in)
        throw std::runtime_error("Arquivo não pode ser lido: " + fbk.filename().string());
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    // Both frees accept null, so this also covers a fetch or context that failed.
    struct Libera {
        EVP_MAC* mac;
        EVP_MAC_CTX* ctx;
        ~Libera()
        {
            EVP_MAC_CTX_free(ctx);
            EVP_MAC_free(mac);
        }
    } libera{mac, ctx};
    // A writable array, because the parameter constructor takes a non-const pointer; the length 0
    // passed with it makes the library measure the text itself.
    char digesto[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digesto, 0), OSSL_PARAM_construct_end()};
    if (!ctx || EVP_MAC_init(ctx, reinterpret_cast<const unsigned char*>(chave.data()), chave.size(), params) != 1)
        throw std::runtime_error("HMAC indisponível");
    std::vector<char> buf(1 << 20);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const std::streamsize n = in.gcount();
        if (n <= 0)
            break;
        if (EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(buf.data()), static_cast<size_t>(n)) != 1)
            throw std::runtime_error("HMAC indisponível");
        confirmaPrazo(prazo, "comprovante do backup");
    }
    if (in.bad())
        throw std::runtime_error("Arquivo não pode ser lido: " + fbk.filename().string());
    unsigned char md[EVP_MAX_MD_SIZE];
    size_t n = 0;
    if (EVP_MAC_final(ctx, md, &n, sizeof md) != 1)
        throw std::runtime_error("HMAC indisponível");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "HMAC-SHA256:";
    for (size_t i = 0; i < n; ++i) {
        // High half first, then low: the byte 0xA7 becomes "a7".
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 15];
    }
    return out;
}

// The texts must match exactly, case included. An empty esperado matches nothing, so a digest that
// was not computed can't approve a backup that has none.
bool ComprovanteConfere(const std::string& gravado, const std::string& esperado)
{
    // A line end after the text (an editor's) is not part of it.
    std::string_view g = gravado;
    while (!g.empty() && (g.back() == '\n' || g.back() == '\r'))
        g.remove_suffix(1);
    // The sizes are compared first because CRYPTO_memcmp reads that many bytes from both sides.
    // Its running time does not depend on where the texts differ.
    return !esperado.empty() && g.size() == esperado.size() &&
           CRYPTO_memcmp(g.data(), esperado.data(), esperado.size()) == 0;
}

// Wraps a progress handler with the deadline test. The test runs when a line arrives, so a service
// that goes silent is not stopped by this alone; ServicoComPrazo adds the limits for that case.
fb::ServiceProgress ComPrazo(fb::ServiceProgress progresso, Prazo prazo)
{
    return [progresso = std::move(progresso), prazo](const std::string& linha) {
        // The handler may be empty, and calling an empty std::function would throw. The line is
        // delivered before the deadline test, so the last one is not lost.
        if (progresso)
            progresso(linha);
        // Leaving the handler by an exception detaches from the service,
        // which makes the engine stop the running backup or restore.
        confirmaPrazo(prazo, "serviço de cópia ou restauração do banco");
    };
}

// Runs servico under two limits, the time left until prazo and the longest silence between lines,
// and reports either one as TempoEsgotado. The closure owns servico and the handler, because the
// work may outlive this call once it has been given up; whatever they capture must live as long,
// so capture by value or shared pointer.
void ServicoComPrazo(std::function<void(const fb::ServiceProgress&)> servico, fb::ServiceProgress progresso,
                     Prazo prazo, std::chrono::milliseconds silencio)
{
    // The deadline becomes a duration in whole milliseconds, rounded toward zero: with 0.4 ms left
    // the result is 0 and the service is not started.
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
    if (resta.count() <= 0)
        throw TempoEsgotado("Tempo esgotado: serviço de cópia ou restauração do banco");
    try {
        fb::runBounded({.total = resta, .silence = silencio},
                       [servico = std::move(servico), progresso = ComPrazo(std::move(progresso), prazo)](
                           const std::function<void()>& vivo) {
                           servico([&](const std::string& linha) {
                               // Each line counts as a sign of life, signalled before the handler
                               // runs.
                               vivo();
                               progresso(linha);
                           });
                       });
    } catch (const fb::BoundedTimeout& e) {
        throw TempoEsgotado(std::string("Tempo esgotado: serviço de cópia ou restauração do banco (") + e.what() +
                            ")");
    }
}

namespace {

std::string minusculas(std::string_view s)
{
    std::string out(s);
    // The characters pass as unsigned char because std::tolower is undefined for negative values,
    // which accented bytes would give where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string apara(std::string_view s)
{
    const auto ini = s.find_first_not_of(" \t\r\n");
    // Text made of blanks alone gives an empty string; without this test the subtraction below
    // would work on npos.
    if (ini == std::string_view::npos)
        return {};
    const auto fim = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(ini, fim - ini + 1));
}

// A line of the service that tells of a fault: its errors and warnings,
// and the notes of what it skipped or could not finish.
bool linhaDeFalha(const std::string& texto)
{
    // The text is lowered first, so the marks listed here must be in lower case.
    const std::string l = minusculas(texto);
    // These two words count only at the start of the text, so a line such as "restoring data for
    // table ERROR_LOG" is not taken for a fault.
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
    // The lines and the check belong to the service's own thread: a restore
    // given up for its time may still be running.
    auto linhas = std::make_shared<std::vector<std::string>>();
    ServicoComPrazo(
        [destino, fbk = fbk.string(), substitui, linhas](const fb::ServiceProgress& progresso) {
            fb::restoreDatabase(destino, fbk, substitui, progresso);
            // Runs inside the bounded service, after the restore has returned and its lines are
            // complete, so reading the report and counting the rows fall under the same time
            // limits.
            ConfereBancoRestaurado(destino, ConfereSaidaRestauracao(*linhas));
        },
        [linhas](const std::string& linha) { linhas->push_back(linha); }, prazo, Prazos().silencio);
}

// Restores beside the live database, proves the result there, then swaps the files. Up to the
// rename a failure leaves the live file untouched; after it, a database that does not open is
// replaced by the old one. The working folder, with the old file's second name in it, disappears
// on return.
void restauraLocal(const fb::ConnectionParams& banco, const fs::path& fbk, Prazo prazo)
{
    const fs::path vivo(banco.database);
    const std::string nome = vivo.filename().string();
    // Made in the database's own folder, not in the general work folder, because the links and
    // renames below need both names on one file system.
    PastaTrabalho pasta(vivo.parent_path());
    const fs::path novo = pasta / nome;
    const fs::path anterior = pasta / (nome + ".anterior");

    fb::ConnectionParams pNovo = banco;
    pNovo.database = novo.string();
    restauraConferido(pNovo, fbk, false, prazo);
    // The engine makes the file open to its group: the database is the owner's only.
    SoDoDono(novo);

    // Keep the old file under a second name until the new one is in place
    // and opens; the rename below replaces the database in one step.
    std::error_code ec;
    // A hard link costs no space or copying and keeps the old content reachable once the rename
    // takes its name away. Where links are not supported, a full copy takes its place.
    fs::create_hard_link(vivo, anterior, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(vivo, anterior, ec);
        if (ec)
            throw std::runtime_error("O banco atual não pôde ser preservado: " + ec.message());
    }
    // Whoever still has the old file open keeps using the old content after this, so attachments
    // to the database should be closed before a restore.
    fs::rename(novo, vivo, ec);
    if (ec)
        throw std::runtime_error("O banco restaurado não pôde substituir o atual: " + ec.message());
    try {
        // A last proof with the real path and credentials, as the checks so far ran on the file
        // under its temporary name.
        fb::Attachment::open(banco)->close();
    } catch (...) {
        // The error goes into ec instead of being thrown, so the caller receives the failure that
        // led here.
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
        // The inner block ends the scratch database's life before the real restore begins, so its
        // disk space is free again by then.
        PastaTrabalho pasta(pastaTrabalho);
        fb::ConnectionParams pRascunho;
        // Only the path is filled in: the scratch file is local, and the remote server's user and
        // password are not carried over to it.
        pRascunho.database = (pasta / "restauracao-teste.fdb").string();
        restauraConferido(pRascunho, fbk, false, prazo);
    }
    restauraConferido(banco, fbk, true, prazo);
}

} // namespace

// Reads the restore's report and answers the rows restored per table, or throws BackupDanificado
// at the first line that does not fit. For "gbak:restoring data for table CLIENTES", then "gbak:
// 10000 records restored" and "gbak: 12345 records restored", the result is CLIENTES with 12345. A
// report without its closing line is refused too, even if nothing else is wrong.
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
        // The equal sign lets an empty block or a trailing line break give one more empty line,
        // which is skipped; ini then passes the size and the loop ends.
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
                // Starts at 0, so a table with no count line after it is expected to be empty.
                secoes.emplace_back(apara(std::string_view(texto).substr(kDados.size())), 0);
                continue;
            }
            if (texto.size() > kRestauradas.size() &&
                texto.compare(texto.size() - kRestauradas.size(), kRestauradas.size(), kRestauradas) == 0) {
                int64_t n = -1;
                const char* p = texto.data();
                const char* f = texto.data() + texto.size() - kRestauradas.size();
                auto [q, ec] = std::from_chars(p, f, n);
                // The number must fill all the text before the suffix, so "12x" is refused, as are
                // an overflowing value and a count that comes before any table line.
                if (ec != std::errc() || q != f || n < 0 || secoes.empty() || secoes.back().first.empty())
                    falha(linha);
                // Replaces the count instead of adding, because the reported figures are running
                // totals within the section.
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
    // A table that appears in several sections gets the sum of them: 500 and 200 make 700.
    for (const auto& [tabela, n] : secoes)
        porTabela[tabela] += n;
    return porTabela;
}

// Opens the restored database and requires a row in DADOSBD and, for each reported table, exactly
// the reported number of rows, with 0 meaning an empty table. Any difference throws
// BackupDanificado. The inner block ends the transaction before the attachment is closed.
void ConfereBancoRestaurado(const fb::ConnectionParams& banco, const std::map<std::string, int64_t>& linhasPorTabela)
{
    auto att = fb::Attachment::open(banco);
    {
        fb::Transaction tx(*att, fb::TransactionOptions{true, 0});
        auto inteiro = [](const platform::dataset::Value& v) {
            auto* i = std::get_if<int64_t>(&v);
            // A null or a value of another type becomes -1, which fails both tests below, as
            // reported counts are never negative.
            return i ? *i : int64_t{-1};
        };
        // The existence test comes first, so that a missing table gives this message and not an
        // SQL error from the count.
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

// A remote database's files can't be linked or renamed from here, so it is replaced through the
// engine after a trial restore in pastaTrabalho. For a local one that folder is not used.
void RestauraBanco(const fb::ConnectionParams& banco, const fs::path& fbk, const fs::path& pastaTrabalho, Prazo prazo)
{
    if (fb::isRemoteDatabase(banco.database))
        restauraRemoto(banco, fbk, pastaTrabalho, prazo);
    else
        restauraLocal(banco, fbk, prazo);
}

// Counts the attachments other than the one opened here for the question. Those that this same
// process holds on the database, in a pool for instance, are counted too. The answer is a
// snapshot: a client may attach right after it.
int OutrasConexoes(const fb::ConnectionParams& banco)
{
    auto att = fb::Attachment::open(banco);
    int n = 0;
    {
        fb::Transaction tx(*att, fb::TransactionOptions{true, 0});
        // The flag condition leaves out the engine's own background attachments, which would
        // otherwise make an unused database look busy.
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
