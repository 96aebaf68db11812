// TfMapasBing ("Mapas"): the route map. The user places an origin and further
// route points on the map through its context menu (or types an origin and a
// destination address); the map service gives the driving route with its
// alternatives, and the screen shows the route lines, the itinerary, the total
// distance and the freight of the minimum-freight tables for the chosen route.
// The opener sets the freight inputs (category 0..3, load-type row 1..12,
// axle column 1..7) before showing it and reads the outputs afterwards.
//
// The map service's addresses and key are settings of "ArqLogin.ini",
// section "MAPAS": URL_MOSAICOS (tile template), URL_GEOCODIFICACAO,
// URL_GEOCODIFICACAO_REVERSA, URL_ROTAS, URL_ROTAS_ESTRADAS_PRINCIPAIS,
// CHAVE_ACESSO and ATRIBUICAO_MOSAICOS.
#pragma once
#include "client/freight/uMapas.h"
#include "common/Currency.h"
#include "platform/mapa/ServicosMapa.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace trandor::client {

// The map service's settings, with the public services' addresses as defaults.
platform::mapa::EnderecosMapa EnderecosMapaConfigurados();

class TfMapasBing : public TfMapas {
    Q_OBJECT
public:
    using Coordenada = platform::mapa::Coordenada;

    explicit TfMapasBing(QWidget* parent = nullptr);
    TfMapasBing(const platform::mapa::EnderecosMapa& servicos, QWidget* parent = nullptr);
    ~TfMapasBing() override;

    struct TPino {
        Coordenada local;
        QString rotulo, dica;
    };

    // Fields of the screen.
    QString FAddedItemAddress;
    Coordenada FCurrentCursorPos;  // map point of the last press (where new pins go)
    int FHotPushpin = 0;           // the pin under the context menu; 0: none
    std::optional<platform::mapa::RespostaRotas> FRouteDataServiceResponse;
    std::optional<platform::mapa::RespostaRotas> FRouteFromMajorRoadsDataServiceResponse;
    bool FIsMajorRoadMode = false;
    std::vector<int> FRoutePins;  // route order: origin first
    std::vector<int> FMajorRoadPins;
    std::vector<int> FRoutes;  // route lines, by alternative
    QString FSearchText;
    std::vector<int> FSearchPins;
    std::map<int, TPino> Pinos;  // every pin on the map, by id

    // Freight inputs and outputs.
    int iCategoria = 0, iTipoCarga = 0, iNumEixos = 0;
    Currency cCoeficiente_Deslocamento, cCoeficiente_Carga_Descarga, cKm_Verif, Valor_Frete;

    // Screen parts.
    QLineEdit* Ed_Origem = nullptr;
    QLineEdit* Ed_Destino = nullptr;
    QPushButton* BtCalcularDistancia = nullptr;
    QLabel* Lb_Total = nullptr;
    QLabel* Lb_Frete = nullptr;
    QComboBox* cxComboBox1 = nullptr;
    QListWidget* cxListBox1 = nullptr;
    QPushButton* BtMostrarTodos = nullptr;
    QPushButton* BtLimpar = nullptr;
    QMenu* MenuMapa = nullptr;
    QAction* actAddStartPoint = nullptr;
    QAction* actAddEndPoint = nullptr;
    QAction* actChangeStartPoint = nullptr;
    QAction* actSetAsStartPoint = nullptr;
    QAction* actSetAsEndPoint = nullptr;
    QAction* actRouteFromMajorRoads = nullptr;
    QAction* actDeletePoint = nullptr;
    QAction* actClear = nullptr;

    platform::mapa::ServicosMapa* Servicos = nullptr;

    // The context menu asked at a map point, over a pin (0: over the map):
    // records them and sets which items show; the map's handler then pops it.
    void PreparaMenu(Coordenada local, int pino);
    // Route points' labels in route order ("A", "B", …).
    QStringList RotulosRota() const;

signals:
    // An answer of the route or major-road service was handled (also a failed one).
    void RotasRecebidas();
    // An answer of the geocoding service was handled.
    void LocaisRecebidos();
    // An answer of the reverse geocoding was handled.
    void EnderecoRecebido();

private:
    void Monta();
    int NovoPino(Coordenada local, const QString& dica, const QString& classe = {});
    void RemovePinoDoMapa(int id);
    void Rotula(const std::vector<int>& lista);
    void PedeEndereco(int pino, Coordenada local);
    void LimpaTudo();
    void LimpaRotas();
    void CalculaRota();
    void AoReceberRotas(const platform::mapa::RespostaRotas& r, bool principais);
    void AoGeocodificar(const platform::mapa::RespostaLocais& r, int geracao);
    void EscolheRota(int indice);
    void EscolhePasso(int linha);
    void MostrarTodos();
    void CalcularDistancia();
    void CancelaRotas();

    void AddStartPoint();
    void AddEndPoint();
    void ChangeStartPoint();
    void SetAsStartPoint();
    void SetAsEndPoint();
    void RouteFromMajorRoads();
    void DeletePoint();

    int proximoId_ = 1;
    int geracao_ = 0;  // answers of an earlier search are dropped
    std::vector<Coordenada> passos_;  // maneuver point of each itinerary row
};

} // namespace trandor::client
