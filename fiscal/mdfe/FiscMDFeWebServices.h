// The MDF-e component's calls to the tax authority, one class per service on
// the fiscal core's SOAP client (TDFeWebService): status, submission
// (synchronous with the document gzip-compressed in Base64, or a batch with
// receipt polling), receipt query, consultation by key, events and the
// not-closed query; and TWebServices, the holder that creates each client
// once. Authorised documents (100 and 150) become mdfeProc around the
// signed text; events procEventoMDFe.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/FiscDFeWebService.h"
#include "fiscal/core/fdlRetConsReciDFe.h"
#include "fiscal/core/fdlRetDistDFeInt.h"
#include "fiscal/mdfe/fdlConversaoMDFe.h"
#include "fiscal/mdfe/fdlRetConsSitMDFe.h"
#include "fiscal/mdfe/fdlRetEnvEventoMDFe.h"

namespace fisc::mdfe {

class TFiscMDFe;
class TManifestos;
class Manifesto;
class TEventoMDFe;

class TMDFeWebService : public TDFeWebService {
public:
    explicit TMDFeWebService(TFiscMDFe& owner);
    void Clear() override;
    TStatusFiscMDFe Status = TStatusFiscMDFe::stMDFeIdle;
    TLayOutMDFe Layout = TLayOutMDFe::LayMDFeStatusServico;
    std::string versao, verAplic, xMotivo;
    TdfeTipoAmbiente TpAmb = TdfeTipoAmbiente::taHomologacao;
    int cStat = 0, cUF = 0;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void FinalizarServico() override;
    std::string GerarVersaoDadosSoap() override;
    void Identificar(TStatusFiscMDFe status, TLayOutMDFe layout, const char* servico, const char* acao,
                     const char* arqEnv, const char* arqResp);
    void DefinirServicoEAction() override;
    // Puts the authorisation protocol (protMDFe element) into the document:
    // its procMDFe fields and, for 100 and 150, the mdfeProc wrapper, saved.
    void AplicarProtocolo(Manifesto& doc, const std::string& protXml);
    // The fields of a protMDFe element.
    static TProcMDFe LerProtocolo(const std::string& protXml);
    // The fields every answer carries; Msg is its reason.
    template <class R>
    void CopiarRetorno(const R& r) {
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
        cUF = r.cUF;
        FPMsg = xMotivo;
    }
    // Address and version of the service for the state and environment.
    void BuscarServico(const std::string& uf, TdfeTipoAmbiente ambiente);
    // The submission and receipt services: the address of the first
    // document's own state and version (the configured ones when there is
    // none); a document of another environment than the configured one is
    // refused before anything is sent.
    void DefinirURLDosDocumentos(TManifestos& docs);
    TFiscMDFe& FPMDFe;

private:
    std::string servico_, acao_;
};

class TMDFeStatusServico : public TMDFeWebService {
public:
    explicit TMDFeStatusServico(TFiscMDFe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TMDFeStatusServico"; }
    std::string xObs;
    int TMed = 0;
    trandor::DateTime dhRecbto, dhRetorno;

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;
};

class TMDFeRecepcao : public TMDFeWebService {
public:
    TMDFeRecepcao(TFiscMDFe& owner, TManifestos& docs);
    void Clear() override;
    std::string NomeClasse() const override { return "TMDFeRecepcao"; }
    std::string Lote, Recibo, Protocolo;
    bool Sincrono = true;
    // Of the answer: the receipt's time and average (batch), the protocol's
    // time and key (synchronous).
    trandor::DateTime dhRecbto;
    int TMed = 0;
    std::string chMDFe;

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    TManifestos& docs_;
};

// Receipt query of a batch: the polling (TMDFeRetRecepcao) and the single
// query (TMDFeRecibo) share it.
class TMDFeConsultaRecibo : public TMDFeWebService {
public:
    TMDFeConsultaRecibo(TFiscMDFe& owner, TManifestos& docs);
    void Clear() override;
    std::string Recibo, xMsg;
    int cMsg = 0;
    std::unique_ptr<TRetConsReciDFe> MDFeRetorno;

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    std::string GerarMsgLog() override;
    // Reads the answer into MDFeRetorno and the common fields.
    void LerResposta();
    TManifestos& docs_;
};

// Receipt polling of a batch: at most Tentativas + 1 queries.
class TMDFeRetRecepcao : public TMDFeConsultaRecibo {
public:
    TMDFeRetRecepcao(TFiscMDFe& owner, TManifestos& docs);
    void Clear() override;
    bool Executar() override;
    std::string NomeClasse() const override { return "TMDFeRetRecepcao"; }
    std::string Protocolo, ChaveMDFe;

protected:
    bool TratarResposta() override;
    void FinalizarServico() override {}
    std::string GerarPrefixoArquivo() override;
};

// One receipt query, nothing merged into the documents.
class TMDFeRecibo : public TMDFeConsultaRecibo {
public:
    TMDFeRecibo(TFiscMDFe& owner, TManifestos& docs);
    void Clear() override;
    std::string NomeClasse() const override { return "TMDFeRecibo"; }

protected:
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
};

class TMDFeConsulta : public TMDFeWebService {
public:
    TMDFeConsulta(TFiscMDFe& owner, TManifestos& docs);
    void Clear() override;
    std::string NomeClasse() const override { return "TMDFeConsulta"; }
    const std::string& MDFeChave() const { return chave_; }
    // Digits of a valid access key; anything else raises.
    void SetMDFeChave(const std::string& valor);
    std::string Protocolo;
    // Of the protocol the answer carries.
    trandor::DateTime DhRecbto;
    std::string digVal;
    // Also save each event the authority reports.
    bool ExtrairEventos = false;
    // The authorised document and the events the answer reports, as one
    // MDFeDFe text; empty when the answer holds no event.
    std::string RetMDFeDFe;
    std::unique_ptr<TRetConsSitMDFe> Retorno;

protected:
    void DefinirURL() override;
    std::string GerarUFSoap() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override { return chave_; }

private:
    void GravarEventos();
    void GravarDocumentoComEventos(const Manifesto& doc);
    std::string chave_;
    TManifestos& docs_;
};

class TMDFeEnvEvento : public TMDFeWebService {
public:
    TMDFeEnvEvento(TFiscMDFe& owner, TEventoMDFe& evento);
    void Clear() override;
    std::string NomeClasse() const override { return "TMDFeEnvEvento"; }
    int64_t idLote = 0;
    std::unique_ptr<TRetEventoMDFe> EventoRetorno;

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override { return std::to_string(idLote); }

private:
    TEventoMDFe& evento_;
};

class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService {
public:
    explicit TMDFeConsultaMDFeNaoEnc(TFiscMDFe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TMDFeConsultaMDFeNaoEnc"; }
    std::string CNPJCPF;
    std::unique_ptr<TRetConsMDFeNaoEnc> Retorno;

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;
};

// Documents and events of interest to a CNPJ/CPF from the national
// distribution service, by last NSU, by NSU or by key; the authorised MDF-e
// and the events of the answer are saved under names made of digits inside
// the download folder.
class TDistribuicaoDFe : public TMDFeWebService {
public:
    explicit TDistribuicaoDFe(TFiscMDFe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TDistribuicaoDFe"; }
    std::string CNPJCPF, ultNSU, NSU, chMDFe;
    // The file name of the last document treated.
    std::string NomeArq;
    // The file names of the last call, in answer order.
    std::vector<std::string> ListaArqs;
    std::unique_ptr<TRetDistDFeInt> retDistDFeInt;

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception&) override;

private:
    std::string ObterPastaDownload(const TdocZipCollectionItem& item);
};

// A ready message sent to one of the services table's addresses; the answer
// is the SOAP body.
class TMDFeEnvioWebService : public TMDFeWebService {
public:
    explicit TMDFeEnvioWebService(TFiscMDFe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TMDFeEnvioWebService"; }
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

class TWebServices {
public:
    explicit TWebServices(TFiscMDFe& owner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TFiscMDFe& FiscMDFe;
    std::unique_ptr<TMDFeStatusServico> StatusServico;
    std::unique_ptr<TMDFeRecepcao> Enviar;
    std::unique_ptr<TMDFeRetRecepcao> Retorno;
    std::unique_ptr<TMDFeRecibo> Recibo;
    std::unique_ptr<TMDFeConsulta> Consulta;
    std::unique_ptr<TMDFeEnvEvento> EnvEvento;
    std::unique_ptr<TMDFeConsultaMDFeNaoEnc> ConsMDFeNaoEnc;
    std::unique_ptr<TDistribuicaoDFe> DistribuicaoDFe;
    std::unique_ptr<TMDFeEnvioWebService> EnvioWebService;

    bool Envia(int64_t ALote, bool ASincrono = true);
    bool ConsultaMDFeNaoEnc(const std::string& ACNPJCPF);
};

} // namespace fisc::mdfe
