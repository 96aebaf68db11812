/*
 * Carries the conversations with the MDF-e web services: address lookup, request text, reading of
 * the answer, log and error texts. Clear gives a service its identity, DefinirURL finds address
 * and version, DefinirDadosMsg writes that version into the request, and TratarResposta cuts the
 * result out of FPRetornoWS and judges it by cStat, so the steps depend on that order. Submission,
 * receipt polling and consultation work on the owner's documents and put protocols into them
 * through AplicarProtocolo, which also saves the processed XML. TWebServices owns one object of
 * each service and chains sending with polling in Envia.
 */
#include "fiscal/mdfe/FiscMDFeWebServices.h"

#include "common/Base64.h"
#include "fiscal/core/FiscDFeComumConsStatServ.h"
#include "fiscal/core/FiscDFeComumRetConsStatServ.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscLeituraGrupos.h"
#include "fiscal/core/FiscServicosIni.h"
#include "fiscal/core/FiscSoapUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlConsReciDFe.h"
#include "fiscal/core/fdlDistDFeInt.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/fdlConsSitMDFe.h"
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "fiscal/mdfe/fdlManifestosMDFe.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fisc::mdfe {

namespace {

// The complete attribute without surrounding spaces, so the code that joins it into a tag by hand
// adds them itself.
const std::string kNsAtributo = std::string("xmlns=\"") + kNameSpaceMDFe + "\"";

// The detail group of an event type and its schema.
std::pair<std::string, TSchemaMDFe> GrupoDoEvento(TdfeTpEvento t) {
    // The group name is used twice by TMDFeEnvEvento::DefinirDadosMsg: to cut the detail out of
    // the signed message and to name the root of the text validated on its own. An event type
    // added here needs both values; a type left to the default gets schErro and is refused before
    // its message is complete.
    switch (t) {
    case TdfeTpEvento::teCancelamento: return {"evCancMDFe", TSchemaMDFe::schevCancMDFe};
    case TdfeTpEvento::teEncerramento: return {"evEncMDFe", TSchemaMDFe::schevEncMDFe};
    case TdfeTpEvento::teInclusaoCondutor: return {"evIncCondutorMDFe", TSchemaMDFe::schevIncCondutorMDFe};
    case TdfeTpEvento::teInclusaoDFe: return {"evIncDFeMDFe", TSchemaMDFe::schevInclusaoDFeMDFe};
    case TdfeTpEvento::tePagamentoOperacao: return {"evPagtoOperMDFe", TSchemaMDFe::schevPagtoOperMDFe};
    case TdfeTpEvento::teConfirmaServMDFe: return {"evConfirmaServMDFe", TSchemaMDFe::schevConfirmaServMDFe};
    case TdfeTpEvento::teAlteracaoPagtoServMDFe:
        return {"evAlteracaoPagtoServMDFe", TSchemaMDFe::schevAlteracaoPagtoServMDFe};
    default: return {"", TSchemaMDFe::schErro};
    }
}

} // namespace

// ---------------------------------------------------------------- base

TMDFeWebService::TMDFeWebService(TFiscMDFe& owner) : TDFeWebService(owner), FPMDFe(owner) {
    // Defaults for the services here; the names must match what the MDF-e services expect in the
    // SOAP envelope.
    FPHeaderElement = "mdfeCabecMsg";
    FPBodyElement = "mdfeDadosMsg";
}

// Puts the answer fields back to a neutral state. Environment and state fall back to the
// configured values rather than to zero, so a service whose DefinirURL does not set them still has
// usable ones.
void TMDFeWebService::Clear() {
    TDFeWebService::Clear();
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    TpAmb = FPMDFe.Configuracoes().WebServices().Ambiente();
    cUF = FPMDFe.Configuracoes().WebServices().UFCodigo();
}

// Called from the Clear of the concrete services. The layout later selects the address, the
// service and action names are joined in DefinirServicoEAction, and the last two texts tell the
// request file from the answer file.
void TMDFeWebService::Identificar(TStatusFiscMDFe status, TLayOutMDFe layout, const char* servico, const char* acao,
                                  const char* arqEnv, const char* arqResp) {
    Status = status;
    Layout = layout;
    servico_ = servico;
    acao_ = acao;
    FPArqEnv = arqEnv;
    FPArqResp = arqResp;
}

// The action is the service name plus its suffix, so FPServico has to be set first. For the
// consultation the result is GerarUrlWsdl() + "MDFeConsulta" and, for the action, the same text
// followed by "/mdfeConsultaMDF".
void TMDFeWebService::DefinirServicoEAction() {
    FPServico = GerarUrlWsdl() + servico_;
    FPSoapAction = FPServico + acao_;
}

// The owner shows the status of the running service from here until FinalizarServico sets it back
// to idle.
void TMDFeWebService::InicializarServico() {
    TDFeWebService::InicializarServico();
    FPMDFe.SetStatus(Status);
}

void TMDFeWebService::FinalizarServico() { FPMDFe.SetStatus(TStatusFiscMDFe::stMDFeIdle); }

// The plain case, for services that depend on no document: the owner looks the layout up with its
// own settings and returns version and address through v and FPURL.
void TMDFeWebService::DefinirURL() {
    double v = 0;
    FPMDFe.LerServicoDeParams(Layout, v, FPURL);
    FPVersaoServico = VersaoParaTexto(v);
}

// For services whose state and environment come from a key or an event instead of the
// configuration. The qualified call picks the base class lookup that takes both as arguments;
// FPVersaoServico is read from v after the lookup.
void TMDFeWebService::BuscarServico(const std::string& uf, TdfeTipoAmbiente ambiente) {
    double v = VersaoMDFeToDbl(FPMDFe.Configuracoes().Geral().VersaoDF());
    FPURL.clear();
    FPMDFe.TFiscDFe::LerServicoDeParams("MDFe", uf, ambiente, LayOutMDFeToServico(Layout), v, FPURL);
    FPVersaoServico = VersaoParaTexto(v);
}

// Address for the services that handle the loaded documents. The first document decides state and
// version for the whole list; with an empty list the configured state and version are used.
void TMDFeWebService::DefinirURLDosDocumentos(TManifestos& docs) {
    auto& conf = FPMDFe.Configuracoes();
    int uf = conf.WebServices().UFCodigo();
    double v = VersaoMDFeToDbl(conf.Geral().VersaoDF());
    if (docs.Count() > 0) {
        const TMDFe& m = docs.Items(0).MDFe();
        // A document generated for one environment must not go to the address of the other, so a
        // mismatch stops the call before any address is set.
        if (m.Ide.tpAmb != conf.WebServices().Ambiente())
            throw EFiscMDFeException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                     "(Configuracoes.WebServices.Ambiente)");
        uf = m.Ide.cUF;
        bool ok = false;
        // The number from the document passes through the version enum and back, so the lookup
        // gets the enum's value for it and not the raw number.
        v = VersaoMDFeToDbl(DblToVersaoMDFe(ok, m.infMDFe.versao));
    }
    cUF = uf;
    TpAmb = conf.WebServices().Ambiente();
    // Emptied before the lookup, so a lookup that throws leaves no address or version of an
    // earlier call behind.
    FPVersaoServico.clear();
    FPURL.clear();
    FPMDFe.TFiscDFe::LerServicoDeParams("MDFe", CUFtoUF(uf), TpAmb, LayOutMDFeToServico(Layout), v, FPURL);
    FPVersaoServico = VersaoParaTexto(v);
}

