// Quote pricing: the minimum-freight floor, the automatic calculation and the
// totals, as tables of cases with the amounts a carrier's staff would check.
#include <gtest/gtest.h>

#include "client/freight/uCalculoOrcamento.h"
#include "client/freight/uPisosFrete.h"

using namespace trandor;
using namespace trandor::client;

namespace {

Currency D(const char* texto) { return *Currency::parseDot(texto); }

const char* const kCatA = "TRANSPORTE RODOVIÁRIO DE CARGA LOTAÇÃO";
const char* const kCatB = "OPERAÇÕES EM QUE HAJA A CONTRATAÇÃO APENAS DO VEÍCULO AUTOMOTOR DE CARGAS";
const char* const kCatD = "OPERAÇÕES EM QUE HAJA A CONTRATAÇÃO APENAS DO VEÍCULO AUTOMOTOR DE CARGAS DE ALTO DESEMPENHO";

TEntradaCalculo Tabela(const char* categoria, const char* carga, const char* eixos) {
    TEntradaCalculo e;
    e.CategoriaCaption = categoria;
    e.TipoCargaCaption = carga;
    e.EixosCaption = eixos;
    e.CategoriaEscolhida = e.TipoCargaEscolhido = e.EixosEscolhido = true;
    return e;
}

} // namespace

struct CasoPiso {
    const char* categoria;
    const char* carga;
    const char* eixos;
    const char* km;
    const char* piso;
};

TEST(PisosFrete, FloorByCategoryLoadTypeAndAxles) {
    const CasoPiso casos[] = {
        {kCatA, "05 - Carga Geral", "5", "100", "991.31"},                   // 100 × 5.3195 + 459.36
        {kCatA, "01 - Granel Sólido", "2", "1", "353.4679"},                 // kept with four decimals
        {kCatA, "12 - Carga Granel Pressurizada", "9", "10", "823.42"},      // 79.27 + 744.15
        {kCatD, "09 - Perigosa (Carga Frigorificada)", "9", "1000", "7486.58"},
        {kCatB, "05 - Carga Geral", "2", "100", "0"},                        // cells the tables do not price
        {kCatB, "05 - Carga Geral", "3", "100", "0"},
        {kCatA, "12 - Carga Granel Pressurizada", "7", "100", "0"},
        {kCatA, "04 - Conteinerizada", "2", "100", "0"},
        {"TRANSPORTE RODOVIARIO DE CARGA LOTACAO", "05 - Carga Geral", "5", "100", "0"},  // caption without accents
        {kCatA, "05 - Carga geral", "5", "100", "0"},                        // case counts
        {kCatA, "05 - Carga Geral", "8", "100", "0"},                        // there is no column for 8 axles
    };
    for (const CasoPiso& c : casos)
        EXPECT_EQ(TPisosFrete::Piso(c.categoria, c.carga, c.eixos, D(c.km)), D(c.piso))
            << c.categoria << " / " << c.carga << " / " << c.eixos;
}

TEST(CalculoOrcamento, FourDecimalsTiesToEvenThenCents) {
    EXPECT_EQ(ProdutoDecimal({D("0.0001"), D("0.5")}), D("0"));       // 0.00005 → even
    EXPECT_EQ(ProdutoDecimal({D("0.0003"), D("0.5")}), D("0.0002"));  // 0.00015 → even
    EXPECT_EQ(ProdutoDecimal({D("0.0005"), D("0.5")}), D("0.0002"));  // 0.00025 → even
    EXPECT_EQ(ProdutoDecimal({D("-0.0003"), D("0.5")}), D("-0.0002"));
    EXPECT_EQ(ArredondaCalculo({D("12.3449"), D("1")}), D("12.34"));
    EXPECT_EQ(ArredondaCalculo({D("12.3450"), D("1")}), D("12.35"));
}

TEST(CalculoOrcamento, TotalsCubicWeightTaxesAndNetValue) {
    TValoresOrcamento v;
    v.COMPRIMENTO = v.LARGURA = v.ALTURA = D("100");
    CalculaTotais(v);
    EXPECT_EQ(v.PESO_CUBADO, D("300"));
    v.ALTURA = D("0");
    v.PESO_CUBADO = D("999");  // typed by the user: lasts only until the next calculation
    CalculaTotais(v);
    EXPECT_EQ(v.PESO_CUBADO, D("0"));

    // Every amount of the total, and neither commission nor discount.
    v.VALOR_FRETE_PESO = D("400");
    v.VALOR_PISO_FRETE = D("300");
    v.VALOR_AD_VALOREM = D("100");
    v.VALOR_GRIS = D("50");
    v.VALOR_DIF_ENTREGA = D("40");
    v.VALOR_DIF_ACESSO = D("30");
    v.VALOR_RESTRICAO = D("20");
    v.VALOR_PEDAGIO = D("35");
    v.VALOR_ISS = D("15");
    v.VALOR_DESP_ADICIONAL = D("10");
    v.VALOR_COMIS_VENDEDOR = D("77");
    v.PERC_TRIBUTOS = D("10");
    v.VALOR_DESCONTO = D("50");
    CalculaTotais(v);
    EXPECT_EQ(v.VALOR_TOTAL, D("1000"));
    EXPECT_EQ(v.VALOR_TRIBUTOS, D("100"));
    EXPECT_EQ(v.VALOR_LIQUIDO, D("1050"));
}

