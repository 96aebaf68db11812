// A stand-in benchmark program for the runner's tests: run under a name
// with "falha" it declares one figure and exits 3; with "trava" it never
// ends; with "mudo" it ends well without declaring anything; otherwise it
// declares a goal met, a goal missed and a figure without a goal.
#include "bench/Objetivos.h"

#include <chrono>
#include <cstring>
#include <thread>

int main(int, char** argv)
{
    using namespace trandor::bench;
    const char* nome = argv[0];
    if (std::strstr(nome, "falha")) {
        Figura("medido antes de falhar", 1.5, "s");
        return 3;
    }
    if (std::strstr(nome, "trava")) {
        std::this_thread::sleep_for(std::chrono::hours(1));
        return 0;
    }
    if (std::strstr(nome, "mudo"))
        return 0;
    Objetivo("pico / JSON", Tamanho(1.5, 9.0), "", Meta::NoMaximo, 2);
    Objetivo("chamadas por segundo", 10, "calls/s", Meta::NoMinimo, 100);
    Figura("o mesmo no isql-fb", 12.25, "ms");
    return 0;
}
