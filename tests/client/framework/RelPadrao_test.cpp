// The report screens' base: the standard page over 200 rows, its exports read
// back, page navigation and zoom steps, the e-mail of the report with the
// working company loaded from the real server, and template faults.
#include "tests/client/shell/ClienteNoServidor.h"
#include "tests/support/Pdf.h"
#include "client/framework/uForRelPadrao.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "platform/report/ReportPreview.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/support/TempDir.h"
#include "tests/support/server/ServidorTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace trandor;
using namespace trandor::client;
namespace fs = std::filesystem;
namespace pd = platform::dataset;
namespace pr = platform::report;

namespace {

// A report screen as the program declares them: its own table bound to
// frDBDataset in On_Create, columns, its subject after the inherited Show.
class TfForRelTeste : public TfForRelPadrao {
public:
    explicit TfForRelTeste(std::string campoValor = "VALOR") : campoValor_(std::move(campoValor)) { Criado(); }

    void On_Create() override
    {
        TfForRelPadrao::On_Create();
        CriaMemTable(FDMemTableTeste, "FDMemTableTeste");
        FDMemTableTeste->addField({"CODIGO", pd::FieldKind::Integer});
        FDMemTableTeste->addField({"DESCRICAO", pd::FieldKind::String, 60});
        FDMemTableTeste->addField({"VALOR", pd::FieldKind::Float});
        FDMemTableTeste->open();
        frDataset.DataSet = FDMemTableTeste.get();
        ColunasRelatorio = {{"CODIGO", "Código", 20, ta_Direita, ""},
                            {"DESCRICAO", "Descrição do item", 110, ta_Esquerda, ""},
                            {campoValor_, "Valor total", 40, ta_Direita, "%2.2m"}};
    }
    void Show() override
    {
        TfForRelPadrao::Show();
        setWindowTitle(windowTitle() + "Testes");
    }
    void CarregaEmpresa() override
    {
        TfForRelPadrao::CarregaEmpresa();
        ++cargas;
        FDMemTableTeste->emptyDataset();
        char desc[32];
        for (int i = 1; i <= 200; ++i) {
            std::snprintf(desc, sizeof desc, "Item %03d", i);
            FDMemTableTeste->appendRow({int64_t{i}, std::string(desc), i * 10.5});
        }
    }

    std::shared_ptr<pd::Dataset> FDMemTableTeste;
    int cargas = 0;

private:
    std::string campoValor_;
};

// The text of a PDF, page by page.
std::vector<std::string> paginasPdf(const fs::path& pdf)
{
    return trandor::test::pdfPages(pdf);
}

// An 8 x 8 red PNG, the company's logo.
constexpr const char* kLogoPng =
    "89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC0000001149444154789C6338A0A08015310C2D09002A"
    "3F400178E6D5630000000049454E44AE426082";

// The number of pictures on each page of a PDF.
std::vector<int> figurasPorPagina(const fs::path& pdf, int paginas)
{
    QProcess p;
    p.start("pdfimages", {"-list", QString::fromStdString(pdf.string())});
    EXPECT_TRUE(p.waitForFinished(-1));
    std::vector<int> n(paginas, 0);
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (int i = 2; i < linhas.size(); ++i) {   // after the two heading lines
        const int pagina = linhas[i].simplified().section(' ', 0, 0).toInt();
        if (pagina >= 1 && pagina <= paginas) ++n[pagina - 1];
    }
    return n;
}

size_t ocorrencias(const std::string& texto, const std::string& busca)
{
    size_t n = 0;
    for (size_t p = texto.find(busca); p != std::string::npos; p = texto.find(busca, p + 1)) ++n;
    return n;
}

class RelPadraoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        exeAntes = ExeDiretorio;
        reportAntes = DirReport;
        ExeDiretorio = home.path();
        DirReport = home.path() / "Report";
        InstalaTrataErroCliente();
    }
    void TearDown() override
    {
        SetTrataErroHandler({});
        ExeDiretorio = exeAntes;
        DirReport = reportAntes;
    }
    // Shows the screen and lets the deferred loading run.
    void abre(TfForRelTeste& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    fs::path exportacoes() const { return home.path() / "Exportacoes"; }

    trandor::test::TempDir home{"trandor-relpadrao"};
    trandor::client::test::DialogosTeste dialogos;
    fs::path exeAntes, reportAntes;
};

} // namespace

