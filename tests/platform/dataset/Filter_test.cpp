/*
 * Checks which rows a dataset shows under a filter text, which texts are refused and with what
 * message, and how Like patterns match. The grammar cases run on a four-row Table, whose ids
 * method sets a filter, walks the visible rows and gives back their IDs. Setting a filter and
 * switching it on are two steps: a text set when fields exist is checked at once, one set before
 * them is checked when it is switched on. The other tests cover a refused replacement, deep
 * nesting, dates held as texts and rows posted later.
 */
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Filter.h"

#include "tests/platform/dataset/FieldDefs.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::dataset;
using dstest::fd;
using trandor::Currency;
using trandor::Date;
using trandor::DateTime;
using trandor::Time;

namespace {

// Four rows; the fourth has every field NULL but its ID.
struct Table {
    Dataset ds{"Titulos"};
    Table()
    {
        // appendRow matches values to fields by position, so this order must stay in step with the
        // rows below.
        for (auto& d : {fd("ID", FieldKind::Integer), fd("NOME", FieldKind::String), fd("VALOR", FieldKind::Money),
                        fd("DATA", FieldKind::Date), fd("EMISSAO", FieldKind::DateTime),
                        fd("ATIVO", FieldKind::Boolean), fd("PESO", FieldKind::Float), fd("ALIQ", FieldKind::Bcd),
                        fd("HORA", FieldKind::Time), fd("GRANDE", FieldKind::LargeInt), fd("FLAG", FieldKind::String)})
            ds.addField(d);
        auto day = [](int64_t s) { return Date::fromSerial(s); };
        // EMISSAO is 10:00 here, so it lies after serial 46000 and before 46001. The row therefore
        // passes EMISSAO < 46001 but not EMISSAO <= 46000.
        ds.appendRow({int64_t{1}, std::string("Ana Silva"), *Currency::parse("10,00"), day(46000),
                      DateTime{day(46000), {10, 0, 0}}, true, 1.5, *Currency::parse("0,12"), Time{8, 0, 0},
                      int64_t{5000000000}, std::string("S")});
        ds.appendRow({int64_t{2}, std::string("BRUNO"), *Currency::parse("20,50"), day(46010),
                      DateTime{day(46010), {0, 0, 0}}, false, 2.5, *Currency::parse("1"), Time{12, 30, 0},
                      int64_t{-1}, std::string("N")});
        // Currency{} and Time{} are zero values, not NULL. FLAG holds the text 5, which the case
        // FLAG = 5 compares with a number.
        ds.appendRow({int64_t{3}, std::string("Carla O'Hara"), *Currency::parse("-5"), day(46030),
                      DateTime{day(46030), {23, 59, 59}}, false, 0.1, Currency{}, Time{}, int64_t{0},
                      std::string("5")});
        ds.appendRow({int64_t{4}});
    }

