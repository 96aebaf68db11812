// The route map against a map service on 127.0.0.1 that answers as the public
// ones write: tiles as PNG pictures, geocoding as Nominatim's JSON (numbers in
// texts, the bounding box as south, north, west, east) and routes as OSRM's
// route service (GeoJSON geometry, legs of steps with maneuvers, HTTP 400 with
// code and message for a refused route). The page is the real one, in the
// embedded browser; what it draws is read back from it.
#include "tests/support/PortaMorta.h"
#include "tests/support/ServidorLocal.h"
#include "client/freight/uMapasBing.h"
#include "client/freight/uCalculoOrcamento.h"
#include "client/freight/uPisosFrete.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <thread>

using namespace trandor;
using namespace trandor::client;
using platform::mapa::Coordenada;
using json = nlohmann::json;

namespace {

// The embedded browser runs without its sandbox here (tests run as root).
const bool kSemSandbox = [] {
    // Runs while the program's static data is initialized, so the variables are in the environment
    // before a test creates the embedded browser, which reads them when it starts.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    return true;
}();

// One plain tile of 256 by 256 pixels, encoded in memory, so no picture file is needed.
std::string Png()
{
    QImage img(256, 256, QImage::Format_RGB32);
    img.fill(QColor(230, 236, 220));
    QByteArray b;
    QBuffer buf(&b);
    // The buffer writes into b and must be open before save can write to it.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b.toStdString();
}

// Requests are answered on the server's own thread while the test thread runs the screen. That is
// why the counters and switches are atomic and why the handlers hold m_ while they touch the
// texts, lists and map.
class ServicoMapas {
public:
    ServicoMapas()
    {
        const std::string png = Png();
        // The three numbers of the path are zoom, column and row. The same picture answers them
        // all, since the tests look at the count and the key, not at the drawing.
        srv_.Get(R"(/tiles/(\d+)/(\d+)/(\d+)\.png)", [this, png](const httplib::Request& rq, httplib::Response& rs) {
            ++mosaicos;
            std::lock_guard<std::mutex> l(m_);
            chaveMosaico = rq.get_param_value("k");
            rs.set_content(png, "image/png");
        });
        srv_.Get("/search", [this](const httplib::Request& rq, httplib::Response& rs) {
            ++geocodificacoes;
            // Held to the end of the handler, as the search in locais further down needs it too.
            std::lock_guard<std::mutex> l(m_);
            buscas.push_back(rq.get_param_value("q"));
            chave = rq.get_param_value("key");
            // The text is recorded before this point, so a failed search is in buscas as well.
            if (falhaGeocodificacao) {
                rs.status = 500;
                rs.set_content(R"({"error":{"code":500,"message":"Internal Server Error"}})", "application/json");
                return;
            }
            // An unknown text is answered with an empty list and status 200: for the screen that
            // is "nothing found", not a failure.
            const auto it = locais.find(rq.get_param_value("q"));
            rs.set_content(it == locais.end() ? "[]" : it->second, "application/json");
        });
        // Repeats the asked latitude in the address. For a click at -22.9056 the text begins "Rua
        // -22.9056", which lets a test see that the address belongs to the clicked point.
        srv_.Get("/reverse", [this](const httplib::Request& rq, httplib::Response& rs) {
            ++reversos;
            rs.set_content(json{{"place_id", 1},
                                {"lat", rq.get_param_value("lat")},
                                {"lon", rq.get_param_value("lon")},
                                {"display_name", "Rua " + rq.get_param_value("lat") + ", Campinas, Brasil"}}
                               .dump(),
                           "application/json");
        });
        srv_.Get(R"(/route/v1/driving/(.+))", [this](const httplib::Request& rq, httplib::Response& rs) {
            ++rotas;
            std::lock_guard<std::mutex> l(m_);
            // Recorded before the refusal, so back() is the latest request whether it was answered
            // or refused.
            pontosRota.push_back(Pontos(rq.matches[1]));
            if (recusaRota) {
                rs.status = 400;
                rs.set_content(R"({"code":"NoRoute","message":"Impossible route between points"})", "application/json");
                return;
            }
            // Two alternatives: 100 km in 5400 s, which the screen writes as 1 h 30 min, and
            // 123.4567 km in 2400 s, which is 40 min.
            rs.set_content(Rotas(pontosRota.back(), {{100000, 5400}, {123456.7, 2400}}).dump(), "application/json");
        });
        // Takes one point, the destination, and answers two routes that end there. The first
        // starts half a degree north and has 50 km and 1800 s; the second starts one degree north
        // and has 100 km and 3600 s.
        srv_.Get(R"(/principais/(.+))", [this](const httplib::Request& rq, httplib::Response& rs) {
            ++principais;
            const auto destino = Pontos(rq.matches[1]).at(0);
            json r = {{"code", "Ok"}, {"routes", json::array()}};
            for (int n = 0; n < 2; ++n) {
                const std::vector<Coordenada> p = {{destino.lat + 0.5 * (n + 1), destino.lon - 0.5}, destino};
                r["routes"].push_back(Rotas(p, {{50000.0 * (n + 1), 1800.0 * (n + 1)}})["routes"][0]);
                // The name of the first step is what the screen shows as the hint of the road's
                // pin.
                r["routes"][n]["legs"][0]["steps"][0]["name"] = n == 0 ? "BR-116" : "SP-330";
            }
            rs.set_content(r.dump(), "application/json");
        });
        // Connections the browser keeps open must not hold up the stop.
        srv_.set_keep_alive_timeout(0);
        // Started last, once the handlers above are registered.
        porta = srv_.Inicia();
    }
    ~ServicoMapas()
    {
        // Stopped in the destructor's body, before the members go: the handlers use the mutex,
        // lists and counters, and m_, declared after srv_, would be destroyed ahead of it.
        srv_.Para();
    }

