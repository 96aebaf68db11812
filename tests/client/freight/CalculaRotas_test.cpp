// Route calculation against a distance service on 127.0.0.1 that knows a
// small map: requests counted, answers scripted per pair of places.
#include <map>

#include <gtest/gtest.h>

#include "client/freight/uCalculaRotas.h"
#include "client/freight/uPernasViagem.h"
#include "tests/client/freight/StubDistancia.h"

using namespace trandor;
using namespace trandor::client;

namespace {

// Places by destination id; client 1000 + n owns destination n.
std::optional<TCalculaRotas::TLugar> Localiza(int id, TCalculaRotas::TIdLugar tipo) {
    static const std::map<int, std::string> kLugares = {
        {1, "Rua A, 1, São Paulo - SP"}, {2, "Rua B, 2, Campinas - SP"}, {3, "Rua C, 3, Jundiaí - SP"},
        {4, "Rua D, 4, Santos - SP"},   {5, "Rua E, 5, Sorocaba - SP"},
    };
    const int destino = tipo == TCalculaRotas::TIdLugar::Cliente ? id - 1000 : id;
    auto it = kLugares.find(destino);
    if (it == kLugares.end()) return std::nullopt;
    return TCalculaRotas::TLugar{destino, it->second};
}

// The distance service with the places above named by their ids.
class StubDistancia : public client::test::StubDistanciaEnderecos {
public:
    StubDistancia() : StubDistanciaEnderecos("chave-de-teste_39-caracteres-abcdefghij") {}
    void Liga(int a, int b, int quilometros) {
        StubDistanciaEnderecos::Liga(Localiza(a, TCalculaRotas::TIdLugar::Destino)->EnderecoCompleto,
                                      Localiza(b, TCalculaRotas::TIdLugar::Destino)->EnderecoCompleto, quilometros);
    }
};

} // namespace

TEST(CalculaRotas, QuoteCaseTwoPlacesOneRequestAndAnOpenLastLeg) {
    StubDistancia stub;
    stub.Liga(1, 2, 95);
    TCalculaRotas r(Localiza);
    r.LimparVetores();
    EXPECT_TRUE(r.AdicionaEndereco(1, false));
    EXPECT_TRUE(r.AdicionaEndereco(1002, false, TCalculaRotas::TIdLugar::Cliente));  // by the client id: the same destination entry id
    r.CalculoRotasAPIDinamica();
    EXPECT_EQ(stub.pedidos, 1);
    EXPECT_EQ(stub.chave, "chave-de-teste_39-caracteres-abcdefghij");
    EXPECT_EQ(r.MelhorRota, (std::vector<int>{0, 1, 0}));
    ASSERT_EQ(r.RotaOtimizada.size(), 2u);
    EXPECT_EQ(r.RotaOtimizada[0].Id_CliOrigem, 1);
    EXPECT_EQ(r.RotaOtimizada[0].Id_CliDestino, 2);
    EXPECT_DOUBLE_EQ(r.RotaOtimizada[0].Km_Apurada, 95.0);
    EXPECT_DOUBLE_EQ(r.RotaOtimizada[1].Km_Apurada, 0.0);  // no destination: 0 km, nothing asked
    EXPECT_DOUBLE_EQ(r.DuracaoOtimizada[0].Tempo_Apurado, 95.0 * 60 / 86400);
}

TEST(CalculaRotas, StopsAreOrderedByTheShortestTourAndTheLastLegGoesToTheDestination) {
    StubDistancia stub;
    stub.Liga(1, 2, 100);  // S→P
    stub.Liga(1, 3, 10);   // S→Q
    stub.Liga(2, 3, 20);   // P→Q
    stub.Liga(2, 4, 70);   // P→D
    TCalculaRotas r(Localiza);
    r.AdicionaEndereco(1, false);
    r.AdicionaEndereco(2, 0.25);  // a stop with a dwell time
    r.AdicionaEndereco(3, false);
    r.AdicionaEndereco(4, true);
    r.CalculoRotasAPIDinamica();
    EXPECT_EQ(r.Vertices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.MelhorRota, (std::vector<int>{0, 2, 1, 0}));  // S→Q→P (30) beats S→P→Q (120)
    ASSERT_EQ(r.RotaOtimizada.size(), 3u);
    EXPECT_EQ(r.RotaOtimizada[2].Id_CliOrigem, 2);
    EXPECT_EQ(r.RotaOtimizada[2].Id_CliDestino, 4);
    EXPECT_DOUBLE_EQ(r.RotaOtimizada[2].Km_Apurada, 70.0);
    EXPECT_DOUBLE_EQ(r.DuracaoOtimizada[2].Tempo_Permanencia, 0.25);
    EXPECT_EQ(stub.pedidos, 3 + 1);  // one per pair of non-destination places, one for the last leg
}

TEST(CalculaRotas, EqualCostsKeepTheOrderOfAddition) {
    StubDistancia stub;
    stub.Liga(1, 2, 10);
    stub.Liga(1, 3, 10);
    stub.Liga(2, 3, 5);
    TCalculaRotas r(Localiza);
    r.AdicionaEndereco(1, false);
    r.AdicionaEndereco(2, false);
    r.AdicionaEndereco(3, false);
    r.CalculoRotasAPIDinamica();
    EXPECT_EQ(r.MelhorRota, (std::vector<int>{0, 1, 2, 0}));
}

