/*
 * Builds a report window with filters, a print preview with side panels, a toolbar, an options
 * panel, exports and e-mail. Showing it queues CarregaRelatorio, which loads the company record
 * and hands over to MostraRelatorio; that merges the JSON template with ColunasRelatorio, binds
 * the datasets, prepares the report and refreshes the preview. Report->prepared() is the shared
 * result that the preview, printing, exports and mail read, so a change of data or of expandido_
 * takes effect once MostraRelatorio has run again. Exports and mail go through ExportaExpandido,
 * which expands the report for the write and then restores it. The toolbar and popup menu mostly
 * forward to the same handlers as the options panel.
 */
#include "client/framework/uForRelPadrao.h"

#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "platform/report/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace trandor::client {

namespace fs = std::filesystem;
namespace pd = platform::dataset;
namespace pr = platform::report;

namespace {

constexpr double kZoomMinimo = 0.25;
constexpr double kZoomMaximo = 3.25;   // the furthest "Ampliar" goes
constexpr double kEps = 1e-9;

// A caption used as a file name: no folder separators or control characters.
std::string NomeDeArquivo(const QString& caption)
{
    // The title "A/B" gives "A_B". The cast to unsigned char matters because the text is UTF-8:
    // where char is signed, the bytes of an accented letter are negative and would pass the "<
    // 0x20" test, turning "ó" into two underscores.
    std::string s = caption.toStdString();
    for (auto& c : s)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    return s;
}

const char* Alinhamento(TAlinhamento a)
{
    switch (a) {
    case ta_Centro: return "center";
    case ta_Direita: return "right";
    default: return "left";
    }
}

nlohmann::json* BandaPorNome(nlohmann::json& bandas, const std::string& nome)
{
    // The checks keep json::value() from throwing on a template without a band list or with
    // entries that are not objects. The result points into the caller's json, so it is valid while
    // that array is not resized; with duplicate names the first band wins.
    if (!bandas.is_array()) return nullptr;
    for (auto& b : bandas)
        if (b.is_object() && b.value("name", std::string()) == nome) return &b;
    return nullptr;
}

// An operation for a Qt signal: an exception never leaves the slot.
auto Protegido(std::function<void()> acao)
{
    // The action is moved into the returned closure, so the connection owns it and it may outlive
    // the caller's variable.
    return [acao = std::move(acao)] { ExecutaProtegido(acao); };
}

// The PDF's information: the report's caption, the working company, the program.
pr::PdfInfo InfoPdf(const QString& titulo)
{
    pr::PdfInfo info;
    info.title = titulo.toStdString();
    info.author = EmpresaNome;
    info.creator = "Trandor";
    return info;
}

fs::path PastaReport()
{
    // DirReport wins when it is set; otherwise the folder sits beside the program. MostraRelatorio
    // also passes this folder to loadFromJson, so the template and that base folder stay the same
    // place.
    if (!DirReport.empty()) return DirReport;
    if (ExeDiretorio.empty()) throw std::runtime_error("pasta do programa não definida");
    return ExeDiretorio / "Report";
}

} // namespace

std::string ModeloRelPadraoEmbutido()
{
    QFile f(":/report/RelPadrao.json");
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("modelo padrão de relatório ausente do programa");
    return f.readAll().toStdString();
}

fs::path ArquivoModeloRelPadrao()
{
    // The embedded template is written when no file exists yet. A file already on disk is left
    // alone, so edits made there survive, and a change to the embedded template does not reach a
    // machine that has its own copy.
    fs::path arquivo = PastaReport() / TfForRelPadrao::kModeloPadrao;
    if (!fs::exists(arquivo)) {
        fs::create_directories(arquivo.parent_path());
        std::ofstream out(arquivo, std::ios::binary);
        out << ModeloRelPadraoEmbutido();
        // Also covers a file that could not be opened, because writing to an unopened stream sets
        // its fail state.
        if (!out) throw std::runtime_error("não foi possível gravar " + arquivo.string());
    }
    return arquivo;
}