    platform::mapa::EnderecosMapa Enderecos() const
    {
        const QString b = "http://127.0.0.1:" + QString::number(porta);
        // Filled by position: tiles, search, reverse, routes, major roads, key. The tile address
        // carries the key as "k", while the search handler reads it from "key"; the tests check
        // both.
        return {b + "/tiles/{z}/{x}/{y}.png?k={key}", b + "/search", b + "/reverse", b + "/route/v1/driving",
                b + "/principais", "chave-do-mapa_1"};
    }

    static std::vector<Coordenada> Pontos(const std::string& texto)
    {
        std::vector<Coordenada> r;
        // The path has longitude first, as OSRM wants it, while Coordenada has latitude first.
        // "-47.06,-22.9;-46.63,-23.55" becomes {-22.9, -47.06} and {-23.55, -46.63}.
        for (const QString& p : QString::fromStdString(texto).split(';')) {
            const auto lonLat = p.split(',');
            r.push_back({lonLat.at(1).toDouble(), lonLat.at(0).toDouble()});
        }
        return r;
    }

    // An OSRM answer through the points: one leg between each two, each
    // starting a little beside its point (as a route snaps to the road).
    static json Rotas(const std::vector<Coordenada>& p, std::vector<std::pair<double, double>> alternativas)
    {
        // GeoJSON order, longitude before latitude.
        auto ll = [](Coordenada c) { return json::array({c.lon, c.lat}); };
        json r = {{"code", "Ok"}, {"routes", json::array()}, {"waypoints", json::array()}};
        for (const auto& [distancia, duracao] : alternativas) {
            json rota = {{"distance", distancia}, {"duration", duracao}, {"weight", duracao},
                         {"geometry", {{"type", "LineString"}, {"coordinates", json::array()}}}, {"legs", json::array()}};
            for (const Coordenada& c : p) rota["geometry"]["coordinates"].push_back(ll(c));
            // Written as i + 1 < size because size() is unsigned: with an empty list, size() - 1
            // would wrap round to a huge number.
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                // The two shifts differ so that a test can tell a pin moved to a leg's start
                // (+0.001) from one moved to a leg's end (+0.002).
                const Coordenada a{p[i].lat + 0.001, p[i].lon}, b{p[i + 1].lat + 0.002, p[i + 1].lon};
                // Distance and duration are shared equally among the legs: 100 km through three
                // points gives two legs of 50 km. Each leg has three steps, depart, turn right and
                // arrive, so a route of two points fills the itinerary with three lines.
                rota["legs"].push_back(
                    {{"distance", distancia / (p.size() - 1)},
                     {"duration", duracao / (p.size() - 1)},
                     {"summary", ""},
                     {"steps",
                      {{{"name", "Rua Um"}, {"distance", 10.0}, {"maneuver", {{"type", "depart"}, {"location", ll(a)}, {"bearing_after", 90}}}},
                       {{"name", "Rodovia Anhanguera"}, {"distance", 10.0},
                        {"maneuver", {{"type", "turn"}, {"modifier", "right"}, {"location", ll({a.lat + 0.1, a.lon})}}}},
                       {{"name", ""}, {"distance", 0.0}, {"maneuver", {{"type", "arrive"}, {"location", ll(b)}}}}}}});
            }
            r["routes"].push_back(rota);
        }
        return r;
    }

