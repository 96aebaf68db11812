/*
 * Declares the drivers register on the shared declaration for registers with addresses, and
 * registers its service under it.
 */
#include "server/services/uSMMotoristas.h"

namespace trandor::server {

const DeclaracaoCadastro& TfSMMotoristas::DeclaracaoMotoristas()
{
    static const DeclaracaoCadastro d = [] {
        // The CASE gives NULL for a status other than S or N. Its text ends in a comma, because it
        // is a fragment of a longer select list.
        DeclaracaoCadastro d =
            DeclaracaoComEndereco("TfSMMotoristas", "Motoristas", "MOTORISTAS", "MOTORISTAS_ID",
                                  " CASE P.STATUS WHEN 'S' THEN 'Sim' WHEN 'N' THEN 'Não' END AS STATUS_D,");
        d.temAbreDataSet = true;
        return d;
    }();
    return d;
}

TfSMMotoristas::TfSMMotoristas() : TfSMCadastro(DeclaracaoMotoristas()) {}

namespace {
const bool registrado = (RegistraCadastro<TfSMMotoristas>(TfSMMotoristas::DeclaracaoMotoristas()), true);
} // namespace

} // namespace trandor::server
