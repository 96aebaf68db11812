// TfSMCTe_Comp_Entrega: the proofs of delivery of authorised CT-e. A proof
// (COMP_ENTREGA) holds who received the cargo, when and where, and the
// delivery picture (a bitmap, IMG_ENTREGA); the XML of its registered event
// and of the cancellation of that event are kept in COMP_ENTREGA_XML.
#pragma once
#include "server/core/uServerMethods.h"

#include <cstdint>
#include <string>

namespace trandor::server {

class TfSMCTe_Comp_Entrega : public TfServerMethods {
public:
    JsonText CTe_Comp_Entrega(int AEmp_Cod);
    JsonText UpdateCTe_Comp_Entrega();
    JsonText AcceptCTe_Comp_Entrega(int ACTe_Comp_Entrega_Id);
    void CancelCTe_Comp_Entrega(int AEmp_Cod, int ACTe_Comp_Entrega_Id);
    // nSeqEvento of the next event of a CT-e's proof of delivery: A_CStatus
    // "E" for the proof event, "C" for the cancellation of one; the highest
    // registered for that CT-e (by its access key) and type, plus one. 0 when
    // it cannot be told (no key, another letter, a failure).
    int Retorna_NumeroSequencial(int AEmp_Cod, std::string AChave_Acesso, std::string A_CStatus);
    bool Grava_ArquivoImagem(int AEmp_Cod, int ACTe_Comp_Entrega_Id);
    bool CTe_Comp_Entrega_GravaXML_Encerrado(int AEmp_Cod, int ACTe_Comp_Entrega_Id, std::string A_CStatus,
                                             std::string A_Status, std::string A_Protocolo, std::string A_Arq_Xml);
    bool CTe_Comp_Entrega_GravaXML_Cancelado(int AEmp_Cod, int ACTe_Comp_Entrega_Id, std::string A_CStatus,
                                             std::string A_Status, std::string A_Protocolo, std::string A_Arq_Xml);

    // The largest picture taken (bytes).
    static constexpr std::size_t kTamanhoMaximoImagem = 10u * 1024u * 1024u;
    // True when `bytes` are a Windows bitmap whose header agrees with its size.
    static bool EhBitmap(const std::string& bytes);

private:
    bool Localiza(int64_t empresa, int64_t id);
    JsonText grava(bool insercao);
    bool gravaEstado(int64_t empresa, int64_t id, const std::string& cStatus, const std::string& status,
                     const std::string& protocolo, const std::string& xml);
};

} // namespace trandor::server
