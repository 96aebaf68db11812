/*
 * Checks how datasets are written as JSON and read back, down to the exact text. A table of field
 * kinds drives both directions, and further tests cover nested details, structure inferred from
 * the text, and bad input that must leave the dataset unchanged. The last part gives the same
 * texts, valid and damaged, to fromJson and to a reference reader and requires the same rows,
 * kinds and error messages. Two shapes matter throughout: a dataset with fields but no rows is
 * written as one object of NULL forms, and a dataset with a single field is written as bare values
 * once it has rows.
 */
#include "platform/dataset/JsonCodec.h"
#include "platform/dataset/DatasetImpl.h"

#include "tests/platform/dataset/FieldDefs.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform::dataset;
using dstest::fd;
using trandor::Currency;
using trandor::Date;
using trandor::DateTime;
using trandor::Time;

namespace {

// Fields are added in the order given, which is also the order of values in appendRow and of keys
// in the JSON. The result is shared because addDetail takes a detail in that form.
std::shared_ptr<Dataset> make(std::initializer_list<FieldDef> defs, const char* name = "")
{
    auto ds = std::make_shared<Dataset>(name);
    for (auto& d : defs) ds->addField(d);
    return ds;
}

// The text uses a comma as decimal mark and must be valid, since the parse result is dereferenced
// unchecked.
Currency money(const char* s) { return *Currency::parse(s); }

// The NULL form depends on the kind: an Integer gives 0 and Money gives "0,00", while a Date gives
// null.
TEST(JsonCodec, EmptyDatasetIsOneRowOfNullForms)
{
    auto ds = make({fd("ID", FieldKind::Integer), fd("VALOR", FieldKind::Money), fd("DATA", FieldKind::Date)});
    EXPECT_EQ(toJson(*ds), R"([{"ID":0,"VALOR":"0,00","DATA":null}])");
}

// Each row of the field-kind table: the value's wire form and the NULL form.
struct KindCase {
    // The name is part of the case, not just a label: among the Blob rows, ARQ_XML is written as
    // plain text but LOGOTIPO and IMG_ENTREGA as base64.
    const char* field;
    FieldKind kind;
    Value value;
    const char* json;
    const char* nullJson;
};

// Money is rounded to two decimals with halves going away from zero: -0,005 gives -0,01, while
// -0,004 gives 0,00 without a minus sign. Bcd keeps its decimals and is written as a number with a
// point, so 12,5 becomes 12.5.
const KindCase kKinds[] = {
    {"NOME", FieldKind::String, std::string("abc"), R"("abc")", "null"},
    {"QTD", FieldKind::Integer, int64_t{42}, "42", "0"},
    {"QTD", FieldKind::Integer, int64_t{-7}, "-7", "0"},
    {"GRANDE", FieldKind::LargeInt, int64_t{9000000000}, "9000000000", "null"},
    {"SEQ", FieldKind::AutoInc, int64_t{7}, "7", "null"},
    {"ATIVO", FieldKind::Boolean, true, "true", "null"},
    {"ATIVO", FieldKind::Boolean, false, "false", "null"},
    {"PESO", FieldKind::Float, 1.5, "1.5", "null"},
    {"PESO", FieldKind::Float, 3.0, "3", "null"},
    {"ALIQ", FieldKind::Bcd, money("12,5"), "12.5", "0"},
    {"ALIQ", FieldKind::Bcd, money("-0,0125"), "-0.0125", "0"},
    {"ALIQ", FieldKind::Bcd, money("100"), "100", "0"},
    {"VALOR", FieldKind::Money, money("1234,567"), R"("1234,57")", R"("0,00")"},
    {"VALOR", FieldKind::Money, money("1234567,5"), R"("1234567,50")", R"("0,00")"},
    {"VALOR", FieldKind::Money, money("-0,005"), R"("-0,01")", R"("0,00")"},
    {"VALOR", FieldKind::Money, money("-0,004"), R"("0,00")", R"("0,00")"},
    {"DATA", FieldKind::Date, Date{2024, 12, 25}, R"("25/12/2024")", "null"},
    {"HORA", FieldKind::Time, Time{8, 5, 9}, R"("08:05:09")", "null"},
    {"EMISSAO", FieldKind::DateTime, DateTime{{2024, 2, 29}, {23, 59, 1}}, R"("29/02/2024 23:59:01")", "null"},
    {"ARQ_XML", FieldKind::Blob, std::string("<a>1</a>"), R"("<a>1</a>")", "null"},
    {"LOGOTIPO", FieldKind::Blob, std::string("hi!"), R"("aGkh")", "null"},
    {"IMG_ENTREGA", FieldKind::Blob, std::string("hi"), R"("aGk=")", "null"},
    {"FOTO", FieldKind::Graphic, std::string("\x01\xff", 2), R"("Af8=")", "null"},
};

TEST(JsonCodec, EachFieldKindHasItsValueAndNullForm)
{
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.field);
        // The ID field keeps the dataset at two fields. With the tested field alone, the rows
        // would be written as bare values instead of objects.
        auto ds = make({fd("ID", FieldKind::Integer), fd(c.field, c.kind)});
        ds->appendRow({int64_t{1}, c.value});
        ds->appendRow({int64_t{2}, Value{}});
        // For QTD with 42 this builds [{"ID":1,"QTD":42},{"ID":2,"QTD":0}], the second row showing
        // the NULL form.
        std::string expected = std::string(R"([{"ID":1,")") + c.field + "\":" + c.json + R"(},{"ID":2,")" + c.field
                               + "\":" + c.nullJson + "}]";
        EXPECT_EQ(toJson(*ds), expected);
        // The value built as a JSON value has the same text.
        EXPECT_EQ(toJsonValue(*ds).dump(), expected);
    }
}

