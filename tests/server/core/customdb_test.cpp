// TCustomDB against in-memory datasets: which pairs are taken, the
// conversions by field kind, NULL rules, the foreign key.
#include "server/core/RegistroClasses.h"
#include "server/core/uCustomDB.h"

#include <gtest/gtest.h>

using namespace platform::dataset;
using trandor::server::TCustomDB;
using Json = nlohmann::ordered_json;

namespace {

// Each call gives a fresh dataset with one open row and a field for each kind the tests write, so
// no test sees another's changes. ID, NOME_REQ and DATA_REQ are required, since the rules for bad
// or empty values differ there. With `emInsercao` false the row is left out of edit state.
Dataset novo(bool emInsercao = true)
{
    Dataset ds("FDQueryTeste");
    auto add = [&](const char* n, FieldKind k, bool req = false) {
        FieldDef d;
        d.name = n;
        d.kind = k;
        d.required = req;
        ds.addField(d);
    };
    add("ID", FieldKind::Integer, true);
    add("DESCRICAO", FieldKind::String);
    add("CLIENTES_ID", FieldKind::Integer);
    add("CARTA_CORR_CTE_ID", FieldKind::Integer);
    add("GRANDE", FieldKind::LargeInt);
    add("ATIVO", FieldKind::Boolean);
    add("PESO", FieldKind::Float);
    add("ALIQ", FieldKind::Bcd);
    add("VALOR", FieldKind::Money);
    add("DATA", FieldKind::Date);
    add("HORA", FieldKind::Time);
    add("MOMENTO", FieldKind::DateTime);
    add("IMAGEM", FieldKind::Graphic);
    add("NOME_REQ", FieldKind::String, true);
    add("DATA_REQ", FieldKind::Date, true);
    ds.open();
    // Values go by position: 15 of them, in the order of the `add` calls above, so a new field
    // needs its value at the same place here. "antes", 9, 77, "r" and 2/1/2020 are the starting
    // values that later checks compare with to tell "kept" from "overwritten".
    ds.appendRow({int64_t{1}, std::string("antes"), int64_t{9}, int64_t{77}, Value{}, Value{}, Value{}, Value{},
                  Value{}, Value{}, Value{}, Value{}, Value{}, std::string("r"), trandor::Date{2020, 1, 2}});
    ds.first();
    // The row already exists, so it is edited rather than inserted, whatever the parameter's name
    // says.
    if (emInsercao)
        ds.edit();
    return ds;
}

// Makes a new TCustomDB for each call: what carries over between two calls in a test is the
// dataset's row. An empty `fk` means no foreign key, and `fv` is then left at 0.
void escreve(Dataset& ds, const std::string& json, std::string_view fk = {}, int64_t fv = 0)
{
    TCustomDB(ds).JSONObjectToDataSet(Json::parse(json), fk, fv);
}

TEST(TCustomDB, AbsentKeysAndCaseSensitivity)
{
    auto ds = novo();
    escreve(ds, R"({"descricao":"minusculas","OUTRO":1})");
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "antes");   // key case differs: untouched
    escreve(ds, R"({"DESCRICAO":null})");
    EXPECT_TRUE(ds.fieldByName("DESCRICAO").isNull());
    escreve(ds, R"({"DESCRICAO":"nova"})");
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "nova");
}

TEST(TCustomDB, OptionalIntegersBelowOneBecomeNull)
{
    // CLIENTES_ID starts as 9, so a NULL shows that the writer acted. Numeric text converts ("12"
    // gives 12), while 2.5 is not cut to 2, and 99999999999 is past the 32-bit maximum of
    // 2147483647.
    struct Caso {
        const char* json;
        bool nulo;
        int64_t valor;
    } casos[] = {
        {R"({"CLIENTES_ID":-3})", true, 0}, {R"({"CLIENTES_ID":0})", true, 0},
        {R"({"CLIENTES_ID":7})", false, 7}, {R"({"CLIENTES_ID":"12"})", false, 12},
        {R"({"CLIENTES_ID":"abc"})", true, 0}, {R"({"CLIENTES_ID":2.5})", true, 0},
        {R"({"CLIENTES_ID":99999999999})", true, 0},
    };
    for (const auto& c : casos) {
        // A new row per case: a NULL left by one case can't pass for the result of the next.
        auto ds = novo();
        escreve(ds, c.json);
        EXPECT_EQ(ds.fieldByName("CLIENTES_ID").isNull(), c.nulo) << c.json;
        if (!c.nulo)
            EXPECT_EQ(ds.fieldByName("CLIENTES_ID").asInteger(), c.valor) << c.json;
    }
}

