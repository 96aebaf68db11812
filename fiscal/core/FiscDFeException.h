// The exception classes of the fiscal-document engines: EFiscException is the
// base of the fiscal component pack, EFiscDFeException the one every
// document engine (CT-e, CT-e OS, MDF-e) raises, with subclasses per engine.
#pragma once
#include <stdexcept>
#include <string>

namespace fisc {

class EFiscException : public std::runtime_error {
public:
    explicit EFiscException(const std::string& msg) : std::runtime_error(msg) {}
};

class EFiscDFeException : public EFiscException {
public:
    // Create: the message as given (the text normalisation leaves it unchanged).
    explicit EFiscDFeException(const std::string& msg) : EFiscException(msg) {}
    // CreateDef: the message unaltered; the integer is ignored.
    EFiscDFeException(const std::string& msg, int /*dummy*/) : EFiscException(msg) {}
};

// Raised by the certificate back-end when the private key cannot be exported.
class EFiscDFeExceptionNoPrivateKey : public EFiscDFeException {
public:
    EFiscDFeExceptionNoPrivateKey() : EFiscDFeException("Certificado não permite Exportar Chave Privada.") {}
    explicit EFiscDFeExceptionNoPrivateKey(const std::string& msg) : EFiscDFeException(msg) {}
};

} // namespace fisc
