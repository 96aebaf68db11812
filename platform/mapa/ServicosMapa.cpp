/*
 * Sends GET requests for places and routes and turns the JSON that comes back into plain
 * structures or an error text. Pede builds the address and issues the request; PedeLocais and
 * PedeRotas wrap the caller's handler so that the status and body reach it as a parsed answer.
 * LeLocais and LeRotas do the parsing and turn a malformed body into a failed answer. Replies of
 * route requests stay in rotasPendentes_ from PedeRotas until they finish, which is what lets
 * CancelaRotas abort them without their handlers being called.
 */
#include "platform/mapa/ServicosMapa.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace platform::mapa {

namespace {

using json = nlohmann::json;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A coordinate of the answers: a number or a number in a text.
double Numero(const json& j)
{
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        bool ok = false;
        const double d = Q(j.get<std::string>()).toDouble(&ok);
        if (ok) return d;
    }
    // The exception ends the whole parse: LeLocais and LeRotas catch it and give a failed answer,
    // not one with a missing point.
    throw std::runtime_error("coordenada inválida");
}

// GeoJSON pairs are longitude first: [-46.6, -23.5] becomes lat -23.5, lon -46.6. A pair that is
// too short makes at() throw.
Coordenada LonLat(const json& par) { return {Numero(par.at(1)), Numero(par.at(0))}; }

// For optional fields: an absent key or a value that is not text gives an empty string, where at()
// would fail the whole answer.
QString TextoDe(const json& j, const char* chave)
{
    auto it = j.find(chave);
    return it != j.end() && it->is_string() ? Q(it->get<std::string>()) : QString();
}

// The error text an answer carries ("error" as text or as an object with "message", or "message").
QString ErroDoCorpo(const json& j)
{
    // A list, the shape of a search answer, carries no error text.
    if (!j.is_object()) return {};
    if (auto it = j.find("error"); it != j.end()) {
        if (it->is_string()) return Q(it->get<std::string>());
        if (it->is_object()) return TextoDe(*it, "message");
    }
    return TextoDe(j, "message");
}

// Longitude first, as the route address wants it, with six decimals (about 0.1 m) and a point in
// any locale: lat -23.5, lon -46.625 gives "-46.625000,-23.500000".
QString PontoTexto(Coordenada c)
{
    return QString::number(c.lon, 'f', 6) + ',' + QString::number(c.lat, 'f', 6);
}

// Portuguese words of the maneuver modifiers.
QString Direcao(const QString& m)
{
    if (m == "left") return "à esquerda";
    if (m == "right") return "à direita";
    if (m == "slight left") return "levemente à esquerda";
    if (m == "slight right") return "levemente à direita";
    if (m == "sharp left") return "acentuadamente à esquerda";
    if (m == "sharp right") return "acentuadamente à direita";
    if (m == "uturn") return "em retorno";
    if (m == "straight") return "em frente";
    // An unknown or absent modifier gives no words, and TextoManobra then leaves the direction out
    // of the sentence.
    return {};
}

} // namespace

