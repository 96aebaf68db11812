// TfSMOrdColeta_Saida: the pickup manifests (ORDCOLETA_SAIDA). A manifest
// takes whole collection orders (ORDCOLETA.ORDCOLETA_SAIDA_ID) and keeps its
// trip legs (CONT_VIAGENS.ORDCOLETA_SAIDA_ID); the search lists the orders of
// the company that are on no pickup manifest yet.
#pragma once
#include "server/services/uSMRomaneio.h"

namespace trandor::server {

class TfSMOrdColeta_Saida : public TfSMRomaneio {
public:
    TfSMOrdColeta_Saida();
    static const DeclaracaoRomaneio& DeclaracaoOrdColeta_Saida();
};

} // namespace trandor::server
