// What the server benchmarks that compare a call with isql-fb share: the
// median of several runs, elapsed seconds, the key of an INSERT … RETURNING
// and the timing of a script run by isql-fb on the test server's database.
#pragma once
#include "bench/Semeadura.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/ServidorTeste.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace trandor::bench {

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double segundos(std::chrono::steady_clock::time_point a)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

inline int64_t insere(platform::firebird::Query& q)
{
    q.execute();
    return std::get<int64_t>(q.returned().field(0).value());
}

// Median seconds of `rodadas` runs of the script by isql-fb; -1 when it fails.
inline double isql(const trandor::test::ServidorTeste& srv, const std::string& nome, const std::string& sql,
                   int rodadas)
{
    const auto script = srv.home() / nome;
    std::ofstream(script) << "SET HEADING OFF;\n" << sql << "QUIT;\n";
    const std::string cmd =
        "isql-fb -q -user SYSDBA -i '" + script.string() + "' '" + srv.arquivoBanco().string() + "' > /dev/null 2>&1";
    std::vector<double> t;
    for (int i = 0; i < rodadas; ++i) {
        auto a = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0)
            return -1;
        t.push_back(segundos(a));
    }
    return mediana(t);
}

// One company with `n` clients, each with its principal address (as the
// register screens make them). Answers the company's key and the first client's.
inline std::pair<int64_t, int64_t> insereClientes(const trandor::test::ServidorTeste& srv, int n)
{
    using platform::dataset::Value;
    using platform::firebird::Query;
    auto escalar = [](platform::firebird::Transaction& tx, const std::string& sql) {
        Value v = Query(tx, sql).scalar();
        auto i = std::get_if<int64_t>(&v);
        return i ? *i : int64_t{0};
    };
    auto b = srv.banco();
    platform::firebird::Transaction tx(*b);
    Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
    const int64_t empresa = insere(emp);
    const int64_t tipoCliente = escalar(tx, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
                                            "'TipoCadastro_Cliente' AND CAPTION = 'Cliente'");
    const int64_t principal = escalar(tx, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
                                          "'Tipo_Endereco' AND CAPTION = 'Principal'");
    Query c(tx, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME, NOMEFANTASIA, TIPO_PESSOA, CNPJ,"
                " INSCESTADUAL, FONE, EMAIL, TIPOCADASTRO_ID, STATUS)"
                " VALUES (0, :EMP, :N, :NOME, :NOME, 'J', :CNPJ, 'ISENTO', '1133334444', 'c@x.com.br', :TIPO, 'S')"
                " RETURNING CLIENTES_ID");
    Query e(tx, "INSERT INTO ENDERECO (ENDERECO_ID, CLIENTES_ID, TIPO_ENDERECO_ID, STATUS, CEP, LOGRADOURO,"
                " NUMERO, BAIRRO, MUNICIPIOS_ID, PAISES_ID)"
                " VALUES (0, :CLI, :TIPO, 'S', '01001000', 'Rua do Cliente', '100', 'Centro', :MUN, 1)");
    int64_t primeiro = 0;
    for (int i = 1; i <= n; ++i) {
        c.set("EMP", Value{empresa});
        c.set("N", Value{int64_t{i}});
        c.set("NOME", Value{"Cliente " + std::to_string(i)});
        c.set("CNPJ", Value{CNPJValido(i)});
        c.set("TIPO", Value{tipoCliente});
        c.execute();
        const Value id = c.returnedValue("CLIENTES_ID");
        if (i == 1)
            primeiro = std::get<int64_t>(id);
        e.set("CLI", id);
        e.set("TIPO", Value{principal});
        e.set("MUN", Value{int64_t{1 + i % 5000}});
        e.execute();
    }
    tx.commit();
    return {empresa, primeiro};
}

} // namespace trandor::bench
