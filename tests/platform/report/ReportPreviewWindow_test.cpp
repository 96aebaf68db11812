// The preview window of a prepared print: what a clerk can do in it (print
// through the print dialog, export to every format through the file dialog,
// find, zoom, move between pages, the keys) and that it opens within the
// screen (the offscreen screen is 800 × 600, smaller than an A4 page wants).
#include "ReportTestSupport.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

using namespace platform::report;
using namespace reporttest;
namespace fs = std::filesystem;

namespace {

// Numbers the rows from 1 in code, name and amount. The listing holds 31 rows per page, so the 80
// rows used by the fixture fill three pages: 31, 31 and 18.
std::shared_ptr<TableSource> rows(int n)
{
    std::vector<std::vector<Value>> v;
    for (int i = 1; i <= n; ++i) v.push_back({int64_t(i), "Cliente número " + std::to_string(i), trandor::Currency::fromInt(i)});
    return std::make_shared<TableSource>(std::vector<std::string>{"CODIGO", "NOME", "VALOR"}, v);
}

// A three-page listing, the window over it, and the dialogs it opens answered by the test.
class JanelaPrevia : public ::testing::Test {
protected:
    // The order matters: the report must be prepared before a window can be built on its pages,
    // and the dialog and message handlers are in place before the window exists, so nothing it
    // opens can wait for a person.
    void SetUp() override
    {
        r.loadFromFile((templatesDir() / "listagem.json").string());
        r.setDataSource("frDBDataset", rows(80));
        ASSERT_TRUE(r.prepare());
        ASSERT_EQ(r.prepared().pageCount(), 3);
        // Each test gets a folder named after itself, so files exported by one test cannot satisfy
        // the checks of another.
        pasta = tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Stands in for showing a dialog: notes the object name of the dialog, then lets the
        // current answer act on it. Without an answer the dialog counts as cancelled.
        ReportPreviewWindow::setDialogRunner([this](QDialog& d) {
            dialogos.push_back(d.objectName().toStdString());
            return responde ? responde(d) : int(QDialog::Rejected);
        });
        // Errors and plain notices arrive through the same handler; the prefix keeps them apart in
        // the recorded list.
        ReportPreviewWindow::setMessageHandler(
            [this](const QString& t, bool erro) { mensagens.push_back((erro ? "erro: " : "") + t.toStdString()); });
        janela = std::make_unique<ReportPreviewWindow>(r.prepared(), "Listagem de Clientes");
        janela->setExportFolder(pasta);
        janela->show();
        // Lets the pending show and layout events run, so that positions and visibility are
        // settled before a test measures them.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while its handlers still work. The handlers are static and hold a
        // pointer to this fixture, so they have to be cleared before it is destroyed.
        janela.reset();
        ReportPreviewWindow::setDialogRunner({});
        ReportPreviewWindow::setMessageHandler({});
    }

    // Gives null when the window has no button of that name.
    QToolButton* botao(const char* nome) { return janela->findChild<QToolButton*>(nome); }
    // The file dialog answered with a file of the folder.
    std::function<int(QDialog&)> escolheArquivo(const std::string& nome)
    {
        // The name is copied into the answer because the answer is called long after this function
        // has returned. The name proposed by the window is recorded before the test selects its
        // own.
        return [this, nome](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            EXPECT_NE(f, nullptr) << d.metaObject()->className();
            // The lambda returns a value, so a fatal ASSERT cannot be used in it; the check is
            // repeated to leave before the null pointer is used.
            if (!f) return int(QDialog::Rejected);
            propostos.push_back(f->selectedFiles().value(0).toStdString());
            f->selectFile(QString::fromStdString((pasta / nome).string()));
            return int(QDialog::Accepted);
        };
    }

    // Declared before the window: members are destroyed in reverse order, so the window never
    // outlives the report whose pages it was given.
    Report r;
    fs::path pasta;
    std::unique_ptr<ReportPreviewWindow> janela;
    std::function<int(QDialog&)> responde;
    std::vector<std::string> dialogos, mensagens, propostos;
};

} // namespace

