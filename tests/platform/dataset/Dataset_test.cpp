/*
 * Exercises the in-memory dataset through its public interface, from cursor moves and edit states
 * to conversion, ordering, search, copying, master-detail links and change notices. Each test
 * builds its own datasets, so no rows or cursor carry over from one to the next. Most start from
 * the same three rows and check the visible order by walking the cursor, which moves it. The usual
 * order of calls is fields first, then rows; a field is written only after an append, insert or
 * edit, and a post keeps the change.
 */
#include "platform/dataset/Dataset.h"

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

// ID, NOME, VALOR with rows 1 Ana 10, 2 Bia 30, 3 Caio 20.
void fill(Dataset& ds)
{
    ds.addField(fd("ID", FieldKind::Integer));
    ds.addField(fd("NOME", FieldKind::String));
    ds.addField(fd("VALOR", FieldKind::Money));
    // Values are matched to fields by position, so the order here must follow the addField calls
    // above. The amounts are deliberately out of step with the IDs, which lets a sort by VALOR be
    // told from insertion order.
    ds.appendRow({int64_t{1}, std::string("Ana"), Currency::fromInt(10)});
    ds.appendRow({int64_t{2}, std::string("Bia"), Currency::fromInt(30)});
    ds.appendRow({int64_t{3}, std::string("Caio"), Currency::fromInt(20)});
}

// Joins the IDs in view order, so index, filter and master link all show in the result. The walk
// leaves the cursor on the last row with eof set; a test that needs a position afterwards has to
// set it again.
std::string ids(Dataset& ds)
{
    std::string out;
    for (ds.first(); !ds.eof(); ds.next()) {
        if (!out.empty()) out += ",";
        out += ds.fieldByName("ID").asString();
    }
    return out;
}

// Reads the current row, which is still the last row once eof is reached.
int64_t id(Dataset& ds) { return ds.fieldByName("ID").asInteger(); }

// Standing on the last row is not yet eof: it takes a next that finds no further row. At the other
// end, first sets bof at once.
TEST(Dataset, CursorWalksTheRows)
{
    Dataset ds;
    EXPECT_FALSE(ds.active());
    fill(ds);
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.recordCount(), 3);
    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.next();
    ds.next();
    EXPECT_EQ(id(ds), 3);
    EXPECT_FALSE(ds.eof());
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(id(ds), 3);   // stays on the last row
    // Going back from eof moves one row up from the last one, to ID 2, and does not stop on ID 3
    // again.
    ds.prior();
    EXPECT_EQ(id(ds), 2);
    ds.setRecNo(1);
    ds.prior();
    EXPECT_TRUE(ds.bof());
    ds.last();
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ids(ds), "1,2,3");
}

// With no rows, bof and eof are both true and recNo is 0. Field reads then give null or zero
// instead of throwing, so display code needs no check, while deleting does throw.
TEST(Dataset, EmptyDatasetHasNoCurrentRow)
{
    Dataset ds;
    ds.addField(fd("ID", FieldKind::Integer));
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.fieldByName("ID").isNull());
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 0);
    EXPECT_THROW(ds.deleteRow(), DatasetError);
}

TEST(Dataset, AppendPostAndCancel)
{
    Dataset ds;
    fill(ds);
    ds.setRecNo(2);
    ds.append();
    EXPECT_EQ(ds.state(), State::Insert);
    // During an insert the fields read the pending row, not row 2 where the cursor stood.
    EXPECT_TRUE(ds.fieldByName("ID").isNull());
    ds.fieldByName("ID").setInteger(4);
    ds.cancel();
    EXPECT_EQ(ds.state(), State::Browse);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(id(ds), 2);   // back where it was

    ds.append();
    ds.fieldByName("ID").setInteger(4);
    ds.fieldByName("NOME").setString("Duda");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(id(ds), 4);   // on the new row
    EXPECT_EQ(ids(ds), "1,2,3,4");
}