TfForRelPadrao::TfForRelPadrao(QWidget* parent) : TfForPnOpcoes(parent)
{
    resize(1000, 700);
    Report = std::make_unique<pr::Report>();
    qRelatorio = std::make_shared<pd::Dataset>("qRelatorio");
    // A raw pointer into the shared dataset: code that puts another object in qRelatorio must
    // update frDataset.DataSet too, or the report goes on reading the old address. MostraRelatorio
    // falls back to qRelatorio only when this pointer is null.
    frDataset.DataSet = qRelatorio.get();

    // The company's fields the header reads, empty until a company loads.
    empresaVazia_ = std::make_shared<pd::Dataset>("Empresa");
    for (const char* campo : {"NOME", "E_CEP", "E_LOGRADOURO", "E_NUMERO", "E_COMPLEMENTO", "E_BAIRRO",
                              "E_NOME_MUNICIPIO", "E_UF", "E_NOME_PAIS", "CNPJ", "INSCESTADUAL"})
        empresaVazia_->addField({campo, pd::FieldKind::String});
    // MostraRelatorio binds this dataset when no company is loaded, so the header's field names
    // still resolve. A company field added to the header template belongs in this list as well.
    empresaVazia_->addField({"LOGOTIPO", pd::FieldKind::Blob});
    empresaVazia_->open();

    // "Opções": the screen's filters, collapsible.
    lcgPageOpcoes = new QGroupBox("Opções", this);
    lcgPageOpcoes->setObjectName("lcgPageOpcoes");
    lcgPageOpcoes->setCheckable(true);
    lcgPageOpcoes->setChecked(true);
    auto* opcoesLay = new QVBoxLayout(lcgPageOpcoes);
    // The filters live in one inner widget so that the group's check mark can hide them together
    // while the group's title stays visible for opening it again.
    auto* opcoesConteudo = new QWidget(lcgPageOpcoes);
    opcoesLay->addWidget(opcoesConteudo);
    lcgPageOpcoesLayout = new QVBoxLayout(opcoesConteudo);
    lcgPageOpcoesLayout->setContentsMargins(0, 0, 0, 0);
    connect(lcgPageOpcoes, &QGroupBox::toggled, opcoesConteudo, &QWidget::setVisible);

    // The preview with its side panels and the toolbar under it.
    lcgPreview = new QWidget(this);
    lcgPreview->setObjectName("lcgPreview");
    auto* previewLay = new QVBoxLayout(lcgPreview);
    previewLay->setContentsMargins(0, 0, 0, 0);
    auto* meio = new QHBoxLayout();
    Outline = new QListWidget(lcgPreview);
    Outline->setObjectName("Outline");
    Outline->setMaximumWidth(160);
    Thumbnails = new QListWidget(lcgPreview);
    Thumbnails->setObjectName("Thumbnails");
    Thumbnails->setViewMode(QListView::IconMode);
    Thumbnails->setFlow(QListView::TopToBottom);
    Thumbnails->setIconSize(QSize(96, 136));
    Thumbnails->setMaximumWidth(140);
    frxPreview = new pr::ReportPreview(lcgPreview);
    frxPreview->setObjectName("frxPreview");
    // Set once, here. Later code calls just refresh(), so the preview relies on prepared()
    // remaining the same object through each prepare(), and on Report not being replaced.
    frxPreview->setReport(&Report->prepared());
    meio->addWidget(Outline);
    meio->addWidget(Thumbnails);
    meio->addWidget(frxPreview, 1);
    previewLay->addLayout(meio, 1);

    ToolBar = new QToolBar(lcgPreview);
    ToolBar->setObjectName("ToolBar");
    previewLay->addWidget(ToolBar);
    // Creates the button, stores it in the member passed by reference and appends it to the
    // toolbar, so the order of the calls below is the order on screen. The object name is the
    // member's own name.
    auto botao = [this](QToolButton*& b, const char* nome, const QString& texto, QStyle::StandardPixmap icone) {
        b = new QToolButton(ToolBar);
        b->setObjectName(nome);
        b->setText(texto);
        b->setToolTip(texto);
        // SP_CustomBase serves as the "no icon" mark; such a button shows its text instead.
        if (icone != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(icone));
        b->setAutoRaise(true);
        ToolBar->addWidget(b);
    };
    const auto semIcone = QStyle::SP_CustomBase;
    botao(PrintB, "PrintB", "Imprimir", semIcone);
    botao(OpenB, "OpenB", "Abrir", QStyle::SP_DialogOpenButton);
    botao(SaveB, "SaveB", "Salvar", QStyle::SP_DialogSaveButton);
    botao(PdfB, "PdfB", "Exportar para PDF", semIcone);
    botao(EmailB, "EmailB", "Enviar por e-mail", semIcone);
    botao(FindB, "FindB", "Localizar", semIcone);
    ToolBar->addSeparator();
    botao(ZoomPlusB, "ZoomPlusB", "Ampliar", semIcone);
    ZoomCB = new QComboBox(ToolBar);
    ZoomCB->setObjectName("ZoomCB");
    ZoomCB->setEditable(true);
    // Without NoInsert, each zoom typed and confirmed with Enter would be added to the list.
    ZoomCB->setInsertPolicy(QComboBox::NoInsert);
    ZoomCB->addItems({"25%", "50%", "75%", "100%", "150%", "200%", kLarguraPagina, kPaginaInteira});
    ToolBar->addWidget(ZoomCB);
    botao(ZoomMinusB, "ZoomMinusB", "Reduzir", semIcone);
    botao(FullScreenBtn, "FullScreenBtn", "Tela Cheia", QStyle::SP_TitleBarMaxButton);
    ToolBar->addSeparator();
    botao(OutlineB, "OutlineB", "Estrutura", semIcone);
    botao(ThumbB, "ThumbB", "Miniaturas", semIcone);
    // OutlineBClick and ThumbBClick read isChecked() as the wanted state of their panel, so both
    // buttons have to be checkable.
    OutlineB->setCheckable(true);
    ThumbB->setCheckable(true);
    botao(PageSettingsB, "PageSettingsB", "Configurar página", semIcone);
    botao(DesignerB, "DesignerB", "Editar relatório", semIcone);
    ToolBar->addSeparator();
    botao(FirstB, "FirstB", "Primeira página", QStyle::SP_MediaSkipBackward);
    botao(PriorB, "PriorB", "Página anterior", QStyle::SP_MediaSeekBackward);
    PageE = new QLineEdit(ToolBar);
    PageE->setObjectName("PageE");
    PageE->setMaximumWidth(50);
    PageE->setAlignment(Qt::AlignRight);
    ToolBar->addWidget(PageE);
    OfNL = new QLabel(ToolBar);
    OfNL->setObjectName("OfNL");
    ToolBar->addWidget(OfNL);
    botao(NextB, "NextB", "Próxima página", QStyle::SP_MediaSeekForward);
    botao(LastB, "LastB", "Última página", QStyle::SP_MediaSkipForward);
    ToolBar->addSeparator();
    botao(HighlightEditableTB, "HighlightEditableTB", "Realçar campos editáveis", semIcone);
    botao(CancelB, "CancelB", "Fechar", QStyle::SP_DialogCloseButton);

    // "Outras Configurações" (hidden).
    lcgPageRodape = new QGroupBox("Outras Configurações", this);
    lcgPageRodape->setObjectName("lcgPageRodape");
    auto* rodapeLay = new QVBoxLayout(lcgPageRodape);
    CbExibeMiniaturas = new QCheckBox("Exibir Miniaturas", lcgPageRodape);
    CbExibeMiniaturas->setObjectName("CbExibeMiniaturas");
    rodapeLay->addWidget(CbExibeMiniaturas);

    LayoutControlGroup_Root->addWidget(lcgPageOpcoes);
    LayoutControlGroup_Root->addWidget(lcgPreview, 1);
    LayoutControlGroup_Root->addWidget(lcgPageRodape);

    // The options panel.
    auto item = [this](const char* nome, const char* caption) { return NavBar->NovoItem(nome, caption); };
    nbiAtualizar = item("nbiAtualizar", "Atualizar");
    nbiImprimir = item("nbiImprimir", "Imprimir");
    nbiTelaCheia = item("nbiTelaCheia", "Tela Cheia");
    nbiEmail = item("nbiEmail", "Email");
    nbiExpandir = item("nbiExpandir", "Expandir");
    nbiComprimir = item("nbiComprimir", "Comprimir");
    nbiAmpliar = item("nbiAmpliar", "Ampliar");
    nbiReduzir = item("nbiReduzir", "Reduzir");
    // nbiSair and nbgOpcoes are not created here: the base constructor must already have made
    // them. The order of this list is the order in which the items are linked, and the popup menu
    // below walks the groups' items in turn.
    for (auto* i : {nbiAtualizar, nbiImprimir, nbiTelaCheia, nbiEmail, nbiExpandir, nbiComprimir, nbiAmpliar,
                    nbiReduzir, nbiSair})
        nbgOpcoes->Link(i);
    nbgExp = NavBar->AddGroup("nbgExp", "Exportar para:");
    nbiExpPdf = item("nbiExpPdf", "Arquivos PDF");
    nbiExpXls = item("nbiExpXls", "Arquivos XLS");
    nbiExpDoc = item("nbiExpDoc", "Arquivos DOC");
    nbiExpHtml = item("nbiExpHtml", "Arquivos HTML");
    nbiExpCsv = item("nbiExpCsv", "Arquivos CSV");
    nbiExpJPeg = item("nbiExpJPeg", "Arquivos JPEG");
    for (auto* i : {nbiExpPdf, nbiExpXls, nbiExpDoc, nbiExpHtml, nbiExpCsv, nbiExpJPeg}) nbgExp->Link(i);

    Liga(nbiSair, [this] { nbiSairClick(); });
    Liga(nbiAtualizar, [this] { nbiAtualizarClick(); });
    Liga(nbiImprimir, [this] { nbiImprimirClick(); });
    Liga(nbiTelaCheia, [this] { nbiTelaCheiaClick(); });
    Liga(nbiExpandir, [this] { nbiExpandirClick(); });
    Liga(nbiComprimir, [this] { nbiComprimirClick(); });
    Liga(nbiAmpliar, [this] { nbiAmpliarClick(); });
    Liga(nbiReduzir, [this] { nbiReduzirClick(); });
    Liga(nbiExpPdf, [this] { nbiExpPdfClick(); });
    Liga(nbiExpXls, [this] { nbiExpXlsClick(); });
    Liga(nbiExpDoc, [this] { nbiExpDocClick(); });
    Liga(nbiExpHtml, [this] { nbiExpHtmlClick(); });
    Liga(nbiExpCsv, [this] { nbiExpCsvClick(); });
    Liga(nbiExpJPeg, [this] { nbiExpJPegClick(); });
    Liga(nbiEmail, [this] { nbiEmailClick(); });
    // Toolbar buttons are connected through LigaBotao, which wraps the handler in Protegido.
    // Several reuse an option's handler, so a change to nbiEmailClick or nbiTelaCheiaClick affects
    // both places.
    LigaBotao(ZoomMinusB, [this] { ZoomMinusBClick(); });
    LigaBotao(ZoomPlusB, [this] { ZoomPlusBClick(); });
    LigaBotao(FirstB, [this] { FirstBClick(); });
    LigaBotao(PriorB, [this] { PriorBClick(); });
    LigaBotao(NextB, [this] { NextBClick(); });
    LigaBotao(LastB, [this] { LastBClick(); });
    LigaBotao(PrintB, [this] { PrintBClick(); });
    LigaBotao(FindB, [this] { FindBClick(); });
    LigaBotao(PdfB, [this] { PdfBClick(); });
    LigaBotao(OutlineB, [this] { OutlineBClick(); });
    LigaBotao(ThumbB, [this] { ThumbBClick(); });
    LigaBotao(EmailB, [this] { nbiEmailClick(); });
    LigaBotao(FullScreenBtn, [this] { nbiTelaCheiaClick(); });

    // activated is emitted for a choice by the user, not for setEditText, so AtualizaTextoZoom can
    // rewrite the box without starting ZoomCBClick again.
    connect(ZoomCB, &QComboBox::activated, this, Protegido([this] { ZoomCBClick(); }));
    connect(frxPreview, &pr::ReportPreview::pageChanged, this, [this](int p, int n) { frxPreviewPageChanged(p, n); });
    connect(frxPreview, &pr::ReportPreview::zoomChanged, this, [this](double) { AtualizaTextoZoom(); });
    connect(CbExibeMiniaturas, &QCheckBox::toggled, this, Protegido([this] { CbExibeMiniaturasClick(); }));
    // Rows count from 0 and preview pages from 1: clicking row 2 opens page 3. itemClicked needs a
    // real click, so the setCurrentRow in frxPreviewPageChanged does not come back through here.
    connect(Outline, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { frxPreview->setCurrentPage(Outline->row(i) + 1); });
    connect(Thumbnails, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { frxPreview->setCurrentPage(Thumbnails->row(i) + 1); });

    // The popup menu mirrors the options.
    PopupMenu = new QMenu(this);
    // Captions are taken once, at this point. An item linked to a group later, or renamed later,
    // does not change this menu. The item is the connection's context object, so the link goes
    // away if the item is destroyed.
    for (auto* grupo : {nbgOpcoes, nbgExp})
        for (auto* i : grupo->Itens()) {
            auto* a = PopupMenu->addAction(i->Caption());
            connect(a, &QAction::triggered, i, [i] { i->Click(); });
        }
    frxPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frxPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu->popup(frxPreview->mapToGlobal(p)); });
}