TEST(TCustomDB, ForeignKeyTakesTheMastersId)
{
    auto ds = novo();
    // Without the foreign key, -1 would become NULL as in the test above; the master's 55 replaces
    // it, and also the starting 77.
    escreve(ds, R"({"CARTA_CORR_CTE_ID":-1})", "CARTA_CORR_CTE_ID", 55);
    EXPECT_EQ(ds.fieldByName("CARTA_CORR_CTE_ID").asInteger(), 55);
    // 66 differs from the 55 already stored, so a write made without a pair would show.
    escreve(ds, R"({"DESCRICAO":"x"})", "CARTA_CORR_CTE_ID", 66);      // no pair: kept
    EXPECT_EQ(ds.fieldByName("CARTA_CORR_CTE_ID").asInteger(), 55);
    // An explicit null wins over the master's id.
    escreve(ds, R"({"CARTA_CORR_CTE_ID":null})", "CARTA_CORR_CTE_ID", 55);
    EXPECT_TRUE(ds.fieldByName("CARTA_CORR_CTE_ID").isNull());
}

TEST(TCustomDB, MoneyAndDecimalsInBothForms)
{
    struct Caso {
        const char* json;
        // Comparing the scaled integer avoids floating-point rounding: 1234.56 x 10000 = 12345600,
        // and -0.5 gives -5000.
        int64_t raw;   // 4 decimals
    } casos[] = {
        {R"({"VALOR":"1234,56"})", 12345600}, {R"({"VALOR":1234.56})", 12345600},
        {R"({"VALOR":"1.234,56"})", 12345600}, {R"({"VALOR":"1234.56"})", 12345600},
        {R"({"VALOR":"-0,5"})", -5000},       {R"({"VALOR":"abc"})", 0},
        {R"({"VALOR":12})", 120000},          {R"({"VALOR":""})", 0},
    };
    for (const auto& c : casos) {
        auto ds = novo();
        escreve(ds, c.json);
        EXPECT_EQ(ds.fieldByName("VALOR").asCurrency().raw(), c.raw) << c.json;
    }
    auto ds = novo();
    escreve(ds, R"({"ALIQ":"12,5","PESO":"3,25"})");
    EXPECT_EQ(ds.fieldByName("ALIQ").asCurrency().raw(), 125000);
    EXPECT_DOUBLE_EQ(ds.fieldByName("PESO").asFloat(), 3.25);
    escreve(ds, R"({"PESO":2.5})");
    EXPECT_DOUBLE_EQ(ds.fieldByName("PESO").asFloat(), 2.5);
}

TEST(TCustomDB, DatesTimesAndMoments)
{
    auto ds = novo();
    escreve(ds, R"({"DATA":"31/12/2020","HORA":"10:20:30","MOMENTO":"01/02/2021 08:09:10"})");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(ds.fieldByName("DATA").asDate(), (trandor::Date{2020, 12, 31}));
    // Just the HH:MM:SS part is compared; anything after the seconds is ignored.
    EXPECT_EQ(ds.fieldByName("HORA").asString().substr(0, 8), "10:20:30");
    EXPECT_EQ(ds.fieldByName("MOMENTO").asDateTime().formatBr(), "01/02/2021 08:09:10");
    struct Caso {
        const char* json;
        const char* campo;
    } nulos[] = {
        {R"({"DATA":""})", "DATA"},           {R"({"DATA":"30/12/1899"})", "DATA"},
        {R"({"DATA":"31/02/2020"})", "DATA"}, {R"({"HORA":"00:00:00"})", "HORA"},
        {R"({"HORA":"xx"})", "HORA"},         {R"({"MOMENTO":"30/12/1899 00:00:00"})", "MOMENTO"},
        {R"({"MOMENTO":"ontem"})", "MOMENTO"},
    };
    for (const auto& c : nulos) {
        auto d = novo();
        // Real values go in first, because `novo` sets none for these three fields and the NULL
        // below would prove nothing. 30/12/1899 is a valid calendar date, yet it ends as NULL,
        // like 00:00:00 and the impossible 31/02/2020.
        escreve(d, R"({"DATA":"01/01/2020","HORA":"01:00:00","MOMENTO":"01/01/2020 01:00:00"})");
        escreve(d, c.json);
        EXPECT_TRUE(d.fieldByName(c.campo).isNull()) << c.json;
    }
}

