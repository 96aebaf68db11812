// TfSMMDFe: the MDF-e records of the server, a declaration on the
// nested-document engine (uSMDocumento.h). The MANIFESTO row and its detail
// tables (route states, loading and unloading municipalities with the
// documents unloaded in each, insurance lines, road modal with drivers, toll
// vouchers and CIOT, payment information with instalments and components)
// travel as one JSON object; number, key and status come from the number
// pool (MANIFESTO_NUM) and the stored XML from MANIFESTO_XML.
//
// Published: the list `MDFe` (status 1/2/3 = authorised, closed, cancelled),
// `MDFe_Detalhes`, POST/PUT/DELETE of `MDFe`, the detail deletes
// `Cancel_<Detail>/{id}/{AEmp_Cod}`, `AbreDataSet`, `ImportaMDFe_AbreDataSet`,
// `ClonarMDFe`, the stored XML in its four states, the report data
// (`Rel_MDFe_Detalhamento`, `Rel_MDFe_Valores`) and the imports of MDF-e
// XML and of their events (`ImportaMDFe_ArquivoXML`, `ImportaMDFe`,
// `ImportaEvento`).
#pragma once
#include "server/services/uSMDocumento.h"
#include "server/services/uSMImportacaoXML.h"

#include <cstdint>
#include <string>

namespace trandor::server {

class TfSMMDFe : public TfSMDocumento {
public:
    TfSMMDFe();

    static const DeclaracaoDocumento& DeclaracaoMDFe();

    // ---- lists and details ----
    JsonText MDFe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal);
    JsonText MDFe_Detalhes(int AEmp_Cod, int AMDFe_Id);
    bool AbreDataSet(int AEmp_Cod);
    bool ImportaMDFe_AbreDataSet(int AEmp_Cod);
    // After AbreDataSet (in-process callers: the importer).
    platform::dataset::Dataset& DataSetMDFe() { return mdfe_; }

    // ---- saving and deleting ----
    JsonText UpdateMDFe();
    JsonText AcceptMDFe(int AMDFe_Id);
    void CancelMDFe(int AEmp_Cod, int AMDFe_Id);

    // ---- clone, stored XML, report data ----
    bool ClonarMDFe(int AEmp_Cod, int AMDFe_Id);
    JsonText BuscaXML_Autorizado(int AEmp_Cod, int AMDFe_Id);
    JsonText BuscaXML_Cancelado(int AEmp_Cod, int AMDFe_Id);
    JsonText BuscaXML_Contingencia(int AEmp_Cod, int AMDFe_Id);
    JsonText BuscaXML_Encerrado(int AEmp_Cod, int AMDFe_Id);
    JsonText Rel_MDFe_Detalhamento(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal);
    JsonText Rel_MDFe_Valores(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal);

    // ---- import of MDF-e and of their events (uSMMDFeImportacao.h) ----
    // Each answers whether it stored the document, and the notice of a
    // certificate taken by its CNPJ alone (uSMImportacaoXML.h).
    ResultadoImportacao ImportaMDFe_ArquivoXML(int AEmp_Cod);   // body: the uploaded file
    ResultadoImportacao ImportaMDFe(int AEmp_Cod, std::string aXMLManifesto);
    ResultadoImportacao ImportaEvento(int AEmp_Cod, std::string aXMLEvento);

    // The manifest `id` of the company in its current environment.
    bool Localiza(int64_t empresa, int64_t id);

private:
    platform::dataset::Dataset AbreMDFe_Id(int64_t empresa, int64_t id);
    JsonText grava(ModoGravacao modo);
    JsonText buscaXML(int64_t empresa, int64_t id, const char* letra);
    JsonText relatorio(int64_t empresa, int status, int dataIni, int dataFim, bool detalhado);
    ResultadoImportacao importa(int64_t empresa, std::string xml);

    platform::dataset::Dataset mdfe_;
};

// The condition of a status filter of the MDF-e lists: 1 "A", 2 "E", 3 "C",
// anything else none.
std::string CondicaoStatusMDFe(int status, const std::string& coluna);

} // namespace trandor::server
