/*
 * Holds calculations and checks that work on their arguments alone, with no shared state. Money is
 * computed on raw integers in 128 bits, so products keep their full precision until one rounding.
 * One group computes values: instalments, and ICMS through ICMSDaBase, which both the automatic
 * and the typed paths use. The other compares or validates and returns the message to show, where
 * an empty string means there is nothing to object to.
 */
#include "client/cte/uRegrasFrCTe.h"

#include "common/uFuncoes.h"

namespace trandor::client {

using trandor::Currency;

namespace {
// a × b / (100 × 10^4) in units of 1/10000, rounded to the nearest (ties away from zero).
Currency Percentual(Currency perc, Currency valor)
{
    // Both raw values carry the factor 10^4, so the product carries it twice; dividing by 100 ×
    // 10^4 removes one factor and the percent. The wide type keeps the product from overflowing 64
    // bits.
    const __int128 p = static_cast<__int128>(perc.raw()) * valor.raw();
    const __int128 d = static_cast<__int128>(100) * Currency::kScale;
    // Integer division truncates toward zero, so half the divisor is added first, and negative
    // products are negated around the division to round the same way.
    const __int128 q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    return Currency::fromRaw(static_cast<int64_t>(q));
}
} // namespace

std::vector<TDuplicataGerada> GeraParcelas(Currency total, const std::vector<TParcelaCondPag>& parcelas,
                                           trandor::Date hoje)
{
    std::vector<TDuplicataGerada> r;
    const int n = static_cast<int>(parcelas.size());
    trandor::Date venc = hoje;
    Currency soma;
    for (int k = 1; k <= n; ++k) {
        const auto& p = parcelas[static_cast<std::size_t>(k - 1)];
        // Each interval counts from the previous due date, not from today: 30, 30 and 30 days fall
        // due after 30, 60 and 90.
        venc = venc.addDays(p.dias);
        const Currency parte = ArredondaMoeda(Percentual(p.percentual, total));
        soma = soma + parte;
        // `soma` already includes this share, so total - soma is what remains after all of them.
        // For 100,00 in three shares of 33,33 % the sum is 99,99, and the last becomes 33,34. The
        // last also absorbs percentages that do not add up to 100. No instalments give an empty
        // list.
        r.push_back({std::to_string(k) + " de " + std::to_string(n), venc, k == n ? parte + (total - soma) : parte});
    }
    return r;
}

Currency ICMSDaBase(Currency base, Currency reducao, Currency aliquota)
{
    // In units of 1/10000: base × (100 − reduction) × rate / (100 × 100), then to the cent.
    const __int128 cem = static_cast<__int128>(100) * Currency::kScale;
    // A reduction of zero or below leaves the base whole.
    const __int128 fator = reducao > Currency{} ? cem - reducao.raw() : cem;
    const __int128 p = static_cast<__int128>(base.raw()) * fator * aliquota.raw();
    const __int128 d = cem * cem * (Currency::kScale / 100);   // the quotient in cents
    // Rounding once here avoids the drift of rounding the reduced base first. A base of 1.000,00
    // reduced by 20 % at 12 % gives 9600 cents, so 96,00; 10,05 at 12 % without reduction is 120,6
    // cents and gives 1,21.
    const __int128 q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    return Currency::fromRaw(static_cast<int64_t>(q * (Currency::kScale / 100)));
}

TICMSCalculado CalculaICMS(const std::string& codigo, Currency base, Currency reducao, Currency aliquota)
{
    TICMSCalculado r{base, aliquota, {}, false};
    // These codes clear the base and rate too, and `zerado` lets the caller tell this from a value
    // that merely came out as 0.
    if (codigo == "40" || codigo == "41" || codigo == "51" || codigo == "60") {
        r = {Currency{}, Currency{}, Currency{}, true};
        return r;
    }
    // For other codes a given reduction is ignored. The returned base stays unreduced in either
    // case.
    const bool reduz = codigo == "20" || codigo == "90A" || codigo == "90B";
    r.valor = ICMSDaBase(base, reduz ? reducao : Currency{}, aliquota);
    return r;
}

bool SituacaoComValorICMS(const std::string& codigo)
{
    return codigo == "00" || codigo == "20" || codigo == "90A" || codigo == "90B";
}

std::string ICMSDivergente(Currency valor, Currency esperado, Currency base, Currency reducao, Currency aliquota)
{
    // Just `valor` is rounded, so `esperado` must already be in whole cents, as ICMSDaBase returns
    // it.
    if (ArredondaMoeda(valor) == esperado)
        return {};
    std::string base_ = "R$ " + base.format(2, ',', '.');
    if (reducao > Currency{})
        base_ += " reduzida em " + reducao.format(2, ',', '.') + " %";
    return "O valor do ICMS (R$ " + valor.format(2, ',', '.') + ") não é o " + aliquota.format(2, ',', '.') + " % da base de cálculo (" +
           base_ + "), que dá R$ " + esperado.format(2, ',', '.') +
           ". Com \"Cálculo automático\" marcado o ICMS segue a base e a alíquota: abra o conhecimento, confira "
           "os valores em \"Impostos e Serviços\" e grave-o de novo.";
}

namespace {
// This set differs from the one in CalculaICMS, which zeroes "60" and does not list "SN"; merging
// the two would change results.
bool SemImposto(const std::string& codigo)
{
    return codigo == "40" || codigo == "41" || codigo == "51" || codigo == "SN";
}
// An empty code, meaning no situation chosen yet, also applies the reduction.
bool ReduzABase(const std::string& codigo)
{
    return codigo == "20" || codigo == "90A" || codigo == "90B" || codigo.empty();
}
std::string Reais(Currency v) { return "R$ " + v.format(2, ',', '.'); }
std::string Porcento(Currency v) { return v.format(2, ',', '.') + " %"; }
} // namespace

Currency ICMSEsperado(const std::string& codigo, Currency base, Currency reducao, Currency aliquota)
{
    if (SemImposto(codigo))
        return {};
    return ICMSDaBase(base, ReduzABase(codigo) ? reducao : Currency{}, aliquota);
}

std::string ICMSForaDoCalculo(const std::string& codigo, Currency valor, Currency base, Currency reducao,
                              Currency aliquota, const std::string& sigla)
{
    if (!SituacaoComValorICMS(codigo))
        return {};
    const Currency esperado = ICMSEsperado(codigo, base, reducao, aliquota);
    // The larger minus the smaller gives the distance whichever side is higher. One cent is
    // tolerated: against 96,00 expected, 96,01 passes and 96,02 raises the question.
    const Currency diferenca = valor > esperado ? valor - esperado : esperado - valor;
    if (diferenca <= Currency::fromRaw(Currency::kScale / 100))
        return {};
    std::string origem = "a base de cálculo de " + Reais(base);
    if (ReduzABase(codigo) && reducao > Currency{})
        origem += " reduzida em " + Porcento(reducao);
    return "O valor do ICMS informado (" + Reais(valor) + ") não confere com o que dão " + origem +
           " e a alíquota de " + Porcento(aliquota) + ": " + Reais(esperado) + ".\r\rDeseja emitir o " + sigla +
           " com o ICMS de " + Reais(valor) + "?";
}

std::string AliquotaZeroTributada(const std::string& codigo, Currency aliquota)
{
    // The 90A and 90B situations are not held to this, so they may go out with a rate of 0.
    if ((codigo != "00" && codigo != "20") || aliquota > Currency{})
        return {};
    return "A situação tributária " + codigo + " é tributada, mas a alíquota do ICMS está em 0,00 %: informe a "
           "alíquota em \"% ICMS\" (aba \"Impostos e Serviços\") ou marque \"Cálculo automático\" para tomá-la "
           "da tabela de alíquotas.";
}

std::string ReducaoZeroNaBaseReduzida(const std::string& codigo, Currency reducao)
{
    if (codigo != "20" || reducao > Currency{})
        return {};
    return "A situação tributária 20 reduz a base de cálculo, mas o percentual de redução está em 0,00 %: informe-o "
           "em \"% Red. Base ICMS\" (aba \"Impostos e Serviços\") ou no cadastro da situação tributária.";
}

std::optional<int> TomadorPorCodigo(int codigo, int remetente, int expedidor, int recebedor, int destinatario)
{
    switch (codigo) {
    case 0: return remetente;
    case 1: return expedidor;
    case 2: return recebedor;
    case 3: return destinatario;
    default: return std::nullopt;
    }
}

TPaginasFinalidade PaginasPorFinalidade(const std::string& caption)
{
    // The match is on the exact caption, so changing a caption's wording means changing it here as
    // well. "CT-e substituto" enables both pages, "CT-e Normal" just the cargo page, and any other
    // text neither.
    return {caption == "CT-e substituto", caption == "CT-e Normal" || caption == "CT-e substituto"};
}

} // namespace trandor::client
