// The balances of the general ledger report, in money (never a double):
// per account the opening balance (previous debits minus previous credits),
// the period's debits and credits and the closing balance; per entry the
// running balance before and after it. A balance is shown as its absolute
// value with "D" when it is 0 or more and "C" when it is negative.
#pragma once
#include "common/Currency.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace trandor::client {

struct TSaldoDC {
    trandor::Currency Valor;   // absolute value
    char Letra = 'D';          // 'D' or 'C'
    bool operator==(const TSaldoDC&) const = default;
};

// Signed balance -> value and letter, and back.
TSaldoDC SaldoDC(trandor::Currency assinado);
trandor::Currency Assinado(const TSaldoDC& s);

// One account of the ledger: the four balance tables' values (0 when a table has no row).
struct TContaRazao {
    trandor::Currency DebAnt, CredAnt, Deb, Cred;
};
struct TLancRazao {
    trandor::Currency Deb, Cred;
};
struct TLinhaRazao {
    TSaldoDC Anterior, Final;
};
struct TSaldosRazao {
    TSaldoDC Inicial, Final;
    std::vector<TLinhaRazao> Linhas;
};

// Opening = DebAnt - CredAnt; closing = opening + Deb - Cred; each entry's
// running balance starts at the opening and adds its debit minus its credit.
TSaldosRazao CalculaSaldosRazao(const TContaRazao& conta, const std::vector<TLancRazao>& lancamentos);

// Adds the balances to the ledger rows as the server sends them (grouped by
// plano_contas_id, val_deb / val_cred as money texts), reading the four
// balance answers (plano_contas_id, saldo_deb / saldo_cred): per row the
// account's SALDO_CONTA_INI / DC_CONTA_INI, DEB_CONTA, CRED_CONTA,
// SALDO_CONTA_FIN / DC_CONTA_FIN and the entry's SALDO_ANT / DC_ANT,
// SALDO_LAN / DC_LAN (money as "1234,56" texts).
void AplicaSaldosRazao(nlohmann::ordered_json& livro, const nlohmann::ordered_json& debAnt,
                       const nlohmann::ordered_json& credAnt, const nlohmann::ordered_json& deb,
                       const nlohmann::ordered_json& cred);

// The money columns those rows carry.
const std::vector<std::string>& CamposMoedaRazao();

} // namespace trandor::client
