// The database layer's own costs on an embedded database in a temp folder:
// reading a 10,000-row list of mixed kinds (money, dates, text) into a
// dataset, one prepared insert executed again and again, a short
// transaction with one lookup (a request's typical read), and a take and
// return of a pooled attachment. No goals of their own: the figures are
// the floor the server's benchmarks stand on. BENCH_QUICK: 500 rows.
#include "bench/ObjetivosGoogle.h"
#include "platform/firebird/ConnectionPool.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/ScriptRunner.h"
#include "platform/firebird/Transaction.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

using namespace platform::firebird;

namespace {

// One database is created, filled and committed on first use, then shared by all the benchmarks,
// three of which work on its single attachment while the pool opens its own from the same
// parameters. What stands inside a loop decides what is measured: the list and the lookup begin a
// transaction and prepare their query in every iteration, while the insert does both once
// beforehand. At the end main turns the seconds per iteration into ms or us.
const int kRows = trandor::bench::Tamanho(10000, 500);

// Members are destroyed in reverse order, so the attachment goes before the folder that holds its
// file.
struct Database {
    trandor::test::TempDir dir{"trandor-fb-bench"};
    ConnectionParams params;
    std::unique_ptr<Attachment> att;

    Database()
    {
        params.database = (dir / "bench.fdb").string();
        // Without forced writes Firebird leaves page writes to the system's cache instead of
        // waiting for the disk, so the figures leave out most of the disk's speed.
        att = Attachment::create(params, {.forcedWrites = false});
        Transaction tx(*att);
        runScript(tx, R"(
            CREATE DOMAIN D_MONEY AS NUMERIC(18,2) DEFAULT 0;
            CREATE TABLE TITULO (TITULO_ID INTEGER NOT NULL PRIMARY KEY, EMPRESAS_ID INTEGER,
              DOCUMENTO VARCHAR(30), HISTORICO VARCHAR(200), VALOR D_MONEY, DESCONTO D_MONEY,
              EMISSAO DATE, VENCIMENTO DATE, ALTERADO TIMESTAMP, STATUS CHAR(1), OBS BLOB SUB_TYPE TEXT);
            CREATE TABLE SCRATCH (ID INTEGER, NOME VARCHAR(60), VALOR D_MONEY);
        )");
        // Prepared once and bound again for each row. EMPRESAS_ID is 1 in every row, which is why
        // the filter in BM_OpenList returns the whole table.
        Query ins(tx, "INSERT INTO TITULO VALUES (:ID, 1, :DOC, :HIST, :VALOR, 0, :EMISSAO, :VENC, :ALT, 'S', :OBS)");
        for (int i = 1; i <= kRows; ++i) {
            ins.setInteger("ID", i)
                .setString("DOC", "DOC-" + std::to_string(i))
                .setString("HIST", "Título a receber nº " + std::to_string(i) + " – cobrança")
                .setCurrency("VALOR", trandor::Currency::fromRaw(i * 12345))
                .setDate("EMISSAO", trandor::Date{2024, 1 + i % 12, 1 + i % 28})
                .setDate("VENC", trandor::Date{2025, 1 + i % 12, 1 + i % 28})
                .setDateTime("ALT", trandor::DateTime{{2024, 5, 1}, {10, i % 60, 0, 0}})
                .set("OBS", i % 10 == 0 ? platform::dataset::Value{std::string("observação")}
                                        : platform::dataset::Value{});
            ins.execute();
        }
        // The benchmarks read in transactions of their own, which see these rows only once they
        // are committed.
        tx.commit();
    }
};

Database& db()
{
    static Database d;
    return d;
}

void BM_OpenList(benchmark::State& state)
{
    auto& d = db();
    for (auto _ : state) {
        Transaction tx(*d.att, {.readOnly = true});
        Query q(tx, "SELECT * FROM TITULO WHERE EMPRESAS_ID = :EMP ORDER BY TITULO_ID");
        q.setInteger("EMP", 1);
        auto ds = q.open();
        benchmark::DoNotOptimize(ds.rawRowCount());
    }
    // Each iteration reads the whole table, so items are rows and the rate is rows per second.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond);

void BM_PreparedInsert(benchmark::State& state)
{
    auto& d = db();
    Transaction tx(*d.att);
    Query ins(tx, "INSERT INTO SCRATCH (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
    // Starts again at 1 whenever the library calls the function; SCRATCH has no key, so repeated
    // ids do not clash.
    int64_t i = 0;
    for (auto _ : state) {
        ins.setInteger("ID", ++i).setString("NOME", "Cliente São João").setCurrency("VALOR", trandor::Currency::fromInt(10));
        ins.execute();
    }
    // Drops the inserted rows, so a later call with more iterations does not start from a table
    // already grown.
    tx.rollback();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreparedInsert);

void BM_LookupInShortTransaction(benchmark::State& state)
{
    auto& d = db();
    int64_t id = 0;
    for (auto _ : state) {
        Transaction tx(*d.att);
        Query q(tx, "SELECT VALOR FROM TITULO WHERE TITULO_ID = :ID");
        // Wraps round to stay within the ids that exist: 0 gives 1, 9,999 gives 10,000, and 10,000
        // gives 1 again.
        q.setInteger("ID", 1 + (id++ % kRows));
        benchmark::DoNotOptimize(q.scalar());
        // Inside the loop on purpose: ending the transaction is part of the cost of a short one.
        tx.commit();
    }
}
BENCHMARK(BM_LookupInShortTransaction);

void BM_PoolTakeReturn(benchmark::State& state)
{
    auto& d = db();
    // Made before the loop, so its construction is not timed. The lease ends with each iteration,
    // so no more than one of the two places is in use.
    ConnectionPool pool(d.params, {.maxSize = 2});
    for (auto _ : state) {
        auto lease = pool.take();
        benchmark::DoNotOptimize(lease.get());
    }
}
BENCHMARK(BM_PoolTakeReturn);

} // namespace

int main(int argc, char** argv)
{
    using namespace trandor::bench;
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        Figura("list of " + std::to_string(kRows) + " rows into a dataset", m.Segundos("BM_OpenList") * 1e3, "ms");
        Figura("prepared insert", m.Segundos("BM_PreparedInsert") * 1e6, "us");
        Figura("lookup in a short transaction", m.Segundos("BM_LookupInShortTransaction") * 1e6, "us");
        Figura("pooled attachment taken and returned", m.Segundos("BM_PoolTakeReturn") * 1e6, "us");
    });
}
