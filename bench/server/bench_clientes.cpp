// bench_clientes: the clients list of one company with 10,000 clients, each
// with its principal address, served over REST (TfSMClientes/Clientes) on
// 127.0.0.1; median of several runs, and the same query alone on the engine.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/server/ServidorTeste.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

constexpr int kClientes = 10000;
constexpr int kRodadas = 7;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int64_t escalar(Transaction& tx, const std::string& sql)
{
    Value v = Query(tx, sql).scalar();
    auto n = std::get_if<int64_t>(&v);
    return n ? *n : 0;
}

} // namespace

int main()
{
    trandor::test::ServidorTeste srv;
    int64_t empresa = 0;
    {
        auto b = srv.banco();
        Transaction tx(*b);
        Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
        emp.execute();
        empresa = std::get<int64_t>(emp.returnedValue("EMPRESAS_ID"));
        const int64_t cliente = escalar(tx, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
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
        for (int i = 1; i <= kClientes; ++i) {
            c.set("EMP", Value{empresa});
            c.set("N", Value{int64_t{i}});
            c.set("NOME", Value{"Cliente " + std::to_string(i)});
            c.set("CNPJ", Value{std::to_string(10000000000000LL + i)});
            c.set("TIPO", Value{cliente});
            c.execute();
            e.set("CLI", c.returnedValue("CLIENTES_ID"));
            e.set("TIPO", Value{principal});
            e.set("MUN", Value{int64_t{1 + i % 5000}});
            e.execute();
        }
        tx.commit();
    }

    const std::string caminho = "/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(empresa);
    std::vector<double> tempos;
    size_t bytes = 0;
    for (int r = 0; r < kRodadas; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        auto res = srv.get(caminho);
        auto t1 = std::chrono::steady_clock::now();
        if (!res || res->status != 200) {
            std::fprintf(stderr, "bench_clientes: the list failed\n");
            return 1;
        }
        bytes = res->body.size();
        tempos.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    std::printf("bench_clientes (127.0.0.1)\n");
    std::printf("  clients list, %d clients with their principal address: %.3f s median of %d (%zu bytes)\n",
                kClientes, mediana(tempos), kRodadas, bytes);
    return 0;
}
