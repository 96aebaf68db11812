// The ICMS tax situations as the choice lists of the CT-e family show them:
// each by its code and caption ("00 - tributação normal ICMS"), in code
// order, the situation's id as the value chosen. A situation registered
// without a caption shows its code alone.
#pragma once
#include <memory>

#include "platform/dataset/Dataset.h"

namespace trandor::client {

class TfFrComboDataset;

// Fills the combo with the situations of the register's list answer.
void ListarSituacoesTributarias(TfFrComboDataset& combo, std::shared_ptr<platform::dataset::Dataset> situacoes);

} // namespace trandor::client
