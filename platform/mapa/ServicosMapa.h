// The map information services over HTTP: geocoding and reverse geocoding
// (answers shaped as Nominatim's JSON: display_name, lat, lon, boundingbox),
// driving routes between waypoints and routes from the major roads towards a
// point (answers shaped as OSRM's route service: code, message, routes with
// distance, duration, a GeoJSON geometry and legs of steps). Addresses and the
// access key are the caller's; the key travels as the query parameter "key".
// Requests are asynchronous: the answer comes to the handler on the thread of
// the services object, once, unless the request was cancelled.
#pragma once
#include "platform/mapa/MapaControle.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::mapa {

struct EnderecosMapa {
    QString mosaicos;              // tile template
    QString geocodificacao;        // search by text
    QString geocodificacaoReversa; // address of a point
    QString rotas;                 // routes between waypoints ("<base>/lon,lat;lon,lat")
    QString rotasPrincipais;       // routes from the major roads towards a point ("<base>/lon,lat")
    QString chave;
};

struct Local {
    QString texto;
    Coordenada ponto;
    std::optional<Caixa> caixa;
};

struct RespostaLocais {
    bool sucesso = false;
    QString erro;
    std::vector<Local> locais;
};

struct Manobra {
    QString texto;
    Coordenada ponto;
};

struct Perna {
    Coordenada inicio, fim;
    QString nomeInicio;  // name of the road where the leg starts
    std::vector<Manobra> itinerario;
};

struct Rota {
    double distanciaKm = 0;
    double duracaoSegundos = 0;
    std::vector<Coordenada> caminho;
    std::vector<Perna> pernas;
    Caixa caixa;
};

struct RespostaRotas {
    bool sucesso = false;
    QString erro;
    std::vector<Rota> rotas;
};

// The text of an OSRM step's maneuver in Portuguese ("Vire à direita na Rua X").
QString TextoManobra(const QString& tipo, const QString& modificador, int saida, const QString& via);
// Answers of the services read from their JSON (also used by the checks).
RespostaLocais LeLocais(const QByteArray& corpo);
RespostaRotas LeRotas(const QByteArray& corpo);

class ServicosMapa : public QObject {
    Q_OBJECT
public:
    explicit ServicosMapa(EnderecosMapa enderecos, QObject* parent = nullptr);

    const EnderecosMapa& Enderecos() const { return end_; }
    void Geocodifica(const QString& texto, std::function<void(const RespostaLocais&)> aoResponder);
    void GeocodificaReverso(Coordenada ponto, std::function<void(const RespostaLocais&)> aoResponder);
    void CalculaRota(const std::vector<Coordenada>& pontos, std::function<void(const RespostaRotas&)> aoResponder);
    void RotasDeEstradasPrincipais(Coordenada destino, std::function<void(const RespostaRotas&)> aoResponder);
    // Drops the pending route requests of both kinds; their handlers are not called.
    void CancelaRotas();
    int RotasPendentes() const { return static_cast<int>(rotasPendentes_.size()); }

    static constexpr int TempoLimiteMs = 20000;

private:
    // What came back: a transport failure, or the HTTP status and body.
    struct Retorno {
        QString falha;
        int status = 0;
        QByteArray corpo;
    };
    QNetworkReply* Pede(const QString& base, const QString& caminho, std::vector<std::pair<QString, QString>> params,
                        std::function<void(const Retorno&)> aoResponder);
    void PedeLocais(const QString& base, std::vector<std::pair<QString, QString>> params,
                    std::function<void(const RespostaLocais&)> aoResponder);
    void PedeRotas(const QString& base, const QString& caminho, std::vector<std::pair<QString, QString>> params,
                   std::function<void(const RespostaRotas&)> aoResponder);
    static QString ErroHttp(const Retorno& r);

    EnderecosMapa end_;
    QNetworkAccessManager* rede_ = nullptr;
    std::set<QNetworkReply*> rotasPendentes_;
};

} // namespace platform::mapa
