/*
 * Drives a map that lives in a web page inside the widget. Each public call becomes a small JSON
 * command put in a queue; the queue goes to the page as one script call, in the order given, once
 * the page has reported that it is ready. In the other direction the page calls the bridge object
 * over the web channel, and the bridge turns those calls into the widget's signals. Commands may
 * therefore be given right after construction: they wait until the page can take them.
 */
#include "platform/mapa/MapaControle.h"

#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform::mapa {

namespace {

using json = nlohmann::json;

const QUrl kPagina(QStringLiteral("qrc:/mapa/mapa.html"));

json ParLatLon(Coordenada c) { return json::array({c.lat, c.lon}); }

} // namespace

// The map page stays: links of the page (the attribution's) do not take the
// view anywhere else, and it opens no windows.
class PaginaMapa : public QWebEnginePage {
public:
    PaginaMapa(MapaControle* dono, QObject* parent) : QWebEnginePage(parent), dono_(dono) {}

protected:
    // Only the main frame is held to the map page; frames inside it load freely. A refused address
    // is signalled, so the program can decide what to do with it.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool principal) override
    {
        if (!principal || url == kPagina) return true;
        emit dono_->NavegacaoRecusada(url);
        return false;
    }

private:
    MapaControle* dono_;
};

Caixa Caixa::De(const std::vector<Coordenada>& pontos)
{
    Caixa c;
    if (pontos.empty()) return c;
    // Starts from the first point, not from zero: with latitudes -23 and -22 alone, a zero start
    // would leave `norte` at 0 instead of -22.
    c.sul = c.norte = pontos.front().lat;
    c.oeste = c.leste = pontos.front().lon;
    for (const Coordenada& p : pontos) {
        c.sul = std::min(c.sul, p.lat);
        c.norte = std::max(c.norte, p.lat);
        c.oeste = std::min(c.oeste, p.lon);
        c.leste = std::max(c.leste, p.lon);
    }
    return c;
}

Caixa Caixa::Uniao(const Caixa& o) const
{
    // The values follow the order of the fields: sul, oeste, norte, leste.
    return {std::min(sul, o.sul), std::min(oeste, o.oeste), std::max(norte, o.norte), std::max(leste, o.leste)};
}

MapaControle::MapaControle(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    visao_ = new QWebEngineView(this);
    visao_->setObjectName("VisaoMapa");
    // The program shows its own menu; the browser's is never offered.
    visao_->setContextMenuPolicy(Qt::NoContextMenu);
    l->addWidget(visao_);
    // The page is replaced before the channel is set, because the channel belongs to the page and
    // not to the view. The view, as parent, owns the page.
    visao_->setPage(new PaginaMapa(this, visao_));
    ponte_ = new PonteMapa(this);
    canal_ = new QWebChannel(this);
    canal_->registerObject(QStringLiteral("ponte"), ponte_);
    visao_->page()->setWebChannel(canal_);
    // Loading comes last, so the bridge is already registered as "ponte" when the page's scripts
    // look for it.
    visao_->load(kPagina);
}

MapaControle::~MapaControle() = default;

void MapaControle::Envia(QString comando)
{
    // Before the page is ready commands only pile up here; AoFicarPronto() sends them.
    fila_.push_back(std::move(comando));
    // Commands given in one turn of the event loop go to the page together.
    if (pronto_ && !agendado_) {
        agendado_ = true;
        // With `this` as context the timer's call is dropped if the widget is destroyed first.
        QTimer::singleShot(0, this, [this] { Descarrega(); });
    }
}

void MapaControle::Descarrega()
{
    agendado_ = false;
    // The queue can be empty here, when LeEstado() sent it ahead of the timer.
    if (!pronto_ || fila_.isEmpty()) return;
    // Each entry is already JSON text, so joining with commas gives a script array, such as
    // mapaComando([{"op":"removePino","id":7},{"op":"removeLinha","id":2}]);
    QString script = QStringLiteral("mapaComando([") + fila_.join(',') + QStringLiteral("]);");
    fila_.clear();
    visao_->page()->runJavaScript(script);
}

void MapaControle::AoFicarPronto()
{
    pronto_ = true;
    Descarrega();
    emit Carregado();
}

void MapaControle::LeEstado(std::function<void(const QString&)> aoLer)
{
    // Sends what is queued first, so the state read on a ready page includes the commands given
    // before this call. The answer arrives later, through the callback, and whatever it captures
    // must still exist then.
    Descarrega();
    visao_->page()->runJavaScript(QStringLiteral("mapaEstado()"),
                                  [aoLer = std::move(aoLer)](const QVariant& v) { aoLer(v.toString()); });
}