TfForRelPadrao::~TfForRelPadrao() = default;

void TfForRelPadrao::LigaBotao(QToolButton* botao, std::function<void()> acao)
{
    connect(botao, &QToolButton::clicked, this, Protegido(std::move(acao)));
}

// Sets the starting state: side panels and footer group hidden, some toolbar buttons removed.
// Buttons are hidden through the QAction the toolbar made for them, because QToolBar lays out by
// its actions and hiding the widget itself would not last. The last two calls fill the zoom box,
// page box and page count before any preview signal arrives.
void TfForRelPadrao::On_Create()
{
    TfForPnOpcoes::On_Create();
    Outline->hide();
    Thumbnails->hide();
    lcgPageRodape->hide();
    // What the preview offers: print, zoom, find, outline, tools, navigation, quick export.
    for (auto* b : {OpenB, SaveB, EmailB, FullScreenBtn, PageSettingsB, DesignerB, HighlightEditableTB, CancelB})
        for (auto* a : ToolBar->actions())
            if (ToolBar->widgetForAction(a) == b) a->setVisible(false);
    AtualizaTextoZoom();
    frxPreviewPageChanged(frxPreview->currentPage(), frxPreview->pageCount());
}

// The title is reset to its prefix on each show, so a descendant that appends its subject does not
// pile it up when shown twice. The title matters beyond the window: it is printed in MemoTitulo
// and forms the export file name, the PDF title and the mail subject. The zero timer runs after
// control is back in the event loop, and with this as its context it is dropped if the window is
// destroyed first.
void TfForRelPadrao::Show()
{
    TfForPnOpcoes::Show();
    ExibeAvisoEspera("");
    setWindowTitle("Relatório de ");
    // Loaded once the screen has set its subject after this call.
    QTimer::singleShot(0, this, Protegido([this] { CarregaRelatorio(); }));
}

