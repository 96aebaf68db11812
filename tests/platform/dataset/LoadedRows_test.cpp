// Rows read from the wire are kept compactly; what callers read, edit,
// filter, order and locate is the same as for rows appended one by one.
#include "platform/dataset/Dataset.h"
#include "platform/dataset/JsonCodec.h"

#include "tests/platform/dataset/FieldDefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace platform::dataset;
using dstest::fd;
using trandor::Currency;
using trandor::Date;
using trandor::DateTime;
using trandor::Time;

namespace {

std::vector<FieldDef> everyKind()
{
    return {fd("S", FieldKind::String),    fd("I", FieldKind::Integer), fd("L", FieldKind::LargeInt),
            fd("A", FieldKind::AutoInc),   fd("B", FieldKind::Boolean), fd("F", FieldKind::Float),
            fd("D", FieldKind::Bcd),       fd("M", FieldKind::Money),   fd("DT", FieldKind::Date),
            fd("T", FieldKind::Time),      fd("TS", FieldKind::DateTime), fd("BL", FieldKind::Blob)};
}

// Rows with the values at the edges of each kind's storage: NULLs beside
// empty texts, integers at the byte boundaries and the ends of 64 bits,
// negative money, texts with bytes a block must keep as they are.
std::vector<std::vector<Value>> edgeRows()
{
    const int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
    const std::string zeros("a\0b", 3);
    return {
        {std::string(), int64_t{0}, int64_t{0}, int64_t{1}, false, 0.0, Currency::fromRaw(0), Currency::fromRaw(0),
         Date{2024, 2, 29}, Time{23, 59, 59, 0}, DateTime{Date{1899, 12, 30}, Time{}}, std::string()},
        // NULL in every kind with a NULL form on the wire (integers, decimals and money travel as 0).
        {Value{}, int64_t{0}, Value{}, Value{}, Value{}, Value{}, Currency::fromRaw(0), Currency::fromRaw(0), Value{},
         Value{}, Value{}, Value{}},
        {std::string("Álvaro \"aspas\" \\ barra"), int64_t{127}, int64_t{128}, int64_t{255}, true, -1.5,
         Currency::fromRaw(-1), Currency::fromRaw(-12345600), Date{1, 1, 1}, Time{0, 0, 0, 0},
         DateTime{Date{9999, 12, 31}, Time{23, 59, 59, 0}}, zeros},
        {std::string(300, 'x'), int64_t{-128}, lo, int64_t{65536}, Value{}, 1e300, Currency::fromRaw(123456789),
         Currency::fromRaw(hi / 100 * 100), Value{}, Time{12, 30, 0, 0}, Value{}, std::string("\x01\x7f")},
        {std::string("Cliente 1"), int64_t{-129}, hi, int64_t{4294967295}, false, 2.5, Currency::fromRaw(-50000),
         Currency::fromRaw(100), Date{2026, 12, 29}, Value{}, DateTime{Date{2026, 12, 29}, Time{8, 5, 0, 0}},
         Value{}},
    };
}

void structure(Dataset& ds)
{
    for (auto& d : everyKind()) ds.addField(d);
}

// A dataset of the edge rows appended one by one, and the same rows read from its text.
struct Pair {
    Dataset appended, loaded;
    std::string text;
    Pair()
    {
        structure(appended);
        for (auto& r : edgeRows()) appended.appendRow(r);
        text = toJson(appended);
        structure(loaded);
        fromJson(loaded, text);
    }
};

// ID, NOME, VALOR read from the wire: 1 Ana 10, 2 Bia 30, 3 Caio 20, 4 (NULL name) 5.
void loadPeople(Dataset& ds)
{
    fromJson(ds, R"([{"ID":1,"NOME":"Ana","VALOR":10},{"ID":2,"NOME":"Bia","VALOR":30},)"
                 R"({"ID":3,"NOME":"Caio","VALOR":20},{"ID":4,"NOME":null,"VALOR":5}])");
}

std::string column(Dataset& ds, const char* field)
{
    std::string out;
    for (ds.first(); !ds.eof(); ds.next()) {
        if (!out.empty()) out += ",";
        Field& f = ds.fieldByName(field);
        out += f.isNull() ? "null" : f.asString();
    }
    return out;
}

} // namespace

