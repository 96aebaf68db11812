/*
 * Drives a grid from end to end: an in-memory dataset feeds the view inside a TfFrDbGrid, a column
 * set made by Criar and built by MontaColunas shapes it, and the checks read headers, sort order,
 * filters, widths, selection and exported files. Within a test the dataset is declared first, then
 * the frame, then the column set, so destruction frees the set while the view and the rows it
 * works on still exist. The layout folder and the two export callbacks are static state shared
 * between tests, so whoever sets them also puts them back.
 */
#include "client/framework/uDBGridModelo.h"
#include "client/framework/uFrDbGrid.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

// A small column set over the rows of dados(). Its CustomName also names the layout file:
// "DEPARTAMENTO" is stored as DEPARTAMENTO_View.ini.
class TDBGridTeste : public TDBGridModelo {
public:
    using TDBGridModelo::TDBGridModelo;
    // Null until CriaObjetos has run.
    TDBGridBase* ID_INTERNO = nullptr;
    TDBGridBase* DESCRICAO = nullptr;
    TDBGridBase* DESCRICAO2 = nullptr;
    // Copied into ListMaster by ConfiguraGrid, so it has to be changed before that runs; the test
    // that turns it off does so between Criar and MontaColunas.
    bool listMaster = true;

protected:
    void SetCustomName() override { CustomName = "DEPARTAMENTO"; }
    void ConfiguraGrid() override
    {
        // The base goes first so that the assignment below has the last word on ListMaster.
        TDBGridModelo::ConfiguraGrid();
        ListMaster = listMaster;
    }
    void CriaObjetos() override
    {
        // Id is not created in this class, so the base call has to come before Id is used.
        TDBGridModelo::CriaObjetos();
        Id->FieldName = "DEPARTAMENTO_ID";
        ID_INTERNO = Coluna("ID_INTERNO", "Número", tdNenhum, ta_Direita);
        DESCRICAO = Coluna("DESCRICAO", "Departamento");
        // A second column over the same field with a blank caption: it exercises both the unique
        // column name (DESCRICAO_1) and the title that falls back to the field name.
        DESCRICAO2 = Coluna("DESCRICAO", "  ");
    }
};

// Four rows whose ids rise from 10 to 13 while ID_INTERNO falls from 4 to 1, with descriptions in
// no order. Sorting by number or by description therefore puts a different row on top than the
// dataset's own order does. The third description carries accents and markup characters for the
// HTML export.
std::unique_ptr<pd::Dataset> dados()
{
    auto ds = std::make_unique<pd::Dataset>("Dados");
    ds->addField({"DEPARTAMENTO_ID", pd::FieldKind::Integer});
    ds->addField({"ID_INTERNO", pd::FieldKind::Integer});
    ds->addField({"DESCRICAO", pd::FieldKind::String, 80});
    ds->open();
    const char* nomes[] = {"Financeiro", "Compras", "Expedição & <Frota>", "Diretoria"};
    for (int i = 0; i < 4; ++i)
        ds->appendRow({int64_t{10 + i}, int64_t{4 - i}, std::string(nomes[i])});
    return ds;
}

class GradeTeste : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so no layout stored by another test can change its
    // columns. The folders Report and View are not created here.
    void SetUp() override { TDBGridModelo::SetPastaLayout(dir.path() / "Report" / "View"); }
    // Runs before dir is destroyed, so the static setting does not go on pointing into a removed
    // folder.
    void TearDown() override { TDBGridModelo::SetPastaLayout({}); }
    trandor::test::TempDir dir;
    trandor::client::test::DialogosTeste dialogos;
};

