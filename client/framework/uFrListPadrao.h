// TfFrPnOpcoes: a frame with the options panel "Opções" on its right.
// TfFrListPadrao: the small list of detail rows inside document editors: the
// grid frame with "Incluir", "Editar" ("Visualizar" when read-only) and
// "Deletar", and the keys of the selected rows as an array or as JSON.
#pragma once
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uNavBar.h"
#include "client/framework/uRegistroAtual.h"

#include <QTimer>
#include <nlohmann/json.hpp>
#include <vector>

namespace trandor::client {

class TfFrPnOpcoes : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrPnOpcoes(QWidget* parent = nullptr);
    QWidget* dxLayoutGroup1 = nullptr;
    QVBoxLayout* areaPrincipal = nullptr;
    TNavBar* NavBar = nullptr;
    TNavBarGroup* nbgOpcoes = nullptr;
    TNavBarItem* nbiSair = nullptr;
};

class TfFrListPadrao : public TfFrPnOpcoes {
    Q_OBJECT
public:
    explicit TfFrListPadrao(QWidget* parent = nullptr);
    TfFrDbGrid* fFrDbGrid = nullptr;
    TNavBarItem *nbiInc = nullptr, *nbiEdit = nullptr, *nbiDel = nullptr;
    bool PermitidoEditar = true;

    // A further option of the list that adds or changes its rows (an import,
    // a search that fills it), put in its options: like "Incluir", offered
    // only while PermitidoEditar.
    TNavBarItem* NovaAcaoDeAlteracao(const QString& nome, const QString& caption);

    virtual void Incluir();
    virtual void Editar();
    virtual void Deletar() {}
    void ApplicationEventsIdle();
    void DataSourceToGridView(platform::dataset::Dataset* DsSource);
    bool PossuiRegistroSelecionado() const;
    TResultArray ItensSelecionados() const;
    void GetItensSelecionados(TResultArray& ids) const { ids = ItensSelecionados(); }
    nlohmann::json JSON_Selecionados() const;
    nlohmann::json JSON_Registros(const std::string& _NomeCampo = {}) const;

private:
    QTimer ocioso_;
    std::vector<TNavBarItem*> alteracoes_;   // NovaAcaoDeAlteracao's options
    TRegistroAtual* registro_ = nullptr;   // the record the list is on, kept across its reloads
};

} // namespace trandor::client