// Uses the version DefinirURL found; the owner is asked only when that is still empty, and the
// result is kept for the later steps.
std::string TMDFeWebService::GerarVersaoDadosSoap() {
    if (FPVersaoServico.empty())
        FPVersaoServico = FPMDFe.LerVersaoDeParams(Layout);
    return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

// Reads only the infProt group, so fields of the same name elsewhere in the protocol text are not
// picked up. The result is a separate object; copying it into a document is left to
// AplicarProtocolo.
TProcMDFe TMDFeWebService::LerProtocolo(const std::string& protXml) {
    TLeitor leitor;
    leitor.Arquivo = protXml;
    leitura::TCampos c(leitor);
    c.Em(leitura::Extrai(protXml, "infProt"));
    TProcMDFe lido;
    leitura::LerDadosProtocolo(c, lido, lido.chMDFe, "chMDFe");
    return lido;
}

// Puts one protocol into one document if the keys agree, and otherwise leaves the document
// untouched. Callers can therefore offer a protocol to every document of the list and let the key
// choose.
void TMDFeWebService::AplicarProtocolo(Manifesto& doc, const std::string& protXml) {
    const TProcMDFe lido = LerProtocolo(protXml);
    if (OnlyNumber(lido.chMDFe) != TFiscMDFe::NumID(doc))
        return;
    auto& m = doc.MDFe();
    // The digest in the protocol must be that of the signature in memory; a difference means the
    // authority answered for another content. The check comes before the copy, so a mismatch
    // leaves the old protocol data in place. It is skipped when the option is off or either digest
    // is empty.
    if (FPMDFe.Configuracoes().Geral().ValidarDigest && !lido.digVal.empty() &&
        !m.signature.DigestValue.empty() && lido.digVal != m.signature.DigestValue)
        throw EFiscMDFeException("DigestValue do documento " + TFiscMDFe::NumID(doc) + " não confere.");
    auto& p = m.procMDFe;
    p.tpAmb = lido.tpAmb;
    p.verAplic = lido.verAplic;
    p.chMDFe = lido.chMDFe;
    p.dhRecbto = lido.dhRecbto;
    p.nProt = lido.nProt;
    p.digVal = lido.digVal;
    p.cStat = lido.cStat;
    p.xMotivo = lido.xMotivo;
    // A denial is processed but never authorised: the document keeps its
    // signed text. An authorisation (100, or 150 out of time) becomes the
    // processed wrapper and is saved.
    if (!TFiscMDFe::cStatConfirmado(p.cStat) || doc.XMLAssinado().empty() ||
        doc.XMLOriginal().find("<mdfeProc") != std::string::npos)
        return;
    // The existing test for "<mdfeProc" above keeps a document that already has its wrapper from
    // being wrapped a second time when the same protocol arrives again, for instance through a
    // consultation.
    TProcMDFe proc;
    AjustarOpcoes(proc.Gerador.Opcoes);
    // The version of the service call comes first; without one, four characters are taken from
    // position 8 of the document's version text.
    proc.Versao = FPVersaoServico.empty() ? m.infMDFe.VersaoStr().substr(8, 4) : FPVersaoServico;
    const std::string& assinado = doc.XMLAssinado();
    // Whatever stands before the root, such as an XML declaration, is cut off, because a
    // declaration is not allowed inside the wrapper. Text without "<MDFe" is passed on whole.
    const auto ini = assinado.find("<MDFe");
    proc.XML_MDFe = ini == std::string::npos ? assinado : assinado.substr(ini);
    proc.XML_Prot = protXml;
    // The text in memory is replaced only when the generator succeeded and produced something.
    if (proc.GerarXML() && !proc.Gerador.ArquivoFormatoXML.empty())
        doc.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
    auto& arq = FPMDFe.Configuracoes().Arquivos();
    if (!arq.Salvar)
        return;
    std::error_code ec;
    std::string gravado;
    // A document that came from a file, or was saved earlier, is rewritten in place. Its name is
    // remembered so that the next step saves a second copy only when the computed name is a
    // different one.
    if (!doc.NomeArq.empty() && std::filesystem::exists(doc.NomeArq, ec)) {
        FPMDFe.Gravar(doc.NomeArq, doc.XMLOriginal());
        gravado = doc.NomeArq;
    }
    if (FPMDFe.CalcularNomeArquivoCompleto(doc) != gravado)
        FPMDFe.GravarXMLDocumento(doc);
}

// ---------------------------------------------------------------- status

TMDFeStatusServico::TMDFeStatusServico(TFiscMDFe& owner) : TMDFeWebService(owner) { Clear(); }

// Identificar comes after the base Clear, so the identity of the service is set last.
void TMDFeStatusServico::Clear() {
    TMDFeWebService::Clear();
    Identificar(TStatusFiscMDFe::stMDFeStatusServico, TLayOutMDFe::LayMDFeStatusServico, "MDFeStatusServico",
                "/mdfeStatusServicoMDF", "ped-sta", "sta");
    xObs.clear();
    TMed = 0;
}

void TMDFeStatusServico::DefinirDadosMsg() {
    TConsStatServ cons(FPVersaoServico, kNsAtributo, "MDFe", false);
    cons.tpAmb = FPMDFe.Configuracoes().WebServices().Ambiente();
    cons.cUF = FPMDFe.Configuracoes().WebServices().UFCodigo();
    FPDadosMsg = cons.GerarXML();
}

// Reads the answer of the status query into the fields and returns true only for cStat 107; any
// other status counts as a failure, with xMotivo and xObs as the message.
bool TMDFeStatusServico::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "mdfeStatusServicoMDFResult");
    TRetConsStatServ ret("MDFe");
    ret.XmlRetorno = DecodificarEntidadesXml(FPRetWS);
    ret.LerXml();
    versao = ret.versao;
    TpAmb = ret.tpAmb == TFiscTipoAmbiente::taProducao ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    xMotivo = ret.xMotivo;
    cUF = ret.cUF;
    TMed = ret.tMed;
    xObs = ret.xObs;
    dhRecbto = ret.dhRecbto;
    dhRetorno = ret.dhRetorno;
    FPMsg = xMotivo + "\r\n" + xObs;
    auto& ws = FPMDFe.Configuracoes().WebServices();
    // With this option on, the average time the service reports becomes the first wait of
    // TMDFeRetRecepcao::Executar. TMed is in seconds and the setting in milliseconds: a TMed of 5
    // gives 5000.
    if (ws.AjustaAguardaConsultaRet)
        ws.AguardarConsultaRet = static_cast<unsigned>(TMed) * 1000;
    return cStat == 107;
}

std::string TMDFeStatusServico::GerarMsgLog() {
    return Formatar(kLogStatus,
                    {versao, AmbienteLog(TpAmb), verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF),
                     DataLog(dhRecbto), std::to_string(TMed), DataLog(dhRetorno), xObs});
}

