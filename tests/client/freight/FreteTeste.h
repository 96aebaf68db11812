// Shared steps of the freight screen tests: the working company with the
// region ids of São Paulo, the freight screens registered, and clients with
// one principal address stored on the server.
#pragma once
#include "client/framework/uDmItemsCombo.h"
#include "client/freight/uDestinos.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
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
    // One command on the server's database, committed.
    void sql(const std::string& comando)
    {
        auto b = srv.banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query(tx, comando).execute();
        tx.commit();
    }
    // Driver 9001 "João Motorista" and his tractor 9001 "ABC1D23 - Volvo FH 540"
    // of these capacities (kg with its break margin in per cent, m³ without).
    void motoristaEVeiculo(int capacKg, int margemKg, int capacM3)
    {
        const std::string e = std::to_string(EmpresaId);
        sql("INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, ID_INTERNO, NOME, STATUS) VALUES (9001, " + e +
            ", 1, 'João Motorista', 'S')");
        sql("INSERT INTO VEICULOSASSOC (VEICULOSASSOC_ID, EMPRESAS_ID, ID_INTERNO, PLACA, DESCRICAO, CAPAC_KG,"
            " CAPAC_KG_MARGEM, CAPAC_M3, CAPAC_M3_MARGEM, MOTORISTAS_ID) VALUES (9001, " + e + ", 1, 'ABC1D23',"
            " 'Volvo FH 540', " + std::to_string(capacKg) + ", " + std::to_string(margemKg) + ", " +
            std::to_string(capacM3) + ", 0, 9001)");
    }
    std::string nomeCidade;
};

} // namespace trandor::client::test
