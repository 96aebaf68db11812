// TfSMMDFeNum: the MDF-e number pool and the stored XML of its numbers (MANIFESTO_NUM, MANIFESTO_XML).
#pragma once
#include "server/services/uSMNumeracao.h"

namespace trandor::server {

class TfSMMDFeNum : public TfSMNumeracao {
public:
    TfSMMDFeNum();
    static const DeclaracaoNumeracao& DeclaracaoPool();
};

} // namespace trandor::server