// The exception's own text is left out; the caller gets one fixed message for any failure.
std::string TMDFeStatusServico::GerarMsgErro(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- submission

TMDFeRecepcao::TMDFeRecepcao(TFiscMDFe& owner, TManifestos& docs) : TMDFeWebService(owner), docs_(docs) { Clear(); }

// Sincrono selects between two different services, each with its own layout, action and answer
// file name. The receipt and protocol of an earlier submission are dropped, which matters because
// Envia and GerarPrefixoArquivo look at Recibo.
void TMDFeRecepcao::Clear() {
    TMDFeWebService::Clear();
    if (Sincrono)
        Identificar(TStatusFiscMDFe::stMDFeRecepcao, TLayOutMDFe::LayMDFeRecepcaoSinc, "MDFeRecepcaoSinc",
                    "/mdfeRecepcao", "env-lot", "pro-lot");
    else
        Identificar(TStatusFiscMDFe::stMDFeRecepcao, TLayOutMDFe::LayMDFeRecepcao, "MDFeRecepcao",
                    "/mdfeRecepcaoLote", "env-lot", "rec");
    Recibo.clear();
    Protocolo.clear();
}

void TMDFeRecepcao::DefinirURL() { DefinirURLDosDocumentos(docs_); }

// The two modes send different things: one compressed document, or an enviMDFe batch with the
// signed documents side by side. The batch carries FPVersaoServico, so the address must have been
// looked up before.
void TMDFeRecepcao::DefinirDadosMsg() {
    const int n = docs_.Count();
    if (Sincrono) {
        if (n > 1)
            GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                           std::to_string(n));
        // Cutting between the tags and adding them again keeps just the MDFe element, without a
        // declaration or wrapper around it. An empty list gives an empty text.
        const std::string xml = n > 0 ? "<MDFe" + TextoEntre(docs_.Items(0).XMLAssinado(), "<MDFe", "</MDFe>") +
                                            "</MDFe>"
                                      : std::string();
        // The service takes the document as gzip data in base64, so the signed text is not changed
        // on the way, and the size limit below applies to this encoded form.
        FPDadosMsg = trandor::base64Encode(CompactarGzip(xml));
    } else {
        std::string lote;
        for (int i = 0; i < n; ++i)
            lote += "<MDFe" + TextoEntre(docs_.Items(i).XMLAssinado(), "<MDFe", "</MDFe>") + "</MDFe>";
        FPDadosMsg = "<enviMDFe " + kNsAtributo + " versao=\"" + FPVersaoServico + "\"><idLote>" + Lote +
                     "</idLote>" + lote + "</enviMDFe>";
    }
    // 1048576 bytes are 1024 Kbytes. The limit is measured on the final text, after compression
    // and encoding in the one mode and with the batch envelope in the other.
    if (FPDadosMsg.size() > 1048576)
        GerarException("Tamanho do XML de Dados superior a 1024 Kbytes. Tamanho atual: " +
                       std::to_string(FPDadosMsg.size() / 1024) + " Kbytes");
}

// The answer element is named differently by the two services, so the second name is tried when
// the first gives nothing. A batch is accepted with cStat 103 and brings only a receipt; the
// single mode brings the protocol itself.
bool TMDFeRecepcao::TratarResposta() {
    FPRetWS = Trim(SepararDados(FPRetornoWS, "mdfeRecepcaoLoteResult"));
    if (FPRetWS.empty())
        FPRetWS = Trim(SepararDados(FPRetornoWS, "mdfeRecepcaoResult"));
    const std::string texto = DecodificarEntidadesXml(FPRetWS);
    if (!Sincrono) {
        TretEnvMDFe ret;
        ret.Leitor.Arquivo = texto;
        ret.LerXml();
        CopiarRetorno(ret);
        Recibo = Trim(ret.infRec.nRec);
        dhRecbto = ret.infRec.dhRecbto.Valor;
        TMed = ret.infRec.tMed;
        return cStat == 103;
    }
    // The single answer has two levels: the fields of retMDFe first, then those of the protocol
    // inside it, which replace them.
    TLeitor leitor;
    leitor.Arquivo = texto;
    leitura::TCampos c(leitor);
    const std::string raiz = leitura::Extrai(texto, "retMDFe");
    c.Em(raiz);
    versao = c.Em(raiz).Atributo("versao");
    TpAmb = c.Str("tpAmb") == "1" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
    cUF = c.Int("cUF");
    verAplic = c.Str("verAplic");
    cStat = c.Int("cStat");
    xMotivo = c.Str("xMotivo");
    const std::string prot = leitura::Extrai(raiz, "protMDFe");
    if (!prot.empty()) {
        const TProcMDFe lido = LerProtocolo(prot);
        dhRecbto = lido.dhRecbto.Valor;
        chMDFe = lido.chMDFe;
    }
    // Stays 0 when the answer has no protocol, as when the request itself was refused, and 0 is
    // not a confirmed status. cStat and xMotivo then keep the values of the outer level, which
    // explain the refusal.
    int cStatProt = 0;
    if (!prot.empty()) {
        cStatProt = std::atoi(Trim(TextoEntre(prot, "<cStat>", "</cStat>")).c_str());
        Protocolo = Trim(TextoEntre(prot, "<nProt>", "</nProt>"));
        // The status of the document counts for more than that of the transmission: an outer 104
        // with a protocol of 100 leaves cStat at 100.
        if (cStatProt != 0) {
            cStat = cStatProt;
            xMotivo = TextoEntre(prot, "<xMotivo>", "</xMotivo>");
        }
        for (int i = 0; i < docs_.Count(); ++i)
            AplicarProtocolo(docs_.Items(i), prot);
    }
    FPMsg = xMotivo;
    // Only an authorisation (100 or 150) is a success.
    return TFiscMDFe::cStatConfirmado(cStatProt);
}

std::string TMDFeRecepcao::GerarMsgLog() {
    if (Sincrono)
        return Formatar("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
                        "Status Descrição: %s \r\nUF: %s \r\ndhRecbto: %s \r\nchMDFe: %s \r\n",
                        {versao, AmbienteLog(TpAmb), verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF),
                         DataLog(dhRecbto), chMDFe});
    return Formatar(kLogRecepcaoLote,
                    {versao, AmbienteLog(TpAmb), verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF), Recibo,
                     DataLog(dhRecbto), std::to_string(TMed)});
}

std::string TMDFeRecepcao::GerarPrefixoArquivo() {
    // Besides returning the prefix, this sets FPArqResp for the answer file in the single mode:
    // "pro-rec" under the receipt number if there is one, else "pro-lot" under the batch number.
    if (Sincrono) {
        if (!Recibo.empty()) {
            FPArqResp = "pro-rec";
            return Recibo;
        }
        FPArqResp = "pro-lot";
    }
    return Trim(Lote);
}

// ---------------------------------------------------------------- receipt

TMDFeConsultaRecibo::TMDFeConsultaRecibo(TFiscMDFe& owner, TManifestos& docs) : TMDFeWebService(owner), docs_(docs) {}

// Status is passed back to Identificar unchanged, so the derived classes must set it before they
// call this. That is also why their constructors call Clear and the constructor of this class does
// not. A fresh MDFeRetorno drops the protocols of the last answer.
void TMDFeConsultaRecibo::Clear() {
    TMDFeWebService::Clear();
    Identificar(Status, TLayOutMDFe::LayMDFeRetRecepcao, "MDFeRetRecepcao", "/mdfeRetRecepcao", "ped-rec",
                "pro-rec");
    xMsg.clear();
    cMsg = 0;
    MDFeRetorno = std::make_unique<TRetConsReciDFe>("MDFe");
}

void TMDFeConsultaRecibo::DefinirURL() { DefinirURLDosDocumentos(docs_); }

