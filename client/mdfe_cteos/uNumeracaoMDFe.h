// The first number of a company that never issued an MDF-e: the wizard
// TfForEditMDFeConfigNum (the CT-e's wizard with the MDF-e's title and text)
// and the check the MDF-e list runs before a new manifest.
#pragma once
#include <functional>
#include <memory>

#include "client/cte/uNumeracaoCTe.h"

namespace trandor::client {

class TfForEditMDFeConfigNum : public TfForEditCTeConfigNum {
    Q_OBJECT
public:
    explicit TfForEditMDFeConfigNum(QWidget* parent = nullptr);
};

// True when the company's pool has a row in the current environment, or once
// the wizard (made by `fabrica`, shown modally and freed) set the first free
// number: `verifica` asks the pool, `grava` stores the number.
bool VerificaNumeracao(const std::function<bool()>& verifica, const std::function<bool(int)>& grava,
                       const std::function<std::unique_ptr<TfForEditCTeConfigNum>()>& fabrica);

} // namespace trandor::client