TEST_F(JanelaPrevia, OpensWithinTheScreenShowingTheWholeFirstPage)
{
    const QRect livre = janela->screen()->availableGeometry();
    // The frame geometry includes the title bar and borders, so the whole window has to fit, not
    // only its contents.
    EXPECT_TRUE(livre.contains(janela->frameGeometry()))
        << janela->frameGeometry().width() << "×" << janela->frameGeometry().height() << " em " << livre.width()
        << "×" << livre.height();
    EXPECT_EQ(janela->windowTitle().toStdString(), "Listagem de Clientes");
    EXPECT_EQ(janela->preview()->currentPage(), 1);
    EXPECT_EQ(janela->preview()->zoomMode(), ReportPreview::ZoomMode::WholePage);
    EXPECT_EQ(janela->findChild<QLabel*>("OfNL")->text().toStdString(), "de 3");
    for (const char* nome : {"PrintB", "PdfB", "ExportB", "FindB", "ZoomPlusB", "ZoomMinusB", "FirstB", "PriorB",
                             "NextB", "LastB", "CancelB"}) {
        auto* b = botao(nome);
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_TRUE(b->isVisible()) << nome;
        // every button inside the window, not cut off by its right edge
        EXPECT_TRUE(janela->rect().contains(QRect(b->mapTo(janela.get(), QPoint(0, 0)), b->size()))) << nome;
    }
}

