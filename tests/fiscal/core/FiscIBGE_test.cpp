#include "fiscal/core/FiscIBGE.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscDFeUtil.h"

using namespace fisc;

TEST(FiscIBGE, EveryCityOfTheTable)
{
    const auto& t = TFiscIBGE::Instancia();
    ASSERT_EQ(t.Count(), 5571u);
    for (std::size_t i = 0; i < dados_ibge::kQuantidadeMunicipios; ++i) {
        const auto& m = dados_ibge::kMunicipios[i];
        // Every official code passes the code check (nine of them only because they are listed).
        EXPECT_TRUE(ValidarCodigoMunicipio(m.Codigo)) << m.Codigo;
        // Another last digit makes it invalid.
        EXPECT_FALSE(ValidarCodigoMunicipio(m.Codigo / 10 * 10 + (m.Codigo % 10 + 1) % 10)) << m.Codigo;
        auto c = t.BuscarPorCodigo(m.Codigo);
        ASSERT_TRUE(c.has_value());
        // The name finds the city back within its state.
        EXPECT_EQ(ObterCodigoMunicipio(c->Municipio, c->UF), m.Codigo) << c->Municipio;
    }
}

TEST(FiscIBGE, NameLookupRules)
{
    const auto& t = TFiscIBGE::Instancia();
    // Letter case, accents and extra blanks are ignored.
    EXPECT_EQ(ObterCodigoMunicipio("  sao   JOSE dos campos ", "SP"), 3549904);
    // Not exact: a part of the name finds the cities that contain it, whole-name matches first.
    auto r = t.BuscarPorNome("Campinas", "SP");
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front().CodMunicipio, 3509502);
    EXPECT_TRUE(t.BuscarPorNome("Campina", "SP", true).empty());
    EXPECT_FALSE(t.BuscarPorNome("Campina", "SP", false).empty());
    auto c = t.BuscarPorCodigo(5101837);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->UF, "MT");
    EXPECT_EQ(c->CodUF, 51);
    EXPECT_FALSE(t.BuscarPorCodigo(9999999).has_value());
}

TEST(FiscIBGE, ReadFromManyThreads)
{
    std::atomic<int> erros{0};
    std::vector<std::thread> th;
    for (int k = 0; k < 6; ++k)
        th.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                std::string uf;
                if (ObterNomeMunicipio(4314902, uf) != "Porto Alegre" || uf != "RS") ++erros;
                if (ObterCodigoMunicipio("Curitiba", "PR") != 4106902) ++erros;
            }
        });
    for (auto& x : th) x.join();
    EXPECT_EQ(erros.load(), 0);
}
