// TfForListPadrao: the list screen of a register: a grid frame under the
// collapsible "Filtro" group, the items Selecionar / Incluir / Duplicar /
// Editar / Deletar / Sair and the five grid exports, and the picker protocol
// (HabilitaCheckSelecao, Acao = acaoSelec, IdSelecionado) that the lookup
// frames use. TfForListSelecao is the list reduced to picking, with a
// caller-given subject in its title.
#pragma once
#include "client/framework/uForPnOpcoes.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uRegistroAtual.h"

#include <QTimer>
#include <nlohmann/json.hpp>

class QGroupBox;
class QVBoxLayout;

namespace trandor::client {

class TfForListPadrao : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForListPadrao(QWidget* parent = nullptr);

    TfFrDbGrid* fFrDbGrid = nullptr;
    QGroupBox* lcgFiltro = nullptr;
    QVBoxLayout* lcgFiltroLayout = nullptr;
    TNavBarItem *nbiSelec = nullptr, *nbiInc = nullptr, *nbiIncDup = nullptr, *nbiEdit = nullptr,
                *nbiDel = nullptr;
    TNavBarGroup* nbgExp = nullptr;
    TNavBarItem *nbiExpTxt = nullptr, *nbiExpXls = nullptr, *nbiExpXlsx = nullptr, *nbiExpXml = nullptr,
                *nbiExpHtml = nullptr, *nbiRelList = nullptr;

    int IdSelecionado = 0;
    bool HabilitaCheckSelecao = false;
    bool HabilitaMultiSelecao = false;

    void On_Create() override;
    void Show() override;
    void Fechar() override { TfForPnOpcoes::Fechar(); }

    virtual void Selecionar();
    virtual void Incluir();
    virtual void IncluirRapido();
    virtual void Duplicar() {}
    virtual void Editar();
    virtual void Deletar() {}
    virtual void Sair();
    virtual void ExportaTxt() { fFrDbGrid->ExpTxt(); }
    virtual void ExportaXls() { fFrDbGrid->ExpXls(); }
    virtual void ExportaXlsx() { fFrDbGrid->ExpXlsx(); }
    virtual void ExportaXml() { fFrDbGrid->ExpXml(); }
    virtual void ExportaHtml() { fFrDbGrid->ExpHtml(); }

    void DataSourceToGridView(platform::dataset::Dataset* DsSource);
    bool PossuiRegistroSelecionado() const;
    // The grid's dataset has rows and the row the user sees selected is one of them.
    bool TemLinhaVisivel() const;
    int RetornaIdSelecionado() const;
    nlohmann::json GetJSON_Selecionados() const;
    nlohmann::json JSON_Registros(const std::string& _NomeCampo = {}) const;
    // Enables "Editar", "Deletar" and "Duplicar" exactly while the dataset has rows.
    virtual void ApplicationEventsIdle();
    void fFrDbGridGridDBViewCellDblClick();

private:
    QTimer ocioso_;
    TRegistroAtual* registro_ = nullptr;   // the record the list is on, kept across its reloads
};

class TfForListSelecao : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListSelecao(QWidget* parent = nullptr);
    QString CaptionTela;
    // Registers a record the list lacks (the register's edit screen) and
    // answers its key, or -1; set, "Incluir" is offered and the record saved
    // is the one picked (IdIncluido, IdSelecionado, Acao = acaoSelec).
    std::function<int()> AoIncluir;
    int IdIncluido = 0;
    void On_Create() override;
    void Show() override;
    void Incluir() override;
};

} // namespace trandor::client
