// TDFeWebService: the template of one call to an authority (or insurer) web
// service. The steps are overridable operations run in a fixed order: the
// URL, service and SOAP action, the message, the SOAP 1.2 envelope, saving
// the request, sending through the component's facade (or its OnTransmit
// event), reading the answer, saving it. Every failure goes through the
// component's error path.
#pragma once
#include <exception>
#include <initializer_list>
#include <string>

#include "fiscal/core/FiscDFe.h"

namespace fisc {

class TDFeWebService {
public:
    explicit TDFeWebService(TFiscDFe& owner);
    virtual ~TDFeWebService() = default;
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    virtual void Clear();
    // One call; true when TratarResposta says the answer is a success.
    virtual bool Executar();
    // Copies the general writer options and makes WebServices.TimeZoneConf
    // the process-wide time-zone setting; every service calls it before
    // writing its request.
    template <class TOpcoes>
    void AjustarOpcoes(TOpcoes& opcoes) {
        auto& c = owner_.Configuracoes();
        opcoes.FormatoAlerta = c.Geral().FormatoAlerta();
        opcoes.RetirarAcentos = c.Geral().RetirarAcentos;
        opcoes.RetirarEspacos = c.Geral().RetirarEspacos;
        opcoes.IdentarXML = c.Geral().IdentarXML;
        opcoes.QuebraLinha = c.WebServices().QuebradeLinha;
        DefinirTimeZoneConfProcesso(c.WebServices().TimeZoneConf);
    }

    const std::string& SoapVersion() const { return FPSoapVersion; }
    const std::string& SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
    const std::string& HeaderElement() const { return FPHeaderElement; }
    const std::string& BodyElement() const { return FPBodyElement; }
    const std::string& CabMsg() const { return FPCabMsg; }
    const std::string& DadosMsg() const { return FPDadosMsg; }
    const std::string& EnvelopeSoap() const { return FPEnvelopeSoap; }
    const std::string& RetornoWS() const { return FPRetornoWS; }
    const std::string& RetWS() const { return FPRetWS; }
    const std::string& Msg() const { return FPMsg; }
    const std::string& URL() const { return FPURL; }
    const std::string& VersaoServico() const { return FPVersaoServico; }
    const std::string& ArqEnv() const { return FPArqEnv; }
    const std::string& ArqResp() const { return FPArqResp; }
    const std::string& Servico() const { return FPServico; }
    const std::string& SoapAction() const { return FPSoapAction; }
    const std::string& MimeType() const { return FPMimeType; }
    const std::string& AuthorizationHeader() const { return FPAuthorizationHeader; }
    bool ValidateReturnCode() const { return FPValidateReturnCode; }

    // The name used in the messages ("URL não definida para: " + name).
    virtual std::string NomeClasse() const { return "TDFeWebService"; }

protected:
    virtual void FazerLog(const std::string& msg, bool exibir);
    virtual void GerarException(const std::string& msg, const std::exception* e = nullptr);
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico() {}
    virtual void VerificarSemResposta();
    virtual std::string GerarUrlWsdl();
    virtual void AssinarXML(const std::string& conteudoXML, const std::string& docElement,
                            const std::string& infElement, const std::string& msgErro,
                            const std::string& signatureNode = "", const std::string& selectionNamespaces = "",
                            const std::string& idSignature = "");
    virtual std::string GerarMsgLog() { return {}; }
    // The pieces of the log texts: `%s` filled in order; the environment as
    // its code "1"/"2"; date-times as DD/MM/YYYY hh:nn:ss, empty when zero
    // unless asked otherwise.
    static std::string Formatar(const std::string& modelo, std::initializer_list<std::string> valores);
    static std::string DataLog(const trandor::DateTime& d, bool vazioQuandoZero = true);
    static std::string AmbienteLog(TdfeTipoAmbiente a) { return a == TdfeTipoAmbiente::taProducao ? "1" : "2"; }
    // The log texts the CT-e and MDF-e services share (`%s` filled in order).
    static constexpr const char* kLogStatus =
        "Versão Layout: %s \r\nAmbiente: %s\r\nVersão Aplicativo: %s \r\nStatus Código: %s\r\n"
        "Status Descrição: %s\r\nUF: %s\r\nRecebimento: %s\r\nTempo Médio: %s\r\nRetorno: %s\r\n"
        "Observação: %s\r\n";
    static constexpr const char* kLogRecepcaoLote =
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\nUF: %s \r\nRecibo: %s \r\nRecebimento: %s \r\nTempo Médio: %s \r\n";
    static constexpr const char* kLogRecibo =
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nRecibo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\nUF: %s \r\n";
    static constexpr const char* kLogRetRecepcao =
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nRecibo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\nUF: %s \r\ncMsg: %s \r\nxMsg: %s \r\n";
    static constexpr const char* kLogConsulta =
        "Versão Layout: %s \r\nIdentificador: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\n"
        "Status Código: %s \r\nStatus Descrição: %s \r\nUF: %s \r\nChave Acesso: %s \r\n"
        "Recebimento: %s \r\nProtocolo: %s \r\nDigest Value: %s \r\n";
    static constexpr const char* kLogEvento =
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\n";
    static constexpr const char* kLogDistribuicao =
        "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
        "Status Descrição: %s \r\nResposta: %s \r\nÚltimo NSU: %s \r\nMáximo NSU: %s \r\n";
    virtual std::string GerarMsgErro(const std::exception& e) { return {}; }
    virtual std::string GerarCabecalhoSoap();
    virtual std::string GerarVersaoDadosSoap();
    virtual std::string GerarUFSoap();
    virtual std::string GerarPrefixoArquivo();

    std::string FPSoapVersion = "soap12";
    std::string FPSoapEnvelopeAtributtes =
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
    std::string FPHeaderElement = "nfeCabecMsg";
    std::string FPBodyElement = "nfeDadosMsg";
    std::string FPCabMsg;
    std::string FPDadosMsg;
    std::string FPEnvelopeSoap;
    std::string FPRetornoWS;
    std::string FPRetWS;
    std::string FPMsg;
    std::string FPURL;
    std::string FPVersaoServico;
    TConfiguracoes& FPConfiguracoes;
    TFiscDFe& FPDFeOwner;
    std::string FPArqEnv;
    std::string FPArqResp;
    std::string FPServico;
    std::string FPSoapAction;
    std::string FPMimeType;
    std::string FPAuthorizationHeader;
    bool FPValidateReturnCode = true;

private:
    TFiscDFe& owner_;
};

} // namespace fisc