// The pending row takes the position of the current one and pushes it down: inserting at record 2
// gives 1,9,2,3, where append would give 1,2,3,9. NOME and VALOR stay null, which post accepts
// because they are not required.
TEST(Dataset, InsertGoesBeforeTheCurrentRow)
{
    Dataset ds;
    fill(ds);
    ds.setRecNo(2);
    ds.insert();
    ds.fieldByName("ID").setInteger(9);
    ds.post();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ids(ds), "1,9,2,3");
}

TEST(Dataset, EditPostAndCancel)
{
    Dataset ds;
    fill(ds);
    ds.first();
    EXPECT_THROW(ds.fieldByName("NOME").setString("x"), DatasetError);   // browsing
    ds.edit();
    ds.fieldByName("NOME").setString("Ana Maria");
    // Reads during an edit already return the unposted value; cancel brings the stored one back.
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "Ana Maria");
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "Ana");
    ds.edit();
    ds.fieldByName("NOME").setString("Ana Maria");
    ds.next();   // moving posts, as in the original
    EXPECT_EQ(ds.state(), State::Browse);
    ds.first();
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "Ana Maria");
    // The move above has already posted, so the dataset is browsing and there is nothing left to
    // post.
    EXPECT_THROW(ds.post(), DatasetError);
}

// With no row to change, edit becomes an insert, so a caller may start editing without testing for
// an empty dataset first.
TEST(Dataset, EditOnEmptyInserts)
{
    Dataset ds;
    ds.addField(fd("ID", FieldKind::Integer));
    ds.edit();
    EXPECT_EQ(ds.state(), State::Insert);
    ds.fieldByName("ID").setInteger(1);
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST(Dataset, RequiredFieldsAreCheckedOnPost)
{
    Dataset ds;
    ds.addField(fd("ID", FieldKind::Integer));
    // The third argument makes the field required; it is checked at post, not while the row is
    // being filled.
    ds.addField(fd("DESCRICAO", FieldKind::String, true));
    ds.append();
    ds.fieldByName("ID").setInteger(1);
    try {
        ds.post();
        FAIL();
    } catch (const DatasetError& e) {
        EXPECT_NE(std::string(e.what()).find("DESCRICAO"), std::string::npos);
    }
    EXPECT_EQ(ds.state(), State::Insert);   // still editing, nothing lost
    ds.fieldByName("DESCRICAO").setString("x");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
}

// The cursor keeps its position and the rows close up: with 2 gone, position 2 holds ID 3.
// Deleting that one leaves no row at position 2, so the cursor falls back to ID 1.
TEST(Dataset, DeleteMovesToTheNextRow)
{
    Dataset ds;
    fill(ds);
    ds.setRecNo(2);
    ds.deleteRow();
    EXPECT_EQ(id(ds), 3);
    ds.deleteRow();
    EXPECT_EQ(id(ds), 1);   // the last one gone: the one before
    ds.deleteRow();
    EXPECT_TRUE(ds.isEmpty());
}

TEST(Dataset, EmptyCloseAndOpen)
{
    Dataset ds;
    fill(ds);
    // Emptying drops the rows but leaves the dataset open, so a row can be appended right away.
    // Close also drops the rows and keeps the fields, but refuses an append until open is called.
    ds.emptyDataset();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.fieldCount(), 3);
    // Fewer values than fields are allowed; the remaining fields are null.
    ds.appendRow({int64_t{1}});
    ds.close();
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.fieldCount(), 3);
    EXPECT_THROW(ds.append(), DatasetError);
    ds.open();
    EXPECT_TRUE(ds.isEmpty());
    ds.clearFields();
    EXPECT_EQ(ds.fieldCount(), 0);
}