// Runs the same table the other way: the wire form is loaded into an empty dataset and the stored
// value is compared with the one the table started from.
TEST(JsonCodec, EachFieldKindReadsBackItsOwnForm)
{
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.field);
        auto ds = make({fd("ID", FieldKind::Integer), fd(c.field, c.kind)});
        std::string text = std::string(R"([{"ID":1,")") + c.field + "\":" + c.json + "}]";
        fromJson(*ds, text);
        ASSERT_EQ(ds->recordCount(), 1);
        Value expected = c.value;
        if (c.kind == FieldKind::Money) {   // two decimals on the wire
            std::string t = c.json;
            // Strips the quotes of the wire form, so the amount written as 1234,567 is expected
            // back as 1234,57. The temporary string lives until money returns, which keeps the
            // c_str pointer valid.
            expected = money(t.substr(1, t.size() - 2).c_str());
        }
        EXPECT_TRUE(equalValues(ds->rawRow(0)[1], expected)) << text;
    }
}

// The Integer and Money NULL forms are ordinary values when read: 0 comes back as 0 and not as
// NULL. The difference survives only where the text says null.
TEST(JsonCodec, NullFormsReadBack)
{
    auto ds = make({fd("ID", FieldKind::Integer), fd("VALOR", FieldKind::Money), fd("DATA", FieldKind::Date),
                    fd("NOME", FieldKind::String)});
    fromJson(*ds, R"([{"ID":0,"VALOR":"0,00","DATA":null,"NOME":null}])");
    // The all-NULL row of an empty dataset stays a row: screens ask for id 0 to get a blank record.
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->fieldByName("ID").asInteger(), 0);
    EXPECT_FALSE(ds->fieldByName("ID").isNull());
    EXPECT_EQ(ds->fieldByName("VALOR").asCurrency(), Currency{});
    EXPECT_TRUE(ds->fieldByName("DATA").isNull());
    EXPECT_TRUE(ds->fieldByName("NOME").isNull());
}

TEST(JsonCodec, WriterIsAsciiOnly)
{
    auto ds = make({fd("ID", FieldKind::Integer), fd("NOME", FieldKind::String)});
    ds->appendRow({int64_t{1}, std::string("S\xC3\xA3o Paulo \xE2\x80\x94 \xF0\x9F\x98\x80")});
    ds->appendRow({int64_t{2}, std::string("a\"b\\c\n\t\x01/")});
    ds->appendRow({int64_t{3}, std::string("bad \xE9 byte")});   // not UTF-8: taken as Latin-1
    std::string text = toJson(*ds);
    EXPECT_EQ(text, R"([{"ID":1,"NOME":"S\u00e3o Paulo \u2014 \ud83d\ude00"},)"
                    R"({"ID":2,"NOME":"a\"b\\c\n\t\u0001/"},)"
                    R"({"ID":3,"NOME":"bad \u00e9 byte"}])");
    // The loop variable is unsigned because a plain char may be signed, and bytes from 0x80 up
    // would then be negative and pass the comparison.
    for (unsigned char c : text) EXPECT_LT(c, 0x80);

    // And reads back to the same UTF-8 text.
    auto back = make({fd("ID", FieldKind::Integer), fd("NOME", FieldKind::String)});
    fromJson(*back, text);
    EXPECT_EQ(std::get<std::string>(back->rawRow(0)[1]), "S\xC3\xA3o Paulo \xE2\x80\x94 \xF0\x9F\x98\x80");
    EXPECT_EQ(std::get<std::string>(back->rawRow(1)[1]), "a\"b\\c\n\t\x01/");
}

