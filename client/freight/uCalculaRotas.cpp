/*
 * Builds a driving route in three steps: places are added to Enderecos, a calculation fills the
 * distance matrix with one service request per pair, and a depth-first search finds the cheapest
 * visiting order, from which the legs are made. Matrix rows, Vertices and MelhorRota all hold
 * positions in Enderecos, so that list must not change between filling the matrix and building the
 * legs. A zero in the matrix means that no distance is known. Service failures are not thrown:
 * they leave zeros and a text in UltimoErro.
 */
#include "client/freight/uCalculaRotas.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"

namespace trandor::client {

namespace {

// `definido` tells an address set by SetServico from one that still has to be read from the login
// file.
struct Servico {
    std::string url, chave;
    bool definido = false;
};

// One copy for the whole program, shared by all TCalculaRotas objects.
Servico& servico() {
    static Servico s;
    return s;
}

// Works on a copy, so values read from the file are not stored and a changed file counts from the
// next request. Trailing slashes are removed because the request path starts with its own.
Servico ServicoAtual() {
    Servico s = servico();
    if (!s.definido) {
        auto ini = LeArqLogin();
        s.url = ini.ReadString("DISTANCIA", "URL");
        s.chave = ini.ReadString("DISTANCIA", "CHAVE_ACESSO");
    }
    while (!s.url.empty() && s.url.back() == '/') s.url.pop_back();
    return s;
}

} // namespace

// Sets `definido` even when the address is empty; the file is then no longer read and requests
// report that the service is not configured.
void TCalculaRotas::SetServico(const std::string& url, const std::string& chave) { servico() = {url, chave, true}; }

TCalculaRotas::TCalculaRotas(TLocalizaLugar localiza) : localiza_(std::move(localiza)) { ZeraMatrizes(); }

// Both matrices get their full size here, so any position below MaxLugares can be indexed before a
// calculation has run.
void TCalculaRotas::ZeraMatrizes() {
    Grafo.assign(MaxLugares, std::vector<double>(MaxLugares, 0.0));
    GrafoDuracao.assign(MaxLugares, std::vector<double>(MaxLugares, 0.0));
}

// The matrices and UltimoErro stay as they are; each calculation zeroes the matrices itself.
void TCalculaRotas::LimparVetores() {
    MelhorRota.clear();
    Vertices.clear();
    Enderecos.clear();
    RotaOtimizada.clear();
    DuracaoOtimizada.clear();
    Endereco_Destino = {};
}

// A final destination may repeat a place already listed. For a stop, the first entry with the same
// id decides: another stop refuses it, a final destination lets it in.
bool TCalculaRotas::PermiteAdicionar(int AId_Endereco, bool ADestino) const {
    if (ADestino) return true;
    for (const TEndereco& e : Enderecos)
        if (e.Id_CliOrigem == AId_Endereco) return e.Destino;
    return true;
}

bool TCalculaRotas::AdicionaEndereco(int AId_Endereco, bool ADestino, TIdLugar tipo) {
    std::optional<TLugar> lugar = localiza_ ? localiza_(AId_Endereco, tipo) : std::nullopt;
    // The duplicate test uses the id found by the lookup, not the one passed in, because the
    // caller may have given a client id. With no lookup set, nothing can be added.
    if (!lugar || !PermiteAdicionar(lugar->DESTINOS_ID, ADestino)) return false;
    if (static_cast<int>(Enderecos.size()) >= MaxLugares)
        throw std::runtime_error("A rota aceita no máximo " + std::to_string(MaxLugares) + " endereços.");
    TEndereco e;
    e.Id_CliOrigem = lugar->DESTINOS_ID;
    e.Destino = ADestino;
    e.Endereco = lugar->EnderecoCompleto;
    Enderecos.push_back(e);
    // The last final destination added is the one the closing leg goes to.
    if (ADestino) Endereco_Destino = e;
    return true;
}

bool TCalculaRotas::AdicionaEndereco(int AId_Endereco, double ATempoPermanencia, TIdLugar tipo) {
    if (!AdicionaEndereco(AId_Endereco, false, tipo)) return false;
    // The other overload appends on success, so back() is the place just added.
    Enderecos.back().Tempo_Permanencia = ATempoPermanencia;
    return true;
}

std::pair<double, double> TCalculaRotas::DistanciaDuracaoAPI(const std::string& origem, const std::string& destino) {
    // A leg with no place at one end has nothing to ask.
    if (origem.empty() || destino.empty()) return {0.0, 0.0};
    // Malformed JSON and missing fields throw inside this block and end in the catch, so an answer
    // without a distance counts as a failure like any other.
    try {
        const Servico s = ServicoAtual();
        if (s.url.empty()) {
            UltimoErro = "Serviço de distâncias não configurado";
            return {0.0, 0.0};
        }
        const std::string url = s.url + "/maps/api/distancematrix/json?units=metric&origins=" + EscapaSegmento(origem) +
                                "&destinations=" + EscapaSegmento(destino) + "&key=" + EscapaSegmento(s.chave);
        TRespostaRest r = EnviaRequisicao("GET", url, "", "", "", 5000);
        if (!r.ok()) {
            UltimoErro = r.erro.empty() ? "HTTP " + std::to_string(r.status) : r.erro;
            return {0.0, 0.0};
        }
        const auto j = nlohmann::json::parse(r.corpo);
        if (j.value("status", "") != "OK") {
            UltimoErro = j.value("error_message", j.value("status", std::string("resposta sem status")));
            return {0.0, 0.0};
        }
        const auto& el = j.at("rows").at(0).at("elements").at(0);
        const double metros = el.at("distance").at("value").get<double>();
        const double segundos = el.at("duration").at("value").get<double>();
        // Metres become kilometres and seconds become fractions of a day: 1500 m and 5400 s give
        // 1.5 and 0.0625.
        return {metros / 1000.0, segundos / 86400.0};
    } catch (const std::exception& e) {
        UltimoErro = e.what();
        return {0.0, 0.0};
    }
}

double TCalculaRotas::DistanciaAPI(const std::string& origem, const std::string& destino) {
    return DistanciaDuracaoAPI(origem, destino).first;
}

// Asking for distance and duration separately costs two requests; DistanciaDuracaoAPI gets both
// from one.
double TCalculaRotas::DuracaoAPI(const std::string& origem, const std::string& destino) {
    return DistanciaDuracaoAPI(origem, destino).second;
}

void TCalculaRotas::MontaVertices() {
    // The places with a known distance to another, by position. A place with
    // no known distance is left out of the search (the route skips it).
    Vertices.clear();
    // Rows past the end of Enderecos stay zero after ZeraMatrizes, so no vertex can point outside
    // the list.
    for (int i = 0; i < MaxLugares; ++i)
        if (std::any_of(Grafo[i].begin(), Grafo[i].end(), [](double km) { return km > 0; })) Vertices.push_back(i);
}

// Extends the partial order in `caminho` by place v and tries each unvisited place after it. With
// distances 0-1 = 10, 0-2 = 5 and 1-2 = 4, the order 0,1,2 costs 14 first, then 0,2,1 costs 9 and
// replaces it, leaving MelhorRota as 0,2,1,0. The cost does not count the return to the start.
void TCalculaRotas::BuscaMelhorRotaDinamica(int v, double custo, std::vector<bool>& visitado, std::vector<int>& caminho,
                                            double& melhorCusto) {
    // A partial order that already costs as much as the best cannot win:
    // among equal costs the first order found keeps its place.
    if (custo >= melhorCusto) return;
    visitado[static_cast<size_t>(v)] = true;
    caminho.push_back(v);
    if (caminho.size() == Vertices.size()) {
        melhorCusto = custo;
        MelhorRota = caminho;
        MelhorRota.push_back(caminho.front());
    } else {
        for (int w : Vertices)
            if (!visitado[static_cast<size_t>(w)])
                BuscaMelhorRotaDinamica(w, custo + Grafo[v][w], visitado, caminho, melhorCusto);
    }
    // Undoes this step so that the caller's next candidate sees the path and the marks as they
    // were before.
    caminho.pop_back();
    visitado[static_cast<size_t>(v)] = false;
}

void TCalculaRotas::MontaPernas(bool comDuracao) {
    RotaOtimizada.clear();
    DuracaoOtimizada.clear();
    MelhorRota.clear();
    MontaVertices();
    if (Vertices.empty()) return;
    // Starts above any real route length, so that the first complete order is accepted.
    double melhorCusto = 2147483647.0;
    std::vector<bool> visitado(MaxLugares, false);
    std::vector<int> caminho;
    // The route starts at the first place in the list that has a known distance; only the order
    // after it is searched.
    BuscaMelhorRotaDinamica(Vertices.front(), 0.0, visitado, caminho, melhorCusto);
    if (MelhorRota.empty()) return;

    // For MelhorRota 0,2,1,0 the legs are 0 to 2, 2 to 1, and 1 to the final destination. The
    // repeated start at the end only marks where the closing leg belongs.
    for (size_t j = 0; j + 1 < MelhorRota.size(); ++j) {
        const TEndereco& origem = Enderecos[static_cast<size_t>(MelhorRota[j])];
        const bool ultima = j + 2 == MelhorRota.size();
        TEndereco perna, duracao;
        perna.Id_CliOrigem = duracao.Id_CliOrigem = origem.Id_CliOrigem;
        duracao.Tempo_Permanencia = origem.Tempo_Permanencia;
        if (!ultima) {
            const int a = MelhorRota[j], b = MelhorRota[j + 1];
            perna.Id_CliDestino = duracao.Id_CliDestino = Enderecos[static_cast<size_t>(b)].Id_CliOrigem;
            perna.Km_Apurada = Grafo[a][b];
            duracao.Tempo_Apurado = GrafoDuracao[a][b];
        } else {
            // The closing leg goes to the final destination, not back to the start.
            perna.Id_CliDestino = duracao.Id_CliDestino = Endereco_Destino.Id_CliOrigem;
            // This leg is not in the matrix and needs its own request. With no final destination
            // its address is empty, and the leg gets zeros without a request.
            auto [km, dias] = DistanciaDuracaoAPI(origem.Endereco, Endereco_Destino.Endereco);
            perna.Km_Apurada = km;
            duracao.Tempo_Apurado = dias;
        }
        RotaOtimizada.push_back(perna);
        // Kilometres and durations are separate lists with the same index for the same leg.
        if (comDuracao) DuracaoOtimizada.push_back(duracao);
    }
}

void TCalculaRotas::CalculoRotasAPIDinamica() {
    ZeraMatrizes();
    const int n = static_cast<int>(Enderecos.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Roads are taken as equally long both ways, so one answer fills both cells and four
            // stops need six requests. A pair that failed is still zero and is asked once more in
            // the other direction.
            if (i == j || Grafo[i][j] != 0 || Grafo[j][i] != 0) continue;
            // The final destination is kept out of the search: its row stays zero, so
            // MontaVertices leaves it out and only the closing leg reaches it.
            if (Enderecos[static_cast<size_t>(i)].Destino || Enderecos[static_cast<size_t>(j)].Destino) continue;
            auto [km, dias] = DistanciaDuracaoAPI(Enderecos[static_cast<size_t>(i)].Endereco,
                                                  Enderecos[static_cast<size_t>(j)].Endereco);
            if (km > 0) {
                Grafo[i][j] = Grafo[j][i] = km;
                GrafoDuracao[i][j] = GrafoDuracao[j][i] = dias;
            }
        }
    MontaPernas(true);
}

// Distances only: GrafoDuracao stays zero and DuracaoOtimizada ends empty.
void TCalculaRotas::CalculoRotasAPI() {
    ZeraMatrizes();
    const int n = static_cast<int>(Enderecos.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j || Grafo[i][j] != 0 || Grafo[j][i] != 0) continue;
            double km = DistanciaAPI(Enderecos[static_cast<size_t>(i)].Endereco, Enderecos[static_cast<size_t>(j)].Endereco);
            if (km > 0) Grafo[i][j] = Grafo[j][i] = km;
        }
    MontaPernas(false);
}

} // namespace trandor::client
