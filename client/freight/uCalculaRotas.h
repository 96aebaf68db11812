// TCalculaRotas: turns a list of places into a driving route. It asks the
// distance service for the road distance and travel time between every pair
// of places, searches the visiting orders for the shortest one and gives the
// legs of that order with their kilometres and durations. Places are
// destination rows; the caller's lookup resolves an id (destination first,
// then client) to the destination id and its full address.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/uQuorvelTipos.h"

namespace trandor::client {

class TCalculaRotas {
public:
    static constexpr int MaxLugares = 51;

    struct TLugar {
        int DESTINOS_ID = 0;
        std::string EnderecoCompleto;
    };
    // What an id names: a destination (DESTINOS_ID) or the party of a
    // destination (its CLIENTES_ID). The two keys are separate sequences, so
    // the caller says which one it has.
    enum class TIdLugar { Destino, Cliente };
    using TLocalizaLugar = std::function<std::optional<TLugar>(int id, TIdLugar tipo)>;

    explicit TCalculaRotas(TLocalizaLugar localiza = {});

    std::vector<std::vector<double>> Grafo, GrafoDuracao;  // km and days, MaxLugares × MaxLugares
    TEndereco Endereco_Destino;
    std::vector<int> MelhorRota, Vertices;
    std::vector<TEndereco> Enderecos, RotaOtimizada, DuracaoOtimizada;

    // Adds a place (true when added). More than MaxLugares places is an error.
    bool AdicionaEndereco(int AId_Endereco, bool ADestino, TIdLugar tipo = TIdLugar::Destino);
    bool AdicionaEndereco(int AId_Endereco, double ATempoPermanencia, TIdLugar tipo = TIdLugar::Destino);
    bool PermiteAdicionar(int AId_Endereco, bool ADestino) const;

    void CalculoRotasAPIDinamica();
    void CalculoRotasAPI();
    void LimparVetores();

    // The service's last refusal or failure (transport error, HTTP status or
    // its "status"/"error_message"), kept for the user; empty while none came.
    std::string UltimoErro;

    // One request each; 0 on any failure of the service.
    double DistanciaAPI(const std::string& origem, const std::string& destino);
    double DuracaoAPI(const std::string& origem, const std::string& destino);
    std::pair<double, double> DistanciaDuracaoAPI(const std::string& origem, const std::string& destino);

    // The service's base address and key (the program reads "ArqLogin.ini",
    // section DISTANCIA, keys URL and CHAVE_ACESSO; tests set a stub).
    static void SetServico(const std::string& url, const std::string& chave);

private:
    void ZeraMatrizes();
    void MontaVertices();
    void BuscaMelhorRotaDinamica(int v, double custo, std::vector<bool>& visitado, std::vector<int>& caminho,
                                 double& melhorCusto);
    void MontaPernas(bool comDuracao);

    TLocalizaLugar localiza_;
};

} // namespace trandor::client
