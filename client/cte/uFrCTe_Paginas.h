// The pages of the CT-e edit frame and the party and state blocks they
// reuse: each arranges the edits of one group of CT-e data, loads its
// lookups when created and handles the events that stay inside it. The
// binding of the controls to the CT-e fields belongs to the edit screen.
#pragma once
#include "client/framework/uFrLayoutCtrl.h"

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace trandor::client {

class TCurrencyEdit;

// The editors of the CT-e pages, named as the controls of the screens.
namespace cte_tela {
template <class T>
T* Novo(QWidget* pai, const char* nome)
{
    auto* w = new T(pai);
    w->setObjectName(nome);
    return w;
}
QLineEdit* Texto(QWidget* pai, const char* nome, int max);
TCurrencyEdit* Moeda(QWidget* pai, const char* nome);
} // namespace cte_tela

class TDateEdit;
class TTimeEdit;
class TRadioGroup;
class TfFrComboDataset;
class TfFrEditCombo;
class TfFrEnderecos;
class TfFrListPadrao;
class TfFrPessoa_J_F;
class TNavBarItem;

// State and city.
class TfFrRegionalUF : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrRegionalUF(QWidget* parent = nullptr);
    TfFrComboDataset* FrUnidadesFederais = nullptr;
    TfFrEditCombo* FrCidades = nullptr;
    void FrUnidadesFederaiscbDataSetPropertiesEditValueChanged();
};

// The sender block (and, captioned for it, the recipient block).
class TfFrCTe_Remetente : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Remetente(QWidget* parent = nullptr, bool destinatario = false);
    TfFrEditCombo* FrClientes = nullptr;
    TfFrEnderecos* FrEndereco = nullptr;
    TRadioGroup* rbTemRemet = nullptr;
    TRadioGroup* rbLocalColeta = nullptr;
    void Atualizar() override;
};

class TfFrCTe_Destinatario : public TfFrCTe_Remetente {
    Q_OBJECT
public:
    explicit TfFrCTe_Destinatario(QWidget* parent = nullptr) : TfFrCTe_Remetente(parent, true) {}
};

class TfFrCTe_Dados : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Dados(QWidget* parent = nullptr);
    TfFrEditCombo* FrOrcamentos = nullptr;
    QPushButton* BtCarregarOrcamento = nullptr;
    TfFrCTe_Remetente* FrCteRemetente = nullptr;
    TfFrCTe_Destinatario* FrCteDestinatario = nullptr;
};

class TfFrCTe_Transp : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Transp(QWidget* parent = nullptr);
    TfFrComboDataset* FrAmbiente = nullptr;
    TfFrComboDataset* FrFinalidade = nullptr;
    TDateEdit* Ed_Data = nullptr;
    TTimeEdit* Ed_Hora = nullptr;
    TfFrComboDataset* FrIndCteGlobalizado = nullptr;
    QLineEdit* edSerie = nullptr;
    TfFrEditCombo* FrCfop = nullptr;
    TfFrComboDataset* FrTipoServ = nullptr;
    TfFrRegionalUF* FrOrigem = nullptr;
    TfFrRegionalUF* FrDestino = nullptr;
    TfFrEditCombo* FrExpedidor = nullptr;
    TfFrEditCombo* FrRecebedor = nullptr;
    TfFrComboDataset* FrTipoTomador = nullptr;
    TfFrEditCombo* FrTomador = nullptr;
    TfFrComboDataset* FrTipoDataPrevEnt = nullptr;
    TDateEdit* edDataEntIni = nullptr;
    TDateEdit* edDataEntFin = nullptr;
    TfFrComboDataset* FrTipoHoraPrevEnt = nullptr;
    TTimeEdit* edHoraEntIni = nullptr;
    TTimeEdit* edHoraEntFin = nullptr;
    TfFrListPadrao* FrListOrdemColeta = nullptr;
    QLineEdit* memoCaractAdicionalTransp = nullptr;
    QLineEdit* memoCaracAdicServ = nullptr;
    // Position 1, 3, 4 enable the initial date (time), 2 and 4 the final one.
    void HabilitaDataEntrega();
    void HabilitaHoraEntrega();
};

