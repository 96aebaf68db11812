// TDBGridDepartamento: the columns of the department list.
#pragma once
#include "client/framework/uDBGridModelo.h"

namespace trandor::client {

class TDBGridDepartamento : public TDBGridModelo {
public:
    using TDBGridModelo::TDBGridModelo;
    TDBGridBase* ID_INTERNO = nullptr;
    TDBGridBase* DESCRICAO = nullptr;

protected:
    void SetCustomName() override { CustomName = "DEPARTAMENTO"; }
    void ConfiguraGrid() override
    {
        TDBGridModelo::ConfiguraGrid();
        ListMaster = true;
    }
    void CriaObjetos() override
    {
        TDBGridModelo::CriaObjetos();
        Id->FieldName = "DEPARTAMENTO_ID";
        ID_INTERNO = Coluna("ID_INTERNO", "Número");
        DESCRICAO = Coluna("DESCRICAO", "Departamento");
    }
};

} // namespace trandor::client
