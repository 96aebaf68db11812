// TfSMTitulosPagar: the payable titles ("A Pagar"), the payable instance of
// the titles declaration (uSMTitulos.h), and the payables of fleet-cost
// instalments.
#pragma once
#include "server/services/uSMTitulos.h"

#include "server/core/uQuorvelTipos.h"

namespace trandor::server {

class TfSMTitulosPagar : public TfSMTitulos {
public:
    TfSMTitulosPagar() : TfSMTitulos(PerfilPagar()) {}

    // One payable per fleet-cost instalment, called in process by the fleet
    // services on an instance of their own (so in its own transaction, never
    // the caller's; the caller ends the instance's call). The instalment is
    // settled at once when `DataPag` (else `DataPag_Parcelamento`) is above 0.
    // Kinds 1 to 9 debit the company's cost account of the kind and credit
    // the supplier's account; other kinds write no accounts. True when
    // stored; false on a failure (nothing of the title remains).
    bool TitulosPagar_IncluirParcelamentos(int AEmp_Cod, TControleFrota ControleFrota, int Id_Parcelamento,
                                           trandor::Date DataVenc_Parcelamento, trandor::Date DataPag_Parcelamento,
                                           trandor::Currency Valor_Parcelamento, trandor::Date DataPag, int Id_ContaPag,
                                           int Id_Cli_For, int Id_Motorista, int Id_Veiculo, int Id_CentroCustos);
};

// The number a title keeps of another record's document (a text such as
// "NF 5001/A"): its first run of digits (5001); -1 when it has none or
// more than the title's number holds.
int64_t NumeroDoDocumento(const std::string& documento);

// The payable of one fleet-cost instalment written in the caller's
// transaction (the fleet services keep it in the same unit of work as the
// cost), carrying the cost's document number (NUMERO_DOCUMENTO). Answers
// the title's key; throws on a failure.
int64_t IncluiTituloParcelamento(platform::firebird::Transaction& tx, int AEmp_Cod, TControleFrota ControleFrota,
                                 int Id_Parcelamento, trandor::Date DataVenc_Parcelamento,
                                 trandor::Date DataPag_Parcelamento, trandor::Currency Valor_Parcelamento,
                                 trandor::Date DataPag, int Id_ContaPag, int Id_Cli_For, int Id_Motorista,
                                 int Id_Veiculo, int Id_CentroCustos);

} // namespace trandor::server