class TfFrCTe_Carga : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Carga(QWidget* parent = nullptr);
    TCurrencyEdit* edValCarga = nullptr;
    TCurrencyEdit* edPesoCarga = nullptr;
    QLineEdit* edProdPredom = nullptr;
    QLineEdit* edProdOutCarac = nullptr;
    TfFrEditCombo* FrSeguradora = nullptr;
    TfFrListPadrao* FrListQuantCarga = nullptr;
    TfFrListPadrao* FrListTranspVeic = nullptr;
};

class TfFrCTe_Documentos : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Documentos(QWidget* parent = nullptr);
    // "Documentos Relacionados ao Transporte": one tab per kind of document.
    QTabWidget* PgDocumentos = nullptr;
    QWidget* dxLayoutItem1 = nullptr;   // tab "Documento Fiscal Eletrônico"
    QWidget* dxLayoutItem2 = nullptr;   // tab "Nota Fiscal"
    QWidget* dxLayoutItem3 = nullptr;   // tab "Outros"
    QWidget* dxLayoutItem4 = nullptr;   // group "Documentos Anteriores"
    TfFrListPadrao* FrNfe = nullptr;
    TfFrListPadrao* FrNf = nullptr;
    TfFrListPadrao* FrOutro = nullptr;
    TfFrListPadrao* FrDocAnt = nullptr;
    // "Importação CSV" of the NF-e and of the other-document lists.
    TNavBarItem* nbiIncCSVNfe = nullptr;
    TNavBarItem* nbiIncCSVOutro = nullptr;
};

class TfFrCTe_ImpServ : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_ImpServ(QWidget* parent = nullptr);
    QCheckBox* cbAutoCalc = nullptr;
    TCurrencyEdit* edValTotPrestServ = nullptr;
    TCurrencyEdit* edValReceb = nullptr;
    TfFrComboDataset* FrSitTributaria = nullptr;
    TCurrencyEdit* edValBasCalcIcms = nullptr;
    TCurrencyEdit* edPercRedBasCalcIcms = nullptr;
    TCurrencyEdit* edPercAliqIcms = nullptr;
    TCurrencyEdit* edValIcms = nullptr;
    TCurrencyEdit* edValCredOutPres = nullptr;
    TCurrencyEdit* edValTotProd = nullptr;
    QPlainTextEdit* memoInfo = nullptr;
    void cbAutoCalcPropertiesChange();
    void edValIcmsEnter();
};

class TfFrCTe_Fatura : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Fatura(QWidget* parent = nullptr);
    QLineEdit* edNumFat = nullptr;
    TCurrencyEdit* edValOrig = nullptr;
    TCurrencyEdit* edValDesc = nullptr;
    TCurrencyEdit* edValLiq = nullptr;
    TfFrEditCombo* FrCondPag = nullptr;
    TfFrComboDataset* FrFormaPag = nullptr;
    TfFrEditCombo* FrCentro_Custos = nullptr;
    QPushButton* BtGerarParc = nullptr;
    TfFrListPadrao* FrListDup = nullptr;
    TfFrListPadrao* FrListCompValPrest = nullptr;
    void CalculaValorLiquido();
};

class TfFrCTe_Subst : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Subst(QWidget* parent = nullptr);
    QLineEdit* edChaveOrig = nullptr;
    QLineEdit* edChaveAnulacao = nullptr;
    TfFrComboDataset* FrTipoDocSubst = nullptr;
    QLineEdit* edChaveTomNfe = nullptr;
    QLineEdit* edChaveTomCte = nullptr;
    TfFrPessoa_J_F* FrTipoPessoa = nullptr;
    TfFrComboDataset* FrModeloNf = nullptr;
    QLineEdit* edSerie = nullptr;
    QLineEdit* edSubSerie = nullptr;
    QSpinBox* edNum = nullptr;
    TDateEdit* edDataEmiss = nullptr;
    TCurrencyEdit* edValNf = nullptr;
    // Enables the taker's document edits by the document type's caption.
    void HabilitaPorTipo(const std::string& caption);
};

class TfFrCTe_Observacoes : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrCTe_Observacoes(QWidget* parent = nullptr);
    QPlainTextEdit* memoObservGeral = nullptr;
    TfFrListPadrao* FrListObsCont = nullptr;
    TfFrListPadrao* FrListObsFisco = nullptr;
};

} // namespace trandor::client