// Reads in binary mode so that "\r\n" reaches the checks unchanged. A file that cannot be opened
// gives an empty string, which then fails the caller's check.
std::string le(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST_F(GradeTeste, ColunasEmOrdemComNomesUnicosETitulos)
{
    auto ds = dados();
    TfFrDbGrid fr;
    auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    g->MontaColunas();
    auto* v = fr.GridDBView;
    // The Id column made by the base comes first, followed by the three of CriaObjetos in the
    // order they were created.
    ASSERT_EQ(v->numeroDeColunas(), 4);
    EXPECT_EQ(v->nomeDaColuna(0), "DEPARTAMENTO_ID");
    // Fitted columns keep room for the caption and the sort arrow beside it.
    auto* h = v->tabela()->horizontalHeader();
    const int seta = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(h->sectionSize(c),
                  h->fontMetrics().horizontalAdvance(v->proxy()->headerData(c, Qt::Horizontal).toString()) + seta)
            << c;
    EXPECT_EQ(v->nomeDaColuna(2), "DESCRICAO");
    EXPECT_EQ(v->nomeDaColuna(3), "DESCRICAO_1");
    auto* m = v->proxy();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "ID");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Número");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "DESCRICAO");   // blank caption
    // TDBGridTeste never sets this alignment; the ID column is right-aligned without being asked.
    EXPECT_EQ(g->Id->Alinhamento, ta_Direita);
}

// A screen kept for the whole run frees its column sets when it closes and
// keeps its grids: its rows changing afterwards (the next record loaded
// before the screen shows again), the grid paints and sorts without the
// freed set (no crash), and a new set takes over.
TEST_F(GradeTeste, GradeSobreviveAoSeuConjuntoDeColunas)
{
    auto ds = dados();
    TfFrDbGrid fr;
    fr.resize(400, 300);
    fr.show();
    auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    g->MontaColunas();
    // Frees only the column set; the frame, its view and the dataset live on, and the steps below
    // work on them without it.
    g.reset();
    auto* m = fr.GridDBView->proxy();
    ds->disableControls();
    ds->appendRow({int64_t{20}, int64_t{9}, std::string("Frota")});
    ds->enableControls();
    QApplication::processEvents();
    // With no column set left to colour the row, the model has to answer with an invalid value.
    EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());
    // Emits the signal a real header click would send, so whatever is still connected to the
    // header gets to run. Calling ColumnHeaderClick would need a column set, and there is none
    // here.
    emit fr.GridDBView->tabela()->horizontalHeader()->sectionClicked(2);
    // The four rows of dados() plus the one appended while the controls were disabled.
    EXPECT_EQ(m->rowCount(), 5);
    auto novo = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    novo->MontaColunas();
    novo->ColumnHeaderClick(2);
    EXPECT_EQ(ds->indexFieldNames(), "DESCRICAO");
}

TEST_F(GradeTeste, CliqueNoCabecalhoOrdenaODatasetQuandoListMaster)
{
    auto ds = dados();
    TfFrDbGrid fr;
    auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    g->MontaColunas();
    // The first click sorts ascending and a second on the same column turns it round, marked by
    // ":D" in the index. Ascending the rows run Compras, Diretoria, Expedição, Financeiro, so the
    // top row changes from Compras to Financeiro.
    g->ColumnHeaderClick(2);
    EXPECT_EQ(ds->indexFieldNames(), "DESCRICAO");
    EXPECT_EQ(fr.GridDBView->proxy()->index(0, 2).data().toString(), "Compras");
    g->ColumnHeaderClick(2);
    EXPECT_EQ(ds->indexFieldNames(), "DESCRICAO:D");
    EXPECT_EQ(fr.GridDBView->proxy()->index(0, 2).data().toString(), "Financeiro");
}

TEST_F(GradeTeste, SemListMasterAGradeOrdenaSoAsSuasLinhas)
{
    auto ds = dados();
    TfFrDbGrid fr;
    auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    g->listMaster = false;
    g->MontaColunas();
    emit fr.GridDBView->tabela()->horizontalHeader()->sectionClicked(1);
    // The dataset keeps its own order, in which the top row has number 4; the view alone puts
    // number 1 first.
    EXPECT_EQ(ds->indexFieldNames(), "");
    EXPECT_EQ(fr.GridDBView->proxy()->index(0, 1).data().toString(), "1");
}

