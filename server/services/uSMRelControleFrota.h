// TfSMRelControleFrota: the data of the fleet reports: the expense chart per
// vehicle, kind and year, the average consumption of each fill-up, the
// vehicles with expenses in a period and the cost rows of each kind.
//
// Every method: GET <Method>/{AEmp_Cod}/{ADataInicial}/{ADataFinal} (day
// numbers); the query's first field is the JSON array of the selected
// vehicles (objects with VEICULOSASSOC_ID; empty: all); RelVeicRecDesp reads
// nine "S"/"N" flags after it. A request without query fields answers 204.
#pragma once
#include "server/core/uServerMethods.h"

#include <string>
#include <vector>

namespace trandor::server {

class TfSMRelControleFrota : public TfServerMethods {
public:
    JsonText RelVeicDespGrafico(int AEmp_Cod, int ADataInicial, int ADataFinal);
    JsonText RelVeicMediaConsumo(int AEmp_Cod, int ADataInicial, int ADataFinal);
    JsonText RelVeicRecDesp(int AEmp_Cod, int ADataInicial, int ADataFinal);
    // The cost rows of one kind (RelVeicRecDesp_ConsumoCombust, …_Pedagio).
    JsonText RelVeicRecDesp_Tipo(const std::string& metodo, int AEmp_Cod, int ADataInicial, int ADataFinal);

private:
    // The selected vehicles (the first query field).
    std::vector<int64_t> Veiculos() const;
};

} // namespace trandor::server
