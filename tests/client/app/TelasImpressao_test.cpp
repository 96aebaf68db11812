// The clerk's day, the main-window walk continued: every print preview (the
// DACTE after the emission's documents are on the lists, the DAMDFE and its
// closing event, the correction letter) opens within the office screen with
// the toolbar that prints and exports; every sub-record editor of the MDF-e,
// opened and opened again, fits the screen; the quick CT-e's values page keeps
// its buttons in view; the CT-e values report leaves its preview the room.
//
// With TRANDOR_CAPTURAS=<folder> each window is also saved there as a PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/framework/uForListPadrao.h"
#include "client/shell/uForPrincipal.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewWindow.h"
#include "tests/client/app/DiaDeTrabalho.h"
#include "tests/client/shell/CapturaTelas.h"
#include "tests/support/Pdf.h"

namespace trandor::client::teste {
namespace {

namespace fs = std::filesystem;

struct PreviaVista {
    std::string titulo;
    QRect moldura;
    bool cabe = false;
    bool temBarra = false;
    fs::path impresso, exportado;
};

std::string Descreve(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "×" +
           std::to_string(r.height());
}

class TelasImpressao : public DiaDeTrabalho {
protected:
    // Answers the windows a print opens: the preview is looked at, printed
    // to a file through the print dialog (Ctrl+P) and exported to PDF through
    // the file dialog, then closed.
    int imprime(QDialog& d, const std::string& nome)
    {
        if (auto* previa = qobject_cast<platform::report::ReportPreviewWindow*>(&d)) {
            previa->show();
            QApplication::processEvents();
            PreviaVista v{previa->windowTitle().toStdString(), previa->frameGeometry(), cabeNaTela(*previa)};
            v.temBarra = true;
            for (const char* b : {"PrintB", "PdfB", "ExportB", "FindB", "ZoomPlusB", "ZoomMinusB", "NextB", "LastB"})
                v.temBarra = v.temBarra && previa->findChild<QToolButton*>(b) != nullptr;
            captura(*previa, nome + "_previa");
            const fs::path pasta = S().home.path() / "impressoes";
            fs::create_directories(pasta);
            v.impresso = pasta / (nome + "_impresso.pdf");
            v.exportado = pasta / (nome + "_exportado.pdf");
            saidaImpressao_ = v.impresso;
            saidaExportacao_ = v.exportado;
            QTest::keyClick(previa->preview(), Qt::Key_P, Qt::ControlModifier);
            previa->findChild<QToolButton*>("PdfB")->click();
            previas_.push_back(v);
            previa->hide();
            return int(QDialog::Rejected);
        }
        if (auto* p = qobject_cast<QPrintDialog*>(&d)) {
            p->printer()->setOutputFormat(QPrinter::PdfFormat);
            p->printer()->setOutputFileName(QString::fromStdString(saidaImpressao_.string()));
            return int(QDialog::Accepted);
        }
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->selectFile(QString::fromStdString(saidaExportacao_.string()));
            return int(QDialog::Accepted);
        }
        return S().roteiro.exibe(d);
    }

    // Opens the list of the command and clicks, on its first row, each item named.
    void imprimeDaLista(const std::string& acao, const std::vector<const char*>& itens)
    {
        TDialogosTeste& dialogos = S().dialogos;
        int nivel = 0;
        dialogos.aoExibirForm = [&](QDialog& d) {
            if (nivel > 0 || !dynamic_cast<TfForListPadrao*>(&d))
                return imprime(d, acao + "_" + std::to_string(previas_.size()));
            ++nivel;
            d.show();
            QApplication::processEvents();
            ClicaLinha(Grade(d), 0);
            for (const char* item : itens) {
                SCOPED_TRACE(item);
                auto* b = d.findChild<QToolButton*>(item);
                EXPECT_NE(b, nullptr);
                if (!b)
                    continue;
                EXPECT_TRUE(b->isEnabled());
                const size_t antes = previas_.size();
                b->click();
                QApplication::processEvents();
                EXPECT_EQ(previas_.size(), antes + 1) << "nenhuma prévia; " << mensagensDesde(0);
            }
            d.hide();
            --nivel;
            return int(QDialog::Rejected);
        };
        comando(acao);
        dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    }

