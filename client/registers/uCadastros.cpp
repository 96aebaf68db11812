/*
 * Builds the list of register declarations once, on first use, by having each family append
 * pointers to its own; the lookup by stem and the registration both walk that one list.
 */
#include "client/registers/uCadastros.h"

#include "client/registers/uForListCadastro.h"

#include <stdexcept>

namespace trandor::client {

const std::vector<const TDeclCadastro*>& DeclCadastros()
{
    static const std::vector<const TDeclCadastro*> todos = [] {
        std::vector<const TDeclCadastro*> r;
        DeclaraCadastrosSimples(r);
        DeclaraCadastrosPartes(r);
        DeclaraCadastrosVeiculos(r);
        DeclaraCadastrosContabeis(r);
        DeclaraCadastrosOperadores(r);
        DeclaraCadastrosCondPag(r);
        return r;
    }();
    return todos;
}

const TDeclCadastro& DeclCadastro(const std::string& stem)
{
    // A linear search where the first match wins, so stems must be unique.
    for (const auto* d : DeclCadastros())
        if (d->Stem == stem) return *d;
    throw std::out_of_range("cadastro desconhecido: " + stem);
}

void RegistraCadastrosDeclarados()
{
    for (const auto* d : DeclCadastros()) RegistraCadastro(*d);
}

} // namespace trandor::client
