#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/framework/uGeometriaNaTela.h"
#include "client/framework/uNavBar.h"
#include "tests/client/framework/DialogosTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace trandor;
using namespace trandor::client;
namespace pd = platform::dataset;

namespace {

class TfForEditTeste : public TfForEditPadrao {
public:
    TfForEditTeste()
    {
        for (auto* e : {&ed1, &ed2, &ed3}) {
            *e = new QLineEdit(this);
            AdicionaEditor("Campo", *e);
        }
        ed1->setObjectName("ed1");
        ed2->setObjectName("ed2");
        ed3->setObjectName("ed3");
        bt = new QPushButton("Botão", this);
        bt->setObjectName("bt");
        AdicionaEditor("", bt);
        Criado();
    }
    void On_Create() override { ++criacoes; }
    void On_Close() override { ++fechamentos; }
    QLineEdit *ed1 = nullptr, *ed2 = nullptr, *ed3 = nullptr;
    QPushButton* bt = nullptr;
    int criacoes = 0, fechamentos = 0;
};

// An edit screen as the registers make it: texts, a code, and a save that counts.
class TfForEditCampos : public TfForEditPadrao {
public:
    TfForEditCampos()
    {
        nome = new QLineEdit(this);
        nome->setObjectName("nome");
        nome->setMaxLength(80);
        sigla = new QLineEdit(this);
        sigla->setObjectName("sigla");
        sigla->setMaxLength(5);
        codigo = new QSpinBox(this);
        codigo->setObjectName("codigo");
        codigo->setRange(0, 999999999);
        AdicionaEditor("Nome", nome);
        AdicionaEditor("Sigla", sigla);
        AdicionaEditor("Código", codigo);
        Criado();
    }
    void Gravar() override { ++gravacoes; }
    QLineEdit *nome = nullptr, *sigla = nullptr;
    QSpinBox* codigo = nullptr;
    int gravacoes = 0;
};

void ativa(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    QApplication::processEvents();
}

std::unique_ptr<pd::Dataset> tabela(std::initializer_list<int> ids)
{
    auto ds = std::make_unique<pd::Dataset>("FDMemTableDados");
    ds->addField({"DEPARTAMENTO_ID", pd::FieldKind::Integer});
    ds->addField({"DESCRICAO", pd::FieldKind::String, 80});
    ds->open();
    for (int id : ids) ds->appendRow({int64_t{id}, std::string("D") + std::to_string(id)});
    return ds;
}

} // namespace

TEST(FormChain, EnterMoveOFocoSalvoEmBotoesECtrlSozinho)
{
    test::DialogosTeste dialogos;
    TfForEditTeste f;
    EXPECT_EQ(f.criacoes, 1);
    ativa(f);
    f.ed1->setFocus();
    struct Caso {
        QWidget* origem;
        Qt::KeyboardModifiers mods;
        QWidget* destino;
    } casos[] = {
        {f.ed1, Qt::NoModifier, f.ed2},
        {f.ed2, Qt::ShiftModifier, f.ed3},    // Shift+Enter moves forward like Enter
        {f.ed1, Qt::ControlModifier, f.ed1},  // Ctrl alone: nothing
        {f.ed1, Qt::AltModifier, f.ed1},
        {f.bt, Qt::NoModifier, f.bt},         // Enter on a button stays
    };
    for (const auto& c : casos) {
        c.origem->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.origem);
        QTest::keyClick(c.origem, Qt::Key_Return, c.mods);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_EQ(foco ? foco->objectName().toStdString() : "", c.destino->objectName().toStdString())
            << c.origem->objectName().toStdString() << " mods " << int(c.mods);
    }
    EXPECT_TRUE(f.isVisible());
}

TEST(FormChain, EscFechaERodaOn_CloseUmaVez)
{
    test::DialogosTeste dialogos;
    TfForEditTeste f;
    ativa(f);
    f.ed2->setFocus();
    QTest::keyClick(f.ed2, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.fechamentos, 1);
    EXPECT_EQ(f.windowTitle(), "Inclusão/Edição de ");
    // Shown again: the same instance, closed again by "Sair".
    ativa(f);
    f.nbiSair->Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.fechamentos, 2);
}