    std::vector<PreviaVista> previas_;
    fs::path saidaImpressao_, saidaExportacao_;
};

TEST_F(TelasImpressao, CadaPreviaDeImpressaoCabeNaTelaImprimeEExporta)
{
    PRECISA(mdfe);
    PRECISA(cartaCorrecao);
    imprimeDaLista("ActListCTe", {"nbiImpDacte"});
    imprimeDaLista("ActListMDFe", {"nbiImpDamdfe", "nbiImpEvento"});
    imprimeDaLista("ActListCTe_Carta_Correcao", {"nbiImpEvento"});
    ASSERT_EQ(previas_.size(), 4u) << mensagensDesde(0);
    for (const auto& v : previas_) {
        SCOPED_TRACE(v.titulo);
        EXPECT_TRUE(v.cabe) << Descreve(v.moldura);
        EXPECT_TRUE(v.temBarra);
        for (const fs::path& pdf : {v.impresso, v.exportado}) {
            ASSERT_TRUE(fs::exists(pdf)) << pdf;
            EXPECT_GE(trandor::test::pdfPageCount(pdf), 1) << pdf;
        }
    }
    EXPECT_NE(trandor::test::pdfText(previas_[0].impresso).find("DACTE"), std::string::npos);
    EXPECT_NE(trandor::test::pdfText(previas_[1].exportado).find("DAMDFE"), std::string::npos);
}

// Every sub-record editor the MDF-e's lists open, twice (the second time
// where the first was left), fits the screen.
TEST_F(TelasImpressao, CadaEditorFilhoDoMDFeCabeNaTelaAoAbrirEAoReabrir)
{
    PRECISA(mdfe);
    TDialogosTeste& dialogos = S().dialogos;
    std::vector<TTelaVista> vistas;
    int nivel = 0;
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        vistas.push_back({std::to_string(nivel), d.windowTitle().toStdString(), d.metaObject()->className(),
                          d.frameGeometry(), cabeNaTela(d)});
        captura(d, "mdfe_filho_" + std::to_string(vistas.size()));
        if (nivel < 2) {
            ++nivel;
            std::vector<QToolButton*> incluir;
            for (QToolButton* b : d.findChildren<QToolButton*>("nbiInc"))
                if (b->window() == &d)
                    incluir.push_back(b);
            // The edit screen's lists are on its tabs: every page shown in turn.
            std::vector<QTabWidget*> abas;
            for (QTabWidget* t : d.findChildren<QTabWidget*>())
                if (t->window() == &d)
                    abas.push_back(t);
            if (nivel == 1 && dynamic_cast<TfForListPadrao*>(&d)) {
                for (QToolButton* b : incluir)
                    if (b->isVisible() && b->isEnabled()) {
                        b->click();
                        break;
                    }
            } else {
                for (QToolButton* b : incluir) {
                    for (QTabWidget* t : abas)
                        for (int i = 0; i < t->count() && !b->isVisible(); ++i)
                            t->setCurrentIndex(i);
                    for (int vez = 0; vez < 2 && b->isVisible() && b->isEnabled(); ++vez) {
                        b->click();
                        QApplication::processEvents();
                    }
                }
            }
            --nivel;
        }
        d.hide();
        return int(QDialog::Rejected);
    };
    comando("ActListMDFe");
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    size_t filhos = 0;
    for (const auto& v : vistas) {
        if (v.nome == "2")
            ++filhos;
        EXPECT_TRUE(v.cabe) << v.classe << " \"" << v.titulo << "\" em " << Descreve(v.moldura);
    }
    EXPECT_GE(filhos, 12u) << "editores vistos: " << filhos;
}

// The quick CT-e's values page: its buttons in view without scrolling.
TEST_F(TelasImpressao, CTeRapidoMostraOsBotoesEmCadaPagina)
{
    PRECISA(cteDigitado);
    TDialogosTeste& dialogos = S().dialogos;
    std::vector<std::string> cortados;
    int paginas = 0;
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        if (auto* lista = dynamic_cast<TfForListPadrao*>(&d)) {
            if (auto* b = lista->findChild<QToolButton*>("nbiIncRapid"))
                b->click();
            d.hide();
            return int(QDialog::Rejected);
        }
        EXPECT_TRUE(cabeNaTela(d)) << Descreve(d.frameGeometry());
        auto* paginasWz = d.findChild<QTabWidget*>("WzCTe");
        if (!paginasWz) {
            d.hide();
            return int(QDialog::Rejected);
        }
        for (int i = 0; i < paginasWz->count(); ++i) {
            paginasWz->setCurrentIndex(i);
            QApplication::processEvents();
            ++paginas;
            captura(d, "cte_rapido_" + std::to_string(i));
            for (QPushButton* b : d.findChildren<QPushButton*>()) {
                if (!b->isVisible() || b->parentWidget()->objectName() == "PageDocumentos")
                    continue;
                const QString t = b->text();
                if (t != "&Voltar" && t != "&Próximo" && t != "&Cancelar" && t != "&Gravar")
                    continue;
                // The whole button is drawn: nothing of it clipped by the scrolling area.
                if (b->visibleRegion().boundingRect() != b->rect())
                    cortados.push_back("página " + std::to_string(i + 1) + ": " + t.toStdString());
            }
        }
        d.hide();
        return int(QDialog::Rejected);
    };
    comando("ActListCTe");
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    EXPECT_EQ(paginas, 4);
    EXPECT_TRUE(cortados.empty()) << cortados.front();
}

// The CT-e values report: within the screen, its preview as tall as half the screen at least.
TEST_F(TelasImpressao, RelatorioDeValoresDoCTeDeixaAPreviaAltura)
{
    PRECISA(empresa);
    QAction* acao = fForPrincipal->findChild<QAction*>("ActRelCTe_Valores");
    ASSERT_NE(acao, nullptr);
    ASSERT_TRUE(acao->isEnabled());
    TDialogosTeste& dialogos = S().dialogos;
    int altura = 0;
    bool cabe = false;
    QRect moldura;
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        QApplication::processEvents();
        cabe = cabeNaTela(d);
        moldura = d.frameGeometry();
        if (auto* p = d.findChild<platform::report::ReportPreview*>("frxPreview"))
            altura = p->visibleRegion().boundingRect().height();
        captura(d, "relatorio_cte_valores");
        d.hide();
        return int(QDialog::Rejected);
    };
    // The ribbon's report menu item, as the main-window walk triggers it.
    acao->trigger();
    QApplication::processEvents();
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    EXPECT_TRUE(cabe) << Descreve(moldura);
    EXPECT_GE(altura, 768 / 2) << "a prévia tem " << altura << " px de altura";
}

} // namespace
} // namespace trandor::client::teste