// With no rows the object form stays, so the field name is still in the text. With rows, a NULL is
// a bare null among the values.
TEST(JsonCodec, OneFieldDatasetIsAnArrayOfBareValues)
{
    auto ds = make({fd("NOME", FieldKind::String)});
    EXPECT_EQ(toJson(*ds), R"([{"NOME":null}])");
    ds->appendRow({std::string("Ana")});
    ds->appendRow({Value{}});
    ds->appendRow({std::string("Bia")});
    EXPECT_EQ(toJson(*ds), R"(["Ana",null,"Bia"])");

    auto money1 = make({fd("VALOR", FieldKind::Money)});
    money1->appendRow({money("10")});
    EXPECT_EQ(toJson(*money1), R"(["10,00"])");
}

// Bare values carry no field name, so the reader needs the dataset's own definition to know what
// they are. With one Date field, "25/12/2024" is read as a date.
TEST(JsonCodec, OneFieldArrayReadsAgainstTheFieldDefinition)
{
    auto ds = make({fd("DATA", FieldKind::Date)});
    fromJson(*ds, R"(["25/12/2024",null])");
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldByName("DATA").asDate(), (Date{2024, 12, 25}));
    // The empty one-field shape reads as one NULL row.
    auto empty = make({fd("DATA", FieldKind::Date)});
    fromJson(*empty, R"([{"DATA":null}])");
    EXPECT_EQ(empty->recordCount(), 1);

    // Without any field there is nothing to read the values against, so the load must fail and add
    // neither a field nor a row.
    Dataset none;
    try {
        fromJson(none, R"(["a","b"])");
        FAIL() << "a one-field array without a field definition must fail";
    } catch (const DatasetError& e) {
        EXPECT_NE(std::string(e.what()).find("field definition"), std::string::npos) << e.what();
    }
    EXPECT_EQ(none.fieldCount(), 0);
    EXPECT_EQ(none.rawRowCount(), 0);
}

// A client with its addresses, linked by CLIENTES_ID.
struct MasterDetail {
    // Both datasets are built before the constructor body links them. Copies of this struct share
    // the same two datasets, because the members are shared pointers.
    std::shared_ptr<Dataset> master = make(
        {fd("CLIENTES_ID", FieldKind::Integer), fd("NOME", FieldKind::String), fd("SALDO", FieldKind::Money)});
    std::shared_ptr<Dataset> detail = make(
        {fd("ENDERECO_ID", FieldKind::Integer), fd("CLIENTES_ID", FieldKind::Integer), fd("CEP", FieldKind::String)},
        "Endereco");
    MasterDetail() { master->addDetail("Endereco", detail, {{"CLIENTES_ID", "CLIENTES_ID"}}); }
};

// Each master row carries the detail rows whose CLIENTES_ID equals its own. Bia has none and gets
// the empty detail shape, one object of NULL forms, and the row with key 3 appears nowhere in the
// text.
TEST(JsonCodec, DetailsAreNestedUnderTheirNames)
{
    MasterDetail md;
    md.master->appendRow({int64_t{1}, std::string("Ana"), money("1,5")});
    md.master->appendRow({int64_t{2}, std::string("Bia"), Value{}});
    md.detail->appendRow({int64_t{10}, int64_t{1}, std::string("01000-000")});
    md.detail->appendRow({int64_t{11}, int64_t{1}, std::string("02000-000")});
    md.detail->appendRow({int64_t{12}, int64_t{3}, std::string("99999-999")});   // no master of its own
    EXPECT_EQ(toJson(*md.master),
              R"([{"CLIENTES_ID":1,"NOME":"Ana","SALDO":"1,50","Endereco":[)"
              R"({"ENDERECO_ID":10,"CLIENTES_ID":1,"CEP":"01000-000"},)"
              R"({"ENDERECO_ID":11,"CLIENTES_ID":1,"CEP":"02000-000"}]},)"
              R"({"CLIENTES_ID":2,"NOME":"Bia","SALDO":"0,00","Endereco":[)"
              R"({"ENDERECO_ID":0,"CLIENTES_ID":0,"CEP":null}]}])");
    EXPECT_EQ(toJsonValue(*md.master).dump(), toJson(*md.master));
}

