// The declared registers of the client, by stem ("Combustivel",
// "Clientes", …), and their registration with the program.
#pragma once
#include "client/registers/uDeclCadastro.h"
#include "platform/dataset/Dataset.h"

#include <memory>

namespace trandor::client {

// The declaration of a register; throws std::out_of_range for an unknown stem.
const TDeclCadastro& DeclCadastro(const std::string& stem);
// Every declared register, in the order they are registered.
const std::vector<const TDeclCadastro*>& DeclCadastros();

// The declarations, one unit per family.
void DeclaraCadastrosSimples(std::vector<const TDeclCadastro*>& r);
void DeclaraCadastrosPartes(std::vector<const TDeclCadastro*>& r);
void DeclaraCadastrosVeiculos(std::vector<const TDeclCadastro*>& r);
void DeclaraCadastrosContabeis(std::vector<const TDeclCadastro*>& r);
void DeclaraCadastrosOperadores(std::vector<const TDeclCadastro*>& r);
void DeclaraCadastrosCondPag(std::vector<const TDeclCadastro*>& r);

// Replaces the instalments of a payment term by `quantidade` equal shares
// (see uCadastrosCondPag).
void GeraParcelas(platform::dataset::Dataset& parcelas, int quantidade, const QString& tipo);

void RegistraCadastrosDeclarados();

// The delivery addresses of a client ("Entrega"), or its principal ones when it
// has none or another kind is asked for; inactive ones included. Null on a
// failure; empty for a client that does not exist.
using TListaEnderecos = std::vector<std::unique_ptr<TDadosEndereco>>;
std::unique_ptr<TListaEnderecos> LocalizaEndereco(int aid, TTipoEndereco ATipoEndereco);

} // namespace trandor::client
