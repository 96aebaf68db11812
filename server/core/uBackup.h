// The pieces of the database backup and restore that are not server
// methods: the 7z archive of a backup (written and read in-process with
// libarchive, in place of the archiver program), the restore that swaps a
// fully restored copy in place of the database, and the time limits of
// every outside step.
#pragma once
#include "platform/firebird/ConnectionParams.h"
#include "platform/firebird/Services.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

namespace trandor::server {

// How long each outside step may take.
struct PrazosBackup {
    std::chrono::milliseconds espera{60000};        // another backup or restore to end
    std::chrono::milliseconds conexoes{20000};      // calls in progress to give their connections back
    std::chrono::milliseconds servico{1800000};     // the engine's backup or restore service
    std::chrono::milliseconds silencio{120000};     // that service without a line (the engine stuck)
    std::chrono::milliseconds arquivo{1800000};     // packing or unpacking the archive
};
PrazosBackup Prazos();
void DefinePrazos(const PrazosBackup& prazos);

using Prazo = std::chrono::steady_clock::time_point;
inline Prazo PrazoDe(std::chrono::milliseconds duracao) { return std::chrono::steady_clock::now() + duracao; }

// A step that ran past its time limit.
class TempoEsgotado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A private folder for the files of one backup or restore, made under
// `pai` and removed with whatever is in it when the object goes. A service
// stopped at its time limit may still write a moment after: its file then
// has no folder left to land in.
class PastaTrabalho {
public:
    explicit PastaTrabalho(const std::filesystem::path& pai);
    ~PastaTrabalho();
    PastaTrabalho(const PastaTrabalho&) = delete;
    PastaTrabalho& operator=(const PastaTrabalho&) = delete;
    const std::filesystem::path& caminho() const { return caminho_; }
    std::filesystem::path operator/(const std::string& nome) const { return caminho_ / nome; }

private:
    std::filesystem::path caminho_;
};

// A small file written into an archive beside the packed one.
struct EntradaExtra {
    std::string nome;
    std::string conteudo;
};

// Packs `arquivo` into a new 7z archive `pacote` holding one entry named
// after the file (no folder), followed by the `extras`. Throws on failure;
// a half-written archive is removed.
void Compacta7z(const std::filesystem::path& arquivo, const std::filesystem::path& pacote, Prazo prazo,
                const std::vector<EntradaExtra>& extras = {});

enum class ResultadoDescompacta {
    Ok,
    PacoteInvalido,    // not a readable 7z archive (corrupt, truncated, another format)
    EntradaAusente,    // a good archive without that entry
};
// Writes the entry named exactly `entrada` (a plain file name at the top of
// the archive) of the 7z archive `pacote` to the new file `destino`. No
// other entry is written anywhere, whatever its name. When `comprovante` is
// given, the small entry named entrada + ".hmac" (see ComprovanteBackup) is
// read into it (left empty when the archive has none). On any result but Ok
// `destino` does not exist afterwards.
ResultadoDescompacta Descompacta7z(const std::filesystem::path& pacote, const std::string& entrada,
                                   const std::filesystem::path& destino, Prazo prazo,
                                   std::string* comprovante = nullptr);

// What proves that a backup is the one this server made: a digest of the
// .fbk keyed with the server's own secret (BD.ini CHAVE_BACKUP), which
// whoever changes the file cannot compute again. A backup carries it in its
// archive, in the entry named after the .fbk with ".hmac" added.
std::string NomeComprovante(const std::string& fbk);
// "HMAC-SHA256:" and the digest in hexadecimal. Throws when the file cannot be read.
std::string ComprovanteBackup(const std::filesystem::path& fbk, const std::string& chave, Prazo prazo);
// True when the recorded text is the expected one (compared in constant time).
bool ComprovanteConfere(const std::string& gravado, const std::string& esperado);

// Turns a service's progress handler into one that also stops the service
// once the time limit has passed (checked at every progress line).
platform::firebird::ServiceProgress ComPrazo(platform::firebird::ServiceProgress progresso, Prazo prazo);

// Runs a call of the engine's backup or restore service (given the progress
// to pass on) so that it never holds the caller past `prazo`, nor longer than
// `silencio` without a line, even when the engine itself stops answering:
// TempoEsgotado then, and the call is left behind. `servico` and `progresso`
// must own what they use.
void ServicoComPrazo(std::function<void(const platform::firebird::ServiceProgress&)> servico,
                     platform::firebird::ServiceProgress progresso, Prazo prazo,
                     std::chrono::milliseconds silencio);

// The restore service reports a damaged backup only in its output lines
// ("ERROR: Backup incomplete", "do not recognize table attribute 0 --
// continuing") and ends as if it had worked. This reads those lines: it
// answers the number of rows restored per table (the service's "N records
// restored" after each "restoring data for table T"), and throws
// BackupDanificado unless the run went to its end ("finishing, closing, and
// going home") with no error or warning line.
class BackupDanificado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
std::map<std::string, int64_t> ConfereSaidaRestauracao(const std::vector<std::string>& linhas);

// Opens a restored database and throws BackupDanificado unless it has its
// version record (DADOSBD) and every table holds the rows the service said
// it restored.
void ConfereBancoRestaurado(const platform::firebird::ConnectionParams& banco,
                            const std::map<std::string, int64_t>& linhasPorTabela);

// Restores `fbk` over the database of `banco` so that a failed restore
// leaves it as it was. A local database is restored into a new file in a
// work folder beside it, which then takes its place in one rename (the old
// file goes only after the new one opened); a database on a Firebird
// server is first restored into a scratch file with the embedded engine
// (in a work folder under `pastaTrabalho`) to prove the backup, then over
// the live database. Every connection to the database must be closed
// first. A backup whose restore does not pass the two checks above never
// takes the place of the database. Throws with the service's message.
void RestauraBanco(const platform::firebird::ConnectionParams& banco, const std::filesystem::path& fbk,
                   const std::filesystem::path& pastaTrabalho, Prazo prazo);

// Number of attachments to the database other than the caller's own.
int OutrasConexoes(const platform::firebird::ConnectionParams& banco);

} // namespace trandor::server