TEST(LoadedRows, EveryKindReadsBackAsAppended)
{
    Pair p;
    ASSERT_EQ(p.loaded.rawRowCount(), p.appended.rawRowCount());
    for (int r = 0; r < p.appended.rawRowCount(); ++r)
        for (int f = 0; f < p.appended.fieldCount(); ++f) {
            SCOPED_TRACE("row " + std::to_string(r) + " field " + p.appended.fieldDefs()[f].name);
            const Value& want = p.appended.rawRow(r)[f];
            const Value got = p.loaded.rawValue(r, f);
            EXPECT_EQ(got.index(), want.index());   // a NULL stays NULL, an empty text stays a text
            EXPECT_TRUE(got == want);
        }
    // Past the fields: NULL.
    EXPECT_EQ(p.loaded.rawValue(0, p.loaded.fieldCount()).index(), 0u);
    // The text written from the loaded rows is the text they came from.
    EXPECT_EQ(toJson(p.loaded), p.text);
    // Rows as Values and the cursor's fields agree with the cells.
    int r = 0;
    for (p.loaded.first(); !p.loaded.eof(); p.loaded.next(), ++r)
        for (int f = 0; f < p.loaded.fieldCount(); ++f) {
            EXPECT_TRUE(p.loaded.field(f).value() == p.appended.rawRow(r)[f]);
            EXPECT_TRUE(p.loaded.rawRow(r)[f] == p.appended.rawRow(r)[f]);
        }
}

TEST(LoadedRows, RowsHandedOutStayValidWhileOthersAreRead)
{
    Pair p;
    const std::vector<Value>& first = p.loaded.rawRow(2);
    const Value& name = p.loaded.field(0).value();   // cursor on the first row
    for (int r = 0; r < p.loaded.rawRowCount(); ++r) (void)p.loaded.rawRow(r);
    for (p.loaded.first(); !p.loaded.eof(); p.loaded.next()) (void)p.loaded.field(0).value();
    EXPECT_TRUE(first[0] == p.appended.rawRow(2)[0]);
    EXPECT_TRUE(first[11] == p.appended.rawRow(2)[11]);
    EXPECT_TRUE(name == Value{std::string()});
}

TEST(LoadedRows, ReadersOnSeveralThreadsSeeTheSameRows)
{
    Dataset ds;
    std::string text = "[";
    for (int i = 0; i < 2000; ++i)
        text += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) + R"(,"NOME":"Cliente )"
                + std::to_string(i) + R"( com um nome longo"})";
    fromJson(ds, text + "]");
    std::vector<int> bad(4, 0);
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([&, t] {
            for (int i = 0; i < ds.rawRowCount(); ++i) {
                const auto& row = ds.rawRow(i);
                if (!(row[0] == Value{int64_t{i}}) || !(ds.rawValue(i, 1) == row[1])) ++bad[t];
            }
        });
    for (auto& t : ts) t.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}

TEST(LoadedRows, EditInsertDeleteAndCancel)
{
    Dataset ds;
    loadPeople(ds);
    // Edit the second row: only it changes; the edit buffer starts from its cells.
    ds.setRecNo(2);
    ds.edit();
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "Bia");
    ds.fieldByName("NOME").setString("Beatriz");
    ds.fieldByName("VALOR").clear();
    ds.post();
    EXPECT_EQ(column(ds, "NOME"), "Ana,Beatriz,Caio,null");
    EXPECT_EQ(column(ds, "VALOR"), "10,null,20,5");
    // A cancelled edit leaves the row as loaded.
    ds.setRecNo(3);
    ds.edit();
    ds.fieldByName("NOME").setString("X");
    ds.cancel();
    EXPECT_EQ(column(ds, "NOME"), "Ana,Beatriz,Caio,null");
    // Insert before the third row, delete the first.
    ds.setRecNo(3);
    ds.insert();
    ds.fieldByName("ID").setInteger(9);
    ds.fieldByName("NOME").setString("Nova");
    ds.post();
    ds.first();
    ds.deleteRow();
    EXPECT_EQ(column(ds, "ID"), "2,9,3,4");
    EXPECT_EQ(column(ds, "NOME"), "Beatriz,Nova,Caio,null");
    // VALOR was read as an integer field: its NULL travels as 0.
    EXPECT_EQ(toJson(ds), R"([{"ID":2,"NOME":"Beatriz","VALOR":0},{"ID":9,"NOME":"Nova","VALOR":0},)"
                          R"({"ID":3,"NOME":"Caio","VALOR":20},{"ID":4,"NOME":null,"VALOR":5}])");
}

