// TfSMTitulosReceber: the receivable titles ("A Receber"), the receivable
// instance of the titles declaration (uSMTitulos.h), and the titles of an
// authorised CT-e's duplicates.
#pragma once
#include "server/services/uSMTitulos.h"

#include "platform/firebird/Transaction.h"

#include "common/Currency.h"
#include "common/DateTime.h"

#include <cstdint>
#include <string>

namespace trandor::server {

// One CT-e duplicate as a receivable.
struct TituloConhecimento {
    int64_t empresa = 0;
    int64_t pedido = 0;          // the CT-e's CONHECIMENTO_ID
    int64_t numero = 0;          // the CT-e's number
    int64_t duplicataId = 0;     // DUPLICATA_ID: the title's identity
    std::string txtDuplicata;    // "1/3"
    trandor::Date vencimento;
    trandor::Currency valor;
    int64_t cliente = 0;         // the taker; 0: none
    int64_t centroCusto = 0;     // 0: none
};

// Writes the receivable of one duplicate (title, instalment launched today
// and due on the duplicate's date, gross line debiting the company's
// CR_CONTA_CTE and crediting the taker's account) in `tx`. A duplicate that
// already has its title gets no second one (answers false). Throws on any
// failure, or when one of the items-combo entries the rows need is missing.
bool IncluiTituloConhecimento(platform::firebird::Transaction& tx, const TituloConhecimento& t);

// The receivables of a cancelled CT-e (`cteId`, of the company) that are
// still open and never went to the bank are deleted in `tx`; the others
// stay.
void RemoveTitulosAbertosConhecimento(platform::firebird::Transaction& tx, int64_t empresa, int64_t cteId);
// What stays of a CT-e's receivables and, title by title, what each needs
// (the refund of what was settled, the bank's write-off of the slip); empty
// when nothing is to be done.
std::string PendenciasTitulosConhecimento(platform::firebird::Transaction& tx, int64_t empresa, int64_t cteId);

class TfSMTitulosReceber : public TfSMTitulos {
public:
    TfSMTitulosReceber() : TfSMTitulos(PerfilReceber()) {}

    // The in-process form, on the instance's own transaction (the caller
    // ends the instance's call). True when the title exists afterwards;
    // false on a failure (rolled back).
    bool TitulosReceber_IncluirConhecimentos(int AEmp_Cod, int Id_CTePedido, int Id_CTeNumero, int Id_Duplicata,
                                             std::string Txt_Duplicata, trandor::Date DataVenc_Duplicata,
                                             trandor::Currency Valor_Duplicata, int Id_Cli_For, int Id_CentroCustos);

    // GET TitulosReceber_CTeCancelado/{AEmp_Cod}/{AChave_Acesso}: after the
    // CT-e of that key was cancelled, the text of its receivables that stay
    // and what each needs ("" when none, or when the CT-e is not cancelled).
    // The cancellation store answers only whether it stored (the wire sends
    // a boolean bare of anything after it), so the screens ask this next.
    std::string TitulosReceber_CTeCancelado(int AEmp_Cod, std::string AChave_Acesso);
};

} // namespace trandor::server
