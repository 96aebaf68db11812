// Helpers of the freight tests: clients with addresses, URL encoding of the
// query content the GET methods read.
#pragma once
#include "ApoioCadastros.h"

#include "common/DateTime.h"

#include <cstdio>
#include <set>

namespace trandor::test {

class FreteTeste : public CadastrosTeste {
protected:
    static std::string urlEncode(const std::string& s)
    {
        std::string out;
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else {
                char b[4];
                std::snprintf(b, sizeof b, "%%%02X", c);
                out += b;
            }
        }
        return out;
    }

    // An address with every part filled, so the joined address texts are not NULL.
    static Json endereco(const std::string& logradouro, int64_t tipo, const std::string& status = "S")
    {
        Json e = CadastrosTeste::endereco(logradouro, tipo, status);
        e["NUMERO"] = "10";
        e["COMPLEMENTO"] = "Sala 1";
        e["BAIRRO"] = "Centro";
        e["PAISES_ID"] = 1;
        return e;
    }

    // A client of the company with these addresses (a CNPJ of its own unless
    // one is given: a company keeps each CNPJ once); answers its key.
    static int64_t novoCliente(int64_t emp, const std::string& nome, const std::vector<Json>& enderecos,
                               const std::string& cnpj = {})
    {
        Json corpo{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", emp}, {"NOME", nome}, {"TIPO_PESSOA", "J"},
                   {"CNPJ", cnpj.empty() ? cnpjUnico() : cnpj}, {"STATUS", "S"},
                   {"Enderecos", Json(enderecos)}};
        EXPECT_EQ(post(base("TfSMClientes") + "Clientes", corpo), 200);
        return inteiro("SELECT MAX(CLIENTES_ID) FROM CLIENTES WHERE EMPRESAS_ID = ? AND NOME = ?",
                       {platform::dataset::Value{emp}, platform::dataset::Value{nome}});
    }
};

} // namespace trandor::test
