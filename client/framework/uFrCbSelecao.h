// The selection filter frames of list and report screens. TfFrCbSelecao: a
// check box that, when ticked, opens a register's list in several-row picking
// mode; the keys picked become the filter. TfFrComboDataset_Filtro: a combo of
// the distinct (key, display) pairs of rows the screen already holds. Both
// answer JSON_Selecionados: one {column: "key"} object per chosen key.
#pragma once
#include "client/framework/uFrComboDataset.h"

#include <QCheckBox>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace trandor::client {

class TfForListPadrao;

class TfFrCbSelecao : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCbSelecao(QWidget* parent = nullptr);
    QCheckBox* CbSelecao = nullptr;
    TListagem Listagem = TListagem_Selecao;
    std::vector<std::string> lstSelecionados;
    std::string NomeCampo;
    std::string NomeCampo_2;

    void CbSelecaoClick();
    nlohmann::json GetJSON_Selecionados() const;
    std::string GetParam_Selecionados() const;
    std::string GetClausulaSQL() const;
    std::string GetClausulaSQL_Like() const;

    // The list screens of the registers, by kind (each area registers its own):
    // the factory makes the screen; the frame sets the picker flags and shows it.
    using FabricaLista = std::function<TfForListPadrao*()>;
    static void RegistraLista(TListagem l, FabricaLista f);
    // The register's list screen as a several-row picker: the keys picked
    // (empty when the user left without picking); none when no area
    // registered the list.
    static std::optional<std::vector<int>> SelecionaRegistros(TListagem l);
};

class TfFrComboDataset_Filtro : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrComboDataset_Filtro(QWidget* parent = nullptr);
    QComboBox* cbDataSet = nullptr;
    QToolButton* BtProcura = nullptr;
    QToolButton* BtEdicao = nullptr;
    std::shared_ptr<platform::dataset::Dataset> DataSet;
    std::shared_ptr<platform::dataset::Dataset> DataSetMaster;
    platform::dataset::Dataset* DataSetOrigem = nullptr;
    TListagem Listagem = TListagem_Selecao;
    std::string NomeTabela, CampoExibicao, CampoTitulo, CampoChavePrimaria, CampoDescricao, CampoChaveFK;
    bool ItemEspaco = false;
    TfFrComboDataset_Filtro* FrComboDataset_Master = nullptr;

    void Listar_Filtros(platform::dataset::Dataset* DataSet);
    bool GetConfLeituraOk() const;
    int GetPrimeiroItemValido() const { return ItemEspaco ? 1 : 0; }
    Valor GetValor() const;
    int GetValorToInteger() const;
    std::string GetValorToString() const;
    std::string GetValor_Texto() const;
    std::string ValorField(const std::string& FieldName) const;
    bool GetItemIsSelected() const;
    void SetValor(const Valor& v);
    void LimparCampo();
    nlohmann::json GetJSON_Selecionados() const;
    void cbDataSetEnter() {}
};

} // namespace trandor::client
