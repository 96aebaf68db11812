/*
 * Keeps a set of map pins and turns their order into driving routes, with the distance and the
 * freight of the chosen one. Menu and button handlers change the pin lists, CalculaRota sends the
 * points to the map service, and AoReceberRotas draws the answer and hands the first route to
 * EscolheRota. Pins live in Pinos by id, and the pin lists hold ids into it, so an id has to leave
 * its list when its pin goes. Answers come later through callbacks: handlers cancel pending routes
 * before a change, and address searches carry a generation number that LimpaTudo raises to void
 * older answers.
 */
#include "client/freight/uMapasBing.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/freight/uCalculoOrcamento.h"
#include "client/freight/uPisosFrete.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "platform/mapa/MapaControle.h"

namespace trandor::client {

using platform::mapa::Caixa;
using platform::mapa::EnderecosMapa;
using platform::mapa::RespostaLocais;
using platform::mapa::RespostaRotas;

namespace {

constexpr const char* kSecao = "MAPAS";
// A route's line: pure blue, alpha 159 of 255, 4 pixels.
const QColor kCorRota(0, 0, 255, 159);
constexpr int kLarguraRota = 4;
const QString kManobra = QStringLiteral("miManeuverPoint");
const QString kNovoPonto = QStringLiteral("miNewPointPointer");

// "%f": two decimals, the decimal comma.
QString Decimal2(double v) { return QString::number(v, 'f', 2).replace('.', ','); }

// Seconds are cut, not rounded, to whole minutes: 5400 gives "1 h 30 min", 119 gives "1 min", and
// 59 or less gives "< 1 min". A full hour keeps its minutes, as in "1 h 0 min".
QString TextoDuracao(double segundos)
{
    const long long s = static_cast<long long>(segundos);
    const long long h = s / 3600, m = (s % 3600) / 60;
    if (h == 0 && m == 0) return QStringLiteral("< 1 min");
    return (h > 0 ? QString::number(h) + " h " : QString()) + QString::number(m) + " min";
}

// Takes out every occurrence of the id; a list without it stays as it is, so callers need not test
// first.
void Tira(std::vector<int>& lista, int id) { lista.erase(std::remove(lista.begin(), lista.end(), id), lista.end()); }
bool Tem(const std::vector<int>& lista, int id) { return std::find(lista.begin(), lista.end(), id) != lista.end(); }

} // namespace

EnderecosMapa EnderecosMapaConfigurados()
{
    EnderecosMapa e;
    IniFile ini;
    try {
        // If the settings cannot be read, ini stays empty and the lookups below fall back on their
        // defaults.
        ini = LeArqLogin();
    } catch (...) {
    }
    auto le = [&](const char* chave, const char* padrao) {
        return QString::fromStdString(ini.ReadString(kSecao, chave, padrao)).trimmed();
    };
    e.mosaicos = le("URL_MOSAICOS", "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    e.geocodificacao = le("URL_GEOCODIFICACAO", "https://nominatim.openstreetmap.org/search");
    e.geocodificacaoReversa = le("URL_GEOCODIFICACAO_REVERSA", "https://nominatim.openstreetmap.org/reverse");
    e.rotas = le("URL_ROTAS", "https://router.project-osrm.org/route/v1/driving");
    e.rotasPrincipais = le("URL_ROTAS_ESTRADAS_PRINCIPAIS", "");
    e.chave = le("CHAVE_ACESSO", "");
    return e;
}

TfMapasBing::TfMapasBing(QWidget* parent) : TfMapasBing(EnderecosMapaConfigurados(), parent) {}

TfMapasBing::TfMapasBing(const EnderecosMapa& servicos, QWidget* parent) : TfMapas(parent)
{
    setObjectName("fMapasBing");
    // Parented to the form, so Qt deletes it with the form; it has to exist before a handler
    // connected in Monta can run.
    Servicos = new platform::mapa::ServicosMapa(servicos, this);
    Monta();
    QString atribuicao = "© OpenStreetMap";
    try {
        atribuicao = QString::fromStdString(LeArqLogin().ReadString(kSecao, "ATRIBUICAO_MOSAICOS", atribuicao.toStdString()));
    } catch (...) {
    }
    dxMapControl1->DefineMosaicos(servicos.mosaicos, servicos.chave, atribuicao);
    // Both markers are created switched off; PreparaMenu and EscolhePasso turn them on at a real
    // position.
    dxMapControl1->Ponto(kManobra, {}, 2, false);
    dxMapControl1->Ponto(kNovoPonto, {}, 4, false);
}

// Route callbacks capture this, so pending routes are cancelled while the form's members still
// exist; the child Servicos itself is deleted later, by the QObject base.
TfMapasBing::~TfMapasBing() { Servicos->CancelaRotas(); }

void TfMapasBing::Monta()
{
    auto* topo = new QHBoxLayout;
    auto* lbOrigem = new QLabel("Origem", this);
    Ed_Origem = new QLineEdit(this);
    Ed_Origem->setObjectName("Ed_Origem");
    Ed_Origem->setToolTip("Indique o Ponto de Origem");
    auto* lbDestino = new QLabel("Destino", this);
    Ed_Destino = new QLineEdit(this);
    Ed_Destino->setObjectName("Ed_Destino");
    Ed_Destino->setToolTip("Indique o Ponto de Destino");
    BtCalcularDistancia = new QPushButton("Calcular Distancia", this);
    BtCalcularDistancia->setObjectName("BtCalcularDistancia");
    topo->addWidget(lbOrigem);
    topo->addWidget(Ed_Origem, 1);
    topo->addWidget(lbDestino);
    topo->addWidget(Ed_Destino, 1);
    topo->addWidget(BtCalcularDistancia);
    // Index 0 puts the address row above the group box that the base form has already laid out.
    LayoutForm->insertLayout(0, topo);

    auto* lateral = new QWidget(this);
    lateral->setFixedWidth(300);
    auto* l = new QVBoxLayout(lateral);
    l->setContentsMargins(0, 0, 0, 0);
    Lb_Total = new QLabel("Total de KM:", lateral);
    Lb_Total->setObjectName("Lb_Total");
    Lb_Frete = new QLabel("Frete R$:", lateral);
    Lb_Frete->setObjectName("Lb_Frete");
    QFont negrito = Lb_Total->font();
    negrito.setBold(true);
    Lb_Total->setFont(negrito);
    Lb_Frete->setFont(negrito);
    cxComboBox1 = new QComboBox(lateral);
    cxComboBox1->setObjectName("cxComboBox1");
    cxListBox1 = new QListWidget(lateral);
    cxListBox1->setObjectName("cxListBox1");
    cxListBox1->setWordWrap(true);
    BtMostrarTodos = new QPushButton("Mostrar Todos os Pontos de Rota", lateral);
    BtMostrarTodos->setObjectName("BtMostrarTodos");
    BtLimpar = new QPushButton("Limpar Pontos de Rota", lateral);
    BtLimpar->setObjectName("BtLimpar");
    l->addWidget(Lb_Total);
    l->addWidget(Lb_Frete);
    l->addWidget(cxComboBox1);
    l->addWidget(cxListBox1, 1);
    l->addWidget(BtMostrarTodos);
    l->addWidget(BtLimpar);

    // The base form put the group box straight into LayoutForm. It is taken out and added again
    // inside a horizontal layout, so the side panel can stand next to the map.
    LayoutForm->removeWidget(cxGroupBox1);
    auto* meio = new QHBoxLayout;
    meio->addWidget(cxGroupBox1, 1);
    meio->addWidget(lateral);
    LayoutForm->addLayout(meio, 1);

    MenuMapa = new QMenu(this);
    MenuMapa->setObjectName("MenuMapa");
    // Makes a named action wired to a member function, so each menu entry below needs one line.
    auto acao = [this](const char* nome, const char* caption, void (TfMapasBing::*f)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    actAddStartPoint = acao("actAddStartPoint", "Definir Ponto de Origem", &TfMapasBing::AddStartPoint);
    actAddEndPoint = acao("actAddEndPoint", "Adicionar Ponto de Destino", &TfMapasBing::AddEndPoint);
    actChangeStartPoint = acao("actChangeStartPoint", "Alterar Ponto de Origem", &TfMapasBing::ChangeStartPoint);
    actSetAsStartPoint = acao("actSetAsStartPoint", "Definir como Ponto de Origem", &TfMapasBing::SetAsStartPoint);
    actSetAsEndPoint = acao("actSetAsEndPoint", "Definir como Ponto de Destino", &TfMapasBing::SetAsEndPoint);
    actRouteFromMajorRoads =
        acao("actRouteFromMajorRoads", "Mostrar Rota de Estradas Principais", &TfMapasBing::RouteFromMajorRoads);
    actDeletePoint = acao("actDeletePoint", "Apagar Ponto", &TfMapasBing::DeletePoint);
    actClear = acao("actClear", "Limpar Pontos de Rota", &TfMapasBing::LimpaTudo);
    // actClear is left out of the menu; it is reached through the BtLimpar button, which triggers
    // it.
    for (QAction* a : {actAddStartPoint, actAddEndPoint, actChangeStartPoint, actSetAsStartPoint, actSetAsEndPoint,
                       actRouteFromMajorRoads, actDeletePoint})
        MenuMapa->addAction(a);
    // The marker shows where a new pin would go, so it goes off when the menu closes, whether or
    // not an entry was chosen.
    connect(MenuMapa, &QMenu::aboutToHide, this,
            [this] { dxMapControl1->Ponto(kNovoPonto, FCurrentCursorPos, 4, false); });

    connect(BtCalcularDistancia, &QPushButton::clicked, this, &TfMapasBing::CalcularDistancia);
    connect(BtMostrarTodos, &QPushButton::clicked, this, &TfMapasBing::MostrarTodos);
    connect(BtLimpar, &QPushButton::clicked, actClear, &QAction::trigger);
    // activated fires for a choice by the user, not for setCurrentIndex; that is why
    // AoReceberRotas calls EscolheRota itself.
    connect(cxComboBox1, &QComboBox::activated, this, &TfMapasBing::EscolheRota);
    // currentRowChanged also fires when code clears the list or moves its row, so the places that
    // do this block the list's signals first.
    connect(cxListBox1, &QListWidget::currentRowChanged, this, &TfMapasBing::EscolhePasso);

    using platform::mapa::MapaControle;
    connect(dxMapControl1, &MapaControle::Pressionado, this, [this](Coordenada c) { FCurrentCursorPos = c; });
    connect(dxMapControl1, &MapaControle::Solto, this,
            [this] { dxMapControl1->Ponto(kNovoPonto, FCurrentCursorPos, 4, false); });
    // The entries are set before the menu is shown, and the position is converted because popup
    // expects screen coordinates.
    connect(dxMapControl1, &MapaControle::MenuContexto, this, [this](Coordenada c, int pino, QPoint pos) {
        PreparaMenu(c, pino);
        MenuMapa->popup(dxMapControl1->mapToGlobal(pos));
    });
}

// ------------------------------------------------------------------ pins

int TfMapasBing::NovoPino(Coordenada local, const QString& dica, const QString& classe)
{
    // Pins and route lines draw on the same counter. It starts at 1 and is not set back, so 0 can
    // mean "no pin" and a late answer cannot hit a newer pin by a reused id.
    const int id = proximoId_++;
    // The label starts empty; the caller adds the id to a list and then runs Rotula on that list.
    Pinos[id] = {local, {}, dica};
    dxMapControl1->AdicionaPino(id, local, {}, dica, classe);
    return id;
}

void TfMapasBing::RemovePinoDoMapa(int id)
{
    // Leaves the id lists alone. The caller must take the id out of them, because RotulosRota and
    // CalculaRota use Pinos.at, which throws for an id that is gone.
    Pinos.erase(id);
    dxMapControl1->RemovePino(id);
}

void TfMapasBing::Rotula(const std::vector<int>& lista)
{
    for (size_t i = 0; i < lista.size(); ++i) {
        // Positions 0 to 25 give "A" to "Z"; from there on the label is the position counted from
        // 1, so index 26 shows "27".
        const QString r = i < 26 ? QString(QChar('A' + static_cast<int>(i))) : QString::number(i + 1);
        auto it = Pinos.find(lista[i]);
        // Skips ids without a pin, and labels that are already right, so that only changed pins
        // are touched on the map.
        if (it == Pinos.end() || it->second.rotulo == r) continue;
        it->second.rotulo = r;
        dxMapControl1->RotulaPino(lista[i], r);
    }
}

QStringList TfMapasBing::RotulosRota() const
{
    QStringList r;
    for (int id : FRoutePins) r << Pinos.at(id).rotulo;
    return r;
}

void TfMapasBing::PedeEndereco(int pino, Coordenada local)
{
    // The pin may be deleted before the answer comes, so it is looked up again by id instead of
    // being held by reference. A failed or empty answer clears the hint, and the signal is sent in
    // each case.
    Servicos->GeocodificaReverso(local, [this, pino](const RespostaLocais& r) {
        FAddedItemAddress = r.sucesso && !r.locais.empty() ? r.locais.front().texto : QString();
        if (auto it = Pinos.find(pino); it != Pinos.end()) {
            it->second.dica = FAddedItemAddress;
            dxMapControl1->DicaPino(pino, FAddedItemAddress);
        }
        emit EnderecoRecebido();
    });
}

void TfMapasBing::PreparaMenu(Coordenada local, int pino)
{
    FCurrentCursorPos = local;
    // An id that is not in Pinos, 0 included, counts as a click on the bare map.
    FHotPushpin = Pinos.count(pino) ? pino : 0;
    const bool sobrePino = FHotPushpin != 0;
    const bool temRota = !FRoutePins.empty();
    // Without a route the bare map offers a start point; with one it offers to move the start or
    // add a destination.
    actAddStartPoint->setVisible(!sobrePino && !temRota);
    actAddEndPoint->setEnabled(!sobrePino && temRota);
    actChangeStartPoint->setVisible(!sobrePino && temRota);
    // The test for an empty route comes before front(), which must not be called on an empty
    // vector. A pin that is already first is not offered as the start.
    actSetAsStartPoint->setVisible(sobrePino && (!temRota || FRoutePins.front() != FHotPushpin));
    actSetAsEndPoint->setVisible(sobrePino && temRota && FRoutePins.back() != FHotPushpin);
    actRouteFromMajorRoads->setVisible(true);
    // Pins of the major-road mode cannot be deleted one by one; DeletePoint makes the same test
    // again.
    actDeletePoint->setEnabled(sobrePino && !Tem(FMajorRoadPins, FHotPushpin));
    dxMapControl1->Ponto(kNovoPonto, local, 4, true);
}

// ------------------------------------------------------------------ actions

void TfMapasBing::CancelaRotas() { Servicos->CancelaRotas(); }

void TfMapasBing::AddStartPoint()
{
    // Clears the pins and lists but leaves FCurrentCursorPos, which the next line needs.
    LimpaTudo();
    const int id = NovoPino(FCurrentCursorPos, {});
    FRoutePins.push_back(id);
    Rotula(FRoutePins);
    PedeEndereco(id, FCurrentCursorPos);
}

void TfMapasBing::AddEndPoint()
{
    CancelaRotas();
    const int id = NovoPino(FCurrentCursorPos, {});
    FRoutePins.push_back(id);
    Rotula(FRoutePins);
    PedeEndereco(id, FCurrentCursorPos);
    CalculaRota();
}

void TfMapasBing::ChangeStartPoint()
{
    // The first pin keeps its id and its place in the list, so its label stays and only its
    // position and address change.
    if (FRoutePins.empty()) return;
    CancelaRotas();
    const int id = FRoutePins.front();
    Pinos[id].local = FCurrentCursorPos;
    dxMapControl1->MovePino(id, FCurrentCursorPos);
    PedeEndereco(id, FCurrentCursorPos);
    CalculaRota();
}

void TfMapasBing::SetAsStartPoint()
{
    const int id = FHotPushpin;
    if (!Pinos.count(id)) return;
    CancelaRotas();
    // The id leaves every list before it is put first, so it cannot stand in the route twice. With
    // route 5, 7, 9 and pin 9 chosen, the order becomes 9, 5, 7 and Rotula gives them A, B, C.
    Tira(FSearchPins, id);
    Tira(FMajorRoadPins, id);
    Tira(FRoutePins, id);
    FRoutePins.insert(FRoutePins.begin(), id);
    // The chosen pin has already left FMajorRoadPins, so this loop removes the other major-road
    // pins and spares it.
    for (int p : FMajorRoadPins) RemovePinoDoMapa(p);
    FMajorRoadPins.clear();
    dxMapControl1->RemovePino(id);  // drawn again as a route point
    dxMapControl1->AdicionaPino(id, Pinos[id].local, Pinos[id].rotulo, Pinos[id].dica);
    Rotula(FRoutePins);
    CalculaRota();
}

void TfMapasBing::SetAsEndPoint()
{
    const int id = FHotPushpin;
    if (!Pinos.count(id)) return;
    CancelaRotas();
    // Removing before appending turns a middle point into the last one: 5, 7, 9 with pin 5 chosen
    // becomes 7, 9, 5.
    Tira(FSearchPins, id);
    Tira(FRoutePins, id);
    FRoutePins.push_back(id);
    Rotula(FRoutePins);
    CalculaRota();
}

void TfMapasBing::RouteFromMajorRoads()
{
    CancelaRotas();
    LimpaTudo();
    const Coordenada destino = FCurrentCursorPos;
    const int id = NovoPino(destino, {}, "principal");
    // The destination is the first major-road pin and so gets the label "A"; the route starts
    // added by AoReceberRotas follow as "B", "C" and so on.
    FMajorRoadPins.push_back(id);
    PedeEndereco(id, destino);
    Rotula(FMajorRoadPins);
    // Has to come after LimpaTudo, which resets the flag; EscolheRota uses it to pick the stored
    // answer.
    FIsMajorRoadMode = true;
    Servicos->RotasDeEstradasPrincipais(destino, [this](const RespostaRotas& r) { AoReceberRotas(r, true); });
}

void TfMapasBing::DeletePoint()
{
    const int id = FHotPushpin;
    if (!Pinos.count(id) || Tem(FMajorRoadPins, id)) return;
    CancelaRotas();
    Tira(FSearchPins, id);
    Tira(FRoutePins, id);
    RemovePinoDoMapa(id);
    // The pin under the menu no longer exists, so the reference to it is dropped before the
    // remaining points are labelled and routed again.
    FHotPushpin = 0;
    Rotula(FRoutePins);
    CalculaRota();
}

// "Limpar Pontos de Rota" and every "clears everything".
void TfMapasBing::LimpaTudo()
{
    CancelaRotas();
    // Makes AoGeocodificar and the pending destination request ignore answers to a search started
    // before this point.
    ++geracao_;
    for (auto& [id, p] : Pinos) dxMapControl1->RemovePino(id);
    Pinos.clear();
    FRoutePins.clear();
    FMajorRoadPins.clear();
    FSearchPins.clear();
    FHotPushpin = 0;
    FIsMajorRoadMode = false;
    LimpaRotas();
}

// Lines, itinerary, combo and the stored answers.
void TfMapasBing::LimpaRotas()
{
    for (int l : FRoutes) dxMapControl1->RemoveLinha(l);
    FRoutes.clear();
    {
        // Clearing the list can change its current row; the block keeps EscolhePasso from running
        // while the rows and passos_ do not match.
        const QSignalBlocker b(cxListBox1);
        cxListBox1->clear();
    }
    passos_.clear();
    cxComboBox1->clear();
    FRouteDataServiceResponse.reset();
    FRouteFromMajorRoadsDataServiceResponse.reset();
    dxMapControl1->Ponto(kManobra, {}, 2, false);
}

// ------------------------------------------------------------------ routes

void TfMapasBing::CalculaRota()
{
    CancelaRotas();
    // Old lines and answers go before the size check, so deleting the second-last point leaves a
    // clean map.
    LimpaRotas();
    // One point makes no route: nothing is asked and no line stays behind.
    if (FRoutePins.size() < 2) return;
    FIsMajorRoadMode = false;
    std::vector<Coordenada> pontos;
    // The points go out in FRoutePins order, which sets the direction of travel.
    for (int id : FRoutePins) pontos.push_back(Pinos.at(id).local);
    Servicos->CalculaRota(pontos, [this](const RespostaRotas& r) { AoReceberRotas(r, false); });
}

// A route answer (`principais`: of the routes from the major roads).
void TfMapasBing::AoReceberRotas(const RespostaRotas& r, bool principais)
{
    if (!r.sucesso) {
        MensagemErro(r.erro.toStdString());
        emit RotasRecebidas();
        return;
    }
    // Has to run before the answer is stored, since it resets both stored answers.
    LimpaRotas();
    (principais ? FRouteFromMajorRoadsDataServiceResponse : FRouteDataServiceResponse) = r;
    for (size_t n = 0; n < r.rotas.size(); ++n) {
        const auto& rota = r.rotas[n];
        const int id = proximoId_++;
        dxMapControl1->AdicionaLinha(id, rota.caminho, kCorRota, kLarguraRota,
                                     QString("Distancia: %1, Tempo de Viagem: %2")
                                         .arg(Decimal2(rota.distanciaKm) + " km", TextoDuracao(rota.duracaoSegundos)));
        // Lines are added in the order of the routes and of the combo's entries, so one index
        // serves all three.
        FRoutes.push_back(id);
        // Major-road routes are named from start pin to destination: the first is "Rota B-A",
        // where A is the chosen destination. Other routes are numbered from 1.
        cxComboBox1->addItem(principais ? "Rota " + QString(QChar('B' + static_cast<int>(n % 25))) + "-A"
                                        : "Rota " + QString::number(n + 1));
        if (principais) {
            // One point where the route leaves the major road, named after that road.
            if (!rota.pernas.empty())
                FMajorRoadPins.push_back(
                    NovoPino(rota.pernas.front().inicio, rota.pernas.front().nomeInicio, "principal"));
            continue;
        }
        // Each route point goes to the start of its leg, the last one to the end of the last leg.
        for (size_t i = 0; i < FRoutePins.size() && !rota.pernas.empty(); ++i) {
            // A route through three points has two legs: pins 0 and 1 move to the starts of legs 0
            // and 1, and pin 2, having no leg of its own, moves to the end of leg 1.
            const Coordenada c = i < rota.pernas.size() ? rota.pernas[i].inicio : rota.pernas.back().fim;
            Pinos[FRoutePins[i]].local = c;
            dxMapControl1->MovePino(FRoutePins[i], c);
        }
    }
    // Runs after the loop because the new pins are created without labels.
    if (principais) Rotula(FMajorRoadPins);
    if (!r.rotas.empty()) {
        cxComboBox1->setCurrentIndex(0);
        EscolheRota(0);
    }
    emit RotasRecebidas();
}

void TfMapasBing::EscolheRota(int indice)
{
    const auto& resposta = FIsMajorRoadMode ? FRouteFromMajorRoadsDataServiceResponse : FRouteDataServiceResponse;
    // Also turns away an index of -1 and calls made while no answer is stored.
    if (!resposta || indice < 0 || indice >= static_cast<int>(resposta->rotas.size())) return;
    const auto& rota = resposta->rotas[static_cast<size_t>(indice)];
    {
        const QSignalBlocker b(cxListBox1);
        cxListBox1->clear();
        passos_.clear();
        // One row per maneuver through all legs. passos_ grows in step with the list, so a row
        // number finds its point in EscolhePasso.
        for (const auto& perna : rota.pernas)
            for (const auto& m : perna.itinerario) {
                cxListBox1->addItem(m.texto);
                passos_.push_back(m.ponto);
            }
    }
    cKm_Verif = Currency::fromDouble(rota.distanciaKm);
    Lb_Total->setText("Total de KM: " + Decimal2(rota.distanciaKm) + " km");
    // Outside the categories the tables have no cell: both coefficients are 0.
    const TPisoFreteCelula c = TPisosFrete::Celula(iCategoria, iTipoCarga, iNumEixos - 1);
    // The column is passed counting from 0, hence the 1 taken off iNumEixos.
    cCoeficiente_Deslocamento = c.CoeficienteDeslocamento;
    cCoeficiente_Carga_Descarga = c.CoeficienteCargaDescarga;
    // Freight is distance times the travel coefficient plus the loading coefficient: 100 km at
    // 5,00 with 300,00 for loading gives 800,00.
    Valor_Frete = ProdutoDecimal({cKm_Verif, cCoeficiente_Deslocamento}) + cCoeficiente_Carga_Descarga;
    Lb_Frete->setText(QString::fromStdString("Frete R$: " + Valor_Frete.format(2, ',')));
    // Hides the lines of the other alternatives; all of them stay on the map, so another choice
    // just switches them.
    for (size_t i = 0; i < FRoutes.size(); ++i) dxMapControl1->MostraLinha(FRoutes[i], static_cast<int>(i) == indice);
}

void TfMapasBing::EscolhePasso(int linha)
{
    // The list reports -1 when no row is current; nothing moves then.
    if (linha < 0 || linha >= static_cast<int>(passos_.size())) return;
    const Coordenada p = passos_[static_cast<size_t>(linha)];
    dxMapControl1->Ponto(kManobra, p, 2, true);
    dxMapControl1->Centraliza(p, 17);
}

void TfMapasBing::MostrarTodos()
{
    {
        // Dropping the selection is not a choice of a step, so its signal is held back.
        const QSignalBlocker b(cxListBox1);
        cxListBox1->setCurrentRow(-1);
        cxListBox1->clearSelection();
    }
    if (FRouteDataServiceResponse && !FRouteDataServiceResponse->rotas.empty()) {
        // A normal answer is framed by its first route. In major-road mode the routes begin at
        // different places, so their boxes are joined first.
        dxMapControl1->Enquadra(FRouteDataServiceResponse->rotas.front().caixa);
    } else if (FRouteFromMajorRoadsDataServiceResponse && !FRouteFromMajorRoadsDataServiceResponse->rotas.empty()) {
        const auto& rotas = FRouteFromMajorRoadsDataServiceResponse->rotas;
        Caixa c = rotas.front().caixa;
        for (const auto& r : rotas) c = c.Uniao(r.caixa);
        dxMapControl1->Enquadra(c);
    } else {
        return;
    }
    dxMapControl1->Afasta();
}

// ------------------------------------------------------------------ search by address

void TfMapasBing::CalcularDistancia()
{
    LimpaTudo();
    const QString origem = Ed_Origem->text().trimmed(), destino = Ed_Destino->text().trimmed();
    FSearchText = origem;
    // Read after LimpaTudo has raised the counter; a value taken earlier would make this search
    // reject its own answers.
    const int geracao = geracao_;
    // The destination is asked after the origin's answer, so the route runs from the origin.
    auto pedeDestino = [this, destino, geracao] {
        // Gives up when the screen was cleared or a new search began while the origin was being
        // looked up.
        if (destino.isEmpty() || geracao != geracao_) return;
        FSearchText = destino;
        Servicos->Geocodifica(destino, [this, geracao](const RespostaLocais& r) { AoGeocodificar(r, geracao); });
    };
    // Without an origin the destination is looked up alone and becomes the first route point.
    if (origem.isEmpty()) return pedeDestino();
    Servicos->Geocodifica(origem, [this, geracao, pedeDestino](const RespostaLocais& r) {
        // A failed origin is reported there, and the destination is still asked for afterwards.
        AoGeocodificar(r, geracao);
        pedeDestino();
    });
}

void TfMapasBing::AoGeocodificar(const RespostaLocais& r, int geracao)
{
    if (geracao != geracao_) return;
    if (!r.sucesso) {
        MensagemErro(r.erro.toStdString());
        emit LocaisRecebidos();
        return;
    }
    // Each place found becomes a route point, in the order of the answer. CalculaRota cancels the
    // request of the turn before, so the last one covers all the points.
    for (const auto& l : r.locais) {
        const int id = NovoPino(l.ponto, l.texto);
        FSearchPins.push_back(id);
        FRoutePins.push_back(id);
        Rotula(FRoutePins);
        CalculaRota();
    }
    if (!r.locais.empty()) {
        const auto& primeiro = r.locais.front();
        dxMapControl1->Centraliza(primeiro.ponto, 12);
        // A place that comes with a box is framed by it; the centring above serves the places
        // without one.
        if (primeiro.caixa) dxMapControl1->Enquadra(*primeiro.caixa);
    }
    emit LocaisRecebidos();
}

} // namespace trandor::client
