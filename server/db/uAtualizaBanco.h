// The database upgrade: the server writes its compiled-in scripts into
// Config/Script.fdb (table TBATUALBD: VER_DBD, SCR_DBD), creates a missing
// database from the baseline script, then brings the database from the
// version recorded in DADOSBD to the last script, one version at a time,
// running the data migrations of the old versions as they are passed.
#pragma once
#include "platform/firebird/Attachment.h"
#include "platform/firebird/ConnectionParams.h"
#include "server/db/uScriptsBanco.h"

#include <filesystem>
#include <string>
#include <vector>

namespace trandor::serverdb {

// Text reported when the script of a version fails; the version follows it.
inline constexpr const char* kMsgFalhaAtualizacao = "Não foi possível atualizar banco de dados para a versão ";

// Prepares the database before the listener opens: writes dirConfig /
// "Script.fdb" from the compiled-in scripts (creating the folder and the
// file, or refreshing the file), creates the database when it is a local
// file that does not exist (UTF8, page size 8192, baseline script and its
// DADOSBD row), then runs AtualizaBanco once. Throws std::runtime_error with
// the message when the upgrade cannot run or a script fails.
void PrepararBanco(const platform::firebird::ConnectionParams& params, const std::filesystem::path& dirConfig);

// What one upgrade did.
struct ResultadoAtualizacao {
    bool sucesso = false;                 // the upgrade's answer (a failed migration makes it false)
    std::string erro;                     // why the upgrade stopped or could not start; empty otherwise
    std::string versao;                   // version recorded in DADOSBD at the end
    std::vector<std::string> executadas;  // versions whose scripts ran, in order
};

// Creates or refreshes a script database with the given scripts.
void GravaScriptFdb(const std::filesystem::path& arquivo, const std::vector<ScriptVersao>& scripts);

// Runs the baseline script on a new, empty database and records its version.
void CriaBancoBase(platform::firebird::Attachment& banco);

// The upgrade over the scripts of the script database.
ResultadoAtualizacao AtualizaBanco(platform::firebird::Attachment& banco, const std::filesystem::path& scriptFdb);

// The data migrations of the old versions (each uses its own transactions).
bool AtualizaFinalidadeCTe(platform::firebird::Attachment& banco);     // 1.10
bool AtualizaIdInterno(platform::firebird::Attachment& banco);         // 1.49
bool AtualizaIdInternoTabelas(platform::firebird::Attachment& banco);  // 1.54
bool AtivaCadastros(platform::firebird::Attachment& banco);            // 1.60
bool MigraEnderecos(platform::firebird::Attachment& banco);            // 1.69
bool AtualizaHistTitulos(platform::firebird::Attachment& banco);       // 2.11

} // namespace trandor::serverdb
