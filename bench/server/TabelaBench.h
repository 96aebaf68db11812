// What the server benchmarks share: the 30-column table BENCH_LINHAS and
// its rows, the resident memory of the process and a shell command's output.
#pragma once
#include "platform/firebird/Attachment.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include "common/Currency.h"
#include "common/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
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

} // namespace benchserver
