// TfForRelPadrao: the base of every report screen. It holds one report on
// the standard page (company header with logo and address block, the master
// band on "frDBDataset" with its column header reprinted on every page, the
// page footer "Pagina N de M"), the embedded preview with its toolbar, the
// options "Atualizar", "Imprimir", "Tela Cheia", "Email", "Expandir",
// "Comprimir", "Ampliar", "Reduzir", "Sair", and the exports to PDF, XLS, DOC,
// HTML, CSV and JPEG into the "Exportacoes" folder; an export (and the PDF of
// "Email") holds the report as it shows expanded.
//
// A report screen declares its columns (or changes the page in
// MontaModelo), binds frDataset to its own table in On_Create, and
// overrides CarregaEmpresa: inherited first, then it loads its data.
//
//     class TfForRelSaldos : public TfForRelPadrao {
//         TfForRelSaldos() { Criado(); }
//         void On_Create() override {
//             TfForRelPadrao::On_Create();
//             CriaMemTable(FDMemTableSaldos, "FDMemTableSaldos");
//             frDataset.DataSet = FDMemTableSaldos.get();
//             ColunasRelatorio = {{"CONTA", "Conta", 40}, {"SALDO", "Saldo", 30, ta_Direita, "%2.2m"}};
//         }
//         void Show() override { TfForRelPadrao::Show(); setWindowTitle(windowTitle() + "Saldos"); }
//         void CarregaEmpresa() override { TfForRelPadrao::CarregaEmpresa(); /* filters -> server -> table */ }
//     };
#pragma once
#include "client/framework/uForPnOpcoes.h"
#include "platform/dataset/Dataset.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace platform::report {
class ReportPreview;
}

namespace trandor::client {

// A dataset as the report knows it: the name the template uses and the table behind it.
struct TfrxDBDataset {
    std::string UserName;
    platform::dataset::Dataset* DataSet = nullptr;
};

// One column of the master band: the field, its caption in the column
// header, its width in millimetres, its alignment and display format.
struct TColunaRelatorio {
    std::string Campo;
    std::string Titulo;
    double Largura = 30;
    TAlinhamento Alinhamento = ta_Esquerda;
    std::string Formato;
};

class TfForRelPadrao : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForRelPadrao(QWidget* parent = nullptr);
    ~TfForRelPadrao() override;

    // The standard page's template file under the home folder's "Report".
    static constexpr const char* kModeloPadrao = "RelPadrao.json";
    // Zoom texts of the combo after the percentages.
    static constexpr const char* kLarguraPagina = "Largura da página";
    static constexpr const char* kPaginaInteira = "Página inteira";

    // ---- report and data
    std::unique_ptr<platform::report::Report> Report;
    TfrxDBDataset frDataset{"frDBDataset", nullptr};
    TfrxDBDataset frDataset_Emp{"frDBDataset_Emp", nullptr};
    // The report's table until a screen binds frDataset to its own.
    std::shared_ptr<platform::dataset::Dataset> qRelatorio;
    std::vector<TColunaRelatorio> ColunasRelatorio;
    // The print dialog shows before printing (switched on by the PDF export, off by the e-mail).
    bool MostraDialogoImpressao = true;

    // ---- screen
    QGroupBox* lcgPageOpcoes = nullptr;      // "Opções": the screen's filters
    QVBoxLayout* lcgPageOpcoesLayout = nullptr;
    QWidget* lcgPreview = nullptr;
    platform::report::ReportPreview* frxPreview = nullptr;
    QListWidget* Outline = nullptr;
    QListWidget* Thumbnails = nullptr;
    QGroupBox* lcgPageRodape = nullptr;      // "Outras Configurações" (hidden)
    QCheckBox* CbExibeMiniaturas = nullptr;
    QMenu* PopupMenu = nullptr;

    QToolBar* ToolBar = nullptr;
    QToolButton *PrintB = nullptr, *OpenB = nullptr, *SaveB = nullptr, *PdfB = nullptr, *EmailB = nullptr,
                *FindB = nullptr, *ZoomPlusB = nullptr, *ZoomMinusB = nullptr, *FullScreenBtn = nullptr,
                *OutlineB = nullptr, *ThumbB = nullptr, *PageSettingsB = nullptr, *DesignerB = nullptr,
                *FirstB = nullptr, *PriorB = nullptr, *NextB = nullptr, *LastB = nullptr,
                *HighlightEditableTB = nullptr, *CancelB = nullptr;
    QComboBox* ZoomCB = nullptr;
    QLabel* OfNL = nullptr;
    QLineEdit* PageE = nullptr;

