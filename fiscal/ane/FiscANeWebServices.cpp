/*
 * Builds the SOAP requests to the insurer and reads the answers. TWebServicesANe::Envia runs
 * TANeAverbar through Executar, inherited from TDFeWebService, and these classes override its
 * steps: address, service and action, message, envelope and treatment of the answer. The steps
 * share the FP fields, so the body element and namespaces chosen for the insurer must be in place
 * before the envelope is built. TratarResposta decides success, and Envia turns a failure into an
 * exception.
 */
#include "fiscal/ane/FiscANeWebServices.h"

#include <cstdio>

#include "common/Base64.h"
#include "fiscal/ane/FiscANe.h"
#include "fiscal/core/FiscSoapUtil.h"

namespace fisc::ane {

namespace {

// Two decimals are written even for whole versions: 2 becomes "2.00".
std::string Versao2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string DataHora(const trandor::DateTime& d) {
    // An unset moment gives an empty text, so the log shows a blank instead of a meaningless date.
    if (d.date.serial() == 0 && d.time.hour == 0 && d.time.minute == 0 && d.time.second == 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.date.day, d.date.month, d.date.year, d.time.hour,
                  d.time.minute, d.time.second);
    return buf;
}

std::string Operacao(TTipoDoc t) {
    switch (t) {
    case TTipoDoc::tdNFe: return "averbaNFe";
    case TTipoDoc::tdCTe: return "averbaCTe";
    case TTipoDoc::tdMDFe: return "declaraMDFe";
    case TTipoDoc::tdAddBackMail: return "";
    }
    return "";
}

} // namespace

// ---------------------------------------------------------------- base

TANeWebService::TANeWebService(TFiscANe& owner) : TDFeWebService(owner), ane_(owner) {
    FPSoapVersion = "soapenv";
    FPHeaderElement.clear();
    FPBodyElement.clear();
    FPSoapEnvelopeAtributtes = std::string("xmlns:urn=\"urn:ATMWebSvr\" xmlns:soapenv=\"") + kSoap11 + "\"";
}

// The component shows the status of the running call from here until FinalizarServico puts it back
// to idle.
void TANeWebService::InicializarServico() {
    ane_.SetStatus(status_);
    TDFeWebService::InicializarServico();
}

void TANeWebService::FinalizarServico() { ane_.SetStatus(TStatusFiscANe::stANeIdle); }

void TANeWebService::DefinirURL() {
    double versao = 0;
    // One lookup fills both the version and FPURL for the layout that the derived class set in
    // Clear.
    ane_.LerServicoDeParams(layout_, versao, FPURL);
    FPVersaoServico = Versao2(versao);
}

std::string TANeWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + FPVersaoServico + "</versaoDados>"; }

void TANeWebService::DefinirEnvelopeSoap() {
    // An XML declaration is allowed only at the start of a document, so the message must lose its
    // own before it goes inside the envelope.
    const std::string msg = RetiraDeclaracaoXml(FPDadosMsg);
    std::string env = "<soapenv:Envelope " + FPSoapEnvelopeAtributtes + ">";
    // The ATM layout leaves FPCabMsg empty and gets the self-closed header; the ELT layout carries
    // the request there.
    env += FPCabMsg.empty() ? "<soapenv:Header/>" : "<soapenv:Header>" + FPCabMsg + "</soapenv:Header>";
    env += "<soapenv:Body>";
    env += "<" + FPBodyElement + ">" + msg + "</" + FPBodyElement + ">";
    env += "</soapenv:Body></soapenv:Envelope>";
    FPEnvelopeSoap = env;
}