// Compares the texts of two equally built structures instead of their raw values, since Money
// loses the decimals past the second when it is written.
TEST(JsonCodec, MixedDatasetRoundTripsExactly)
{
    auto build = [] {
        MasterDetail md;
        md.master->addField(fd("DATA", FieldKind::Date));
        md.master->addField(fd("EMISSAO", FieldKind::DateTime));
        md.master->addField(fd("HORA", FieldKind::Time));
        md.master->addField(fd("ALIQ", FieldKind::Bcd));
        md.master->addField(fd("PESO", FieldKind::Float));
        md.master->addField(fd("ATIVO", FieldKind::Boolean));
        md.master->addField(fd("GRANDE", FieldKind::LargeInt));
        md.master->addField(fd("LOGOTIPO", FieldKind::Blob));
        return md;
    };
    MasterDetail src = build();
    for (int i = 1; i <= 50; ++i) {
        // Every seventh row, 7 to 49, has NULL in its date, time and blob fields.
        bool nulls = i % 7 == 0;
        // The values follow the field order: three fields from MasterDetail, then the eight added
        // by build. The moduli keep hours below 24 and minutes and seconds below 60. The blob is
        // given with its length because it ends in a zero byte.
        src.master->appendRow({int64_t{i}, "Cliente \xC3\xA7 " + std::to_string(i), Currency::fromRaw(i * 1234567LL - 50000),
                               nulls ? Value{} : Value{Date::fromSerial(45000 + i)},
                               nulls ? Value{} : Value{DateTime{Date::fromSerial(45000 + i), Time{i % 24, i % 60, 59 - i % 60}}},
                               nulls ? Value{} : Value{Time{i % 24, 0, i % 60}}, Currency::fromRaw(i * 37),
                               i / 3.0, i % 2 == 0, int64_t{1} << (i % 62),
                               nulls ? Value{} : Value{std::string("\x89PNG\r\n\x1a\n\0", 9)}});
        // A master gets 0, 1 or 2 details: i = 5 gives keys 50 and 51, i = 3 gives none. The empty
        // shape written for row 3 loads as a detail row with key 0, which belongs to no master, so
        // the second text shows the empty shape again.
        for (int e = 0; e < i % 3; ++e)
            src.detail->appendRow({int64_t{i * 10 + e}, int64_t{i}, "CEP \"" + std::to_string(e) + "\""});
    }
    std::string text = toJson(*src.master);
    MasterDetail dst = build();
    fromJson(*dst.master, text);
    EXPECT_EQ(toJson(*dst.master), text);
    EXPECT_EQ(dst.master->recordCount(), 50);
}

// The refusal must leave the edit alone: the dataset stays in Insert state and the ID typed before
// the load is still 5.
TEST(JsonCodec, LoadingWhileEditingIsRefused)
{
    auto ds = make({fd("ID", FieldKind::Integer), fd("NOME", FieldKind::String)});
    ds->append();
    ds->fieldByName("ID").setInteger(5);
    EXPECT_THROW(fromJson(*ds, R"([{"ID":1}])"), DatasetError);
    EXPECT_EQ(ds->state(), State::Insert);
    EXPECT_EQ(ds->fieldByName("ID").asInteger(), 5);
}

TEST(JsonCodec, EmptyMasterNestsEmptyDetailShape)
{
    MasterDetail md;
    EXPECT_EQ(toJson(*md.master),
              R"([{"CLIENTES_ID":0,"NOME":null,"SALDO":"0,00","Endereco":[)"
              R"({"ENDERECO_ID":0,"CLIENTES_ID":0,"CEP":null}]}])");
}

// The name Contatos would otherwise occur twice in one object. The detail takes it, and the
// master's own text for that field is not written.
TEST(JsonCodec, MasterFieldNamedLikeADetailIsLeftOut)
{
    auto master = make({fd("ID", FieldKind::Integer), fd("Contatos", FieldKind::String)});
    auto detail = make({fd("ID", FieldKind::Integer), fd("FONE", FieldKind::String)});
    master->addDetail("Contatos", detail, {{"ID", "ID"}});
    master->appendRow({int64_t{1}, std::string("text that the detail replaces")});
    detail->appendRow({int64_t{1}, std::string("5555")});
    EXPECT_EQ(toJson(*master), R"([{"ID":1,"Contatos":[{"ID":1,"FONE":"5555"}]}])");
}

TEST(JsonCodec, NestedDetailsLoadIntoLinkedDetailTables)
{
    MasterDetail md;
    fromJson(*md.master, R"([{"CLIENTES_ID":1,"NOME":"Ana","SALDO":"2,00","Endereco":[)"
                         R"({"ENDERECO_ID":10,"CLIENTES_ID":1,"CEP":"01000-000"},)"
                         R"({"ENDERECO_ID":11,"CLIENTES_ID":1,"CEP":"02000-000"}]},)"
                         R"({"CLIENTES_ID":2,"NOME":"Bia","SALDO":"0,00","Endereco":[)"
                         R"({"ENDERECO_ID":0,"CLIENTES_ID":0,"CEP":null}]}])");
    EXPECT_EQ(md.master->recordCount(), 2);
    // The raw count covers the rows of all masters, two addresses and the NULL row, while
    // recordCount below follows the master's current row.
    EXPECT_EQ(md.detail->rawRowCount(), 3);
    md.master->first();
    EXPECT_EQ(md.detail->recordCount(), 2);
    md.master->next();
    EXPECT_EQ(md.detail->recordCount(), 0);   // the NULL row has key 0
}

