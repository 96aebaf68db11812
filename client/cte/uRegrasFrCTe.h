// The rules of the CT-e edit frame that do not depend on its controls: the
// duplicates generated from a payment condition (the last instalment takes
// the rounding difference), the ICMS value by the tax situation's code, the
// taker by the taker type's code, and the pages a finality enables.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/Currency.h"
#include "common/DateTime.h"

namespace trandor::client {

struct TParcelaCondPag {
    int dias = 0;                // DIAS_INTERVALO
    trandor::Currency percentual; // PERC_AMORTIZACAO
};

struct TDuplicataGerada {
    std::string numero;          // "k de N"
    trandor::Date vencimento;
    trandor::Currency valor;
};

// The instalments of `total` from `hoje`: intervals accumulate, each share
// is percent × total / 100 rounded to four and then to two decimals
// (ArredondaMoeda), the last one completes the total.
std::vector<TDuplicataGerada> GeraParcelas(trandor::Currency total, const std::vector<TParcelaCondPag>& parcelas,
                                           trandor::Date hoje);

struct TICMSCalculado {
    trandor::Currency base, aliquota, valor;
    bool zerado = false;         // "40", "41", "51", "60": base, rate and value 0
};

// rate × base / 100, the base first reduced by `reducao` percent when that
// is above zero, rounded once to the cent (half away from zero).
trandor::Currency ICMSDaBase(trandor::Currency base, trandor::Currency reducao, trandor::Currency aliquota);

// The ICMS of the received value `base` for the tax situation's code: the
// situations whose group carries a base reduction ("20", "90A", "90B")
// reduce the base for the value (the base itself stays unreduced), the
// others tax the whole base; the value is rounded to the cent.
TICMSCalculado CalculaICMS(const std::string& codigo, trandor::Currency base, trandor::Currency reducao,
                           trandor::Currency aliquota);

// Whether the document's group for the tax situation's code carries the
// ICMS value ("00", "20", "90A", "90B").
bool SituacaoComValorICMS(const std::string& codigo);

// The ICMS a clerk's own figures give (the box unticked): the base reduced by
// the reduction when the situation's group carries one ("20", "90A", "90B",
// or no situation chosen yet), times the rate, rounded to the cent; nothing
// for the situations without the tax ("40", "41", "51", "SN").
trandor::Currency ICMSEsperado(const std::string& codigo, trandor::Currency base, trandor::Currency reducao,
                               trandor::Currency aliquota);

// The question asked before the emission of a document whose ICMS was typed
// and differs by more than a cent from what its base, reduction and rate
// give, with both figures; empty when it does not differ (or the
// situation's group carries no ICMS value). `sigla`: "CT-e", "CT-e OS".
std::string ICMSForaDoCalculo(const std::string& codigo, trandor::Currency valor, trandor::Currency base,
                              trandor::Currency reducao, trandor::Currency aliquota, const std::string& sigla);

// Why a document cannot go out with a rate of 0 under a taxed situation
// ("00", "20"); empty otherwise.
std::string AliquotaZeroTributada(const std::string& codigo, trandor::Currency aliquota);
// Situation 20 reduces the base: a reduction of 0 cannot go out (the
// authority takes no pRedBC of 0). The refusal's text, or empty.
std::string ReducaoZeroNaBaseReduzida(const std::string& codigo, trandor::Currency reducao);

// Why the ICMS value of a document does not follow from its base, reduction
// and rate as the automatic calculation gives it (`esperado`), in the
// clerk's words; empty when it does.
std::string ICMSDivergente(trandor::Currency valor, trandor::Currency esperado, trandor::Currency base,
                           trandor::Currency reducao, trandor::Currency aliquota);

// The party the taker type's code names (0 sender, 1 shipper, 2 receiver,
// 3 recipient); nullopt for any other code (the taker is cleared).
std::optional<int> TomadorPorCodigo(int codigo, int remetente, int expedidor, int recebedor, int destinatario);

struct TPaginasFinalidade {
    bool substituicao = false;
    bool carga = false;
};
TPaginasFinalidade PaginasPorFinalidade(const std::string& caption);

} // namespace trandor::client