TEST(TCustomDB, BooleansGraphicsAndRequiredFields)
{
    auto ds = novo();
    escreve(ds, R"({"ATIVO":true})");
    EXPECT_TRUE(ds.fieldByName("ATIVO").asBoolean());
    escreve(ds, R"({"ATIVO":"S"})");   // not a JSON Boolean: unchanged
    EXPECT_TRUE(ds.fieldByName("ATIVO").asBoolean());
    escreve(ds, R"({"ATIVO":false})");
    EXPECT_FALSE(ds.fieldByName("ATIVO").asBoolean());
    escreve(ds, R"({"IMAGEM":"aGk="})");
    EXPECT_EQ(std::get<std::string>(ds.fieldByName("IMAGEM").value()), "hi");
    // A picture that does not decode is refused and the field keeps its value.
    for (const char* ruim : {R"({"IMAGEM":"aGk=*"})", R"({"IMAGEM":"a"})", R"({"IMAGEM":"aG=k"})",
                             R"({"IMAGEM":"não é base64"})"}) {
        // All four bad texts hit the same row, so the "hi" stored above must outlive each refusal:
        // a character after the padding, a lone character, padding in the middle, and non-Base64
        // text.
        EXPECT_THROW(escreve(ds, ruim), trandor::server::ErroRequisicao) << ruim;
        EXPECT_EQ(std::get<std::string>(ds.fieldByName("IMAGEM").value()), "hi") << ruim;
    }
    // Required: an integer takes 0 (no NULL rule); a date that does not convert is kept.
    escreve(ds, R"({"ID":"x","DATA_REQ":"nada","NOME_REQ":""})");
    EXPECT_FALSE(ds.fieldByName("ID").isNull());
    // ID was 1, so the 0 was written; in the optional CLIENTES_ID, text like this gives NULL.
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 0);
    EXPECT_EQ(ds.fieldByName("DATA_REQ").asDate(), (trandor::Date{2020, 1, 2}));
    EXPECT_EQ(ds.fieldByName("NOME_REQ").asString(), "");
}

TEST(TCustomDB, BrowseStateIsNotTouchedAndArraysOverwrite)
{
    auto ds = novo(false);
    escreve(ds, R"({"DESCRICAO":"nao"})");
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "antes");
    auto d2 = novo();
    // The inner array is entered too, and both objects land on the same row in order: "dois"
    // replaces "um", while CLIENTES_ID keeps 3 because the second object has no such key.
    TCustomDB(d2).JSONArrayToDataSet(Json::parse(R"([{"DESCRICAO":"um","CLIENTES_ID":3},[{"DESCRICAO":"dois"}]])"));
    EXPECT_EQ(d2.fieldByName("DESCRICAO").asString(), "dois");
    EXPECT_EQ(d2.fieldByName("CLIENTES_ID").asInteger(), 3);
    EXPECT_EQ(d2.recordCount(), 1);
    // Deep nesting is cut off, never a stack overflow.
    std::string fundo(100000, '[');
    // As many closing brackets as opening ones, so the text is valid JSON and the depth reaches
    // the writer instead of failing in the parser.
    fundo += std::string(100000, ']');
    // Nothing is checked afterwards: the test passes if this call returns without throwing or
    // crashing.
    TCustomDB(d2).JSONArrayToDataSet(Json::parse(fundo));
}

} // namespace