TEST_F(RelPadraoTeste, PaginaPadraoEExportacoesNaPastaExportacoes)
{
    TfForRelTeste f;
    abre(f);
    ASSERT_TRUE(dialogos.erros.empty()) << dialogos.erros.front();
    EXPECT_EQ(f.cargas, 1);
    EXPECT_EQ(f.windowTitle(), "Relatório de Testes");
    const int paginas = f.frxPreview->pageCount();
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(f.PageE->text(), "1");
    EXPECT_EQ(f.OfNL->text(), QString("de %1").arg(paginas));
    EXPECT_TRUE(fs::exists(home.path() / "Report" / "RelPadrao.json"));   // the shipped page, written once

    // The options in their order, the exports in their group.
    std::vector<QString> opcoes, exportar;
    for (auto* i : f.nbgOpcoes->Itens()) opcoes.push_back(i->Caption());
    for (auto* i : f.nbgExp->Itens()) exportar.push_back(i->Caption());
    EXPECT_EQ(opcoes, (std::vector<QString>{"Atualizar", "Imprimir", "Tela Cheia", "Email", "Expandir", "Comprimir",
                                            "Ampliar", "Reduzir", "Sair"}));
    EXPECT_EQ(exportar, (std::vector<QString>{"Arquivos PDF", "Arquivos XLS", "Arquivos DOC", "Arquivos HTML",
                                              "Arquivos CSV", "Arquivos JPEG"}));
    auto naBarra = [&f](QWidget* botao) {
        for (auto* a : f.ToolBar->actions())
            if (f.ToolBar->widgetForAction(a) == botao) return a->isVisible();
        return false;
    };
    EXPECT_FALSE(naBarra(f.EmailB));
    EXPECT_TRUE(naBarra(f.PdfB));
    EXPECT_TRUE(naBarra(f.FindB));

    // Each export: its dialog proposes caption + extension in Exportacoes; the files written.
    struct Caso {
        TNavBarItem* item;
        std::string proposto;
        std::vector<std::string> gravados;
    };
    std::vector<std::string> jpegs;
    for (int i = 1; i <= paginas; ++i) jpegs.push_back("Relatório de Testes_" + std::to_string(i) + ".jpg");
    const Caso casos[] = {
        {f.nbiExpPdf, "Relatório de Testes.pdf", {"Relatório de Testes.pdf"}},
        {f.nbiExpXls, "Relatório de Testes.xlsx", {"Relatório de Testes.xlsx"}},
        {f.nbiExpDoc, "Relatório de Testes.docx", {"Relatório de Testes.docx"}},
        {f.nbiExpHtml, "Relatório de Testes.html", {"Relatório de Testes.html"}},
        {f.nbiExpCsv, "Relatório de Testes.csv", {"Relatório de Testes.csv"}},
        {f.nbiExpJPeg, "Relatório de Testes.jpg", jpegs},
    };
    QString proposto;
    dialogos.aoExibir = [&proposto](QDialog& d) {
        auto* dlg = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(dlg, nullptr);
        proposto = dlg->selectedFiles().value(0);
        d.accept();   // QFileDialog::accept takes the selected file
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proposto);
        proposto.clear();
        c.item->Click();
        EXPECT_EQ(proposto.toStdString(), (exportacoes() / c.proposto).string());
        for (const auto& g : c.gravados) EXPECT_GT(fs::file_size(exportacoes() / g), 0u) << g;
    }
    EXPECT_TRUE(dialogos.erros.empty());
    EXPECT_TRUE(f.MostraDialogoImpressao);

    // The PDF: the title and the column header on every page, every row once, "Pagina N de M" at each foot.
    const auto texto = paginasPdf(exportacoes() / "Relatório de Testes.pdf");
    ASSERT_EQ(static_cast<int>(texto.size()), paginas);
    size_t linhas = 0;
    for (int i = 0; i < paginas; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NE(texto[i].find("Relatório de Testes"), std::string::npos);
        EXPECT_NE(texto[i].find("Descrição do item"), std::string::npos);
        EXPECT_NE(texto[i].find("Valor total"), std::string::npos);
        EXPECT_NE(texto[i].find("Pagina " + std::to_string(i + 1) + " de " + std::to_string(paginas)),
                  std::string::npos);
        EXPECT_NE(texto[i].find(QDate::currentDate().toString("dd/MM/yyyy").toStdString()), std::string::npos);
        linhas += ocorrencias(texto[i], "Item ");
    }
    EXPECT_EQ(linhas, 200u);
    EXPECT_NE(texto.front().find("Item 001"), std::string::npos);
    EXPECT_NE(texto.back().find("Item 200"), std::string::npos);
    EXPECT_NE(texto.back().find("R$ 2.100,00"), std::string::npos);

    // CSV: ";" between the fields.
    const std::string csv = trandor::test::readFile(exportacoes() / "Relatório de Testes.csv");
    EXPECT_NE(csv.find("Item 137;"), std::string::npos);

    // An existing file is replaced only when the user agrees.
    const auto antes = fs::last_write_time(exportacoes() / "Relatório de Testes.csv");
    dialogos.caixas.clear();
    dialogos.respostas = {mrNo};
    f.nbiExpCsv->Click();
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, "O arquivo \"Relatório de Testes.csv\" já existe. Deseja substituí-lo?");
    EXPECT_EQ(fs::last_write_time(exportacoes() / "Relatório de Testes.csv"), antes);

    // "Atualizar" loads again.
    f.nbiAtualizar->Click();
    EXPECT_EQ(f.cargas, 2);
    EXPECT_EQ(f.frxPreview->pageCount(), paginas);
}

