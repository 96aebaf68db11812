// bench_insercao_clientes: saving a new client as the register screen does
// (POST TfSMClientes/Clientes with its principal address, over REST on
// 127.0.0.1) while the company already holds 100, 10,000 and 100,000
// clients, each seeded as the register keeps them: a valid CNPJ of its own
// and its principal address. The uniqueness checks of code, CNPJ and CPF run
// on every insert; goal: a client saved at the largest size costs at most
// 1.5 times one saved at the smallest.
// BENCH_QUICK runs small sizes (100, 1,000, 5,000). Other arguments (as
// tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "bench/Semeadura.h"
#include "tests/support/server/ServidorTeste.h"

#include "ApoioBench.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSalvos = 200;   // inserts timed at each size

// Adds clients to the company up to `ate`, by plain INSERTs in one transaction
// (the uniqueness triggers run on them too): each with a valid CNPJ of its
// own (the n-th of the seeds) and its principal address.
void completa(const trandor::test::ServidorTeste& srv, int64_t empresa, int64_t tipo, int64_t principal, int de,
              int ate)
{
    using platform::dataset::Value;
    auto b = srv.banco();
    platform::firebird::Transaction tx(*b);
    platform::firebird::Query c(tx, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME, TIPO_PESSOA, CNPJ,"
                                    " TIPOCADASTRO_ID, STATUS) VALUES (0, :EMP, :N, :NOME, 'J', :CNPJ, :TIPO, 'S')"
                                    " RETURNING CLIENTES_ID");
    platform::firebird::Query e(tx, "INSERT INTO ENDERECO (ENDERECO_ID, CLIENTES_ID, TIPO_ENDERECO_ID, STATUS, CEP,"
                                    " LOGRADOURO, NUMERO, BAIRRO, MUNICIPIOS_ID, PAISES_ID)"
                                    " VALUES (0, :CLI, :TIPO, 'S', '01001000', 'Rua do Cliente', '100', 'Centro', :MUN, 1)");
    for (int i = de + 1; i <= ate; ++i) {
        c.set("EMP", Value{empresa});
        c.set("N", Value{int64_t{i}});
        c.set("NOME", Value{"Cliente " + std::to_string(i)});
        c.set("CNPJ", Value{trandor::bench::CNPJValido(i)});
        c.set("TIPO", Value{tipo});
        c.execute();
        e.set("CLI", c.returnedValue("CLIENTES_ID"));
        e.set("TIPO", Value{principal});
        e.set("MUN", Value{int64_t{1 + i % 5000}});
        e.execute();
    }
    tx.commit();
}

} // namespace

int main()
{
    const bool rapido = trandor::bench::Rapido();
    const std::vector<int> tamanhos = rapido ? std::vector<int>{100, 1000, 5000} : std::vector<int>{100, 10000, 100000};

    trandor::test::ServidorTeste srv;
    int64_t empresa = 0, tipo = 0, principal = 0;
    {
        auto b = srv.banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query emp(
            tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
        empresa = trandor::bench::insere(emp);
        auto um = [&](const char* sql) {
            auto v = platform::firebird::Query(tx, sql).scalar();
            return std::get<int64_t>(v);
        };
        tipo = um("SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = 'TipoCadastro_Cliente' AND CAPTION = 'Cliente'");
        principal = um("SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = 'Tipo_Endereco' AND CAPTION = 'Principal'");
        tx.commit();
    }

    std::printf("bench_insercao_clientes (127.0.0.1)%s\n", rapido ? " [BENCH_QUICK]" : "");
    std::printf("  goal: a client saved at %d clients costs at most 1.5 times one saved at %d\n", tamanhos.back(),
                tamanhos.front());
    int atual = 0, codigo = 1000000;
    std::vector<double> porCliente;
    for (int tamanho : tamanhos) {
        completa(srv, empresa, tipo, principal, atual, tamanho);
        atual = tamanho;
        std::vector<double> tempos;
        for (int i = 0; i < kSalvos; ++i) {
            ++codigo;
            nlohmann::json corpo{{"CLIENTES_ID", 0}, {"EMPRESAS_ID", empresa}, {"ID_INTERNO", codigo},
                                 {"NOME", "Novo " + std::to_string(codigo)}, {"TIPO_PESSOA", "J"},
                                 {"CNPJ", trandor::bench::CNPJValido(codigo)}, {"STATUS", "S"},
                                 {"Enderecos", nlohmann::json::array({{{"ENDERECO_ID", 0}, {"TIPO_ENDERECO_ID", principal},
                                                                       {"STATUS", "S"}, {"LOGRADOURO", "Rua Nova"},
                                                                       {"NUMERO", "10"}, {"BAIRRO", "Centro"}, {"CEP", "01001000"},
                                                                       {"MUNICIPIOS_ID", 1}, {"PAISES_ID", 1}}})}};
            auto t0 = std::chrono::steady_clock::now();
            auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes", corpo.dump());
            const double s = trandor::bench::segundos(t0);
            if (!r || r->status != 200) {
                std::fprintf(stderr, "bench_insercao_clientes: an insert failed: %s\n", r ? r->body.c_str() : "");
                return 1;
            }
            tempos.push_back(s);
        }
        atual += kSalvos;
        const double m = trandor::bench::mediana(tempos);
        porCliente.push_back(m);
        std::printf("  one client saved with %6d clients in the company: %.2f ms median of %d\n", tamanho, m * 1000,
                    kSalvos);
    }
    const double razao = porCliente.back() / porCliente.front();
    std::printf("  ratio %d / %d: %.2f\n", tamanhos.back(), tamanhos.front(), razao);
    trandor::bench::Figura("one client saved, smallest company", porCliente.front() * 1000, "ms");
    trandor::bench::Objetivo("one client saved, largest company / smallest", razao, "", trandor::bench::Meta::NoMaximo,
                             1.5);
    return 0;
}