TEST(LoadedRows, FilterOrderLocateAndCopy)
{
    Dataset ds;
    loadPeople(ds);
    struct Case {
        const char* filter;
        const char* index;
        const char* ids;
    } cases[] = {
        {"VALOR >= 10", "", "1,2,3"},
        {"NOME Like '%i%'", "NOME:D", "3,2"},
        {"not (NOME = 'Bia')", "VALOR", "1,3"},     // NULL name is unknown, left out under "not"
        {"", "VALOR:D", "2,3,1,4"},
        {"", "NOME", "4,1,2,3"},                    // NULL first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.index);
        ds.setFilter(c.filter);
        ds.setFiltered(c.filter[0] != 0);
        ds.setIndexFieldNames(c.index);
        EXPECT_EQ(column(ds, "ID"), c.ids);
    }
    ds.setFiltered(false);
    ds.setIndexFieldNames("");
    EXPECT_TRUE(ds.locate({"NOME"}, {Value{std::string("cai")}}, true, true));
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3);
    EXPECT_TRUE(ds.locate({"NOME"}, {Value{}}));
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 4);
    EXPECT_FALSE(ds.locate({"ID"}, {Value{int64_t{7}}}));
    // A copy holds the same cells; a field added afterwards is NULL on every loaded row.
    Dataset copy;
    copy.copyFrom(ds);
    copy.addField(fd("NOVO", FieldKind::String));
    EXPECT_EQ(column(copy, "NOME"), "Ana,Bia,Caio,null");
    EXPECT_EQ(column(copy, "NOVO"), "null,null,null,null");
    EXPECT_EQ(copy.rawRow(0).size(), 4u);
    EXPECT_EQ(copy.rawValue(1, 3).index(), 0u);
}

TEST(LoadedRows, InferredKindsAndLargeRows)
{
    // An integer field widened to floating point by a later row: earlier rows follow.
    Dataset ds;
    fromJson(ds, R"([{"A":1,"B":"x"},{"A":2,"B":null},{"A":2.5,"B":"z"}])");
    EXPECT_EQ(ds.fieldDefs()[0].kind, FieldKind::Float);
    EXPECT_TRUE(ds.rawValue(0, 0) == Value{1.0});
    EXPECT_TRUE(ds.rawValue(1, 0) == Value{2.0});
    EXPECT_TRUE(ds.rawRow(2)[0] == Value{2.5});
    EXPECT_EQ(ds.rawValue(1, 1).index(), 0u);
    // A row whose cells do not fit a block, beside small ones.
    const std::string big(70000, 'y');
    Dataset large;
    fromJson(large, R"([{"T":"a","N":1},{"T":")" + big + R"(","N":2},{"T":"c","N":3}])");
    EXPECT_TRUE(large.rawValue(1, 0) == Value{big});
    EXPECT_TRUE(large.rawRow(2)[0] == Value{std::string("c")});
    EXPECT_EQ(toJson(large), R"([{"T":"a","N":1},{"T":")" + big + R"(","N":2},{"T":"c","N":3}])");
}

TEST(LoadedRows, AFailedLoadLeavesTheLoadedRows)
{
    Dataset ds;
    loadPeople(ds);
    EXPECT_THROW(fromJson(ds, R"([{"ID":5,"NOME":"Eva","VALOR":1},{"ID":"x"}])"), DatasetError);
    EXPECT_EQ(column(ds, "ID"), "1,2,3,4");
    EXPECT_EQ(column(ds, "NOME"), "Ana,Bia,Caio,null");
}