void TANeWebService::SalvarEnvio() {
    if (FPArqEnv.empty()) return;
    // The two files depend on separate settings: the general one saves the message alone, the web
    // service one the whole envelope.
    if (FPConfiguracoes.Geral().Salvar)
        FPDFeOwner.Gravar(GerarPrefixoArquivo() + "-" + FPArqEnv + ".xml", SemSenha(FPDadosMsg), "", true);
    if (FPConfiguracoes.WebServices().Salvar)
        FPDFeOwner.Gravar(GerarPrefixoArquivo() + "-" + FPArqEnv + "-soap.xml", SemSenha(FPEnvelopeSoap), "", true);
}

// ---------------------------------------------------------------- endorsement

TANeAverbar::TANeAverbar(TFiscANe& owner) : TANeWebService(owner) { Clear(); }

void TANeAverbar::Clear() {
    TDFeWebService::Clear();
    FPMimeType = "text/xml";
    status_ = TStatusFiscANe::stANeAverbacao;
    layout_ = TLayOutANe::LayANeAverbacao;
    FPArqEnv = "ped-ANe";
    FPArqResp = "res-ANe";
    FPCabMsg.clear();
    dhAverbacao = {};
    Protocolo.clear();
    NumeroAverbacao.clear();
    Arquivo.clear();
    ErroCodigo.clear();
    ErroDescricao.clear();
    ErroValorEsperado.clear();
    ErroValorInformado.clear();
    InfoCodigo.clear();
    InfoDescricao.clear();
    // A new object drops the entries of the previous answer, and makes ANeRetorno usable from
    // construction on. References taken from ANeRetorno before a Clear are no longer valid after
    // it.
    retorno_ = std::make_unique<TRetEnvANe>();
}

// Sets the envelope attributes again on each call, because the configured insurer may have changed
// since the last one. The prefix in FPBodyElement must be one these attributes declare. For ATM
// with a CT-e the service is "averbaCTe", the action "urn:ATMWebSvr#averbaCTe" and the body
// element "urn:averbaCTeRequest".
void TANeAverbar::DefinirServicoEAction() {
    const auto& g = ane_.Configuracoes().Geral();
    const std::string op = Operacao(g.TipoDoc);
    if (g.Seguradora == TSeguradora::tsATM) {
        FPSoapEnvelopeAtributtes = std::string("xmlns:urn=\"urn:ATMWebSvr\" xmlns:soapenv=\"") + kSoap11 + "\"";
        FPServico = op;
        FPSoapAction = op.empty() ? "" : "urn:ATMWebSvr#" + op;
        FPBodyElement = "urn:" + op + "Request";
    } else {
        FPSoapEnvelopeAtributtes = "xmlns:tem=\"" + ane_.NameSpaceELT + "\" xmlns:soapenv=\"" + kSoap11 + "\"";
        FPServico = "*";
        // The action is joined directly to the namespace, so a configured NameSpaceELT must end
        // with a slash, as its default does.
        FPSoapAction = ane_.NameSpaceELT + "IELTAverbaService/FileUpload";
        FPBodyElement = "tem:RemoteFileInfo";
    }
}

void TANeAverbar::DefinirDadosMsg() {
    if (ane_.Documentos().Count() == 0) GerarException("ERRO: Nenhum documento adicionado");
    // Only the first document is sent; others in the collection are not looked at.
    Documento& doc = ane_.Documentos().Items(0);
    const auto& g = ane_.Configuracoes().Geral();
    if (g.Seguradora == TSeguradora::tsATM) {
        FPCabMsg.clear();
        // Works on a copy, so removing the supplement leaves the document's own text as it was.
        std::string msg = doc.XMLAssinado();
        if (g.TipoDoc == TTipoDoc::tdCTe) msg = SemElemento(msg, "infCTeSupl");
        if (g.TipoDoc == TTipoDoc::tdMDFe) msg = SemElemento(msg, "infMDFeSupl");
        FPDadosMsg = msg;
    } else {
        // In this layout the request, with the credentials, travels in the SOAP header and the
        // document itself in the body as Base64.
        FPCabMsg = RetiraDeclaracaoXml(doc.XMLAssinado());
        // The document goes as the UTF-8 bytes it was stored with.
        FPDadosMsg = "<tem:FileByteStream>" + trandor::base64Encode(doc.ANe().xmlDFe) + "</tem:FileByteStream>";
    }
}

