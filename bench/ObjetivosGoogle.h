// The main of a Google Benchmark program that declares goals: runs the
// registered benchmarks (shown as the console reporter shows them; in a
// quick run each for a short minimum time), then hands what they measured
// to the program, which declares its figures (bench/Objetivos.h), usually
// as the ratio of two benchmarks or a counter. A benchmark run several times
// (Repetitions) is known by its median: its time and each counter the
// median of the runs. Answers the exit status: 1 when a benchmark reported
// an error or one the program names did not run.
#pragma once
#include "bench/Objetivos.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace trandor::bench {

// What one benchmark measured: seconds of real time per iteration and its
// counters as reported.
struct Medida {
    double segundos = 0;
    std::map<std::string, double> contadores;
};

class Medidas {
public:
    // The benchmark of that name as reported ("BM_Livro/4/iterations:1/real_time"),
    // or the one run whose name begins with it and a "/" ("BM_Livro/4"); a
    // name that did not run marks the program as failed and answers an
    // empty measure.
    const Medida& operator[](const std::string& nome) const
    {
        auto it = medidas.find(nome);
        if (it != medidas.end())
            return it->second;
        const Medida* unica = nullptr;
        int achadas = 0;
        for (const auto& [n, m] : medidas)
            if (n.compare(0, nome.size() + 1, nome + "/") == 0) {
                unica = &m;
                ++achadas;
            }
        if (achadas == 1)
            return *unica;
        std::fprintf(stderr, "benchmark %s did not run\n", nome.c_str());
        faltou = true;
        static const Medida vazia;
        return vazia;
    }
    double Segundos(const std::string& nome) const { return (*this)[nome].segundos; }
    double Contador(const std::string& nome, const std::string& contador) const
    {
        const auto& c = (*this)[nome].contadores;
        auto it = c.find(contador);
        if (it != c.end())
            return it->second;
        std::fprintf(stderr, "benchmark %s has no counter %s\n", nome.c_str(), contador.c_str());
        faltou = true;
        return 0;
    }

    std::map<std::string, Medida> medidas;
    bool erro = false;
    mutable bool faltou = false;
};

namespace detail {

class Relator : public benchmark::ConsoleReporter {
public:
    Relator(Medidas& m, OutputOptions o) : ConsoleReporter(o), m_(m) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.error_occurred) {
                m_.erro = true;
                continue;
            }
            // The median of repeated runs stands for them under their own name.
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !mediana)
                continue;
            const std::string nome = mediana ? r.run_name.str() : r.benchmark_name();
            if (!mediana && medianas_.count(nome))
                continue;
            if (mediana)
                medianas_.insert(nome);
            Medida& me = m_.medidas[nome];
            me.segundos = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [contador, c] : r.counters)
                me.contadores[contador] = c.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    Medidas& m_;
    std::set<std::string> medianas_;
};

} // namespace detail

inline int ExecutaBenchmarks(int argc, char** argv, const std::function<void(const Medidas&)>& objetivos)
{
    std::vector<char*> args(argv, argv + argc);
    bool tabular = false, tempo = false;
    for (int i = 1; i < argc; ++i) {
        tabular = tabular || std::strstr(argv[i], "--benchmark_counters_tabular") == argv[i];
        tempo = tempo || std::strstr(argv[i], "--benchmark_min_time") == argv[i];
    }
    static char curto[] = "--benchmark_min_time=0.01";
    if (Rapido() && !tempo)
        args.push_back(curto);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    int opcoes = benchmark::ConsoleReporter::OO_None;
    if (tabular)
        opcoes |= benchmark::ConsoleReporter::OO_Tabular;
    if (::isatty(STDOUT_FILENO))
        opcoes |= benchmark::ConsoleReporter::OO_Color;
    Medidas m;
    detail::Relator relator(m, static_cast<benchmark::ConsoleReporter::OutputOptions>(opcoes));
    benchmark::RunSpecifiedBenchmarks(&relator);
    benchmark::Shutdown();
    std::fflush(stdout);
    objetivos(m);
    return m.erro || m.faltou ? 1 : 0;
}

} // namespace trandor::bench
