// Dump and load of a 10,000-row, 30-field dataset of mixed kinds with one
// nested detail (two addresses per row), each measured against nlohmann's
// own dump() of the same data already built as JSON and parse() of the same
// text. The "ratio" counter is our time over nlohmann's; the goals are the
// load (with fields, and inferring them) <= 0.7 and the dump <= 0.4.
// BENCH_QUICK: 500 rows.
#include "bench/ObjetivosGoogle.h"
#include "platform/dataset/JsonCodec.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using namespace platform::dataset;
using trandor::Currency;
using trandor::Date;
using trandor::DateTime;
using trandor::Time;

namespace {

// The data exists once in three forms: a filled dataset, the JSON text dumped from it, and
// nlohmann's tree parsed from that text. Each benchmark loop runs our call and nlohmann's back to
// back, adds up the two time spans separately and leaves their quotient in a counter. The field
// layout comes from one function, used for the source data and for the empty targets of the load,
// so the two agree. After the runs, main looks the counters up by benchmark name and sets them
// against the goals.
const int kRows = trandor::bench::Tamanho(10000, 500);

FieldDef fd(const char* name, FieldKind kind)
{
    FieldDef d;
    d.name = name;
    d.kind = kind;
    return d;
}

// Makes a new dataset with fields and no rows on each call, so a caller can fill it without
// touching the fixture. The order of the fields is a contract with build(), which passes its
// values by position: a field added or moved here needs the same change there.
std::shared_ptr<Dataset> shape()
{
    auto ds = std::make_shared<Dataset>("Clientes");
    const std::pair<const char*, FieldKind> defs[] = {
        {"CLIENTES_ID", FieldKind::Integer}, {"EMPRESAS_ID", FieldKind::Integer}, {"NOME", FieldKind::String},
        {"NOMEFANTASIA", FieldKind::String}, {"ENDERECO", FieldKind::String}, {"NUMERO", FieldKind::String},
        {"BAIRRO", FieldKind::String}, {"CEP", FieldKind::String}, {"CNPJ", FieldKind::String},
        {"IE", FieldKind::String}, {"FONE", FieldKind::String}, {"EMAIL", FieldKind::String},
        {"OBSERVACAO", FieldKind::String}, {"VALOR", FieldKind::Money}, {"SALDO", FieldKind::Money},
        {"LIMITE", FieldKind::Money}, {"DESCONTO", FieldKind::Bcd}, {"ALIQUOTA", FieldKind::Bcd},
        {"PESO", FieldKind::Float}, {"CUBAGEM", FieldKind::Float}, {"DATA_CADASTRO", FieldKind::Date},
        {"DATA_ALTERACAO", FieldKind::Date}, {"NASCIMENTO", FieldKind::Date}, {"EMISSAO", FieldKind::DateTime},
        {"HORA", FieldKind::Time}, {"ATIVO", FieldKind::Boolean}, {"QTD", FieldKind::Integer},
        {"CODIGO_GRANDE", FieldKind::LargeInt}, {"STATUS", FieldKind::String}, {"TIPO", FieldKind::Integer}};
    for (auto& [n, k] : defs) ds->addField(fd(n, k));
    auto det = std::make_shared<Dataset>("Enderecos");
    for (auto& [n, k] : {std::pair{"ENDERECO_ID", FieldKind::Integer}, std::pair{"CLIENTES_ID", FieldKind::Integer},
                         std::pair{"LOGRADOURO", FieldKind::String}, std::pair{"CEP", FieldKind::String},
                         std::pair{"PRINCIPAL", FieldKind::String}})
        det->addField(fd(n, k));
    // The pair links the two tables by CLIENTES_ID, which the detail carries as its second field.
    ds->addDetail("Enderecos", det, {{"CLIENTES_ID", "CLIENTES_ID"}});
    return ds;
}

std::shared_ptr<Dataset> build()
{
    auto ds = shape();
    // The detail is taken from the master itself, so the rows appended below belong to the dataset
    // that is returned. Index 0 relies on shape() adding a single detail.
    auto det = ds->details()[0].detail;
    for (int i = 1; i <= kRows; ++i) {
        std::string n = std::to_string(i);
        // Thirty values in the order of shape(). The explicit int64_t and std::string choose the
        // kind of value stored. In the street name the c is written as \x63 because a plain c
        // after \xA1 is a hex digit and would be read as part of that escape. NASCIMENTO is null
        // in every third row (i = 3, 6, 9), and 9000000000 + i needs more than 32 bits.
        ds->appendRow({int64_t{i}, int64_t{1}, "Transportes S\xC3\xA3o Jo\xC3\xA3o Ltda " + n, "Fantasia " + n,
                       std::string("Rua das Ac\xC3\xA1\x63ias"), n, std::string("Centro"), std::string("01310-100"),
                       std::string("12.345.678/0001-90"), std::string("123.456.789.110"), std::string("(11) 3333-4444"),
                       "cliente" + n + "@example.com", std::string("Entrega somente em hor\xC3\xA1rio comercial.\r\nLigar antes."),
                       Currency::fromRaw(int64_t{i} * 12345), Currency::fromRaw(-int64_t{i} * 99), Currency::fromInt(50000),
                       Currency::fromRaw(1250), Currency::fromRaw(180000), i * 1.25, 0.5 + i,
                       Date::fromSerial(45000 + i % 700), Date::fromSerial(45500 + i % 300),
                       i % 3 ? Value{Date::fromSerial(30000 + i)} : Value{},
                       DateTime{Date::fromSerial(45000 + i % 900), Time{i % 24, i % 60, i % 60}},
                       Time{8, 30, 0}, i % 2 == 0, int64_t{i % 100}, int64_t{9000000000} + i,
                       std::string(i % 5 ? "A" : "I"), int64_t{i % 4}});
        // i * 2 + e keeps the detail ids unique: row 1 gets 2 and 3, row 2 gets 4 and 5.
        for (int e = 0; e < 2; ++e)
            det->appendRow({int64_t{i * 2 + e}, int64_t{i}, "Avenida Paulista, " + std::to_string(1000 + e),
                            std::string("01310-200"), std::string(e ? "N" : "S")});
    }
    return ds;
}

// Members are initialised in the order they are declared, and each one needs the one before: text
// is dumped from ds, and parsed is read from text. Reordering them would read a member not yet
// built.
struct Fixture {
    std::shared_ptr<Dataset> ds = build();
    std::string text = toJson(*ds);
    nlohmann::json parsed = nlohmann::json::parse(text);
};

// Built on the first call and kept until the process ends. The benchmarks call it before their
// loops, so building the rows is not in their times, even when the library calls a benchmark again
// with more iterations.
Fixture& fx()
{
    static Fixture f;
    return f;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The library's own time covers both dumps together; only the ratio tells them apart.
void BM_Dump(benchmark::State& state)
{
    auto& f = fx();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string a = toJson(*f.ds);
        auto t1 = std::chrono::steady_clock::now();
        std::string b = f.parsed.dump();
        auto t2 = std::chrono::steady_clock::now();
        // Both strings are used after t2 and freed at the end of the iteration, so neither span
        // includes this or the release of the memory.
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        ours += seconds(t1 - t0);
        theirs += seconds(t2 - t1);
    }
    // A quotient of sums, not a mean of quotients: 30 ms of ours against 100 ms in total gives
    // 0.3, and a slow iteration weighs by its length.
    state.counters["ratio"] = ours / theirs;
    state.counters["MB"] = f.text.size() / 1e6;
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    auto& f = fx();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        // A fresh target for each iteration, made before t0, so setting up the fields is not
        // charged to the load and no rows are left from the previous one.
        auto target = shape();
        auto t0 = std::chrono::steady_clock::now();
        fromJson(*target, f.text);
        auto t1 = std::chrono::steady_clock::now();
        auto j = nlohmann::json::parse(f.text);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(j);
        ours += seconds(t1 - t0);
        theirs += seconds(t2 - t1);
    }
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The client's usual case: a table without fields that takes its structure from the answer.
void BM_LoadInferred(benchmark::State& state)
{
    auto& f = fx();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        // It has to be new each time: a table already loaded would have its fields, and the load
        // would no longer start without them.
        Dataset target;
        auto t0 = std::chrono::steady_clock::now();
        fromJson(target, f.text);
        auto t1 = std::chrono::steady_clock::now();
        auto j = nlohmann::json::parse(f.text);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(j);
        ours += seconds(t1 - t0);
        theirs += seconds(t2 - t1);
    }
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_LoadInferred)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    using namespace trandor::bench;
    // Benchmarks and counters are found by their text names. Renaming a function above without
    // changing the string here compiles all the same.
    return ExecutaBenchmarks(argc, argv, [](const Medidas& m) {
        Objetivo("dump / nlohmann dump", m.Contador("BM_Dump", "ratio"), "", Meta::NoMaximo, 0.4);
        Objetivo("load / nlohmann parse", m.Contador("BM_Load", "ratio"), "", Meta::NoMaximo, 0.7);
        Objetivo("load inferring the fields / nlohmann parse", m.Contador("BM_LoadInferred", "ratio"), "",
                 Meta::NoMaximo, 0.7);
    });
}