// A field's kind comes from all rows together: ID holds 1 and then 3000000000, too big for 32
// bits, so it is LargeInt. F holds 1 and 2.5 and is Float, and X is null first and takes its kind
// from the 5. A money text such as "1,50" stays a String but can still be read as currency.
TEST(JsonCodec, StructureIsInferredWhenTheDatasetHasNoFields)
{
    Dataset ds;
    fromJson(ds, R"([{"ID":1,"NOME":"a","VALOR":"1,50","X":null,"F":1,"B":true,"Det":[{"K":1},{"K":2}]},)"
                 R"({"ID":3000000000,"X":5,"F":2.5,"B":false,"NOVO":"n"}])");
    ASSERT_EQ(ds.recordCount(), 2);
    struct Want { const char* name; FieldKind kind; };
    for (auto w : {Want{"ID", FieldKind::LargeInt}, Want{"NOME", FieldKind::String},
                   Want{"VALOR", FieldKind::String}, Want{"X", FieldKind::Integer}, Want{"F", FieldKind::Float},
                   Want{"B", FieldKind::Boolean}, Want{"NOVO", FieldKind::String}}) {
        // The assertion stops the test on a missing field, because the next line dereferences the
        // pointer.
        ASSERT_NE(ds.findField(w.name), nullptr) << w.name;
        EXPECT_EQ(ds.findField(w.name)->kind(), w.kind) << w.name;
    }
    ds.first();
    EXPECT_EQ(ds.fieldByName("F").asFloat(), 1.0);
    EXPECT_EQ(ds.fieldByName("VALOR").asCurrency(), money("1,5"));
    EXPECT_TRUE(ds.fieldByName("NOVO").isNull());
    ASSERT_EQ(ds.details().size(), 1u);
    auto det = ds.details()[0].detail;
    EXPECT_EQ(det->recordCount(), 2);   // rows of the first master row
    ds.next();
    EXPECT_EQ(det->recordCount(), 0);
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3000000000);
    EXPECT_EQ(ds.fieldByName("X").asInteger(), 5);
}

// The inferred detail has no field that repeats the master's ID, so its rows must be tied to the
// master row they were nested in. Otherwise N 1 and 2 could not return under ID 1 and N 3 under ID
// 2.
TEST(JsonCodec, InferredDetailsKeepTheirRowsOnTheWayBack)
{
    const char* text = R"([{"ID":1,"Itens":[{"N":1,"Q":"a"},{"N":2,"Q":"b"}]},{"ID":2,"Itens":[{"N":3,"Q":"c"}]}])";
    Dataset ds;
    fromJson(ds, text);
    EXPECT_EQ(toJson(ds), text);
}

// Bad input: a clear error, and the dataset exactly as it was.
struct BadCase {
    const char* json;
    const char* mentions;
};

// Builds a fresh master and detail for each case, with one row each, and notes their text before
// the load. After the error the row counts, the text and the Browse state must be what they were.
TEST(JsonCodec, BadInputFailsClearlyAndLeavesTheDatasetAsItWas)
{
    // Some cases put a good row before the bad one, such as ID 2 before ID "abc", so a reader that
    // stores rows as it goes would leave one behind. Row numbers in messages count from 1: the 5
    // after the first object is reported as Row 2.
    const BadCase cases[] = {
        {R"([{"ID":1,)", "Malformed JSON at position"},
        {R"([{"ID":1}] x)", "Malformed JSON"},
        {"", "Malformed JSON"},
        {R"({"ID":1})", "must be a JSON array"},
        {"null", "must be a JSON array"},
        {R"([{"ID":2,"VALOR":"1,00"},{"ID":"abc"}])", "'ID'"},
        {R"([{"ID":2,"DATA":"31/02/2024"}])", "31/02/2024"},
        {R"([{"ID":2,"DATA":"31/02/2024"}])", "'DATA'"},
        {R"([{"ID":2,"DATA":45000}])", "'DATA'"},
        {R"([{"ID":2,"VALOR":true}])", "'VALOR'"},
        {R"([{"ID":2,"VALOR":"1,2,3"}])", "'VALOR'"},
        {R"([{"ID":1.5}])", "'ID'"},
        {R"([{"ID":99999999999}])", "'ID'"},
        {R"([{"ID":[1]}])", "'ID'"},
        {R"([{"ID":{"a":1}}])", "'ID'"},
        {R"([{"ID":3},5])", "Row 2"},
        {R"([[1]])", "expected an object"},
        {R"([{"ID":3,"Endereco":[{"CEP":1},{"ENDERECO_ID":"x"}]}])", "'Endereco'"},
        {R"([{"ID":3,"FOTO":"not base64!"}])", "'FOTO'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto ds = make({fd("ID", FieldKind::Integer), fd("VALOR", FieldKind::Money), fd("DATA", FieldKind::Date),
                        fd("FOTO", FieldKind::Graphic)});
        auto det = make({fd("ENDERECO_ID", FieldKind::Integer), fd("ID", FieldKind::Integer),
                         fd("CEP", FieldKind::String)}, "Endereco");
        ds->addDetail("Endereco", det, {{"ID", "ID"}});
        ds->appendRow({int64_t{1}, money("5"), Date{2024, 1, 2}, Value{}});
        det->appendRow({int64_t{7}, int64_t{1}, std::string("1")});
        std::string before = toJson(*ds);
        try {
            fromJson(*ds, c.json);
            ADD_FAILURE() << "accepted";
        } catch (const DatasetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        // Raw counts also see rows that the link to the master hides, so a stray detail row under
        // another ID would show up here.
        EXPECT_EQ(ds->rawRowCount(), 1);
        EXPECT_EQ(det->rawRowCount(), 1);
        EXPECT_EQ(toJson(*ds), before);
        EXPECT_EQ(ds->state(), State::Browse);
    }
}

