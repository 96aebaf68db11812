/*
 * Drives the lookup, combo and date-range widgets by keyboard, mouse and setters, then checks the
 * key, the text and the SQL or JSON they hand to a screen. The type-ahead tests put a lookup
 * inside a shown window, fill its own dataset, name the key and list columns, and only then type,
 * since typing filters those rows. The register lookup gets its rows and picker from callbacks
 * kept per listing, and the date range reads today's date from a replaceable function. Both are
 * static, so the tests that set them reset them at the end.
 */
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrCbSelecao.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// Gives a table two columns and the given rows. Earlier columns are dropped first, so a lookup's
// own dataset can be passed as well as a new one. Values go in by position, so each row must
// follow the addField order: key, then description.
void linhas(pd::Dataset& t, std::initializer_list<std::pair<int, const char*>> rows)
{
    t.clearFields();
    t.addField({"DEPARTAMENTO_ID", pd::FieldKind::Integer});
    t.addField({"DESCRICAO", pd::FieldKind::String, 80});
    t.open();
    for (auto& [id, nome] : rows) t.appendRow({int64_t{id}, std::string(nome)});
}

struct Janela {
    QWidget w;
    Janela()
    {
        w.resize(800, 600);
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
};

} // namespace

TEST(TypeAhead, DigitarFiltraEEnterNaGradeDevolveAChave)
{
    test::DialogosTeste dialogos;
    Janela j;
    auto* fr = new TfFrEditComboDataset(&j.w);
    fr->setGeometry(10, 10, 300, 24);
    auto* outro = new QLineEdit(&j.w);
    outro->setGeometry(10, 300, 100, 24);
    fr->show();
    outro->show();
    linhas(*fr->DataSet, {{1, "Compras"}, {2, "FROTA"}, {3, "Financeiro"}, {4, "Diretoria"}, {5, "d'Ávila"}});
    fr->KeyField = "DEPARTAMENTO_ID";
    fr->ListField = "DESCRICAO";
    fr->ColunaExibir = "DESCRICAO";
    bool avisado = false;
    fr->OnSelecionado = [&] { avisado = true; };

    fr->EdCombo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(fr->EdCombo, "ro");   // "FROTA" (in upper case) and "Financeiro"
    ASSERT_TRUE(fr->GridVisivel());
    // Only these two hold "ro": the match is inside the word and ignores case, since no search
    // kind was set here.
    EXPECT_EQ(fr->DataSet->recordCount(), 2);
    EXPECT_EQ(fr->Grid->width(), 300);
    // The frame ends at y = 10 + 24 = 34, which leaves 566 of the window's 600 pixels, so the list
    // gets its full height.
    EXPECT_EQ(fr->Grid->height(), 145);   // more than 160 pixels below the frame

    QTest::keyClick(fr->EdCombo, Qt::Key_Down);   // into the list
    // Row 1 of the filtered list, not of the table: the rows left are FROTA (2) and Financeiro
    // (3), so Enter must give key 3. An index taken against the unfiltered table would give 2.
    fr->Grid->selectionModel()->setCurrentIndex(fr->Grid->model()->index(1, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(fr->Grid, Qt::Key_Return);
    EXPECT_EQ(fr->KeyValue, "3");
    EXPECT_EQ(fr->EdCombo->text().toStdString(), "Financeiro");
    EXPECT_TRUE(fr->bSelecionou());
    EXPECT_TRUE(avisado);
    EXPECT_FALSE(fr->GridVisivel());

    // A quote in the text filters without error; Down in an empty edit lists everything.
    fr->LimparCampo(true);
    // KeyValue is text even over an integer column, so no choice is the empty string and not 0.
    EXPECT_EQ(fr->KeyValue, "");
    QTest::keyClicks(fr->EdCombo, "d'");
    EXPECT_EQ(fr->DataSet->recordCount(), 1);
    fr->EdCombo->clear();
    QTest::keyClick(fr->EdCombo, Qt::Key_Down);
    EXPECT_EQ(fr->EdCombo->text(), "");   // the down arrow never writes into the edit
    EXPECT_EQ(fr->DataSet->recordCount(), 5);
    EXPECT_TRUE(fr->GridVisivel());
    fr->Grid->hide();

    // Keys set by code, cleared by 0 or blank.
    for (const char* k : {"0", "", "  "}) {
        // A real key is set on each round, so the empty key and text checked below come from k and
        // not from the round before.
        fr->SetKeyValue("3");
        EXPECT_EQ(fr->EdCombo->text(), "Financeiro");
        fr->SetKeyValue(k);
        EXPECT_EQ(fr->KeyValue, "");
        EXPECT_EQ(fr->EdCombo->text(), "");
    }
    // The quote typed above would break a filter expression that did not escape it; an error box
    // raised by that would be listed here.
    EXPECT_TRUE(dialogos.caixas.empty());
}

// The first letter already narrows the clients to one: the match is shown
// as a list like any other, the down arrow goes into it without touching what
// was typed, and Enter takes that client (never the first of all). With the
// list closed, the down arrow opens the whole list with the typed one
// highlighted, the text still as typed.
TEST(TypeAhead, UmaSoCorrespondenciaEmListaESetaNaoMudaOTexto)
{
    test::DialogosTeste dialogos;
    Janela j;
    auto* fr = new TfFrEditComboDataset(&j.w);
    fr->setGeometry(10, 10, 300, 24);
    auto* outro = new QLineEdit(&j.w);
    outro->setGeometry(10, 300, 100, 24);
    fr->show();
    outro->show();
    linhas(*fr->DataSet, {{7, "INDUSTRIA ALFA"}, {8, "TRANSPORTES BETA"}, {9, "COMERCIO GAMA"}, {10, "ATACADO DELTA"}});
    fr->KeyField = "DEPARTAMENTO_ID";
    fr->ListField = "DESCRICAO";
    fr->ColunaExibir = "DESCRICAO";
    fr->TipoPesq = tpParcialinicio;

    // Both cases type the same text and end with the same client; they differ in whether the list
    // is still open when the down arrow is pressed.
    struct Caso {
        const char* nome;
        bool fechaALista;   // Esc before the down arrow
        int linhasNaLista;  // after the down arrow
    };
    for (const Caso& c : {Caso{"a lista da única correspondência", false, 1},
                          Caso{"a lista fechada: todas, a digitada marcada", true, 4}}) {
        SCOPED_TRACE(c.nome);
        // Drops the key, text and filter of the round before, so the second case starts from an
        // empty edit too.
        fr->LimparCampo(true);
        QApplication::processEvents();
        QTest::keyClicks(fr->EdCombo, "COMERCIO");
        ASSERT_TRUE(fr->GridVisivel()) << "uma só correspondência não mostrou a lista";
        EXPECT_EQ(fr->DataSet->recordCount(), 1);
        if (c.fechaALista) {
            // Esc is sent to the grid, so the first down arrow moves into the list before Esc
            // closes it. The text stays in the edit, and the next down arrow has to open the list
            // anew.
            QTest::keyClick(fr->EdCombo, Qt::Key_Down);
            QTest::keyClick(fr->Grid, Qt::Key_Escape);
            ASSERT_FALSE(fr->GridVisivel());
        }
        QTest::keyClick(fr->EdCombo, Qt::Key_Down);
        EXPECT_EQ(fr->EdCombo->text().toStdString(), "COMERCIO");
        ASSERT_TRUE(fr->GridVisivel());
        EXPECT_EQ(fr->Grid->model()->rowCount(), c.linhasNaLista);
        // In the second case the list holds four rows and the typed client is the third. The
        // highlight must already be on it, because Enter takes the current row: left on the first
        // row, it would give key 7 instead of 9.
        EXPECT_EQ(fr->Grid->currentIndex().data().toString().toStdString(), "COMERCIO GAMA");
        QTest::keyClick(fr->Grid, Qt::Key_Return);
        EXPECT_EQ(fr->KeyValue, "9");
        EXPECT_EQ(fr->EdCombo->text().toStdString(), "COMERCIO GAMA");
    }
    // Enter in the edit takes the single match at once, as before.
    fr->LimparCampo(true);
    QApplication::processEvents();
    QTest::keyClicks(fr->EdCombo, "IND");
    EXPECT_TRUE(fr->GridVisivel());
    // Enter goes to the edit here, with no down arrow first, so the match is taken without
    // entering the list.
    QTest::keyClick(fr->EdCombo, Qt::Key_Return);
    EXPECT_EQ(fr->KeyValue, "7");
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST(TypeAhead, ChaveAchaSomenteALinhaDaquelaChave)
{
    // The chart of accounts comes ordered by structure: account 616 can come
    // before account 16, and a key shows its own row only.
    Janela j;
    auto* fr = new TfFrEditComboDataset(&j.w);
    fr->setGeometry(10, 10, 300, 24);
    auto* outro = new QLineEdit(&j.w);
    outro->setGeometry(10, 300, 100, 24);
    fr->show();
    outro->show();
    linhas(*fr->DataSet, {{616, "1.01 - Caixa"}, {161, "1.02 - Bancos"}, {16, "2.01 - Fornecedores"}});
    fr->KeyField = "DEPARTAMENTO_ID";
    fr->ListField = "DESCRICAO";
    // Whole keys only, with blanks around them ignored: " 161 " finds 161. "6" is part of all
    // three keys and "1616" contains two of them, yet neither finds a row. "abc" is no number for
    // an integer column and must leave the text empty rather than fail.
    struct {
        const char* chave;
        const char* texto;
    } casos[] = {{"16", "2.01 - Fornecedores"}, {"616", "1.01 - Caixa"}, {" 161 ", "1.02 - Bancos"},
                 {"6", ""},                     {"1616", ""},             {"abc", ""}};
    for (const auto& c : casos) {
        fr->SetKeyValue(c.chave);
        EXPECT_EQ(fr->EdCombo->text().toStdString(), c.texto) << c.chave;
    }
    // Leaving the edit puts back the name of the chosen key, not of a longer one.
    fr->SetKeyValue("16");
    fr->EdCombo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(fr->EdCombo, "x");
    fr->Grid->hide();
    // This is what outro is for: the edit restores its text when it loses focus, and focus needs
    // another widget to go to. The typed "x" was never chosen from the list, so key 16 and its
    // name must come back.
    outro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(fr->EdCombo->text().toStdString(), "2.01 - Fornecedores");
    EXPECT_EQ(fr->KeyValue, "16");

    // Text keys (the key is the text itself) match whole too.
    pd::Dataset& t = *fr->DataSet;
    // The filter goes before the columns do, since one left by the lookups above could name
    // columns that are about to disappear.
    t.setFiltered(false);
    t.setFilter("");
    t.clearFields();
    t.addField({"UF", pd::FieldKind::String, 2});
    t.addField({"NOME", pd::FieldKind::String, 40});
    t.open();
    // The longer key comes first, so a search that accepted a key merely starting with "SP" would
    // stop here and show "Outro".
    t.appendRow({std::string("SPX"), std::string("Outro")});
    t.appendRow({std::string("SP"), std::string("São Paulo")});
    fr->KeyField = "UF";
    fr->ListField = "NOME";
    fr->SetKeyValue("SP");
    EXPECT_EQ(fr->EdCombo->text().toStdString(), "São Paulo");
}

TEST(TypeAhead, GradeCortadaNaBordaEAlturaPeloEspaco)
{
    Janela j;
    auto* fr = new TfFrEditComboDataset(&j.w);
    // The frame ends at y = 476 + 24 = 500 in a window 600 high, hence the 100 pixels. It also
    // starts at x = 600 in a window 800 wide, so 200 pixels is the most a list aligned with it can
    // take.
    fr->setGeometry(600, 476, 300, 24);   // 100 pixels left below
    fr->show();
    linhas(*fr->DataSet, {{1, "Alfa"}, {2, "Alfa 2"}});
    fr->KeyField = "DEPARTAMENTO_ID";
    fr->ListField = "DESCRICAO";
    fr->ColunaExibir = "DESCRICAO;DEPARTAMENTO_ID";
    fr->EdCombo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(fr->EdCombo, "alf");
    ASSERT_TRUE(fr->GridVisivel());
    // With this little room the list takes the lower of its two heights, 70 instead of 145, and
    // still ends inside the window.
    EXPECT_EQ(fr->Grid->height(), 70);
    EXPECT_EQ(fr->Grid->width(), 200);   // 600 wanted, cut at the window's right edge
}

TEST(RegisterLookup, PickerDevolveAChaveEMostraONome)
{
    test::DialogosTeste dialogos;
    // These count the calls to the first two callbacks: the one that fills the lookup's dataset
    // and the one that runs when the lookup is done with it. The third stands for the picker and
    // returns the chosen key.
    int cargas = 0, limpezas = 0;
    pd::Dataset fonte("FDMemTableDados");
    linhas(fonte, {{10, "Compras"}, {11, "Frota"}});
    TfFrEditCombo::RegistraFonte(TListagem_Departamento,
                                 {[&](pd::Dataset& d, int) { ++cargas; d.copyFrom(fonte, true); },
                                  [&] { ++limpezas; },
                                  [&] {
                                      // the user creates a department in the picker and picks it
                                      fonte.appendRow({int64_t{12}, std::string("Expedição")});
                                      // The new row exists only in fonte at this point. The lookup
                                      // holds its own copy, so key 12 has no name to show until
                                      // the rows are loaded again.
                                      return 12;
                                  }});
    {
        // The inner scope destroys the lookup before limpezas is checked, as its end is what
        // triggers the release.
        TfFrEditCombo fr;
        fr.Listar_Departamento();
        EXPECT_EQ(fr.KeyField, "DEPARTAMENTO_ID");
        EXPECT_EQ(fr.ListField, "DESCRICAO");
        fr.SetValor("11");
        EXPECT_EQ(fr.GetValorToInteger(), 11);
        EXPECT_EQ(fr.GetValor_Texto(), "Frota");
        EXPECT_EQ(fr.ValorField("DESCRICAO"), "Frota");
        fr.SetValor("99");   // not in the table: nothing shown
        EXPECT_EQ(fr.GetValor_Texto(), "");
        fr.BtProcura->click();
        EXPECT_EQ(fr.GetValorToInteger(), 12);
        EXPECT_EQ(fr.GetValor_Texto(), "Expedição");
        // One load came from Listar_Departamento and one from the picker; the SetValor calls work
        // on the rows already copied.
        EXPECT_EQ(cargas, 2);   // rows copied again before the key is set
        fr.SetValor("abc");
        EXPECT_EQ(fr.GetValorToInteger(), 0);
    }
    EXPECT_EQ(limpezas, 1);
    // The registration outlives this test, while its callbacks hold references to local variables,
    // so it must be emptied before they go.
    TfFrEditCombo::RegistraFonte(TListagem_Departamento, {});
}

TEST(ComboDataset, ItensAtivosEValoresPelaPosicao)
{
    test::DialogosTeste dialogos;
    TfFrComboDataset fr;
    auto& t = *fr.DataSet;
    t.addField({"ITEMSCOMBO_ID", pd::FieldKind::Integer});
    t.addField({"NOMECAMPO", pd::FieldKind::String});
    t.addField({"CAPTION", pd::FieldKind::String});
    t.addField({"CTE_LEGENDA", pd::FieldKind::String});
    t.addField({"ATIVO", pd::FieldKind::String});
    t.open();
    // The rows are added out of key order, 40, 43, 41, and 42 is inactive. The combo must list 40,
    // 41 and 43 at positions 0, 1 and 2, so a position in it is not a row number in the table.
    t.appendRow({int64_t{40}, std::string("F"), std::string("CT-e Normal"), std::string("0"), std::string("S")});
    t.appendRow({int64_t{43}, std::string("F"), std::string("CT-e substituto"), std::string("3"), std::string("S")});
    t.appendRow({int64_t{41}, std::string("F"), std::string("CT-e de complemento de valores"), std::string("1"), std::string("S")});
    t.appendRow({int64_t{42}, std::string("F"), std::string("CT-e de anulação"), std::string("2"), std::string("N")});
    // Lower-case names over upper-case columns: fields are found without regard to case, while the
    // clause repeats the name as written here.
    fr.CampoExibicao = "caption";
    fr.CampoValor = "itemscombo_id";
    fr.CampoTitulo = "itemscombo_id";
    fr.Listar();
    ASSERT_EQ(fr.cbDataSet->count(), 3);
    // With nothing chosen the value is null, its integer form is 0 and the clause is empty, so the
    // filter adds no condition.
    EXPECT_TRUE(ValorNulo(fr.GetValor()));
    EXPECT_EQ(fr.GetValorToInteger(), 0);
    EXPECT_EQ(fr.GetClausulaSQL(), "");
    fr.cbDataSet->setCurrentIndex(2);
    EXPECT_EQ(fr.GetValor_Texto(), "CT-e substituto");
    EXPECT_EQ(fr.GetValorToInteger(), 43);
    EXPECT_EQ(fr.ValorField("CTE_LEGENDA"), "3");
    EXPECT_EQ(fr.GetClausulaSQL(), "itemscombo_id = 43");
    // The outside column name replaces CampoValor in the clause only; the value still comes from
    // itemscombo_id.
    fr.NomeFKExterno = "situacao_id";
    EXPECT_EQ(fr.GetClausulaSQL(), "situacao_id = 43");
    fr.SetValor(Valor{int64_t{41}});
    EXPECT_EQ(fr.cbDataSet->currentIndex(), 1);
    // Zero, null, an unknown key and the key of the inactive row each clear the choice. Key 41 is
    // set before each one, so -1 cannot be left over from the previous round.
    for (Valor v : {Valor{int64_t{0}}, Valor{}, Valor{int64_t{99}}, Valor{int64_t{42}}}) {
        fr.SetValor(Valor{int64_t{41}});
        fr.SetValor(v);
        EXPECT_EQ(fr.cbDataSet->currentIndex(), -1);
    }
    fr.SetIndexByCaption("não existe");
    EXPECT_EQ(fr.cbDataSet->currentIndex(), -1);
    fr.SetIndexByCaption("CT-e Normal");
    EXPECT_EQ(fr.GetValorToInteger(), 40);
    fr.LoadUF("EX");   // no "uf" column: nothing
    EXPECT_EQ(fr.GetValorToInteger(), 40);
}

TEST(DataIniFin, PeriodosEClausula)
{
    TfFrDataIniFin fr;
    // A fixed today makes the period repeatable: 30 days before 16 December is 16 November. The
    // function is static, so it is reset at the end for the tests that follow.
    TfFrDataIniFin::SetHoje([] { return QDate(2026, 12, 16); });
    fr.Ins_Ult30Dias();
    EXPECT_EQ(fr.Data_Inicial(), QDate(2026, 11, 16));
    EXPECT_EQ(fr.Data_Final(), QDate(2026, 12, 16));
    fr.NomeCampo = "DATA";
    EXPECT_EQ(fr.ClausulaSQL(), "(DATA >= " + std::to_string(fr.DataInicial()) + ") and (DATA <= " +
                                    std::to_string(fr.DataFinal()) + ")");
    // Data_Final() gives a QDate, DataFinal() the day number used in the clause: 46372 days after
    // 30 December 1899. It has to be an integer type, because std::to_string would add decimals to
    // a floating one and the clause below would not match.
    EXPECT_EQ(fr.DataFinal(), 46372);
    // An empty end loses its condition together with the "and", leaving a period open on that
    // side.
    fr.edIni->Limpar();
    EXPECT_EQ(fr.ClausulaSQL(), "(DATA <= 46372)");
    fr.NomeCampo.clear();
    EXPECT_EQ(fr.ClausulaSQL(), "");
    TfFrDataIniFin::SetHoje({});
}

TEST(CbSelecao, ChavesEscolhidasViramJsonEClausula)
{
    test::DialogosTeste dialogos;
    TfFrCbSelecao fr;
    fr.NomeCampo = "CLIENTES_ID";
    fr.Listagem = TListagem_Logistica;   // no list screen: unticks at once
    fr.CbSelecao->click();
    EXPECT_FALSE(fr.CbSelecao->isChecked());
    // setChecked does not emit clicked, so the box stays ticked here without asking for a list
    // screen, and the keys can be set by hand.
    fr.CbSelecao->setChecked(true);
    fr.lstSelecionados = {"12", "15"};
    EXPECT_EQ(fr.GetJSON_Selecionados(), nlohmann::json::parse(R"([{"CLIENTES_ID":"12"},{"CLIENTES_ID":"15"}])"));
    // Each key is followed by a semicolon, the last one included.
    EXPECT_EQ(fr.GetParam_Selecionados(), "12;15;");
    EXPECT_EQ(fr.GetClausulaSQL(), "(CLIENTES_ID = 12) or (CLIENTES_ID = 15)");
    // Unticking the box is enough to leave the filter without keys; the list itself is not emptied
    // here.
    fr.CbSelecao->setChecked(false);
    EXPECT_EQ(fr.GetJSON_Selecionados(), nlohmann::json::array());

    TfFrComboDataset_Filtro f2;
    f2.CampoChavePrimaria = "UF_ID";
    f2.CampoExibicao = "UF";
    pd::Dataset origem;
    origem.addField({"UF_ID", pd::FieldKind::Integer});
    origem.addField({"UF", pd::FieldKind::String});
    origem.open();
    origem.appendRow({int64_t{25}, std::string("SP")});
    origem.appendRow({int64_t{19}, std::string("RJ")});
    // Key 25 comes twice: the combo lists it once, giving two items, while DataSetMaster keeps all
    // three rows, as the last check shows.
    origem.appendRow({int64_t{25}, std::string("SP de novo")});
    f2.Listar_Filtros(&origem);
    ASSERT_EQ(f2.cbDataSet->count(), 2);
    EXPECT_EQ(f2.GetJSON_Selecionados(), nlohmann::json::array());
    f2.cbDataSet->setCurrentIndex(1);
    EXPECT_EQ(f2.GetJSON_Selecionados(), nlohmann::json::parse(R"([{"UF_ID":"19"}])"));
    pd::Dataset outra;
    outra.addField({"UF_ID", pd::FieldKind::Integer});
    outra.addField({"UF", pd::FieldKind::String});
    outra.open();
    f2.Listar_Filtros(&outra);
    EXPECT_EQ(f2.DataSetMaster->recordCount(), 3);   // the first source is kept
}

// The wallets of a registered billing in the lookup's own picker: each row
// shows its number, name and payee code (never empty cells), and the row
// picked there is followed by the screen as one taken from the drop-down.
TEST(RegisterLookup, PickerDasCarteirasMostraAsColunasDaCarteira)
{
    test::DialogosTeste dialogos;
    // Only the loader is given. With no picker callback, the search button opens the lookup's own
    // dialog, which is what this test looks at.
    TfFrEditCombo::RegistraFonte(TListagem_Carteira, {[](pd::Dataset& d, int) {
                                                          d.clearFields();
                                                          d.addField({"CARTEIRA_ID", pd::FieldKind::Integer});
                                                          d.addField({"NUMERO", pd::FieldKind::String, 15});
                                                          d.addField({"ROTULO", pd::FieldKind::String, 80});
                                                          d.addField({"CODIGO_CEDENTE", pd::FieldKind::String, 20});
                                                          d.open();
                                                          d.appendRow({int64_t{7}, std::string("17-019"),
                                                                       std::string("Cobrança simples"),
                                                                       std::string("4321")});
                                                      },
                                                      {}, {}});
    TfFrEditCombo fr;
    fr.Listar(TListagem_Carteira, 3);
    int seguidas = 0;
    QObject::connect(&fr, &TfFrEditCombo::selecionado, [&] { ++seguidas; });
    QStringList vistos;
    // Plays the user while the dialog is open: notes what the grid shows, selects the row and
    // presses "Selecionar". It must be set before the click below, which returns only after the
    // dialog has closed. An ASSERT in here leaves the lambda only, so the checks after the click
    // still run.
    dialogos.aoExibir = [&](QDialog& d) {
        auto* g = d.findChild<QTableView*>();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->model()->rowCount(), 1);
        // Notes each visible column as "heading=cell", so a missing heading and an empty cell both
        // fail the checks below. Hidden columns are skipped, as the user never sees them.
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                vistos << g->model()->headerData(c, Qt::Horizontal).toString() + "=" +
                              g->model()->index(0, c).data().toString();
        g->selectRow(0);
        if (auto* b = d.findChild<QToolButton*>("nbiSelec")) b->click();
    };
    fr.BtProcura->click();
    EXPECT_TRUE(vistos.contains("Número=17-019")) << vistos.join(" | ").toStdString();
    EXPECT_TRUE(vistos.contains("Rótulo=Cobrança simples")) << vistos.join(" | ").toStdString();
    EXPECT_TRUE(vistos.contains("Código do Cedente=4321")) << vistos.join(" | ").toStdString();
    EXPECT_EQ(fr.GetValorToInteger(), 7);
    EXPECT_EQ(fr.GetValor_Texto(), "Cobrança simples");
    // The pick must reach the screen as a single signal, or whatever follows it would run twice.
    EXPECT_EQ(seguidas, 1);
    TfFrEditCombo::RegistraFonte(TListagem_Carteira, {});
}

// Typing finds rows as the list filters do: accents and case do not count,
// on every search kind.
TEST(TypeAhead, AcentosEMaiusculasNaoContamComoNosFiltros)
{
    test::DialogosTeste dialogos;
    Janela j;
    auto* fr = new TfFrEditComboDataset(&j.w);
    fr->setGeometry(10, 10, 300, 24);
    fr->show();
    linhas(*fr->DataSet, {{1, "São Paulo"}, {2, "SÃO JOSÉ DOS CAMPOS"}, {3, "Santos"}, {4, "Jundiaí"}, {5, "Paulínia"}});
    fr->KeyField = "DEPARTAMENTO_ID";
    fr->ListField = "DESCRICAO";
    fr->ColunaExibir = "DESCRICAO";
    struct Caso {
        TTipoPesq tipo;
        const char* texto;
        std::vector<int> chaves;
    };
    // The same word can match or not by search kind. "PAUL" anywhere finds São Paulo and Paulínia,
    // but "PAULO" at the start finds nothing, as São Paulo begins with another word. "SANTO" is
    // only part of Santos, so the exact search refuses it.
    for (const Caso& c : {Caso{tpParcialMeio, "SAO PAULO", {1}}, Caso{tpParcialMeio, "sao", {1, 2}},
                          Caso{tpParcialMeio, "JOSE DOS", {2}}, Caso{tpParcialMeio, "paulin", {5}},
                          Caso{tpParcialMeio, "PAUL", {1, 5}}, Caso{tpParcialinicio, "jundiai", {4}},
                          Caso{tpParcialinicio, "PAULO", {}}, Caso{tpParcialFim, "CAMPOS", {2}},
                          Caso{tpExata, "santos", {3}}, Caso{tpExata, "SANTO", {}},
                          Caso{tpParcialMeio, "Rio", {}}}) {
        SCOPED_TRACE(c.texto);
        fr->TipoPesq = c.tipo;
        // The filter is called directly, without typing, and its result must say whether any row
        // is left. The loop then reads the keys in table order, which is the order the cases list
        // them in.
        EXPECT_EQ(fr->FiltraDados(c.texto, "DESCRICAO"), !c.chaves.empty());
        std::vector<int> achadas;
        for (fr->DataSet->first(); !fr->DataSet->eof(); fr->DataSet->next())
            achadas.push_back(static_cast<int>(fr->DataSet->fieldByName("DEPARTAMENTO_ID").asInteger()));
        EXPECT_EQ(achadas, c.chaves);
    }

    // As the clerk types it: the list shows the city, Enter takes it.
    fr->TipoPesq = tpParcialMeio;
    // The last case left a filter that matches no row, so the lookup is cleared before the typing
    // starts.
    fr->LimparCampo(true);
    QApplication::processEvents();
    QTest::keyClicks(fr->EdCombo, "SAO PAULO");
    ASSERT_TRUE(fr->GridVisivel());
    EXPECT_EQ(fr->DataSet->recordCount(), 1);
    QTest::keyClick(fr->EdCombo, Qt::Key_Down);
    QTest::keyClick(fr->Grid, Qt::Key_Return);
    EXPECT_EQ(fr->KeyValue, "1");
    EXPECT_EQ(fr->EdCombo->text().toStdString(), "São Paulo");
}