TEST_F(GradeTeste, LayoutGravadoAoLiberarERestauradoNaProximaAbertura)
{
    auto ds = dados();
    auto arquivo = dir.path() / "Report" / "View" / "DEPARTAMENTO_View.ini";
    {
        // The frame is declared before the column set, so at the closing brace the set goes first
        // and can still read the header it has to store.
        TfFrDbGrid fr;
        auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
        g->MontaColunas();
        // Building the columns writes nothing; the file appears only after the set is freed.
        EXPECT_FALSE(std::filesystem::exists(arquivo));
        auto* h = fr.GridDBView->tabela()->horizontalHeader();
        h->resizeSection(2, 237);
        // moveSection takes visual positions, hence the conversion from logical column 2. The
        // column keeps its logical number after the move, so the later calls still address it as
        // 2.
        h->moveSection(h->visualIndex(2), 0);   // description first
        h->setSectionHidden(3, true);
        fr.GridDBView->editorFiltro(2)->setText("ra");
        g->ColumnHeaderClick(1);
        g->ColumnHeaderClick(1);   // descending by code
    }   // freeing the set stores the layout
    ASSERT_TRUE(std::filesystem::exists(arquivo));

    // Clears the sort left on the shared dataset, so the index checked further down can only come
    // from the stored layout.
    ds->setIndexFieldNames("");
    TfFrDbGrid fr;
    auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    g->MontaColunas();
    auto* h = fr.GridDBView->tabela()->horizontalHeader();
    EXPECT_EQ(h->sectionSize(2), 237);
    // Visual position 0 holds logical column 2, which means the move was restored and not just the
    // width.
    EXPECT_EQ(h->logicalIndex(0), 2);
    EXPECT_TRUE(h->isSectionHidden(3));
    EXPECT_EQ(fr.GridDBView->filtro(2), "ra");
    EXPECT_EQ(fr.GridDBView->linhasVisiveis(), 1);   // only "Compras" has "ra"
    EXPECT_EQ(ds->indexFieldNames(), "ID_INTERNO:D");

    // The restored filter is seen at once (its editor marked, the count says
    // how many rows it hides) and one click clears it.
    auto* v = fr.GridDBView;
    fr.resize(600, 300);
    // isVisible is true only when the parents are shown as well, so the frame has to be shown
    // before the clear button is checked.
    fr.show();
    EXPECT_TRUE(v->editorFiltro(2)->property("filtroAtivo").toBool());
    EXPECT_FALSE(v->editorFiltro(1)->property("filtroAtivo").toBool());
    auto* contagem = v->findChild<QLabel*>("lbContagem");
    auto* limpa = v->findChild<QToolButton*>("btLimpaFiltro");
    ASSERT_TRUE(contagem && limpa);
    EXPECT_EQ(contagem->text().toStdString(), "1 de 4 registros");
    ASSERT_TRUE(limpa->isVisible());
    QTest::mouseClick(limpa, Qt::LeftButton);
    EXPECT_EQ(v->linhasVisiveis(), 4);
    EXPECT_EQ(v->filtro(2), "");
    EXPECT_FALSE(v->editorFiltro(2)->property("filtroAtivo").toBool());
    // With no row hidden the text drops the "de" part and gives just the total.
    EXPECT_EQ(contagem->text().toStdString(), "4 registros");
    EXPECT_FALSE(limpa->isVisible());
    EXPECT_TRUE(v->tabela()->alternatingRowColors());
}

// The filter row compares without accents and without case.
TEST(GridDBView, FiltroIgnoraAcentosEMaiusculas)
{
    // Both sides go through TextoDeBusca, so accents or capitals may be in the cell, in the typed
    // text or in both. The outer blanks are trimmed from the typed text only: "  dir " becomes
    // "dir" and is found in "Diretoria".
    struct Caso {
        const char* celula;
        const char* digitado;
        bool acha;
    } casos[] = {
        {"LOGÍSTICA", "logis", true},     {"logística", "LOGISTICA", true}, {"São Paulo", "sao p", true},
        {"MANUTENÇÃO", "çao", true},      {"Ação", "acao", true},           {"FROTA", "frete", false},
        {"Diretoria", "  dir ", true},
    };
    for (const auto& c : casos) {
        const bool acha = TextoDeBusca(QString::fromUtf8(c.celula)).contains(TextoDeBusca(QString::fromUtf8(c.digitado).trimmed()));
        EXPECT_EQ(acha, c.acha) << c.celula << " / " << c.digitado;
    }
}