    // Gives the IDs of the rows the filter lets through, in row order and joined by commas: ID > 1
    // and ID < 4 gives 2,3, and no match gives an empty text. A refused filter throws out of here
    // before filtering is switched on.
    std::string ids(const std::string& filter)
    {
        ds.setFilter(filter);
        ds.setFiltered(true);
        std::string out;
        for (ds.first(); !ds.eof(); ds.next()) {
            if (!out.empty()) out += ",";
            out += std::to_string(ds.fieldByName("ID").asInteger());
        }
        // Switched off so that the next call on the same table starts with filtering off.
        ds.setFiltered(false);
        return out;
    }
};

// expr is a std::string because some cases are joined at run time with a formatted date. ids is
// the expected result of Table::ids.
struct FilterCase {
    std::string expr;
    const char* ids;
};

TEST(Filter, Grammar)
{
    // Taking the text from the serial keeps both spellings on the same day.
    const std::string d46010 = Date::fromSerial(46010).formatBr();
    // Row 4 shows how NULL counts: ID <> 1 gives 2,3,4, but NOME <> 'BRUNO' gives 1,3 because row
    // 4 has no name to compare.
    const FilterCase cases[] = {
        {"ID = 1", "1"},
        {"id = 1", "1"},
        {"ID <> 1", "2,3,4"},
        {"ID > 1 and ID < 4", "2,3"},
        {"ID >= 3 or ID <= 1", "1,3,4"},
        {"not ID = 1", "2,3,4"},
        {"NOT (ID = 1 OR ID = 2)", "3,4"},
        {"ID = 1 or ID = 2 and NOME = 'X'", "1"},           // and binds first
        {"(ID = 1 or ID = 2) and NOME = 'BRUNO'", "2"},
        {"((ID = 3))", "3"},
        {"ID = -1", ""},
        {"ID > -1", "1,2,3,4"},
        {"ID = '2'", "2"},
        {"1 = 1", "1,2,3,4"},
        {"  ID=2  ", "2"},
        // texts: exact, case-sensitive; NULL never matches, not even under not
        {"NOME = 'BRUNO'", "2"},
        {"NOME = 'bruno'", ""},
        {"NOME <> 'BRUNO'", "1,3"},
        {"not (NOME = 'BRUNO')", "1,3"},
        {"[NOME] = 'BRUNO'", "2"},
        {"NOME = 'Carla O''Hara'", "3"},
        {"NOME > 'B'", "2,3"},
        // Like
        {"NOME Like 'Ana%'", "1"},
        {"NOME like '%a'", "1,3"},
        {"NOME LIKE '%O''H%'", "3"},
        {"NOME Like 'BRUN_'", "2"},
        {"NOME Like '%'", "1,2,3"},
        {"NOME Like '%silva%' or NOME Like '%SILVA%'", ""},
        {"NOME Like '%Silva%' or NOME Like '%SILVA%'", "1"},
        {"ID like '%3%'", "3"},
        // numbers: money, decimal, float, large integers
        {"VALOR > 10", "2"},
        {"VALOR >= 10", "1,2"},
        {"VALOR = 20.5", "2"},
        {"VALOR = '20,50'", "2"},
        {"VALOR < 0", "3"},
        {"ALIQ = 0.12", "1"},
        {"PESO > 2", "2"},
        {"PESO = 0.1", "3"},
        {"GRANDE > 4999999999", "1"},
        {"FLAG = 5", "3"},                                   // a number against a text field
        // dates against day serials and texts
        {"DATA >= 46000 and DATA <= 46010", "1,2"},
        {"(DATA >= 46001) and (DATA <= 46030)", "2,3"},
        {"DATA = '" + d46010 + "'", "2"},
        {"EMISSAO <= 46000", ""},                            // 10:00 of that day is after it
        {"EMISSAO < 46001", "1"},
        {"EMISSAO >= 46010 and EMISSAO < 46011", "2"},
        {"EMISSAO = '" + d46010 + " 00:00:00'", "2"},
        {"HORA = '08:00:00'", "1"},
        {"HORA > '12:00'", "2"},
        // flags
        {"ATIVO", "1"},
        {"not ATIVO", "2,3"},
        {"ATIVO = 1", "1"},
        {"ATIVO = 'False'", "2,3"},
    };
    Table t;
    for (const auto& c : cases) EXPECT_EQ(t.ids(c.expr), c.ids) << c.expr;
}

// mentions is a part of the message, not the whole of it, so the wording around it may change.
struct ErrorCase {
    const char* expr;
    const char* mentions;
};

TEST(Filter, ErrorsNameTheFieldOrPosition)
{
    // Positions count from 1. In NOME = 'abc the opening quote is character 8, and an operand
    // missing at the end is reported one past the text: ID = with its trailing space has 5
    // characters and gives position 6.
    const ErrorCase cases[] = {
        {"NOPE = 1", "unknown field 'NOPE'"},
        {"NOME = 'abc", "position 8: unterminated"},
        {"ID = ", "position 6"},
        {"ID 1", "comparison operator expected"},
        {"(ID = 1", "')' expected"},
        {"ID = 1)", "position 7"},
        {"ID = 'abc'", "field 'ID'"},
        {"DATA = 'xx'", "field 'DATA'"},
        {"DATA = '31/02/2024'", "'31/02/2024'"},
        {"ID = 1 and", "position 11"},
        {"ID == 1", "position 5"},
        {"ID = 1 # 2", "unexpected character '#'"},
        {"NOME = - 'a'", "'-'"},
        {"ATIVO = 'talvez'", "field 'ATIVO'"},
        {"ID = 12abc", "invalid number"},
        {"[NOME = 1", "unterminated field name"},
        {"ATIVO = DATA", "cannot be compared"},
        {"NOME Like", "position 10"},
    };
    Table t;
    for (const auto& c : cases) {
        try {
            // Filtering is never switched on here: the table has its fields, so setFilter itself
            // must throw.
            t.ds.setFilter(c.expr);
            ADD_FAILURE() << "accepted: " << c.expr;
        } catch (const DatasetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.expr << " -> " << e.what();
        }
    }
}

// Row 2 lies at 10:00 on day 46010, so <= 46010 leaves it out and < 46011 lets it in, which moves
// the count from 1 to 2. The text that is no date and the NULL match neither filter and raise no
// error.
TEST(Filter, DatesHeldAsTextsCompareWithDaySerials)
{
    // A table that took its structure from JSON holds dates as texts.
    Dataset ds;
    FieldDef id = fd("ID", FieldKind::Integer), data = fd("DATA", FieldKind::String);
    ds.addField(id);
    ds.addField(data);
    ds.appendRow({int64_t{1}, Date::fromSerial(46000).formatBr()});
    ds.appendRow({int64_t{2}, Date::fromSerial(46010).formatBr() + " 10:00:00"});
    ds.appendRow({int64_t{3}, std::string("sem data")});
    ds.appendRow({int64_t{4}});
    ds.setFilter("(DATA >= 46000) and (DATA <= 46010)");
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 1);
    // Replacing the text while filtering is on takes effect without another setFiltered call.
    ds.setFilter("(DATA >= 46000) and (DATA < 46011)");
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST(Filter, FailedFilterKeepsThePreviousOne)
{
    Table t;
    t.ds.setFilter("ID = 2");
    t.ds.setFiltered(true);
    EXPECT_THROW(t.ds.setFilter("ID = "), DatasetError);
    EXPECT_EQ(t.ds.filter(), "ID = 2");
    EXPECT_EQ(t.ds.recordCount(), 1);
}

// Both texts are well formed, with balanced brackets or a plain chain of not, so their depth alone
// must get them refused with a DatasetError.
TEST(Filter, DeepNestingIsRefusedNotCrashed)
{
    Table t;
    std::string deep(5000, '(');
    deep += "ID = 1";
    deep += std::string(5000, ')');
    EXPECT_THROW(t.ds.setFilter(deep), DatasetError);
    std::string nots;
    for (int i = 0; i < 5000; ++i) nots += "not ";
    EXPECT_THROW(t.ds.setFilter(nots + "ID = 1"), DatasetError);
}

TEST(Filter, TextSetBeforeTheFieldsIsCheckedWhenApplied)
{
    Dataset ds;
    ds.setFilter("ID = 2");   // no fields yet: kept as text
    FieldDef id = fd("ID", FieldKind::Integer);
    ds.addField(id);
    ds.appendRow({int64_t{1}});
    ds.appendRow({int64_t{2}});
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 1);