TEST(CalculoOrcamento, AutomaticCalculation) {
    TValoresOrcamento v;
    v.KM_VERIF = D("100");
    v.PESO = D("500");
    v.COMPRIMENTO = D("200"); v.LARGURA = D("100"); v.ALTURA = D("100");  // 600 kg cubic
    v.VALOR_TOTAL_NF = D("10000");
    v.FRETE_PESO = D("0.1234");
    v.DESP_ADICIONAL = D("1.5");
    v.PERC_GRIS = D("0.3");
    v.PERC_AD_VALOREM = D("0.15");
    v.PERC_TRIBUTOS = D("12");
    v.VALOR_TOTAL = D("200");  // shown before the click
    CalculaTotais(v);          // the screen recomputes when the user leaves a field
    v.VALOR_TOTAL = D("200");

    TEntradaCalculo e = Tabela(kCatA, "05 - Carga Geral", "5");
    e.EnderecosPagador = std::vector<TPercentuaisEndereco>{{D("1"), D("2"), D("3")}, {D("0.5"), D("0.25"), D("0")}};
    e.PercComissaoVendedor = D("5");
    CalculoAutomatico(v, e);

    EXPECT_EQ(v.VALOR_PISO_FRETE, D("991.31"));
    EXPECT_EQ(v.VALOR_FRETE_PESO, D("74.04"));       // 0.1234 × 600 (cubic weight is larger)
    EXPECT_EQ(v.VALOR_DESP_ADICIONAL, D("150"));
    EXPECT_EQ(v.VALOR_GRIS, D("30"));
    EXPECT_EQ(v.VALOR_AD_VALOREM, D("15"));
    EXPECT_EQ(v.VALOR_DIF_ACESSO, D("50"));          // the second address decides
    EXPECT_EQ(v.VALOR_DIF_ENTREGA, D("25"));
    EXPECT_EQ(v.VALOR_RESTRICAO, D("0"));
    EXPECT_EQ(v.VALOR_COMIS_VENDEDOR, D("10"));      // 5% of the 200.00 shown before the click
    EXPECT_EQ(v.VALOR_TOTAL, D("1335.35"));
    EXPECT_EQ(v.VALOR_TRIBUTOS, D("160.24"));        // 160.242
    EXPECT_EQ(v.VALOR_LIQUIDO, D("1495.59"));

    CalculoAutomatico(v, e);                          // a second click: commission on the new total
    EXPECT_EQ(v.VALOR_COMIS_VENDEDOR, D("66.77"));   // 66.7675
}

TEST(CalculoOrcamento, WhatIsNotChosenKeepsItsValue) {
    TValoresOrcamento v;
    v.VALOR_PISO_FRETE = D("123.45");
    v.VALOR_DIF_ACESSO = D("1");
    v.VALOR_DIF_ENTREGA = D("2");
    v.VALOR_RESTRICAO = D("3");
    v.VALOR_COMIS_VENDEDOR = D("4");
    v.PESO = v.PESO_CUBADO = D("500");
    v.FRETE_PESO = D("2");

    TEntradaCalculo e = Tabela(kCatA, "05 - Carga Geral", "5");
    e.EixosEscolhido = false;  // no axle class: the floor stays
    CalculoAutomatico(v, e);
    EXPECT_EQ(v.VALOR_PISO_FRETE, D("123.45"));
    EXPECT_EQ(v.VALOR_FRETE_PESO, D("1000"));  // equal weights: the gross one
    EXPECT_EQ(v.VALOR_DIF_ACESSO, D("1"));  // no paying party
    EXPECT_EQ(v.VALOR_COMIS_VENDEDOR, D("4"));  // no seller

    e.EnderecosPagador = std::vector<TPercentuaisEndereco>{};  // a paying party without address
    CalculoAutomatico(v, e);
    EXPECT_EQ(v.VALOR_RESTRICAO, D("3"));
}
