// The first-number wizard of a fiscal document's number pool: shown before
// the first document of a company, it asks whether numbering starts at 1 or
// after the last number the company issued elsewhere. TfForEditConfigNum is
// the wizard with its title and text given; TfForEditMDFeConfigNum the
// MDF-e's. VerificaNumeracao runs the whole sequence a list runs before a
// new document.
#pragma once
#include <functional>
#include <string>

#include "client/framework/uForLayoutCtrl.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace trandor::client {

class TfForEditConfigNum : public TfForLayoutCtrl {
    Q_OBJECT
public:
    TfForEditConfigNum(const QString& titulo, const QString& texto, QWidget* parent = nullptr);

    QLabel* lbTitulo = nullptr;
    QLabel* lbTexto = nullptr;
    QButtonGroup* RgOpcao = nullptr;   // 0 "Começar do Início…", 1 "Informar o Ultimo Número Cadastrado"
    QRadioButton* rbInicio = nullptr;
    QRadioButton* rbUltimo = nullptr;
    QSpinBox* Ed_UltimoNumero = nullptr;
    QPushButton *btVoltar = nullptr, *btCancelar = nullptr, *btFinalizar = nullptr;
    bool bConfigurou = false;

    int ItemIndex() const;
    void FormShow();
    // "&Cancelar": confirms leaving without a numbering.
    void Cancelar();
    // "&Finalizar".
    void Finalizar();
    // The first free number the wizard gives: 1, or the last number + 1.
    int PrimeiroNumero() const;
};

class TfForEditMDFeConfigNum : public TfForEditConfigNum {
    Q_OBJECT
public:
    explicit TfForEditMDFeConfigNum(QWidget* parent = nullptr);
};

// True when the company's pool has a row in the current environment, or
// once the wizard made one: verifica asks the pool, grava stores the first
// free number; the wizard is made by the factory, shown modally and freed.
bool VerificaNumeracao(const std::function<bool()>& verifica, const std::function<bool(int)>& grava,
                       const std::function<std::unique_ptr<TfForEditConfigNum>()>& fabrica);

} // namespace trandor::client
