// TfForEditEncerramentoMDFe: the closing dialog of a manifest: the
// cancellation dialog's number, key, receipt and protocol, without the
// reason; "Encerrar" confirms.
#pragma once
#include "client/cte/uForEditEmissao.h"

namespace trandor::client {

class TfForEditEncerramentoMDFe : public TfForEditCancelamento {
    Q_OBJECT
public:
    explicit TfForEditEncerramentoMDFe(QWidget* parent = nullptr);
    void On_Create() override;
    void Gravar() override;
    void Show() override {}
};

} // namespace trandor::client
