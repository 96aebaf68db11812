/*
 * Turns Qt's asynchronous network calls into blocking ones and sorts their failures into outage,
 * time-out, certificate, protocol and HTTP refusal. EnviaRequisicao does the sending: it fills a
 * TRespostaRest and reports network failures in its fields, and ExigeResposta later turns that
 * record into exceptions. EnviaRequisicaoNaVez repeats a send while the server is busy, and the
 * connection tests add TCP and TLS probes to find which setting is wrong. The access manager and
 * the last-answer times are kept per thread, while the certificate file read from disk is shared
 * under a lock.
 */
#include "client/shell/uRestCliente.h"

#include "client/shell/uMensagens.h"
#include "client/shell/uAguardar.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"

#include <QAuthenticator>
#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThreadStorage>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <charconv>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace trandor::client {

namespace {

// One access manager per thread, kept for the thread's life: it keeps the
// connections it opened (HTTP keep-alive, and the TLS session with them), so
// a screen that makes twenty calls pays one connection and one handshake.
// The main thread's goes when the application object does.
QNetworkAccessManager& GerenciadorDaThread()
{
    // QThreadStorage owns the manager and deletes it when the thread ends, so callers must not
    // delete it or hand it to another thread.
    static QThreadStorage<QNetworkAccessManager*> porThread;
    if (!porThread.hasLocalData())
        porThread.setLocalData(new QNetworkAccessManager);
    return *porThread.localData();
}

using Relogio = std::chrono::steady_clock;

// When each server ("host:port", host in lower case) last answered this thread.
std::map<std::string, Relogio::time_point>& UltimasRespostas()
{
    thread_local std::map<std::string, Relogio::time_point> ultimas;
    return ultimas;
}

// The lower case makes both sides meet: EnviaRequisicao writes the key from the URL's host, which
// QUrl lowers, and RespondeuHaPouco reads it with the host as the caller typed it. "Servidor" and
// 8080 give "servidor:8080".
std::string ChaveServidor(const QString& host, int porta)
{
    return host.toLower().toStdString() + ":" + std::to_string(porta);
}

// The TLS settings of a call to the server: the system's authorities and
// the file of CertificadoServidor (read again when it changes). `problema`:
// what is wrong with that file, empty when it served.
QSslConfiguration ConfiguracaoTls(std::string& problema)
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    problema.clear();
    const std::filesystem::path arquivo = CertificadoServidor;
    if (arquivo.empty())
        return c;
    // These statics remember the last file read for all threads, so they are touched only with the
    // lock held.
    static std::mutex trava;
    static std::filesystem::path lido;
    static std::filesystem::file_time_type quando;
    static QList<QSslCertificate> certificados;
    static std::string problemaLido;
    std::lock_guard lk(trava);
    std::error_code ec;
    const auto data = std::filesystem::last_write_time(arquivo, ec);
    // A file whose time cannot be read is tried again on each call, so a missing certificate is
    // picked up as soon as it appears, without a restart.
    if (arquivo != lido || ec || data != quando) {
        lido = arquivo;
        quando = ec ? std::filesystem::file_time_type{} : data;
        const QString q = QString::fromStdString(arquivo.string());
        certificados = QSslCertificate::fromPath(q, QSsl::Pem);
        // The file may hold either encoding: PEM is tried first, and DER only when PEM yields
        // nothing.
        if (certificados.isEmpty())
            certificados = QSslCertificate::fromPath(q, QSsl::Der);
        std::error_code ec2;
        if (!std::filesystem::exists(arquivo, ec2))
            problemaLido = "o arquivo " + arquivo.string() + " (CERTIFICADO_SERVIDOR) não foi encontrado";
        else if (certificados.isEmpty())
            problemaLido = "o arquivo " + arquivo.string() + " (CERTIFICADO_SERVIDOR) não contém certificados";
        else
            problemaLido.clear();
    }
    problema = problemaLido;
    // The file's certificates are added to the system's authorities and do not replace them. With
    // an unusable file the call still goes out on the system's authorities alone, and `problema`
    // explains a later refusal.
    if (!certificados.isEmpty())
        c.addCaCertificates(certificados);
    return c;
}

} // namespace

