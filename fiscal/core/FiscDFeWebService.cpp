/*
 * Carries one web-service call from URL to interpreted answer. Executar drives the steps in order,
 * and they communicate through the FP string members: the message goes into FPDadosMsg, is wrapped
 * into FPEnvelopeSoap, and the raw reply lands in FPRetornoWS for TratarResposta to judge. The
 * base versions of the service-specific steps only report an error, so a concrete service has to
 * override those it reaches. Failures after the request has been saved pass through GerarMsgErro
 * and GerarException.
 */
#include "fiscal/core/FiscDFeWebService.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"

#include <algorithm>
#include <chrono>

namespace fisc {

TDFeWebService::TDFeWebService(TFiscDFe& owner)
    : FPConfiguracoes(owner.Configuracoes()), FPDFeOwner(owner), owner_(owner) {
    // Inside a constructor the virtual call stays in this class, so an override of Clear does not
    // run here; derived classes must initialise their own fields.
    Clear();
}

// Empties only message and answer texts. URL, service, action and file names survive, so a reused
// object holds the previous call's values until the Definir steps replace them.
void TDFeWebService::Clear() {
    FPDadosMsg.clear();
    FPRetornoWS.clear();
    FPRetWS.clear();
    FPMsg.clear();
}

// Inserted values are not scanned again, missing ones become empty and surplus ones are ignored.
// "UF: %s Recibo: %s" with only "SP" gives "UF: SP Recibo: ". There is no escape: "%%s" yields "%"
// followed by the value.
std::string TDFeWebService::Formatar(const std::string& modelo, std::initializer_list<std::string> valores) {
    std::string r;
    auto it = valores.begin();
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == '%' && i + 1 < modelo.size() && modelo[i + 1] == 's') {
            if (it != valores.end())
                r += *it++;
            ++i;
        } else {
            r += modelo[i];
        }
    }
    return r;
}

std::string TDFeWebService::DataLog(const trandor::DateTime& d, bool vazioQuandoZero) {
    if (vazioQuandoZero && d.serial() == 0)
        return {};
    return d.formatBr();
}

void TDFeWebService::FazerLog(const std::string& msg, bool exibir) {
    if (msg.empty())
        return;
    bool tratado = false;
    owner_.FazerLog(msg, tratado);
    // Showing the line to the user (exibir with WebServices.Visualizar) is the
    // caller's business: this library has no screens.
    (void)exibir;
}

void TDFeWebService::GerarException(const std::string& msg, const std::exception* e) {
    owner_.GerarException(msg, e);
}

void TDFeWebService::InicializarServico() {
    Clear();
    DefinirURL();
    if (FPURL.empty())
        GerarException("URL não definida para: " + NomeClasse());
    DefinirServicoEAction();
    if (FPServico.empty())
        GerarException("Servico não definido para: " + NomeClasse());
    if (FPSoapAction.empty())
        GerarException("SoapAction não definido para: " + NomeClasse());
    // "*" lets a service declare that it has no SOAP action: it passes the empty check above and
    // is then sent as an empty action.
    if (FPSoapAction == "*")
        FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
    GerarException("DefinirServicoEAction não implementado para: " + NomeClasse());
}
void TDFeWebService::DefinirURL() { GerarException("DefinirURL não implementado para: " + NomeClasse()); }
void TDFeWebService::DefinirDadosMsg() { GerarException("DefinirDadosMsg não implementado para: " + NomeClasse()); }
bool TDFeWebService::TratarResposta() {
    GerarException("TratarResposta não implementado para: " + NomeClasse());
    return false;
}
// Reached only through GerarCabecalhoSoap, so a service with an empty FPHeaderElement needs no
// override.
std::string TDFeWebService::GerarVersaoDadosSoap() {
    GerarException("GerarVersaoDadosSoap não implementado para: " + NomeClasse());
    return {};
}

