// tools/bench.sh runs every benchmark program to its end, whatever the
// others do, and ends with the table of every figure against its goal; the
// figures come from bench/Objetivos.h. The programs here are one stand-in
// (programa_bench_teste) copied under the names that make it fail, hang,
// stay silent or declare its figures.
#include "bench/Objetivos.h"
#include "bench/Semeadura.h"
#include "tests/support/Executa.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using trandor::test::TempDir;

namespace {

using trandor::test::executa;
using trandor::test::Saida;

// A build folder whose bench/ holds a copy of the stand-in under each name.
void programas(const TempDir& build, std::initializer_list<const char*> nomes)
{
    fs::create_directories(build / "bench" / "x");
    for (const char* n : nomes) {
        fs::copy_file(PROGRAMA_BENCH_TESTE, build / "bench" / "x" / n);
        fs::permissions(build / "bench" / "x" / n, fs::perms::owner_all);
    }
}

std::string runner() { return std::string(TRANDOR_SOURCE_DIR) + "/tools/bench.sh"; }

// A line of the table that names the figure and then shows `resto`; with
// `programa`, the first such line after the program's name (the table names
// a program on its first line only).
bool temLinha(const std::string& texto, const std::string& figura, const std::string& resto,
              const std::string& programa = {})
{
    size_t p = programa.empty() ? 0 : texto.find(programa);
    if (p == std::string::npos)
        return false;
    for (; (p = texto.find(figura, p)) != std::string::npos; p += figura.size()) {
        const size_t fim = texto.find('\n', p);
        if (texto.substr(p, fim - p).find(resto) != std::string::npos)
            return true;
        if (!programa.empty())
            return false;
    }
    return false;
}

} // namespace

TEST(BenchSh, UmProgramaQueFalhaOuTravaNaoImpedeOsOutrosEATabelaMostraTudo)
{
    TempDir build("trandor-bench-sh");
    programas(build, {"bench_a_falha", "bench_b_trava", "bench_c_figuras", "bench_d_mudo"});
    const Saida s = executa("BENCH_QUICK= BENCH_TIMEOUT=2 bash " + runner() + " " + build.path().string());
    EXPECT_EQ(s.status, 1) << s.texto;
    // Every program ran, in name order, the ones after the failures too.
    for (const char* n : {"bench_a_falha", "bench_b_trava", "bench_c_figuras", "bench_d_mudo"})
        EXPECT_NE(s.texto.find("== " + (build / "bench" / "x" / n).string()), std::string::npos) << n << s.texto;
    const auto tabela = s.texto.substr(s.texto.find("== Figures against their goals"));
    EXPECT_TRUE(temLinha(tabela, "(the program)", "FAILED: exit status 3", "bench_a_falha")) << tabela;
    EXPECT_TRUE(temLinha(tabela, "medido antes de falhar", "1.5")) << tabela;
    EXPECT_TRUE(temLinha(tabela, "(the program)", "FAILED: did not end within 2 s", "bench_b_trava")) << tabela;
    EXPECT_TRUE(temLinha(tabela, "pico / JSON", "<= 2          met")) << tabela;
    EXPECT_TRUE(temLinha(tabela, "chamadas por segundo", ">= 100        MISSED")) << tabela;
    EXPECT_TRUE(temLinha(tabela, "o mesmo no isql-fb", "(no goal)")) << tabela;
    EXPECT_TRUE(temLinha(tabela, "bench_d_mudo", "(no figure declared)")) << tabela;
    EXPECT_NE(tabela.find("goals met: 1, missed: 1"), std::string::npos) << tabela;
    EXPECT_NE(tabela.find("programs: 4, failed: 2"), std::string::npos) << tabela;
}

TEST(BenchSh, RodadaRapidaNaoJulgaOsObjetivosEPassaQuandoTodosRodam)
{
    TempDir build("trandor-bench-sh");
    programas(build, {"bench_c_figuras"});
    const Saida s = executa("BENCH_QUICK=1 bash " + runner() + " " + build.path().string());
    EXPECT_EQ(s.status, 0) << s.texto;
    EXPECT_NE(s.texto.find("BENCH_QUICK: small sizes, goals not judged"), std::string::npos) << s.texto;
    // The quick size of the figure (9) would miss its goal: it is not judged.
    EXPECT_TRUE(temLinha(s.texto, "pico / JSON", "quick")) << s.texto;
    EXPECT_NE(s.texto.find("goals met: 0, missed: 0"), std::string::npos) << s.texto;
}

TEST(BenchSh, SemProgramasFalha)
{
    TempDir build("trandor-bench-sh");
    const Saida s = executa("bash " + runner() + " " + build.path().string());
    EXPECT_EQ(s.status, 1) << s.texto;
    EXPECT_NE(s.texto.find("no benchmark programs built"), std::string::npos) << s.texto;
}

TEST(Objetivos, CadaFiguraVaiAoArquivoDoExecutorEmUmaLinha)
{
    TempDir dir("trandor-objetivos");
    const auto arquivo = dir / "figuras.tsv";
    ::setenv("TRANDOR_BENCH_FIGURAS", arquivo.c_str(), 1);
    ::unsetenv("BENCH_QUICK");
    using namespace trandor::bench;
    EXPECT_TRUE(Objetivo("a\tb", 0.5, "MB", Meta::NoMaximo, 0.5));
    EXPECT_FALSE(Objetivo("c", 0.49, "", Meta::NoMinimo, 0.5));
    EXPECT_FALSE(Objetivo("nan", std::nan(""), "", Meta::NoMaximo, 1));
    Figura("d", 1234.56, "req/s");
    ::unsetenv("TRANDOR_BENCH_FIGURAS");
    const std::string p = program_invocation_short_name;
    EXPECT_EQ(trandor::test::readFile(arquivo), p + "\ta b\t0.5\tMB\t<=\t0.5\tmet\n" +   //
                                                    p + "\tc\t0.49\t\t>=\t0.5\tmissed\n" +  //
                                                    p + "\tnan\tnan\t\t<=\t1\tmissed\n" +   //
                                                    p + "\td\t1235\treq/s\t\t\t\n");
}

TEST(Semeadura, CNPJsDasSementesSaoValidosEDistintos)
{
    using trandor::bench::CNPJValido;
    // Check digits as the federal revenue computes them.
    EXPECT_EQ(CNPJValido(1222333), "11222333000181");
    EXPECT_EQ(CNPJValido(2345678), "12345678000195");
    EXPECT_NE(CNPJValido(1), CNPJValido(2));
    EXPECT_EQ(CNPJValido(0).size(), 14u);
    EXPECT_EQ(CNPJValido(89999999).substr(0, 8), "99999999");
}
