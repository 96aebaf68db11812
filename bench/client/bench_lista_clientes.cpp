// bench_lista_clientes: opening the clients list screen of a company with
// 10,000 and with 100,000 clients, each with its principal address and a CNPJ
// of its own, against the real server: the time until the first screenful
// shows (goal: under a second), the time until the whole list is in the
// grid, the longest the screen does not answer meanwhile, and the memory the
// open screen then holds (resident set growth) over the size of the list's
// JSON as the server answers it (goal: at most 2); medians of several
// openings (the memory the highest of them). Every measured opening of
// either size starts from the same state: the data module's list released
// and its memory handed back to the system (malloc_trim) before it, after
// one opening of the screen at the first size that is not measured (the
// screen's first opening in the run builds what every later one reuses), so
// a size's figure is what its list costs, not less for memory an earlier
// list freed nor more for the first opening. Then, as the user does, the
// screen is opened once and reopened 5 times with the module keeping its
// list: the resident growth from after the first opening to after the 5th
// reopening is shown (a reopening should take no more than the list it
// replaces). BENCH_QUICK: 500 and 2,000 clients, 1 reopening. Other arguments
// (as tools/bench.sh passes) are ignored.
#include "bench/Objetivos.h"
#include "bench/Semeadura.h"
#include "tests/client/shell/ClienteNoServidor.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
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
    using Relogio = std::chrono::steady_clock;
    auto ms = [](Relogio::time_point a, Relogio::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    bool aquecida = false;
    for (int total : {pequena, grande}) {
        semeia(srv, empresa, semeados + 1, total);
        semeados = total;
        // The list's JSON as the server answers it.
        auto resposta = srv.get("/datasnap/rest/" + decl.Classe + "/" + decl.Recurso + "/" + std::to_string(empresa));
        if (!resposta || resposta->status != 200) {
            std::printf("a lista do servidor falhou\n");
            return 1;
        }
        const double json = resposta->body.size() / (1024.0 * 1024.0);
        resposta->body.clear();
        resposta->body.shrink_to_fit();
        const int rodadas = trandor::bench::Rapido() ? 2 : total > pequena ? 3 : 5;
        const int reaberturas = trandor::bench::Rapido() ? 1 : 5;
        std::vector<double> primeira, completa, pausas;
        double memoria = 0;
        auto abre = [&](double& tPrimeira, double& tCompleta, double& tPausa) -> bool {
            const auto t0 = Relogio::now();
            auto* f = new TfForListCadastro(decl);
            f->resize(1200, 650);
            f->show();
            QApplication::processEvents();
            QTableView* grade = f->fFrDbGrid->GridDBView->tabela();
            if (grade->model()->rowCount() == 0) {
                std::printf("a lista abriu sem linhas\n");
                return false;
            }
            const auto t1 = Relogio::now();
            double pausa = 0;
            while (!f->ListaCompleta()) {
                if (ms(t1, Relogio::now()) > 300000) {
                    std::printf("lista incompleta: %d de %d\n", DmCadastro(decl).Lista().recordCount(), total);
                    return false;
                }
                const auto antesDaVolta = Relogio::now();
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                pausa = std::max(pausa, ms(antesDaVolta, Relogio::now()));
            }
            QApplication::processEvents();
            const auto t2 = Relogio::now();
            if (DmCadastro(decl).Lista().recordCount() != total || grade->model()->rowCount() != total) {
                std::printf("lista incompleta: %d de %d\n", DmCadastro(decl).Lista().recordCount(), total);
                return false;
            }
            tPrimeira = ms(t0, t1);
            tCompleta = ms(t0, t2);
            tPausa = pausa;
            LiberaForm(f);
            return true;
        };
        // Each measured opening starts with no list in the module (the one
        // before released and its memory handed back), so that its growth is
        // what this list costs.
        auto liberaLista = [&] {
            auto& l = DmCadastro(decl).Lista();
            l.close();
            l.clearFields();
            ::malloc_trim(0);
        };
        double primeiraAbertura = -1;
        if (!aquecida) {
            // The screen's first opening in the run (its widgets, the data
            // module, the caches of the combos) is not the list's cost; its
            // growth is shown apart.
            const double antes = residenteMB();
            double a, b, c;
            if (!abre(a, b, c)) return 1;
            primeiraAbertura = residenteMB() - antes;
            aquecida = true;
        }
        for (int r = 0; r < rodadas; ++r) {
            liberaLista();
            const double antes = residenteMB();
            double a, b, c;
            if (!abre(a, b, c)) return 1;
            primeira.push_back(a);
            completa.push_back(b);
            pausas.push_back(c);
            memoria = std::max(memoria, residenteMB() - antes);
        }
        // The screen opened again and again as the user does, the module
        // keeping its list between openings: what the 5th reopening holds
        // beyond the first opening.
        double reabertura = 0;
        {
            double a, b, c;
            if (!abre(a, b, c)) return 1;
            const double aposPrimeira = residenteMB();
            for (int r = 0; r < reaberturas; ++r)
                if (!abre(a, b, c)) return 1;
            reabertura = residenteMB() - aposPrimeira;
        }
        std::printf("lista de clientes, %d clientes (JSON de %.1f MB): primeira tela em %.1f ms, lista completa em"
                    " %.1f ms, maior pausa %.1f ms (medianas de %d aberturas), memória da tela aberta %.1f MB, a mais após %d reaberturas %.1f MB\n",
                    total, json, mediana(primeira), mediana(completa), mediana(pausas), rodadas, memoria, reaberturas,
                    reabertura);
        const std::string n = std::to_string(total) + " clients";
        using trandor::bench::Meta;
        trandor::bench::Objetivo("clients list screen, first screenful shown, " + n, mediana(primeira), "ms",
                                 Meta::NoMaximo, 1000);
        trandor::bench::Figura("clients list screen, whole list in the grid, " + n, mediana(completa), "ms");
        trandor::bench::Figura("clients list screen, longest pause while the rest loads, " + n, mediana(pausas), "ms");
        trandor::bench::Figura("clients list screen, memory it holds, " + n, memoria, "MB");
        trandor::bench::Figura("clients list screen, resident growth by the 5th reopening, " + n, reabertura, "MB");
        if (primeiraAbertura >= 0)
            trandor::bench::Figura("clients list screen, the run's first opening (screen and list), resident growth / "
                                   "the list's JSON, " + n, primeiraAbertura / json, "");
        trandor::bench::Objetivo("clients list screen, memory it holds / the list's JSON, " + n, memoria / json, "",
                                 Meta::NoMaximo, 2);
    }
    return 0;
}