std::string TDFeWebService::GerarUFSoap() {
    return "<cUF>" + std::to_string(FPConfiguracoes.WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::GerarCabecalhoSoap() { return GerarUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarUrlWsdl() { return owner_.GetNameSpaceURI() + "/wsdl/"; }

std::string TDFeWebService::GerarPrefixoArquivo() { return PrefixoArquivoAgora(); }

// Texts are joined without escaping, so FPDadosMsg must already be well-formed XML with no
// declaration of its own. FPSoapVersion is used as the namespace prefix and must match the one
// declared in FPSoapEnvelopeAtributtes; change both together.
void TDFeWebService::DefinirEnvelopeSoap() {
    const std::string& v = FPSoapVersion;
    std::string env = "<" + v + ":Envelope " + FPSoapEnvelopeAtributtes + ">";
    if (!FPHeaderElement.empty()) {
        env += "<" + v + ":Header>";
        env += "<" + FPHeaderElement + " xmlns=\"" + FPServico + "\">";
        env += GerarCabecalhoSoap();
        env += "</" + FPHeaderElement + ">";
        env += "</" + v + ":Header>";
    }
    env += "<" + v + ":Body>";
    env += "<" + FPBodyElement + " xmlns=\"" + FPServico + "\">";
    env += FPDadosMsg;
    env += "</" + FPBodyElement + ">";
    env += "</" + v + ":Body>";
    env += "</" + v + ":Envelope>";
    FPEnvelopeSoap = env;
}

// Runs before sending, so the request is on disk even when transmission fails. An empty FPArqEnv
// disables both files. Geral saves the bare message, WebServices the envelope; each asks for its
// own time prefix, so the pair may differ by a second.
void TDFeWebService::SalvarEnvio() {
    if (FPArqEnv.empty())
        return;
    // Texts are UTF-8 throughout the program: saved as they are.
    if (FPConfiguracoes.Geral().Salvar)
        owner_.Gravar(GerarPrefixoArquivo() + "-" + FPArqEnv + ".xml", FPDadosMsg, "", true);
    if (FPConfiguracoes.WebServices().Salvar)
        owner_.Gravar(GerarPrefixoArquivo() + "-" + FPArqEnv + "-soap.xml", FPEnvelopeSoap, "", true);
}

void TDFeWebService::SalvarResposta() {
    if (FPArqResp.empty())
        return;
    if (FPConfiguracoes.Geral().Salvar)
        owner_.Gravar(GerarPrefixoArquivo() + "-" + FPArqResp + ".xml", FPRetWS, "", true);
    if (FPConfiguracoes.WebServices().Salvar)
        owner_.Gravar(GerarPrefixoArquivo() + "-" + FPArqResp + "-soap.xml", FPRetornoWS, "", true);
}

void TDFeWebService::EnviarDados() {
    FPRetWS.clear();
    FPRetornoWS.clear();

    auto& cert = FPConfiguracoes.Certificados();
    // The expiry test applies only when a certificate is configured by serial number, data or
    // file. It throws before the retry loop, so OnTransmitError is not consulted.
    if ((!cert.NumeroSerie().empty() || !cert.DadosPFX().empty() || !cert.ArquivoPFX().empty()) &&
        cert.VerificarValidade) {
        auto venc = owner_.SSL().CertDataVenc();
        if (venc < std::chrono::system_clock::now())
            throw EFiscDFeException("Data de Validade do Certificado já expirou: " + FormatarDataLocal(venc));
    }

    // The declaration is added to a local copy; FPEnvelopeSoap and its saved file stay without it.
    std::string envelope = FPEnvelopeSoap;
    // An empty MIME type counts as XML: "application/soap+xml" qualifies, "application/json" does
    // not. Signed envelopes go out unchanged.
    if ((FPMimeType.empty() || LowerAscii(FPMimeType).find("xml") != std::string::npos) && !envelope.empty() &&
        !XmlPossuiAssinatura(envelope) && !XmlDeclaraUtf8(envelope))
        envelope = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + envelope;

    bool retentar;
    do {
        retentar = false;
        int http = 0, interno = 0;
        try {
            if (owner_.OnTransmit) {
                std::string resposta;
                owner_.OnTransmit(envelope, FPURL, FPSoapAction, FPMimeType, resposta, http, interno);
                FPRetornoWS = resposta;
                // Only the internal code marks failure for a custom transmitter; an HTTP code
                // alone does not raise.
                if (interno != 0)
                    throw EFiscDFeException("Erro ao Transmitir");
            } else {
                TDFeSSL& ssl = owner_.SSL();
                try {
                    FPRetornoWS = ssl.Enviar(envelope, FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader,
                                             FPValidateReturnCode);
                } catch (...) {
                    // Copies the codes out before rethrowing, because the outer handler passes
                    // them to OnTransmitError.
                    http = static_cast<int>(ssl.HTTPResultCode());
                    interno = ssl.InternalErrorCode();
                    throw;
                }
            }
        } catch (const std::exception&) {
            bool tratado = false;
            if (owner_.OnTransmitError)
                owner_.OnTransmitError(http, interno, FPURL, envelope, FPSoapAction, retentar, tratado);
            // A retry request wins over tratado, and continue jumps to the loop condition.
            // Attempts are not limited here; the event handler must stop asking.
            if (retentar)
                continue;
            if (!tratado)
                throw;
            // An error marked as handled ends normally with an empty answer, so TratarResposta
            // still runs and must cope with it.
            FPRetornoWS.clear();
        }
    } while (retentar);
}

// Tests the extracted answer, so FPRetWS must be filled first. The raw reply is appended to show
// what the server returned instead.
void TDFeWebService::VerificarSemResposta() {
    if (FPRetWS.empty())
        throw EFiscDFeException("Erro ao obter resposta do webservice." +
                                (FPRetornoWS.empty() ? std::string() : "\r\n" + FPRetornoWS));
}

// The signed XML replaces FPDadosMsg, so signing must precede DefinirEnvelopeSoap. If signing
// throws, the earlier message remains.
void TDFeWebService::AssinarXML(const std::string& conteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& msgErro,
                                const std::string& signatureNode, const std::string& selectionNamespaces,
                                const std::string& idSignature) {
    try {
        FPDadosMsg = owner_.SSL().Assinar(conteudoXML, docElement, infElement, signatureNode, selectionNamespaces,
                                          idSignature);
    } catch (const std::exception& e) {
        GerarException(msgErro, &e);
    }
}

bool TDFeWebService::Executar() {
    bool resultado = false;
    FazerLog("Inicio " + NomeClasse(), false);
    InicializarServico();
    // Runs FinalizarServico on every exit from here on, exceptions included, but not when
    // InicializarServico fails. Overrides must not throw, since an exception leaving a destructor
    // terminates the program.
    struct Finalizar {
        TDFeWebService* s;
        ~Finalizar() { s->FinalizarServico(); }
    } finalizar{this};

    DefinirDadosMsg();
    DefinirEnvelopeSoap();
    SalvarEnvio();
    try {
        EnviarDados();
        try {
            resultado = TratarResposta();
        } catch (...) {
            // An answer that could not be interpreted is still logged and saved before the error
            // moves to the outer handler.
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
            throw;
        }
        FazerLog(GerarMsgLog(), true);
        SalvarResposta();
    } catch (const std::exception& e) {
        // False is returned from here only if GerarException itself returns.
        resultado = false;
        GerarException(GerarMsgErro(e), &e);
    }
    return resultado;
}

} // namespace fisc