// The receipt number must be in Recibo by now; Envia copies it from the submission. Version and
// address come from the first document through DefinirURL.
void TMDFeConsultaRecibo::DefinirDadosMsg() {
    TConsReciDFe cons(FPVersaoServico, kNsAtributo, "MDFe");
    AjustarOpcoes(cons.Gerador.Opcoes);
    cons.tpAmb = FPMDFe.Configuracoes().WebServices().Ambiente();
    cons.nRec = Trim(Recibo);
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

// The reading shared by polling and single query; each then judges cStat in its own way.
// MDFeRetorno stays filled, because Executar takes the protocols from it and the Clear of the
// polling uses it to know which documents to reset.
void TMDFeConsultaRecibo::LerResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "mdfeRetRecepcaoResult");
    MDFeRetorno = std::make_unique<TRetConsReciDFe>("MDFe");
    MDFeRetorno->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    MDFeRetorno->LerXML();
    CopiarRetorno(*MDFeRetorno);
    cMsg = MDFeRetorno->cMsg;
    xMsg = MDFeRetorno->xMsg;
    FPMsg = xMotivo;
}

// The receipt polling's text; the single query logs its first seven lines.
std::string TMDFeConsultaRecibo::GerarMsgLog() {
    // The receipt of the answer is preferred; before the first Clear there is no answer object and
    // the requested number is shown.
    return Formatar(kLogRetRecepcao,
                    {versao, AmbienteLog(TpAmb), verAplic, MDFeRetorno ? MDFeRetorno->nRec : Recibo,
                     std::to_string(cStat), xMotivo, CUFtoUF(cUF), std::to_string(cMsg), xMsg});
}

std::string TMDFeRecibo::GerarMsgLog() {
    return Formatar(kLogRecibo, {versao, AmbienteLog(TpAmb), verAplic, MDFeRetorno ? MDFeRetorno->nRec : Recibo,
                                 std::to_string(cStat), xMotivo, CUFtoUF(cUF)});
}

TMDFeRetRecepcao::TMDFeRetRecepcao(TFiscMDFe& owner, TManifestos& docs) : TMDFeConsultaRecibo(owner, docs) {
    Clear();
}

void TMDFeRetRecepcao::Clear() {
    // The protocol data the previous answer put into the documents goes
    // with that answer.
    if (MDFeRetorno)
        for (int i = 0; i < MDFeRetorno->ProtDFe.Count(); ++i) {
            // Documents are matched by the digits of the key, as in AplicarProtocolo, so documents
            // the old answer did not mention keep their protocol data. This has to run before the
            // base Clear replaces MDFeRetorno.
            const std::string chave = OnlyNumber(MDFeRetorno->ProtDFe.Items(i)->chDFe);
            for (int j = 0; j < docs_.Count(); ++j)
                if (TFiscMDFe::NumID(docs_.Items(j)) == chave) {
                    auto& p = docs_.Items(j).MDFe().procMDFe;
                    p.verAplic.clear();
                    p.chMDFe.clear();
                    p.dhRecbto = fisc::TDataHoraFuso{};
                    p.nProt.clear();
                    p.digVal.clear();
                    p.cStat = 0;
                    p.xMotivo.clear();
                }
        }
    Status = TStatusFiscMDFe::stMDFeRetRecepcao;
    // Recibo, Protocolo and ChaveMDFe stay: they are the last answer's
    // until a processed batch gives new ones.
    TMDFeConsultaRecibo::Clear();
}

std::string TMDFeRetRecepcao::GerarPrefixoArquivo() { return Trim(Recibo); }

// True while the batch is still being processed: query again.
bool TMDFeRetRecepcao::TratarResposta() {
    LerResposta();
    return cStat == 105;
}

// Waits, queries until the batch is processed or the attempts run out, and then spreads the
// protocols over the documents. Returns true when at least one document is confirmed, not only
// when all are.
bool TMDFeRetRecepcao::Executar() {
    auto& ws = FPMDFe.Configuracoes().WebServices();
    FPMDFe.SetStatus(TStatusFiscMDFe::stMDFeRetRecepcao);
    // The destructor sets the owner back to idle on every way out, including the early return and
    // an exception from a query or from the digest check.
    struct Ocioso {
        TFiscMDFe& c;
        ~Ocioso() { c.SetStatus(TStatusFiscMDFe::stMDFeIdle); }
    } ocioso{FPMDFe};
    // The first wait gives the authority time to process the batch; TMDFeStatusServico can have
    // set it from the reported average time.
    std::this_thread::sleep_for(std::chrono::milliseconds(ws.AguardarConsultaRet));
    // At least one second lies between queries, even if a shorter interval or zero is configured.
    const unsigned intervalo = std::max(1000u, ws.IntervaloTentativas());
    int repeticoes = 0;
    // The result is that of TratarResposta, so true means "still processing" here and not success.
    // With Tentativas() at 5 there are up to six queries: this one and five repetitions.
    bool continuar = TDFeWebService::Executar();
    while (continuar && repeticoes < ws.Tentativas()) {
        ++repeticoes;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalo));
        continuar = TDFeWebService::Executar();
    }
    // Covers both a refused query and a batch still at 105 after the last attempt. Past this point
    // the batch is processed, though single documents may have been rejected.
    if (cStat != 104)
        return false;
    bool algum = false;
    for (int i = 0; i < MDFeRetorno->ProtDFe.Count(); ++i) {
        const auto& pr = *MDFeRetorno->ProtDFe.Items(i);
        for (int j = 0; j < docs_.Count(); ++j)
            AplicarProtocolo(docs_.Items(j), pr.XMLprotDFe);
        // The first protocol supplies the fields of the object, so from here cStat is the status
        // of a document and no longer the 104 of the batch. The test for 104 must therefore stay
        // before this loop.
        if (i == 0) {
            ChaveMDFe = pr.chDFe;
            Protocolo = pr.nProt;
            cStat = pr.cStat;
            xMotivo = pr.xMotivo;
            FPMsg = xMotivo;
        }
    }
    // The documents are judged by what they hold now, so one that got no protocol is listed too.
    // If document 12 has 100 and document 13 has 204, the result is true and the message lists
    // "13->204-" with its reason.
    std::string naoConfirmados;
    for (int j = 0; j < docs_.Count(); ++j) {
        const auto& m = docs_.Items(j).MDFe();
        if (TFiscMDFe::cStatConfirmado(m.procMDFe.cStat))
            algum = true;
        else
            naoConfirmados += std::to_string(m.Ide.nMDF) + "->" + std::to_string(m.procMDFe.cStat) + "-" +
                              m.procMDFe.xMotivo + "\r\n";
    }
    if (!naoConfirmados.empty())
        FPMsg = "Manifesto(s) não confirmado(s):\r\n" + naoConfirmados;
    return algum;
}

TMDFeRecibo::TMDFeRecibo(TFiscMDFe& owner, TManifestos& docs) : TMDFeConsultaRecibo(owner, docs) { Clear(); }

// Status is set first because the Clear it calls hands it on to Identificar.
void TMDFeRecibo::Clear() {
    Status = TStatusFiscMDFe::stMDFeRecibo;
    TMDFeConsultaRecibo::Clear();
}

// Here true means the batch is processed, unlike in the polling class. The protocols stay in
// MDFeRetorno; this query does not put them into the documents.
bool TMDFeRecibo::TratarResposta() {
    LerResposta();
    return cStat == 104;
}

