// TImportacaoCTe: turns an authorised CT-e read from XML (or a cancellation
// event of a stored CT-e) into the rows of the system, as if the CT-e had
// been entered and emitted here: the parties not yet registered as clients,
// the CONHECIMENTO row with its detail rows, the number-pool row with status
// "A", the stored XML (the text received, byte for byte) and the receivable
// titles. A cancellation event sets the pool row to "C" and stores the
// event's XML.
//
// Published on TfSMCTe: ImportaCTe, ImportaCTe_Ansi, "ImportaCTe_ArquivoXML"
// (POST of the upload array), ImportaEvento, ImportaCTe_AbreDataSet and
// ImportaCTe_FechaDataset. An import answers True, or False when writing
// failed; a document that is not authentic (uSMImportacaoXML.h), already
// imported, of another issuer or environment, or of a company that does not
// exist is refused with its reason (HTTP 400) and nothing is written.
#pragma once
#include "server/core/uServerMethods.h"

#include <cstdint>
#include <string>

namespace fisc::cte {
class TCTe;
class TInfEventoCollectionItem;
} // namespace fisc::cte

namespace trandor::server {

class TImportacaoCTe {
public:
    // `chamada`: the server-class instance of the call, whose transaction
    // holds every row of the import.
    TImportacaoCTe(TfServerMethods& chamada, const fisc::cte::TCTe& cte, int AEmp_Cod, std::string aXMLConhecimento);
    TImportacaoCTe(TfServerMethods& chamada, const fisc::cte::TInfEventoCollectionItem& evento, int AEmp_Cod,
                   std::string aXMLEvento);

    int pEmp_Cod() const { return emp_; }
    bool SalvarCTe();
    bool SalvarEventoCTe();

private:
    bool VerificaEmitente();
    bool SalvarParte(const char* nome, const std::string& cnpjCpf, const std::string& ie, const std::string& xNome,
                     const std::string& email, const void* endereco);
    bool SalvarConhecimento();
    bool LerDetalhes(int64_t cteId);
    int64_t Cliente(const std::string& cnpjCpf);

    TfServerMethods& chamada_;
    const fisc::cte::TCTe* cte_ = nullptr;
    const fisc::cte::TInfEventoCollectionItem* evento_ = nullptr;
    int emp_ = 0;
    std::string xml_;
    int64_t tipoCliente_ = 0;
};

} // namespace trandor::server
