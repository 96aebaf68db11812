// The screens of the proof of delivery: the list of the company's proofs
// (transmit, cancel, print both events, and include / edit / delete) and the
// editor of one proof with the delivered CT-e (typed or picked from the CT-e
// list), the receiver, the place and the picture.
#pragma once
#include "client/cte/uDBGridCTe.h"
#include "client/framework/uControlModelo.h"
#include "client/framework/uForEditPadrao.h"
#include "client/cte/uForListEventoCTe.h"

#include <memory>
#include <string>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace trandor::client {

class TfDmCTe_Comp_Entrega;
class TfFrLogotipo;
class TDateEdit;
class TTimeEdit;

// Items of the proof list by the current proof's status ("" not
// transmitted, "E" registered, "C" cancelled, anything else).
struct THabilitacaoCompEntrega {
    bool editar;   // caption "Editar" (else "Visualizar")
    bool deletar, emitir, impEvento, cancelar, impEveCanc;
};
THabilitacaoCompEntrega HabilitacaoCompEntrega(bool temLinhas, const std::string& letra);

class TDBGridCTe_Comp_Entrega : public TDBGridCTeDecl {
public:
    TDBGridCTe_Comp_Entrega(platform::dataset::Dataset* ds, TGridDBView* view);
    static const TDeclGridCTe& Declaracao();
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) override;
};

class TfForListCTe_Comp_Entrega : public TfForListEventoCTe {
    Q_OBJECT
public:
    explicit TfForListCTe_Comp_Entrega(TfDmCTe_Comp_Entrega* dm = nullptr, QWidget* parent = nullptr);
    ~TfForListCTe_Comp_Entrega() override;

    TNavBarGroup* nbgComp_Entrega = nullptr;
    TNavBarItem *nbiEmitir = nullptr, *nbiImpEvento = nullptr, *nbiCancelar = nullptr, *nbiImpEveCanc = nullptr;
    TfDmCTe_Comp_Entrega& Dm() const { return *dm_; }

    void ApplicationEventsIdle() override;

protected:
    void Consulta() override;
    void Limpa() override;
    bool Exclui(int id) override;
    std::unique_ptr<TDBGridModelo> CriaGrade() override;
    TfForEditPadrao* NovaEdicao() override;
    bool Editavel(const std::string& letra) const override { return letra != "E" && letra != "C"; }

private:
    TfDmCTe_Comp_Entrega* dm_;
};

class TControlCTe_Comp_Entrega;

class TfForEditCTe_Comp_Entrega : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditCTe_Comp_Entrega(TfDmCTe_Comp_Entrega* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditCTe_Comp_Entrega() override;

    TDateEdit* Ed_Data_Entrega = nullptr;
    TTimeEdit* Ed_Hora_Entrega = nullptr;
    QLineEdit *Ed_Chave_Acesso = nullptr, *Ed_Protocolo = nullptr, *Ed_Num_Documento = nullptr,
              *Ed_Nome_Documento = nullptr;
    QDoubleSpinBox *Ed_Latitude = nullptr, *Ed_Longitude = nullptr;
    QPushButton* BtProcuraDoc = nullptr;
    TfFrLogotipo* FrLogotipo = nullptr;
    std::unique_ptr<TControlCTe_Comp_Entrega> ControlCTe_Comp_Entrega;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void SetaValorDefault() override;
    void BtProcuraDocClick();
    // The picture shown, as BMP bytes (empty when none).
    std::string ImagemBMP() const;
    // The kinds of picture the open dialog offers: those the program reads.
    static const char* const kTiposImagem;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TfDmCTe_Comp_Entrega* dm_;
};

// The main window's "Comprovante de Entrega".
void RegistraCompEntrega();

} // namespace trandor::client