// ---- loading and showing

void TfForRelPadrao::CarregaEmpresa()
{
    // Cleared first, so that if LoadEmpSel fails or throws, the report is built on empresaVazia_
    // and not on the company of an earlier load.
    frDataset_Emp.DataSet = nullptr;
    if (fDmEmpresas && fDmEmpresas->LoadEmpSel()) {
        fDmEmpresas->FDMemTableEmpresas->first();
        frDataset_Emp.DataSet = fDmEmpresas->FDMemTableEmpresas.get();
    }
}

void TfForRelPadrao::CarregaRelatorio()
{
    // A failure to load the company does not stop the report: it is kept, the report is shown with
    // an empty header, and then it is thrown again for the caller's wrapper to handle. An error
    // from MostraRelatorio leaves at once and takes its place.
    std::exception_ptr falha;
    ExibeAvisoEspera("Aguarde - Carregando as informações");
    try {
        CarregaEmpresa();
    } catch (...) {
        falha = std::current_exception();
    }
    ExibeAvisoEspera("");
    MostraRelatorio();
    if (falha) std::rethrow_exception(falha);
}

// Reads the template from disk on each call, so an edited file counts from the next refresh, and
// the columns are added to a fresh copy and do not pile up. A template without a MasterData1 band
// gets no generated columns but still passes through MontaModelo.
nlohmann::json TfForRelPadrao::ModeloRelatorio()
{
    std::ifstream in(ArquivoModeloRelPadrao(), std::ios::binary);
    auto modelo = nlohmann::json::parse(in);
    if (auto* master = BandaPorNome(modelo["bands"], "MasterData1")) {
        auto& dados = (*master)["objects"];
        if (!dados.is_array()) dados = nlohmann::json::array();
        // dados stays valid although this may insert a new key, because nlohmann::json keeps
        // objects in a std::map, whose references survive insertion.
        auto& cab = (*master)["header"];
        if (!cab.is_object()) cab = {{"name", "Header1"}, {"height", 6}, {"reprintOnNewPage", true}};
        auto& titulos = cab["objects"];
        if (!titulos.is_array()) titulos = nlohmann::json::array();
        // Running left edge shared by title and data cell so that they line up. Widths 30, 50 and
        // 20 give left positions 0, 30 and 80. Nothing here compares the sum with the page width,
        // so the columns must be sized to fit.
        double x = 0;
        for (const auto& c : ColunasRelatorio) {
            titulos.push_back({{"name", "Titulo_" + c.Campo}, {"left", x}, {"top", 0.5}, {"width", c.Largura},
                               {"height", 5}, {"align", Alinhamento(c.Alinhamento)}, {"wordWrap", false},
                               {"font", {{"bold", true}}}, {"text", c.Titulo}});
            // A column with Campo "NOME" gets the text [<frDBDataset."NOME">]. The dataset name is
            // fixed in this text, so the data has to be bound under frDBDataset for the cell to
            // find its field.
            dados.push_back({{"name", "Memo_" + c.Campo}, {"left", x}, {"top", 0.3}, {"width", c.Largura},
                             {"height", 4.4}, {"align", Alinhamento(c.Alinhamento)}, {"wordWrap", false},
                             {"format", c.Formato}, {"text", "[<frDBDataset.\"" + c.Campo + "\">]"}});
            x += c.Largura;
        }
    }
    // Called after the columns are in place, so it can adjust them as well as the rest of the
    // template before it is loaded.
    MontaModelo(modelo);
    return modelo;
}

