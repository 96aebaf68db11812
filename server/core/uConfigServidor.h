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

// Reads BD.ini. A missing file is written first (PORTA 2210, LOCAL
// <home>/dados/TRANDOR.FDB and a REST account); a missing REST account is
// made (random password) and written, and so is a missing CHAVE_BACKUP.
// The file is left readable by its owner only. A missing PORTA or LOCAL throws ErroInicio with the texts above.
ConfigServidor CarregaConfigServidor(const DiretoriosServidor& dirs, const SubstituicoesInicio& subst = {});

// The window's "Salvar": PORTA and LOCAL into BD.ini (created when missing).
void GravaPortaLocal(const std::filesystem::path& bdIni, const std::string& porta, const std::string& local);

// A random password of letters and digits.
std::string SenhaAleatoria(std::size_t tamanho = 24);

} // namespace trandor::server