TEST_F(RelPadraoTeste, NavegacaoEPassosDeZoom)
{
    TfForRelTeste f;
    abre(f);
    const int n = f.frxPreview->pageCount();
    ASSERT_GE(n, 3);

    // Page buttons and the page editor (Enter; a text that is not a number keeps the page).
    struct Passo {
        std::function<void()> acao;
        int pagina;
    };
    auto digita = [&](const QString& t) {
        return [&f, t] {
            f.PageE->setFocus();
            f.PageE->setText(t);
            QTest::keyClick(f.PageE, Qt::Key_Return);
        };
    };
    const Passo passos[] = {
        {[&] { f.LastB->click(); }, n},          {[&] { f.PriorB->click(); }, n - 1},
        {[&] { f.FirstB->click(); }, 1},         {[&] { f.PriorB->click(); }, 1},
        {[&] { f.NextB->click(); }, 2},          {digita("3"), 3},
        {digita("abc"), 3},                      {digita("999"), n},
    };
    for (size_t i = 0; i < std::size(passos); ++i) {
        SCOPED_TRACE(i);
        passos[i].acao();
        EXPECT_EQ(f.frxPreview->currentPage(), passos[i].pagina);
        EXPECT_EQ(f.PageE->text(), QString::number(passos[i].pagina));
        EXPECT_EQ(f.OfNL->text(), QString("de %1").arg(n));
    }
    EXPECT_TRUE(dialogos.erros.empty());

    // "Ampliar" from 100%: 125% ... 325%, then the limit box and nothing more.
    EXPECT_EQ(f.ZoomCB->currentText(), "100%");
    for (int pct = 125; pct <= 325; pct += 25) {
        f.nbiAmpliar->Click();
        EXPECT_EQ(f.ZoomCB->currentText(), QString("%1%").arg(pct));
    }
    EXPECT_TRUE(dialogos.caixas.empty());
    f.ZoomPlusB->click();
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, "Ampliação Máxima Atingida.");
    EXPECT_DOUBLE_EQ(f.frxPreview->zoom(), 3.25);

    // "Reduzir" down to 25%, then its limit box.
    for (int pct = 300; pct >= 25; pct -= 25) {
        f.ZoomMinusB->click();
        EXPECT_EQ(f.ZoomCB->currentText(), QString("%1%").arg(pct));
    }
    f.nbiReduzir->Click();
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_EQ(dialogos.caixas[1].texto, "Redução Mínima Atingida.");
    EXPECT_DOUBLE_EQ(f.frxPreview->zoom(), 0.25);

    // The combo: a typed value with its blank, then the whole page; the page stays.
    f.frxPreview->setCurrentPage(2);
    f.ZoomCB->setFocus();
    f.ZoomCB->setEditText("80 %");
    QTest::keyClick(f.ZoomCB, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.frxPreview->zoom(), 0.8);
    EXPECT_EQ(f.ZoomCB->currentText(), "80%");
    EXPECT_EQ(f.frxPreview->currentPage(), 2);
    f.ZoomCB->setCurrentIndex(7);
    f.ZoomCBClick();
    EXPECT_EQ(f.frxPreview->zoomMode(), pr::ReportPreview::ZoomMode::WholePage);
    EXPECT_EQ(f.frxPreview->currentPage(), 2);
    EXPECT_EQ(f.ZoomCB->currentText(), QString("%1%").arg(std::lround(f.frxPreview->zoom() * 100)));

    // Outline and thumbnails exactly while their buttons are down, one entry per page.
    EXPECT_FALSE(f.Thumbnails->isVisible());
    EXPECT_FALSE(f.Outline->isVisible());
    f.ThumbB->click();
    f.OutlineB->click();
    EXPECT_TRUE(f.Thumbnails->isVisible());
    EXPECT_TRUE(f.Outline->isVisible());
    EXPECT_EQ(f.Thumbnails->count(), n);
    EXPECT_EQ(f.Outline->count(), n);
    f.ThumbB->click();
    f.OutlineB->click();
    EXPECT_FALSE(f.Thumbnails->isVisible());
    EXPECT_FALSE(f.Outline->isVisible());

    // Find: the row's page is shown.
    dialogos.aoExibir = [](QDialog& d) {
        d.findChild<QLineEdit*>("FindE")->setText("Item 199");
        d.accept();
    };
    f.FindB->click();
    EXPECT_EQ(f.frxPreview->currentPage(), n);
}