void TfForRelPadrao::MostraRelatorio()
{
    // Outside the try on purpose of order: if the template cannot be read or parsed, the exception
    // leaves before Report is touched and the preview keeps its last result.
    auto modelo = ModeloRelatorio();
    std::exception_ptr falha;
    try {
        Report->loadFromJson(modelo.dump(), PastaReport().string());
        // Bindings from the previous run are dropped before the new ones are made. LigaRelatorio
        // must come after this line, or what it binds would be lost, and before prepare(), which
        // consumes the bindings.
        Report->clearDatasets();
        Report->setDataset(frDataset.UserName, frDataset.DataSet ? frDataset.DataSet : qRelatorio.get());
        Report->setDataset(frDataset_Emp.UserName, frDataset_Emp.DataSet ? frDataset_Emp.DataSet : empresaVazia_.get());
        LigaRelatorio(*Report);
        Report->setBeforePrint([this](pr::ReportObject& o) { ReportBeforePrint(o); });
        Report->setDrillDownExpanded(expandido_);
        Report->prepare();
    } catch (...) {
        falha = std::current_exception();
    }
    // Runs after a failure too, so the preview and the side lists match whatever prepared() now
    // holds; the error is passed on afterwards.
    frxPreview->refresh();
    AtualizaPaineis();
    if (falha) std::rethrow_exception(falha);
}

void TfForRelPadrao::ReportBeforePrint(pr::ReportObject& obj)
{
    if (obj.name != "MemoTitulo") return;
    // The template is an editable file, so an object of this name may be something other than
    // text; it is then left as it is.
    if (auto* memo = dynamic_cast<pr::TextView*>(&obj)) {
        // The caption as plain text: brackets in it are not expressions.
        pr::TextTemplate t;
        // One segment with a null second member carries the whole title, so "Vendas [2]" prints
        // with its brackets.
        t.segments().push_back({windowTitle().toStdString(), nullptr});
        memo->assign(windowTitle().toStdString(), std::move(t));
    }
}

void TfForRelPadrao::frxPreviewPageChanged(int PageNo, int PageCount)
{
    OfNL->setText(QString("de %1").arg(PageCount));
    PageE->setText(QString::number(PageNo));
    // The upper bound is needed because MostraRelatorio refreshes the preview before
    // AtualizaPaineis refills the list: a page signal in between can name a page the old list
    // lacks. Page 3 selects row 2.
    if (Outline->isVisible() && PageNo > 0 && PageNo <= Outline->count()) Outline->setCurrentRow(PageNo - 1);
}

// Rebuilds both lists from the prepared report. A hidden panel is left empty, which avoids drawing
// an image of each page for nothing, so code that makes a panel visible must call this afterwards.
// isVisibleTo(this) asks whether the panel itself is hidden; isVisible() would also be false while
// the window is not on screen.
void TfForRelPadrao::AtualizaPaineis()
{
    Outline->clear();
    Thumbnails->clear();
    const auto& rel = Report->prepared();
    if (Outline->isVisibleTo(this))
        for (int i = 0; i < rel.pageCount(); ++i) Outline->addItem(QString("Página %1").arg(i + 1));
    if (Thumbnails->isVisibleTo(this))
        for (int i = 0; i < rel.pageCount(); ++i)
            Thumbnails->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(rel.pageImage(i, 18))),
                                                    QString::number(i + 1)));
}

