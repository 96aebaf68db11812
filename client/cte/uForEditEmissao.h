// TfForEditEmissao: the emission dialog of the fiscal documents ("Dados da
// Emissão": the number, the company's environment and the emission form;
// "Emitir" confirms). TfForEditCancelamento: the cancellation dialog on the
// same base, with the document's key, receipt and protocol and the reason.
#pragma once
#include "client/framework/uForEditPadrao.h"

class QSpinBox;
class QLineEdit;
class QPlainTextEdit;

namespace trandor::client {

class TfFrComboDataset;

class TfForEditEmissao : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditEmissao(QWidget* parent = nullptr);
    QSpinBox* edNum = nullptr;
    TfFrComboDataset* FrAmbiente = nullptr;
    TfFrComboDataset* Fr_FormaEmissao = nullptr;
    // Set when the chosen emission form is "2 - Contingência" (read after Gravar).
    bool Contingencia = false;

    void On_Create() override;
    void Gravar() override;
    void Show() override {}
    static int RetornaFormaEmissao();

protected:
    TfForEditEmissao(QWidget* parent, bool);
    void montaEmissao();
};

class TfForEditCancelamento : public TfForEditEmissao {
    Q_OBJECT
public:
    explicit TfForEditCancelamento(QWidget* parent = nullptr);
    QLineEdit* edChave = nullptr;
    QLineEdit* edProtocolo = nullptr;
    QLineEdit* edRecibo = nullptr;
    QPlainTextEdit* memoMotivo = nullptr;

    void On_Create() override;
    void Gravar() override;
};

} // namespace trandor::client