// ---------------------------------------------------------------- consultation

TMDFeConsulta::TMDFeConsulta(TFiscMDFe& owner, TManifestos& docs) : TMDFeWebService(owner), docs_(docs) { Clear(); }

void TMDFeConsulta::Clear() {
    TMDFeWebService::Clear();
    Identificar(TStatusFiscMDFe::stMDFeConsulta, TLayOutMDFe::LayMDFeConsulta, "MDFeConsulta", "/mdfeConsultaMDF",
                "ped-sit", "sit");
    Protocolo.clear();
    DhRecbto = {};
    digVal.clear();
    RetMDFeDFe.clear();
    Retorno = std::make_unique<TRetConsSitMDFe>();
}

// Keeps only the digits, so a key typed with spaces or dots is accepted. An invalid key throws
// before chave_ changes, and the previous key remains.
void TMDFeConsulta::SetMDFeChave(const std::string& valor) {
    const std::string d = OnlyNumber(valor);
    if (!ValidarChave(d))
        throw EFiscMDFeException("Chave \"" + valor + "\" inválida.");
    chave_ = d;
}

// The authority is found from the key itself: its first two digits are the state code, so a key
// beginning with 35 goes to SP whatever state is configured. The environment follows the first
// loaded document, if there is one.
void TMDFeConsulta::DefinirURL() {
    cUF = chave_.size() >= 2 ? std::stoi(chave_.substr(0, 2)) : 0;
    TpAmb = docs_.Count() > 0 ? docs_.Items(0).MDFe().Ide.tpAmb : FPMDFe.Configuracoes().WebServices().Ambiente();
    BuscarServico(CUFtoUF(cUF), TpAmb);
}

// Sends the state taken from the key, so DefinirURL must have run; before that, cUF still holds
// the configured state from Clear.
std::string TMDFeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

void TMDFeConsulta::DefinirDadosMsg() {
    TConsSitMDFe cons;
    AjustarOpcoes(cons.Gerador.Opcoes);
    cons.tpAmb = TpAmb;
    cons.chMDFe = chave_;
    cons.Versao = FPVersaoServico;
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

// Reads the situation of one key, brings the matching document up to date and saves files.
// Protocolo, DhRecbto, digVal and the event data are filled before the status is judged, so they
// can hold values even when the result is false.
bool TMDFeConsulta::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "mdfeConsultaMDFResult");
    Retorno = std::make_unique<TRetConsSitMDFe>();
    Retorno->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    Retorno->LerXml();
    CopiarRetorno(*Retorno);
    // Extrai serves only to see whether a protocol is there. The element is then rebuilt with its
    // tags, because AplicarProtocolo stores this text as it is in the processed XML.
    const std::string prot = leitura::Extrai(FPRetWS, "protMDFe").empty()
                                 ? std::string()
                                 : "<protMDFe" + TextoEntre(FPRetWS, "<protMDFe", "</protMDFe>") + "</protMDFe>";
    Protocolo = Trim(TextoEntre(prot, "<nProt>", "</nProt>"));
    if (!prot.empty()) {
        const TProcMDFe lido = LerProtocolo(prot);
        DhRecbto = lido.dhRecbto.Valor;
        digVal = lido.digVal;
    }
    // A cancellation or a closing the authority reports gives the protocol
    // of the situation (the last one in the answer).
    for (int i = 0; i < Retorno->procEventoMDFe.Count(); ++i) {
        const auto& ev = Retorno->procEventoMDFe.Items(i).RetEventoMDFe;
        for (int j = 0; j < ev.retEvento.Count(); ++j) {
            const auto& r = ev.retEvento.Items(j).RetInfEvento;
            // Other event types leave the protocol alone. As each match overwrites the one before,
            // the order of the answer decides: with a closing after a cancellation, the closing's
            // number stays.
            if (r.tpEvento == TdfeTpEvento::teCancelamento || r.tpEvento == TdfeTpEvento::teEncerramento) {
                Protocolo = r.nProt;
                FPMsg = r.xMotivo;
            }
        }
    }
    // A key that is processed, cancelled or at 132 counts as found; with any other status no
    // document is touched and no file written.
    if (!TFiscMDFe::cStatProcessado(cStat) && !TFiscMDFe::cStatCancelado(cStat) && cStat != 132)
        return false;
    RetMDFeDFe.clear();
    for (int i = 0; i < docs_.Count(); ++i)
        if (TFiscMDFe::NumID(docs_.Items(i)) == chave_) {
            Manifesto& doc = docs_.Items(i);
            // Set first for every case. A cancelled document keeps this status, while for the
            // others AplicarProtocolo then copies the status of the protocol over it.
            doc.MDFe().procMDFe.cStat = cStat;
            if (!prot.empty() && !TFiscMDFe::cStatCancelado(cStat)) {
                // This order matters: the combined file is built from the processed wrapper, which
                // AplicarProtocolo may only now be creating.
                AplicarProtocolo(doc, prot);
                GravarDocumentoComEventos(doc);
            }
            // Only the first document with the key is updated.
            break;
        }
    if (ExtrairEventos)
        GravarEventos();
    return true;
}

std::string TMDFeConsulta::GerarMsgLog() {
    return Formatar(kLogConsulta,
                    {versao, chave_, AmbienteLog(TpAmb), verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF),
                     chave_, DataLog(DhRecbto, false), Protocolo, digVal});
}

// An authorised document whose answer also reports events (a closing, a
// driver included…): both together as one MDFeDFe file beside the document.
void TMDFeConsulta::GravarDocumentoComEventos(const Manifesto& doc) {
    // Without an event there is nothing to combine, and without the processed wrapper in memory
    // there is no protocol to put beside the events.
    const auto ini = FPRetWS.find("<procEventoMDFe");
    if (ini == std::string::npos || doc.XMLOriginal().find("<mdfeProc") == std::string::npos)
        return;
    const std::string proc = TextoEntre(doc.XMLOriginal(), "<mdfeProc", "</mdfeProc>");
    // TextoEntre starts right after "<mdfeProc", so the rest of that opening tag, up to its ">",
    // is still in front and is skipped. If there is no ">", npos + 1 wraps to 0 and the whole text
    // is kept.
    const std::string conteudoProc = proc.substr(std::min(proc.size(), proc.find('>') + 1));
    // The events are taken as one block, from the first one to the end tag of the answer, or to
    // the end of the text if that tag is absent.
    const auto fim = FPRetWS.find("</retConsSitMDFe", ini);
    RetMDFeDFe = "<MDFeDFe><procMDFe versao=\"" + versao + "\">" + conteudoProc + "</procMDFe><procEventoMDFe versao=\"" +
                 versao + "\">" + FPRetWS.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini) +
                 "</procEventoMDFe></MDFeDFe>";
    auto& arq = FPMDFe.Configuracoes().Arquivos();
    // RetMDFeDFe is already filled at this point, so the caller gets the combined text even when
    // the settings prevent the file.
    if (!arq.Salvar || (arq.SalvarApenasMDFeProcessados && !doc.Processado()))
        return;
    const auto& m = doc.MDFe();
    // The folder date is the issue date or today, depending on the setting.
    const std::string pasta =
        arq.GetPathMDFe(arq.EmissaoPathMDFe ? m.Ide.dhEmi.Valor : trandor::DateTime::now(), m.emit.CNPJCPF, m.emit.IE);
    FPMDFe.Gravar(chave_ + "-MDFeDFe.xml", RetMDFeDFe, pasta);
}

