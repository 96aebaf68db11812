// The CT-e readers use the group reading of the fiscal core, plus the
// reading of the CT-e authorisation protocol.
#pragma once
#include "fiscal/core/FiscLeituraGrupos.h"

namespace fisc::cte::leitura {

using namespace fisc::leitura;

// The authorisation protocol's fields in the current group (protCTe or its
// infProt).
template <class P>
void LerDadosProtocolo(TCampos& c, P& p)
{
    fisc::leitura::LerDadosProtocolo(c, p, p.chCTe, "chCTe");
}

} // namespace fisc::cte::leitura
