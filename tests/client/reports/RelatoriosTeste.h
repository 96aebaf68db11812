// Fixture of the report screens' tests: one real server for the test program
// (the server tests' helpers seed it over REST and SQL), the client pointed
// at it with a fresh company of each test, a temp home with its Report
// folder, the period frames' today fixed, and the PDF of a screen read back.
#pragma once
#include "tests/client/shell/ClienteNoServidor.h"
#include "tests/support/Pdf.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/reports/uForRelGerencial.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "platform/report/ReportOutput.h"
#include "tests/client/framework/DialogosTeste.h"
#include "tests/server/services/ApoioCTe.h"
#include "tests/server/services/ApoioFinanceiro.h"

#include <QApplication>
#include <QImage>
#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

namespace trandor::client::test {

// `Base`: the server tests' helpers of the area being seeded.
template <class Base>
class RelatoriosTeste : public Base {
protected:
    void SetUp() override
    {
        exeAntes_ = ExeDiretorio;
        reportAntes_ = DirReport;
        ExeDiretorio = home_.path();
        DirReport = home_.path() / "Report";
        InstalaTrataErroCliente();
        trandor::client::teste::ApontaClienteAo(*Base::srv_);
        emp_ = Base::novaEmpresa();
        EmpresaId = static_cast<int>(emp_);
        fDmEmpresas = new TfDmEmpresas;
        TfFrDataIniFin::SetHoje([] { return QDate(2027, 1, 31); });
    }
    void TearDown() override
    {
        TfFrDataIniFin::SetHoje({});
        delete fDmEmpresas;
        fDmEmpresas = nullptr;
        EmpresaId = 0;
        URLServidor.clear();
        SetTrataErroHandler({});
        ExeDiretorio = exeAntes_;
        DirReport = reportAntes_;
    }

    // Shows the screen (which loads and prepares it), expands the groups and
    // writes its PDF; answers the text of each page (pdftotext -layout).
    std::vector<std::string> imprime(TfForRelGerencial& f, const std::string& nome)
    {
        f.show();
        QApplication::processEvents();
        f.nbiExpandirClick();
        pdf_ = home_.path() / (nome + ".pdf");
        platform::report::exportPdf(f.Report->prepared(), pdf_);
        if (const char* dir = std::getenv("TRANDOR_RELATORIOS")) {
            // For review: the PDF and the screen with its filters.
            std::filesystem::copy_file(pdf_, std::filesystem::path(dir) / (nome + ".pdf"),
                                       std::filesystem::copy_options::overwrite_existing);
            f.grab().save(QString::fromStdString((std::filesystem::path(dir) / (nome + ".png")).string()));
        }
        return paginas(pdf_);
    }
    // Prints the screen and checks its PDF: no error reported, every text of
    // `textos` there, none of `ausentes`, and the last page's footer
    // "Pagina N de N". Answers the whole text.
    std::string confere(TfForRelGerencial& f, const std::string& nome, const std::vector<std::string>& textos,
                        const std::vector<std::string>& ausentes = {})
    {
        dialogos.erros.clear();
        const auto pags = imprime(f, nome);
        EXPECT_TRUE(dialogos.erros.empty()) << (dialogos.erros.empty() ? "" : dialogos.erros.front());
        if (pags.empty()) {
            ADD_FAILURE() << "PDF sem páginas";
            return {};
        }
        const std::string texto = junta(pags);
        for (const auto& t : textos) EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
        for (const auto& t : ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << t << "\n" << texto;
        const std::string n = std::to_string(pags.size());
        EXPECT_NE(pags.back().find("Pagina " + n + " de " + n), std::string::npos) << pags.back();
        return texto;
    }
    static std::vector<std::string> paginas(const std::filesystem::path& pdf)
    {
        // The ligatures the PDF text may carry, as plain letters.
        std::vector<std::string> r = trandor::test::pdfPages(pdf);
        for (std::string& p : r)
            p = QString::fromStdString(p).replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl").toStdString();
        return r;
    }
    // Strongly coloured pixels of the first page (charts; the page itself is
    // black, white and a pale blue), rendered by pdftoppm.
    static int pixelsColoridos(const std::filesystem::path& pdf)
    {
        const auto png = pdf.parent_path() / "pagina";
        QProcess p;
        p.start("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(pdf.string()),
                             QString::fromStdString(png.string())});
        EXPECT_TRUE(p.waitForFinished(-1));
        QImage img(QString::fromStdString(png.string() + ".png"));
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y).hsvSaturation() > 120 && img.pixelColor(x, y).value() > 60) ++n;
        return n;
    }
    static std::string junta(const std::vector<std::string>& paginas)
    {
        std::string t;
        for (const auto& p : paginas) t += p;
        return t;
    }
    static size_t ocorrencias(const std::string& texto, const std::string& busca)
    {
        size_t n = 0;
        for (size_t p = texto.find(busca); p != std::string::npos; p = texto.find(busca, p + 1)) ++n;
        return n;
    }
    std::string e() const { return std::to_string(emp_); }

    int64_t emp_ = 0;
    trandor::test::TempDir home_{"trandor-relatorios"};
    DialogosTeste dialogos;
    std::filesystem::path pdf_;

private:
    std::filesystem::path exeAntes_, reportAntes_;
};

} // namespace trandor::client::test