void TfForRelPadrao::CbExibeMiniaturasClick()
{
    Thumbnails->setVisible(CbExibeMiniaturas->isChecked());
    // LigaBotao listens to clicked, which setChecked does not emit, so keeping the button in step
    // does not call ThumbBClick.
    ThumbB->setChecked(CbExibeMiniaturas->isChecked());
    AtualizaPaineis();
}

void TfForRelPadrao::CriaMemTable(std::shared_ptr<pd::Dataset>& MT, const std::string& Name)
{
    try {
        // An existing dataset is kept and Name is then ignored, so repeated calls do not discard
        // data. When creation fails, MT stays null after the error is reported, and callers have
        // to allow for that.
        if (!MT) MT = std::make_shared<pd::Dataset>(Name);
    } catch (...) {
        TrataErro("Falha ao criar componente de acesso aos dados MemTable", std::current_exception());
    }
}

// ---- options

void TfForRelPadrao::nbiSairClick()
{
    ExibeAvisoEspera("");
    Fechar();
}

void TfForRelPadrao::nbiAtualizarClick() { CarregaRelatorio(); }

void TfForRelPadrao::nbiImprimirClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    bool imprime = true;
    if (MostraDialogoImpressao) {
        QPrintDialog dlg(&printer, this);
        imprime = Dialogos().ExibeModal(dlg) == mrOk;
    }
    // Prints the report as the preview shows it: collapsed groups stay collapsed, unlike in the
    // exports. The rebuild below runs even when the dialog was cancelled.
    if (imprime) pr::printReport(Report->prepared(), printer);
    MostraRelatorio();
}

void TfForRelPadrao::nbiTelaCheiaClick()
{
    QDialog tela(this);
    tela.setObjectName("TelaCheia");
    tela.setWindowTitle(windowTitle());
    auto* lay = new QVBoxLayout(&tela);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* preview = new pr::ReportPreview(&tela);
    // A second view of the same prepared report, not a copy, with its own zoom and page. The
    // dialog is modal, so this handler waits here until it is closed.
    preview->setReport(&Report->prepared());
    lay->addWidget(preview);
    tela.setWindowState(Qt::WindowFullScreen);
    Dialogos().ExibeModal(tela);
    MostraRelatorio();
}

void TfForRelPadrao::nbiExpandirClick()
{
    // The flag outlives this call: later refreshes keep the report expanded until
    // nbiComprimirClick clears it.
    expandido_ = true;
    MostraRelatorio();
}

void TfForRelPadrao::nbiComprimirClick()
{
    expandido_ = false;
    MostraRelatorio();
}

void TfForRelPadrao::AplicaZoom(double fator)
{
    frxPreview->setZoom(fator);
    AtualizaTextoZoom();
}

void TfForRelPadrao::AtualizaTextoZoom()
{
    // Rounds before writing: 1.1 * 100 is slightly over 110 in floating point and must read
    // "110%".
    ZoomCB->setEditText(QString::number(std::lround(frxPreview->zoom() * 100)) + "%");
}

void TfForRelPadrao::nbiAmpliarClick()
{
    const double z = frxPreview->zoom();
    // Tests the zoom before the step, so exactly 3 may still grow by one step while anything above
    // it is refused with the message.
    if (z > 3 + kEps) {
        MensagemErro("Ampliação Máxima Atingida.");
        return;
    }
    AplicaZoom(z + pr::ReportPreview::kZoomStep);
}

void TfForRelPadrao::nbiReduzirClick()
{
    const double z = frxPreview->zoom();
    if (z <= kZoomMinimo + kEps) {
        MensagemErro("Redução Mínima Atingida.");
        return;
    }
    // The step is cut at the minimum: if a whole step from 0.30 would pass 0.25, the result is
    // 0.25, and the next click gets the message.
    AplicaZoom(std::max(kZoomMinimo, z - pr::ReportPreview::kZoomStep));
}

// ---- exports

void TfForRelPadrao::ExportaArquivo(const std::string& extensao, bool ignoraErros)
{
    try {
        if (ExeDiretorio.empty()) throw std::runtime_error("pasta do programa não definida");
        const fs::path pasta = pr::exportsFolder(ExeDiretorio);
        const std::string nome = NomeDeArquivo(windowTitle()) + extensao;
        QFileDialog dlg(this, "Exportar", QString::fromStdString(pasta.string()));
        dlg.setObjectName("DialogoExportacao");
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setOption(QFileDialog::DontConfirmOverwrite);   // asked below, through the dialog service
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilter(QString("*%1").arg(QString::fromStdString(extensao)));
        dlg.setDefaultSuffix(QString::fromStdString(extensao.substr(1)));
        dlg.selectFile(QString::fromStdString(nome));
        if (Dialogos().ExibeModal(dlg) != mrOk) return;
        const QStringList escolhidos = dlg.selectedFiles();
        if (escolhidos.isEmpty() || escolhidos.front().isEmpty()) return;
        fs::path arquivo = escolhidos.front().toStdString();
        // The format follows the option chosen, not the name typed: "dados.txt" under the CSV
        // option still receives CSV.
        const auto formato = pr::formatForExtension(extensao);
        if (fs::exists(arquivo) &&
            MensagemConfirmacao("O arquivo \"" + arquivo.filename().string() + "\" já existe. Deseja substituí-lo?",
                                mbSim | mbNao) != mrYes)
            return;
        ExportaExpandido([&] { pr::exportReport(Report->prepared(), formato, arquivo, InfoPdf(windowTitle())); });
    } catch (...) {
        if (!ignoraErros) throw;
    }
    frxPreview->refresh();
}

