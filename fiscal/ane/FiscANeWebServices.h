// The SOAP calls of the endorsement component: the endorsement itself
// (TANeAverbar) for the ATM and ELT layouts, and a generic sender.
#pragma once
#include <memory>
#include <string>

#include "common/DateTime.h"
#include "fiscal/ane/fdaConversao.h"
#include "fiscal/ane/fdaRetEnvANe.h"
#include "fiscal/core/FiscDFeWebService.h"

namespace fisc::ane {

class TFiscANe;

class TANeWebService : public TDFeWebService {
public:
    explicit TANeWebService(TFiscANe& owner);
    TStatusFiscANe Status() const { return status_; }
    TLayOutANe Layout() const { return layout_; }

protected:
    void InicializarServico() override;
    void FinalizarServico() override;
    void DefinirURL() override;
    void DefinirEnvelopeSoap() override;
    std::string GerarVersaoDadosSoap() override;
    // The request and SOAP files carry the insurer password empty.
    void SalvarEnvio() override;

    TFiscANe& ane_;
    TStatusFiscANe status_ = TStatusFiscANe::stANeIdle;
    TLayOutANe layout_ = TLayOutANe::LayANeAverbacao;
};

class TANeAverbar : public TANeWebService {
public:
    explicit TANeAverbar(TFiscANe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TANeAverbar"; }

    trandor::DateTime dhAverbacao;
    std::string Protocolo, NumeroAverbacao, Arquivo;
    std::string ErroCodigo, ErroDescricao, ErroValorEsperado, ErroValorInformado;
    std::string InfoCodigo, InfoDescricao;
    TRetEnvANe& ANeRetorno() { return *retorno_; }
    // The text of the last answer for the log (see GerarMsgLog).
    std::string MsgLog() { return GerarMsgLog(); }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarMsgErro(const std::exception& e) override;

private:
    std::unique_ptr<TRetEnvANe> retorno_;
};

class TANeEnvioWebService : public TANeWebService {
public:
    explicit TANeEnvioWebService(TFiscANe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TANeEnvioWebService"; }
    std::string XMLEnvio, URLEnvio, SoapActionEnvio;

protected:
    void DefinirURL() override { FPURL = URLEnvio; }
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgErro(const std::exception& e) override;
    std::string GerarVersaoDadosSoap() override;

private:
    std::string versao_;
};

class TWebServicesANe {
public:
    explicit TWebServicesANe(TFiscANe& owner);
    TFiscANe& FiscANe() const { return owner_; }
    TANeAverbar ANeAverbar;
    TANeEnvioWebService EnvioWebService;
    // Runs the endorsement; a call that does not succeed raises with the service's message.
    bool Envia();

private:
    TFiscANe& owner_;
};

} // namespace fisc::ane
