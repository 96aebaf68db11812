// TfSMHistPadrao: the standard history texts of accounting entries of each
// company (HIST_PAD); loads the 248 default histories into a company that
// has none.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMHistPadrao : public TfSMCadastro {
public:
    TfSMHistPadrao();
    static const DeclaracaoCadastro& DeclaracaoHistPadrao();

    // True when the company has its histories (loaded now or before); false
    // when they could not be written.
    bool CarregaDadosDefault(int AEmp_Cod);
};

} // namespace trandor::server
