// Shared steps of the freight screen tests: the working company with the
// region ids of São Paulo, the freight screens registered, and clients with
// one principal address stored on the server.
#pragma once
#include "client/framework/uDmItemsCombo.h"
#include "client/freight/uDestinos.h"
#include "tests/client/registers/CadastroTeste.h"

namespace trandor::client::test {

class FreteTeste : public CadastroComEndereco {
protected:
    void SetUp() override
    {
        CadastroComEndereco::SetUp();
        RegistraFrete();
        nomeCidade = Campo(lista("/datasnap/rest/TfServerMethods/Cidades/" + std::to_string(uf)).at(0),
                           "nome_municipio")
                         .get<std::string>();
    }
    void TearDown() override
    {
        for (const char* stem : {"Destinos", "Orcamentos", "Clientes"}) delete DmCadastroExistente(stem);
        CadastroTeste::TearDown();
    }
    // A client of the working company with one principal address (none when `rua` is empty).
    int criaCliente(int codigo, const std::string& rua, const std::string& email = {})
    {
        nlohmann::json c = {{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", codigo},
                            {"TIPO_PESSOA", "F"}, {"NOME", "Cliente " + std::to_string(codigo)}, {"STATUS", "S"},
                            {"EMAIL", email}};
        if (!rua.empty())
            c["Enderecos"].push_back({{"ENDERECO_ID", -1}, {"TIPO_ENDERECO_ID", principal}, {"STATUS", "S"},
                                      {"LOGRADOURO", rua}, {"NUMERO", "10"}, {"BAIRRO", "Centro"}, {"CEP", "13000000"},
                                      {"PAISES_ID", pais}, {"ESTADOS_ID", uf}, {"MUNICIPIOS_ID", cidade}});
        EXPECT_EQ(srv.post("/datasnap/rest/TfSMClientes/Clientes", c.dump())->status / 100, 2);
        for (auto& x : lista("/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(EmpresaId)))
            if (x["ID_INTERNO"] == codigo) return x["CLIENTES_ID"].get<int>();
        return 0;
    }
    std::string nomeCidade;
};

} // namespace trandor::client::test
