// The pricing of a freight quote: the automatic calculation ("Calcular") and
// the totals, over the values the quote's edit screen shows. Pure arithmetic
// on fixed-point decimals (four places), no screen: the screen copies its
// controls into TValoresOrcamento, calls these and copies the values back.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/Currency.h"

namespace trandor::client {

// The product of the factors, times `multiplicador` / `divisor`, computed
// exactly and brought to four decimals rounding to nearest, ties to even.
Currency ProdutoDecimal(std::initializer_list<Currency> fatores, int64_t multiplicador = 1, int64_t divisor = 1);

// A product brought to four decimals and then to cents by ArredondaMoeda.
Currency ArredondaCalculo(std::initializer_list<Currency> fatores, int64_t multiplicador = 1, int64_t divisor = 1);

struct TValoresOrcamento {
    Currency KM_VERIF, PESO, COMPRIMENTO, LARGURA, ALTURA, PESO_CUBADO, VALOR_TOTAL_NF;
    Currency FRETE_PESO, DESP_ADICIONAL, PERC_GRIS, PERC_AD_VALOREM, PERC_TRIBUTOS;
    Currency VALOR_PISO_FRETE, VALOR_FRETE_PESO, VALOR_DESP_ADICIONAL, VALOR_GRIS, VALOR_AD_VALOREM;
    Currency VALOR_DIF_ACESSO, VALOR_DIF_ENTREGA, VALOR_RESTRICAO, VALOR_PEDAGIO, VALOR_ISS;
    Currency VALOR_COMIS_VENDEDOR, VALOR_COMIS_MOTORISTA, VALOR_TOTAL, VALOR_TRIBUTOS, VALOR_DESCONTO, VALOR_LIQUIDO;
};

// Surcharge rates of one delivery address of the paying party.
struct TPercentuaisEndereco {
    Currency PERC_DIF_ACESSO, PERC_DIF_ENTREGA, PERC_RESTRICAO;
};

// What the automatic calculation reads besides the values: the captions of
// the chosen table items (empty when none is chosen), the delivery addresses
// of the paying party (nullopt when no paying party or client applies) and
// the seller's commission rate (nullopt when no seller is chosen).
struct TEntradaCalculo {
    std::string CategoriaCaption, TipoCargaCaption, EixosCaption;
    bool CategoriaEscolhida = false, TipoCargaEscolhido = false, EixosEscolhido = false;
    std::optional<std::vector<TPercentuaisEndereco>> EnderecosPagador;
    std::optional<Currency> PercComissaoVendedor;
};

// Cubic weight, total, taxes and net value.
void CalculaTotais(TValoresOrcamento& v);

// Floor, weight freight, additional expenses, GRIS, ad valorem, delivery
// surcharges and the seller's commission, then the totals.
void CalculoAutomatico(TValoresOrcamento& v, const TEntradaCalculo& e);

} // namespace trandor::client