TEST_F(GradeTeste, ExportacoesGravamOQueAGradeMostra)
{
    auto ds = dados();
    TfFrDbGrid fr;
    auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    g->MontaColunas();
    // A hidden column must stay out of the exports, which is why the header line below has three
    // titles and not four.
    fr.GridDBView->tabela()->horizontalHeader()->setSectionHidden(3, true);
    fr.GridDBView->editorFiltro(2)->setText("o");   // Compras, Expedição…, Diretoria, Financeiro

    std::filesystem::path escolhido;
    // Replaces the save dialog. The path is kept in escolhido so that le() reads the file just
    // written. The lambdas hold references to locals of this test, so they must be taken out
    // before it ends.
    TfFrDbGrid::SetEscolheArquivo([&](const QString&, const QString&, const QString& ext) {
        escolhido = dir.path() / ("grade." + ext.toStdString());
        return QString::fromStdString(escolhido.string());
    });
    QString aberto;
    TfFrDbGrid::SetAbreArquivo([&](const QString& a) { aberto = a; });
    // One answer is queued, and the text export uses it: its question is answered No and nothing
    // is opened.
    dialogos.respostas = {mrNo};

    fr.ExpTxt();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Exportação realizada.\rAbrir o arquivo gerado?");
    EXPECT_TRUE(aberto.isEmpty());
    std::string txt = le(escolhido);
    EXPECT_EQ(txt.substr(0, txt.find("\r\n")), "ID\tNúmero\tDepartamento");
    // Second row of dados(): id 10 + 1, number 4 - 1.
    EXPECT_NE(txt.find("11\t3\tCompras\r\n"), std::string::npos);
    // One header line and four rows, since each description contains an "o" and the filter hides
    // none.
    EXPECT_EQ(std::count(txt.begin(), txt.end(), '\n'), 5);

    fr.ExpHtml();   // answered Yes: the file is opened
    std::string html = le(escolhido);
    EXPECT_NE(html.find("<th>Departamento</th>"), std::string::npos);
    // The markup characters of the third description have to be escaped, or the browser would read
    // <Frota> as a tag.
    EXPECT_NE(html.find("Expedição &amp; &lt;Frota&gt;"), std::string::npos);
    EXPECT_EQ(aberto.toStdString(), escolhido.string());

    fr.ExpXml();
    std::string xml = le(escolhido);
    EXPECT_NE(xml.find("<Campo Titulo=\"Departamento\">Diretoria</Campo>"), std::string::npos);

    // Both exports are run through member pointers and held to the same check: "PK" is how a zip
    // package begins.
    for (auto exp : {&TfFrDbGrid::ExpXlsx, &TfFrDbGrid::ExpXls}) {
        (fr.*exp)();
        std::string x = le(escolhido);
        ASSERT_GT(x.size(), 100u);
        EXPECT_EQ(x.substr(0, 2), "PK");   // an xlsx package, also under .xls
    }

    // A file that cannot be written: only the failure box.
    TfFrDbGrid::SetEscolheArquivo([&](const QString&, const QString&, const QString&) {
        // The folders nao and existe were never created, so the file cannot be opened for writing.
        return QString::fromStdString((dir.path() / "nao" / "existe" / "x.txt").string());
    });
    // Counting the boxes proves that the failure message is the only one and that no question
    // about opening the file follows.
    size_t antes = dialogos.caixas.size();
    fr.ExpTxt();
    ASSERT_EQ(dialogos.caixas.size(), antes + 1);
    EXPECT_EQ(dialogos.ultimaCaixa(), "Não foi possível finalizar a exportação");

    // Cancelling the save dialog does nothing.
    TfFrDbGrid::SetEscolheArquivo([](const QString&, const QString&, const QString&) { return QString(); });
    fr.ExpTxt();
    EXPECT_EQ(dialogos.caixas.size(), antes + 1);
    // Back to the default behaviour; the lambda set for opening files refers to a local that is
    // about to go away.
    TfFrDbGrid::SetEscolheArquivo({});
    TfFrDbGrid::SetAbreArquivo({});
}

