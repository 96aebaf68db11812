#include "client/shell/uRestCliente.h"

#include "client/shell/uMensagens.h"
#include "client/shell/uAguardar.h"
#include "client/shell/uSysManager.h"

#include <QAuthenticator>
#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QThreadStorage>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

namespace trandor::client {

namespace {

// One access manager per thread, kept for the thread's life: it keeps the
// connections it opened (HTTP keep-alive, and the TLS session with them), so
// a screen that makes twenty calls pays one connection and one handshake.
// The main thread's goes when the application object does.
QNetworkAccessManager& GerenciadorDaThread()
{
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

std::string ChaveServidor(const QString& host, int porta)
{
    return host.toLower().toStdString() + ":" + std::to_string(porta);
}

} // namespace

bool RespondeuHaPouco(const std::string& host, int porta, int janelaMs)
{
    const auto& ultimas = UltimasRespostas();
    auto it = ultimas.find(ChaveServidor(QString::fromStdString(host), porta));
    return it != ultimas.end() && Relogio::now() - it->second < std::chrono::milliseconds(janelaMs);
}

TRespostaRest EnviaRequisicao(std::string_view verbo, const std::string& url, const std::string& corpo,
                              const std::string& usuario, const std::string& senha, int timeoutMs)
{
    TRespostaRest r;
    QNetworkAccessManager& nam = GerenciadorDaThread();
    QNetworkRequest req(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
    req.setRawHeader("Accept", "application/json");
    QByteArray cred = QByteArray::fromStdString(usuario + ":" + senha).toBase64();
    req.setRawHeader("Authorization", "Basic " + cred);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(timeoutMs);
    QByteArray dados = QByteArray::fromStdString(corpo);
    if (verbo == "POST" || verbo == "PUT")
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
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
    QTimer limite;
    limite.setSingleShot(true);
    bool estourou = false;
    QObject::connect(&limite, &QTimer::timeout, &loop, [&] {
        estourou = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A 401 must come back as an answer, not as a second try with other credentials.
    QObject::connect(&nam, &QNetworkAccessManager::authenticationRequired, &loop,
                     [](QNetworkReply*, QAuthenticator*) {});
    limite.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();
    QVariant st = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.status = st.isValid() ? st.toInt() : 0;
    r.corpo = reply->readAll().toStdString();
    r.tempoEsgotado = estourou;
    if (const QByteArray aviso = reply->rawHeader("Trandor-Aviso"); !aviso.isEmpty()) {
        try {
            const auto j = nlohmann::json::parse(aviso.toStdString());
            r.aviso = j.is_string() ? j.get<std::string>() : aviso.toStdString();
        } catch (...) {
            r.aviso = aviso.toStdString();
        }
    }
    if (estourou)
        r.erro = "Tempo de espera esgotado (" + std::to_string(timeoutMs) + " ms) aguardando o servidor";
    else if (r.status == 0)
        r.erro = reply->errorString().toStdString();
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
    delete reply;
    return r;
}

TErroSemServidor::TErroSemServidor() : TErroServidor(0, kMsgServidorInacessivel) {}

bool ServicoIndisponivel(const TRespostaRest& r)
{
    return r.semConexao || r.tempoEsgotado || r.status >= 500;
}

void ExigeResposta(const TRespostaRest& r)
{
    if (r.ok())
        return;
    if (r.semConexao)
        throw TErroSemServidor();
    throw TErroServidor(r.status, MensagemDoServidor(r));
}

bool ServidorOcupado(const TRespostaRest& r)
{
    if (!r.erro.empty() || r.status != 503)
        return false;
    try {
        const auto j = nlohmann::json::parse(r.corpo);
        return j.is_string() && j.get<std::string>() == "Servidor ocupado, tente novamente";
    } catch (...) {
        return false;
    }
}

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
    for (int tentativa = 2; ServidorOcupado(r) && Relogio::now() < limite; ++tentativa) {
        ExibeAvisoEspera("Servidor ocupado com outros envios grandes: aguardando a vez (tentativa " +
                         std::to_string(tentativa) + ")");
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
    if (porta <= 0 || porta > 65535 || host.empty())
        return false;
    QTcpSocket s;
    s.connectToHost(QString::fromStdString(host), static_cast<quint16>(porta));
    bool ok = s.waitForConnected(timeoutMs);
    if (ok)
        s.disconnectFromHost();
    s.abort();
    return ok;
}

std::string MensagemDoServidor(const TRespostaRest& r)
{
    if (!r.erro.empty())
        return r.erro;
    std::string msg;
    try {
        auto j = nlohmann::json::parse(r.corpo);
        if (j.is_string())
            msg = j.get<std::string>();
        else if (j.is_object()) {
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
    return m.rfind(prefixo, 0) == 0 ? m.substr(prefixo.size()) : m;
}

std::string TextoDaRecusa(const TRespostaRest& r, int status)
{
    if (!r.erro.empty() || r.status != status)
        return {};
    try {
        auto j = nlohmann::json::parse(r.corpo);
        if (j.is_string())
            return j.get<std::string>();
    } catch (...) {
    }
    return {};
}

std::string EscapaSegmento(std::string_view segmento)
{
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
    if (!texto.empty() && *b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || b == e)
        return padrao;
    return v;
}

} // namespace trandor::client