TEST_F(RelPadraoTeste, EmailGravaOPdfDaEmpresaEAvisaQueNaoEnvia)
{
    // Without a working company nothing is exported.
    {
        TfForRelTeste f;
        abre(f);
        f.nbiEmail->Click();
        ASSERT_FALSE(dialogos.caixas.empty());
        EXPECT_EQ(dialogos.ultimaCaixa(), "Não foi possível exportar arquivo de email");
        EXPECT_FALSE(fs::exists(exportacoes()) && !fs::is_empty(exportacoes()));
    }

    // The working company on the real server, with its address.
    trandor::test::ServidorTeste srv;
    {
        auto banco = srv.banco();
        platform::firebird::Transaction tx(*banco);
        platform::firebird::Query(tx, "INSERT INTO EMPRESAS (EMPRESAS_ID, ID_INTERNO, NOME, CNPJ, INSCESTADUAL, LOGOTIPO) "
                                      "VALUES (1, 1, 'Transportes Rodovia Sul Ltda', '12345678000195', '123456789', "
                                      "x'" + std::string(kLogoPng) + "')")
            .execute();
        platform::firebird::Query(tx, "INSERT INTO ENDERECO (ENDERECO_ID, EMPRESAS_ID, CEP, LOGRADOURO, NUMERO, "
                                      "COMPLEMENTO, BAIRRO) VALUES (1, 1, '90010000', 'Rua dos Andradas', '1234', "
                                      "'Sala 5', 'Centro')")
            .execute();
        tx.commit();
    }
    trandor::client::teste::ApontaClienteAo(srv);
    EmpresaId = 1;
    TfDmEmpresas dm;
    fDmEmpresas = &dm;
    struct Limpa {
        ~Limpa()
        {
            fDmEmpresas = nullptr;
            EmpresaId = 0;
            URLServidor.clear();
        }
    } limpa;

    // While the user is told it cannot be sent, the PDF with the company's header is there.
    class Dialogos : public trandor::client::test::DialogosTeste {
    public:
        fs::path pdf;
        std::vector<std::string> texto;
        std::vector<int> figuras;
        int Mensagem(const std::string& t, TTipoMensagem tipo, unsigned b, int a, int p) override
        {
            if (fs::exists(pdf)) {
                texto = paginasPdf(pdf);
                figuras = figurasPorPagina(pdf, static_cast<int>(texto.size()));
            }
            return DialogosTeste::Mensagem(t, tipo, b, a, p);
        }
    } dlg;
    const fs::path pdf =
        exportacoes() / ("Relatório de Testes_" + QDate::currentDate().toString("ddMMyyyy").toStdString() + ".pdf");
    dlg.pdf = pdf;

    TfForRelTeste f;
    abre(f);
    ASSERT_TRUE(dlg.erros.empty()) << dlg.erros.front();
    EXPECT_EQ(f.NomeArquivoEmail(), pdf.filename().string());
    EXPECT_EQ(f.CaminhoArquivoEmail(), pdf);
    f.MostraDialogoImpressao = true;
    f.nbiEmail->Click();
    ASSERT_EQ(dlg.caixas.size(), 1u);
    EXPECT_EQ(dlg.caixas[0].texto, "Não foi possível enviar o e-mail: o envio de e-mails ainda não está disponível.");
    EXPECT_TRUE(dlg.erros.empty());
    ASSERT_EQ(static_cast<int>(dlg.texto.size()), f.frxPreview->pageCount());
    const auto& p1 = dlg.texto.front();
    for (const char* s : {"Transportes Rodovia Sul Ltda", "CEP: 90010000",
                          "Endereço : Rua dos Andradas, 1234 - Sala 5 Centro", "CNPJ : 12345678000195",
                          "Inscrição Estadual : 123456789", "Relatório de Testes", "Item 001"})
        EXPECT_NE(p1.find(s), std::string::npos) << s;
    // The logo on every page (the page frame and fills are no pictures).
    EXPECT_EQ(dlg.figuras, std::vector<int>(dlg.texto.size(), 1));
    EXPECT_FALSE(fs::exists(pdf));              // gone when the message is closed
    EXPECT_FALSE(f.MostraDialogoImpressao);     // printing goes on without the dialog
}

