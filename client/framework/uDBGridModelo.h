// TDBGridModelo: the column set of one list grid. A register declares its
// columns in code; the set builds the grid view's columns, restores the
// user's layout of that grid from "<CustomName>_View.ini" in the layout folder
// ("Report/View" under the home folder) and stores it again when it is freed,
// turns the grid into a picker when asked, and re-sorts the dataset on a
// header click when ListMaster is on.
//
// A column set is declared like this and made with Criar<>, which runs the
// declaration steps in order (C++ constructors cannot call them):
//
//     class TDBGridDepartamento : public TDBGridModelo {
//     public:
//         using TDBGridModelo::TDBGridModelo;
//         TDBGridBase* ID_INTERNO = nullptr;
//         TDBGridBase* DESCRICAO = nullptr;
//     protected:
//         void SetCustomName() override { CustomName = "DEPARTAMENTO"; }
//         void ConfiguraGrid() override { TDBGridModelo::ConfiguraGrid(); ListMaster = true; }
//         void CriaObjetos() override {
//             TDBGridModelo::CriaObjetos();
//             Id->FieldName = "DEPARTAMENTO_ID";
//             ID_INTERNO = Coluna("ID_INTERNO", "Número");
//             DESCRICAO = Coluna("DESCRICAO", "Departamento");
//         }
//     };
//     auto grid = TDBGridModelo::Criar<TDBGridDepartamento>(tabela, view);
//     grid->MontaColunas();
#pragma once
#include "client/framework/uDBGridBase.h"

#include <QColor>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace trandor::client {

class TDBGridModelo {
public:
    TDBGridModelo(platform::dataset::Dataset* DataSet, TGridDBView* DBView);
    virtual ~TDBGridModelo();   // stores the layout
    TDBGridModelo(const TDBGridModelo&) = delete;
    TDBGridModelo& operator=(const TDBGridModelo&) = delete;

    template <class T, class... A>
    static std::unique_ptr<T> Criar(platform::dataset::Dataset* ds, TGridDBView* view, A&&... extra)
    {
        auto p = std::make_unique<T>(ds, view, std::forward<A>(extra)...);
        p->Inicializa();
        return p;
    }

    TDBGridBase* Id = nullptr;
    platform::dataset::Dataset* FDataset = nullptr;
    TGridDBView* FDBView = nullptr;
    bool Crescente = true;
    bool ListMaster = false;
    std::vector<TDBGridBase*> aDBGridBase;
    std::string CustomName;
    bool bHabilitaCheckSelecao = false;
    bool bHabilitaMultiSelecao = false;

    platform::dataset::Dataset* DataSet() const { return FDataset; }
    TGridDBView* DBView() const { return FDBView; }
    // The layout file: <layout folder>/<CustomName>_View.ini.
    std::filesystem::path DBView_Ini() const;

    void MontaColunas();
    void ColumnRestore();
    void ColumnSave();
    void SetGridStyles();
    void DbView_BeginUpdate();
    void DbView_EndUpdate();
    void DbView_Seleciona();
    // Runs the header-click sort (what a click on the column's header does).
    void ColumnHeaderClick(int coluna);

    // Colour of a row (background, text); none in the base.
    virtual std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) { return std::nullopt; }

    // Folder of the grid layouts; DirReportView of the client unless set.
    static void SetPastaLayout(std::filesystem::path pasta);
    static std::filesystem::path PastaLayout();

protected:
    virtual void SetCustomName() { CustomName.clear(); }
    virtual void ConfiguraGrid();
    virtual void CriaObjetos();
    virtual void SetTipoDados() {}
    virtual void SetAlinhamento();
    virtual void SetFieldNames() {}
    virtual void SetCaption();

    // A new column of the set (appended to aDBGridBase), optionally with its
    // field, caption, kind and alignment in one go.
    TDBGridBase* Coluna(std::string campo = {}, QString titulo = {}, TTipoDado tipo = tdNenhum,
                        TAlinhamento alinhamento = ta_Esquerda);

private:
    void Inicializa();
    std::vector<std::unique_ptr<TDBGridBase>> colunas_;
    int ultimaColunaOrdenada_ = -1;
    bool montado_ = false;
    QPointer<TGridDBView> vista_;   // null once the grid widget is gone
    // Expires with the set: a grid that outlives it (a screen kept for the
    // whole run frees its column sets on closing) no longer asks it for row colours.
    std::shared_ptr<int> vida_ = std::make_shared<int>(0);
};

} // namespace trandor::client