bool TANeAverbar::TratarResposta() {
    // The SOAP body, whatever its prefix (SOAP-ENV:, s:, soapenv:), entities decoded.
    FPRetWS = DecodificarEntidadesXml(SepararDados(FPRetornoWS, "Body"));
    const auto& g = ane_.Configuracoes().Geral();
    TRetEnvANe& r = *retorno_;
    r.Leitor.Arquivo = FPRetWS;
    r.Seguradora = g.Seguradora;
    r.LerXml();

    if (g.Seguradora == TSeguradora::tsELT) {
        dhAverbacao = r.DataHora;
        Protocolo = r.Protocolo;
        NumeroAverbacao = r.CTE;
        // An answer that brings no code is reported as "0".
        ErroCodigo = r.TemCodigo ? std::to_string(r.Codigo) : "0";
        ErroDescricao = r.Resultado;
        Arquivo = r.fname;
        FPMsg = r.status.empty() ? r.Resultado : r.status;
        // Endorsed only with the insurer's protocol.
        return !Protocolo.empty();
    }

    // An MDF-e is declared rather than endorsed, so its date and protocol come from another group
    // of the answer.
    if (g.TipoDoc == TTipoDoc::tdMDFe) {
        dhAverbacao = r.Declarado.dhChancela;
        Protocolo = r.Declarado.Protocolo;
    } else {
        dhAverbacao = r.Averbado.dhAverbacao;
        Protocolo = r.Averbado.Protocolo;
    }
    if (r.Averbado.DadosSeguro.Count() > 0) NumeroAverbacao = r.Averbado.DadosSeguro.Items(0)->NumeroAverbacao;
    if (r.Erros.Erro.Count() > 0) {
        // The single-value fields take the first error, while FPMsg gathers them all: codes 12 and
        // 15 give "12 - ..." and "15 - ..." on two lines.
        const auto* e = r.Erros.Erro.Items(0);
        ErroCodigo = e->Codigo;
        ErroDescricao = e->Descricao;
        ErroValorEsperado = e->ValorEsperado;
        ErroValorInformado = e->ValorInformado;
        // Every error, one a line, for the message the caller shows.
        FPMsg.clear();
        for (int i = 0; i < r.Erros.Erro.Count(); ++i) {
            const auto* x = r.Erros.Erro.Items(i);
            if (!FPMsg.empty()) FPMsg += "\r\n";
            FPMsg += x->Codigo + " - " + x->Descricao;
        }
    }
    if (r.Infos.Info.Count() > 0) {
        InfoCodigo = r.Infos.Info.Items(0)->Codigo;
        InfoDescricao = r.Infos.Info.Items(0)->Descricao;
        // Infos become the message only when there are no errors, which would otherwise be
        // overwritten.
        if (r.Erros.Erro.Count() == 0) FPMsg = InfoDescricao;
    }
    // A refusal (errors) or an answer without protocol is not an endorsement.
    return !Protocolo.empty() && r.Erros.Erro.Count() == 0;
}

