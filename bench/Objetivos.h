// What every benchmark program shares: the quick sizes (BENCH_QUICK) and
// the declaration of its figures against their goals. A figure is printed
// on its own line ("  goal: <figure> <value> <unit> (goal <= 2: met)") and,
// when tools/bench.sh runs the program, also written to the file it names in
// TRANDOR_BENCH_FIGURAS, one tab-separated line per figure, from which it
// makes the table of every figure against its goal at the end of the run.
// See bench/README.md.
#pragma once
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace trandor::bench {

// True when BENCH_QUICK is set to anything but "" or "0": every program then
// runs once on small sizes, so that CI sees it still builds, seeds and runs.
// The figures of a quick run say nothing about the goals.
inline bool Rapido()
{
    const char* v = std::getenv("BENCH_QUICK");
    return v && *v && std::string_view(v) != "0";
}

// The full size, or the small one of a quick run.
template <class T>
T Tamanho(T cheio, T rapido)
{
    return Rapido() ? rapido : cheio;
}

// Which side of its goal a figure must stay on.
enum class Meta {
    NoMaximo,   // the value must be at most the goal (times, memory, ratios to a floor)
    NoMinimo,   // the value must be at least the goal (calls per second, counts)
};

namespace detail {

inline std::string Limpo(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return r;
}

inline std::string Numero(double v)
{
    char b[64];
    if (!std::isfinite(v))
        std::snprintf(b, sizeof b, "%s", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf"));
    else if (std::fabs(v) >= 1000 || (v == std::floor(v) && std::fabs(v) < 1e15))
        std::snprintf(b, sizeof b, "%.0f", v);
    else if (std::fabs(v) >= 10)
        std::snprintf(b, sizeof b, "%.1f", v);
    else
        std::snprintf(b, sizeof b, "%.3g", v);
    return b;
}

// One line of the figures file: program, figure, value, unit, side ("<=",
// ">=" or "" without a goal), goal, verdict ("met", "missed", "quick" or "").
inline void Registra(std::string_view figura, double valor, std::string_view unidade, const char* lado,
                     const std::string& meta, const char* veredito)
{
    const char* arquivo = std::getenv("TRANDOR_BENCH_FIGURAS");
    if (!arquivo || !*arquivo)
        return;
    if (FILE* f = std::fopen(arquivo, "a")) {
        std::fprintf(f, "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", program_invocation_short_name, Limpo(figura).c_str(),
                     Numero(valor).c_str(), Limpo(unidade).c_str(), lado, meta.c_str(), veredito);
        std::fclose(f);
    }
}

} // namespace detail

// Declares a figure against its goal; answers whether it was met (always
// true in a quick run, whose sizes are not the goal's).
inline bool Objetivo(std::string_view figura, double valor, std::string_view unidade, Meta lado, double meta)
{
    const bool cumprido = std::isfinite(valor) && (lado == Meta::NoMaximo ? valor <= meta : valor >= meta);
    const char* sinal = lado == Meta::NoMaximo ? "<=" : ">=";
    const char* veredito = Rapido() ? "quick" : cumprido ? "met" : "missed";
    const std::string v = detail::Numero(valor), m = detail::Numero(meta);
    std::printf("  goal: %.*s %s%s%.*s (goal %s %s: %s)\n", static_cast<int>(figura.size()), figura.data(), v.c_str(),
                unidade.empty() ? "" : " ", static_cast<int>(unidade.size()), unidade.data(), sinal, m.c_str(),
                Rapido() ? "quick sizes, not judged" : cumprido ? "met" : "MISSED");
    std::fflush(stdout);
    detail::Registra(figura, valor, unidade, sinal, m, veredito);
    return Rapido() || cumprido;
}

// Declares a figure the program reports without a goal of its own (a floor
// it is compared with, a time shown for reference).
inline void Figura(std::string_view figura, double valor, std::string_view unidade)
{
    const std::string v = detail::Numero(valor);
    std::printf("  figure: %.*s %s%s%.*s\n", static_cast<int>(figura.size()), figura.data(), v.c_str(),
                unidade.empty() ? "" : " ", static_cast<int>(unidade.size()), unidade.data());
    std::fflush(stdout);
    detail::Registra(figura, valor, unidade, "", "", "");
}

} // namespace trandor::bench