    // Written by the server's thread and read by the test's, hence atomic.
    std::atomic<int> mosaicos{0}, geocodificacoes{0}, reversos{0}, rotas{0}, principais{0};
    // Switched on in the middle of a test; they take effect from the next request.
    std::atomic<bool> recusaRota{false}, falhaGeocodificacao{false};
    // Search text to the complete JSON answer. A test fills it before the click that searches.
    std::map<std::string, std::string> locais;
    // One list of points for each route request, in order of arrival.
    std::vector<std::vector<Coordenada>> pontosRota;
    std::vector<std::string> buscas;
    std::string chave, chaveMosaico;
    int porta = 0;

private:
    trandor::test::ServidorLocal srv_;
    std::mutex m_;
};

// Gives each test a new service and a new screen whose page has finished loading, with message
// boxes recorded by dialogos. Pins are added through the context menu's own actions, and results
// are read both from the screen's members and from the page, which is asked for what it draws.
class MapasBing : public ::testing::Test {
protected:
    void SetUp() override
    {
        tela = std::make_unique<TfMapasBing>(servico.Enderecos());
        // The spy is connected before show, so that the loading signal cannot be missed.
        QSignalSpy pronto(tela->dxMapControl1, &platform::mapa::MapaControle::Carregado);
        tela->show();
        ASSERT_TRUE(pronto.wait(30000)) << "a página do mapa não carregou";
    }

    // What the page draws.
    json Estado()
    {
        // The page answers through a callback, so a local event loop runs until the text arrives
        // or ten seconds pass. After a timeout the text is still empty and json::parse throws,
        // which fails the test instead of hanging it.
        QString texto;
        QEventLoop laco;
        tela->dxMapControl1->LeEstado([&](const QString& s) {
            texto = s;
            laco.quit();
        });
        QTimer::singleShot(10000, &laco, &QEventLoop::quit);
        laco.exec();
        return json::parse(texto.toStdString());
    }

    std::vector<std::string> RotulosNaPagina()
    {
        std::vector<std::pair<int, std::string>> p;
        const json e = Estado();
        // The page may list pins in any order; sorting the pairs puts the labels in the order of
        // the pin ids.
        for (const json& x : e["pinos"]) p.emplace_back(x["id"].get<int>(), x["rotulo"].get<std::string>());
        std::sort(p.begin(), p.end());
        std::vector<std::string> r;
        for (auto& [id, rotulo] : p) r.push_back(rotulo);
        return r;
    }

    // A menu item run at a map point (over the pin `pino`, 0: over the map).
    void NoMenu(Coordenada c, int pino, QAction* acao)
    {
        // PreparaMenu decides which items are shown and enabled and sets the point and pin that
        // the triggered action then works on, so it has to come first. A failed ASSERT leaves this
        // helper, not the test that called it.
        tela->PreparaMenu(c, pino);
        ASSERT_TRUE(acao->isVisible() && acao->isEnabled()) << acao->text().toStdString();
        acao->trigger();
    }

    // Runs the action and waits for the route answer.
    void NoMenuComRota(Coordenada c, int pino, QAction* acao)
    {
        // Connected before the action. wait counts a signal that arrives while it is waiting, so
        // the screen has to report the answer through the event loop. Refused and unreachable
        // routes are waited for in the same way, not just successful ones.
        QSignalSpy rota(tela.get(), &TfMapasBing::RotasRecebidas);
        NoMenu(c, pino, acao);
        ASSERT_TRUE(rota.wait(10000));
    }

    static QStringList Itens(QComboBox* c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    }

    // Members are destroyed in reverse order: the screen goes first, while the service and the
    // dialog recorder it may still use exist.
    ServicoMapas servico;
    client::test::DialogosTeste dialogos;
    std::unique_ptr<TfMapasBing> tela;
    // Latitude first, then longitude.
    const Coordenada campinas{-22.9056, -47.0608}, saoPaulo{-23.5505, -46.6333}, jundiai{-23.1857, -46.8978};
};

