// The taxpayer-registry query (NF-e namespace, shared by the families).
#pragma once
#include <string>

namespace fisc {

class TConsCad {
public:
    std::string UF, IE, CNPJ, CPF, Versao;
    // Exactly one of IE (first), CNPJ or CPF is sent; values go unescaped.
    std::string GerarXML() const;
};

} // namespace fisc
