// The column sets of the CT-e grids: TDBGridCTe over the CT-e list (rows
// coloured by the CT-e's status letter) and one set per detail group of the
// edit screen, each a declaration of its columns (field, caption, kind,
// alignment) and of the name its layout file is stored under.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "client/framework/uDBGridModelo.h"

namespace trandor::client {

struct TColunaCTe {
    const char* nome;      // the column object's name
    const char* campo;
    const char* titulo;
    TTipoDado tipo = tdNenhum;
    TAlinhamento alinhamento = ta_Esquerda;
};

struct TDeclGridCTe {
    const char* customName;
    const char* chave;
    std::vector<TColunaCTe> colunas;
    bool listMaster = false;
};

// A column set made from a declaration; its columns by name.
class TDBGridCTeDecl : public TDBGridModelo {
public:
    TDBGridCTeDecl(platform::dataset::Dataset* ds, TGridDBView* view, const TDeclGridCTe& decl)
        : TDBGridModelo(ds, view), decl_(decl) {}
    TDBGridBase* ColunaPorNome(const std::string& nome) const;

protected:
    void SetCustomName() override { CustomName = decl_.customName; }
    void ConfiguraGrid() override;
    void CriaObjetos() override;

private:
    const TDeclGridCTe& decl_;
    std::map<std::string, TDBGridBase*> porNome_;
};

// The CT-e list.
class TDBGridCTe : public TDBGridCTeDecl {
public:
    TDBGridCTe(platform::dataset::Dataset* ds, TGridDBView* view);
    static const TDeclGridCTe& Declaracao();
    // Row style by status letter, from the shared document-status policy.
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linhaDataset) override;
    static std::optional<std::pair<QColor, QColor>> EstiloDoStatus(const std::string& letra);
};

#define TRANDOR_GRID_CTE(Nome)                                                                            \
    class Nome : public TDBGridCTeDecl {                                                                  \
    public:                                                                                               \
        Nome(platform::dataset::Dataset* ds, TGridDBView* view) : TDBGridCTeDecl(ds, view, Declaracao()) {} \
        static const TDeclGridCTe& Declaracao();                                                          \
    }
TRANDOR_GRID_CTE(TDBGridCTe_CompValPrest);
TRANDOR_GRID_CTE(TDBGridCTe_DocAnt);
TRANDOR_GRID_CTE(TDBGridCTe_FatDup);
TRANDOR_GRID_CTE(TDBGridCTe_InfDoc_NF);
TRANDOR_GRID_CTE(TDBGridCTe_InfDoc_NFe);
TRANDOR_GRID_CTE(TDBGridCTe_InfDoc_Outro);
TRANDOR_GRID_CTE(TDBGridCTe_ObsCont);
TRANDOR_GRID_CTE(TDBGridCTe_ObsFisco);
TRANDOR_GRID_CTE(TDBGridCTe_OrdemColeta);
TRANDOR_GRID_CTE(TDBGridCTe_QuantCarga);
TRANDOR_GRID_CTE(TDBGridCTe_TranspVeic);
#undef TRANDOR_GRID_CTE

} // namespace trandor::client
