// TfFrEnderecos: an address: postal code with its online lookup, street,
// number, complement, district and the region frame.
#pragma once
#include "client/framework/uEditores.h"
#include "client/framework/uFrRegional.h"
#include "client/framework/uManipulaCEP.h"

class QToolButton;

namespace trandor::client {

class TfFrEnderecos : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrEnderecos(QWidget* parent = nullptr);
    TMaskEdit* edCEP = nullptr;
    QToolButton* BtProcuraCEP = nullptr;
    QLineEdit* edLogradouro = nullptr;
    QLineEdit* edNumero = nullptr;
    QLineEdit* edComplemento = nullptr;
    QLineEdit* edBairro = nullptr;
    TfFrRegional* FrRegional = nullptr;
    TManipulaCEP* ManipulaCEP = nullptr;
    void edCEPPropertiesChange();
};

} // namespace trandor::client