// dump() quotes and escapes every text, so quotes or line breaks in a label cannot end the
// script's string early. It throws on invalid UTF-8, hence the conversion through U8().
static QString Texto(const json& j) { return QString::fromStdString(j.dump()); }
static std::string U8(const QString& s) { return s.toStdString(); }

// The key alone is percent-encoded, so "a+b" reaches the page as "a%2Bb"; the other two texts go
// as they are.
void MapaControle::DefineMosaicos(const QString& modelo, const QString& chave, const QString& atribuicao)
{
    Envia(Texto({{"op", "mosaicos"},
                 {"modelo", U8(modelo)},
                 {"chave", QString::fromUtf8(QUrl::toPercentEncoding(chave)).toStdString()},
                 {"atribuicao", U8(atribuicao)}}));
}

// `id` is chosen by the caller and is what the later move, label, hint and remove commands refer
// to; it is passed on without a check for repeats.
void MapaControle::AdicionaPino(int id, Coordenada c, const QString& rotulo, const QString& dica, const QString& classe)
{
    Envia(Texto({{"op", "pino"}, {"id", id}, {"lat", c.lat}, {"lon", c.lon}, {"rotulo", U8(rotulo)},
                 {"dica", U8(dica)}, {"classe", U8(classe)}}));
}

void MapaControle::MovePino(int id, Coordenada c) { Envia(Texto({{"op", "movePino"}, {"id", id}, {"lat", c.lat}, {"lon", c.lon}})); }
void MapaControle::RotulaPino(int id, const QString& r) { Envia(Texto({{"op", "rotulo"}, {"id", id}, {"texto", U8(r)}})); }
void MapaControle::DicaPino(int id, const QString& d) { Envia(Texto({{"op", "dica"}, {"id", id}, {"texto", U8(d)}})); }
void MapaControle::RemovePino(int id) { Envia(Texto({{"op", "removePino"}, {"id", id}})); }

void MapaControle::AdicionaLinha(int id, const std::vector<Coordenada>& pontos, const QColor& cor, int largura,
                                 const QString& dica)
{
    json p = json::array();
    for (const Coordenada& c : pontos) p.push_back(ParLatLon(c));
    // HexRgb leaves out the alpha, which travels apart as the opacity: red with alpha 128 gives
    // "#ff0000" and about 0.5.
    Envia(Texto({{"op", "linha"}, {"id", id}, {"pontos", std::move(p)}, {"cor", U8(cor.name(QColor::HexRgb))},
                 {"opacidade", cor.alphaF()}, {"largura", largura}, {"dica", U8(dica)}}));
}

void MapaControle::MostraLinha(int id, bool v) { Envia(Texto({{"op", "mostraLinha"}, {"id", id}, {"visivel", v}})); }
void MapaControle::RemoveLinha(int id) { Envia(Texto({{"op", "removeLinha"}, {"id", id}})); }

void MapaControle::Ponto(const QString& nome, Coordenada c, int tamanho, bool visivel)
{
    Envia(Texto({{"op", "ponto"}, {"nome", U8(nome)}, {"lat", c.lat}, {"lon", c.lon}, {"tamanho", tamanho},
                 {"visivel", visivel}}));
}

void MapaControle::Centraliza(Coordenada c, int zoom) { Envia(Texto({{"op", "centraliza"}, {"lat", c.lat}, {"lon", c.lon}, {"zoom", zoom}})); }

void MapaControle::Enquadra(const Caixa& c)
{
    Envia(Texto({{"op", "enquadra"}, {"sul", c.sul}, {"oeste", c.oeste}, {"norte", c.norte}, {"leste", c.leste}}));
}

void MapaControle::Afasta() { Envia(Texto({{"op", "afasta"}})); }

// Called by the page when its scripts are set up; until then no command leaves the queue.
void PonteMapa::pronta() { dono_->AoFicarPronto(); }
void PonteMapa::pressionado(double lat, double lon) { emit dono_->Pressionado({lat, lon}); }
void PonteMapa::solto() { emit dono_->Solto(); }
void PonteMapa::menuContexto(double lat, double lon, int pino, int x, int y)
{
    // The page gives x and y relative to the web view; they are mapped to the widget, so receivers
    // can place a menu from the widget's own coordinates.
    emit dono_->MenuContexto({lat, lon}, pino, dono_->visao_->mapTo(dono_, QPoint(x, y)));
}

} // namespace platform::mapa
