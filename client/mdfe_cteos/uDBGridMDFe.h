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

// The column sets of the lists of the MDF-e edit screen and of its editors.
#define TRANDOR_GRID_MDFE(Nome)                                                                           \
    class Nome : public TDBGridCTeDecl {                                                                  \
    public:                                                                                               \
        Nome(platform::dataset::Dataset* ds, TGridDBView* view) : TDBGridCTeDecl(ds, view, Declaracao()) {} \
        static const TDeclGridCTe& Declaracao();                                                          \
    }
TRANDOR_GRID_MDFE(TDBGridMDFe_InfPercurso);
TRANDOR_GRID_MDFE(TDBGridMDFe_InfMunicipiosC);
TRANDOR_GRID_MDFE(TDBGridMDFe_InfMunicipiosD);
TRANDOR_GRID_MDFE(TDBGridMDFe_InfDoc);
TRANDOR_GRID_MDFE(TDBGridMDFe_Motorista);
TRANDOR_GRID_MDFE(TDBGridMDFe_Seguro);
TRANDOR_GRID_MDFE(TDBGridMDFe_ValePedagio);
TRANDOR_GRID_MDFE(TDBGridMDFe_CIOT);
TRANDOR_GRID_MDFE(TDBGridMDFe_Pg_Oper_InfPag);
TRANDOR_GRID_MDFE(TDBGridMDFe_Pg_Oper_Comp);
TRANDOR_GRID_MDFE(TDBGridMDFe_Pg_Oper_InfPrazo);
#undef TRANDOR_GRID_MDFE

} // namespace trandor::client
