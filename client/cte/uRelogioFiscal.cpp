/*
 * Gives the present date and time in the selected company's state. AgoraDaEmpresa finds the state
 * in the companies' dataset and hands it to AgoraNoEstado; the screen version converts that result
 * to Qt types.
 */
#include "client/cte/uRelogioFiscal.h"

#include "client/cte/uLeituraCampos.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "fiscal/core/FiscTimeZone.h"

namespace trandor::client {

trandor::DateTime AgoraNoEstado(const std::string& uf)
{
    fisc::TTimeZoneConf conf;
    conf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
    return fisc::AgoraNoFuso(conf, cte_campos::Trim(uf));
}

trandor::DateTime AgoraDaEmpresa()
{
    // Stays empty when no company is loaded, the row is not found or reading throws, and the call
    // below still runs.
    std::string uf;
    try {
        if (fDmEmpresas && fDmEmpresas->LoadEmpSel()) {
            auto& e = *fDmEmpresas->FDMemTableEmpresas;
            // Positions the dataset on the selected company first, because Txt reads the current
            // row.
            if (e.locate({"EMPRESAS_ID"}, {platform::dataset::Value(int64_t{EmpresaId})}))
                uf = cte_campos::Txt(e, "E_UF");
        }
    } catch (...) {
        // the company could not be read: the computer's clock
    }
    return AgoraNoEstado(uf);
}

std::pair<QDate, QTime> AgoraDaEmpresaNaTela()
{
    // The clock is read once, so date and time belong to the same instant even around midnight.
    const trandor::DateTime a = AgoraDaEmpresa();
    return {QDate(a.date.year, a.date.month, a.date.day), QTime(a.time.hour, a.time.minute, a.time.second)};
}

} // namespace trandor::client