void TfForRelPadrao::ExportaExpandido(const std::function<void()>& exporta)
{
    // An export holds what the report shows expanded (a collapsed group's
    // charts and rows included); the preview is left as it was.
    if (expandido_) {
        exporta();
        return;
    }
    // Restores the collapsed view on each way out, whether exporta succeeds or something throws.
    // It is created before expandido_ is set, so a failing MostraRelatorio is undone too. Its own
    // errors are swallowed because an exception leaving a destructor ends the program.
    struct Volta {
        TfForRelPadrao* f;
        ~Volta()
        {
            f->expandido_ = false;
            try {
                f->MostraRelatorio();
            } catch (...) {
            }
        }
    } volta{this};
    expandido_ = true;
    // The flag alone changes nothing: exporta reads Report->prepared(), which is expanded once
    // this rebuild is done. If it throws, exporta does not run.
    MostraRelatorio();
    exporta();
}

void TfForRelPadrao::nbiExpPdfClick()
{
    // Turns the print dialog back on, which nbiEmailClick turns off. The flag is read by
    // nbiImprimirClick; the export below does not depend on it.
    MostraDialogoImpressao = true;
    ExportaArquivo(".pdf", false);
}
// Written as XLSX (there is no writer of the old binary format here), so the
// dialog proposes the extension the file will have.
void TfForRelPadrao::nbiExpXlsClick() { ExportaArquivo(".xlsx", false); }
void TfForRelPadrao::nbiExpDocClick() { ExportaArquivo(".docx", false); }
// Passes true, so a failed HTML export ends silently, while the other formats let the error reach
// the wrapper.
void TfForRelPadrao::nbiExpHtmlClick() { ExportaArquivo(".html", true); }
void TfForRelPadrao::nbiExpCsvClick() { ExportaArquivo(".csv", false); }
void TfForRelPadrao::nbiExpJPegClick() { ExportaArquivo(".jpg", false); }

// ---- toolbar

void TfForRelPadrao::ZoomMinusBClick() { nbiReduzirClick(); }
void TfForRelPadrao::ZoomPlusBClick() { nbiAmpliarClick(); }

void TfForRelPadrao::ZoomCBClick()
{
    // Kept and set again after the zoom, so that a new page size does not leave the reader on
    // another page.
    FSavedPageNo = frxPreview->currentPage();
    const QString texto = ZoomCB->currentText();
    if (texto == kLarguraPagina) {
        frxPreview->setZoomMode(pr::ReportPreview::ZoomMode::PageWidth);
    } else if (texto == kPaginaInteira) {
        frxPreview->setZoomMode(pr::ReportPreview::ZoomMode::WholePage);
    } else {
        // Accepts what people type: "87,5 %" becomes "87.5" and then the factor 0.875, while
        // "900%" is held at 3.25. Text that is no number leaves the zoom alone.
        QString n = texto;
        n.replace('%', ' ');
        n.remove(' ');
        n.replace(',', '.');
        bool ok = false;
        const double v = n.toDouble(&ok);
        // Only what the buttons reach: a huge factor would draw pages of gigabytes.
        if (ok && std::isfinite(v) && v > 0) frxPreview->setZoom(std::clamp(v / 100, kZoomMinimo, kZoomMaximo));
    }
    frxPreview->setCurrentPage(FSavedPageNo);
    // Puts the real zoom back in the box, which replaces a rejected entry and also the name of a
    // fitting mode with its percentage.
    AtualizaTextoZoom();
}

void TfForRelPadrao::FirstBClick() { frxPreview->firstPage(); }
void TfForRelPadrao::PriorBClick() { frxPreview->priorPage(); }
void TfForRelPadrao::NextBClick() { frxPreview->nextPage(); }
void TfForRelPadrao::LastBClick() { frxPreview->lastPage(); }

void TfForRelPadrao::PageEClick()
{
    bool ok = false;
    int pagina = PageE->text().trimmed().toInt(&ok);
    // Text that is not a number falls back to the current page. The box is then rewritten from the
    // preview, so it shows the page really reached rather than the one typed.
    if (!ok) pagina = frxPreview->currentPage();
    frxPreview->setCurrentPage(pagina);
    PageE->setText(QString::number(frxPreview->currentPage()));
    frxPreview->setFocus();
}

void TfForRelPadrao::PrintBClick() { nbiImprimirClick(); }

