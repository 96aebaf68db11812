// The message of the fiscal-document error a call raises, for tests that
// compare it; "(nenhum erro)" when the call raises none.
#pragma once
#include <functional>
#include <string>

#include "fiscal/core/FiscDFeException.h"

namespace trandor::test {

inline std::string ErroDFe(const std::function<void()>& f) {
    try {
        f();
    } catch (const fisc::EFiscDFeException& e) {
        return e.what();
    }
    return "(nenhum erro)";
}

} // namespace trandor::test
