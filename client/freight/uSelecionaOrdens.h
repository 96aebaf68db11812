// The two pickers of the manifests: open collection orders for a pickup
// manifest (TfForSeleciona_OrdColeta) and invoice lines of collected orders
// for a delivery manifest (TfForSeleciona_OrdColeta_Det). The caller presets
// the weight and m³ left on the vehicle and its body type; the server filters
// by the ten positional parameters of the search.
#pragma once
#include "client/framework/uForPnOpcoes.h"
#include "platform/dataset/Dataset.h"

#include <QLineEdit>
#include <memory>

namespace trandor::client {

class TCurrencyEdit;
class TMaskEdit;
class TfFrComboDataset_Filtro;
class TfFrDbGrid;
class TDBGridCadastro;

class TfForSeleciona_OrdColeta : public TfForPnOpcoes {
    Q_OBJECT
public:
    explicit TfForSeleciona_OrdColeta(QWidget* parent = nullptr);
    ~TfForSeleciona_OrdColeta() override;

    std::shared_ptr<platform::dataset::Dataset> FDMemTableDados;
    TfFrComboDataset_Filtro *Fr_Remetente = nullptr, *Fr_UnidFederal = nullptr, *Fr_Municipio = nullptr;
    QLineEdit *edLogradouro = nullptr, *edBairro = nullptr, *Ed_TipoCarga = nullptr;
    TMaskEdit* edCEP = nullptr;
    TCurrencyEdit *Ed_M3 = nullptr, *Ed_Peso = nullptr;
    int TipoCargaTag = 0;   // the vehicle's body-type item id (the Tag of "Tipo Carga")
    TfFrDbGrid* fFrDbGrid = nullptr;
    TNavBarItem* nbiSelecionar = nullptr;
    // The list of the screen that opened the dialog (its rows are left out) and its number field.
    platform::dataset::Dataset* Chamador = nullptr;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void Sair();
    void Selecionar();
    void Filtrar() { FiltrarOrdColeta(); }
    void FiltrarOrdColeta();
    bool PossuiRegistroSelecionado() const;
    // The query string of the search, the ten parameters in their order.
    std::string ParametrosFiltro() const;
    void Fr_MunicipiocbDataSetEnter();
    void Fr_UnidFederalBtEdicaoClick();

    // Orders or invoice lines: what differs between the two dialogs.
    struct TPapel {
        const char *classe, *metodo, *campoNumero, *parametroParte, *prefixo, *parte;
    };

protected:
    explicit TfForSeleciona_OrdColeta(const TPapel& papel, QWidget* parent);
    const TPapel& Papel;

private:
    std::unique_ptr<TDBGridCadastro> grid_;
    std::shared_ptr<platform::dataset::Dataset> cidades_;
};

class TfForSeleciona_OrdColeta_Det : public TfForSeleciona_OrdColeta {
    Q_OBJECT
public:
    explicit TfForSeleciona_OrdColeta_Det(QWidget* parent = nullptr);
};

} // namespace trandor::client