TEST(FormChain, EditSemPermissaoDesabilitaGravar)
{
    test::DialogosTeste dialogos;
    TfForEditTeste f;
    f.PermitidoEditar = false;
    ativa(f);
    EXPECT_FALSE(f.nbiGravar->isEnabled());
    // Seen only: its fields take no typing either.
    for (auto* e : {f.ed1, f.ed2, f.ed3})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_FALSE(f.bt->isEnabled());
    QTest::keyClicks(f.ed1, "abc");
    EXPECT_EQ(f.ed1->text(), "");
    // Opened again to edit: the fields are back as they were, a field read-only of its own stays so.
    f.hide();
    f.PermitidoEditar = true;
    ativa(f);
    EXPECT_TRUE(f.nbiGravar->isEnabled());
    EXPECT_FALSE(f.ed1->isReadOnly());
    EXPECT_FALSE(f.ed2->isReadOnly());
    EXPECT_TRUE(f.bt->isEnabled());
    f.hide();
    f.ed3->setReadOnly(true);
    f.PermitidoEditar = false;
    ativa(f);
    f.hide();
    f.PermitidoEditar = true;
    ativa(f);
    EXPECT_TRUE(f.ed3->isReadOnly());
    EXPECT_FALSE(f.ed2->isReadOnly());
    f.hide();
    f.Incluir();
    EXPECT_TRUE(f.DB_Incluindo_Client());
    f.Modificar(3);
    EXPECT_TRUE(f.DB_Editando_Client());
}

TEST(FormChain, ListaPickerSelecionaOuSaiComEsc)
{
    test::DialogosTeste dialogos;
    auto ds = tabela({3, 7, 9});
    {
        TfForListSelecao l;
        l.DataSourceToGridView(ds.get());
        l.HabilitaCheckSelecao = true;
        l.nbiSelec->show();
        ativa(l);
        EXPECT_EQ(l.windowTitle(), "Listagem de ");
        // Only "Selecionar" and "Sair" remain in a selection list.
        std::vector<std::string> visiveis;
        for (auto* i : l.nbgOpcoes->Itens())
            if (!i->isHidden()) visiveis.push_back(i->Caption().toStdString());
        EXPECT_EQ(visiveis, (std::vector<std::string>{"Selecionar", "Sair"}));
        EXPECT_TRUE(l.nbgExp->isHidden());
        l.fFrDbGrid->GridDBView->selecionaLinha(1);
        emit l.fFrDbGrid->GridDBView->duploClique(1);   // picker: a double click selects
        EXPECT_EQ(l.Acao, acaoSelec);
        EXPECT_EQ(l.IdSelecionado, 7);
        EXPECT_FALSE(l.isVisible());
    }
    {
        TfForListSelecao l;
        l.DataSourceToGridView(ds.get());
        ativa(l);
        l.fFrDbGrid->GridDBView->tabela()->setFocus();
        QTest::keyClick(l.fFrDbGrid->GridDBView->tabela(), Qt::Key_Escape);
        EXPECT_FALSE(l.isVisible());
        EXPECT_EQ(l.Acao, AcaoNenhum);
        EXPECT_EQ(l.IdSelecionado, 0);
    }
    {
        TfForListSelecao l;
        l.DataSourceToGridView(ds.get());
        ativa(l);
        l.nbiSair->Click();
        EXPECT_EQ(l.Acao, AcaoSair);
        EXPECT_EQ(l.IdSelecionado, 0);
    }
}

TEST(FormChain, JsonDosSelecionadosEItensHabilitadosPelasLinhas)
{
    test::DialogosTeste dialogos;
    auto vazia = tabela({});
    auto ds = tabela({3, 5, 7});   // outlives the form, whose grid still watches it
    TfForListPadrao l;
    l.DataSourceToGridView(vazia.get());
    l.ApplicationEventsIdle();
    EXPECT_FALSE(l.nbiEdit->isEnabled());
    EXPECT_FALSE(l.nbiDel->isEnabled());
    EXPECT_FALSE(l.nbiIncDup->isEnabled());
    EXPECT_EQ(l.GetJSON_Selecionados(), nlohmann::json::array());
    EXPECT_EQ(l.RetornaIdSelecionado(), -1);

    l.DataSourceToGridView(ds.get());
    l.ApplicationEventsIdle();
    EXPECT_TRUE(l.nbiEdit->isEnabled());
    EXPECT_TRUE(l.nbiDel->isEnabled());
    auto* v = l.fFrDbGrid->GridDBView;
    v->selecionaLinha(0);
    v->selecionaLinha(2, true);
    EXPECT_EQ(l.GetJSON_Selecionados(),
              nlohmann::json::parse(R"([{"DEPARTAMENTO_ID":"3"},{"DEPARTAMENTO_ID":"7"}])"));
    EXPECT_EQ(l.JSON_Registros("ID"), nlohmann::json::parse(R"([{"ID":"3"},{"ID":"5"},{"ID":"7"}])"));
    EXPECT_TRUE(l.PossuiRegistroSelecionado());
}