// The first row alone would give an Integer ID and a detail, but the "x" in the second clashes
// with that kind. Fields, rows and details must all be gone, and the dataset must still be
// Inactive.
TEST(JsonCodec, FailedInferenceLeavesNoStructureBehind)
{
    Dataset ds;
    EXPECT_THROW(fromJson(ds, R"([{"ID":1,"Det":[{"K":1}]},{"ID":"x"}])"), DatasetError);
    EXPECT_EQ(ds.fieldCount(), 0);
    EXPECT_EQ(ds.rawRowCount(), 0);
    EXPECT_TRUE(ds.details().empty());
    EXPECT_EQ(ds.state(), State::Inactive);
}

// The dataset has its own fields, so the unknown OUTRO is skipped and adds no field. The cursor
// stays on the first row.
TEST(JsonCodec, LoadingAppendsToRowsAlreadyThere)
{
    auto ds = make({fd("ID", FieldKind::Integer)});
    ds->appendRow({int64_t{1}});
    fromJson(*ds, R"([{"ID":2},{"ID":3,"OUTRO":"ignored"}])");
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(toJson(*ds), "[1,2,3]");
}

// Money is accepted both as a text and as a number: 7.25 is stored as the same kind of amount and
// written back as "7,25".
TEST(JsonCodec, ValueFormReadsLikeText)
{
    auto text = R"([{"ID":1,"VALOR":"12,34","DATA":"01/03/2024"},{"ID":2,"VALOR":7.25,"DATA":null}])";
    auto a = make({fd("ID", FieldKind::Integer), fd("VALOR", FieldKind::Money), fd("DATA", FieldKind::Date)});
    auto b = make({fd("ID", FieldKind::Integer), fd("VALOR", FieldKind::Money), fd("DATA", FieldKind::Date)});
    fromJson(*a, text);
    fromJsonValue(*b, nlohmann::ordered_json::parse(text));
    EXPECT_EQ(toJson(*a), toJson(*b));
    EXPECT_EQ(toJson(*a), R"([{"ID":1,"VALOR":"12,34","DATA":"01/03/2024"},{"ID":2,"VALOR":"7,25","DATA":null}])");
}

// The master row is still being inserted, without a post, and is written as a single object and
// not as an array. Its key is set before the detail's append because the new detail row takes it
// at that moment, which is why CLIENTES_ID is -1 there without being set.
TEST(JsonCodec, CurrentRowIsTheBodyOfASave)
{
    MasterDetail md;
    md.master->append();
    md.master->fieldByName("CLIENTES_ID").setInteger(-1);
    md.master->fieldByName("NOME").setString("Nova");
    md.detail->append();   // takes the master's key
    md.detail->fieldByName("ENDERECO_ID").setInteger(-1);
    md.detail->fieldByName("CEP").setString("01000-000");
    md.detail->post();
    auto body = currentRowToJsonValue(*md.master);
    EXPECT_EQ(body.dump(), R"({"CLIENTES_ID":-1,"NOME":"Nova","SALDO":"0,00","Endereco":[)"
                           R"({"ENDERECO_ID":-1,"CLIENTES_ID":-1,"CEP":"01000-000"}]})");
}

// A closed dataset gives the same text as one without structure, even though its ID field was
// defined.
TEST(JsonCodec, DatasetWithoutStructureOrClosedIsOneEmptyObject)
{
    Dataset ds;
    EXPECT_EQ(toJson(ds), "[{}]");
    auto closed = make({fd("ID", FieldKind::Integer)});
    closed->close();
    EXPECT_EQ(toJson(*closed), "[{}]");
}

