// TfSMCTeNum: the CT-e number pool and the stored XML of its numbers (CONHECIMENTO_NUM, CONHECIMENTO_XML), with the receivable titles of an authorised CT-e.
#pragma once
#include "server/services/uSMNumeracao.h"

namespace trandor::server {

class TfSMCTeNum : public TfSMNumeracao {
public:
    TfSMCTeNum();
    static const DeclaracaoNumeracao& DeclaracaoPool();
};

} // namespace trandor::server
