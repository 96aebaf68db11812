// The HTTP side of the request layer: one synchronous request to the
// server with basic authentication, Accept "application/json" and a time-out
// (25000 ms), and the plain TCP probe of the server (2000 ms). Runs on the
// UI thread with a local event loop.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Quorvel.h"

namespace trandor::client {

struct TRespostaRest {
    int status = 0;           // HTTP status; 0 when no answer came
    std::string corpo;        // the answer's body
    std::string erro;         // transport error (refused, time-out, TLS), empty when an answer came
    // No answer because the other end could not be reached or went away
    // (connection refused or lost, host not found, network down).
    bool semConexao = false;
    bool tempoEsgotado = false; // no answer within the time
    // https: the server's certificate was not trusted (neither the system's
    // authorities nor CertificadoServidor vouch for it); `erro` says so and
    // where to set the file.
    bool certificadoRecusado = false;
    // https: the TLS handshake itself failed (no certificate came: the
    // server is not speaking TLS on that port).
    bool tlsFalhou = false;
    // The server's notice beside the answer (an import taken on the CNPJ in
    // its certificate alone): header "Trandor-Aviso", a JSON text, read
    // here; empty when there is none.
    std::string aviso;
    bool ok() const { return erro.empty() && status >= 200 && status < 300; }
};

// A call the server refused or that got no answer; `status` is the HTTP
// status (0: no answer).
class TErroServidor : public std::runtime_error {
public:
    TErroServidor(int status, const std::string& msg) : std::runtime_error(msg), status(status) {}
    int status;
};

// A call that found no server to answer it: said to the user as an outage
// (kMsgServidorInacessivel), not as a program fault.
class TErroSemServidor : public TErroServidor, public TIndisponivel {
public:
    TErroSemServidor();
};

// A call refused by the settings of the connection to the server (the REST
// account, the server's certificate not trusted, the protocol): the text
// says which and where to mend it.
class TErroConfigServidor : public TErroServidor {
public:
    using TErroServidor::TErroServidor;
};

// The text of an untrusted server certificate: what was wrong and where the
// file to trust is set.
std::string TextoCertificadoRecusado(const std::string& motivo);

// An outside service (postal codes, CNPJ, distances, …) out of reach; the
// text says so and what to do meanwhile.
class TErroServicoIndisponivel : public std::runtime_error, public TIndisponivel {
public:
    using std::runtime_error::runtime_error;
};

// True when an answer of an outside service means the service is not there
// for now: no connection, no answer in time, or its server failing (5xx).
bool ServicoIndisponivel(const TRespostaRest& r);

// Nothing when the answer is a success; otherwise throws TErroSemServidor
// when the server could not be reached, TErroServidor with the server's
// message for any other failure.
void ExigeResposta(const TRespostaRest& r);

// Sends the request. Connections are kept between requests of one thread
// (HTTP keep-alive; with TLS the handshake is made once per connection). `verbo`: "GET", "POST", "PUT", "DELETE". The body (POST
// and PUT) goes as application/json.
TRespostaRest EnviaRequisicao(std::string_view verbo, const std::string& url, const std::string& corpo,
                              const std::string& usuario, const std::string& senha, int timeoutMs = 25000);

// The server's busy answer: a large request (an import, an upload) found no
// room in the server's memory budget within the server's wait, and was
// answered 503 "Servidor ocupado, tente novamente" before anything of it was
// read or done: it may be sent again as it was.
bool ServidorOcupado(const TRespostaRest& r);

// How long a request the server answers busy keeps being sent again (ms).
extern int EsperaServidorOcupadoMs;

// Sends as EnviaRequisicao does; while the server answers busy, shows the
// wait notice saying the server is busy, pauses (the screens keep painting)
// and sends the request again, until the server takes it or
// EsperaServidorOcupadoMs has passed; the wait notice is then put back as
// it was. Answers the last answer.
TRespostaRest EnviaRequisicaoNaVez(std::string_view verbo, const std::string& url, const std::string& corpo,
                                   const std::string& usuario, const std::string& senha, int timeoutMs = 25000);

// True when a TCP connection to host:port is made within the time.
bool TestaConexaoTCP(const std::string& host, int porta, int timeoutMs = 2000);

// A call to host:port that got no answer because of the connection's
// settings: the server's certificate not trusted, or the server speaking
// the other protocol (ProtocoloServidor is the one used). The text for the
// user, with where to mend it; empty when the failure is something else
// (the server away, the network).
std::string RecusaDaConfiguracao(const TRespostaRest& r, const std::string& host, int porta);

// The part of the connection to the server that failed.
enum class TParteConexao { Nenhuma, Endereco, Porta, Protocolo, Certificado, Conta, Servidor };
struct TTesteConexao {
    TParteConexao parte = TParteConexao::Nenhuma;   // Nenhuma: the server answered the account
    std::string mensagem;                            // for the user; empty on success
    bool ok() const { return parte == TParteConexao::Nenhuma; }
};
// An authenticated call to the server (its echo method) with these
// settings, saying which part failed: the address (not found), the port
// (nothing listens), the protocol (https against a plain server or the
// reverse), the server's certificate (not trusted; `certificado` is the
// file to trust, empty for the system's authorities), the REST account
// (refused), or a server that is not Trandor's.
TTesteConexao TestaConexaoServidor(const std::string& host, int porta, const std::string& protocolo,
                                   const std::string& usuario, const std::string& senha,
                                   const std::filesystem::path& certificado, int timeoutMs = 8000);

// True when a request of this thread to host:port got an answer (any HTTP
// status) within the last `janelaMs`: the server is there, and the
// connection kept from that answer will carry the next request.
bool RespondeuHaPouco(const std::string& host, int porta, int janelaMs = 30000);

// The message of an error answer: the server's JSON text, the "error" or
// "message" of a JSON object, or the body as it came.
std::string MensagemDoServidor(const TRespostaRest& r);

// What a refusal of the server says, for a box of its own: the server's text
// without the "HTTP 400: " the exception carries for the logs.
std::string MotivoDaRecusa(const TErroServidor& e);

// The text of a refusal the server words for the user (an answer of that
// status, 400 by default, whose body is a JSON text), as it came; empty for
// any other answer.
std::string TextoDaRecusa(const TRespostaRest& r, int status = 400);

// A path segment escaped for a URL (reserved characters, "/", blanks and
// non-ASCII as %XX).
std::string EscapaSegmento(std::string_view segmento);

// Text to integer the way the client reads ports ("2210" -> 2210); `padrao` when not a number.
int TextoParaInteiro(std::string_view texto, int padrao);

} // namespace trandor::client
