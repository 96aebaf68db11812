// The map control: a web view with a Leaflet page (spherical Mercator) over a
// tile service, holding pins with a label and a hint, lines and dots. The
// program keeps what the map shows; the control draws it and tells the
// program where the mouse was pressed and where a context menu was asked
// (over a pin or over the map). Commands given before the page is ready wait
// for it, in order.
#pragma once
#include <QColor>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QWebEngineView;
class QWebChannel;

namespace platform::mapa {

struct Coordenada {
    double lat = 0, lon = 0;
    bool operator==(const Coordenada&) const = default;
};

// A geographic box: south-west and north-east corners.
struct Caixa {
    double sul = 0, oeste = 0, norte = 0, leste = 0;
    static Caixa De(const std::vector<Coordenada>& pontos);
    Caixa Uniao(const Caixa& outra) const;
};

class PonteMapa;

class MapaControle : public QWidget {
    Q_OBJECT
public:
    explicit MapaControle(QWidget* parent = nullptr);
    ~MapaControle() override;

    // Tile address template ("{z}/{x}/{y}", "{s}", "{key}" as Leaflet takes them).
    void DefineMosaicos(const QString& modelo, const QString& chave, const QString& atribuicao = {});

    void AdicionaPino(int id, Coordenada local, const QString& rotulo, const QString& dica,
                      const QString& classe = {});
    void MovePino(int id, Coordenada local);
    void RotulaPino(int id, const QString& rotulo);
    void DicaPino(int id, const QString& dica);
    void RemovePino(int id);

    void AdicionaLinha(int id, const std::vector<Coordenada>& pontos, const QColor& cor, int largura,
                       const QString& dica);
    void MostraLinha(int id, bool visivel);
    void RemoveLinha(int id);

    // A dot by name (created on first use), its size in pixels.
    void Ponto(const QString& nome, Coordenada local, int tamanho, bool visivel);

    void Centraliza(Coordenada local, int zoom);
    void Enquadra(const Caixa& caixa);
    void Afasta();  // zooms out one step

    bool Pronto() const { return pronto_; }
    // What the page shows, as the JSON text of its state (for checks).
    void LeEstado(std::function<void(const QString&)> aoLer);
    QWebEngineView* Visao() const { return visao_; }

signals:
    void Carregado();
    void Pressionado(platform::mapa::Coordenada local);
    void Solto();
    // pino: the pin under the cursor, 0 over the map; posicao: in the control's coordinates.
    void MenuContexto(platform::mapa::Coordenada local, int pino, QPoint posicao);
    // The page tried to leave for another address (a link); it stayed.
    void NavegacaoRecusada(const QUrl& url);

private:
    friend class PonteMapa;
    void Envia(QString comandoJson);
    void Descarrega();
    void AoFicarPronto();

    QWebEngineView* visao_ = nullptr;
    QWebChannel* canal_ = nullptr;
    PonteMapa* ponte_ = nullptr;
    QStringList fila_;
    bool pronto_ = false;
    bool agendado_ = false;
};

// The object the page calls through the web channel.
class PonteMapa : public QObject {
    Q_OBJECT
public:
    explicit PonteMapa(MapaControle* dono) : QObject(dono), dono_(dono) {}
public slots:
    void pronta();
    void pressionado(double lat, double lon);
    void solto();
    void menuContexto(double lat, double lon, int pino, int x, int y);

private:
    MapaControle* dono_;
};

} // namespace platform::mapa