// Enter walks the fields and, from the last, reaches "Gravar", where it
// saves; Tab reaches every button; Ctrl+S saves from any field; Esc leaves.
TEST(FormChain, TecladoEnterAteGravarTabNosBotoesCtrlSEEsc)
{
    test::DialogosTeste dialogos;
    TfForEditCampos f;
    ativa(f);
    f.nome->setFocus();
    for (const char* esperado : {"sigla", "codigo", "nbiGravar"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), esperado);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.gravacoes, 1);

    f.nome->setFocus();
    std::vector<std::string> ordem;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ordem.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(ordem, (std::vector<std::string>{"sigla", "codigo", "nbiGravar", "nbiSair", "nome"}));

    f.sigla->setFocus();
    QTest::keyClick(f.sigla, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.gravacoes, 2);
    f.PermitidoEditar = false;
    f.nbiGravar->setEnabled(false);
    QTest::keyClick(f.sigla, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.gravacoes, 2);   // a read-only screen does not save
    QTest::keyClick(f.sigla, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// The fields take the width of what their column holds.
TEST(FormChain, CamposComALarguraDaColuna)
{
    TfForEditCampos f;
    ativa(f);
    const QFontMetrics fm(f.nome->font());
    EXPECT_GE(f.nome->width(), fm.horizontalAdvance(QString(60, QLatin1Char('x'))));
    EXPECT_LT(f.sigla->width(), f.nome->width() / 4);
    EXPECT_GE(f.codigo->width(), fm.horizontalAdvance("999999999"));
    EXPECT_LT(f.codigo->width(), f.nome->width());
}

// One icon per command, buttons that look like buttons, captions whole.
TEST(FormChain, ItensComIconeEComOTextoInteiro)
{
    test::DialogosTeste dialogos;
    TfForListPadrao l;
    ativa(l);
    int vistos = 0;
    for (auto* i : l.findChildren<TNavBarItem*>()) {
        if (!i->isVisible()) continue;
        ++vistos;
        const std::string nome = i->objectName().toStdString();
        EXPECT_FALSE(i->icon().isNull()) << nome;
        EXPECT_FALSE(i->autoRaise()) << nome;
        EXPECT_GE(i->width(), i->sizeHint().width()) << nome << " " << i->text().toStdString();
        EXPECT_TRUE(i->focusPolicy() & Qt::TabFocus) << nome;
    }
    EXPECT_GE(vistos, 9);   // Incluir, Editar, Deletar, Sair and the five exports
}

TEST(FormChain, TipoDePessoaEscondidoLevaSuaLegenda)
{
    test::DialogosTeste dialogos;
    QWidget janela;
    auto* pessoa = new TfFrPessoa_J_F(&janela);
    auto* lay = new QVBoxLayout(&janela);
    lay->addWidget(pessoa);
    // A screen of a register that is always a company hides the type before it is shown.
    pessoa->cbTipoPessoa->hide();
    janela.show();
    QApplication::processEvents();
    EXPECT_FALSE(pessoa->Lci_cbTipoPessoa->isVisible()) << "\"Tipo\" without its control";
    EXPECT_TRUE(pessoa->Lci_edCNPJ->isVisible());
    // The document takes the type's place: its caption in the captions' column.
    EXPECT_LT(pessoa->Lci_edCNPJ->x(), pessoa->edNome->x());
    EXPECT_EQ(pessoa->edCNPJ->x(), pessoa->edNome->x());
    pessoa->cbTipoPessoa->show();
    QApplication::processEvents();
    EXPECT_TRUE(pessoa->Lci_cbTipoPessoa->isVisible());
}

// Where a window goes on the office screen (1366 × 768 less a 30 px panel):
// the whole frame inside the free area, title bar included, also before the
// window manager has told its frame (the estimate of 8 × 38 px).
TEST(GeometriaNaTela, AMolduraInteiraCabeNaAreaLivre)
{
    const QRect livre(0, 0, 1366, 738);
    const QSize moldura(8, 38);
    struct Caso {
        const char* nome;
        QPoint posicao;
        QSize tamanho, desejado;
        QSize tamanhoEsperado;
        QPoint posicaoEsperada;
    };
    for (const Caso& c : {
             // an editor reopened where it was left, low on the screen
             Caso{"reaberto embaixo", {304, 147}, {758, 636}, {758, 636}, {758, 636}, {304, 64}},
             // taller than the screen: as tall as the area less the frame, at the top
             Caso{"mais alto que a tela", {100, 50}, {900, 1000}, {900, 1000}, {900, 700}, {100, 0}},
             // content asking for more than the design size
             Caso{"conteúdo maior", {10, 10}, {600, 400}, {800, 500}, {800, 500}, {10, 10}},
             // off the right edge and above the screen
             Caso{"fora à direita", {1200, -20}, {500, 300}, {300, 200}, {500, 300}, {858, 0}},
         }) {
        SCOPED_TRACE(c.nome);
        const auto g = GeometriaNaTela(livre, c.posicao, c.tamanho, c.desejado, moldura);
        EXPECT_EQ(g.tamanho, c.tamanhoEsperado);
        EXPECT_EQ(g.posicao, c.posicaoEsperada);
        EXPECT_TRUE(livre.contains(QRect(g.posicao, g.tamanho + moldura)));
    }
}
