/*
 * Hosts the grid view, reads row keys from it and exports it to a file. The Exp methods differ
 * only in format and dialog texts and share exporta, which gets a file name, writes the grid and
 * offers to open the result. The file chooser and the opener are process-wide hooks that replace
 * the Qt ones once installed.
 */
#include "client/framework/uFrDbGrid.h"

#include "client/shell/uTrataErros.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace trandor::client {

namespace {
TfFrDbGrid::EscolheArquivo& escolhe()
{
    static TfFrDbGrid::EscolheArquivo f;
    return f;
}
std::function<void(const QString&)>& abre()
{
    static std::function<void(const QString&)> f;
    return f;
}
} // namespace

void TfFrDbGrid::SetEscolheArquivo(EscolheArquivo f) { escolhe() = std::move(f); }
void TfFrDbGrid::SetAbreArquivo(std::function<void(const QString&)> f) { abre() = std::move(f); }

TfFrDbGrid::TfFrDbGrid(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    setObjectName("fFrDbGrid");
    GridDBView = new TGridDBView(this);
    LayoutControlGroup_Root->addWidget(GridDBView);
}

bool TfFrDbGrid::MouseNaGrade() const
{
    // Uses the cursor position at the time of the call, mapped to the view's own coordinates.
    return GridDBView->rect().contains(GridDBView->mapFromGlobal(QCursor::pos()));
}

TResultArray TfFrDbGrid::IdSelec() const
{
    TResultArray r;
    for (int l : GridDBView->linhasSelecionadas()) {
        // The key is the UserRole value of column 0, not its display text. A key that does not
        // convert to an integer is skipped, so the result can be shorter than the selection.
        QVariant v = GridDBView->modelo()->index(l, 0).data(Qt::UserRole);
        bool ok = false;
        int id = v.toInt(&ok);
        if (ok) r.push_back(id);
    }
    return r;
}

nlohmann::json TfFrDbGrid::JSON_Registros(const std::string& _NomeCampo) const
{
    auto r = nlohmann::json::array();
    try {
        auto* m = GridDBView->modelo();
        std::string campo = _NomeCampo;
        if (campo.empty()) {
            campo = m->campoDaColuna(0);
            // When the dataset knows the column's field, its own spelling of the name replaces the
            // column's.
            if (auto* ds = m->dataset(); ds && ds->fieldIndex(campo) >= 0)
                campo = ds->fieldDefs()[ds->fieldIndex(campo)].name;
        }
        for (int l = 0; l < m->rowCount(); ++l)
            r.push_back({{campo, std::to_string(m->index(l, 0).data(Qt::UserRole).toLongLong())}});
    } catch (const std::exception& e) {
        // After an error the user sees the message and the caller still gets the rows gathered so
        // far.
        MensagemErro(std::string("Erro ao criar JSON\n") + e.what());
    }
    return r;
}

void TfFrDbGrid::EnableAll(bool _bEnable)
{
    TfFrLayoutCtrl::EnableAll(_bEnable);
    GridDBView->setEnabled(_bEnable);
}

void TfFrDbGrid::exporta(TFormatoExportacao formato, const QString& filtro, const QString& titulo, const QString& ext)
{
    try {
        QString arquivo;
        if (escolhe()) {
            arquivo = escolhe()(filtro, titulo, ext);
        } else {
            // Qt expects only the part before the bar: "Excel (*.xls) |*.xls" becomes "Excel
            // (*.xls)".
            QFileDialog dlg(this, titulo, QString(), filtro.section('|', 0, 0).trimmed());
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setDefaultSuffix(ext);
            if (Dialogos().ExibeModal(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
                arquivo = dlg.selectedFiles().first();
        }
        // An empty name means the choice was cancelled, so it ends without a message.
        if (arquivo.isEmpty()) return;
        // Also covers names from an installed chooser: "lista" becomes "lista.xls" for the xls
        // export, while a name that already has a suffix is kept.
        if (QFileInfo(arquivo).suffix().isEmpty()) arquivo += "." + ext;
        ExportaGrade(*GridDBView, formato, arquivo.toStdString());
        if (Mensagem("Exportação realizada.\rAbrir o arquivo gerado?", TTipoMensagem::Confirmacao, mbSim | mbNao) ==
            mrYes) {
            if (abre()) abre()(arquivo);
            else QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
        }
    } catch (...) {
        // Errors from choosing, writing and opening all end here, and none reaches the caller.
        Mensagem("Não foi possível finalizar a exportação", TTipoMensagem::Erro, mbOK);
    }
}

void TfFrDbGrid::ExpHtml()
{
    exporta(TFormatoExportacao::Html, "Página web (*.html) |*.html", "Exportar para HTML (Página web)", "html");
}
void TfFrDbGrid::ExpTxt()
{
    exporta(TFormatoExportacao::Txt, "Arquivo texto (*.txt) |*.txt", "Exportar para TXT (Arquivo texto)", "txt");
}
void TfFrDbGrid::ExpXls()
{
    exporta(TFormatoExportacao::Xls, "Excel (*.xls) |*.xls", "Exportar para XLS (Excel)", "xls");
}
void TfFrDbGrid::ExpXlsx()
{
    exporta(TFormatoExportacao::Xlsx, "Excel 12 ou superior (*.xlsx) |*.xlsx",
            "Exportar para xlsx (Excel 12 ou superior)", "xlsx");
}
void TfFrDbGrid::ExpXml()
{
    exporta(TFormatoExportacao::Xml, "Linguagem de marcação (*.xml) |*.xml",
            "Exportar para XML (Linguagem de marcação)", "xml");
}

} // namespace trandor::client
