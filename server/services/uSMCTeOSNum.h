// TfSMCTeOSNum: the CT-e OS number pool and the stored XML of its numbers (CONHECIMENTO_NUM_OS, CONHECIMENTO_XML_OS).
#pragma once
#include "server/services/uSMNumeracao.h"

namespace trandor::server {

class TfSMCTeOSNum : public TfSMNumeracao {
public:
    TfSMCTeOSNum();
    static const DeclaracaoNumeracao& DeclaracaoPool();
};

} // namespace trandor::server