// Chooses the phrase by maneuver type, adds the direction and then the road. Types without a
// branch of their own, "turn" among them, fall to the last two. "fork" with "slight left" and no
// road gives "Na bifurcação, mantenha-se levemente à esquerda".
QString TextoManobra(const QString& tipo, const QString& mod, int saida, const QString& via)
{
    const QString dir = Direcao(mod);
    QString t;
    if (tipo == "depart") t = "Siga" + (dir.isEmpty() || mod == "straight" ? QString() : " " + dir);
    else if (tipo == "arrive") t = "Chegada ao destino" + (mod == "left" || mod == "right" ? ", " + dir : QString());
    else if (tipo == "roundabout" || tipo == "rotary") t = saida > 0 ? QString("Na rotatória, pegue a %1ª saída").arg(saida) : "Entre na rotatória";
    else if (tipo == "exit roundabout" || tipo == "exit rotary") t = "Saia da rotatória";
    else if (tipo == "merge") t = "Entre na via" + (dir.isEmpty() ? QString() : " " + dir);
    else if (tipo == "on ramp") t = "Pegue o acesso" + (dir.isEmpty() ? QString() : " " + dir);
    else if (tipo == "off ramp") t = "Pegue a saída" + (dir.isEmpty() ? QString() : " " + dir);
    else if (tipo == "fork") t = "Na bifurcação, mantenha-se" + (dir.isEmpty() ? QString() : " " + dir);
    else if (tipo == "end of road") t = "No fim da via, vire" + (dir.isEmpty() ? QString() : " " + dir);
    else if (tipo == "continue" || tipo == "new name") t = mod == "uturn" ? "Faça o retorno" : "Continue" + (dir.isEmpty() || mod == "straight" ? QString() : " " + dir);
    else if (mod == "uturn") t = "Faça o retorno";
    else t = dir.isEmpty() ? QString("Continue") : "Vire " + dir;
    // An arrival names no road; the types that go along a road take "pela", the others "na".
    if (!via.isEmpty() && tipo != "arrive") t += (tipo == "depart" || tipo == "continue" || tipo == "new name" ? " pela " : " na ") + via;
    return t;
}

RespostaLocais LeLocais(const QByteArray& corpo)
{
    RespostaLocais r;
    try {
        const json j = json::parse(corpo.toStdString());
        // Checked before the list is read, because an error object has no "lat" and would
        // otherwise be reported as a malformed answer instead of in the service's words.
        if (j.is_object() && !ErroDoCorpo(j).isEmpty()) {
            r.erro = ErroDoCorpo(j);
            return r;
        }
        // A reverse lookup answers with a single object; wrapped in an array it goes through the
        // same loop as a search.
        const json lista = j.is_array() ? j : json::array({j});
        for (const json& e : lista) {
            Local l;
            l.texto = TextoDe(e, "display_name");
            l.ponto = {Numero(e.at("lat")), Numero(e.at("lon"))};
            // The service orders the box south, north, west, east, while Caixa takes south, west,
            // north, east, hence the indexes 0, 2, 1, 3. ["-24", "-23", "-47", "-46"] gives sul
            // -24, oeste -47, norte -23, leste -46.
            if (auto b = e.find("boundingbox"); b != e.end() && b->is_array() && b->size() == 4)
                l.caixa = Caixa{Numero(b->at(0)), Numero(b->at(2)), Numero(b->at(1)), Numero(b->at(3))};
            r.locais.push_back(std::move(l));
        }
        // An empty list is a success too: nothing found is not an error.
        r.sucesso = true;
    } catch (const std::exception& e) {
        // One bad entry fails the answer, so the places read before it are dropped.
        r.locais.clear();
        r.erro = QString("Resposta inválida do serviço de mapas: ") + e.what();
    }
    return r;
}

RespostaRotas LeRotas(const QByteArray& corpo)
{
    RespostaRotas r;
    try {
        const json j = json::parse(corpo.toStdString());
        if (j.value("code", std::string()) != "Ok") {
            r.erro = ErroDoCorpo(j);
            // The message comes first, then the bare code such as "NoRoute", then a fixed text, so
            // a refusal is not left without a reason.
            if (r.erro.isEmpty()) r.erro = Q(j.value("code", std::string("resposta sem rotas")));
            return r;
        }
        for (const json& e : j.at("routes")) {
            Rota rota;
            // Metres to kilometres: 12500 becomes 12.5.
            rota.distanciaKm = Numero(e.at("distance")) / 1000.0;
            rota.duracaoSegundos = Numero(e.at("duration"));
            for (const json& c : e.at("geometry").at("coordinates")) rota.caminho.push_back(LonLat(c));
            for (const json& p : e.at("legs")) {
                Perna perna;
                const json& passos = p.at("steps");
                for (const json& s : passos) {
                    const json& m = s.at("maneuver");
                    QString texto = TextoDe(s, "instruction");
                    // An instruction sent by the service wins; otherwise the text is composed
                    // here. A missing "exit" counts as 0, which TextoManobra takes as no exit
                    // number.
                    if (texto.isEmpty())
                        texto = TextoManobra(TextoDe(m, "type"), TextoDe(m, "modifier"), m.value("exit", 0),
                                             TextoDe(s, "name"));
                    perna.itinerario.push_back({texto, LonLat(m.at("location"))});
                }
                // front() and back() need at least one step; a leg without steps keeps its default
                // ends and an empty road name.
                if (!passos.empty()) {
                    perna.inicio = perna.itinerario.front().ponto;
                    perna.fim = perna.itinerario.back().ponto;
                    perna.nomeInicio = TextoDe(passos.front(), "name");
                }
                rota.pernas.push_back(std::move(perna));
            }
            rota.caixa = Caixa::De(rota.caminho);
            r.rotas.push_back(std::move(rota));
        }
        r.sucesso = true;
    } catch (const std::exception& e) {
        r.rotas.clear();
        r.erro = QString("Resposta inválida do serviço de rotas: ") + e.what();
    }
    return r;
}

