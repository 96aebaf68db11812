// TfFrDadosContato: phone, mobile, e-mail and web site of a party; the phone
// editors show 10 or 11 digits (TFoneEdit).
#pragma once
#include "client/framework/uEditores.h"
#include "client/framework/uFrLayoutCtrl.h"

namespace trandor::client {

class TfFrDadosContato : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrDadosContato(QWidget* parent = nullptr);
    TMaskEdit* edFone = nullptr;
    TMaskEdit* edFax = nullptr;
    QLineEdit* edEmail = nullptr;
    QLineEdit* edSite = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};

} // namespace trandor::client
