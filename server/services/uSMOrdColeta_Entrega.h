// TfSMOrdColeta_Entrega: the delivery manifests (ORDCOLETA_ENTREGA), twin of
// the pickup manifest. A delivery manifest takes single invoice lines of
// collected orders (ORDCOLETA_DET.ORDCOLETA_ENTREGA_ID) and keeps its trip
// legs (CONT_VIAGENS.ORDCOLETA_ENTREGA_ID).
#pragma once
#include "server/services/uSMRomaneio.h"

namespace trandor::server {

class TfSMOrdColeta_Entrega : public TfSMRomaneio {
public:
    TfSMOrdColeta_Entrega();
    static const DeclaracaoRomaneio& DeclaracaoOrdColeta_Entrega();
};

} // namespace trandor::server