TEST(CalculaRotas, AddingPlaces) {
    TCalculaRotas r(Localiza);
    EXPECT_TRUE(r.AdicionaEndereco(1, false));
    EXPECT_FALSE(r.AdicionaEndereco(1001, false, TCalculaRotas::TIdLugar::Cliente));  // the same stop again, by its client
    EXPECT_TRUE(r.AdicionaEndereco(1, true));       // the start again as the final destination
    EXPECT_FALSE(r.AdicionaEndereco(99, false));    // neither destination nor client
    EXPECT_EQ(r.Enderecos.size(), 2u);
    EXPECT_EQ(r.Endereco_Destino.Id_CliOrigem, 1);

    // More places than the matrices hold is refused.
    TCalculaRotas muitos([](int id, TCalculaRotas::TIdLugar) { return std::optional<TCalculaRotas::TLugar>({{id, "Lugar " + std::to_string(id)}}); });
    for (int i = 1; i <= TCalculaRotas::MaxLugares; ++i) muitos.AdicionaEndereco(i, false);
    EXPECT_THROW(muitos.AdicionaEndereco(TCalculaRotas::MaxLugares + 1, false), std::runtime_error);
}

TEST(CalculaRotas, ServiceFailuresGiveNoRoute) {
    {
        StubDistancia stub;  // start and destination only: no pair is asked
        TCalculaRotas r(Localiza);
        r.AdicionaEndereco(1, false);
        r.AdicionaEndereco(2, true);
        r.CalculoRotasAPIDinamica();
        EXPECT_EQ(stub.pedidos, 0);
        EXPECT_TRUE(r.RotaOtimizada.empty());
    }
    {
        StubDistancia stub;  // the service refuses every request
        stub.Liga(1, 2, 10);
        stub.statusForcado = "REQUEST_DENIED";
        TCalculaRotas r(Localiza);
        r.AdicionaEndereco(1, false);
        r.AdicionaEndereco(2, false);
        r.CalculoRotasAPIDinamica();
        EXPECT_TRUE(r.Vertices.empty());
        EXPECT_TRUE(r.RotaOtimizada.empty());
    }
    {
        StubDistancia stub;  // the service cannot be reached
        stub.Inalcancavel();
        TCalculaRotas r(Localiza);
        EXPECT_DOUBLE_EQ(r.DistanciaAPI("a", "b"), 0.0);
    }
}

// The legs of a manifest: the clock from the typed departure (dwell before
// each departure, driving time to each arrival) and the odometer from the
// vehicle's reading, carried leg to leg across midnight.
TEST(CalculaRotas, ManifestLegsCarryTheClockAndTheOdometer) {
    StubDistancia stub;
    stub.Liga(1, 2, 100);
    stub.Liga(1, 3, 10);
    stub.Liga(2, 3, 20);
    stub.Liga(2, 4, 70);
    TCalculaRotas r(Localiza);
    r.AdicionaEndereco(1, false);
    r.AdicionaEndereco(1002, 15.0 / 1440, TCalculaRotas::TIdLugar::Cliente);  // the sender P by its client id, 15 minutes there
    r.AdicionaEndereco(3, false);
    r.AdicionaEndereco(4, true);
    r.CalculoRotasAPIDinamica();
    const auto pernas = PernasDaRota(r, DateTime::fromBr("17/12/2026 23:50:00"), 10000.0);
    struct {
        int de, para;
        const char *dataPartida, *horaPartida, *dataChegada, *horaChegada;
        double kmPartida, kmChegada;
        const char* decorrido;
    } esperado[] = {
        {1, 3, "17/12/2026", "23:50:00", "18/12/2026", "00:00:00", 10000, 10010, "00:10:00"},
        {3, 2, "18/12/2026", "00:00:00", "18/12/2026", "00:20:00", 10010, 10030, "00:20:00"},
        {2, 4, "18/12/2026", "00:35:00", "18/12/2026", "01:45:00", 10030, 10100, "01:10:00"},
    };
    ASSERT_EQ(pernas.size(), std::size(esperado));
    for (size_t i = 0; i < pernas.size(); ++i) {
        const auto& p = pernas[i];
        const auto& e = esperado[i];
        EXPECT_EQ(p.DESTINOS_PARTIDA_ID, e.de) << i;
        EXPECT_EQ(p.DESTINOS_CHEGADA_ID, e.para) << i;
        EXPECT_EQ(p.DATA_PARTIDA + " " + p.HORA_PARTIDA, std::string(e.dataPartida) + " " + e.horaPartida) << i;
        EXPECT_EQ(p.DATA_CHEGADA + " " + p.HORA_CHEGADA, std::string(e.dataChegada) + " " + e.horaChegada) << i;
        EXPECT_DOUBLE_EQ(p.KM_PARTIDA, e.kmPartida) << i;
        EXPECT_DOUBLE_EQ(p.KM_CHEGADA, e.kmChegada) << i;
        EXPECT_DOUBLE_EQ(p.KM_PREVISTA, e.kmChegada - e.kmPartida) << i;
        EXPECT_EQ(p.TEMPO_DECORRIDO, e.decorrido) << i;
    }

    // A service that refuses every request gives legs of 0 km: no leg at all.
    stub.statusForcado = "REQUEST_DENIED";
    r.CalculoRotasAPIDinamica();
    EXPECT_TRUE(PernasDaRota(r, DateTime::fromBr("17/12/2026 08:00:00"), 500.0).empty());
}