// The heading is common; after it the first case that applies decides the rest: the ELT result,
// then an info, then an error, and last the insurance data of the endorsement.
std::string TANeAverbar::GerarMsgLog() {
    const std::string cab = "Averbação:\r\n Data     : " + DataHora(dhAverbacao) + " \r\n Protocolo: " + Protocolo +
                            " \r\n Numero   : " + NumeroAverbacao + " \r\n";
    if (ane_.Configuracoes().Geral().Seguradora == TSeguradora::tsELT)
        return cab + " Arquivo  : " + Arquivo + " \r\n Status   : " + FPMsg + " \r\n\r\nResultado:\r\n Código         : " +
               ErroCodigo + "\r\n Descrição      : " + ErroDescricao;
    if (!InfoCodigo.empty())
        return cab + "\r\nInformações:\r\n Código   : " + InfoCodigo + "\r\n Descrição: " + InfoDescricao;
    if (!ErroCodigo.empty())
        return cab + "\r\nErro:\r\n Código         : " + ErroCodigo + "\r\n Descrição      : " + ErroDescricao +
               "\r\n Valor Esperado : " + ErroValorEsperado + "\r\n Valor Informado: " + ErroValorInformado;
    std::string log = cab + "\r\n";
    // Only the first insurance entry is printed, the same one TratarResposta takes NumeroAverbacao
    // from.
    if (retorno_ && retorno_->Averbado.DadosSeguro.Count() > 0) {
        const auto* d = retorno_->Averbado.DadosSeguro.Items(0);
        log += "Dados do Seguro:\r\n Numero Averbação: " + d->NumeroAverbacao + "\r\n CNPJ Seguradora: " +
               d->CNPJSeguradora + "\r\n Nome Seguradora: " + d->NomeSeguradora + "\r\n Numero Apolice : " +
               d->NumApolice + "\r\n Tipo Movimento : " + d->TpMov + "\r\n Valor Averbado : " +
               d->ValorAverbado.format(2, '.') + "\r\n Ramo Averbado  : " + d->RamoAverbado;
    }
    return log;
}

// The exception's own text is not used; the user sees this fixed message.
std::string TANeAverbar::GerarMsgErro(const std::exception&) {
    return "WebService Averbar Documento:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- generic sender

TANeEnvioWebService::TANeEnvioWebService(TFiscANe& owner) : TANeWebService(owner) { Clear(); }

void TANeEnvioWebService::Clear() {
    TDFeWebService::Clear();
    status_ = TStatusFiscANe::stANeEnvioWebService;
    // Without this, a request lacking a version attribute would go out with that of the previous
    // one.
    versao_.clear();
}

void TANeEnvioWebService::DefinirServicoEAction() {
    FPServico = "*";
    FPSoapAction = SoapActionEnvio.empty() ? "*" : SoapActionEnvio;
}

void TANeEnvioWebService::DefinirDadosMsg() {
    FPDadosMsg = XMLEnvio;
    // The 8 is the length of the searched text, so the value starts at p + 8. In "<a
    // versao="2.00">" p is 3 and f is 15, which gives 4 characters, "2.00". The first match
    // counts, and with none versao_ stays as it was.
    const auto p = XMLEnvio.find("versao=\"");
    if (p != std::string::npos) {
        const auto f = XMLEnvio.find('"', p + 8);
        if (f != std::string::npos) versao_ = XMLEnvio.substr(p + 8, f - p - 8);
    }
}

// Uses the version found in the message, because this class's DefinirURL takes the caller's
// address and looks up no version.
std::string TANeEnvioWebService::GerarVersaoDadosSoap() { return "<versaoDados>" + versao_ + "</versaoDados>"; }

// Unlike the endorsement, the body is kept with its entities undecoded and is not judged: whoever
// uses the sender must interpret the answer.
bool TANeEnvioWebService::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "Body");
    return true;
}

std::string TANeEnvioWebService::GerarMsgErro(const std::exception&) {
    return "WebService: " + FPServico + "\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- set

TWebServicesANe::TWebServicesANe(TFiscANe& owner) : ANeAverbar(owner), EnvioWebService(owner), owner_(owner) {}

bool TWebServicesANe::Envia() {
    // Failure leaves by exception, so the return value is only ever true. The fixed text covers an
    // answer with neither protocol nor message, which would otherwise raise with an empty one.
    if (!ANeAverbar.Executar())
        owner_.GerarException(ANeAverbar.Msg().empty() ? "WebService Averbar Documento:\r\n- Sem resposta da seguradora."
                                                       : ANeAverbar.Msg());
    return true;
}

} // namespace fisc::ane
