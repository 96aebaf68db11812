// The exception the checks of the MDF-e engine raise.
#pragma once
#include <string>

#include "fiscal/core/FiscDFeException.h"

namespace fisc::mdfe {

class EFiscMDFeException : public EFiscDFeException {
public:
    explicit EFiscMDFeException(const std::string& msg) : EFiscDFeException(msg) {}
};

} // namespace fisc::mdfe
