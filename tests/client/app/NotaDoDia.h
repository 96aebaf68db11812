// The NF-e the clerk receives (shaped as its issuer sends it: nfeProc 4.00,
// signature block, protocol): a new sender to a new recipient, with volumes.
#pragma once
#include <string>

namespace trandor::client::teste {

struct NotaDoDia {
    std::string chave, xml;
};

NotaDoDia NFeDoDia();

} // namespace trandor::client::teste