void TMDFeConsulta::GravarEventos() {
    auto& arq = FPMDFe.Configuracoes().Arquivos();
    if (!arq.Salvar)
        return;
    // Writes one file for each event of the answer, whatever its type and whether or not the
    // document is loaded.
    for (const auto& ev : leitura::Ocorrencias(FPRetWS, "procEventoMDFe")) {
        // The opening tag of the event is replaced by one with version and namespace, so the file
        // stands on its own outside the answer. The search for the closing tag runs from the end,
        // so only the outermost one is removed.
        const std::string xml = "<procEventoMDFe versao=\"" + versao + "\" " + kNsAtributo + ">" +
                                ev.substr(ev.find('>') + 1, ev.rfind("</procEventoMDFe>") - ev.find('>') - 1) +
                                "</procEventoMDFe>";
        // Names and folders from the answer: digits of the expected length
        // only, so nothing the authority sent reaches a path.
        std::string nome = TextoEntre(xml, "Id=\"ID", "\"");
        // An Id of another form is not used; the file gets a name made by PrefixoArquivoAgora
        // instead, so the event is still saved.
        if (!(nome.size() == 52 && StrIsNumber(nome)))
            nome = PrefixoArquivoAgora();
        bool ok = false;
        // Anything but six digits is filed as an unmapped type without trying the conversion.
        const std::string tipoTexto = Trim(TextoEntre(xml, "<tpEvento>", "</tpEvento>"));
        const TdfeTpEvento tipo = tipoTexto.size() == 6 && StrIsNumber(tipoTexto) ? StrToTpEventoMDFe(ok, tipoTexto)
                                                                                  : TdfeTpEvento::teNaoMapeado;
        std::string cnpj = Trim(TextoEntre(xml, "<CNPJ>", "</CNPJ>"));
        if (!(cnpj.size() == 14 && StrIsNumber(cnpj)))
            cnpj.clear();
        FPMDFe.Gravar(nome + "-procEventoMDFe.xml", xml, arq.GetPathEvento(tipo, cnpj));
    }
}

// ---------------------------------------------------------------- events

TMDFeEnvEvento::TMDFeEnvEvento(TFiscMDFe& owner, TEventoMDFe& evento) : TMDFeWebService(owner), evento_(evento) {
    Clear();
}

void TMDFeEnvEvento::Clear() {
    TMDFeWebService::Clear();
    Identificar(TStatusFiscMDFe::stMDFeEvento, TLayOutMDFe::LayMDFeEvento, "MDFeRecepcaoEvento",
                "/mdfeRecepcaoEvento", "ped-eve", "eve");
    EventoRetorno = std::make_unique<TRetEventoMDFe>();
}

// The first event of the batch decides for all: its environment, and the state in the first two
// digits of its key. A key shorter than two digits gives state code 0 instead of an error from
// stoi.
void TMDFeEnvEvento::DefinirURL() {
    if (evento_.Evento.Count() == 0)
        throw EFiscMDFeException("ERRO: Nenhum Evento adicionado ao Lote");
    const auto& inf = evento_.Evento.Items(0).InfEvento;
    TpAmb = inf.tpAmbiente;
    const std::string chave = OnlyNumber(inf.Chave);
    BuscarServico(CUFtoUF(chave.size() >= 2 ? std::stoi(chave.substr(0, 2)) : 0), TpAmb);
}

// Generates, signs and validates the event before it leaves. The whole message is checked against
// the schema of the service and the detail group against that of its event type, so an invalid
// event stops with an exception here.
void TMDFeEnvEvento::DefinirDadosMsg() {
    if (evento_.Evento.Count() == 0)
        throw EFiscMDFeException("ERRO: Nenhum Evento adicionado ao Lote");
    evento_.idLote = idLote;
    evento_.Versao = FPVersaoServico;
    AjustarOpcoes(evento_.Gerador.Opcoes);
    evento_.GerarXML();
    const std::string xml = evento_.Gerador.ArquivoFormatoXML;
    // The signed text ends up in FPDadosMsg, which the rest of this method reads. Validation comes
    // after signing, so what is checked is exactly what is sent.
    AssinarXML(xml, "eventoMDFe", "infEvento", "Falha ao assinar o Envio de Evento \r\n");
    std::string msg;
    const double versao = TextoParaVersao(FPVersaoServico);
    if (!FPMDFe.SSL().Validar(FPDadosMsg, FPMDFe.GerarNomeArqSchema(Layout, versao), msg))
        throw EFiscMDFeException("Falha na validação dos dados do Evento: " + msg);
    // The detail group on its own, against the schema of its event type; a
    // type without one is refused here.
    const auto [grupo, schema] = GrupoDoEvento(evento_.Evento.Items(0).InfEvento.TpEvento);
    // Must stand before the detail is cut out, since such a type also has an empty group name and
    // no tag could be searched for.
    if (schema == TSchemaMDFe::schErro)
        throw EFiscMDFeException("Falha na validação dos dados do Evento: tipo de evento sem schema");
    const std::string det = SepararDados(FPDadosMsg, "detEvento");
    // The group gets its own declaration and namespace, because inside the message it inherits the
    // namespace from the root and would not validate alone.
    const std::string detalhe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + grupo + " " + kNsAtributo + ">" +
                                Trim(TextoEntre(det, "<" + grupo + ">", "</" + grupo + ">")) + "</" + grupo + ">";
    if (!FPMDFe.SSL().Validar(detalhe, FPMDFe.GerarNomeArqSchemaEvento(schema, versao), msg))
        throw EFiscMDFeException("Falha na validação dos dados do Evento: " + msg);
    // The Id is taken back from the signed message, so that TratarResposta can name the file after
    // the event that was really sent.
    evento_.Evento.Items(0).InfEvento.Id = TextoEntre(FPDadosMsg, "Id=\"", "\"");
}