ServicosMapa::ServicosMapa(EnderecosMapa enderecos, QObject* parent)
    : QObject(parent), end_(std::move(enderecos)), rede_(new QNetworkAccessManager(this))
{
}

QString ServicosMapa::ErroHttp(const Retorno& r)
{
    if (!r.falha.isEmpty()) return r.falha;
    QString e;
    try {
        // The body of an HTTP error may be a web page and not JSON; the parse then throws and the
        // status alone is reported.
        e = ErroDoCorpo(json::parse(r.corpo.toStdString()));
    } catch (...) {
    }
    return QString("O serviço de mapas respondeu HTTP %1").arg(r.status) + (e.isEmpty() ? QString() : ": " + e);
}

// Returns the running reply so that PedeRotas can track it, or null when no request was sent. The
// reply deletes itself after finishing, so a caller must not keep the pointer beyond that.
QNetworkReply* ServicosMapa::Pede(const QString& base, const QString& caminho,
                                  std::vector<std::pair<QString, QString>> params,
                                  std::function<void(const Retorno&)> aoResponder)
{
    // The slashes at the end go because `caminho` brings its own: "/rota/" and "/x" join as
    // "/rota/x".
    QString b = base.trimmed();
    while (b.endsWith('/')) b.chop(1);
    const QUrl url(b + caminho);
    // The base is tested by itself, since with a path added the address would not look empty. The
    // scheme test turns away a base such as "servidor/rota".
    if (b.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        // Answered on the next turn of the event loop, as a request would be.
        QTimer::singleShot(0, this, [aoResponder] {
            aoResponder({QStringLiteral("O endereço do serviço de mapas não está configurado."), 0, {}});
        });
        return nullptr;
    }
    QUrl completo = url;
    QUrlQuery q;
    // Values are encoded before they enter the query, so a separator typed by the user stays text:
    // "A & B" goes out as "A%20%26%20B".
    for (auto& [k, v] : params) q.addQueryItem(k, QString::fromUtf8(QUrl::toPercentEncoding(v)));
    if (!end_.chave.isEmpty()) q.addQueryItem("key", QString::fromUtf8(QUrl::toPercentEncoding(end_.chave)));
    completo.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    QNetworkRequest rq(completo);
    rq.setTransferTimeout(TempoLimiteMs);
    rq.setRawHeader("Accept", "application/json");
    rq.setHeader(QNetworkRequest::UserAgentHeader, "Trandor");
    QNetworkReply* r = rede_->get(rq);
    // The address shown in an error message leaves out the query, which holds the key, and any
    // user name and password.
    const QString semConsulta = url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    connect(r, &QNetworkReply::finished, this, [this, r, aoResponder, semConsulta] {
        r->deleteLater();
        rotasPendentes_.erase(r);
        // abort() also ends in this signal; the mark set by CancelaRotas keeps the handler from
        // being called.
        if (r->property("cancelado").toBool()) return;
        Retorno ret;
        ret.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ret.corpo = r->readAll();
        // Without an HTTP status no answer arrived, so this is a transport failure. A 404 has a
        // status and goes on with its body.
        if (ret.status == 0)
            ret.falha = "Não foi possível acessar o serviço de mapas (" + semConsulta + "): " + r->errorString();
        aoResponder(ret);
    });
    return r;
}

