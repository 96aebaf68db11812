// The chart-of-accounts operations other registers use: the server's
// proposals of a new account's codes, and the next sibling and the parent
// of a structural code given by its levels (the automatic ledger accounts
// of clients and suppliers).
#pragma once
#include "platform/dataset/Dataset.h"

#include <string>
#include <vector>

namespace trandor::client {

// The server's structural code for a new account next to APlano_Contas_Id ("1.01.002").
std::string RetornaProximaConta(int AEmp_Cod, int APlano_Contas_Id);
// The server's next reduced code.
std::string RetornaProximoNumeroReduzido(int AEmp_Cod);
// The levels NIVEL1 … NIVEL10 of the current row of a chart table, as texts.
std::vector<std::string> NiveisDaLinha(platform::dataset::Dataset& t);
// The next free code beside the levels given, in the working company's chart
// (levels 1, 01, 003 with 1.01.007 the last under 1.01 give 1.01.008; none gives 1.01.001).
std::string RetornaConta_Seguinte(const std::vector<std::string>& aNivel);
// The parent's code: the levels but the last, then zeros as wide as the last (1, 01, 005 give 1.01.000).
std::string RetornaConta_Superior(const std::vector<std::string>& aNivel);

} // namespace trandor::client
