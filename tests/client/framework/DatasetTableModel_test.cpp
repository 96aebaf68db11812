/*
 * Checks the layers beneath a grid: edit masks turned into Qt masks, values turned into display
 * text, a table model that follows its dataset, and a view whose filter and selection work
 * together with the dataset's cursor. The first two run tables of cases through a plain function;
 * the other two share the rows of departamentos(). There the dataset is declared before the model
 * or view that points to it, so it is destroyed after it.
 */
#include "client/framework/DatasetTableModel.h"
#include "client/framework/MascaraEdicao.h"
#include "client/framework/uGridDBView.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// The ids 3, 7 and 9 differ from the row positions 0, 1 and 2, so a check that mixed up the two
// would fail.
std::unique_ptr<pd::Dataset> departamentos()
{
    auto ds = std::make_unique<pd::Dataset>("Departamentos");
    ds->addField({"DEPARTAMENTO_ID", pd::FieldKind::Integer});
    ds->addField({"ID_INTERNO", pd::FieldKind::Integer});
    ds->addField({"DESCRICAO", pd::FieldKind::String, 80});
    ds->open();
    ds->appendRow({int64_t{3}, int64_t{1}, std::string("Financeiro")});
    ds->appendRow({int64_t{7}, int64_t{2}, std::string("Compras")});
    ds->appendRow({int64_t{9}, int64_t{3}, std::string("Expedição")});
    return ds;
}

} // namespace

TEST(ConverteMascara, MascarasDoSistemaViramMascarasQt)
{
    // In a Qt mask the character after the semicolon is the one shown in empty positions, a blank
    // or an underscore here. The last case shows the whole conversion: in "!>LL;1;_" the "!" is
    // dropped, ">" stays, each L becomes A, the 1 turns guardaLiterais on and "_" remains the
    // blank character.
    struct Caso {
        const char* original;
        const char* qt;
        bool literais;
    } casos[] = {
        {kMascaraCep, "99.999-999;_", false},
        {kMascaraCPF, "999.999.999-99;_", false},
        {kMascaraCNPJ, "99.999.999/9999-99;_", false},
        {kMascaraPlaca, "AAA-0N00; ", false},
        {kMascaraCfop, "0.000; ", false},
        {kMascaraFone11, "(00)00000-0000; ", false},
        {kMascaraFoneLongo, "(99)999999999;_", false},
        {"!>LL;1;_", ">AA;_", true},
    };
    for (const auto& c : casos) {
        auto m = ConverteMascara(c.original);
        EXPECT_EQ(m.mascara.toStdString(), c.qt) << c.original;
        EXPECT_EQ(m.guardaLiterais, c.literais) << c.original;
    }
}

TEST(FormataPorTipo, CadaTipoDeDadoMostraSeuFormato)
{
    // The type asked for decides the text, not the type the value is stored in: integer 2 shows as
    // "2,0000" under tdNumeroReal_4, and 46007 is a plain number under tdNenhum but a day under
    // tdData. Currency keeps four decimals in its raw integer, so 12345678 is 1234.5678 and shows
    // rounded as "1234,57". A null value gives empty text, without the literals of the mask.
    struct Caso {
        pd::Value v;
        TTipoDado tipo;
        const char* esperado;
    } casos[] = {
        {std::string("01001000"), tdCep, "01.001-000"},
        {std::string("11144477735"), tdCPF, "111.444.777-35"},
        {std::string("11222333000181"), tdCNPJ, "11.222.333/0001-81"},
        {std::string("ABC1D23"), tdPlaca, "ABC-1D23"},
        {1234.5, tdNumeroReal, "1234,50"},
        {Currency::fromRaw(12345678), tdRealMoeda, "1234,57"},
        {1.5, tdNumeroReal_3, "1,500"},
        {int64_t{2}, tdNumeroReal_4, "2,0000"},
        {12.5, tdPercentual, "12,50 %"},
        {pd::Value{}, tdCep, ""},
        {Date::fromSerial(46007), tdNenhum, "16/12/2025"},
        {int64_t{42}, tdNenhum, "42"},
        // A date left blank in an editor is kept as day 0: it shows empty.
        {int64_t{0}, tdData, ""},
        {std::string("0"), tdData, ""},
        {Date::fromSerial(0), tdData, ""},
        {Date::fromSerial(46007), tdData, "16/12/2025"},
        {int64_t{46007}, tdData, "16/12/2025"},
        {std::string("16/12/2025"), tdData, "16/12/2025"},
        {pd::Value{}, tdData, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(FormataPorTipo(c.v, c.tipo).toStdString(), c.esperado);
}

TEST(DatasetTableModel, MostraLinhasESegueODataset)
{
    auto ds = departamentos();
    DatasetTableModel m;
    m.setDataset(ds.get());
    // Two of the three fields become columns, so model column 1 is DESCRICAO although it is the
    // third field of the dataset.
    m.setColunas({{"DEPARTAMENTO_ID", "ID", tdNenhum, ta_Direita}, {"DESCRICAO", "", tdNenhum, ta_Esquerda}});
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.index(1, 1).data().toString(), "Compras");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "DESCRICAO");   // blank caption: the field
    // The role may also carry a vertical flag, so only the horizontal part is compared.
    EXPECT_EQ(m.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    // A row appended and posted by code shows up; a filter narrows the rows.
    ds->append();
    ds->fieldByName("DEPARTAMENTO_ID").setInteger(11);
    ds->fieldByName("DESCRICAO").setString("Frota");
    ds->post();
    EXPECT_EQ(m.rowCount(), 4);
    // The expression is set first and then switched on; switching it off again brings back the
    // four rows for the next step.
    ds->setFilter("DESCRICAO = 'Frota'");
    ds->setFiltered(true);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.index(0, 1).data().toString(), "Frota");
    ds->setFiltered(false);

    // An edited value is shown once posted.
    ds->first();
    ds->edit();
    ds->fieldByName("DESCRICAO").setString("Financeiro e Contábil");
    ds->post();
    EXPECT_EQ(m.index(0, 1).data().toString(), "Financeiro e Contábil");
}

TEST(GridDBView, FiltroLinhaESelecaoMovemOCursor)
{
    auto ds = departamentos();
    TGridDBView v;
    v.resize(400, 300);
    v.setDataset(ds.get());
    v.setColunas({{"DEPARTAMENTO_ID", "ID"}, {"DESCRICAO", "Departamento"}}, {"DEPARTAMENTO_ID", "DESCRICAO"});
    v.show();
    EXPECT_EQ(v.linhasVisiveis(), 3);
    ASSERT_NE(v.editorFiltro(1), nullptr);
    v.editorFiltro(1)->setText("pra");   // "Compras", whatever the case
    EXPECT_EQ(v.linhasVisiveis(), 1);
    // Emptying the editor is enough to lift the filter; no other call is needed.
    v.editorFiltro(1)->clear();
    EXPECT_EQ(v.linhasVisiveis(), 3);

    v.selecionaLinha(2);
    // Selecting a row also moves the dataset's cursor: row 2 is id 9.
    EXPECT_EQ(ds->fieldByName("DEPARTAMENTO_ID").asInteger(), 9);
    // With true the row is added to the selection instead of replacing it. The result lists the
    // rows in the order they were selected, 2 before 0.
    v.selecionaLinha(0, true);
    EXPECT_EQ((v.linhasSelecionadas()), (std::vector<int>{2, 0}));

    // The dataset's cursor moved by code selects its row.
    ds->locate({"DEPARTAMENTO_ID"}, {int64_t{7}});
    EXPECT_EQ((v.linhasSelecionadas()), (std::vector<int>{1}));
}
