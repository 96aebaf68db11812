// The process's time-zone setting switched to the offset of each document's
// state while a test runs, and put back afterwards.
#pragma once
#include "fiscal/core/FiscTimeZone.h"

namespace cte_teste {

struct FusoDoEstado {
    fisc::TTimeZoneConf antes = fisc::TimeZoneConfProcesso();
    FusoDoEstado()
    {
        fisc::TTimeZoneConf pcn;
        pcn.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
        fisc::DefinirTimeZoneConfProcesso(pcn);
    }
    ~FusoDoEstado() { fisc::DefinirTimeZoneConfProcesso(antes); }
};

} // namespace cte_teste
