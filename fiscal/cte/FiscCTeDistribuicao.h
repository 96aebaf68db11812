// The CT-e component's two services that callers use outside the emission:
// TDistribuicaoDFe asks the national distribution service for the documents
// and events addressed to a CNPJ or CPF and writes every CT-e, CT-e OS,
// GTV-e and CT-e event it receives to the download folders; and
// TCTeEnvioWebService sends a message the caller prepared to one of the
// addresses of the services table with the caller's SOAP action.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/fdlRetDistDFeInt.h"
#include "fiscal/cte/FiscCTeWebServices.h"

namespace fisc::cte {

class TDistribuicaoDFe : public TCTeWebService {
public:
    explicit TDistribuicaoDFe(TFiscCTe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TDistribuicaoDFe"; }

    int cUFAutor = 0;
    std::string CNPJCPF, ultNSU, NSU, chCTe;
    // The file name of the last document treated.
    std::string NomeArq;
    // The file names of the last call, in answer order.
    std::vector<std::string> ListaArqs;
    std::unique_ptr<TRetDistDFeInt> retDistDFeInt;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;

private:
    // The item's download folder (empty for a schema that is not saved).
    std::string ObterPastaDownload(const TdocZipCollectionItem& item);
};

class TCTeEnvioWebService : public TCTeWebService {
public:
    explicit TCTeEnvioWebService(TFiscCTe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeEnvioWebService"; }

    std::string XMLEnvio, URLEnvio, SoapActionEnvio;
    // The versao attribute of the message's root element.
    std::string Versao;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + Versao + "</versaoDados>"; }
    bool TratarResposta() override;
    std::string GerarMsgErro(const std::exception&) override;
};

} // namespace fisc::cte