TEST_F(MapasBing, PinsLabelledInRouteOrderARouteWithItsFreightAndADeletedPointRelabels)
{
    // The three choices count differently: categories start at 0, load types and axle columns at
    // 1. Column 4 is 5 axles, since the columns start with 2 axles.
    tela->iCategoria = 0;  // A
    tela->iTipoCarga = 5;  // 05 - Carga Geral
    tela->iNumEixos = 4;   // 5 axles

    // One point: labelled A, its address asked, no route asked and no line.
    QSignalSpy endereco(tela.get(), &TfMapasBing::EnderecoRecebido);
    // With no point on the map an origin is all that can be added: there is none to change, and no
    // pin under the click to delete.
    tela->PreparaMenu(campinas, 0);
    EXPECT_TRUE(tela->actAddStartPoint->isVisible());
    EXPECT_FALSE(tela->actAddEndPoint->isEnabled());
    EXPECT_FALSE(tela->actChangeStartPoint->isVisible());
    EXPECT_FALSE(tela->actDeletePoint->isEnabled());
    NoMenu(campinas, 0, tela->actAddStartPoint);
    ASSERT_TRUE(endereco.wait(10000));
    EXPECT_EQ(tela->RotulosRota(), QStringList({"A"}));
    // The latitude in the text shows that the address asked for was that of the clicked point.
    EXPECT_TRUE(tela->FAddedItemAddress.startsWith("Rua -22.9056"));
    EXPECT_EQ(servico.rotas, 0);
    EXPECT_TRUE(tela->FRoutes.empty());
    EXPECT_EQ(RotulosNaPagina(), std::vector<std::string>({"A"}));
    EXPECT_TRUE(Estado()["linhas"].empty());

    // A second point: the route with its two alternatives, the first chosen.
    tela->PreparaMenu(saoPaulo, 0);
    // With an origin in place the menu offers to change it instead of adding another.
    EXPECT_FALSE(tela->actAddStartPoint->isVisible());
    EXPECT_TRUE(tela->actChangeStartPoint->isVisible());
    NoMenuComRota(saoPaulo, 0, tela->actAddEndPoint);
    ASSERT_EQ(servico.rotas, 1);
    ASSERT_EQ(servico.pontosRota.back().size(), 2u);
    // Points are sent in route order, origin first. The tolerance leaves room for the digits
    // written into the request's path.
    EXPECT_NEAR(servico.pontosRota.back()[0].lat, campinas.lat, 1e-6);
    EXPECT_NEAR(servico.pontosRota.back()[1].lon, saoPaulo.lon, 1e-6);
    EXPECT_EQ(Itens(tela->cxComboBox1), QStringList({"Rota 1", "Rota 2"}));
    EXPECT_EQ(tela->Lb_Total->text(), "Total de KM: 100,00 km");
    EXPECT_EQ(tela->cKm_Verif, Currency::fromInt(100));
    // 100 km × 5.3195 + 459.36 = 991.31, with the coefficients of general cargo and 5 axles.
    EXPECT_EQ(tela->Valor_Frete, *Currency::parseDot("991.31"));
    EXPECT_EQ(tela->Lb_Frete->text(), "Frete R$: 991,31");
    EXPECT_EQ(tela->cxListBox1->count(), 3);
    // Built from the maneuver's type and modifier and the street name; the arrival step has no
    // name and gives a fixed sentence.
    EXPECT_EQ(tela->cxListBox1->item(1)->text(), "Vire à direita na Rodovia Anhanguera");
    EXPECT_EQ(tela->cxListBox1->item(2)->text(), "Chegada ao destino");
    // The points moved to where the legs start and end.
    EXPECT_NEAR(tela->Pinos.at(tela->FRoutePins[0]).local.lat, campinas.lat + 0.001, 1e-9);
    // The end of the leg, 0.002 of a degree from the place the user clicked.
    EXPECT_NEAR(tela->Pinos.at(tela->FRoutePins[1]).local.lat, saoPaulo.lat + 0.002, 1e-9);
    {
        const json e = Estado();
        // Both alternatives are drawn, and the one not chosen is hidden rather than removed.
        ASSERT_EQ(e["linhas"].size(), 2u);
        int visiveis = 0;
        for (const json& l : e["linhas"]) visiveis += l["visivel"].get<bool>();
        EXPECT_EQ(visiveis, 1);
        // A set, as the order in which the page lists its lines does not matter here.
        std::set<std::string> dicas;
        for (const json& l : e["linhas"]) dicas.insert(l["dica"].get<std::string>());
        EXPECT_EQ(dicas, (std::set<std::string>{"Distancia: 100,00 km, Tempo de Viagem: 1 h 30 min",
                                                 "Distancia: 123,46 km, Tempo de Viagem: 40 min"}));
    }

    // The second alternative chosen: its distance, freight and line.
    emit tela->cxComboBox1->activated(1);
    EXPECT_EQ(tela->Lb_Total->text(), "Total de KM: 123,46 km");
    // 123456.7 m is kept as 123.4567 km; the two decimals are for the label alone.
    EXPECT_EQ(tela->cKm_Verif, *Currency::parseDot("123.4567"));
    // The column counts from 0 here, so the screen's 4 becomes 3. The product is rounded to four
    // decimals before the fixed part is added: 123.4567 × 5.3195 = 656.7279, plus 459.36 gives
    // 1116.0879.
    const TPisoFreteCelula cel = TPisosFrete::Celula(0, 5, 3);
    EXPECT_EQ(tela->Valor_Frete, ProdutoDecimal({*Currency::parseDot("123.4567"), cel.CoeficienteDeslocamento}) +
                                     cel.CoeficienteCargaDescarga);

    // An itinerary step shows the maneuver dot there.
    tela->cxListBox1->setCurrentRow(1);
    {
        // Choosing the step also brings the map close, to zoom 17.
        const json e = Estado();
        EXPECT_TRUE(e["pontos"]["miManeuverPoint"]["visivel"].get<bool>());
        EXPECT_EQ(e["zoom"].get<int>(), 17);
    }

    // A third point: C.
    NoMenuComRota(jundiai, 0, tela->actAddEndPoint);
    EXPECT_EQ(tela->RotulosRota(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(RotulosNaPagina(), std::vector<std::string>({"A", "B", "C"}));
    EXPECT_EQ(servico.pontosRota.back().size(), 3u);

    // Deleting B relabels from A and asks the route again.
    const int b = tela->FRoutePins[1];
    // A point in the middle of the route can become either end, so both items show; over a pin the
    // item that adds an origin is hidden.
    tela->PreparaMenu(tela->Pinos.at(b).local, b);
    EXPECT_TRUE(tela->actSetAsStartPoint->isVisible());
    EXPECT_TRUE(tela->actSetAsEndPoint->isVisible());
    EXPECT_FALSE(tela->actAddStartPoint->isVisible());
    NoMenuComRota(tela->Pinos.at(b).local, b, tela->actDeletePoint);
    EXPECT_EQ(tela->RotulosRota(), QStringList({"A", "B"}));
    EXPECT_EQ(RotulosNaPagina(), std::vector<std::string>({"A", "B"}));
    EXPECT_EQ(servico.pontosRota.back().size(), 2u);
    // The request uses the pin where the previous route had moved it, 0.002 beyond the click on
    // Jundiaí.
    EXPECT_NEAR(servico.pontosRota.back()[1].lat, jundiai.lat + 0.002, 1e-6);

    // Deleting one more leaves one point: no route asked, no line left.
    const int rotasAntes = servico.rotas;
    // Taken from FRoutePins again, because the deletion above changed its positions.
    const int ultimo = tela->FRoutePins[1];
    NoMenu(tela->Pinos.at(ultimo).local, ultimo, tela->actDeletePoint);
    EXPECT_EQ(tela->RotulosRota(), QStringList({"A"}));
    EXPECT_TRUE(tela->FRoutes.empty());
    EXPECT_TRUE(Estado()["linhas"].empty());
    EXPECT_EQ(servico.rotas, rotasAntes);

    // The tiles came from the tile address, with the key in its place.
    EXPECT_GT(servico.mosaicos, 0);
    // The {key} of the tile address was replaced by the configured key.
    EXPECT_EQ(servico.chaveMosaico, "chave-do-mapa_1");
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(MapasBing, FreightOfTheChosenRouteByTheTableCell)
{
    NoMenu(campinas, 0, tela->actAddStartPoint);
    NoMenuComRota(saoPaulo, 0, tela->actAddEndPoint);
    // A cell the tables leave at zero, for the same category and load type.
    int zeroCategoria = -1, zeroLinha = 0, zeroColuna = 0;
    // Each loop also tests zeroCategoria, so the first cell found ends all three. Celula takes the
    // column from 0, hence c - 1, while c itself is kept because the screen's iNumEixos counts
    // from 1.
    for (int k = 0; k < TPisosFrete::QtdCategorias && zeroCategoria < 0; ++k)
        for (int l = 1; l <= TPisosFrete::QtdLinhas && zeroCategoria < 0; ++l)
            for (int c = 1; c <= TPisosFrete::QtdColunas && zeroCategoria < 0; ++c)
                if (TPisosFrete::Celula(k, l, c - 1).CoeficienteDeslocamento == Currency())
                    zeroCategoria = k, zeroLinha = l, zeroColuna = c;
    struct Caso {
        int categoria, linha, coluna;
        const char* frete;
        const char* texto;
    };
    // Categories run from 0 to 3, so 4 is one past the end, as are row 13 and column 8. Such a
    // choice gives zero freight rather than an error.
    std::vector<Caso> casos = {
        {0, 5, 4, "991.31", "Frete R$: 991,31"},  // A, general cargo, 5 axles, 100 km
        {4, 5, 4, "0", "Frete R$: 0,00"},         // no such category
        {0, 13, 4, "0", "Frete R$: 0,00"},        // no such row
        {0, 5, 8, "0", "Frete R$: 0,00"},         // no such column
    };
    // Checked before use, as -1 would otherwise be tried as a category.
    ASSERT_GE(zeroCategoria, 0) << "as tabelas não têm célula zerada";
    casos.push_back({zeroCategoria, zeroLinha, zeroColuna, "0", "Frete R$: 0,00"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.categoria) + "/" + std::to_string(c.linha) + "/" + std::to_string(c.coluna));
        tela->iCategoria = c.categoria;
        tela->iTipoCarga = c.linha;
        tela->iNumEixos = c.coluna;
        // Qt emits activated for a choice by the user and not for one made in code, so the test
        // emits it. The 100 km route stays the same and the freight is worked out again from the
        // new indexes.
        emit tela->cxComboBox1->activated(0);
        EXPECT_EQ(tela->Valor_Frete, *Currency::parseDot(c.frete));
        EXPECT_EQ(tela->Lb_Frete->text(), c.texto);
    }
}

TEST_F(MapasBing, ARefusedRouteShowsTheServiceErrorAndChangesNothing)
{
    // iCategoria is not set here: the 991.31 expected at the end relies on the screen starting
    // with category 0.
    tela->iTipoCarga = 5;
    tela->iNumEixos = 4;
    NoMenu(campinas, 0, tela->actAddStartPoint);
    NoMenuComRota(saoPaulo, 0, tela->actAddEndPoint);
    // Kept to compare after the refusal.
    const QString total = tela->Lb_Total->text(), frete = tela->Lb_Frete->text();
    servico.recusaRota = true;
    NoMenuComRota(jundiai, 0, tela->actAddEndPoint);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_NE(dialogos.ultimaCaixa().find("Impossible route between points"), std::string::npos);
    // The refusal concerns the route alone: the third pin stays and keeps its label. The route
    // response is emptied, while the distance and freight of the last good route remain on show.
    EXPECT_EQ(tela->RotulosRota(), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(tela->FRouteDataServiceResponse.has_value());
    EXPECT_EQ(tela->Lb_Total->text(), total);
    EXPECT_EQ(tela->Lb_Frete->text(), frete);
    EXPECT_EQ(tela->Valor_Frete, *Currency::parseDot("991.31"));
}

TEST_F(MapasBing, OriginAndDestinationByAddress)
{
    // Coordinates come as texts, and display_name becomes the pin's hint.
    servico.locais["Campinas, SP"] = json::array({{{"place_id", 11}, {"lat", "-22.9056"}, {"lon", "-47.0608"},
                                                   {"display_name", "Campinas, São Paulo, Brasil"},
                                                   {"boundingbox", {"-23.0", "-22.8", "-47.2", "-46.9"}}}})
                                         .dump();
    // The "&" and the accents have to be encoded in the request. Left raw, the "&" would end the
    // parameter q, and the text would match neither this entry nor the list checked below.
    servico.locais["São Paulo & Região"] = json::array({{{"place_id", 12}, {"lat", "-23.5505"}, {"lon", "-46.6333"},
                                                        {"display_name", "São Paulo, Brasil"},
                                                        {"boundingbox", {"-24.0", "-23.3", "-46.9", "-46.3"}}}})
                                               .dump();
    tela->Ed_Origem->setText("Campinas, SP");
    tela->Ed_Destino->setText("São Paulo & Região");
    QSignalSpy locais(tela.get(), &TfMapasBing::LocaisRecebidos);
    // Both spies are in place before the click, because the two searches and the route request all
    // follow from it.
    QSignalSpy rota(tela.get(), &TfMapasBing::RotasRecebidas);
    tela->BtCalcularDistancia->click();
    ASSERT_TRUE(rota.wait(10000));
    // Both places have been answered by the time the route arrives.
    EXPECT_EQ(locais.count(), 2);
    EXPECT_EQ(servico.buscas, (std::vector<std::string>{"Campinas, SP", "São Paulo & Região"}));
    EXPECT_EQ(servico.chave, "chave-do-mapa_1");
    EXPECT_EQ(tela->RotulosRota(), QStringList({"A", "B"}));
    EXPECT_EQ(tela->Pinos.at(tela->FRoutePins[0]).dica, "Campinas, São Paulo, Brasil");
    EXPECT_EQ(tela->Pinos.at(tela->FRoutePins[1]).dica, "São Paulo, Brasil");
    // Places found by search are route points as well, in the same order.
    EXPECT_EQ(tela->FSearchPins, tela->FRoutePins);
    ASSERT_FALSE(servico.pontosRota.empty());
    EXPECT_NEAR(servico.pontosRota.back().front().lat, -22.9056, 1e-6);
    EXPECT_EQ(tela->Lb_Total->text(), "Total de KM: 100,00 km");

    // A text the service does not know places nothing; a failing service says why.
    tela->Ed_Origem->setText("Lugar Nenhum");
    // With no destination text there is one search, so waiting for one more LocaisRecebidos is
    // enough.
    tela->Ed_Destino->clear();
    tela->BtCalcularDistancia->click();
    ASSERT_TRUE(locais.wait(10000));
    // The pins of the earlier search are gone too, not just the new place missing.
    EXPECT_TRUE(tela->FRoutePins.empty());
    EXPECT_TRUE(dialogos.caixas.empty());
    servico.falhaGeocodificacao = true;
    tela->BtCalcularDistancia->click();
    ASSERT_TRUE(locais.wait(10000));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_NE(dialogos.ultimaCaixa().find("HTTP 500: Internal Server Error"), std::string::npos);
}

TEST_F(MapasBing, RoutesFromTheMajorRoads)
{
    NoMenuComRota(campinas, 0, tela->actRouteFromMajorRoads);
    EXPECT_EQ(servico.principais, 1);
    // The clicked place is A, and each route runs from a road point, B or C, to it.
    EXPECT_EQ(Itens(tela->cxComboBox1), QStringList({"Rota B-A", "Rota C-A"}));
    // The clicked place first, then one pin for each of the two roads.
    ASSERT_EQ(tela->FMajorRoadPins.size(), 3u);
    EXPECT_EQ(tela->Pinos.at(tela->FMajorRoadPins[1]).dica, "BR-116");
    EXPECT_EQ(tela->Pinos.at(tela->FMajorRoadPins[2]).rotulo, "C");
    EXPECT_EQ(tela->Lb_Total->text(), "Total de KM: 50,00 km");
    // A major-road point is not deleted; it can become the origin of a route.
    const int c = tela->FMajorRoadPins[2];
    tela->PreparaMenu(tela->Pinos.at(c).local, c);
    EXPECT_FALSE(tela->actDeletePoint->isEnabled());
    EXPECT_TRUE(tela->actSetAsStartPoint->isVisible());
    tela->actSetAsStartPoint->trigger();
    // The same pin id moves from one list to the other: the point is reused, relabelled from C to
    // A, and the other pins disappear.
    EXPECT_EQ(tela->FRoutePins, std::vector<int>({c}));
    EXPECT_TRUE(tela->FMajorRoadPins.empty());
    EXPECT_EQ(RotulosNaPagina(), std::vector<std::string>({"A"}));
    // Showing everything with a single point left must raise no message.
    tela->BtMostrarTodos->click();
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(MapasBing, AnUnreachableOrUnsetServiceSaysSoWithoutTheKey)
{
    // A copy with two addresses altered: routes lead to a port where nothing answers, and the
    // address for major roads is empty.
    auto e = servico.Enderecos();
    trandor::test::PortaMorta morta;
    e.rotas = QString("http://127.0.0.1:%1/route/v1/driving").arg(morta.porta());
    e.rotasPrincipais.clear();
    // Replaces the screen made in SetUp. This one is neither shown nor waited for, so the checks
    // below read the screen's own members and messages and not the page.
    tela = std::make_unique<TfMapasBing>(e);
    NoMenu(campinas, 0, tela->actAddStartPoint);
    NoMenuComRota(saoPaulo, 0, tela->actAddEndPoint);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    // The message quotes the address up to the slash before the points, enough to tell which
    // service failed, and the next check makes sure the key is not in it.
    EXPECT_NE(dialogos.ultimaCaixa().find("Não foi possível acessar o serviço de mapas (" + e.rotas.toStdString() + "/"),
              std::string::npos)
        << dialogos.ultimaCaixa();
    EXPECT_EQ(dialogos.ultimaCaixa().find("chave-do-mapa"), std::string::npos);
    EXPECT_EQ(tela->RotulosRota(), QStringList({"A", "B"}));
    NoMenuComRota(campinas, 0, tela->actRouteFromMajorRoads);
    // With an empty address the screen still reports RotasRecebidas, which is what the wait inside
    // NoMenuComRota depends on.
    EXPECT_EQ(dialogos.ultimaCaixa(), "O endereço do serviço de mapas não está configurado.");
    EXPECT_TRUE(tela->cxComboBox1->count() == 0);
}

TEST_F(MapasBing, ThePageDoesNotNavigateAway)
{
    QSignalSpy recusada(tela->dxMapControl1, &platform::mapa::MapaControle::NavegacaoRecusada);
    // The page itself tries to leave for an address that exists on the test service, so a request
    // that got through would be counted.
    tela->dxMapControl1->Visao()->page()->runJavaScript(
        QString("location.href = 'http://127.0.0.1:%1/search?q=fora';").arg(servico.porta));
    ASSERT_TRUE(recusada.wait(10000));
    NoMenu(campinas, 0, tela->actAddStartPoint);
    // The pin is drawn by the map page's script, so this also shows that the page is still there
    // and working.
    EXPECT_EQ(RotulosNaPagina(), std::vector<std::string>({"A"}));
    EXPECT_EQ(tela->dxMapControl1->Visao()->url().toString(), "qrc:/mapa/mapa.html");
    // The counter at zero shows the refused address was never requested, not merely that it was
    // not displayed.
    EXPECT_EQ(servico.geocodificacoes, 0);
}

TEST_F(MapasBing, ARightClickOnTheMapOrOnAPinReachesTheScreen)
{
    tela->resize(1100, 700);
    // The web view draws and takes input in an inner widget, its focus proxy; a simulated click
    // sent to the view itself would not reach the page.
    QWidget* alvo = tela->dxMapControl1->Visao()->focusProxy();
    ASSERT_NE(alvo, nullptr);
    QSignalSpy menu(tela->dxMapControl1, &platform::mapa::MapaControle::MenuContexto);
    const QPoint meio = alvo->rect().center();
    QTest::mouseClick(alvo, Qt::RightButton, {}, meio);
    ASSERT_TRUE(menu.wait(10000));
    // The signal's arguments are the map point and the pin under the mouse, 0 when there is none.
    EXPECT_EQ(menu.last().at(1).toInt(), 0);
    EXPECT_TRUE(tela->MenuMapa->isVisible());
    EXPECT_TRUE(tela->actAddStartPoint->isVisible());
    // An open menu would take the next click, so it is closed each time before the mouse is used
    // again.
    tela->MenuMapa->hide();
    // The origin goes where the user clicked; a right click on it names the pin.
    QSignalSpy endereco(tela.get(), &TfMapasBing::EnderecoRecebido);
    // Triggered without PreparaMenu, since the real click has already prepared the menu with its
    // point.
    tela->actAddStartPoint->trigger();
    ASSERT_TRUE(endereco.wait(10000));
    ASSERT_EQ(tela->FRoutePins.size(), 1u);
    const auto clicado = menu.last().at(0).value<Coordenada>();
    // Compared exactly: with a single point no route is asked, so nothing moves the pin from where
    // the click was.
    EXPECT_EQ(tela->Pinos.at(tela->FRoutePins[0]).local, clicado);
    // The pin is drawn once the page ran its command and painted the next
    // frame: until then a click there still lands on the map.
    ASSERT_EQ(RotulosNaPagina(), std::vector<std::string>({"A"}));
    int pino = 0;
    // At most 50 clicks, ending at the first that names a pin. If none does, pino stays 0 and the
    // comparison after the loop fails.
    for (int tentativa = 0; tentativa < 50 && pino == 0; ++tentativa) {
        tela->MenuMapa->hide();
        // y grows downwards, so this clicks 12 pixels above the point, on the body of the pin.
        QTest::mouseClick(alvo, Qt::RightButton, {}, meio + QPoint(0, -12));
        ASSERT_TRUE(menu.wait(10000));
        pino = menu.last().at(1).toInt();
    }
    EXPECT_EQ(pino, tela->FRoutePins[0]);
    EXPECT_TRUE(tela->actDeletePoint->isEnabled());
    // The pin is already the origin, so the menu does not offer to make it one.
    EXPECT_FALSE(tela->actSetAsStartPoint->isVisible());
    tela->MenuMapa->hide();
}

} // namespace
