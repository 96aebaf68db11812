// TfSMCadastroGeral: a register shared by every company of the installation
// (fuels, insurers, departments, tax situations, banks, …). Its table has no
// company column, so its list answers every row: without a parameter
// (GET <Area>), or with a company argument the client sends and the list
// does not use (GET <Area>/{AEmp_Cod}).
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

class TfSMCadastroGeral : public TfSMCadastro {
public:
    using TfSMCadastro::TfSMCadastro;

    // Every row of the register.
    JsonText ListaGeral() { return ListaPorId(0); }
    // Every row of the register; the company is not used.
    JsonText ListaGeralEmpresa(int /*AEmp_Cod*/) { return ListaPorId(0); }
};

// How the list of a shared register is called.
enum class ListaGeral {
    SemParametro,    // GET <Area>
    ComEmpresa,      // GET <Area>/{AEmp_Cod}, the company not used
};

// Publishes a shared register: the engine's families, with the list as `lista` says.
template <class T>
void RegistraCadastroGeral(const DeclaracaoCadastro& d, ListaGeral lista)
{
    RegistraCadastro<T>(d);
    RegistraMetodos<T> metodos(d.classe, [&](auto& m) {
        if (lista == ListaGeral::SemParametro)
            m.leitura(d.area, &TfSMCadastroGeral::ListaGeral);
        else
            m.leitura(d.area, &TfSMCadastroGeral::ListaGeralEmpresa);
    });
}

} // namespace trandor::server