// With no key pairs in the link, a loaded detail row belongs to the master row that is current at
// that moment.
TEST(JsonCodec, RowsLoadedIntoAnUnkeyedDetailBelongToTheMasterRow)
{
    auto master = make({fd("ID", FieldKind::Integer)});
    auto detail = make({fd("N", FieldKind::Integer), fd("Q", FieldKind::String)});
    master->addDetail("Itens", detail, {});
    master->appendRow({int64_t{1}});
    master->appendRow({int64_t{2}});
    // Must come before the load: record numbers count from 1, so the new row goes under ID 2 and
    // is out of sight once record 1 is current.
    master->setRecNo(2);
    fromJson(*detail, R"([{"N":1,"Q":"a"}])");
    EXPECT_EQ(detail->recordCount(), 1);
    master->setRecNo(1);
    EXPECT_EQ(detail->recordCount(), 0);
    EXPECT_EQ(toJson(*master), R"([{"ID":1,"Itens":[{"N":0,"Q":null}]},{"ID":2,"Itens":[{"N":1,"Q":"a"}]}])");
}

} // namespace

namespace {

// A typed target with every kind of field and a keyed detail, and an empty
// one that infers its structure: the two ways a text is read.
std::shared_ptr<Dataset> everyKind()
{
    auto ds = make({fd("S", FieldKind::String), fd("I", FieldKind::Integer), fd("L", FieldKind::LargeInt),
                    fd("B", FieldKind::Boolean), fd("F", FieldKind::Float), fd("D", FieldKind::Bcd),
                    fd("M", FieldKind::Money), fd("DT", FieldKind::Date), fd("T", FieldKind::Time),
                    fd("DH", FieldKind::DateTime), fd("LOGOTIPO", FieldKind::Blob)},
                   "T");
    auto det = make({fd("I", FieldKind::Integer), fd("M", FieldKind::Money)}, "Det");
    ds->addDetail("Det", det, {{"I", "I"}});
    return ds;
}

// What a reading left: the text written back and each field's kind.
std::string outcome(Dataset& ds)
{
    std::string r = toJson(ds);
    // The text alone can hide a difference: a 1 looks the same whether its field is Integer or
    // LargeInt. Only the dataset's own fields are listed, and details count through the text.
    for (auto& def : ds.fieldDefs()) r += "|" + def.name + ":" + std::to_string(static_cast<int>(def.kind));
    return r;
}

// fromJson and the reference reader agree on the text: the same rows and
// kinds, or the same error with the dataset left as it was.
void sameAsReference(const std::string& text)
{
    SCOPED_TRACE(text);
    // The first pass starts from datasets without fields, where the kinds are inferred, the second
    // from everyKind. Each reader gets its own dataset, so no rows mix.
    for (int typed = 0; typed < 2; ++typed) {
        std::shared_ptr<Dataset> a = typed ? everyKind() : std::make_shared<Dataset>();
        std::shared_ptr<Dataset> b = typed ? everyKind() : std::make_shared<Dataset>();
        // The word ok stands for a reading without error, so a text that one reader takes and the
        // other refuses also fails the comparison.
        std::string errA = "ok", errB = "ok";
        try {
            fromJson(*a, text);
        } catch (const DatasetError& e) {
            errA = e.what();
        }
        try {
            detail::fromJsonReference(*b, text);
        } catch (const DatasetError& e) {
            errB = e.what();
        }
        ASSERT_EQ(errA, errB);
        // Compared after an error as well, which catches a reader that fails with the right
        // message but leaves rows or fields behind. A failed assertion ends this function only,
        // and the caller goes on with its next text.
        ASSERT_EQ(outcome(*a), outcome(*b));
    }
}

} // namespace

