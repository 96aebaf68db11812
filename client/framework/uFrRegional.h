// TfFrRegional: country, federal unit and municipality, wired so that a
// country other than "BRASIL" fixes the unit "EX" and the city "EXTERIOR",
// and choosing a federal unit lists only its municipalities.
#pragma once
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"

namespace trandor::client {

class TfFrRegional : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrRegional(QWidget* parent = nullptr);
    TfFrEditCombo* FrPaises = nullptr;
    TfFrComboDataset* FrUnidadesFederais = nullptr;
    TfFrEditCombo* FrCidades = nullptr;
    QWidget* dxLayoutItem2 = nullptr;
    QWidget* dxLayoutItem3 = nullptr;

    void FrPaisesEdComboPropertiesChange();
    void FrUnidadesFederaiscbDataSetPropertiesChange(const QString& texto);
    void FrUnidadesFederaiscbDataSetPropertiesEditValueChanged();

private:
    bool ajustando_ = false;
};

} // namespace trandor::client
