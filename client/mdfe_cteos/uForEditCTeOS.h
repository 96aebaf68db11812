// TfForEditCTeOS: the screen on which a CT-e OS is entered or looked at
// before its emission: four tabs ("Dados Gerais", "Impostos e Serviços",
// "Outras Informações", "Observações") copied by hand into the CT-e OS row
// and back, seven detail lists with their editors, the value and ICMS
// rules of the taxes tab and the charter rule, and the save that offers to
// emit the CT-e OS at once. One screen serves the whole run (fForEditCTeOS).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/framework/uForEditPadrao.h"
#include "common/Currency.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class QLabel;

namespace trandor::client {

class TCalculoICMS;
class TCurrencyEdit;
class TfDmICMSAliq;
class TDateEdit;
class TTimeEdit;
class TDBGridCTeDecl;
class TfDmCTeOS;
class TfFrComboDataset;
class TfFrEditCombo;
class TfFrListPadrao;

// "R$ ICMS" from the base, the reduction and the rate: the base less its
// reduction (when above zero) times the rate over 100; none with a base of
// zero or less.
std::optional<trandor::Currency> ValorICMSCTeOS(trandor::Currency base, trandor::Currency reducao,
                                                trandor::Currency aliquota);

class TfForEditCTeOS : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditCTeOS(TfDmCTeOS* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditCTeOS() override;

    QTabWidget* fFrCTeOS = nullptr;
    // Dados Gerais
    QLineEdit *Ed_Serie = nullptr, *Ed_Desc_Carga = nullptr;
    TfFrComboDataset *Fr_Cb_Fin = nullptr, *Fr_TipoServico = nullptr, *Fr_TipoFretamento = nullptr,
                     *Fr_UFOrigem = nullptr, *Fr_UFDestino = nullptr;
    TfFrEditCombo *Fr_Tomador = nullptr, *Fr_Motoristas = nullptr, *Fr_Natop = nullptr, *Fr_VeiculosAssoc = nullptr,
                  *Fr_CidadeOrigem = nullptr, *Fr_CidadeDestino = nullptr;
    QDoubleSpinBox* Ed_QuantCarga = nullptr;
    TDateEdit* EdDataFretamento = nullptr;
    TTimeEdit* EdHoraFretamento = nullptr;
    QPlainTextEdit *MemoCaractAdicionalTransp = nullptr, *MemoCaracAdicServ = nullptr;
    TfFrListPadrao* Fr_InfPercurso = nullptr;
    // Impostos e Serviços
    QCheckBox* CbAutoCalc = nullptr;
    TCurrencyEdit *EdValPrestServ = nullptr, *EdValReceber = nullptr, *EdValBasCalc = nullptr, *EdValICMS = nullptr,
                  *EdValCredPresumido = nullptr, *EdValTotTrib = nullptr;
    QDoubleSpinBox *EdPercRedBasCalc = nullptr, *EdPercAliqICMS = nullptr;
    TfFrComboDataset* Fr_ST = nullptr;
    TfFrEditCombo* Fr_CondPag = nullptr;
    TfFrListPadrao *Fr_CTeOS_CompValPrest = nullptr, *Fr_CTeOS_Duplicatas = nullptr;
    QPlainTextEdit* MemoInfoAdic = nullptr;
    // Outras Informações
    TfFrListPadrao *Fr_CTeOS_InfDoc = nullptr, *Fr_CTeOS_Seguro = nullptr;
    // Observações
    TfFrListPadrao *FrCTeOS_ObsCont = nullptr, *FrCTeOS_ObsFisco = nullptr;
    QPlainTextEdit* memoObservGeral = nullptr;

    TfDmCTeOS& Dm() const { return *dm_; }

    void On_Create() override;
    void On_Close() override;
    void Show() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void Limpar() override;
    void SetaValorDefault() override;
    void ApplicationEventsIdle();

    // The tax rules of "Impostos e Serviços".
    void EdValPrestServPropertiesChange();
    void EdValReceberPropertiesChange();
    void EdValICMSEnter();
    void CbAutoCalcPropertiesChange();
    // The rate of ICMS between two states (the tax table through the server
    // unless a test sets another); none for a state not chosen.
    std::function<std::optional<trandor::Currency>(int ufOrigem, int ufDestino)> AliquotaICMS;
    // The rules of the ICMS block (the CT-e's: TCalculoICMS); a record being
    // loaded keeps its own values.
    TCalculoICMS& CalculoICMS() const { return *icms_; }
    // The charter date and time only for an "Eventual" charter.
    void Fr_TipoFretamentoChange();

    // The detail lists in their order (route, components, duplicates,
    // documents, insurance, taxpayer and fiscal remarks).
    std::vector<TfFrListPadrao*> ListasDetalhe() const;
    // True when the last save reached the server.
    bool Gravou() const { return gravou_; }

    // The notice above the pages: why the CT-e OS opened read-only.
    QLabel* lbSituacaoDocumento = nullptr;
    // After Incluir or Modificar: editable when `permitido` and the loaded
    // CT-e OS's number row lets it change; otherwise read-only with the
    // reason shown. Answers PermitidoEditar.
    bool AplicaSituacaoDocumento(bool permitido);

private:
    void montaDados(QWidget* aba);
    void montaImpServ(QWidget* aba);
    void montaOutras(QWidget* aba);
    void montaObservacoes(QWidget* aba);
    void ligaListas();
    TfDmCTeOS* dm_ = nullptr;
    std::vector<std::unique_ptr<TDBGridCTeDecl>> grades_;
    std::unique_ptr<TfDmICMSAliq> aliq_;
    TCalculoICMS* icms_ = nullptr;
    bool gravou_ = false;
    bool carregando_ = false;
};

extern TfForEditCTeOS* fForEditCTeOS;

// Opens the CT-e OS edit screen for `codigo` (0: a new CT-e OS), read-only
// when asked, modally. Installed as the CT-e OS list's opener.
void AbreEdicaoCTeOS(int codigo, bool somenteLeitura);

} // namespace trandor::client
