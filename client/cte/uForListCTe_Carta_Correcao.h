// The screens of the correction letter: the list of the company's letters
// (transmit, print, and the usual include / edit / delete), the letter
// editor (the CT-e's access key, typed or picked from the CT-e list, and the
// corrected fields) and the editor of one corrected field.
#pragma once
#include "client/cte/uDBGridCTe.h"
#include "client/framework/uControlModelo.h"
#include "client/framework/uForEditPadrao.h"
#include "client/cte/uForListEventoCTe.h"

#include <memory>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace trandor::client {

class TfDmCTe_Carta_Correcao;
class TfFrComboDataset;
class TfFrListPadrao;

// Items of the letter list by the current letter's status ("" not
// transmitted, "E" registered, anything else).
struct THabilitacaoCarta {
    bool editar;   // caption "Editar" (else "Visualizar")
    bool deletar, emitir, imprimir;
};
THabilitacaoCarta HabilitacaoCarta(bool temLinhas, const std::string& letra);

class TDBGridCTe_Carta_Correcao : public TDBGridCTeDecl {
public:
    TDBGridCTe_Carta_Correcao(platform::dataset::Dataset* ds, TGridDBView* view);
    static const TDeclGridCTe& Declaracao();
    // A registered letter (a reason text stored) is green.
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) override;
};

class TDBGridCTe_Carta_Correcao_Det : public TDBGridCTeDecl {
public:
    TDBGridCTe_Carta_Correcao_Det(platform::dataset::Dataset* ds, TGridDBView* view)
        : TDBGridCTeDecl(ds, view, Declaracao()) {}
    static const TDeclGridCTe& Declaracao();
};

class TfForListCTe_Carta_Correcao : public TfForListEventoCTe {
    Q_OBJECT
public:
    explicit TfForListCTe_Carta_Correcao(TfDmCTe_Carta_Correcao* dm = nullptr, QWidget* parent = nullptr);
    ~TfForListCTe_Carta_Correcao() override;

    TNavBarGroup* nbgCarta = nullptr;
    TNavBarItem *nbiEmitir = nullptr, *nbiImpEvento = nullptr;
    TfDmCTe_Carta_Correcao& Dm() const { return *dm_; }

    void ApplicationEventsIdle() override;

protected:
    void Consulta() override;
    void Limpa() override;
    bool Exclui(int id) override;
    std::unique_ptr<TDBGridModelo> CriaGrade() override;
    TfForEditPadrao* NovaEdicao() override;
    bool Editavel(const std::string& letra) const override { return letra != "E"; }

private:
    TfDmCTe_Carta_Correcao* dm_;
};

class TControlCTe_Carta_Correcao;
class TControlCTe_Carta_Correcao_Det;

class TfForEditCTe_CartaCorrecao : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditCTe_CartaCorrecao(TfDmCTe_Carta_Correcao* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditCTe_CartaCorrecao() override;

    QLineEdit* edChave = nullptr;
    QPushButton* BtProcura = nullptr;
    TfFrListPadrao* FrListCTe_Carta_Correcao_Det = nullptr;
    QPlainTextEdit* memoObs = nullptr;
    std::unique_ptr<TControlCTe_Carta_Correcao> ControlCTe_Carta_Correcao;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void edChaveChange();
    void BtProcuraClick();
    void AbreFormEdicaoDetalhe(bool incluir, bool permitido);
    void ExcluiLinhas();

private:
    TfDmCTe_Carta_Correcao* dm_;
    std::unique_ptr<TDBGridCTe_Carta_Correcao_Det> grade_;
};

class TfForEditCTe_CartaCorrecao_Det : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditCTe_CartaCorrecao_Det(TfDmCTe_Carta_Correcao* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditCTe_CartaCorrecao_Det() override;

    TfFrComboDataset* Fr_CampoID = nullptr;
    QSpinBox* Ed_Numero = nullptr;
    QLineEdit* Ed_Valor = nullptr;
    QLineEdit *Ed_Campo = nullptr, *Ed_Grupo = nullptr;
    std::unique_ptr<TControlCTe_Carta_Correcao_Det> ControlCTe_Carta_Correcao_Det;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Gravar() override;
    // The field typed into "Campo a Modificar" (its name, case aside, or the
    // only one that starts with the text) becomes the chosen one.
    void EscolheCampoDigitado();

private:
    TfDmCTe_Carta_Correcao* dm_;
};

// The main window's "Carta de Correção".
void RegistraCartaCorrecao();

} // namespace trandor::client
