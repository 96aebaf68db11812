// The column sets of the CT-e OS grids: TDBGridCTeOS over the CT-e OS list
// (rows coloured by the status letter of the shared document-status
// policy) and one set per detail list of the edit screen, each a
// declaration on the CT-e's declared column sets.
#pragma once
#include "client/cte/uDBGridCTe.h"

namespace trandor::client {

class TDBGridCTeOS : public TDBGridCTeDecl {
public:
    TDBGridCTeOS(platform::dataset::Dataset* ds, TGridDBView* view);
    static const TDeclGridCTe& Declaracao();
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) override;
};

#define TRANDOR_GRID_CTEOS(Nome)                                                                          \
    class Nome : public TDBGridCTeDecl {                                                                  \
    public:                                                                                               \
        Nome(platform::dataset::Dataset* ds, TGridDBView* view) : TDBGridCTeDecl(ds, view, Declaracao()) {} \
        static const TDeclGridCTe& Declaracao();                                                          \
    }
TRANDOR_GRID_CTEOS(TDBGridCTeOS_CompValPrest);
TRANDOR_GRID_CTEOS(TDBGridCTeOS_Duplicata);
TRANDOR_GRID_CTEOS(TDBGridCTeOS_InfDoc);
TRANDOR_GRID_CTEOS(TDBGridCTeOS_InfPercurso);
TRANDOR_GRID_CTEOS(TDBGridCTeOS_Seguro);
TRANDOR_GRID_CTEOS(TDBGridCTeOS_ObsCont);
TRANDOR_GRID_CTEOS(TDBGridCTeOS_ObsFisco);
#undef TRANDOR_GRID_CTEOS

} // namespace trandor::client
