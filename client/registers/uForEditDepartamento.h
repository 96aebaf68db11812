// TfForEditDepartamento: including or changing one department.
#pragma once
#include "client/framework/uForEditPadrao.h"

#include <memory>

class QLineEdit;
class QSpinBox;

namespace trandor::client {

class TControlDepartamento;

class TfForEditDepartamento : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditDepartamento(QWidget* parent = nullptr);
    ~TfForEditDepartamento() override;

    QLineEdit* EdDescricao = nullptr;
    QSpinBox* EdCodInterno = nullptr;

    void On_Create() override;
    void On_Close() override;
    void Show() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;

    TControlDepartamento* ControlDepartamento() const { return ControlDepartamento_.get(); }

private:
    std::unique_ptr<TControlDepartamento> ControlDepartamento_;
};

extern TfForEditDepartamento* fForEditDepartamento;

} // namespace trandor::client