// Judges the answer and, for an accepted event, joins the event as sent with the authority's
// answer into one procEventoMDFe. That text goes into the first event of the batch and, if saving
// is on, into a file.
bool TMDFeEnvEvento::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "mdfeRecepcaoEventoResult");
    EventoRetorno = std::make_unique<TRetEventoMDFe>();
    EventoRetorno->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    EventoRetorno->LerXml();
    cStat = EventoRetorno->cStat;
    xMotivo = EventoRetorno->xMotivo;
    // When the answer has no status of its own at the outer level, the one of the first event
    // result is used.
    if (cStat == 0 && EventoRetorno->retEvento.Count() > 0) {
        cStat = EventoRetorno->retEvento.Items(0).RetInfEvento.cStat;
        xMotivo = EventoRetorno->retEvento.Items(0).RetInfEvento.xMotivo;
    }
    FPMsg = xMotivo;
    // Only 135 and 136 are an accepted event. On any other status the event keeps its earlier
    // RetInfEvento and nothing is written.
    if (cStat != 135 && cStat != 136)
        return false;
    auto& item = evento_.Evento.Items(0);
    const std::string v = FPVersaoServico;
    // The signed text is copied unchanged from the request; generating it anew could alter bytes
    // the signature covers.
    const std::string ev = "<eventoMDFe" + TextoEntre(FPDadosMsg, "<eventoMDFe", "</eventoMDFe>") + "</eventoMDFe>";
    const std::string ret = leitura::Extrai(FPRetWS, "retEventoMDFe").empty()
                                ? std::string()
                                : "<retEventoMDFe" + TextoEntre(FPRetWS, "<retEventoMDFe", "</retEventoMDFe>") +
                                      "</retEventoMDFe>";
    const std::string proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoMDFe versao=\"" + v + "\" " +
                             kNsAtributo + ">" + ev + ret + "</procEventoMDFe>";
    auto& ri = item.RetInfEvento;
    // The whole answer is copied first and XML and NomeArquivo are set afterwards, because the
    // copy would overwrite them.
    if (EventoRetorno->retEvento.Count() > 0)
        ri = EventoRetorno->retEvento.Items(0).RetInfEvento;
    ri.XML = proc;
    auto& arq = FPMDFe.Configuracoes().Arquivos();
    if (arq.Salvar) {
        // The name from the event's own Id, digits of the right length only.
        std::string id = OnlyNumber(item.InfEvento.Id);
        if (id.size() != 52)
            id = PrefixoArquivoAgora();
        const std::string pasta = arq.GetPathEvento(item.InfEvento.TpEvento, item.InfEvento.CNPJCPF);
        const std::string nome = id + "-procEventoMDFe.xml";
        FPMDFe.Gravar(nome, proc, pasta);
        ri.NomeArquivo = (std::filesystem::path(pasta) / nome).string();
    }
    return true;
}

// ---------------------------------------------------------------- not closed

TMDFeConsultaMDFeNaoEnc::TMDFeConsultaMDFeNaoEnc(TFiscMDFe& owner) : TMDFeWebService(owner) { Clear(); }

void TMDFeConsultaMDFeNaoEnc::Clear() {
    TMDFeWebService::Clear();
    Identificar(TStatusFiscMDFe::stMDFeConsulta, TLayOutMDFe::LayMDFeConsNaoEnc, "MDFeConsNaoEnc",
                "/mdfeConsNaoEnc", "ped-cons", "cons");
    Retorno = std::make_unique<TRetConsMDFeNaoEnc>();
}

void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg() {
    TConsMDFeNaoEnc cons;
    AjustarOpcoes(cons.Gerador.Opcoes);
    // The service text is a fixed value of the schema, accents included.
    cons.Gerador.Opcoes.RetirarAcentos = false;
    // This query belongs to no document, so the environment is the configured one; punctuation in
    // the CNPJ or CPF is removed before it goes out.
    cons.tpAmb = FPMDFe.Configuracoes().WebServices().Ambiente();
    cons.CNPJCPF = OnlyNumber(CNPJCPF);
    cons.Versao = FPVersaoServico;
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

std::string TMDFeEnvEvento::GerarMsgLog() {
    if (!EventoRetorno)
        return {};
    // The log shows the outer status of the answer object. It can differ from the cStat field,
    // which TratarResposta may have taken from the event result.
    const auto& r = *EventoRetorno;
    std::string texto = Formatar(kLogEvento,
                                 {r.versao, AmbienteLog(r.tpAmb), r.verAplic, std::to_string(r.cStat), r.xMotivo});
    if (r.retEvento.Count() > 0)
        texto += Formatar("Recebimento: %s \r\n", {DataLog(r.retEvento.Items(0).RetInfEvento.dhRegEvento.Valor)});
    return texto;
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "mdfeConsNaoEncResult");
    Retorno = std::make_unique<TRetConsMDFeNaoEnc>();
    Retorno->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    Retorno->LerXml();
    CopiarRetorno(*Retorno);
    // Two statuses are a successful query; any other makes ConsultaMDFeNaoEnc raise the message.
    return cStat == 111 || cStat == 112;
}

std::string TMDFeConsultaMDFeNaoEnc::GerarMsgErro(const std::exception&) {
    return "WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- distribution

TDistribuicaoDFe::TDistribuicaoDFe(TFiscMDFe& owner) : TMDFeWebService(owner) { Clear(); }

void TDistribuicaoDFe::Clear() {
    TMDFeWebService::Clear();
    Identificar(TStatusFiscMDFe::stMDFeDistDFeInt, TLayOutMDFe::LayMDFeDistDFeInt, "MDFeDistribuicaoDFe",
                "/mdfeDistDFeInteresse", "con-dist-dfe", "dist-dfe");
    retDistDFeInt = std::make_unique<TRetDistDFeInt>("MDFe");
    ListaArqs.clear();
    NomeArq.clear();
}

void TDistribuicaoDFe::DefinirURL() {
    // The distribution has its own layout, 1.00, whatever the MDF-e version.
    double v = 1.00;
    FPURL.clear();
    // With no document involved, state and environment come from the configuration.
    FPMDFe.TFiscDFe::LerServicoDeParams("MDFe", FPMDFe.Configuracoes().WebServices().UF(),
                                        FPMDFe.Configuracoes().WebServices().Ambiente(),
                                        LayOutMDFeToServico(Layout), v, FPURL);
    FPVersaoServico = VersaoParaTexto(v);
}

// The taxpayer and the search by NSU or by key are handed over together as the caller left them;
// only the key is trimmed. Clear does not touch these inputs, so values of an earlier query remain
// until the caller changes them.
void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt req(FPVersaoServico, kNsAtributo, "", "consChMDFe", "chMDFe", false);
    AjustarOpcoes(req.Gerador.Opcoes);
    req.tpAmb = FPMDFe.Configuracoes().WebServices().Ambiente();
    req.CNPJCPF = CNPJCPF;
    req.ultNSU = ultNSU;
    req.NSU = NSU;
    req.Chave = Trim(chMDFe);
    req.GerarXML();
    FPDadosMsg = req.Gerador.ArquivoFormatoXML;
}

// Chooses the folder by the schema of the item. Anything other than a processed MDF-e or a
// processed event has no folder of its own, and an empty path goes to the final check.
std::string TDistribuicaoDFe::ObterPastaDownload(const TdocZipCollectionItem& item) {
    auto& arq = FPMDFe.Configuracoes().Arquivos();
    trandor::DateTime data;
    // With the option on, the issue date is used, or the event date where there is none. A serial
    // of 0 means no date, and then today's date decides the folder.
    if (arq.EmissaoPathMDFe) {
        data = item.resDFe.dhEmi;
        if (data.serial() == 0)
            data = item.procEvento.dhEvento;
    }
    if (data.serial() == 0)
        data = trandor::DateTime::now();
    std::string pasta;
    if (item.schema == TSchemaDFe::schprocMDFe)
        pasta = arq.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE, data);
    else if (item.schema == TSchemaDFe::schprocEventoMDFe)
        pasta = arq.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome, item.procEvento.CNPJ,
                                          item.resDFe.IE, data);
    return arq.PastaDownloadConferida(pasta);
}

std::string TMDFeConsultaMDFeNaoEnc::GerarMsgLog() {
    return Formatar("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
                    "Status Descrição: %s \r\nUF: %s \r\n",
                    {versao, AmbienteLog(TpAmb), verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF)});
}

std::string TDistribuicaoDFe::GerarMsgLog() {
    if (!retDistDFeInt)
        return {};
    const auto& r = *retDistDFeInt;
    return Formatar(kLogDistribuicao,
                    {r.versao, AmbienteLog(r.tpAmb), r.verAplic, std::to_string(r.cStat), r.xMotivo, DataLog(r.dhResp),
                     r.ultNSU, r.maxNSU});
}

