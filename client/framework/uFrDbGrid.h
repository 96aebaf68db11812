// TfFrDbGrid: the grid frame of the list screens, list frames and pickers: the
// data-bound grid view (filter row, sorting, multi-row selection) and its
// exports to text, Excel, Excel 2010, XML and HTML, each through the save
// dialog and followed by the offer to open the file.
#pragma once
#include "client/framework/uExportaGrade.h"
#include "client/framework/uFrLayoutCtrl.h"
#include "client/framework/uGridDBView.h"
#include "common/uQuorvelTipos.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace trandor::client {

class TfFrDbGrid : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrDbGrid(QWidget* parent = nullptr);

    TGridDBView* GridDBView = nullptr;

    // The mouse is over the grid.
    bool MouseNaGrade() const;
    // Keys (column 0, as integers) of the selected rows, in selection order.
    TResultArray IdSelec() const;
    // Every row's key (column 0) as {name: "key"}; the name is `_NomeCampo`,
    // else column 0's field as the dataset names it.
    nlohmann::json JSON_Registros(const std::string& _NomeCampo = {}) const;

    void ExpTxt();
    void ExpXls();
    void ExpXlsx();
    void ExpXml();
    void ExpHtml();

    void EnableAll(bool _bEnable) override;

    // The save dialog: (filter, title, default extension) -> chosen file, empty
    // when cancelled. Tests install their own; the program uses QFileDialog.
    using EscolheArquivo = std::function<QString(const QString& filtro, const QString& titulo, const QString& ext)>;
    static void SetEscolheArquivo(EscolheArquivo f);
    // Opening an exported file with the desktop's program (replaceable for tests).
    static void SetAbreArquivo(std::function<void(const QString&)> f);

private:
    void exporta(TFormatoExportacao formato, const QString& filtro, const QString& titulo, const QString& ext);
};

} // namespace trandor::client
