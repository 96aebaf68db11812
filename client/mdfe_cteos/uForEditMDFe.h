// TfForEditMDFe: the edit screen of one MDF-e before it is emitted: four
// tabs ("Dados Gerais", "Dados de Carga e Descarga", "Veículos", "Outras
// Informações") bound to the manifest and its road-modal row through the
// control set TControlMDFe (with TControlMDFeModRod), eight lists of
// sub-records with their editors, the cargo recalculation, the insurance
// responsible's person, and the save that sends the whole manifest and
// offers to emit it at once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/framework/uControlModelo.h"
#include "client/framework/uForEditPadrao.h"

class QLineEdit;
class QTabWidget;
class QToolButton;

class QLabel;

namespace trandor::client {

class TfDmMDFe;
class TfForEditMDFe;
class TfFrComboDataset;
class TfFrListPadrao;
class TfFrPessoa_J_F;
class TDateEdit;
class TTimeEdit;
class TCurrencyEdit;
class TMaskEdit;
class TDBGridCTeDecl;

class TControlMDFeModRod : public TControlModelo {
public:
    TControlMDFeModRod(TfForEditMDFe* form, platform::dataset::Dataset* ds);
    TControlBase *VEICULOSASSOC_ID = nullptr, *CARRETA_PRIMARIA_ID = nullptr, *CARRETA_SECUNDARIA_ID = nullptr;

protected:
    void CriaObjetos() override;

private:
    TfForEditMDFe* form_;
};

class TControlMDFe : public TControlModelo {
public:
    TControlMDFe(TfForEditMDFe* form, platform::dataset::Dataset* ds);
    ~TControlMDFe() override;
    std::unique_ptr<TControlMDFeModRod> ControlMDFeModRod;
    TControlBase *DATA_EMISSAO = nullptr, *HORA_EMISSAO = nullptr, *SERIE = nullptr, *EAN_PROD = nullptr,
                 *NCM_PROD = nullptr, *PROD_PRED = nullptr, *PESO_CARGA = nullptr, *VALOR_CARGA = nullptr,
                 *FORMA_EMISSAO = nullptr, *TIPO_EMIT = nullptr, *TIPO_CARGA = nullptr, *UF_CARGA = nullptr,
                 *UF_DESCARGA = nullptr, *UNID_CARGA = nullptr, *CARGA_LONGITUDE = nullptr,
                 *CARGA_LATITUDE = nullptr, *CARGA_CEP = nullptr, *DESCARGA_LONGITUDE = nullptr,
                 *DESCARGA_LATITUDE = nullptr, *DESCARGA_CEP = nullptr, *RESPONSAVEL_SEGURO = nullptr,
                 *NOME = nullptr, *NOME_FANTASIA = nullptr;
    TControlBaseTipoPessoa* TIPO_PESSOA = nullptr;

    void CarregarDados() override;
    bool GravarDados() override;
    bool Validar() override;

protected:
    void CriaObjetos() override;

private:
    TfForEditMDFe* form_;
};

class TfForEditMDFe : public TfForEditPadrao {
    Q_OBJECT
public:
    // The screen works on `dm` (the program's fDmMDFe when null).
    explicit TfForEditMDFe(TfDmMDFe* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditMDFe() override;
    TfDmMDFe& Dm() const;

    QTabWidget* fFrMDFe = nullptr;
    QWidget *TabSheet_DadosGerais = nullptr, *TabSheet_DadosDescarga = nullptr, *TabSheet_DadosVeiculo = nullptr,
            *TabSheet_OutInform = nullptr;
    // Dados Gerais
    TDateEdit* edDataEmissao = nullptr;
    TTimeEdit* edHoraEmissao = nullptr;
    QLineEdit* edSerie = nullptr;
    TfFrComboDataset *Fr_FormaEmissao = nullptr, *Fr_TipEmit = nullptr, *Fr_UFCarga = nullptr,
                     *Fr_UFDescarga = nullptr;
    // Dados de Carga e Descarga
    TCurrencyEdit *Ed_Carga_Longitude = nullptr, *Ed_Carga_Latitude = nullptr, *Ed_Descarga_Longitude = nullptr,
                  *Ed_Descarga_Latitude = nullptr;
    TMaskEdit *Ed_Carga_CEP = nullptr, *Ed_Descarga_CEP = nullptr;
    // Veículos
    QLineEdit *Ed_Ean_Prod = nullptr, *Ed_Ncm_Prod = nullptr, *Ed_Prod_Pred = nullptr;
    TCurrencyEdit *edPeso = nullptr, *edValorCarga = nullptr;
    TfFrComboDataset *Fr_TipoCarregamento = nullptr, *Fr_UnidMedida = nullptr;
    QToolButton* BtCalcValorPeso = nullptr;
    TfFrComboDataset *Fr_VeiculoAssoc = nullptr, *Fr_CarretaPrimaria = nullptr, *Fr_CarretaSecundaria = nullptr;
    // Outras Informações
    TfFrComboDataset* FrRespSeguro = nullptr;
    TfFrPessoa_J_F* FrTipoPessoa = nullptr;
    QTabWidget* TabOutras = nullptr;
    TNavBarItem* nbiBuscarAverbacao = nullptr;
    // The lists.
    TfFrListPadrao *FrListMDFeInfPercurso = nullptr, *FrListMDFeInfMunicipiosC = nullptr,
                   *FrListMDFeInfMunicipiosD = nullptr, *Fr_List_Motoristas = nullptr, *FrListMDFeSeguro = nullptr,
                   *FrListMDFeValePedagio = nullptr, *FrListMDFeCIOT = nullptr, *Fr_List_Pg_Oper_InfPag = nullptr;

    std::unique_ptr<TControlMDFe> ControlMDFe;

    void On_Create() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void Limpar() override;
    void Atualizar() override;
    void SetaValorDefault() override;
    void Show() override;
    void On_Close() override;
    void ApplicationEventsIdle();
    void TotalizaCarga();
    // The insurance responsible's item: the first disables and clears the person, the second enables it.
    void RespSeguroMudou();

    // The drivers chosen in the drivers register (the program's picker; tests set another):
    // the keys, in selection order.
    std::function<std::vector<int>()> SelecionaMotoristas;
    // A driver of the register by key: its NOME and CPF (nullopt when not found).
    std::function<std::optional<std::pair<std::string, std::string>>(int)> LocalizaMotorista;
    void IncluiMotoristas();

    // The notice above the pages: why the MDF-e opened read-only.
    QLabel* lbSituacaoDocumento = nullptr;
    // After Incluir or Modificar: editable when `permitido` and the loaded
    // MDF-e's number row lets it change; otherwise read-only with the reason
    // shown. Answers PermitidoEditar.
    bool AplicaSituacaoDocumento(bool permitido);

private:
    void ligaLista(TfFrListPadrao* lista, const std::string& editor, std::function<bool(int)> exclui);
    TfDmMDFe* dm_;
    std::vector<std::unique_ptr<TDBGridCTeDecl>> grades_;
};

// Opens the MDF-e edit screen for the manifest `id` (0: a new one), editable
// or not; the MDF-e list calls it.
void AbreEdicaoMDFe(int id, bool permitidoEditar);

} // namespace trandor::client
