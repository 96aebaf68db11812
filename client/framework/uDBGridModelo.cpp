/*
 * Turns a declared column set into a working grid and keeps its layout between uses. Inicializa
 * fills aDBGridBase through the virtual steps; MontaColunas hands those columns to the view,
 * configures it and restores the stored layout; the destructor stores the layout again. A position
 * in aDBGridBase is also the column number used by header clicks, so the array must keep its order
 * once the grid is built. ListMaster decides whether sorting is handled, saved and restored here.
 */
#include "client/framework/uDBGridModelo.h"

#include "client/framework/uGridDBView.h"
#include "client/shell/uGlobais.h"
#include "common/IniFile.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <set>

namespace trandor::client {

namespace {
std::filesystem::path& pastaLayout()
{
    // One folder shared by all column sets; empty means that none was set and PastaLayout falls
    // back.
    static std::filesystem::path p;
    return p;
}
} // namespace

void TDBGridModelo::SetPastaLayout(std::filesystem::path pasta) { pastaLayout() = std::move(pasta); }

std::filesystem::path TDBGridModelo::PastaLayout()
{
    if (!pastaLayout().empty()) return pastaLayout();
    if (!DirReportView.empty()) return DirReportView;
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Report" / "View";
}

TDBGridModelo::TDBGridModelo(platform::dataset::Dataset* ds, TGridDBView* view) : FDataset(ds), FDBView(view), vista_(view) {}

TDBGridModelo::~TDBGridModelo()
{
    // An exception must not leave a destructor, so a layout that cannot be written is simply lost.
    // A set that never built its grid skips the save and leaves the stored file alone.
    try {
        // The screen may have freed its grid first (the grid lives in the screen's scrolling area).
        if (montado_ && vista_) {
            DbView_BeginUpdate();
            ColumnSave();
            DbView_EndUpdate();
        }
    } catch (...) {
    }
}

void TDBGridModelo::Inicializa()
{
    bHabilitaCheckSelecao = false;
    bHabilitaMultiSelecao = false;
    SetCustomName();
    // Columns must exist before the steps below, which write to them. SetCaption runs later, so a
    // caption given to Id here is replaced by "ID" unless that step is overridden.
    CriaObjetos();
    SetFieldNames();
    SetCaption();
    SetTipoDados();
    SetAlinhamento();
}

TDBGridBase* TDBGridModelo::Coluna(std::string campo, QString titulo, TTipoDado tipo, TAlinhamento alinhamento)
{
    // This constructor also appends the column to aDBGridBase. The unique_ptr in colunas_ owns it,
    // so the returned pointer stays valid while the vector grows.
    colunas_.push_back(std::make_unique<TDBGridBase>(FDataset, FDBView, aDBGridBase));
    auto* c = colunas_.back().get();
    c->FieldName = std::move(campo);
    c->Caption = std::move(titulo);
    c->TipoDado = tipo;
    c->Alinhamento = alinhamento;
    return c;
}

void TDBGridModelo::CriaObjetos() { Id = Coluna(); }

void TDBGridModelo::SetAlinhamento()
{
    if (Id) Id->Alinhamento = ta_Direita;
}

void TDBGridModelo::SetCaption()
{
    if (Id) Id->Caption = QStringLiteral("ID");
}

std::filesystem::path TDBGridModelo::DBView_Ini() const
{
    return PastaLayout() / (CustomName + "_View.ini");
}

void TDBGridModelo::ConfiguraGrid()
{
    if (!FDBView) return;
    // Overrides that want sorting set ListMaster after calling this base step.
    ListMaster = false;
    SetGridStyles();
    // Drops earlier handlers of this signal. Otherwise a second MontaColunas would make one click
    // run the sort twice and flip the direction back.
    QObject::disconnect(FDBView, &TGridDBView::headerClicado, nullptr, nullptr);
    QObject::connect(FDBView, &TGridDBView::headerClicado, FDBView, [this, vida = std::weak_ptr<int>(vida_)](int c) {
        if (!vida.expired())
            ColumnHeaderClick(c);
    });
}

void TDBGridModelo::SetGridStyles()
{
    if (!FDBView) return;
    FDBView->modelo()->setEstiloLinha(
        [this, vida = std::weak_ptr<int>(vida_)](int linha) -> std::optional<std::pair<QColor, QColor>> {
            // The view can outlive this set, so the token is checked before this is touched.
            if (vida.expired())
                return std::nullopt;
            return ColunaGetContentStyle(linha);
        });
}

void TDBGridModelo::DbView_BeginUpdate()
{
    if (FDataset) FDataset->disableControls();
    if (FDBView) FDBView->setUpdatesEnabled(false);
}

void TDBGridModelo::DbView_EndUpdate()
{
    if (FDBView) FDBView->setUpdatesEnabled(true);
    // The check keeps an unmatched call from enabling controls that were not disabled.
    if (FDataset && FDataset->controlsDisabled()) FDataset->enableControls();
}

void TDBGridModelo::MontaColunas()
{
    if (!FDBView) return;
    DbView_BeginUpdate();
    std::vector<DatasetTableModel::Coluna> cols;
    std::vector<QString> nomes;
    std::set<QString> usados;
    for (size_t i = 0; i < aDBGridBase.size(); ++i) {
        auto* b = aDBGridBase[i];
        QString base = QString::fromStdString(b->FieldName);
        QString nome = base;
        // Names are compared without case: fields "uf", "UF" and "uf" become "uf", "UF_1" and
        // "uf_2".
        for (int n = 1; usados.count(nome.toUpper()); ++n) nome = base + "_" + QString::number(n);
        usados.insert(nome.toUpper());
        b->ColumnName = nome;
        b->Column = static_cast<int>(i);
        cols.push_back({b->FieldName, b->Caption, b->TipoDado, b->Alinhamento});
        nomes.push_back(nome);
    }
    if (FDBView->dataset() != FDataset) FDBView->setDataset(FDataset);
    FDBView->setColunas(std::move(cols), std::move(nomes));
    DbView_EndUpdate();
    // Must precede the next line and ColumnRestore, which both read the ListMaster value settled
    // here.
    ConfiguraGrid();
    FDBView->setOrdenacaoExterna(ListMaster);
    montado_ = true;
    if (std::filesystem::exists(DBView_Ini())) ColumnRestore();
    else FDBView->ajustaLarguras();
    DbView_Seleciona();
}

void TDBGridModelo::ColumnRestore()
{
    if (!FDBView) return;
    IniFile ini(DBView_Ini(), false);
    FDBView->restauraLayout(ini);
    if (ListMaster && FDataset) {
        std::string ord = ini.ReadString("Layout", "Ordenacao");
        int c = ord.empty() ? -1 : FDBView->colunaPorNome(QString::fromStdString(ord));
        if (c >= 0) {
            // With true stored, Crescente becomes false here, and the click on the same column
            // turns it to true again.
            Crescente = !ini.ReadBool("Layout", "Crescente", true);   // the click flips it back
            ultimaColunaOrdenada_ = c;
            ColumnHeaderClick(c);
        }
    }
}

void TDBGridModelo::ColumnSave()
{
    if (!FDBView || CustomName.empty()) return;
    std::filesystem::create_directories(PastaLayout());
    // The file holds this layout and nothing older.
    IniFile arquivo(DBView_Ini(), false);
    for (const auto& sec : arquivo.ReadSections()) arquivo.EraseSection(sec);
    FDBView->salvaLayout(arquivo);
    if (ListMaster && ultimaColunaOrdenada_ >= 0) {
        // Stored by column name, not by position, so the sort can be found again after columns are
        // added or moved in the code.
        arquivo.WriteString("Layout", "Ordenacao", FDBView->nomeDaColuna(ultimaColunaOrdenada_).toStdString());
        arquivo.WriteBool("Layout", "Crescente", Crescente);
    }
    arquivo.UpdateFile();
}

void TDBGridModelo::ColumnHeaderClick(int coluna)
{
    if (!ListMaster || !FDBView || coluna < 0 || coluna >= static_cast<int>(aDBGridBase.size())) return;
    // A first click on column 2 sorts ascending, a second descending; a click on column 0 then
    // starts ascending again.
    Crescente = coluna == ultimaColunaOrdenada_ ? !Crescente : true;
    ultimaColunaOrdenada_ = coluna;
    auto* h = FDBView->tabela()->horizontalHeader();
    h->setSortIndicatorShown(true);
    h->setSortIndicator(coluna, Crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (!FDataset) return;
    FDataset->disableControls();
    try {
        const std::string& campo = aDBGridBase[coluna]->FieldName;
        // The ":D" suffix asks for descending order, as in "DESCRICAO:D".
        FDataset->setIndexFieldNames(Crescente ? campo : campo + ":D");
        FDataset->first();
    } catch (...) {
        // a sort the dataset refuses leaves the rows as they were
    }
    FDataset->enableControls();
}

void TDBGridModelo::DbView_Seleciona()
{
    // Inicializa clears both flags, so a picker sets them after Criar and before MontaColunas. The
    // multiple flag has no effect without the check flag.
    if (!bHabilitaCheckSelecao || !FDBView) return;
    FDBView->setSelecaoMultipla(bHabilitaMultiSelecao, bHabilitaMultiSelecao);
}

} // namespace trandor::client
