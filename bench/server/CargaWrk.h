// Load on the running test server with wrk: requests per second of one path
// under N keep-alive connections, and the highest resident memory of this
// process (the server runs in it) while the load lasted.
#pragma once
#include "TabelaBench.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <regex>
#include <string>
#include <thread>

namespace benchserver {

struct ResultadoCarga {
    double rps = 0;
    long rssMaxKb = 0;
    bool erros = false;   // some answers were not 2xx, or wrk failed
};

// `script`: a wrk Lua script that makes the requests (their paths may vary);
// `caminho` is then the path of the address wrk is given.
inline ResultadoCarga carga(int porta, const std::string& caminho, const std::string& auth, int segundos,
                            int conexoes, int threads = 4, const std::string& script = {})
{
    std::atomic<bool> fim{false};
    std::atomic<long> pico{rssKb()};
    std::thread amostra([&] {
        while (!fim) {
            pico = std::max(pico.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const std::string cmd = "wrk -t" + std::to_string(std::min(threads, conexoes)) + " -c" +
                            std::to_string(conexoes) + " -d" + std::to_string(segundos) + "s" +
                            (auth.empty() ? std::string() : " -H 'Authorization: " + auth + "'") +
                            (script.empty() ? std::string() : " -s '" + script + "'") + " http://127.0.0.1:" + std::to_string(porta) + caminho + " 2>&1";
    const std::string out = executa(cmd);
    fim = true;
    amostra.join();
    ResultadoCarga r;
    std::smatch m;
    if (std::regex_search(out, m, std::regex("Requests/sec:\\s+([0-9.]+)")))
        r.rps = std::stod(m[1]);
    r.erros = r.rps <= 0 || out.find("Non-2xx") != std::string::npos || out.find("Socket errors") != std::string::npos;
    if (r.erros)
        std::cerr << "wrk " << caminho << " -c" << conexoes << ":\n" << out << "\n";
    r.rssMaxKb = pico;
    return r;
}

} // namespace benchserver
