/*
 * Registers the "Logistica" kind of party at program start, from the same once-built declaration
 * that the constructor hands to its base.
 */
#include "server/services/uSMLogistica.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMLogistica::DeclaracaoLogistica()
{
    static const DeclaracaoCadastro d = DeclaracaoPartes("TfSMLogistica", "Logistica", true);
    return d;
}

TfSMLogistica::TfSMLogistica() : TfSMPartes(DeclaracaoLogistica(), "Logistica") {}

namespace {
const bool registrado = (RegistraCadastro<TfSMLogistica>(TfSMLogistica::DeclaracaoLogistica()), true);
} // namespace

} // namespace trandor::server
