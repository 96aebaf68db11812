// TfFrPessoa_J_F: legal or natural person: type, CNPJ or CPF (caption and
// mask follow the type; Enter checks the number), name and trade name.
#pragma once
#include "client/framework/uEditores.h"
#include "client/framework/uFrLayoutCtrl.h"

class QComboBox;
class QGridLayout;
class QFormLayout;
class QToolButton;

namespace trandor::client {

class TfFrPessoa_J_F : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrPessoa_J_F(QWidget* parent = nullptr);
    QLabel* Lci_cbTipoPessoa = nullptr;   // "Tipo", shown with its combo only
    QComboBox* cbTipoPessoa = nullptr;
    TMaskEdit* edCNPJ = nullptr;
    QLabel* Lci_edCNPJ = nullptr;
    QToolButton* BtProcuraCNPJ = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edNomeFan = nullptr;

    void LimparCampos();
    void cbTipoPessoaPropertiesChange();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QGridLayout* grade_ = nullptr;
};

} // namespace trandor::client
