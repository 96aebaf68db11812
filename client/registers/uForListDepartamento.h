// TfForListDepartamento: the department list (include, edit, delete, exports,
// and picking for the lookup frames).
#pragma once
#include "client/framework/uForListPadrao.h"

#include <memory>

namespace trandor::client {

class TDBGridDepartamento;

class TfForListDepartamento : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListDepartamento(QWidget* parent = nullptr);
    ~TfForListDepartamento() override;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void Incluir() override;
    void Editar() override;
    void Deletar() override;
    void AbreEdicao(int id);
    void CriaDbGridDepartamento();

    TDBGridDepartamento* DBGridDepartamento() const { return DBGridDepartamento_.get(); }

private:
    std::unique_ptr<TDBGridDepartamento> DBGridDepartamento_;
};

extern TfForListDepartamento* fForListDepartamento;

// Makes the department register known to the program: its data module, the
// main window's command "ActListDepartamento", the lookup and the filter.
void RegistraDepartamento();

} // namespace trandor::client
