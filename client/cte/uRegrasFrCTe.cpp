#include "client/cte/uRegrasFrCTe.h"

#include "common/uFuncoes.h"

namespace trandor::client {

using trandor::Currency;

namespace {
// a × b / (100 × 10^4) in units of 1/10000, rounded to the nearest (ties away from zero).
Currency Percentual(Currency perc, Currency valor)
{
    const __int128 p = static_cast<__int128>(perc.raw()) * valor.raw();
    const __int128 d = static_cast<__int128>(100) * Currency::kScale;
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
        venc = venc.addDays(p.dias);
        const Currency parte = ArredondaMoeda(Percentual(p.percentual, total));
        soma = soma + parte;
        r.push_back({std::to_string(k) + " de " + std::to_string(n), venc, k == n ? parte + (total - soma) : parte});
    }
    return r;
}

TICMSCalculado CalculaICMS(const std::string& codigo, Currency base, Currency reducao, Currency aliquota)
{
    TICMSCalculado r{base, aliquota, {}, false};
    if (codigo == "40" || codigo == "41" || codigo == "51" || codigo == "60") {
        r = {Currency{}, Currency{}, Currency{}, true};
        return r;
    }
    Currency b = base;
    if (codigo == "20" && reducao > Currency{})
        b = base - Percentual(reducao, base);
    r.valor = Percentual(aliquota, b);
    return r;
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
    return {caption == "CT-e substituto", caption == "CT-e Normal" || caption == "CT-e substituto"};
}

} // namespace trandor::client
