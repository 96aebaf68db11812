/*
 * Prices a freight quote in place on one TValoresOrcamento: CalculoAutomatico fills the single
 * charges and then calls CalculaTotais, which can also run alone after a value was edited by hand.
 * Products are computed in 128-bit whole numbers and rounded once at the end, so no binary
 * fractions enter the money values. Percentages are passed as a factor with divisor 100.
 */
#include "client/freight/uCalculoOrcamento.h"

#include <limits>
#include <stdexcept>

#include "client/freight/uPisosFrete.h"
#include "common/uFuncoes.h"

namespace trandor::client {

namespace {

using i128 = __int128;

i128 Verifica(i128 v) {
    constexpr i128 kLimite = (i128)1 << 100;
    if (v > kLimite || v < -kLimite) throw std::overflow_error("Valor fora da faixa no cálculo do orçamento.");
    return v;
}

// n / d to the nearest whole number, ties to even (d > 0).
i128 DivideParaPar(i128 n, i128 d) {
    // Division truncates toward zero, so the correction moves away from zero. 5 / 2 stays 2
    // because 2 is even, 7 / 2 goes from 3 to 4, and -7 / 2 from -3 to -4.
    i128 q = n / d, r = n % d;
    if (r < 0) { r = -r; }
    const i128 dobro = 2 * r;
    if (dobro > d || (dobro == d && (q % 2 != 0))) q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

// Works on the raw scaled integers: 2 times 3 is 20000 * 30000 = 600000000, and dividing by one
// extra scale of 10000 gives 60000, which is 6.0000.
Currency ProdutoDecimal(std::initializer_list<Currency> fatores, int64_t multiplicador, int64_t divisor) {
    if (divisor <= 0) throw std::invalid_argument("divisor");
    i128 n = multiplicador, escala = 1;
    bool primeiro = true;
    for (Currency f : fatores) {
        n = Verifica(n * f.raw());
        if (!primeiro) escala *= Currency::kScale;  // every factor after the first adds four decimals
        primeiro = false;
    }
    const i128 r = DivideParaPar(n, escala * divisor);
    if (r > std::numeric_limits<int64_t>::max() || r < std::numeric_limits<int64_t>::min())
        throw std::overflow_error("Valor fora da faixa no cálculo do orçamento.");
    return Currency::fromRaw(static_cast<int64_t>(r));
}

Currency ArredondaCalculo(std::initializer_list<Currency> fatores, int64_t multiplicador, int64_t divisor) {
    return ArredondaMoeda(ProdutoDecimal(fatores, multiplicador, divisor));
}

void CalculaTotais(TValoresOrcamento& v) {
    // Dimensions in centimetres, 300 kg per cubic metre.
    v.PESO_CUBADO = ArredondaCalculo({v.COMPRIMENTO, v.LARGURA, v.ALTURA}, 300, 1000000);
    v.VALOR_TOTAL = v.VALOR_FRETE_PESO + v.VALOR_PISO_FRETE + v.VALOR_AD_VALOREM + v.VALOR_GRIS + v.VALOR_DIF_ENTREGA +
                    v.VALOR_DIF_ACESSO + v.VALOR_RESTRICAO + v.VALOR_PEDAGIO + v.VALOR_ISS + v.VALOR_DESP_ADICIONAL;
    // Taxes are a share of the total, so the total must be summed first. They are then added on
    // top: a total of 200 at 10% less a discount of 15 gives 205 net.
    v.VALOR_TRIBUTOS = ArredondaCalculo({v.PERC_TRIBUTOS, v.VALOR_TOTAL}, 1, 100);
    v.VALOR_LIQUIDO = v.VALOR_TRIBUTOS + v.VALOR_TOTAL - v.VALOR_DESCONTO;
}

// Toll, ISS and discount are not computed here; they enter the totals as they stand in `v`. A
// charge whose condition fails also keeps its earlier value.
void CalculoAutomatico(TValoresOrcamento& v, const TEntradaCalculo& e) {
    // The floor needs all three table choices; with one missing, the floor already in `v` stays
    // and still counts in the total.
    if (e.CategoriaEscolhida && e.TipoCargaEscolhido && e.EixosEscolhido)
        v.VALOR_PISO_FRETE = TPisosFrete::Piso(e.CategoriaCaption, e.TipoCargaCaption, e.EixosCaption, v.KM_VERIF);

    // Equal weights take the gross weight.
    const Currency pesoTaxado = v.PESO >= v.PESO_CUBADO ? v.PESO : v.PESO_CUBADO;
    v.VALOR_FRETE_PESO = ArredondaCalculo({v.FRETE_PESO, pesoTaxado});
    v.VALOR_DESP_ADICIONAL = ArredondaCalculo({v.DESP_ADICIONAL, v.KM_VERIF});
    v.VALOR_GRIS = ArredondaCalculo({v.PERC_GRIS, v.VALOR_TOTAL_NF}, 1, 100);
    v.VALOR_AD_VALOREM = ArredondaCalculo({v.PERC_AD_VALOREM, v.VALOR_TOTAL_NF}, 1, 100);

    // Each address overwrites the three surcharges: the last one decides.
    if (e.EnderecosPagador)
        for (const TPercentuaisEndereco& end : *e.EnderecosPagador) {
            v.VALOR_DIF_ACESSO = ArredondaCalculo({v.VALOR_TOTAL_NF, end.PERC_DIF_ACESSO}, 1, 100);
            v.VALOR_DIF_ENTREGA = ArredondaCalculo({v.VALOR_TOTAL_NF, end.PERC_DIF_ENTREGA}, 1, 100);
            v.VALOR_RESTRICAO = ArredondaCalculo({v.VALOR_TOTAL_NF, end.PERC_RESTRICAO}, 1, 100);
        }

    // On the total shown before this calculation's own recalculation.
    if (e.PercComissaoVendedor)
        v.VALOR_COMIS_VENDEDOR = ArredondaCalculo({v.VALOR_TOTAL, *e.PercComissaoVendedor}, 1, 100);

    // Must come last, because it sums the charges set above.
    CalculaTotais(v);
}

} // namespace trandor::client
