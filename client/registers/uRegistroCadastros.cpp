/*
 * Runs the registration functions of the framework and of the registers one after another, the
 * framework's first; a register module with its own registration function needs its call in this
 * list.
 */
#include "client/registers/uRegistroCadastros.h"

#include "client/framework/uRegistroFramework.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uConfigEmpresa.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uForEnvioEmail.h"
#include "client/registers/uForListDepartamento.h"

namespace trandor::client {

void RegistraCadastros()
{
    RegistraFramework();
    RegistraDepartamento();
    RegistraCadastrosDeclarados();
    RegistraEmpresas_Config();
    RegistraEnvioEmail();
    RegistraConfigEmpresa();
}

} // namespace trandor::client
