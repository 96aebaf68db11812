// What the server benchmarks that compare a call with isql-fb share: the
// median of several runs, elapsed seconds, the key of an INSERT … RETURNING
// and the timing of a script run by isql-fb on the test server's database.
#pragma once
#include "platform/firebird/Query.h"
#include "tests/support/server/ServidorTeste.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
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

} // namespace trandor::bench