TEST_F(RelPadraoTeste, ErroNoModeloEhRelatadoSemDerrubarATela)
{
    // A column over a field the table does not have: reported naming the object, no pages.
    {
        TfForRelTeste f("VALOR_INEXISTENTE");
        abre(f);
        ASSERT_EQ(dialogos.erros.size(), 1u);
        EXPECT_NE(dialogos.erros[0].find("Memo_VALOR_INEXISTENTE"), std::string::npos) << dialogos.erros[0];
        EXPECT_EQ(f.frxPreview->pageCount(), 0);
        EXPECT_EQ(f.PageE->text(), "0");
        // The options keep working on the empty report.
        f.nbiAmpliar->Click();
        f.NextB->click();
        EXPECT_EQ(f.ZoomCB->currentText(), "125%");
        EXPECT_EQ(dialogos.erros.size(), 1u);
    }

    // The page file damaged on disk: "Atualizar" reports it and the screen stays.
    dialogos.erros.clear();
    TfForRelTeste f;
    abre(f);
    ASSERT_TRUE(dialogos.erros.empty());
    const int paginas = f.frxPreview->pageCount();
    trandor::test::writeFile(home.path() / "Report" / "RelPadrao.json", "{ \"bands\": [ { \"type\": ");
    f.nbiAtualizar->Click();
    ASSERT_EQ(dialogos.erros.size(), 1u);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.frxPreview->pageCount(), paginas);   // the last good report stays on screen
}
