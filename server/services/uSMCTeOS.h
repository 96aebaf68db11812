// TfSMCTeOS: the CT-e OS records of the server, a declaration on the
// nested-document engine (uSMDocumento.h). The CONHECIMENTO_OS row and its
// seven detail tables travel as one JSON object; number, key and status come
// from the CT-e OS number pool (CONHECIMENTO_NUM_OS) and the stored XML from
// CONHECIMENTO_XML_OS.
//
// Published: the list `CTeOS` (vehicle, driver and taker filters by position
// in the query string), `CTeOS_Detalhes`, POST/PUT/DELETE of `CTeOS`, the
// detail deletes `Cancel_<Detail>/{id}/{AEmp_Cod}`, `ClonarCTeOS`, the stored
// XML (`BuscaXML_Autorizado`, `BuscaXML_Cancelado`) and the two checks kept
// for the client's proxy (`TomadorFoiAlterado`, `ExisteChaveGravada`).
#pragma once
#include "server/services/uSMDocumento.h"

#include <cstdint>
#include <string>

namespace trandor::server {

class TfSMCTeOS : public TfSMDocumento {
public:
    TfSMCTeOS();

    static const DeclaracaoDocumento& DeclaracaoCTeOS();

    JsonText CTeOS(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal);
    JsonText CTeOS_Detalhes(int AEmp_Cod, int ACTeOS_Id);
    JsonText UpdateCTeOS();
    JsonText AcceptCTeOS(int ACTeOS_Id);
    void CancelCTeOS(int AEmp_Cod, int ACTeOS_Id);
    bool TomadorFoiAlterado(int AEmp_Cod, int Tomador, std::string Chave);
    bool ClonarCTeOS(int AEmp_Cod, int ACTeOS_Id);
    JsonText BuscaXML_Autorizado(int AEmp_Cod, int ACTeOS_Id);
    JsonText BuscaXML_Cancelado(int AEmp_Cod, int ACTeOS_Id);
    bool ExisteChaveGravada(int AEmp_Cod, std::string AChaveAcesso);

private:
    platform::dataset::Dataset AbreCTeOS_Id(int64_t empresa, int64_t id);
    bool Localiza(int64_t empresa, int64_t id);
    JsonText grava(ModoGravacao modo);
    JsonText buscaXML(int64_t empresa, int64_t id, const char* letra);
};

} // namespace trandor::server
