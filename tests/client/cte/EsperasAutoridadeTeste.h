// The waits the emission sets up for the authority's services (CT-e, CT-e OS
// and MDF-e alike): 15,000 ms time-out, 7,500 ms before the first receipt
// query (adjusted by the authority), 4,000 ms between 10 attempts.
#pragma once
#include <gtest/gtest.h>

#include "fiscal/core/FiscDFeConfiguracoes.h"

namespace trandor::client::teste {

inline void ConfereEsperasDaAutoridade(const fisc::TWebServicesConf& ws)
{
    EXPECT_EQ(ws.TimeOut(), 15000);
    EXPECT_EQ(ws.AguardarConsultaRet, 7500u);
    EXPECT_EQ(ws.IntervaloTentativas(), 4000u);
    EXPECT_EQ(ws.Tentativas(), 10);
    EXPECT_TRUE(ws.AjustaAguardaConsultaRet);
}

} // namespace trandor::client::teste