    // The unknown field goes unnoticed by setFilter and addField and is reported when the filter
    // is switched on.
    Dataset other;
    other.setFilter("NOPE = 1");
    other.addField(id);
    EXPECT_THROW(other.setFiltered(true), DatasetError);
}

// VALOR > 0 shows rows 1 and 2, as row 3 is negative and row 4 is NULL. The posted row holds
// -1,00, so the count stays at 2, and 5 without the filter proves that the row was stored.
TEST(Filter, FilterAppliesToRowsPostedLater)
{
    Table t;
    t.ds.setFilter("VALOR > 0");
    t.ds.setFiltered(true);
    EXPECT_EQ(t.ds.recordCount(), 2);
    t.ds.append();
    t.ds.fieldByName("ID").setInteger(5);
    t.ds.fieldByName("VALOR").setString("-1,00");
    t.ds.post();
    EXPECT_EQ(t.ds.recordCount(), 2);
    t.ds.setFiltered(false);
    EXPECT_EQ(t.ds.recordCount(), 5);
}

struct LikeCase {
    const char* text;
    const char* pattern;
    bool match;
};

TEST(Filter, LikePatterns)
{
    // A % may have to give up its first fit: in aaab against %aab, matching aab at the first a
    // fails on the third character, and the match is found one character later.
    const LikeCase cases[] = {
        {"", "", true},           {"", "%", true},          {"a", "", false},
        {"abc", "abc", true},     {"abc", "ab", false},     {"abc", "a%c", true},
        {"abc", "%b%", true},     {"abc", "%%", true},      {"abc", "a_c", true},
        {"ac", "a_c", false},     {"a\xC3\xA3o", "a_o", true},   // _ is one character, not one byte
        {"aXbXc", "%X%X%", true}, {"aaab", "%aab", true},   {"ab", "%a%b%c", false},
        {"100%", "100%", true},   {"mississippi", "%iss%pi", true},
    };
    for (const auto& c : cases) EXPECT_EQ(likeMatch(c.text, c.pattern), c.match) << c.text << " / " << c.pattern;
}

} // namespace