TEST(Dataset, FieldNamesAreCaseInsensitive)
{
    Dataset ds("Clientes");
    fill(ds);
    EXPECT_EQ(ds.fieldIndex("nome"), 1);
    // The name keeps the spelling it was added with, whatever case it is looked up by.
    EXPECT_EQ(ds.fieldByName("Nome").name(), "NOME");
    // findField reports an unknown name with a null pointer, fieldByName with an exception that
    // names it.
    EXPECT_EQ(ds.findField("NADA"), nullptr);
    try {
        ds.fieldByName("NADA");
        FAIL();
    } catch (const DatasetError& e) {
        EXPECT_NE(std::string(e.what()).find("'NADA'"), std::string::npos);
    }
    // A name that differs only in case counts as a duplicate, since lookups could not tell the two
    // apart.
    EXPECT_THROW(ds.addField(fd("id", FieldKind::String)), DatasetError);
}

// Writes convert to the field's kind; reads convert to what is asked.
struct SetCase {
    FieldKind kind;
    const char* text;
    // Expected text when the field is read back; the refusal table leaves it null and does not
    // read it.
    const char* asString;
};

TEST(Dataset, TextsConvertToTheFieldKind)
{
    // A lone dot is a decimal mark (12.5 gives 12,5), but with a comma present it groups thousands
    // (1.234,56 gives 1234,56). A Date drops the time it is given, and a DateTime at midnight
    // prints without one. Blanks around a number are ignored but kept in a String. Float text is
    // rounded for display, so 0.30000000000000004 reads 0,3.
    const SetCase cases[] = {
        {FieldKind::Integer, " 12 ", "12"},
        {FieldKind::Integer, "-3", "-3"},
        {FieldKind::LargeInt, "9000000000", "9000000000"},
        {FieldKind::Money, "1.234,56", "1234,56"},
        {FieldKind::Money, "12.5", "12,5"},
        {FieldKind::Bcd, "0,1234", "0,1234"},
        {FieldKind::Float, "2,5", "2,5"},
        {FieldKind::Float, "0.30000000000000004", "0,3"},
        {FieldKind::Date, "25/12/2024", "25/12/2024"},
        {FieldKind::Date, "29/02/2024 10:00:00", "29/02/2024"},
        {FieldKind::Time, "08:05", "08:05:00"},
        {FieldKind::DateTime, "25/12/2024 08:05:09", "25/12/2024 08:05:09"},
        {FieldKind::DateTime, "25/12/2024", "25/12/2024"},
        {FieldKind::Boolean, "S", "True"},
        {FieldKind::Boolean, "False", "False"},
        {FieldKind::String, "  keeps blanks ", "  keeps blanks "},
        {FieldKind::Integer, "", ""},   // an empty text clears the field
        {FieldKind::Date, " ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Dataset ds;
        ds.addField(fd("X", c.kind));
        // The row is never posted: conversion happens when the field is set, so the pending row is
        // enough to check it.
        ds.append();
        ds.fieldByName("X").setString(c.text);
        EXPECT_EQ(ds.fieldByName("X").asString(), c.asString);
    }
}

TEST(Dataset, BadTextsAreRefusedNamingTheField)
{
    const SetCase cases[] = {
        {FieldKind::Integer, "12a", nullptr},
        {FieldKind::Integer, "3000000000", nullptr},   // beyond 32 bits
        {FieldKind::Money, "1,2,3", nullptr},
        {FieldKind::Date, "31/02/2024", nullptr},
        {FieldKind::Date, "2024-02-01", nullptr},
        {FieldKind::Time, "25:00:00", nullptr},
        {FieldKind::Boolean, "talvez", nullptr},
        {FieldKind::Float, "1e", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Dataset ds;
        ds.addField(fd("CAMPO", c.kind));
        ds.append();
        try {
            ds.fieldByName("CAMPO").setString(c.text);
            // A non-fatal failure keeps the loop going, so one wrongly accepted text does not hide
            // the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const DatasetError& e) {
            EXPECT_NE(std::string(e.what()).find("'CAMPO'"), std::string::npos) << e.what();
        }
        // A refused text leaves no half-converted value behind.
        EXPECT_TRUE(ds.fieldByName("CAMPO").isNull());
    }
}

TEST(Dataset, ReadsConvertBetweenKinds)
{
    Dataset ds;
    ds.addField(fd("TXT", FieldKind::String));
    ds.addField(fd("DATA", FieldKind::Date));
    ds.addField(fd("EMISSAO", FieldKind::DateTime));
    ds.addField(fd("VALOR", FieldKind::Money));
    ds.addField(fd("FLAG", FieldKind::String));
    ds.appendRow({std::string("1.234,50"), Date{2024, 12, 25}, DateTime{{2024, 12, 25}, {12, 0, 0}},
                  Currency::fromRaw(25000), std::string("S")});
    // Raw currency counts ten-thousandths: 1234.50 is 12345000 and the 2.50 in VALOR is 25000.
    EXPECT_EQ(ds.fieldByName("TXT").asCurrency(), Currency::fromRaw(12345000));
    EXPECT_DOUBLE_EQ(ds.fieldByName("TXT").asFloat(), 1234.5);
    EXPECT_EQ(ds.fieldByName("DATA").asInteger(), (Date{2024, 12, 25}.serial()));
    EXPECT_EQ(ds.fieldByName("EMISSAO").asDate(), (Date{2024, 12, 25}));
    // A date reads as its serial day number and the time as a fraction of a day, so noon adds 0.5.
    EXPECT_DOUBLE_EQ(ds.fieldByName("EMISSAO").asFloat(), (Date{2024, 12, 25}.serial() + 0.5));
    EXPECT_EQ(ds.fieldByName("VALOR").asInteger(), 2);   // 2.5 rounds to even, as Delphi's Round
    EXPECT_TRUE(ds.fieldByName("FLAG").asBoolean());
    EXPECT_EQ(ds.fieldByName("DATA").asDateTime(), (DateTime{{2024, 12, 25}, {}}));
    // The same text S that passes as a boolean is no number, and the read throws instead of
    // returning zero.
    EXPECT_THROW(ds.fieldByName("FLAG").asInteger(), DatasetError);
}

TEST(Dataset, AppendRowConvertsAndChecksItsValues)
{
    Dataset ds;
    ds.addField(fd("ID", FieldKind::Integer));
    ds.addField(fd("DATA", FieldKind::Date));
    ds.appendRow({std::string("7"), std::string("01/02/2024")});
    EXPECT_EQ(ds.fieldByName("DATA").asDate(), (Date{2024, 2, 1}));
    // Three values for two fields are refused, as is the unreadable date on the next line. Neither
    // call leaves a partial row, so the count stays at 1.
    EXPECT_THROW(ds.appendRow({int64_t{1}, int64_t{2}, int64_t{3}}), DatasetError);
    EXPECT_THROW(ds.appendRow({int64_t{1}, std::string("x")}), DatasetError);
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST(Dataset, IndexFieldNamesOrderTheView)
{
    Dataset ds;
    fill(ds);
    ds.appendRow({int64_t{4}, std::string("Bia"), Currency::fromInt(5)});
    ds.appendRow({int64_t{5}, Value{}, Currency::fromInt(1)});
    // The suffix :D sorts that one field descending: 30, 20, 10, 5, 1 gives IDs 2,3,1,4,5.
    ds.setIndexFieldNames("VALOR:D");
    EXPECT_EQ(ids(ds), "2,3,1,4,5");
    ds.setIndexFieldNames("NOME;VALOR");
    EXPECT_EQ(ids(ds), "5,1,4,2,3");   // NULL first
    ds.setIndexFieldNames("nome:D;VALOR:D");
    // Descending order moves the null name to the end. The two Bias are then split by the second
    // field, 30 before 5, hence 2 before 4.
    EXPECT_EQ(ids(ds), "3,2,4,1,5");
    EXPECT_THROW(ds.setIndexFieldNames("NADA"), DatasetError);
    // A refused index leaves the earlier one in force.
    EXPECT_EQ(ds.indexFieldNames(), "nome:D;VALOR:D");
    ds.setIndexFieldNames("");
    EXPECT_EQ(ids(ds), "1,2,3,4,5");
}

TEST(Dataset, TextsOrderWithoutCaseAndAccents)
{
    Dataset ds;
    ds.addField(fd("ID", FieldKind::Integer));
    ds.addField(fd("NOME", FieldKind::String));
    // The accented letters are UTF-8 bytes. A hex escape swallows any hex digit after it, so a
    // name with a to f right after the accent would need its literal split in two.
    const char* names[] = {"Zeca", "\xC3\x81lvaro", "bruno", "Ana", "ana", "\xC3\xA9rica", "Eduardo", "\xC3\x87\xC3\xA9u"};
    for (int i = 0; i < 8; ++i) ds.appendRow({int64_t{i + 1}, std::string(names[i])});
    ds.setIndexFieldNames("NOME");
    // Álvaro, Ana, ana, bruno, Céu, Eduardo, érica, Zeca
    EXPECT_EQ(ids(ds), "2,4,5,3,8,7,6,1");
}

TEST(Dataset, IndexSetBeforeTheFieldsAppliesOnceTheyCome)
{
    Dataset ds;
    // With no fields defined yet the name cannot be checked, so it is accepted and takes effect
    // later; once fields exist, an unknown name throws.
    ds.setIndexFieldNames("ID:D");
    fill(ds);
    EXPECT_EQ(ids(ds), "3,2,1");
}

TEST(Dataset, IndexKeepsTheCursorOnItsRow)
{
    Dataset ds;
    fill(ds);
    ds.setRecNo(1);   // Ana, 10
    ds.setIndexFieldNames("VALOR:D");
    EXPECT_EQ(id(ds), 1);
    // The cursor follows the row, not the position: Ana has the smallest amount, so record 1
    // becomes record 3.
    EXPECT_EQ(ds.recNo(), 3);
}

TEST(Dataset, Locate)
{
    Dataset ds;
    fill(ds);
    EXPECT_TRUE(ds.locate({"ID"}, {int64_t{2}}));
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "Bia");
    EXPECT_TRUE(ds.locate({"ID"}, {std::string("3")}));   // converted to the field's kind
    EXPECT_EQ(id(ds), 3);
    EXPECT_FALSE(ds.locate({"NOME"}, {std::string("bia")}));
    EXPECT_EQ(id(ds), 3);   // cursor kept
    // The first flag ignores case; the second, used below, accepts the start of a text, so Ca
    // finds Caio.
    EXPECT_TRUE(ds.locate({"NOME"}, {std::string("bia")}, true));
    EXPECT_EQ(id(ds), 2);
    EXPECT_TRUE(ds.locate({"NOME"}, {std::string("Ca")}, false, true));
    EXPECT_EQ(id(ds), 3);
    EXPECT_TRUE(ds.locate({"NOME", "VALOR"}, {std::string("Ana"), std::string("10,00")}));
    EXPECT_EQ(id(ds), 1);
    // Both keys must match in the same row; Ana exists, but with 10.
    EXPECT_FALSE(ds.locate({"NOME", "VALOR"}, {std::string("Ana"), std::string("11")}));
    // A key that cannot be converted simply matches nothing, while an unknown field name is an
    // error.
    EXPECT_FALSE(ds.locate({"ID"}, {std::string("abc")}));
    EXPECT_THROW(ds.locate({"NADA"}, {int64_t{1}}), DatasetError);
}

TEST(Dataset, LocateFindsNull)
{
    Dataset ds;
    fill(ds);
    // Only the ID is given, so NOME is null and a null key finds this row.
    ds.appendRow({int64_t{4}});
    EXPECT_TRUE(ds.locate({"NOME"}, {Value{}}));
    EXPECT_EQ(id(ds), 4);
}

TEST(Dataset, CopyTakesStructureAndVisibleRowsInOrder)
{
    Dataset src;
    fill(src);
    // The filter keeps the amounts 30 and 20, and the index puts 20 first, so the copy receives 3
    // and then 2 as its own rows.
    src.setFilter("VALOR >= 20");
    src.setFiltered(true);
    src.setIndexFieldNames("VALOR");
    Dataset dst;
    dst.copyFrom(src);
    EXPECT_EQ(dst.fieldCount(), 3);
    EXPECT_EQ(ids(dst), "3,2");
    // recordCount leaves out the row hidden by the filter.
    EXPECT_EQ(src.recordCount(), 2);   // the source is unchanged

    Dataset shape;
    shape.copyStructure(src);
    EXPECT_EQ(shape.fieldCount(), 3);
    EXPECT_TRUE(shape.isEmpty());
    EXPECT_TRUE(shape.active());
}

// A customer dataset with linked addresses. Both are held by shared pointers, as addDetail takes
// the detail that way, and tests move the master and watch which detail rows show.
struct Linked {
    std::shared_ptr<Dataset> master = std::make_shared<Dataset>("Clientes");
    std::shared_ptr<Dataset> detail = std::make_shared<Dataset>("Enderecos");
    Linked()
    {
        fill(*master);
        detail->addField(fd("ENDERECO_ID", FieldKind::Integer));
        detail->addField(fd("CLIENTE", FieldKind::Integer));
        // Odd addresses go to customer 1 and even ones to 3, which leaves customer 2 without any
        // for the empty case.
        for (int64_t e = 1; e <= 5; ++e) detail->appendRow({e, int64_t{e % 2 ? 1 : 3}});
        // Each pair names the master field first, then the detail field that must equal it.
        master->addDetail("Enderecos", detail, {{"ID", "CLIENTE"}});
    }
    // Walks only the detail, so the master stays on its row.
    std::string detailIds()
    {
        std::string out;
        for (detail->first(); !detail->eof(); detail->next()) {
            if (!out.empty()) out += ",";
            out += detail->fieldByName("ENDERECO_ID").asString();
        }
        return out;
    }
};

TEST(Dataset, DetailFollowsTheMaster)
{
    Linked l;
    l.master->first();
    EXPECT_EQ(l.detailIds(), "1,3,5");
    l.master->next();
    EXPECT_EQ(l.detailIds(), "");
    l.master->next();
    EXPECT_EQ(l.detailIds(), "2,4");
    // The raw count includes the rows the link hides.
    EXPECT_EQ(l.detail->rawRowCount(), 5);
    l.master->locate({"ID"}, {int64_t{1}});
    EXPECT_EQ(l.detail->recordCount(), 3);
}

TEST(Dataset, NewDetailRowTakesTheMasterKey)
{
    Linked l;
    l.master->setRecNo(2);
    l.detail->append();
    // The link column is filled from the master's ID as soon as the row is appended; without it
    // the posted row would not show under customer 2.
    EXPECT_EQ(l.detail->fieldByName("CLIENTE").asInteger(), 2);
    l.detail->fieldByName("ENDERECO_ID").setInteger(6);
    l.detail->post();
    EXPECT_EQ(l.detailIds(), "6");
}

TEST(Dataset, DetailOfANewMasterRowFollowsItsTemporaryKey)
{
    Linked l;
    l.master->append();
    // The master row is still unposted, yet the detail already follows its key. No address has
    // customer -1, so the view is empty until one is added.
    l.master->fieldByName("ID").setInteger(-1);
    EXPECT_EQ(l.detail->recordCount(), 0);
    l.detail->append();
    l.detail->fieldByName("ENDERECO_ID").setInteger(7);
    l.detail->post();
    EXPECT_EQ(l.detailIds(), "7");
    EXPECT_EQ(l.detail->fieldByName("CLIENTE").asInteger(), -1);
}

TEST(Dataset, UnkeyedDetailBelongsToTheRowItWasAddedUnder)
{
    auto master = std::make_shared<Dataset>();
    auto detail = std::make_shared<Dataset>();
    fill(*master);
    detail->addField(fd("N", FieldKind::Integer));
    // With no field pair there is no key to compare, so each new row is tied to the master row
    // current at that moment: 10 and 11 to the first, 30 to the third.
    master->addDetail("Itens", detail, {});
    master->setRecNo(1);
    detail->appendRow({int64_t{10}});
    detail->appendRow({int64_t{11}});
    master->setRecNo(3);
    detail->appendRow({int64_t{30}});
    master->setRecNo(1);
    EXPECT_EQ(detail->recordCount(), 2);
    master->setRecNo(2);
    EXPECT_EQ(detail->recordCount(), 0);
    master->setRecNo(3);
    EXPECT_EQ(detail->recordCount(), 1);
}

TEST(Dataset, DetailLinksRefuseCycles)
{
    auto a = std::make_shared<Dataset>();
    auto b = std::make_shared<Dataset>();
    a->addDetail("B", b, {});
    // This link would close a loop in which each dataset follows the other; linking a dataset to
    // itself is the shortest such loop.
    EXPECT_THROW(b->addDetail("A", a, {}), DatasetError);
    EXPECT_THROW(a->addDetail("A", a, {}), DatasetError);
}

TEST(Dataset, DetailOutlivesItsMaster)
{
    auto detail = std::make_shared<Dataset>();
    detail->addField(fd("N", FieldKind::Integer));
    detail->appendRow({int64_t{1}});
    {
        auto master = std::make_shared<Dataset>();
        fill(*master);
        master->addDetail("D", detail, {{"ID", "N"}});
        master->setRecNo(2);
        // Customer 2 matches no N, so the only row is hidden until the master goes out of scope
        // and the link ends with it.
        EXPECT_EQ(detail->recordCount(), 0);
    }
    EXPECT_EQ(detail->recordCount(), 1);   // unlinked: every row again
}

TEST(Dataset, MovedDatasetKeepsItsFields)
{
    Dataset a;
    fill(a);
    // This reference is taken before the move and must stay valid, now reading the rows of the
    // dataset that took them over.
    Field& nome = a.fieldByName("NOME");
    Dataset b(std::move(a));
    b.setRecNo(2);
    EXPECT_EQ(nome.asString(), "Bia");   // the field object moved with its dataset
    Dataset c;
    c = std::move(b);
    c.setRecNo(3);
    EXPECT_EQ(c.fieldByName("NOME").asString(), "Caio");
}

TEST(Dataset, ListenersHearChangesUnlessControlsAreDisabled)
{
    using C = Dataset::Change;
    Dataset ds;
    fill(ds);
    std::vector<C> seen;
    // Subscribing after the fill keeps its notices out of the list.
    int sub = ds.subscribe([&](C c) { seen.push_back(c); });
    ds.first();
    ds.next();
    EXPECT_EQ(seen, (std::vector<C>{C::Cursor, C::Cursor}));
    seen.clear();
    ds.edit();
    ds.fieldByName("NOME").setString("x");
    ds.post();
    // Edit and the field write each report a Record change; the post reports Layout, since it may
    // alter the order of the rows.
    EXPECT_EQ(seen, (std::vector<C>{C::Record, C::Record, C::Layout}));

    seen.clear();
    ds.disableControls();
    // Disabling is counted, so two calls need two enables, and the first enable stays silent.
    ds.disableControls();
    ds.appendRow({int64_t{9}});
    ds.setIndexFieldNames("ID:D");
    ds.enableControls();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(ds.controlsDisabled());
    ds.enableControls();
    EXPECT_EQ(seen, (std::vector<C>{C::Layout}));   // one reset for all that happened

    seen.clear();
    ds.unsubscribe(sub);
    ds.next();
    EXPECT_TRUE(seen.empty());
}

TEST(Dataset, DetailListenersHearTheMasterMove)
{
    Linked l;
    int layouts = 0;
    l.detail->subscribe([&](Dataset::Change c) { layouts += c == Dataset::Change::Layout; });
    // Moving the master changes which detail rows are visible, so the detail's own listeners must
    // hear of it. The check asks for at least one notice and leaves the exact number open.
    l.master->first();
    EXPECT_GE(layouts, 1);
}

} // namespace
