// TfSMCTe_Carta_Correcao: the correction letters of authorised CT-e. A
// letter (CARTA_CORR_CTE) holds the corrected fields (CARTA_CORR_DET_CTE,
// each naming its field through an item of "CartaCorrecao_CTe") and, once
// the authority registered the event, its XML (CARTA_CORR_XML_CTE). Letters
// of one access key are numbered 1, 2, … in the company (every environment);
// a new letter repeats the corrections of the latest one (CarregaCartaEmitida).
#pragma once
#include "server/core/uServerMethods.h"

#include <cstdint>
#include <string>

namespace trandor::server {

class TfSMCTe_Carta_Correcao : public TfServerMethods {
public:
    JsonText CTe_Carta_Correcao(int AEmp_Cod);
    JsonText UpdateCTe_Carta_Correcao();
    JsonText AcceptCTe_Carta_Correcao(int ACTe_Carta_Correcao_Id);
    void CancelCTe_Carta_Correcao(int AEmp_Cod, int ACTe_Carta_Correcao_Id);
    void CancelCTe_Carta_Correcao_Det(int ACTe_Carta_Correcao_Det_Id, int AEmp_Cod);
    JsonText CarregaCartaEmitida(int AEmp_Cod, std::string AChaveAcesso);
    bool CTe_Carta_Correcao_GravaXML_Encerrado(int AEmp_Cod, int ACTe_Carta_Correcao_Id, std::string A_CStatus,
                                               std::string A_Status, std::string A_Arq_Xml);

    // Highest NUMERO of the company's letters of that key (every environment) + 1.
    int ProximoNumeroCarta(int64_t AEmp_Cod, const std::string& AChave);

private:
    // The letter `id` when it is the company's, of the current environment or none.
    bool Localiza(int64_t empresa, int64_t id);
    JsonText grava(bool insercao);
};

} // namespace trandor::server
