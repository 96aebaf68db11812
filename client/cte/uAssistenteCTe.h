// TfForEditCTe_Rapid: the quick entry of a normal CT-e in four pages
// (transport, cargo, documents, values). It fills the same CT-e record of
// the data module through the CT-e control set in quick mode (the fields the
// wizard does not show get fixed values), saves it and offers to emit it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/Currency.h"

#include "client/framework/uForEditPadrao.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace trandor::client {

class TCurrencyEdit;
class TDateEdit;
class TTimeEdit;
class TControlCTe;
class TDBGridCTeDecl;
class TfDmCTe;
class TfFrComboDataset;
class TfFrEditCombo;
class TfFrListPadrao;
class TfFrRegionalUF;
class TfDmICMSAliq;
class TCalculoICMS;

class TfForEditCTe_Rapid : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditCTe_Rapid(TfDmCTe* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditCTe_Rapid() override;

    // The wizard: one page at a time, "&Voltar", "&Próximo", "&Cancelar", "&Gravar".
    QTabWidget* WzCTe = nullptr;
    QWidget *PageTransp = nullptr, *PageCarga = nullptr, *PageDocumentos = nullptr, *PageFinal = nullptr;
    QLabel* lbTituloPagina = nullptr;   // the page's title and description
    QLabel* lbInfo = nullptr;           // "Transporte", "Carga", "Documentos", "Valores"
    QPushButton *btVoltar = nullptr, *btProximo = nullptr, *btCancelar = nullptr, *btGravar = nullptr;

    // Page 1
    TDateEdit* Ed_Data = nullptr;
    TTimeEdit* Ed_Hora = nullptr;
    QLineEdit* edSerie = nullptr;
    TfFrComboDataset* FrAmbiente = nullptr;
    TfFrEditCombo* FrCfop = nullptr;
    TfFrEditCombo *FrRemetente = nullptr, *FrDestinatario = nullptr, *FrExpedidor = nullptr,
                  *FrRecebedor = nullptr, *FrTomador = nullptr;
    TfFrComboDataset* FrTipoTomador = nullptr;
    TfFrRegionalUF *FrOrigem = nullptr, *FrDestino = nullptr;
    // Page 2
    QLineEdit *edProdPredom = nullptr, *edProdOutCarac = nullptr;
    TCurrencyEdit* edValCarga = nullptr;
    TfFrEditCombo* FrSeguradora = nullptr;
    TfFrListPadrao* FrListQuantCarga = nullptr;
    // Page 3
    QTabWidget* TabDocumentos = nullptr;
    TfFrListPadrao *FrNfe = nullptr, *FrNf = nullptr, *FrOutro = nullptr;
    // Page 4
    TCurrencyEdit *edValTotPrestServ = nullptr, *edValReceb = nullptr, *edValTotProd = nullptr;
    // The payment form, with the choices of the CT-e screen's "Financeiro"; on
    // no item until the clerk chooses one (the CT-e then has no invoice row).
    TfFrComboDataset* FrFormaPag = nullptr;
    TfFrComboDataset* FrSitTributaria = nullptr;
    QCheckBox* cbAutoCalc = nullptr;
    TCurrencyEdit *edPercAliqIcms = nullptr, *edPercRedBasCalcIcms = nullptr, *edValBasCalcIcms = nullptr,
                  *edValIcms = nullptr, *edValCredOutPres = nullptr;
    QPlainTextEdit* memoInfo = nullptr;

    std::unique_ptr<TControlCTe> ControlCTe;
    TfDmCTe& Dm() const { return *dm_; }

    void Show() override;
    void On_Create() override;
    void On_Close() override;
    void Incluir() override;
    void Gravar() override;
    void SetaValorDefault() override;

    void cbAutoCalcPropertiesChange();
    void edValIcmsEnter();
    // The taxes as the CT-e edit screen computes them (TCalculoICMS): with
    // "Cálculo automático" ticked, the situation's reduction and tax share,
    // the states' rate and the ICMS of the received value by the situation's code.
    void CalculaImpostos();
    // The ICMS rate between two states; none when the register has no row for them.
    std::function<std::optional<trandor::Currency>(int ufOrigem, int ufDestino)> AliquotaICMS;
    void WzCTePageChanged();
    void Remetente_Change();
    void Destinatario_Change();
    void AtualizaTomador();
    // Moves to the page (0 to 3).
    void IrParaPagina(int pagina);
    // The last save reached the server.
    bool Gravou() const { return gravou_; }

private:
    TfDmCTe* dm_ = nullptr;
    std::unique_ptr<TfDmICMSAliq> aliq_;
    std::vector<std::unique_ptr<TDBGridCTeDecl>> grades_;
    TCalculoICMS* icms_ = nullptr;
    bool gravou_ = false;
};

// The wizard while it is open (the CT-e control set works in quick mode then).
extern TfForEditCTe_Rapid* fForEditCTe_Rapid;

// Opens the wizard for a new CT-e, modally over `pai`. True when a CT-e was saved.
bool AbreAssistenteCTe(QWidget* pai);

} // namespace trandor::client
