// The cubage of an invoice line and the load summary against the vehicle's
// capacity, as tables of cases.
#include "client/freight/uResumoCarga.h"

#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;

namespace {
Currency C(const char* t) { return *Currency::parseDot(t); }
} // namespace

TEST(ResumoCarga, CubagemEmMetrosCubicosEPesoCubado)
{
    struct {
        const char *comp, *larg, *alt, *m3, *peso;
    } casos[] = {
        {"100", "50", "40", "0.2", "60"},        // 0.20 m³ → 60 kg
        {"100", "100", "100", "1", "300"},
        {"0", "50", "40", "0", "0"},             // a zero dimension gives nothing
        {"33", "33", "33", "0.04", "10.78"},     // 0.035937 → 0.04; 10.7811 → 10.78
        {"10", "10", "15", "0", "0.45"},         // 0.0015 → 0.00 (fourth decimal ignored)
    };
    for (const auto& k : casos) {
        const auto r = CalculaCubagem(C(k.comp), C(k.larg), C(k.alt));
        EXPECT_EQ(r.MT_CUBICOS, C(k.m3)) << k.comp << "x" << k.larg << "x" << k.alt;
        EXPECT_EQ(r.PESO_CUBADO, C(k.peso)) << k.comp << "x" << k.larg << "x" << k.alt;
    }
}

TEST(ResumoCarga, CapacidadeMenosAMargemRestanteOuExcedente)
{
    struct {
        const char* nome;
        std::vector<const char*> pesos;
        TCapacidadeVeiculo veiculo;
        const char *capacidade, *carregado, *saldo, *legenda;
        bool dentro;
    } casos[] = {
        // 10 % of 1000 kg leaves 900; 950 loaded exceeds by 50
        {"excedente", {"500", "450"}, {C("1000"), C("10"), C("100"), C("0")}, "900", "950", "50", "Excedente", false},
        {"igual", {"900"}, {C("1000"), C("10"), C("100"), C("0")}, "900", "900", "0", "Restante", true},
        {"restante", {"300", "100"}, {C("1000"), C("0"), C("100"), C("0")}, "1000", "400", "600", "Restante", true},
        {"sem veículo", {"0.01"}, {}, "0", "0.01", "0.01", "Excedente", false},
        {"sem linhas", {}, {}, "0", "0", "0", "Restante", true},
    };
    for (const auto& k : casos) {
        std::vector<TLinhaCarga> linhas;
        for (const char* p : k.pesos) linhas.push_back({C(p), C("0.1"), C("2")});
        const auto r = ResumoCarga(linhas, k.veiculo);
        EXPECT_EQ(r.Peso.Capacidade, C(k.capacidade)) << k.nome;
        EXPECT_EQ(r.Peso.Carregado, C(k.carregado)) << k.nome;
        EXPECT_EQ(r.Peso.Saldo, C(k.saldo)) << k.nome;
        EXPECT_EQ(r.Peso.Legenda(), k.legenda) << k.nome;
        EXPECT_EQ(r.Volumes, C(linhas.empty() ? "0" : linhas.size() == 1 ? "2" : "4")) << k.nome;
        // the m³ of the lines (0.1 each) against the m³ capacity decides too
        const bool m3Cabe = r.M3.Capacidade >= r.M3.Carregado;
        EXPECT_EQ(r.M3.Cabe, m3Cabe) << k.nome;
        EXPECT_EQ(r.Dentro(), k.dentro && m3Cabe) << k.nome;
        EXPECT_EQ(r.Status(), r.Dentro() ? kCargaDentro : kCargaExtrapolando) << k.nome;
    }
    // the m³ alone can put the load out of the limits
    const auto r = ResumoCarga({{C("10"), C("2.5"), C("1")}}, {C("1000"), C("0"), C("2"), C("0")});
    EXPECT_TRUE(r.Peso.Cabe);
    EXPECT_FALSE(r.M3.Cabe);
    EXPECT_EQ(r.M3.Saldo, C("0.5"));
    EXPECT_EQ(r.M3.Legenda(), "Excedente");
    EXPECT_EQ(r.Status(), "Carga extrapolando a capacidade física de transporte do véiculo");
}
