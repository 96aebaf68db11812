// TControlDepartamento: the bindings and rules of the department edit screen.
#pragma once
#include "client/framework/uControlModelo.h"
#include "client/registers/uForEditDepartamento.h"

#include <QLineEdit>
#include <QSpinBox>

namespace trandor::client {

class TControlDepartamento : public TControlModelo {
public:
    TControlDepartamento(TfForEditDepartamento* form, platform::dataset::Dataset* ds)
        : TControlModelo(form, ds), form_(form) {}
    TControlBase* ID_INTERNO = nullptr;
    TControlBase* DESCRICAO = nullptr;

protected:
    void SetCustomName() override { CustomName = "DEPARTAMENTO"; }
    void CriaObjetos() override
    {
        TControlModelo::CriaObjetos();
        Id->FFieldName = "DEPARTAMENTO_ID";
        ID_INTERNO = Campo("ID_INTERNO", "Número", form_->EdCodInterno);
        DESCRICAO = Campo("DESCRICAO", "Departamento", form_->EdDescricao);
    }
    bool Validar() override { return Validador->ValidaValorPositivo(ID_INTERNO) && Validador->ValidaNome(DESCRICAO); }

private:
    TfForEditDepartamento* form_;
};

} // namespace trandor::client