    TNavBarItem *nbiAtualizar = nullptr, *nbiImprimir = nullptr, *nbiTelaCheia = nullptr, *nbiEmail = nullptr,
                *nbiExpandir = nullptr, *nbiComprimir = nullptr, *nbiAmpliar = nullptr, *nbiReduzir = nullptr;
    TNavBarGroup* nbgExp = nullptr;
    TNavBarItem *nbiExpPdf = nullptr, *nbiExpXls = nullptr, *nbiExpDoc = nullptr, *nbiExpHtml = nullptr,
                *nbiExpCsv = nullptr, *nbiExpJPeg = nullptr;

    // The page to return to after a zoom change.
    int FSavedPageNo = 0;

    // ---- operations (the options, then the toolbar, then the loading hooks)
    virtual void nbiSairClick();
    virtual void nbiAtualizarClick();
    virtual void nbiImprimirClick();
    virtual void nbiTelaCheiaClick();
    virtual void nbiExpandirClick();
    virtual void nbiComprimirClick();
    virtual void nbiAmpliarClick();
    virtual void nbiReduzirClick();
    virtual void nbiExpPdfClick();
    virtual void nbiExpXlsClick();
    virtual void nbiExpDocClick();
    virtual void nbiExpHtmlClick();
    virtual void nbiExpCsvClick();
    virtual void nbiExpJPegClick();
    virtual void ZoomMinusBClick();
    virtual void ZoomCBClick();
    virtual void ZoomPlusBClick();
    virtual void FirstBClick();
    virtual void PriorBClick();
    virtual void NextBClick();
    virtual void LastBClick();
    virtual void PageEClick();
    virtual void PrintBClick();
    virtual void FindBClick();
    virtual void PdfBClick();
    virtual void OutlineBClick();
    virtual void ThumbBClick();
    virtual void nbiEmailClick();
    // The report's own queries; nothing here.
    virtual void ConsultaDados() {}
    // Loads the working company and binds "frDBDataset_Emp" to it. Report
    // screens call this first, then load their own data into frDataset.
    virtual void CarregaEmpresa();
    // Wait notice, CarregaEmpresa, then the report in the preview (also when
    // loading failed; the failure goes on to the caller afterwards).
    virtual void CarregaRelatorio();

    void On_Create() override;
    void Show() override;

    // The report prepared again from the standard page and shown in the preview.
    void MostraRelatorio();
    // Title of the report: the form's caption.
    void ReportBeforePrint(platform::report::ReportObject& obj);
    void frxPreviewPageChanged(int PageNo, int PageCount);
    void CbExibeMiniaturasClick();

    // Creates the table once (owned by the form) and names it.
    void CriaMemTable(std::shared_ptr<platform::dataset::Dataset>& MT, const std::string& Name);

    // caption + "_" + ddmmyyyy + ".pdf"; empty on error.
    std::string NomeArquivoEmail() const;
    // "Exportacoes" under the home folder + NomeArquivoEmail; empty on error.
    std::filesystem::path CaminhoArquivoEmail() const;

    // The page as loaded for the next preparation (the standard page, the
    // screen's columns, MontaModelo), for screens that want to look at it.
    nlohmann::json ModeloRelatorio();

protected:
    // Last changes to the page before it is loaded (groups, totals, more bands).
    virtual void MontaModelo(nlohmann::json& modelo) { (void)modelo; }
    // The screen's further datasets and variables, bound after the two of the
    // standard page and before every preparation.
    virtual void LigaRelatorio(platform::report::Report& rel) { (void)rel; }
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void LigaBotao(QToolButton* botao, std::function<void()> acao);
    void AplicaZoom(double fator);
    void AtualizaTextoZoom();
    void ExportaArquivo(const std::string& extensao, bool ignoraErros);
    // Runs `exporta` on the report prepared with its groups expanded, then
    // prepares it again as the preview showed it.
    void ExportaExpandido(const std::function<void()>& exporta);
    void AtualizaPaineis();
    // Opens the installed composer with the file attached (SetComposerEmail).
    void EnviaArquivoEmail(const std::filesystem::path& pdf, const std::string& assunto);

    std::shared_ptr<platform::dataset::Dataset> empresaVazia_;
    bool expandido_ = false;
};

// The standard page's template text as shipped with the program.
std::string ModeloRelPadraoEmbutido();
// The standard page's template file, written from the shipped text when missing.
std::filesystem::path ArquivoModeloRelPadrao();

// The e-mail composer the report screens open, installed by the program at
// start-up: Disponivel answers whether the working company has a mail
// account; Abre shows the composer with the file attached and the subject.
// Without one the e-mail action says that sending is not available.
struct TComposerEmail {
    std::function<bool()> Disponivel;
    std::function<void(const std::filesystem::path&, const std::string&)> Abre;
};
void SetComposerEmail(TComposerEmail composer);

} // namespace trandor::client
