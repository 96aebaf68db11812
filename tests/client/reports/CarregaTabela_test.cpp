// The report screens' tables take the kind of each column from all the
// values its rows carry: a percentage of 0 on the first rows and 50,0506 on
// a later one is a decimal column, in the master table and in the nested
// ones alike; no answer fails on a value its column can hold.
#include "client/reports/uForRelGerencial.h"

#include <gtest/gtest.h>

#include <memory>

using namespace trandor::client;
namespace pd = platform::dataset;
using Json = nlohmann::ordered_json;

namespace {

TEST(CarregaTabelaRelatorio, EachColumnHoldsEveryValueItsRowsCarry)
{
    struct Caso {
        const char* nome;
        Json valores;            // the column's value on each row, in order
        pd::FieldKind tipo;      // the column's kind once loaded
        std::string ultimo;      // the last row's value as text
    };
    const Caso casos[] = {
        {"inteiros e depois fração", Json::array({0, 0, 50.0506}), pd::FieldKind::Float, "50.0506"},
        {"fração e depois inteiro", Json::array({12.5, 100}), pd::FieldKind::Float, "100"},
        {"nulos, inteiro e fração", Json::array({nullptr, 3, 2.25}), pd::FieldKind::Float, "2.25"},
        {"só inteiros", Json::array({1, 2, 70000000000}), pd::FieldKind::LargeInt, "70000000000"},
        {"texto e número", Json::array({"1/3", 2}), pd::FieldKind::String, "2"},
        {"só nulos", Json::array({nullptr, nullptr}), pd::FieldKind::String, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Json linhas = Json::array();
        int n = 0;
        for (const auto& v : c.valores) linhas.push_back(Json{{"DOC", ++n}, {"PERC_CREDITO", v}});
        pd::Dataset t("t");
        ASSERT_NO_THROW(CarregaTabela(t, linhas, {}));
        ASSERT_EQ(t.recordCount(), static_cast<int>(c.valores.size()));
        EXPECT_EQ(t.fieldByName("PERC_CREDITO").kind(), c.tipo);
        t.last();
        if (c.tipo == pd::FieldKind::Float)
            EXPECT_DOUBLE_EQ(t.fieldByName("PERC_CREDITO").asFloat(), std::stod(c.ultimo));
        else
            EXPECT_EQ(t.fieldByName("PERC_CREDITO").asString(), c.ultimo);
    }
}

// The settled title's instalment with its fractions under open ones: the
// nested tables widen as the master does, money stays money and keys integer.
TEST(CarregaTabelaRelatorio, NestedRowsWidenTooAndMoneyAndKeysKeepTheirKind)
{
    auto titulos = std::make_shared<pd::Dataset>("titulos");
    auto parcelas = std::make_shared<pd::Dataset>("parcelas");
    titulos->addDetail("TituloMov", parcelas, {{"TITULO_ID", "TITULO_ID"}});
    const Json linhas = Json::parse(R"([
        {"TITULO_ID": 1, "VAL_BAIXADO": "0,00", "PERC_BAIXADO": 0,
         "TituloMov": [{"TITULO_MOV_ID": 10, "TITULO_ID": 1, "PERC_RESTANTE": 100}]},
        {"TITULO_ID": 2, "VAL_BAIXADO": "617,28", "PERC_BAIXADO": 50.0506,
         "TituloMov": [{"TITULO_MOV_ID": 20, "TITULO_ID": 2, "PERC_RESTANTE": 49.9494}]}
    ])");
    ASSERT_NO_THROW(CarregaTabela(*titulos, linhas, {"VAL_BAIXADO"}));
    EXPECT_EQ(titulos->fieldByName("VAL_BAIXADO").kind(), pd::FieldKind::Money);
    EXPECT_EQ(titulos->fieldByName("TITULO_ID").kind(), pd::FieldKind::LargeInt);
    EXPECT_EQ(titulos->fieldByName("PERC_BAIXADO").kind(), pd::FieldKind::Float);
    EXPECT_EQ(parcelas->fieldByName("PERC_RESTANTE").kind(), pd::FieldKind::Float);
    titulos->last();
    EXPECT_EQ(titulos->fieldByName("VAL_BAIXADO").asCurrency().format2(), "617,28");
    parcelas->first();
    EXPECT_DOUBLE_EQ(parcelas->fieldByName("PERC_RESTANTE").asFloat(), 49.9494);
}

} // namespace
