/*
 * Finds the state of a company through its principal address and that address's municipality, then
 * asks the time zone code for the present moment in that state.
 */
#include "server/services/RelogioEmpresa.h"

#include "fiscal/core/FiscTimeZone.h"
#include "platform/firebird/Query.h"
#include "server/db/uLookupsBanco.h"
#include "server/services/uSMCadastro.h"

namespace trandor::server {

trandor::DateTime AgoraDaEmpresa(platform::firebird::Transaction& tx, int64_t empresa)
{
    std::string uf;
    platform::firebird::Query q(tx, "SELECT UF.UF FROM EMPRESAS EM"
                                    " JOIN ENDERECO E ON E.ENDERECO_ID = " +
                                        SubconsultaEnderecoPrincipal("EM", "EMPRESAS_ID") +
                                        " JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = E.MUNICIPIOS_ID"
                                        " JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
                                        " WHERE EM.EMPRESAS_ID = :EMPRESA");
    q.set("EMPRESA", platform::dataset::Value{empresa});
    // The address subquery comes from another module as text, so its type parameter is bound only
    // when that text has it.
    if (q.hasParam("TIPO_ENDERECO_ID"))
        q.set("TIPO_ENDERECO_ID",
              platform::dataset::Value{trandor::serverdb::Retorna_ItemComboID(tx, "Principal", "Tipo_Endereco")});
    auto ds = q.open();
    // The joins are inner: a company without an address, municipality or state gives no row, and
    // uf stays empty, which is how AgoraNoFuso is told that the state is unknown.
    if (!ds.isEmpty() && !ds.field(0).isNull())
        uf = ds.field(0).asString();
    fisc::TTimeZoneConf conf;
    conf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
    return fisc::AgoraNoFuso(conf, uf);
}

} // namespace trandor::server
