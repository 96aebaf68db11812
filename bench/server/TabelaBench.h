// What the server benchmarks share: the 30-column table BENCH_LINHAS and
// its rows, the resident memory of the process and a shell command's output.
#pragma once
#include "platform/firebird/Attachment.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include "bench/Objetivos.h"
#include "common/Currency.h"
#include "common/DateTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace benchserver {

constexpr int kColunas = 30;

// 30 columns: id, 8 texts, 7 integers, 6 money, 4 dates, 2 timestamps, 2 decimals.
inline std::string ddl()
{
    std::string s = "CREATE TABLE BENCH_LINHAS (ID INTEGER NOT NULL PRIMARY KEY";
    for (int i = 1; i <= 8; ++i) s += ", TXT" + std::to_string(i) + " VARCHAR(60)";
    for (int i = 1; i <= 7; ++i) s += ", INT" + std::to_string(i) + " INTEGER";
    for (int i = 1; i <= 6; ++i) s += ", VAL" + std::to_string(i) + " D_MONEY";
    for (int i = 1; i <= 4; ++i) s += ", DAT" + std::to_string(i) + " DATE";
    for (int i = 1; i <= 2; ++i) s += ", MOM" + std::to_string(i) + " TIMESTAMP";
    for (int i = 1; i <= 2; ++i) s += ", DEC" + std::to_string(i) + " NUMERIC(15,4)";
    return s + ")";
}

inline void criaTabela(platform::firebird::Attachment& banco)
{
    platform::firebird::Transaction tx(banco);
    platform::firebird::Query(tx, ddl()).execute();
    tx.commit();
}

// Rows primeira..ultima (ID = row number).
inline void insereLinhas(platform::firebird::Attachment& banco, int primeira, int ultima)
{
    platform::firebird::Transaction tx(banco);
    std::string sql = "INSERT INTO BENCH_LINHAS VALUES (?";
    for (int i = 1; i < kColunas; ++i)
        sql += ", ?";
    sql += ")";
    platform::firebird::Query ins(tx, sql);
    for (int r = primeira; r <= ultima; ++r) {
        int p = 0;
        ins.set(p++, int64_t{r});
        for (int i = 1; i <= 8; ++i) ins.set(p++, "Texto da coluna " + std::to_string(i) + " linha " + std::to_string(r));
        for (int i = 1; i <= 7; ++i) ins.set(p++, int64_t{r * i});
        for (int i = 1; i <= 6; ++i) ins.set(p++, trandor::Currency::fromRaw(int64_t{r} * 1234500 + i * 100));
        for (int i = 1; i <= 4; ++i) ins.set(p++, trandor::Date{2020, 1 + i, 1 + r % 28});
        for (int i = 1; i <= 2; ++i) ins.set(p++, trandor::DateTime{trandor::Date{2021, i, 1 + r % 28}, trandor::Time{10, r % 60, 5}});
        for (int i = 1; i <= 2; ++i) ins.set(p++, trandor::Currency::fromRaw(int64_t{r} * 7 + i));
        ins.execute();
    }
    tx.commit();
}

inline long rssKb()
{
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmRSS:", 0) == 0)
            return std::stol(l.substr(6));
    return 0;
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double segundos(std::chrono::steady_clock::time_point a)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

inline std::string executa(const std::string& cmd)
{
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

// The server's resident memory (it runs in this process) around one answer
// read by curl (so the answer itself is not counted here): before the call,
// at its highest during it (sampled every 2 ms) and shortly after.
struct MemoriaChamada {
    long antesKb = 0, picoKb = 0, depoisKb = 0;
    double bytes = 0;   // the answer's size; 0 when the call failed
    std::string status;  // the HTTP status curl saw ("000": no answer)
};

inline MemoriaChamada memoriaDaChamada(int porta, const std::string& usuario, const std::string& senha,
                                       const std::string& caminho)
{
    MemoriaChamada m;
    m.antesKb = rssKb();
    std::atomic<bool> fim{false};
    std::atomic<long> pico{m.antesKb};
    std::thread amostra([&] {
        while (!fim) {
            pico = std::max(pico.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const std::string saida = executa("curl -g -s -o /dev/null -w '%{http_code} %{size_download}' -u '" + usuario +
                                      ":" + senha + "' 'http://127.0.0.1:" + std::to_string(porta) + caminho + "'");
    fim = true;
    amostra.join();
    m.picoKb = pico;
    // The answer is sent before curl ends; the memory after it is read once
    // the listener's thread has finished with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m.depoisKb = rssKb();
    // "200 1234": the status and the bytes of the answer; anything else failed.
    m.status = saida.substr(0, saida.find(' '));
    if (m.status == "200" && saida.find(' ') != std::string::npos)
        m.bytes = std::stod(saida.substr(saida.find(' ') + 1));
    return m;
}

// "peak above before / JSON" and "after above before / JSON" of one call.
inline void imprimeMemoria(const char* rotulo, const MemoriaChamada& m)
{
    const double mb = m.bytes / 1048576.0;
    const double pico = (m.picoKb - m.antesKb) / 1024.0 / mb, depois = (m.depoisKb - m.antesKb) / 1024.0 / mb;
    std::printf("  %s: JSON %.1f MB; resident before %ld KB, peak %ld KB, after %ld KB\n", rotulo, mb, m.antesKb,
                m.picoKb, m.depoisKb);
    std::printf("    peak above before / JSON %.2f; after above before / JSON %.2f\n", pico, depois);
}

// The server's memory around `rodadas` calls of one answer, each printed;
// the median of the peaks above before over the JSON size is declared
// against its goal (at most twice the JSON), the median after as a figure.
// False when a call failed.
inline bool memoriaEmRodadas(const std::string& rotulo, int porta, const std::string& usuario,
                             const std::string& senha, const std::string& caminho, int rodadas = 3)
{
    std::vector<double> picos, depois;
    for (int volta = 1; volta <= rodadas; ++volta) {
        MemoriaChamada m = memoriaDaChamada(porta, usuario, senha, caminho);
        if (m.bytes <= 0 && m.status == "503") {
            // The engine may still be letting go of the database the set-up
            // attachment closed ("I/O error during lock"): said, and tried once more.
            std::fprintf(stderr, "%s: the call answered 503, tried again in a second\n", rotulo.c_str());
            std::this_thread::sleep_for(std::chrono::seconds(1));
            m = memoriaDaChamada(porta, usuario, senha, caminho);
        }
        if (m.bytes <= 0) {
            std::fprintf(stderr, "%s: the call failed (HTTP status %s)\n", rotulo.c_str(), m.status.c_str());
            return false;
        }
        imprimeMemoria((rotulo + ", call " + std::to_string(volta)).c_str(), m);
        const double mb = m.bytes / 1048576.0;
        picos.push_back((m.picoKb - m.antesKb) / 1024.0 / mb);
        depois.push_back((m.depoisKb - m.antesKb) / 1024.0 / mb);
    }
    trandor::bench::Objetivo(rotulo + ", peak above before / JSON (median)", mediana(picos), "",
                             trandor::bench::Meta::NoMaximo, 2);
    trandor::bench::Figura(rotulo + ", after above before / JSON (median)", mediana(depois), "");
    return true;
}

} // namespace benchserver
