// The instalments of the fleet costs paid in instalments (licensing,
// insurance, tyre changes, revisions, maintenance): their generation from a
// payment term or as equal parts of the total, the instalment list with its
// small editor inside the cost's editor, and the payment-term steps that
// start the generation.
#pragma once
#include "common/Currency.h"
#include "common/DateTime.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace platform::dataset {
class Dataset;
}

namespace trandor::client {

class TfForEditCadastro;

// A row of a payment term: its label, the days after the previous due date,
// whether it counts as paid on its due date and its share of the total (%).
struct TParcelaTermo {
    std::string rotulo;
    int dias = 0;
    bool pago = false;
    Currency perc;
};

// Replaces the instalments of the open record. With a term, one instalment per
// term row (dates adding the intervals up from the record date, the share of
// the total rounded to cents); without one, `quantidade` equal parts due every
// 30 days, labelled "n/m". Either way the last instalment takes what rounding
// left over, so the instalments add up to the total (a term whose shares
// do not make up the whole is left as its shares say).
void GeraParcelasFrota(platform::dataset::Dataset& parcelas, const std::string& chaveDono, int64_t idDono,
                       Currency total, int quantidade, Date data,
                       const std::optional<std::vector<TParcelaTermo>>& termo);

// The payment term's count and rows; none when the term is not found.
struct TTermo {
    int quantidade = 0;
    std::vector<TParcelaTermo> parcelas;
};
std::optional<TTermo> LocalizaTermo(int condPag);

// The "Financeiro" page of an instalment kind: the button "Gerar Parcelas",
// the instalment list with its editor, and the steps of the payment term,
// the value's Enter and (with `fornecedor`) the supplier's default term.
struct TFinanceiroFrota {
    std::string stem;           // the kind
    std::string chaveDono;      // owner key of the instalments
    QString aba;                // tab page holding the instalment list
    std::string data;           // record date editor
    std::string total;          // total editor
    bool limpaQtdTermoAusente;  // a chosen term that is not found clears the count
    bool enterSemTermoLimpa;    // Enter in the total with no term clears the count
    std::string fornecedor;     // supplier lookup proposing its term while including ("" none)
};
void MontaFinanceiro(TfForEditCadastro& f, const TFinanceiroFrota& d);
// Generates the open record's instalments from the editor's term, total, count and date.
void GerarParcelas(TfForEditCadastro& f, const TFinanceiroFrota& d);

} // namespace trandor::client