TEST_F(JanelaPrevia, CtrlPPrintsEveryPageThroughThePrintDialog)
{
    const fs::path impresso = pasta / "impresso.pdf";
    // Acts as the clerk in the print dialog: the printer is sent to a PDF file that can be read
    // back. The document name is checked here because the window must have set it before the
    // dialog opens.
    responde = [&](QDialog& d) {
        auto* p = qobject_cast<QPrintDialog*>(&d);
        EXPECT_NE(p, nullptr) << d.metaObject()->className();
        if (!p) return int(QDialog::Rejected);
        EXPECT_EQ(p->printer()->docName().toStdString(), "Listagem de Clientes");
        p->printer()->setOutputFormat(QPrinter::PdfFormat);
        p->printer()->setOutputFileName(QString::fromStdString(impresso.string()));
        return int(QDialog::Accepted);
    };
    janela->activateWindow();
    // The key is sent to the page view and not to the window, so the shortcut has to work while
    // the pages have the focus.
    QTest::keyClick(janela->preview(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(dialogos, std::vector<std::string>{"DialogoImpressao"});
    ASSERT_TRUE(fs::exists(impresso));
    EXPECT_EQ(pdfPageCount(impresso), 3);
    EXPECT_NE(pdfPageText(impresso, 3).find("Pagina 3 de 3"), std::string::npos);

    // The print dialog left with "Cancelar" prints nothing.
    fs::remove(impresso);
    responde = [](QDialog&) { return int(QDialog::Rejected); };
    botao("PrintB")->click();
    EXPECT_EQ(dialogos.size(), 2u);
    EXPECT_FALSE(fs::exists(impresso));
}

TEST_F(JanelaPrevia, ExportsEveryFormatThroughTheFileDialog)
{
    // The PDF button, then each entry of the export menu.
    responde = escolheArquivo("clientes.pdf");
    botao("PdfB")->click();
    ASSERT_TRUE(fs::exists(pasta / "clientes.pdf"));
    EXPECT_EQ(pdfPageCount(pasta / "clientes.pdf"), 3);
    ASSERT_FALSE(propostos.empty());
    // The proposed file name is the window title plus the extension of the format.
    EXPECT_EQ(fs::path(propostos.front()).filename().string(), "Listagem de Clientes.pdf");

    // Pairs the object name of a menu action with the name chosen in the dialog and the file
    // expected on disk. They differ for pictures: three pages turn pagina.jpg into numbered files
    // starting with pagina_1.jpg.
    struct Caso {
        const char* acao;
        const char* arquivo;
        const char* escrito;
    };
    for (const Caso& c : {Caso{"Exppdf", "menu.pdf", "menu.pdf"}, Caso{"Expxlsx", "planilha.xlsx", "planilha.xlsx"},
                          Caso{"Expdocx", "texto.docx", "texto.docx"}, Caso{"Exphtml", "pagina.html", "pagina.html"},
                          Caso{"Expcsv", "dados.csv", "dados.csv"}, Caso{"Expjpg", "pagina.jpg", "pagina_1.jpg"}}) {
        SCOPED_TRACE(c.acao);
        auto* menu = botao("ExportB")->menu();
        ASSERT_NE(menu, nullptr);
        QAction* a = menu->findChild<QAction*>(c.acao);
        ASSERT_NE(a, nullptr);
        // The answer must be set before the action is triggered, because the dialog runs and the
        // file is written inside trigger().
        responde = escolheArquivo(c.arquivo);
        a->trigger();
        EXPECT_TRUE(fs::exists(pasta / c.escrito));
        EXPECT_GT(fs::file_size(pasta / c.escrito), 100u);
    }
    EXPECT_NE(pdfText(pasta / "menu.pdf").find("Cliente número 80"), std::string::npos);
    // A successful export says nothing. front() is evaluated only when the check fails, so it is
    // never called on an empty list.
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
}

TEST_F(JanelaPrevia, AnExistingFileIsReplacedOnlyWhenTheClerkSaysSo)
{
    const fs::path alvo = pasta / "existe.pdf";
    { std::ofstream(alvo) << "antigo"; }
    auto escolhe = escolheArquivo("existe.pdf");
    // Captured by reference below, so changing it between the two exports changes the answer to
    // the question while the file dialog is answered the same way.
    int resposta = QMessageBox::No;
    responde = [&](QDialog& d) {
        if (qobject_cast<QMessageBox*>(&d)) return resposta;
        return escolhe(d);
    };
    EXPECT_FALSE(janela->exportAs(".pdf"));
    // Six bytes is the length of "antigo": after a refusal the old contents are untouched.
    EXPECT_EQ(fs::file_size(alvo), 6u);
    resposta = QMessageBox::Yes;
    EXPECT_TRUE(janela->exportAs(".pdf"));
    EXPECT_EQ(pdfPageCount(alvo), 3);
    // The exact sequence also shows that a refusal ends the export; the window does not go back to
    // the file dialog.
    EXPECT_EQ(dialogos, (std::vector<std::string>{"DialogoExportacao", "ConfirmaSubstituir", "DialogoExportacao",
                                                   "ConfirmaSubstituir"}));
}

TEST_F(JanelaPrevia, AFailedExportIsReportedNotSilent)
{
    // A folder where the file should be: nothing can be written there.
    fs::create_directories(pasta / "pasta.pdf");
    // This answer accepts only a file dialog, so a question about replacing the folder would fail
    // the test too.
    responde = escolheArquivo("pasta.pdf");
    EXPECT_FALSE(janela->exportAs(".pdf"));
    ASSERT_EQ(mensagens.size(), 1u);
    // Only the beginning of the message is fixed; what follows may give the cause.
    EXPECT_EQ(mensagens[0].rfind("erro: Não foi possível exportar o arquivo", 0), 0u) << mensagens[0];
}

TEST_F(JanelaPrevia, PagesZoomAndFindFromTheToolbar)
{
    auto* pv = janela->preview();
    botao("NextB")->click();
    EXPECT_EQ(pv->currentPage(), 2);
    botao("LastB")->click();
    EXPECT_EQ(pv->currentPage(), 3);
    botao("PriorB")->click();
    EXPECT_EQ(pv->currentPage(), 2);
    botao("FirstB")->click();
    EXPECT_EQ(pv->currentPage(), 1);
    auto* pagina = janela->findChild<QLineEdit*>("PageE");
    pagina->setText("3");
    QTest::keyClick(pagina, Qt::Key_Return);
    EXPECT_EQ(pv->currentPage(), 3);
    EXPECT_EQ(pagina->text().toStdString(), "3");

    auto* zoom = janela->findChild<QComboBox*>("ZoomCB");
    // Typed text may have a space before the percent sign, although the box itself shows the
    // factor without one (125%).
    zoom->setEditText("100 %");
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(pv->zoom(), 1.0);
    EXPECT_EQ(pv->currentPage(), 3);   // the page stays
    botao("ZoomPlusB")->click();
    EXPECT_DOUBLE_EQ(pv->zoom(), 1.25);
    EXPECT_EQ(zoom->currentText().toStdString(), "125%");
    // Each click adds 0.25, so eight more lead from 1.25 to 3.25. That is the top: the next click
    // gives the message, and the exact list shows that none came earlier.
    for (int i = 0; i < 8; ++i) botao("ZoomPlusB")->click();
    EXPECT_DOUBLE_EQ(pv->zoom(), 3.25);
    botao("ZoomPlusB")->click();
    EXPECT_EQ(mensagens, std::vector<std::string>{"erro: Ampliação Máxima Atingida."});
    // Set directly to the lowest step, so that a single click already hits the lower limit.
    pv->setZoom(0.25);
    botao("ZoomMinusB")->click();
    EXPECT_EQ(mensagens.back(), "erro: Redução Mínima Atingida.");

    responde = [](QDialog& d) {
        d.findChild<QLineEdit*>("FindE")->setText("Cliente número 75");
        return int(QDialog::Accepted);
    };
    // Starts from page 1 so that the jump is visible: row 75 lies behind two full pages of 31, on
    // page 3.
    pv->firstPage();
    QTest::keyClick(pv, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(pv->currentPage(), r.prepared().findText("Cliente número 75", 0) + 1);
    EXPECT_GT(pv->currentPage(), 1);
    responde = [](QDialog& d) {
        d.findChild<QLineEdit*>("FindE")->setText("não está no relatório");
        return int(QDialog::Accepted);
    };
    botao("FindB")->click();
    // The text has no error prefix: finding nothing is reported as a notice, not as a failure.
    EXPECT_EQ(mensagens.back(), "Texto não encontrado.");
}