void TfForRelPadrao::FindBClick()
{
    QDialog dlg(this);
    dlg.setObjectName("DialogoLocalizar");
    dlg.setWindowTitle("Localizar");
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(new QLabel("Texto a localizar:", &dlg));
    auto* texto = new QLineEdit(frxPreview->findText(), &dlg);
    texto->setObjectName("FindE");
    lay->addWidget(texto);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    lay->addWidget(botoes);
    if (Dialogos().ExibeModal(dlg) != mrOk || texto->text().isEmpty()) return;
    // The same text as last time looks for the next match; a different text starts a new search.
    // Empty text returns above, so the preview's last search is kept.
    const bool proximo = texto->text() == frxPreview->findText();
    if (!frxPreview->find(texto->text(), proximo)) MensagemInformacao("Texto não encontrado.");
}

void TfForRelPadrao::PdfBClick() { nbiExpPdfClick(); }

void TfForRelPadrao::OutlineBClick()
{
    Outline->setVisible(OutlineB->isChecked());
    AtualizaPaineis();
}

void TfForRelPadrao::ThumbBClick()
{
    Thumbnails->setVisible(ThumbB->isChecked());
    AtualizaPaineis();
}

bool TfForRelPadrao::FormKeyDown(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Handled before the base class, whose Enter moves the focus to the next control and would
        // leave the typed page or zoom unapplied.
        QWidget* foco = QApplication::focusWidget();
        if (foco == PageE) {
            PageEClick();
            return true;
        }
        // Focus in an editable combo box may be reported on the box or on its inner line edit, so
        // both count. The null test comes first so that no focus at all cannot match a missing
        // line edit.
        if (foco && (foco == ZoomCB || foco == ZoomCB->lineEdit())) {
            ZoomCBClick();
            return true;
        }
    }
    return TfForPnOpcoes::FormKeyDown(e);
}

// ---- e-mail

std::string TfForRelPadrao::NomeArquivoEmail() const
{
    try {
        // The title "A/B" on 7 May gives "A_B_0705", then the year and ".pdf". An error yields an
        // empty name, which CaminhoArquivoEmail turns into an empty path and nbiEmailClick into
        // its error message.
        return NomeDeArquivo(windowTitle()) + "_" + QDate::currentDate().toString("ddMMyyyy").toStdString() + ".pdf";
    } catch (...) {
        return {};
    }
}

fs::path TfForRelPadrao::CaminhoArquivoEmail() const
{
    try {
        const std::string nome = NomeArquivoEmail();
        if (nome.empty() || ExeDiretorio.empty()) return {};
        return ExeDiretorio / "Exportacoes" / nome;
    } catch (...) {
        return {};
    }
}

namespace {
TComposerEmail& composerEmail()
{
    // Created at first use, so it is ready whatever the start-up order. There is one for the whole
    // program: SetComposerEmail replaces both of its functions for each report window.
    static TComposerEmail c;
    return c;
}
} // namespace

void SetComposerEmail(TComposerEmail composer) { composerEmail() = std::move(composer); }

// Checks that mail is available, writes a temporary PDF, hands it to EnviaArquivoEmail and deletes
// it. If Disponivel was not set the check is skipped. Errors are reported here through TrataErro
// rather than left to the caller.
void TfForRelPadrao::nbiEmailClick()
{
    try {
        // no mail account of the working company: nothing to send with
        if (composerEmail().Disponivel && !composerEmail().Disponivel()) return;
    } catch (...) {
        TrataErro("Erro ao Transmitir Email. ", std::current_exception());
        return;
    }
    // Worked out once because the name contains the current date: asking again after midnight
    // would give another path, and the file written would be neither found nor deleted.
    const fs::path pdf = CaminhoArquivoEmail();
    try {
        if (fDmEmpresas && fDmEmpresas->LoadEmpSel()) {
            ExibeAvisoEspera("Exportando arquivo PDF");
            try {
                MostraDialogoImpressao = false;
                if (!pdf.empty()) {
                    std::error_code ec;
                    fs::remove(pdf, ec);   // never mail a stale file
                    // The header reads the company's current record, so the table is put on its
                    // first row before the report is rebuilt.
                    fDmEmpresas->FDMemTableEmpresas->first();
                    MostraRelatorio();
                    ExportaExpandido([&] { pr::exportPdf(Report->prepared(), pdf, InfoPdf(windowTitle())); });
                }
            } catch (...) {
                ExibeAvisoEspera("");
                throw;
            }
            ExibeAvisoEspera("");
        }
        if (pdf.empty() || !fs::exists(pdf))
            MensagemErro("Não foi possível exportar arquivo de email");
        else
            EnviaArquivoEmail(pdf, windowTitle().toStdString());
    } catch (...) {
        TrataErro("Erro ao Transmitir Email. ", std::current_exception());
    }
    std::error_code ec;
    // Runs after success and failure alike, so the composer's Abre must have finished with the
    // file, or copied it, by the time it returns. The error_code form keeps a failed delete from
    // throwing.
    if (!pdf.empty()) fs::remove(pdf, ec);
}

void TfForRelPadrao::EnviaArquivoEmail(const fs::path& pdf, const std::string& assunto)
{
    if (composerEmail().Abre) {
        composerEmail().Abre(pdf, assunto);
        return;
    }
    MensagemAviso("Não foi possível enviar o e-mail: o envio de e-mails ainda não está disponível.");
}

} // namespace trandor::client
