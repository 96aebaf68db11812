// TFiscANe: the endorsement component. The caller configures it for the
// working company (insurer layout, credentials, environment, certificate),
// adds ONE document (the authorised CT-e, NF-e or MDF-e XML) to Documentos
// and calls Enviar; the insurer's answer is left in
// WebServices().ANeAverbar.ANeRetorno().
//
// A call succeeds only when the insurer endorsed the document: an ATM answer
// with errors, or an ELT answer without a protocol, raises with the insurer's
// message (the errors stay readable in ANeRetorno for the caller to show).
#pragma once
#include <memory>
#include <string>

#include "fiscal/ane/FiscANeConfiguracoes.h"
#include "fiscal/ane/FiscANeDocumentos.h"
#include "fiscal/ane/FiscANeWebServices.h"
#include "fiscal/core/FiscDFe.h"
#include "fiscal/core/FiscDFeException.h"

namespace fisc::ane {

class EFiscANeException : public EFiscDFeException {
public:
    using EFiscDFeException::EFiscDFeException;
};

// The SOAP 1.1 envelope namespace of the insurers' services.
inline constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

class TFiscANe : public TFiscDFe {
public:
    TFiscANe();
    ~TFiscANe() override;

    TConfiguracoesANe& Configuracoes() const { return static_cast<TConfiguracoesANe&>(TFiscDFe::Configuracoes()); }
    TWebServicesANe& WebServices() { return *webServices_; }
    TDocumentos& Documentos() { return *documentos_; }
    TStatusFiscANe Status() const { return status_; }
    void SetStatus(TStatusFiscANe s);

    // The ELT service's namespace: a setting of the installation.
    std::string NameSpaceELT = "http://tempuri.org/";

    bool Enviar();
    bool AverbarCTe();
    bool AverbarNFe();
    bool DeclararMDFe();
    bool AddBackMail() { return true; }

    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const std::vector<std::string>& sMensagem,
                     const std::vector<std::string>& sCC, const std::vector<std::string>& Anexos,
                     const std::string* StreamANe, const std::string& NomeArq,
                     const std::vector<std::string>& sReplyTo, const std::vector<std::string>& sBCC) override;

    std::string GetNomeModeloDFe() const override { return "ANe"; }
    std::string GetNameSpaceURI() const override { return "ATMWenSvr"; }
    static bool cStatConfirmado(int v) { return v == 100 || v == 150; }
    static bool cStatProcessado(int v) { return v == 100 || v == 110 || v == 150 || v == 301 || v == 302; }
    bool IdentificaSchema(const std::string&) const { return true; }

    // URL and version of a layout for the configured insurer and environment.
    void LerServicoDeParams(TLayOutANe LayOutServico, double& Versao, std::string& URL);
    std::string LerVersaoDeParams(TLayOutANe LayOutServico);

private:
    bool UmDocumento(const std::string& sigla);

    std::unique_ptr<TDocumentos> documentos_;
    std::unique_ptr<TWebServicesANe> webServices_;
    TStatusFiscANe status_ = TStatusFiscANe::stANeIdle;
};

} // namespace fisc::ane