std::string TextoCertificadoRecusado(const std::string& motivo)
{
    return "O certificado do servidor não é confiável (" + motivo +
           ").\n\nInforme o arquivo do certificado do servidor, ou da autoridade que o emitiu, em "
           "\"Certificado do servidor\" na tela Configurações do Servidor (CERTIFICADO_SERVIDOR do ArqLogin.ini).";
}

bool RespondeuHaPouco(const std::string& host, int porta, int janelaMs)
{
    const auto& ultimas = UltimasRespostas();
    auto it = ultimas.find(ChaveServidor(QString::fromStdString(host), porta));
    // The steady clock keeps a change of the computer's time from stretching or cutting the
    // window. With 30000 ms, an answer 29999 ms old counts and one exactly 30000 ms old does not.
    return it != ultimas.end() && Relogio::now() - it->second < std::chrono::milliseconds(janelaMs);
}

TRespostaRest EnviaRequisicao(std::string_view verbo, const std::string& url, const std::string& corpo,
                              const std::string& usuario, const std::string& senha, int timeoutMs)
{
    TRespostaRest r;
    QNetworkAccessManager& nam = GerenciadorDaThread();
    // Strict mode repairs nothing, so the URL must come already escaped; variable path parts go
    // through EscapaSegmento first.
    QNetworkRequest req(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
    req.setRawHeader("Accept", "application/json");
    // The account goes with the first request instead of waiting for a 401 challenge. Basic
    // authentication splits at the first colon, so the user name cannot contain one, though the
    // password can.
    QByteArray cred = QByteArray::fromStdString(usuario + ":" + senha).toBase64();
    req.setRawHeader("Authorization", "Basic " + cred);
    // A redirect is not followed: a 302 comes back as status 302, for which ok() is false.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(timeoutMs);
    std::string problemaArquivo;
    if (req.url().scheme() == "https") {
        req.setSslConfiguration(ConfiguracaoTls(problemaArquivo));
        // A connection kept from before goes on with the certificates it
        // was made with: another file to trust closes the kept ones.
        thread_local std::string confiadoAntes;
        std::error_code ec;
        // The key joins path and modification time, so a file rewritten in place also counts as
        // another one. Without a file it is "|0", which differs from the initial empty text, so a
        // thread's first https call clears the cache once as well.
        const std::string confiado =
            CertificadoServidor.string() + "|" +
            std::to_string(CertificadoServidor.empty()
                               ? 0
                               : std::filesystem::last_write_time(CertificadoServidor, ec).time_since_epoch().count());
        if (confiado != confiadoAntes) {
            nam.clearConnectionCache();
            confiadoAntes = confiado;
        }
    }
    QByteArray dados = QByteArray::fromStdString(corpo);
    if (verbo == "POST" || verbo == "PUT")
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // GET and DELETE leave `corpo` out. A verb outside the four is sent as given, with the body
    // but without the JSON content type.
    QNetworkReply* reply = nullptr;
    if (verbo == "GET")
        reply = nam.get(req);
    else if (verbo == "POST")
        reply = nam.post(req, dados);
    else if (verbo == "PUT")
        reply = nam.put(req, dados);
    else if (verbo == "DELETE")
        reply = nam.deleteResource(req);
    else
        reply = nam.sendCustomRequest(req, QByteArray(verbo.data(), static_cast<int>(verbo.size())), dados);
    QEventLoop loop;
    // Bounds the whole exchange. The transfer time-out set on the request counts only time in
    // which no bytes move, so an answer that trickles in could outlast it.
    QTimer limite;
    limite.setSingleShot(true);
    bool estourou = false;
    // The flag is set before abort() because abort() itself emits finished and ends the loop;
    // afterwards the flag is what tells a time-out from other failures. The captured locals stay
    // valid because the connection dies with `loop`, its context object.
    QObject::connect(&limite, &QTimer::timeout, &loop, [&] {
        estourou = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The certificate's faults, kept to say them (never ignored).
    QList<QSslError> errosTls;
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop, [&](const QList<QSslError>& e) { errosTls = e; });
    // A 401 must come back as an answer, not as a second try with other credentials.
    QObject::connect(&nam, &QNetworkAccessManager::authenticationRequired, &loop,
                     [](QNetworkReply*, QAuthenticator*) {});
    limite.start(timeoutMs);
    // A reply that is already finished will not emit finished again, and the loop would then wait
    // for the timer. User input is held back while waiting, but timers and other slots still run,
    // so code called from them can enter this function again.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();
    QVariant st = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The attribute is missing when no HTTP answer arrived, and the 0 set here is what later
    // checks read as "no answer".
    r.status = st.isValid() ? st.toInt() : 0;
    r.corpo = reply->readAll().toStdString();
    r.tempoEsgotado = estourou;
    // The header normally holds a quoted JSON text, so "\"abc\"" becomes abc; a value that is not
    // a JSON text is kept as it came.
    if (const QByteArray aviso = reply->rawHeader("Trandor-Aviso"); !aviso.isEmpty()) {
        try {
            const auto j = nlohmann::json::parse(aviso.toStdString());
            r.aviso = j.is_string() ? j.get<std::string>() : aviso.toStdString();
        } catch (...) {
            r.aviso = aviso.toStdString();
        }
    }
    // Tested first because an aborted reply would otherwise be described as cancelled. Headers may
    // already have come, so status can be 200 here; the filled `erro` still makes ok() false.
    if (estourou)
        r.erro = "Tempo de espera esgotado (" + std::to_string(timeoutMs) + " ms) aguardando o servidor";
    else if (r.status == 0 && reply->error() == QNetworkReply::SslHandshakeFailedError && !errosTls.isEmpty()) {
        r.certificadoRecusado = true;
        std::string motivo = errosTls.first().errorString().toStdString();
        if (!problemaArquivo.empty())
            motivo += "; " + problemaArquivo;
        r.erro = TextoCertificadoRecusado(motivo);
    } else if (r.status == 0 && reply->error() == QNetworkReply::SslHandshakeFailedError) {
        r.tlsFalhou = true;
        r.erro = "A negociação TLS com o servidor falhou (" + reply->errorString().toStdString() + ")";
    } else if (r.status == 0)
        r.erro = reply->errorString().toStdString();
    // Only failures to reach or keep the other end count as an outage. A failed handshake stays
    // out, so ExigeResposta can report it as a settings problem.
    if (r.status == 0 && !estourou)
        switch (reply->error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            r.semConexao = true;
            break;
        default:
            break;
        }
    const QUrl destino = reply->url();
    if (r.status != 0)
        UltimasRespostas()[ChaveServidor(destino.host(), destino.port(destino.scheme() == "https" ? 443 : 80))] =
            Relogio::now();
    // The finished slot has already returned and `r` holds its own copies, so the reply can be
    // deleted directly instead of through deleteLater.
    delete reply;
    return r;
}

TErroSemServidor::TErroSemServidor() : TErroServidor(0, kMsgServidorInacessivel) {}

bool ServicoIndisponivel(const TRespostaRest& r)
{
    // A 503 counts as out of service, while a 404 is an answer and does not.
    return r.semConexao || r.tempoEsgotado || r.status >= 500;
}

void ExigeResposta(const TRespostaRest& r)
{
    if (r.ok())
        return;
    if (r.semConexao)
        throw TErroSemServidor();
    // Certificate, TLS and 401 failures share one type, so a caller can send the user to the
    // settings. Both special types derive from TErroServidor, so their catch clauses must come
    // before the general one.
    if (r.certificadoRecusado || r.tlsFalhou)
        throw TErroConfigServidor(0, r.erro);
    if (r.status == 401)
        throw TErroConfigServidor(401, MensagemDoServidor(r));
    throw TErroServidor(r.status, MensagemDoServidor(r));
}

bool ServidorOcupado(const TRespostaRest& r)
{
    // Only this exact text allows a resend, because it promises that nothing was done. A 503 with
    // another body, such as one from a proxy, or one cut off by the time-out, answers false.
    if (!r.erro.empty() || r.status != 503)
        return false;
    try {
        const auto j = nlohmann::json::parse(r.corpo);
        return j.is_string() && j.get<std::string>() == "Servidor ocupado, tente novamente";
    } catch (...) {
        return false;
    }
}

// Ten minutes, 600000 ms.
int EsperaServidorOcupadoMs = 10 * 60 * 1000;

TRespostaRest EnviaRequisicaoNaVez(std::string_view verbo, const std::string& url, const std::string& corpo,
                                   const std::string& usuario, const std::string& senha, int timeoutMs)
{
    TRespostaRest r = EnviaRequisicao(verbo, url, corpo, usuario, senha, timeoutMs);
    if (!ServidorOcupado(r))
        return r;
    // The notice as it was, put back once the server takes the request.
    TAvisoEspera* aviso = SysManager ? SysManager->AvisoEspera.get() : nullptr;
    const bool visivel = aviso && aviso->Visivel();
    const std::string antes = aviso ? aviso->Mensagem() : std::string();
    const auto limite = Relogio::now() + std::chrono::milliseconds(EsperaServidorOcupadoMs);
    int pausaMs = 1000;
    // Counting starts at 2 because the first send was made above. The pauses run 1, 2, 4, 8 and
    // then 8 seconds each, so a long wait does not flood the server.
    for (int tentativa = 2; ServidorOcupado(r) && Relogio::now() < limite; ++tentativa) {
        ExibeAvisoEspera("Servidor ocupado com outros envios grandes: aguardando a vez (tentativa " +
                         std::to_string(tentativa) + ")");
        // The last pause is cut to the time left: with 3000 ms remaining and a pause of 8000, it
        // waits 3000 and sends once more. That send has its own time-out, so the call can last up
        // to `timeoutMs` beyond the limit.
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
        QEventLoop pausa;
        QTimer::singleShot(static_cast<int>(std::min<long long>(pausaMs, std::max<long long>(resta, 0))), &pausa,
                           &QEventLoop::quit);
        pausa.exec(QEventLoop::ExcludeUserInputEvents);
        pausaMs = std::min(pausaMs * 2, 8000);
        r = EnviaRequisicao(verbo, url, corpo, usuario, senha, timeoutMs);
    }
    if (aviso) {
        if (visivel)
            aviso->Exibir(antes);
        else
            aviso->Recolher();
    }
    return r;
}

bool TestaConexaoTCP(const std::string& host, int porta, int timeoutMs)
{
    // The range is checked before the cast to 16 bits, where 70000 would turn into port 4464.
    if (porta <= 0 || porta > 65535 || host.empty())
        return false;
    QTcpSocket s;
    s.connectToHost(QString::fromStdString(host), static_cast<quint16>(porta));
    // Blocks the thread without an event loop, so a window does not repaint during this wait.
    bool ok = s.waitForConnected(timeoutMs);
    if (ok)
        s.disconnectFromHost();
    s.abort();
    return ok;
}

namespace {

// A TLS handshake with host:port is made (whatever the certificate): the
// server speaks TLS there.
bool FalaTls(const std::string& host, int porta, int timeoutMs)
{
    QSslSocket s;
    // QueryPeer asks for the certificate but does not fail on a bad one. Success therefore proves
    // only that TLS is spoken, not that the server is trusted.
    s.setPeerVerifyMode(QSslSocket::QueryPeer);
    s.connectToHostEncrypted(QString::fromStdString(host), static_cast<quint16>(porta));
    const bool ok = s.waitForEncrypted(timeoutMs);
    s.abort();
    return ok;
}

} // namespace

std::string RecusaDaConfiguracao(const TRespostaRest& r, const std::string& host, int porta)
{
    // Any HTTP status shows that the protocol and certificate worked, and a time-out says nothing
    // about either.
    if (r.status != 0 || r.tempoEsgotado)
        return {};
    if (r.certificadoRecusado)
        return r.erro;
    const std::string onde = " (PROTOCOLO do ArqLogin.ini, na tela Configurações do Servidor).";
    if (ProtocoloServidor == "https" && r.tlsFalhou) {
        // The probe goes with an empty account, since any status, even a 401, proves that plain
        // HTTP is spoken.
        if (EnviaRequisicao("GET", "http://" + host + ":" + std::to_string(porta) + "/datasnap/rest/", {}, {}, {},
                            3000).status != 0)
            return "O servidor fala HTTP, sem certificado: escolha o protocolo http" + onde;
        return r.erro + ": confira o protocolo" + onde;
    }
    // The TCP probe comes first so that an absent server is not asked for a handshake too.
    // Together the two can add about 5 seconds to a failed call.
    if (ProtocoloServidor != "https" && TestaConexaoTCP(host, porta, 2000) && FalaTls(host, porta, 3000))
        return "O servidor fala HTTPS: escolha o protocolo https" + onde;
    return {};
}

TTesteConexao TestaConexaoServidor(const std::string& host, int porta, const std::string& protocolo,
                                   const std::string& usuario, const std::string& senha,
                                   const std::filesystem::path& certificado, int timeoutMs)
{
    TTesteConexao t;
    // Fills the shared result and returns a copy, so each failed step can end the test in one
    // statement.
    auto falha = [&](TParteConexao parte, std::string texto) {
        t.parte = parte;
        t.mensagem = std::move(texto);
        return t;
    };
    const std::string onde = host + ", porta " + std::to_string(porta);
    if (host.empty())
        return falha(TParteConexao::Endereco, "Informe o endereço IP ou o nome do servidor.");
    // A literal IP address needs no lookup; a name is resolved here, blocking, so an unknown name
    // is told apart from a closed port.
    if (QHostAddress(QString::fromStdString(host)).isNull()) {
        const QHostInfo info = QHostInfo::fromName(QString::fromStdString(host));
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
            return falha(TParteConexao::Endereco, "O endereço " + host +
                                                      " não foi encontrado na rede: confira o endereço IP ou o nome"
                                                      " do servidor.");
    }
    // With the default 8000 ms this step is still held to 2000, leaving the longer time for the
    // request itself.
    if (!TestaConexaoTCP(host, porta, std::min(timeoutMs, 2000)))
        return falha(TParteConexao::Porta, "Não foi possível estabelecer comunicação com o servidor: nada responde"
                                           " em " + onde + ".\n\nConfira a porta (PORTA do BD.ini do servidor) e se o"
                                           " servidor está iniciado, e tente novamente.");
    const bool https = protocolo == "https";
    // The file typed on the screen, for this call only.
    const std::filesystem::path antes = CertificadoServidor;
    // ConfiguracaoTls reads this global, so the candidate file has to be placed there during the
    // request. The old path is put back on both ways out, the exception included.
    CertificadoServidor = certificado;
    const std::string url = std::string(https ? "https" : "http") + "://" + host + ":" + std::to_string(porta) +
                            "/datasnap/rest/TfServerMethods/EchoString/Trandor";
    TRespostaRest r;
    try {
        r = EnviaRequisicao("GET", url, {}, usuario, senha, timeoutMs);
    } catch (...) {
        CertificadoServidor = antes;
        throw;
    }
    CertificadoServidor = antes;
    if (r.certificadoRecusado)
        return falha(TParteConexao::Certificado, r.erro);
    if (r.status == 401)
        return falha(TParteConexao::Conta, "O servidor recusou a conta de acesso: confira o usuário e a senha REST "
                                           "(REST_USUARIO e REST_SENHA do BD.ini do servidor).");
    // The word sent in the URL must come back in the body, so another web server that answers 200
    // to any path is not accepted.
    if (r.ok() && r.corpo.find("Trandor") != std::string::npos)
        return t;
    if (r.status != 0)
        return falha(TParteConexao::Servidor, onde + " respondeu, mas não como o servidor Trandor (HTTP " +
                                                   std::to_string(r.status) + "): confira o endereço e a porta.");
    if (r.tempoEsgotado)
        return falha(TParteConexao::Servidor, "O servidor em " + onde + " não respondeu a tempo: confira a porta e "
                                              "a rede e tente de novo.");
    // Connected, but no answer: the other protocol?
    if (!https && FalaTls(host, porta, std::min(timeoutMs, 3000)))
        return falha(TParteConexao::Protocolo, "O servidor em " + onde +
                                                   " fala HTTPS: escolha o protocolo https (e, se o seu certificado "
                                                   "não for de uma autoridade do sistema, informe o arquivo dele).");
    if (https && r.tlsFalhou) {
        const std::string simples = "http://" + host + ":" + std::to_string(porta) + "/datasnap/rest/";
        if (EnviaRequisicao("GET", simples, {}, usuario, senha, std::min(timeoutMs, 3000)).status != 0)
            return falha(TParteConexao::Protocolo,
                         "O servidor em " + onde + " fala HTTP, sem certificado: escolha o protocolo http.");
    }
    return falha(TParteConexao::Servidor, "A conexão com " + onde + " foi aceita, mas o servidor não respondeu (" +
                                              r.erro + "): confira a porta.");
}

std::string MensagemDoServidor(const TRespostaRest& r)
{
    // A transport error wins even when a status arrived, because the body may then be incomplete.
    if (!r.erro.empty())
        return r.erro;
    std::string msg;
    try {
        auto j = nlohmann::json::parse(r.corpo);
        if (j.is_string())
            msg = j.get<std::string>();
        else if (j.is_object()) {
            // The first of these keys that holds a text wins. Status 400 with
            // {"erro":"x","message":"y"} gives "HTTP 400: x"; an empty text falls back to the
            // whole body.
            for (const char* k : {"error", "erro", "Erro", "message", "mensagem"})
                if (j.contains(k) && j[k].is_string()) {
                    msg = j[k].get<std::string>();
                    break;
                }
            if (msg.empty())
                msg = r.corpo;
        } else
            msg = r.corpo;
    } catch (...) {
        // A body that is not JSON, such as an HTML page, is shown as it came.
        msg = r.corpo;
    }
    if (msg.empty())
        msg = "O servidor respondeu HTTP " + std::to_string(r.status);
    else
        msg = "HTTP " + std::to_string(r.status) + ": " + msg;
    return msg;
}

std::string MotivoDaRecusa(const TErroServidor& e)
{
    const std::string m = e.what();
    const std::string prefixo = "HTTP " + std::to_string(e.status) + ": ";
    // Cuts only the prefix MensagemDoServidor adds for this same status: "HTTP 400: abc" becomes
    // "abc", while a transport text has no prefix and stays whole.
    return m.rfind(prefixo, 0) == 0 ? m.substr(prefixo.size()) : m;
}

std::string TextoDaRecusa(const TRespostaRest& r, int status)
{
    if (!r.erro.empty() || r.status != status)
        return {};
    try {
        auto j = nlohmann::json::parse(r.corpo);
        // Unlike MensagemDoServidor, a JSON object or a raw body gives an empty text here, which
        // tells the caller to use its general error handling.
        if (j.is_string())
            return j.get<std::string>();
    } catch (...) {
    }
    return {};
}

std::string EscapaSegmento(std::string_view segmento)
{
    // The slash is escaped too ("a/b c" gives "a%2Fb%20c"), so this must be applied to each
    // segment and not to a whole path.
    return QUrl::toPercentEncoding(QString::fromUtf8(segmento.data(), static_cast<int>(segmento.size())))
        .toStdString();
}

int TextoParaInteiro(std::string_view texto, int padrao)
{
    while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t'))
        texto.remove_prefix(1);
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t'))
        texto.remove_suffix(1);
    int v = 0;
    const char* b = texto.data();
    const char* e = b + texto.size();
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over by hand.
    if (!texto.empty() && *b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    // The whole text must be used up: " 2210 " gives 2210, while "22x", a lone "+", an empty text
    // and a number too large for int all give `padrao`.
    if (ec != std::errc() || p != e || b == e)
        return padrao;
    return v;
}

} // namespace trandor::client
