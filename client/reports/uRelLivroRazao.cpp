/*
 * Computes the general ledger's balances and writes them into the JSON rows as text.
 * AplicaSaldosRazao indexes the four balance answers by account, cuts the ledger into runs of rows
 * with the same account and passes each run to CalculaSaldosRazao. All sums use signed Currency
 * values, debit positive, and only the results are split into value and letter.
 */
#include "client/reports/uRelLivroRazao.h"

#include <cctype>
#include <map>

using trandor::Currency;
using Json = nlohmann::ordered_json;

namespace trandor::client {

namespace {

// A column of a row, its name compared without regard to case.
const Json* Coluna(const Json& linha, const std::string& nome)
{
    // The result points into the row, so it holds only until columns are added to that row. Null
    // means the column is absent.
    if (!linha.is_object()) return nullptr;
    for (const auto& [k, v] : linha.items()) {
        if (k.size() != nome.size()) continue;
        bool igual = true;
        for (size_t i = 0; i < k.size() && igual; ++i)
            igual = std::toupper(static_cast<unsigned char>(k[i])) == std::toupper(static_cast<unsigned char>(nome[i]));
        if (igual) return &v;
    }
    return nullptr;
}

// Absent, null or unreadable values count as zero. A fractional number goes through its decimal
// text, so no sum is made in binary floating point.
Currency Moeda(const Json* v)
{
    if (!v || v->is_null()) return {};
    if (v->is_string()) return Currency::parse(v->get<std::string>()).value_or(Currency{});
    if (v->is_number_integer()) return Currency::fromInt(v->get<int64_t>());
    if (v->is_number()) return Currency::parseDot(v->dump()).value_or(Currency{});
    return {};
}

// Returns 0 for a missing or unreadable account, including text too large for 64 bits; PorConta
// leaves such rows out.
int64_t Conta(const Json& linha)
{
    const Json* v = Coluna(linha, "PLANO_CONTAS_ID");
    if (!v) return 0;
    if (v->is_number_integer()) return v->get<int64_t>();
    if (v->is_string()) {
        try {
            return std::stoll(v->get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// Account -> value of the balance table's column.
std::map<int64_t, Currency> PorConta(const Json& linhas, const std::string& coluna)
{
    // Several rows of one account are added together, not overwritten.
    std::map<int64_t, Currency> r;
    if (!linhas.is_array()) return r;
    for (const auto& l : linhas)
        if (const int64_t c = Conta(l); c > 0) r[c] += Moeda(Coluna(l, coluna));
    return r;
}

Currency Valor(const std::map<int64_t, Currency>& m, int64_t conta)
{
    auto it = m.find(conta);
    return it == m.end() ? Currency{} : it->second;
}

std::string Texto(Currency c) { return c.format2(); }

} // namespace

TSaldoDC SaldoDC(Currency assinado)
{
    // Zero falls through to 'D'. A balance of -150.00 becomes 150.00 with 'C', and Assinado turns
    // it back.
    if (assinado.raw() < 0) return {-assinado, 'C'};
    return {assinado, 'D'};
}

Currency Assinado(const TSaldoDC& s) { return s.Letra == 'C' ? -s.Valor : s.Valor; }

TSaldosRazao CalculaSaldosRazao(const TContaRazao& conta, const std::vector<TLancRazao>& lancamentos)
{
    TSaldosRazao r;
    const Currency inicial = conta.DebAnt - conta.CredAnt;
    r.Inicial = SaldoDC(inicial);
    // The closing balance comes from the account's totals, not from the entries, so it matches the
    // last running balance only when the entries add up to those totals.
    r.Final = SaldoDC(inicial + conta.Deb - conta.Cred);
    // With previous debits 100 and credits 30 the opening is 70 D; an entry crediting 90 then
    // shows 70 D before and 20 C after.
    Currency corrente = inicial;
    for (const auto& l : lancamentos) {
        TLinhaRazao linha;
        linha.Anterior = SaldoDC(corrente);
        corrente = corrente + l.Deb - l.Cred;
        linha.Final = SaldoDC(corrente);
        r.Linhas.push_back(linha);
    }
    return r;
}

void AplicaSaldosRazao(Json& livro, const Json& debAnt, const Json& credAnt, const Json& deb, const Json& cred)
{
    if (!livro.is_array()) return;
    const auto mDebAnt = PorConta(debAnt, "SALDO_DEB"), mCredAnt = PorConta(credAnt, "SALDO_CRED"),
               mDeb = PorConta(deb, "SALDO_DEB"), mCred = PorConta(cred, "SALDO_CRED");
    size_t i = 0;
    while (i < livro.size()) {
        // The rows of one account follow each other.
        const int64_t conta = Conta(livro[i]);
        size_t fim = i;
        std::vector<TLancRazao> lancs;
        // The first row always matches itself, so each run has at least one row and the outer loop
        // advances. Rows of one account that are not adjacent would form separate runs, each
        // starting again from the opening balance.
        while (fim < livro.size() && Conta(livro[fim]) == conta) {
            lancs.push_back({Moeda(Coluna(livro[fim], "VAL_DEB")), Moeda(Coluna(livro[fim], "VAL_CRED"))});
            ++fim;
        }
        const TContaRazao c{Valor(mDebAnt, conta), Valor(mCredAnt, conta), Valor(mDeb, conta), Valor(mCred, conta)};
        const auto saldos = CalculaSaldosRazao(c, lancs);
        for (size_t k = i; k < fim; ++k) {
            auto& l = livro[k];
            // CalculaSaldosRazao returns one line per entry in the same order, so the offset
            // within the run finds the row's own.
            const auto& s = saldos.Linhas[k - i];
            // Room for the ten balances at once: a long ledger does not double every row.
            if (l.is_object()) l.get_ref<Json::object_t&>().reserve(l.size() + 10);
            l["SALDO_CONTA_INI"] = Texto(saldos.Inicial.Valor);
            // Made a string because a bare char would be stored in the JSON as a number.
            l["DC_CONTA_INI"] = std::string(1, saldos.Inicial.Letra);
            l["DEB_CONTA"] = Texto(c.Deb);
            l["CRED_CONTA"] = Texto(c.Cred);
            l["SALDO_CONTA_FIN"] = Texto(saldos.Final.Valor);
            l["DC_CONTA_FIN"] = std::string(1, saldos.Final.Letra);
            l["SALDO_ANT"] = Texto(s.Anterior.Valor);
            l["DC_ANT"] = std::string(1, s.Anterior.Letra);
            l["SALDO_LAN"] = Texto(s.Final.Valor);
            l["DC_LAN"] = std::string(1, s.Final.Letra);
        }
        i = fim;
    }
}

// Also names SALDO_DEB and SALDO_CRED, which are read from the balance answers and not written to
// the ledger rows.
const std::vector<std::string>& CamposMoedaRazao()
{
    static const std::vector<std::string> campos{"VAL_DEB", "VAL_CRED", "SALDO_CONTA_INI", "DEB_CONTA",
                                                 "CRED_CONTA", "SALDO_CONTA_FIN", "SALDO_ANT", "SALDO_LAN",
                                                 "SALDO_DEB", "SALDO_CRED"};
    return campos;
}

} // namespace trandor::client