TEST_F(GradeTeste, ModoSelecaoComOuSemMultiplaSelecao)
{
    auto ds = dados();
    TfFrDbGrid fr;
    auto g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr.GridDBView);
    g->bHabilitaCheckSelecao = true;
    g->bHabilitaMultiSelecao = false;
    g->MontaColunas();
    EXPECT_EQ(fr.GridDBView->tabela()->selectionMode(), QAbstractItemView::SingleSelection);
    fr.GridDBView->selecionaLinha(1);
    // Row 1 holds id 11: the result carries record ids, not row positions.
    EXPECT_EQ(fr.IdSelec(), (TResultArray{11}));
    g->bHabilitaMultiSelecao = true;
    // The columns are already built when the flag changes, so DbView_Seleciona is called to bring
    // the table's selection mode in line with it.
    g->DbView_Seleciona();
    EXPECT_EQ(fr.GridDBView->tabela()->selectionMode(), QAbstractItemView::MultiSelection);
}

// The columns fit every value on first show, also the values further down than
// the grid shows and rows that arrive after the columns were made; the layout
// file is not there yet (a first use).
TEST_F(GradeTeste, ColunasCabemOConteudoAoMostrar)
{
    auto ds = dados();
    const std::string longo = "Centro de Custos da Manutenção Pesada da Frota Interestadual";
    // Only i == 35 gets the long text. It lands on row 39, after the four rows of dados(), far
    // below what a window 300 pixels high can show, so fitting just the visible rows would cut it.
    for (int i = 0; i < 40; ++i)
        ds->appendRow({int64_t{100 + i}, int64_t{100 + i}, i == 35 ? longo : std::string("Oficina")});
    QWidget janela;
    // Owned by janela through its parent, so it is not deleted here.
    auto* fr = new TfFrDbGrid(&janela);
    janela.resize(900, 300);
    // Made as a list screen does it: while the screen is being shown, before its layout.
    std::unique_ptr<TDBGridTeste> g;
    janela.show();
    g = TDBGridModelo::Criar<TDBGridTeste>(ds.get(), fr->GridDBView);
    g->MontaColunas();
    // Lets the pending layout and paint events run, so the widths are measured as the user would
    // first see them.
    QApplication::processEvents();
    auto* v = fr->GridDBView;
    auto* h = v->tabela()->horizontalHeader();
    const QFontMetrics fm = v->tabela()->fontMetrics();
    EXPECT_GE(h->sectionSize(2), fm.horizontalAdvance(QString::fromStdString(longo))) << "Departamento cortado";
    // 139 is the last number appended (100 + 39), as wide a value as this column holds.
    EXPECT_GE(h->sectionSize(1), fm.horizontalAdvance("139"));

    // Columns made over an empty table: the first rows fit them again.
    auto vazio = std::make_unique<pd::Dataset>("Vazio");
    // Takes over the fields without the rows; the dataset is then opened empty.
    vazio->copyStructure(*ds);
    vazio->open();
    TfFrDbGrid fr2;
    fr2.resize(900, 300);
    fr2.show();
    auto g2 = TDBGridModelo::Criar<TDBGridTeste>(vazio.get(), fr2.GridDBView);
    // A name of its own, so that this set does not share a layout file with g, which is still
    // alive.
    g2->CustomName = "DEPARTAMENTO_VAZIO";
    g2->MontaColunas();
    auto* h2 = fr2.GridDBView->tabela()->horizontalHeader();
    const int antes = h2->sectionSize(2);
    // Makes sure the column starts out too narrow; otherwise the check after the append would pass
    // without any new fitting.
    EXPECT_LT(antes, fm.horizontalAdvance(QString::fromStdString(longo)));
    vazio->appendRow({int64_t{1}, int64_t{1}, longo});
    QApplication::processEvents();
    EXPECT_GE(h2->sectionSize(2), fm.horizontalAdvance(QString::fromStdString(longo)));
    // Both sets are freed while their frames and datasets still exist.
    g2.reset();
    g.reset();
}
