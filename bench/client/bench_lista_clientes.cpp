// bench_lista_clientes: opening the client list screen (load over REST into
// the list table, grid columns built, first paint) of a company with 10,000
// and with 100,000 clients, each with its principal address; median of
// several openings and the memory the open screen holds (resident set
// growth); no goals of their own. Each client has a CNPJ of its own, as the
// register requires. BENCH_QUICK: 500 and 2,000 clients.
// Other arguments (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "bench/Semeadura.h"
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

using namespace trandor::client;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;

namespace {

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

double residenteMB()
{
    std::ifstream f("/proc/self/statm");
    long total = 0, residente = 0;
    f >> total >> residente;
    return residente * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Adds clients up to `total` to the company.
void semeia(trandor::test::ServidorTeste& srv, int64_t empresa, int de, int total)
{
    auto b = srv.banco();
    Transaction tx(*b);
    const int64_t cliente = escalar(tx, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
                                        "'TipoCadastro_Cliente' AND CAPTION = 'Cliente'");
    const int64_t principal = escalar(tx, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE NOMECAMPO = "
                                          "'Tipo_Endereco' AND CAPTION = 'Principal'");
    const int64_t municipio = escalar(tx, "SELECT MIN(MUNICIPIOS_ID) FROM MUNICIPIOS");
    Query c(tx, "INSERT INTO CLIENTES (CLIENTES_ID, EMPRESAS_ID, ID_INTERNO, NOME, NOMEFANTASIA, TIPO_PESSOA, CNPJ,"
                " INSCESTADUAL, FONE, EMAIL, TIPOCADASTRO_ID, STATUS)"
                " VALUES (0, :EMP, :N, :NOME, :NOME, 'J', :CNPJ, 'ISENTO', '1133334444', 'c@x.com.br',"
                " :TIPO, 'S') RETURNING CLIENTES_ID");
    Query e(tx, "INSERT INTO ENDERECO (ENDERECO_ID, CLIENTES_ID, TIPO_ENDERECO_ID, STATUS, CEP, LOGRADOURO,"
                " NUMERO, BAIRRO, MUNICIPIOS_ID, PAISES_ID)"
                " VALUES (0, :CLI, :TIPO, 'S', '01001000', 'Rua do Cliente', '100', 'Centro', :MUN, 1)");
    for (int i = de; i <= total; ++i) {
        c.set("EMP", Value{empresa});
        c.set("N", Value{int64_t{i}});
        c.set("NOME", Value{std::string("Cliente ") + std::to_string(i)});
        c.set("CNPJ", Value{trandor::bench::CNPJValido(i)});
        c.set("TIPO", Value{cliente});
        c.execute();
        e.set("CLI", c.returnedValue("CLIENTES_ID"));
        e.set("TIPO", Value{principal});
        e.set("MUN", Value{municipio});
        e.execute();
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QApplication app(qargc, argv);
    (void)argc;
    trandor::test::ServidorTeste srv;
    trandor::test::TempDir home("trandor-bench-lista");
    InicializaDiretorios(home.path());
    trandor::client::teste::ApontaClienteAo(srv);
    int64_t empresa = 0;
    {
        auto b = srv.banco();
        Transaction tx(*b);
        Query emp(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, NOME, ID_INTERNO) VALUES (0, 'Bench', 1) RETURNING EMPRESAS_ID");
        emp.execute();
        empresa = std::get<int64_t>(emp.returnedValue("EMPRESAS_ID"));
        tx.commit();
    }
    EmpresaId = static_cast<int>(empresa);
    const auto& decl = DeclCadastro("Clientes");
    int semeados = 0;
    const int pequena = trandor::bench::Tamanho(10000, 500), grande = trandor::bench::Tamanho(100000, 2000);
    for (int total : {pequena, grande}) {
        semeia(srv, empresa, semeados + 1, total);
        semeados = total;
        const int rodadas = trandor::bench::Rapido() ? 2 : total > pequena ? 3 : 7;
        std::vector<double> tempos;
        double memoria = 0;
        for (int r = 0; r < rodadas; ++r) {
            const double antes = residenteMB();
            const auto t0 = std::chrono::steady_clock::now();
            auto* f = new TfForListCadastro(decl);
            f->show();
            QApplication::processEvents();
            const auto t1 = std::chrono::steady_clock::now();
            tempos.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            memoria = std::max(memoria, residenteMB() - antes);
            if (DmCadastro(decl).Lista().recordCount() != total) {
                std::printf("lista incompleta: %d de %d\n", DmCadastro(decl).Lista().recordCount(), total);
                return 1;
            }
            LiberaForm(f);
        }
        std::printf("lista de clientes, %d clientes: abertura mediana %.1f ms (%d aberturas), memória da tela aberta "
                    "%.1f MB\n",
                    total, mediana(tempos), rodadas, memoria);
        const std::string n = std::to_string(total) + " clients";
        trandor::bench::Figura("client list screen opened, " + n, mediana(tempos), "ms");
        trandor::bench::Figura("client list screen, memory it holds, " + n, memoria, "MB");
    }
    return 0;
}
