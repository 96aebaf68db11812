// The finance registers on the register engine: bank accounts with their
// wallets and number ranges (nested), the hand-made accounting entries with
// their vehicle and driver links, and the year-end closings.
#pragma once
#include "client/registers/uDeclCadastro.h"

namespace trandor::client {

const TDeclCadastro& DeclConta();
const TDeclCadastro& DeclMovContabil();
const TDeclCadastro& DeclEncerramento();

void RegistraCadastrosFinanceiros();

} // namespace trandor::client