// Reads the answer twice. The first reading takes the text as received and supplies the files; the
// second takes the text with its entities decoded and is the one that stays in retDistDFeInt for
// the caller and the log.
bool TDistribuicaoDFe::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "mdfeDistDFeInteresseResult");
    retDistDFeInt->Leitor.Arquivo = FPRetWS;
    retDistDFeInt->LerXml();
    auto& arq = FPMDFe.Configuracoes().Arquivos();
    for (int i = 0; i < retDistDFeInt->docZip.Count(); ++i) {
        auto& item = retDistDFeInt->docZip[static_cast<std::size_t>(i)];
        // An item without content gets neither a name nor a file, and the loop goes on with the
        // next.
        if (item.XML.empty())
            continue;
        // Only the digits of the key and of the event Id make the name.
        NomeArq.clear();
        if (item.schema == TSchemaDFe::schprocMDFe) {
            const std::string ch = OnlyNumber(item.resDFe.chDFe);
            // An access key has 44 digits. With any other length NomeArq stays empty, and the item
            // is neither listed nor saved.
            if (ch.size() == 44)
                NomeArq = ch + "-mdfe.xml";
        } else if (item.schema == TSchemaDFe::schprocEventoMDFe) {
            const std::string id = OnlyNumber(item.procEvento.Id);
            if (id.size() == 52)
                NomeArq = id + "-procEventoMDFe.xml";
        }
        // Names are listed even when saving is off, so ListaArqs tells what arrived and not what
        // is on disk.
        if (!NomeArq.empty())
            ListaArqs.push_back(NomeArq);
        const std::string pasta = NomeArq.empty() ? std::string() : ObterPastaDownload(item);
        item.NomeArq = pasta.empty() ? NomeArq : (std::filesystem::path(pasta) / NomeArq).string();
        // All three are required: an item without a checked folder is not written to the current
        // directory instead.
        if (arq.Salvar && !NomeArq.empty() && !pasta.empty())
            FPMDFe.Gravar(NomeArq, item.XML, pasta);
    }
    retDistDFeInt = std::make_unique<TRetDistDFeInt>("MDFe");
    retDistDFeInt->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    retDistDFeInt->LerXml();
    FPMsg = retDistDFeInt->xMotivo;
    // 137 and 138 both count as a successful query; the decision rests on the second reading.
    return retDistDFeInt->cStat == 137 || retDistDFeInt->cStat == 138;
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- generic sending

TMDFeEnvioWebService::TMDFeEnvioWebService(TFiscMDFe& owner) : TMDFeWebService(owner) { Clear(); }

// Status is set directly and the file name parts are emptied, since this class has no fixed
// service to pass to Identificar. URLEnvio, SoapActionEnvio and XMLEnvio are the caller's inputs
// and are not cleared here.
void TMDFeEnvioWebService::Clear() {
    TMDFeWebService::Clear();
    Status = TStatusFiscMDFe::stMDFeEnvioWebService;
    FPArqEnv.clear();
    FPArqResp.clear();
    Versao.clear();
}

void TMDFeEnvioWebService::DefinirURL() {
    // Cleared first, so an empty or refused URLEnvio does not leave the address of an earlier call
    // in FPURL.
    FPURL.clear();
    if (URLEnvio.empty())
        return;
    // Only the authority's addresses: a message sent with the company's
    // certificate goes nowhere else.
    if (!FPMDFe.EnderecoDosServicos(URLEnvio))
        GerarException("URL " + URLEnvio + " não consta da tabela de serviços para: " + NomeClasse());
    FPURL = Trim(URLEnvio);
}

void TMDFeEnvioWebService::DefinirServicoEAction() {
    // The caller gives one text, which serves as both action and service name, in place of the
    // name the base class puts together.
    FPSoapAction = SoapActionEnvio;
    FPServico = SoapActionEnvio;
}

void TMDFeEnvioWebService::DefinirDadosMsg() {
    // The message goes out exactly as the caller supplied it: nothing is signed or validated here,
    // and the version is only read from its root element.
    Versao = VersaoDaRaiz(XMLEnvio);
    FPDadosMsg = XMLEnvio;
}

bool TMDFeEnvioWebService::TratarResposta() {
    // The service is not known here, so the whole SOAP body is handed back and its status is not
    // judged. True means only that an answer came.
    FPRetWS = SepararDados(FPRetornoWS, "Body");
    return true;
}

std::string TMDFeEnvioWebService::GerarMsgErro(const std::exception&) {
    return "WebService: " + FPServico + "\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- holder

TWebServices::TWebServices(TFiscMDFe& owner) : FiscMDFe(owner) {
    // The services that work on documents all get the owner's one list, so a protocol that one of
    // them applies is seen by the others. The owner must have its documents and its event batch
    // ready before this constructor runs.
    StatusServico = std::make_unique<TMDFeStatusServico>(owner);
    Enviar = std::make_unique<TMDFeRecepcao>(owner, owner.Manifestos());
    Retorno = std::make_unique<TMDFeRetRecepcao>(owner, owner.Manifestos());
    Recibo = std::make_unique<TMDFeRecibo>(owner, owner.Manifestos());
    Consulta = std::make_unique<TMDFeConsulta>(owner, owner.Manifestos());
    EnvEvento = std::make_unique<TMDFeEnvEvento>(owner, owner.EventoMDFe());
    ConsMDFeNaoEnc = std::make_unique<TMDFeConsultaMDFeNaoEnc>(owner);
    DistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(owner);
    EnvioWebService = std::make_unique<TMDFeEnvioWebService>(owner);
}

TWebServices::~TWebServices() = default;

// Sends the documents and, where the answer is only a receipt, goes on to poll for the result. A
// failure at either step is raised with the message of the service that failed.
bool TWebServices::Envia(int64_t ALote, bool ASincrono) {
    Enviar->Clear();
    // Clearing the polling also removes the protocol data its last answer put into the documents.
    // It must come before the sending, which may itself write new protocols there.
    Retorno->Clear();
    Enviar->Lote = std::to_string(ALote);
    Enviar->Sincrono = ASincrono;
    if (!Enviar->Executar())
        FiscMDFe.GerarException(Enviar->Msg());
    // In the single mode a successful sending has already applied the protocol, so there is
    // nothing to poll unless the answer was a receipt with cStat 103.
    if (ASincrono && (Enviar->Recibo.empty() || Enviar->cStat != 103))
        return true;
    // The receipt is the only link between the two services, and it is set after Clear and right
    // before the polling that needs it.
    Retorno->Recibo = Enviar->Recibo;
    if (!Retorno->Executar())
        FiscMDFe.GerarException(Retorno->Msg());
    return true;
}

// Runs the query for one CNPJ or CPF and raises its message on failure; the list found is read
// afterwards from ConsMDFeNaoEnc->Retorno.
bool TWebServices::ConsultaMDFeNaoEnc(const std::string& ACNPJCPF) {
    ConsMDFeNaoEnc->CNPJCPF = ACNPJCPF;
    if (!ConsMDFeNaoEnc->Executar())
        FiscMDFe.GerarException(ConsMDFeNaoEnc->Msg());
    return true;
}

} // namespace fisc::mdfe