void ServicosMapa::PedeLocais(const QString& base, std::vector<std::pair<QString, QString>> params,
                              std::function<void(const RespostaLocais&)> aoResponder)
{
    Pede(base, {}, std::move(params), [aoResponder](const Retorno& r) {
        if (r.falha.isEmpty() && r.status / 100 == 2) return aoResponder(LeLocais(r.corpo));
        RespostaLocais f;
        f.erro = ErroHttp(r);
        aoResponder(f);
    });
}

void ServicosMapa::Geocodifica(const QString& texto, std::function<void(const RespostaLocais&)> aoResponder)
{
    // The best match of the text: one place per address typed.
    PedeLocais(end_.geocodificacao, {{"q", texto}, {"format", "jsonv2"}, {"limit", "1"}}, std::move(aoResponder));
}

void ServicosMapa::GeocodificaReverso(Coordenada p, std::function<void(const RespostaLocais&)> aoResponder)
{
    PedeLocais(end_.geocodificacaoReversa,
               {{"lat", QString::number(p.lat, 'f', 6)}, {"lon", QString::number(p.lon, 'f', 6)}, {"format", "jsonv2"}},
               std::move(aoResponder));
}

void ServicosMapa::PedeRotas(const QString& base, const QString& caminho,
                             std::vector<std::pair<QString, QString>> params,
                             std::function<void(const RespostaRotas&)> aoResponder)
{
    QNetworkReply* r = Pede(base, caminho, std::move(params), [aoResponder](const Retorno& r) {
        RespostaRotas f;
        if (!r.falha.isEmpty()) {
            f.erro = r.falha;
            return aoResponder(f);
        }
        // A refused route comes with HTTP 400 and the service's code and message.
        RespostaRotas lida = LeRotas(r.corpo);
        // The service's own refusal is passed on whatever the status: HTTP 400 with code "NoRoute"
        // keeps that text. Only an unreadable body on a failed status is replaced by the HTTP
        // error. The prefix tested is the one LeRotas writes, so the two texts must change
        // together.
        if (lida.sucesso || r.status / 100 == 2 || !lida.erro.startsWith("Resposta inválida")) return aoResponder(lida);
        f.erro = ErroHttp(r);
        aoResponder(f);
    });
    // Null means that no request went out, so there is nothing to cancel.
    if (r) rotasPendentes_.insert(r);
}

void ServicosMapa::CalculaRota(const std::vector<Coordenada>& pontos,
                               std::function<void(const RespostaRotas&)> aoResponder)
{
    QStringList p;
    for (const Coordenada& c : pontos) p << PontoTexto(c);
    // LeRotas depends on these: it reads the steps of each leg and a geometry given as GeoJSON
    // coordinates.
    PedeRotas(end_.rotas, '/' + p.join(';'),
              {{"alternatives", "true"}, {"steps", "true"}, {"overview", "full"}, {"geometries", "geojson"}},
              std::move(aoResponder));
}

void ServicosMapa::RotasDeEstradasPrincipais(Coordenada destino, std::function<void(const RespostaRotas&)> aoResponder)
{
    PedeRotas(end_.rotasPrincipais, '/' + PontoTexto(destino),
              {{"steps", "true"}, {"overview", "full"}, {"geometries", "geojson"}}, std::move(aoResponder));
}

void ServicosMapa::CancelaRotas()
{
    // The set is moved out first because abort() emits finished at once, and that handler erases
    // from rotasPendentes_; looping over the member itself would break the iterator.
    auto pendentes = std::move(rotasPendentes_);
    rotasPendentes_.clear();
    for (QNetworkReply* r : pendentes) {
        // The mark must be set before abort(), which runs the finished handler before it returns.
        r->setProperty("cancelado", true);
        r->abort();
    }
}

} // namespace platform::mapa
