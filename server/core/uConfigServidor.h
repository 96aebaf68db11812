// The server's settings: "BD.ini" in the home folder, section DADOS.
//   PORTA            HTTP port of the listener
//   LOCAL            the database: a file (embedded engine), "host:path" or "host/port:path"
//   REST_USUARIO     the REST account (the client's ArqLogin.ini holds the same pair)
//   REST_SENHA
//   TLS_CERTIFICADO  optional PEM certificate and key: the listener then speaks HTTPS
//   TLS_CHAVE
//   DBA_USUARIO      the database administrator (default SYSDBA) and password, for a
//   DBA_SENHA        Firebird server and for backup and restore
//   LIMITE_CORPO_MB  largest request body accepted, in MB (default 64)
//   LIMITE_CONEXOES  open connections served at once (default 1000: a few hundred
//                    staff, each client keeping a connection or two); an address
//                    may hold two thirds of them with connections that have not
//                    authenticated
//   CHAVE_BACKUP     the secret that keys the digest each backup carries (made at
//                    random and written when missing; see uBackup.h)
#pragma once
#include "server/core/uGlobaisServidor.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace trandor::server {

// A start that cannot go on; the text is the one shown to the operator.
class ErroInicio : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kMsgPortaNaoInformada = "Porta não informada";
inline constexpr const char* kMsgBancoNaoInformado = "Diretorio de Banco de Dados nao informado";
inline constexpr int kPortaPadrao = 2210;
inline constexpr int kLimiteConexoesPadrao = 1000;

struct ConfigServidor {
    int porta = 0;
    std::string local;
    std::string restUsuario;
    std::string restSenha;           // secret
    std::string tlsCertificado;
    std::string tlsChave;
    std::string dbaUsuario = "SYSDBA";
    std::string dbaSenha;            // secret
    std::size_t limiteCorpo = 64u << 20;
    int limiteConexoes = kLimiteConexoesPadrao;
    std::string chaveBackup;         // secret
};

struct SubstituicoesInicio {        // command-line values that win over BD.ini
    std::optional<int> porta;       // 0: any free port (tests)
    std::optional<std::string> banco;
};

// Writes BD.ini as the first start does when the home has none: PORTA 2210,
// LOCAL <home>/dados/TRANDOR.FDB, a REST account with a random password and
// CHAVE_BACKUP (owner-only file). True when it wrote the file.
bool GaranteBDIni(const DiretoriosServidor& dirs);

// Reads BD.ini. A missing file is written first (GaranteBDIni); a missing
// REST account is made (random password) and written, and so is a missing
// CHAVE_BACKUP. The file is left readable by its owner only. A missing PORTA
// or LOCAL throws ErroInicio with the texts above. Every file path of the
// file (LOCAL when it names a file of this machine, TLS_CERTIFICADO,
// TLS_CHAVE) is taken relative to the home folder; a certificate or key
// that is not there throws ErroInicio saying which file is missing.
ConfigServidor CarregaConfigServidor(const DiretoriosServidor& dirs, const SubstituicoesInicio& subst = {});

// A file path as BD.ini gives it: a relative one is taken from the server's
// home folder, an absolute one as it is; blanks around are dropped.
std::filesystem::path CaminhoDoBDIni(const DiretoriosServidor& dirs, const std::string& valor);

// The text of a file named by key `chave` of BD.ini that is not there (or
// cannot be read); empty when it can be read.
std::string ArquivoFaltando(const std::filesystem::path& arquivo, const std::string& chave);

// The port and database as the window saves them: throws ErroInicio with the
// operator's message ("Porta não informada", "Porta inválida: abc",
// "Diretorio de Banco de Dados nao informado") when they cannot serve.
void ValidaPortaLocal(const std::string& porta, const std::string& local);

// The window's "Salvar": PORTA and LOCAL into BD.ini (written by GaranteBDIni when missing or empty),
// after ValidaPortaLocal; the other keys stay as they were.
void GravaPortaLocal(const std::filesystem::path& bdIni, const std::string& porta, const std::string& local);

// A random password of letters and digits.
std::string SenhaAleatoria(std::size_t tamanho = 24);

} // namespace trandor::server
