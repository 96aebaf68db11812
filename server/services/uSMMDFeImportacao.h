// TImportacaoMDFe: the import of an MDF-e issued elsewhere (checks of
// environment, issuer and duplicate; the insurers, drivers and vehicle its
// registers lack; the manifest with its detail rows; its number row and the
// XML as received) and of the cancellation and closing events of manifests
// the server holds. It runs in the call's transaction under the importers'
// lock (uSMImportacaoXML.h): a refused or failed import leaves nothing, the
// new registers included.
#pragma once
#include "server/core/uServerMethods.h"

#include <cstdint>
#include <string>

namespace fisc::mdfe {
class TMDFe;
class TEventoMDFe;
} // namespace fisc::mdfe

namespace trandor::server {

class TfSMMDFe;


class TImportacaoMDFe {
public:
    TImportacaoMDFe(TfSMMDFe& sm, const fisc::mdfe::TMDFe& manifesto, int64_t AEmp_Cod, std::string aXMLManifesto);
    TImportacaoMDFe(TfSMMDFe& sm, const fisc::mdfe::TEventoMDFe& evento, int64_t AEmp_Cod, std::string aXMLEvento);

    bool SalvarMDFe();
    bool SalvarEventoMDFe();

private:
    bool VerificaEmitente();
    bool SalvarSeguradora();
    bool SalvarMotorista();
    bool SalvarVeiculoAssoc();
    bool SalvarConhecimento();

    TfSMMDFe& sm_;
    const fisc::mdfe::TMDFe* pManifesto = nullptr;
    const fisc::mdfe::TEventoMDFe* pEventoMDFe = nullptr;
    int64_t pEmp_Cod = 0;
    std::string pXML;   // the text as received
};

} // namespace trandor::server
