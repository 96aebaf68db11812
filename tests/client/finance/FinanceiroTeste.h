// Shared steps of the finance screen tests: the register fixture with the
// finance area registered, a working company that keeps accounts, a client
// and a supplier, titles made on the server, and the title lists read back.
#pragma once
#include "client/finance/uTitulos.h"
#include "tests/client/registers/CadastroTeste.h"

namespace trandor::client::test {

class FinanceiroTeste : public CadastroTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    // A party of the register kind ("Clientes" or "Fornecedores"); its key.
    int criaParte(const std::string& recurso, const std::string& nome, const std::string& cnpj);
    // The titles of the nature on the server, every due date.
    nlohmann::json titulos(const TPerfilTitulos& p);
    // One title as the server details it.
    nlohmann::json titulo(const TPerfilTitulos& p, int id);
    // Caption of an items-combo id.
    std::string caption(int id);
    // Whether the company keeps its books on the server (HABILITAR_CONTAB).
    void ContabilidadeServidor(bool ligada);

    int cliente = 0, fornecedor = 0;
};

// Today as the date editors show it, moved by some days.
QDate Hoje(int dias = 0);

} // namespace trandor::client::test
