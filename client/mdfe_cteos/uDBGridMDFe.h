// TDBGridMDFe: the column set of the MDF-e list, its rows coloured by the
// manifest's status letter from the shared document-status policy.
#pragma once
#include "client/cte/uDBGridCTe.h"

namespace trandor::client {

class TDBGridMDFe : public TDBGridCTeDecl {
public:
    TDBGridMDFe(platform::dataset::Dataset* ds, TGridDBView* view);
    static const TDeclGridCTe& Declaracao();
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) override;
};

} // namespace trandor::client