TEST(JsonCodec, FastReadingAgreesWithTheReferenceOnNumbersTextsAndErrors)
{
    // The numbers sit at the limits of their types: 9223372036854775807 is the largest signed
    // 64-bit value, 18446744073709551616 is one past the largest unsigned one, and 1E400 is beyond
    // a double. Other cases try lone surrogates, broken UTF-8, repeated keys and keys that differ
    // in case. What is checked is that both readers agree, not which answer is right.
    const char* cases[] = {
        R"([{"S":1,"I":-0,"L":9223372036854775807,"F":-0,"D":12.50,"M":1.5e1}])",
        R"([{"S":-0,"I":0,"L":-9223372036854775808,"F":1E400,"D":"1,5","M":"0,00"}])",
        R"([{"S":18446744073709551615,"L":18446744073709551616,"F":2.5e-3,"D":0.1}])",
        R"([{"S":123456789012345678901234567890,"I":1.0,"F":5e-324,"D":1e2,"M":100}])",
        R"([{"S":1.50,"I":2147483648,"B":"S","F":"1,5","DT":"2024-02-29","T":"8:05","DH":null}])",
        R"([{"S":"\u00e3\ud83d\ude00\"\\\/\b\f\n\r\t","LOGOTIPO":"aGk=","Det":[{"I":1,"M":"2,00"},{"I":1}]}])",
        R"([{"S":"\ud800"}])", R"([{"S":"\udc00x"}])", "[{\"S\":\"\xC3\"}]", "[{\"S\":\"\xED\xA0\x80\"}]",
        "[{\"S\":\"a\tb\"}]", R"([{"S":"\x"}])", R"([{"S":"\u12"}])",
        R"([{"I":01}])", R"([{"I":1.}])", R"([{"I":.5}])", R"([{"I":-}])", R"([{"I":1e}])", R"([{"I":+1}])",
        R"([{"I":NaN}])", R"([{"I":Infinity}])", R"([{"I":nul}])", R"([{"I":nulls}])", R"([{"B":tru}])",
        R"([{"B":truex}])", R"([{"I":1,}])", R"([{"I":1},])", R"([{"I" 1}])", R"([{"I":1 "S":2}])",
        R"([{"I":1}] [])", R"([{"I":1}] x)", "[{\"I\":1}]\x00", "", " ", "[", "]", "[]", "[ ]", "{}",
        R"({"I":1})", "1", "\"x\"", "null", "true", R"([[1]])", R"([1,2])", R"(["a"])", R"([null])",
        R"([{"I":[1]}])", R"([{"I":{"x":1}}])", R"([{"X":[1,{"a":[]}],"Y":{"z":[{}]}}])",
        R"([{"I":1,"I":2,"i":3}])", R"([{"":1,"\u0049":5}])", R"([{"Det":[{"I":1}],"Det":[{"I":2}]}])",
        R"([{"DT":"31/02/2024"}])", R"([{"M":"abc"}])", R"([{"LOGOTIPO":"***"}])", R"([{"I":"12"},{"I":true}])",
        R"([{"F":1},{"F":2.5},{"F":null}])", R"([{"L":1},{"L":9000000000},{"L":1.5}])",
        "\xEF\xBB\xBF[{\"I\":1}]", "[{\"I\":1}]\n\t\r ", "\n[\n{\n\"I\"\n:\n1\n}\n]\n",
    };
    for (const char* c : cases) sameAsReference(c);

    // Deep nesting, past what either reader keeps on its own stack.
    std::string deep = "[{\"X\":";
    // The 3000 arrays are opened and closed in equal number, so the text is valid JSON and depth
    // is its one difficulty.
    for (int i = 0; i < 3000; ++i) deep += "[";
    for (int i = 0; i < 3000; ++i) deep += "]";
    sameAsReference(deep + "}]");
}

// Starts from a valid text of three master rows, each with one detail, and compares the readers on
// the whole text before damaging it.
TEST(JsonCodec, FastReadingAgreesWithTheReferenceOnDamagedTexts)
{
    // Every text the writer makes, then each one cut short, with a byte
    // changed or left out at many places: the two readers never disagree.
    auto ds = everyKind();
    auto det = ds->details()[0].detail;
    for (int i = 1; i <= 3; ++i) {
        // The quote, the line break and the non-ASCII letter make the writer produce escapes, so
        // that some of the damage falls inside them.
        ds->appendRow({std::string("Jo\xC3\xA3o \"") + std::to_string(i) + "\"\n", int64_t{i}, int64_t{9000000000} + i,
                       i % 2 == 0, i * 1.25, Currency::fromRaw(int64_t{i} * 12345), money("-12,34"),
                       Date::fromSerial(45000 + i), Time{8, 30, i}, DateTime{Date::fromSerial(45000), Time{1, 2, 3}},
                       std::string("\x01\xFF", 2)});
        det->appendRow({int64_t{i}, money("2,50")});
    }
    const std::string base = toJson(*ds);
    sameAsReference(base);
    const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', '-', '.', 'e', 'x', ' ', '\x80', '\0'};
    // Steps by three bytes to limit the work, with three variants at each place: cut off there,
    // that byte left out, that byte replaced. At 0 the cut leaves an empty text.
    for (size_t p = 0; p < base.size(); p += 3) {
        sameAsReference(base.substr(0, p));
        sameAsReference(base.substr(0, p) + base.substr(p + 1));
        std::string t = base;
        // There are 16 replacements, and 16 shares no factor with the step of 3, so each of them
        // gets its turn: position 0 takes the quote, 3 the closing brace and 18 the opening brace.
        // The zero byte stays inside the text because a std::string carries its length.
        t[p] = replacements[p % sizeof replacements];
        sameAsReference(t);
    }
}
