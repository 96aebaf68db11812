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
    p.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
    p.verAplic = c.Str("verAplic");
    p.chCTe = c.Str("chCTe");
    p.dhRecbto = c.DatHor("dhRecbto");
    p.nProt = c.Str("nProt");
    p.digVal = c.Str("digVal");
    p.cStat = c.Int("cStat");
    p.xMotivo = c.Str("xMotivo");
    p.cMsg = c.Int("cMsg");
    p.xMsg = c.Str("xMsg");
}

} // namespace fisc::cte::leitura
