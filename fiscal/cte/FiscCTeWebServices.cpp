/*
 * Runs the CT-e web service calls: status, submission, receipt, document query, number voiding,
 * registry query and events. The service classes fill in the steps of a cycle inherited from
 * TDFeWebService: choose the address, name the service, build the message, read the answer. The
 * address step must precede the message step, because it settles FPVersaoServico and often the
 * layout and model too. Submission and query services share the component's document list by
 * reference and write protocols into the document whose key matches the answer. TWebServices owns
 * one object per service and chains submission to the receipt query.
 */
#include "fiscal/cte/FiscCTeWebServices.h"

#include "fiscal/core/FiscDFeComumConsCad.h"
#include "fiscal/core/FiscDFeComumConsStatServ.h"
#include "fiscal/core/FiscDFeComumRetConsStatServ.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscServicosIni.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlConsReciDFe.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/FiscCTeDistribuicao.h"
#include "fiscal/cte/fdlConsSitCTe.h"
#include "fiscal/cte/fdlInutCTe.h"

#include "common/Base64.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace fisc::cte {

namespace {

const char* const kNs = "http://www.portalfiscal.inf.br/cte";
const char* const kNsAtributo = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
const char* const kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Reads the model from the two characters at offset 20 of the access key: "67" gives CTeOS and
// "64" gives GTVe. Anything else, including "57" and a key shorter than 22 characters, gives CTe.
std::string ModeloDaChave(const std::string& chave) {
    const std::string m = chave.size() >= 22 ? chave.substr(20, 2) : "";
    if (m == "67")
        return "CTeOS";
    if (m == "64")
        return "GTVe";
    return "CTe";
}

// The first document speaks for the whole list; the configured version is used only when the list
// is empty.
TVersaoCTe VersaoDoPrimeiro(TConhecimentos& docs, TVersaoCTe padrao) {
    if (docs.Count() == 0)
        return padrao;
    bool ok = false;
    const TVersaoCTe v = DblToVersaoCTe(ok, docs.Items(0)->CTe().infCTe.versao);
    return v;
}

// The element (tags included) of that name, occurrence n (from 1).
std::string ElementoInteiro(const std::string& texto, const std::string& nome, int n) {
    std::size_t pos = 0;
    for (int i = 1;; ++i) {
        std::size_t ini = texto.find("<" + nome, pos);
        while (ini != std::string::npos) {
            // The character after the name must end it, so a search for "retEvento" steps over
            // "<retEventoCTe" instead of stopping there.
            const char c = ini + nome.size() + 1 < texto.size() ? texto[ini + nome.size() + 1] : '\0';
            if (c == '>' || c == ' ' || c == '/')
                break;
            ini = texto.find("<" + nome, ini + 1);
        }
        if (ini == std::string::npos)
            return {};
        const std::string fim = "</" + nome + ">";
        // The element ends at the first closing tag after its start. This holds only for elements
        // that neither contain another of the same name nor are self-closed.
        const std::size_t f = texto.find(fim, ini);
        if (f == std::string::npos)
            return {};
        if (i == n)
            return texto.substr(ini, f + fim.size() - ini);
        // Continues after the whole element, so occurrence 2 is the next sibling and not something
        // inside the first.
        pos = f + fim.size();
    }
}

// Saving an authorised document: its file (when it exists) overwritten, and
// its standard name written unless it is the same file.
void GravarAutorizado(TFiscCTe& comp, Conhecimento& doc) {
    auto& arq = comp.Configuracoes().Arquivos();
    // Nothing is written when saving is off, or when only processed documents are to be saved and
    // this one is not processed yet.
    if (!arq.Salvar || (arq.SalvarApenasCTeProcessados && !doc.Processado()))
        return;
    std::string gravado;
    std::error_code ec;
    // The error_code form makes exists answer false on a file system error instead of throwing, so
    // such a file is treated as absent.
    if (!doc.NomeArq.empty() && std::filesystem::exists(doc.NomeArq, ec)) {
        comp.Gravar(doc.NomeArq, doc.XMLOriginal());
        gravado = doc.NomeArq;
    }
    const std::string padrao = doc.CalcularNomeArquivoCompleto();
    // When the document was loaded from its standard path both names are equal and the second
    // write is skipped. Otherwise the same document ends up in both places.
    if (padrao != gravado)
        doc.GravarXML(std::filesystem::path(padrao).filename().string(),
                      std::filesystem::path(padrao).parent_path().string());
}

// Throws when the digest the authority returned differs from the one in the signed document, which
// would mean the protocol belongs to another text. With validation off, or with no digest in the
// answer, nothing is compared.
void ConferirDigest(TFiscCTe& comp, Conhecimento& doc, const std::string& digVal, bool maiusculas) {
    if (!comp.Configuracoes().Geral().ValidarDigest || digVal.empty())
        return;
    std::string d = doc.CTe().signature.DigestValue;
    // A document whose signature fields are empty still has the digest in its signed text, so it
    // is cut from there.
    if (d.empty())
        d = TextoEntre(doc.XMLAssinado(), "<DigestValue>", "</DigestValue>");
    // In the maiusculas mode, used by the document query, a missing local digest is accepted. In
    // the other mode an empty digest differs from digVal and throws below.
    if (maiusculas && d.empty())
        return;
    if (maiusculas ? UpperAscii(d) != UpperAscii(digVal) : d != digVal)
        throw EFiscCTeException("DigestValue do documento " + doc.NumID() + " não confere.");
}

} // namespace

// ---------------------------------------------------------------- TCTeWebService

TCTeWebService::TCTeWebService(TFiscCTe& owner) : TDFeWebService(owner), FPCTe(owner) {
    // Default SOAP element names; the services change them in Clear or DefinirURL, mostly to drop
    // the header under version 4.00.
    FPHeaderElement = "cteCabecMsg";
    FPBodyElement = "cteDadosMsg";
}

void TCTeWebService::Clear() {
    TDFeWebService::Clear();
    // Leaves the service idle, so a derived Clear has to set its own status after calling this
    // one.
    Status = TStatusFiscCTe::stCTeIdle;
}

// Tests the configured version, not the version of the loaded documents.
bool TCTeWebService::ve400() const { return FPCTe.Configuracoes().Geral().VersaoDF() == TVersaoCTe::ve400; }

void TCTeWebService::InicializarServico() {
    TDFeWebService::InicializarServico();
    FPCTe.SetStatus(Status);
}

// Returns the component to idle, undoing the status set in InicializarServico.
void TCTeWebService::FinalizarServico() { FPCTe.SetStatus(TStatusFiscCTe::stCTeIdle); }

void TCTeWebService::DefinirURL() {
    FPVersaoServico.clear();
    FPURL.clear();
    double versao = 0;
    // Fills both the version and the address for the current Layout, so Layout has to be set
    // before this step runs.
    FPCTe.LerServicoDeParams(Layout, versao, FPURL);
    FPVersaoServico = VersaoParaTexto(versao);
}

std::string TCTeWebService::GerarVersaoDadosSoap() {
    // Looks the version up only when the address step has not left one.
    if (FPVersaoServico.empty())
        FPVersaoServico = FPCTe.LerVersaoDeParams(Layout);
    return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

// The action is the service name plus the suffix: "CteConsulta" with "/cteConsultaCT" gives an
// action ending in "CteConsulta/cteConsultaCT". The suffix therefore has to bring its own slash.
void TCTeWebService::DefinirServico(const std::string& nome, const std::string& sufixoAcao) {
    FPServico = GerarUrlWsdl() + nome;
    FPSoapAction = FPServico + sufixoAcao;
}

// Gives the row name for the services table: one of the two contingency authorisers when that
// emission form is configured, otherwise the abbreviation of the state whose code is passed.
std::string TCTeWebService::AutorizadorContingencia(int cUF) const {
    switch (FPCTe.Configuracoes().Geral().FormaEmissao()) {
    case TdfeTipoEmissao::teSVCRS: return "SVC-RS";
    case TdfeTipoEmissao::teSVCSP: return "SVC-SP";
    default: return CUFtoUF(cUF);
    }
}

// Sets in one go what tells one service from another: component status, table layout and the
// suffixes of the sent and received files. Call it after the inherited Clear, which resets Status.
void TCTeWebService::Identificar(TStatusFiscCTe status, TLayOutCTe layout, const char* arqEnv, const char* arqResp) {
    Status = status;
    Layout = layout;
    FPArqEnv = arqEnv;
    FPArqResp = arqResp;
}

// Yields the model and state used to choose the address. The configuration supplies them for an
// empty list; otherwise the first document does, so a batch is expected to share one model and
// state.
void TCTeWebService::ModeloEUFDosDocumentos(TConhecimentos& docs, int& modelo, int& uf) const {
    auto& conf = FPCTe.Configuracoes();
    modelo = conf.Geral().ModeloDFCodigo();
    uf = conf.WebServices().UFCodigo();
    if (docs.Count() == 0)
        return;
    const auto& ide = docs.Items(0)->CTe().ide;
    modelo = ide.modelo;
    uf = ide.cUF;
    // Stops before anything is sent when the first document was issued for an environment other
    // than the configured one.
    if (ide.tpAmb != conf.WebServices().Ambiente())
        throw EFiscCTeException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                "(Configuracoes.WebServices.Ambiente)");
}

void TCTeWebServiceRetorno::Clear() {
    TCTeWebService::Clear();
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    // Environment and state start from the configuration and are replaced by the values in the
    // answer.
    TpAmb = FPCTe.Configuracoes().WebServices().Ambiente();
    cUF = FPCTe.Configuracoes().WebServices().UFCodigo();
}

void TCTeWebService::BuscarServico(const std::string& modelo, const std::string& autorizador,
                                   TdfeTipoAmbiente ambiente, double versao) {
    // Both results are emptied first, so a lookup that finds nothing cannot leave the address of
    // an earlier call in use.
    FPVersaoServico.clear();
    FPURL.clear();
    // The qualified name selects the base class lookup, which takes the model and the authoriser
    // explicitly instead of deriving them from the configuration.
    FPCTe.TFiscDFe::LerServicoDeParams(modelo, autorizador, ambiente, LayOutToServico(Layout), versao, FPURL);
    FPVersaoServico = VersaoParaTexto(versao);
}

// ---------------------------------------------------------------- status

TCTeStatusServico::TCTeStatusServico(TFiscCTe& owner) : TCTeWebService(owner) { Clear(); }

void TCTeStatusServico::Clear() {
    TCTeWebService::Clear();
    Identificar(TStatusFiscCTe::stCTeStatusServico, TLayOutCTe::LayCTeStatusServico, "ped-sta", "sta");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xObs.clear();
    cStat = 0;
    TMed = 0;
    dhRecbto = {};
    dhRetorno = {};
    tpAmb = FPCTe.Configuracoes().WebServices().Ambiente();
    cUF = FPCTe.Configuracoes().WebServices().UFCodigo();
}

void TCTeStatusServico::DefinirServicoEAction() {
    DefinirServico(ve400() ? "CTeStatusServicoV4" : "CteStatusServico", "/cteStatusServicoCT");
}

void TCTeStatusServico::DefinirURL() {
    TCTeWebService::DefinirURL();
    // Set after the inherited step; an empty name stands for no SOAP header under version 4.00.
    FPHeaderElement = ve400() ? "" : "cteCabecMsg";
}

void TCTeStatusServico::DefinirDadosMsg() {
    // Both the root name's spelling and the last argument follow the configured version: "CTe" for
    // 4.00 and "Cte" for the earlier ones.
    TConsStatServ cons(FPVersaoServico, kNsAtributo, ve400() ? "CTe" : "Cte", ve400());
    cons.tpAmb = FPCTe.Configuracoes().WebServices().Ambiente();
    cons.cUF = FPCTe.Configuracoes().WebServices().UFCodigo();
    FPDadosMsg = cons.GerarXML();
}

bool TCTeStatusServico::TratarResposta() {
    // Some answers spell the root with "Cte". It is renamed to the spelling that matches the "CTe"
    // the parser below is built with.
    FPRetWS = SubstituirTodos(SepararDados(FPRetornoWS, "cteStatusServicoCTResult"), "retConsStatServCte",
                              "retConsStatServCTe");
    TRetConsStatServ ret("CTe");
    ret.XmlRetorno = DecodificarEntidadesXml(FPRetWS);
    ret.LerXml();
    versao = ret.versao;
    // The parser has its own environment enumeration; anything other than production is mapped to
    // homologation.
    tpAmb = ret.tpAmb == TFiscTipoAmbiente::taProducao ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    xMotivo = ret.xMotivo;
    cUF = ret.cUF;
    dhRecbto = ret.dhRecbto;
    TMed = ret.tMed;
    dhRetorno = ret.dhRetorno;
    xObs = ret.xObs;
    FPMsg = xMotivo + "\r\n" + xObs;
    auto& ws = FPCTe.Configuracoes().WebServices();
    // When this option is on, the average time the authority reports becomes the wait before the
    // first receipt query in TCTeRetRecepcao::Executar. It is turned into milliseconds, so a TMed
    // of 2 gives 2000.
    if (ws.AjustaAguardaConsultaRet)
        ws.AguardarConsultaRet = static_cast<unsigned>(TMed) * 1000;
    // Only statuses 107 and 113 make the call succeed; other answers still fill the fields above.
    return cStat == 107 || cStat == 113;
}

std::string TCTeStatusServico::GerarMsgLog() {
    return Formatar(kLogStatus,
                    {versao, AmbienteLog(tpAmb), verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF),
                     DataLog(dhRecbto), std::to_string(TMed), DataLog(dhRetorno), xObs});
}

std::string TCTeStatusServico::GerarMsgErro(const std::exception&) {
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- submission

TCTeRecepcao::TCTeRecepcao(TFiscCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebServiceRetorno(owner), conhecimentos_(conhecimentos) {
    Clear();
}

// Replaces both answer objects, the batch one and the synchronous one, since only one of them is
// filled per call. Lote and Sincrono keep the values the caller gave.
void TCTeRecepcao::Clear() {
    TCTeWebServiceRetorno::Clear();
    Identificar(TStatusFiscCTe::stCTeRecepcao, TLayOutCTe::LayCTeRecepcao, "env-lot", "rec");
    TMed = 0;
    Recibo.clear();
    dhRecbto = {};
    Protocolo.clear();
    CTeRetorno = std::make_unique<TretEnvCTe>();
    CTeRetornoSincrono = std::make_unique<TRetConsSitCTe>();
}

// Version 4.00 forces the synchronous path whatever the caller asked for, which is why later code
// has to read Sincrono and not the original argument. VersaoDF is taken from the first document,
// because DefinirURL looks the service up by it.
void TCTeRecepcao::InicializarServico() {
    if (ve400())
        Sincrono = true;
    VersaoDF = VersaoDoPrimeiro(conhecimentos_, FPCTe.Configuracoes().Geral().VersaoDF());
    TCTeWebService::InicializarServico();
}

void TCTeRecepcao::DefinirURL() {
    auto& conf = FPCTe.Configuracoes();
    int uf = 0;
    // Stores the model in modelo_, which the service name, the message, the answer, the log and
    // the file prefix all branch on.
    ModeloEUFDosDocumentos(conhecimentos_, modelo_, uf);
    // Model takes precedence over mode: 67 and 64 have layouts of their own and ignore Sincrono
    // here. Only the remaining models choose between synchronous and batch.
    if (modelo_ == 67) {
        Layout = TLayOutCTe::LayCTeRecepcaoOS;
        FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    } else if (modelo_ == 64) {
        Layout = TLayOutCTe::LayCTeRecepcaoGTVe;
        FPHeaderElement.clear();
    } else if (Sincrono) {
        Layout = TLayOutCTe::LayCTeRecepcaoSinc;
        FPHeaderElement.clear();
    } else {
        Layout = TLayOutCTe::LayCTeRecepcao;
        FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    }
    TpAmb = conf.WebServices().Ambiente();
    cUF = uf;
    const std::string nomeModelo = modelo_ == 67 ? "CTeOS" : modelo_ == 64 ? "GTVe" : "CTe";
    // The version looked up is the first document's, not the configured one, while ve400 still
    // follows the configuration.
    BuscarServico(nomeModelo, AutorizadorContingencia(uf), TpAmb, VersaoCTeToDbl(VersaoDF));
}

// Service names and actions must match each endpoint letter for letter; "Cte" and "CTe" both occur
// and are not interchangeable. The order of the branches mirrors DefinirURL.
void TCTeRecepcao::DefinirServicoEAction() {
    const bool v4 = ve400();
    if (modelo_ == 67)
        DefinirServico(v4 ? "CTeRecepcaoOSV4" : "CteRecepcaoOS", v4 ? "/cteRecepcaoOS" : "/cteOSRecepcao");
    else if (modelo_ == 64)
        DefinirServico(v4 ? "CTeRecepcaoGTVeV4" : "CTeRecepcaoGTVe", "/cteRecepcaoGTVe");
    else if (Sincrono)
        DefinirServico(v4 ? "CTeRecepcaoSincV4" : "CteRecepcaoSinc", v4 ? "/cteRecepcao" : "/cteRecepcaoSinc");
    else
        DefinirServico("CteRecepcao", "/cteRecepcaoLote");
}

void TCTeRecepcao::DefinirDadosMsg() {
    const int n = conhecimentos_.Count();
    // Builds a message that holds a single document. More than one is refused with the count in
    // the text, and an empty list yields an empty message.
    auto umDocumento = [&](const char* msgExcesso, const std::string& raiz, bool compactar) {
        if (n > 1)
            GerarException(msgExcesso + std::to_string(n));
        std::string xml;
        if (n > 0) {
            const std::string& assinado = conhecimentos_.Items(0)->XMLAssinado();
            // Cuts the element out of the signed text and puts its tags back, which drops a
            // declaration or wrapper around it. The content itself is copied character for
            // character, as the signature requires.
            xml = "<" + raiz + TextoEntre(assinado, "<" + raiz, "</" + raiz + ">") + "</" + raiz + ">";
        }
        if (compactar) {
            // Keeps the readable text, because FPDadosMsg holds only the compressed form from here
            // on.
            MsgUnZip = xml;
            // Compression comes first and Base64 second, so that the binary result can travel as
            // text inside the SOAP envelope.
            FPDadosMsg = trandor::base64Encode(CompactarGzip(xml));
        } else {
            FPDadosMsg = xml;
        }
    };
    // A CT-e OS is compressed only under version 4.00, whereas the GTV-e and the synchronous CT-e
    // are compressed in every version.
    if (modelo_ == 67)
        umDocumento("ERRO: Conjunto de CT-e OS transmitidos (máximo de 1 CT-e OS) excedido. Quantidade atual: ",
                    "CTeOS", ve400());
    else if (modelo_ == 64)
        umDocumento("ERRO: Conjunto de GTV-e transmitidos (máximo de 1 GTV-e) excedido. Quantidade atual: ", "GTVe",
                    true);
    else if (Sincrono)
        umDocumento("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: ", "CTe",
                    true);
    else {
        // The batch form is the only one that takes several documents. Each signed element is
        // copied without its declaration and placed in one enviCTe under the caller's batch
        // number.
        std::string docs;
        for (int i = 0; i < n; ++i)
            docs += "<CTe" + TextoEntre(conhecimentos_.Items(i)->XMLAssinado(), "<CTe", "</CTe>") + "</CTe>";
        FPDadosMsg = "<enviCTe " + std::string(kNsAtributo) + " versao=\"" + FPVersaoServico + "\"><idLote>" +
                     Trim(Lote) + "</idLote>" + docs + "</enviCTe>";
    }
    // The limit applies to the message as it will be sent, hence after compression and Base64.
    // 512000 bytes are 500 times 1024, so 512001 bytes are refused and reported as 500 Kbytes.
    if (FPDadosMsg.size() > 512000)
        GerarException("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
                       std::to_string(FPDadosMsg.size() / 1024) + " Kbytes");
    // A receipt from an earlier submission would otherwise name this call's files in
    // GerarPrefixoArquivo and send TWebServices::Envia on to a query.
    Recibo.clear();
}

bool TCTeRecepcao::TratarResposta() {
    // The result element differs by service and version, so the names are tried in turn and the
    // first that yields text wins. If none does, FPRetWS stays empty.
    for (const char* e : {"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult",
                          "cteRecepcaoOSCTResult", "cteRecepcaoSincResult", "CTeRecepcaoGTVeResult",
                          "cteRecepcaoResult"}) {
        FPRetWS = SepararDados(FPRetornoWS, e);
        if (!FPRetWS.empty())
            break;
    }
    // A batch answer carries only a receipt, not a verdict on the documents. Status 103 is the
    // success here, and the protocols come later through TCTeRetRecepcao.
    if (modelo_ == 57 && !Sincrono) {
        CTeRetorno->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
        CTeRetorno->LerXml();
        CopiarRetorno(*CTeRetorno);
        dhRecbto = CTeRetorno->infRec.dhRecbto;
        TMed = CTeRetorno->infRec.tMed;
        Recibo = Trim(CTeRetorno->infRec.nRec);
        return cStat == 103;
    }
    // Replaces a name throughout the text regardless of case. Positions are found in a lower-case
    // copy and the pieces are cut from the original, so everything else keeps its case.
    auto renomear = [](std::string texto, const std::string& de) {
        const std::string baixo = LowerAscii(texto), d = LowerAscii(de);
        std::string r;
        std::size_t pos = 0;
        for (std::size_t p = baixo.find(d); p != std::string::npos; p = baixo.find(d, pos)) {
            r += texto.substr(pos, p - pos) + "retConsSitCTe";
            pos = p + d.size();
        }
        return r + texto.substr(pos);
    };
    std::string texto = FPRetWS;
    // The synchronous answers have different roots but are read by the parser of the document
    // query, so the root is renamed first. For example, "<retCTe versao=" becomes "<retConsSitCTe
    // versao=", and the closing tag changes with it.
    if (modelo_ == 67) {
        for (const char* raiz : {"retCTeOS", "retEnviOS", "retConsReciCTe"})
            if (LowerAscii(texto).find(LowerAscii(raiz)) != std::string::npos) {
                // Only the first root found is renamed, so the order of the list decides when the
                // text contains more than one of these names.
                texto = renomear(texto, raiz);
                break;
            }
    } else {
        texto = renomear(texto, modelo_ == 64 ? "retGTVe" : "retCTe");
    }
    auto& ret = *CTeRetornoSincrono;
    ret.Leitor.Arquivo = DecodificarEntidadesXml(texto);
    ret.LerXml();
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cUF = ret.cUF;
    // The protocol's status says what happened to the document and wins over the status of the
    // answer around it. With 104 outside and 100 in the protocol, cStat becomes 100; without a
    // protocol the outer value stays.
    cStat = ret.protCTe.cStat > 0 ? ret.protCTe.cStat : ret.cStat;
    xMotivo = !ret.protCTe.xMotivo.empty() ? ret.protCTe.xMotivo : ret.xMotivo;
    FPMsg = xMotivo;
    // A processed answer fills the document's protocol; only an
    // authorisation is a success (a denial is reported as a failure).
    if (!TFiscCTe::cStatProcessado(ret.protCTe.cStat))
        return false;
    Protocolo = ret.protCTe.nProt;
    // Reduced to digits so that it compares equal to NumID.
    const std::string chave = OnlyNumber(ret.protCTe.chCTe);
    for (int i = 0; i < conhecimentos_.Count(); ++i) {
        Conhecimento& doc = *conhecimentos_.Items(i);
        if (doc.NumID() != chave)
            continue;
        // Runs before any protocol field is written, so a digest mismatch throws and leaves the
        // document as it was.
        ConferirDigest(FPCTe, doc, ret.protCTe.digVal, false);
        auto& p = doc.CTe().procCTe;
        p.cStat = ret.protCTe.cStat;
        p.tpAmb = ret.tpAmb;
        p.verAplic = ret.verAplic;
        p.chCTe = ret.protCTe.chCTe;
        p.dhRecbto = ret.protCTe.dhRecbto;
        p.nProt = ret.protCTe.nProt;
        p.digVal = ret.protCTe.digVal;
        p.xMotivo = ret.protCTe.xMotivo;
        p.Id = ret.protCTe.Id;
        // A denial (110, 301, 302) is processed but never authorised: the
        // document keeps its signed text, without a processed wrapper.
        if (TFiscCTe::cStatConfirmado(p.cStat)) {
            // The protocol has to be joined before the file is written: GravarAutorizado tests
            // Processado when only processed documents are saved.
            doc.AplicarProtocolo(ret.XMLprotCTe);
            GravarAutorizado(FPCTe, doc);
        }
        // One answer concerns one document, so the search ends at the first match.
        break;
    }
    // Success requires a confirmed status; a processed answer that is a denial has filled procCTe
    // by now and still returns false.
    return TFiscCTe::cStatConfirmado(ret.protCTe.cStat);
}

std::string TCTeRecepcao::GerarMsgLog() {
    if (modelo_ == 57 && !Sincrono)
        return Formatar(kLogRecepcaoLote,
                        {CTeRetorno->versao, AmbienteLog(CTeRetorno->tpAmb), CTeRetorno->verAplic,
                         std::to_string(CTeRetorno->cStat), CTeRetorno->xMotivo, CUFtoUF(CTeRetorno->cUF),
                         CTeRetorno->infRec.nRec, DataLog(CTeRetorno->infRec.dhRecbto),
                         std::to_string(CTeRetorno->infRec.tMed)});
    const auto& r = *CTeRetornoSincrono;
    // For model 57 the log shows the protocol's status and falls back to the answer's own when the
    // protocol has none. The other models log the outer status and description.
    const bool sinc = modelo_ == 57;
    return Formatar("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
                    "Status Descrição: %s \r\nUF: %s \r\ndhRecbto: %s \r\nchCTe: %s \r\n",
                    {r.versao, AmbienteLog(r.tpAmb), r.verAplic,
                     std::to_string(sinc && r.protCTe.cStat == 0 ? r.cStat : (sinc ? r.protCTe.cStat : r.cStat)),
                     sinc ? r.protCTe.xMotivo : r.xMotivo, CUFtoUF(r.cUF), DataLog(r.protCTe.dhRecbto, !sinc),
                     r.chCTe});
}

// Besides returning the prefix, this changes the suffix of the response file for model 67 and for
// synchronous calls: "pro-rec" together with the receipt number, "pro-lot" together with the batch
// number. In the remaining cases the suffix from Identificar stays.
std::string TCTeRecepcao::GerarPrefixoArquivo() {
    if (modelo_ == 67 || Sincrono) {
        if (!Recibo.empty()) {
            FPArqResp = "pro-rec";
            return Recibo;
        }
        FPArqResp = "pro-lot";
    }
    return Trim(Lote);
}

// ---------------------------------------------------------------- receipt

TCTeConsultaRecibo::TCTeConsultaRecibo(TFiscCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebServiceRetorno(owner), conhecimentos_(conhecimentos) {}

void TCTeConsultaRecibo::Clear() {
    TCTeWebServiceRetorno::Clear();
    // Status is passed through unchanged, since this class is shared: each derived Clear sets its
    // own afterwards. For the same reason the constructor here leaves the call to Clear to the
    // derived classes.
    Identificar(Status, TLayOutCTe::LayCTeRetRecepcao, "ped-rec", "pro-rec");
    xMsg.clear();
    cMsg = 0;
    CTeRetorno = std::make_unique<TRetConsReciDFe>("CTe");
}

void TCTeConsultaRecibo::InicializarServico() {
    // The receipt has to be queried in the version the documents were issued in, so it is taken
    // from the list as in the submission.
    VersaoDF = VersaoDoPrimeiro(conhecimentos_, FPCTe.Configuracoes().Geral().VersaoDF());
    TCTeWebService::InicializarServico();
}

void TCTeConsultaRecibo::DefinirServicoEAction() { DefinirServico("CteRetRecepcao", "/cteRetRecepcao"); }

// Resolves model, state and contingency authoriser the same way as TCTeRecepcao, so that the query
// goes to the authority that issued the receipt.
void TCTeConsultaRecibo::DefinirURL() {
    FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    Layout = TLayOutCTe::LayCTeRetRecepcao;
    auto& conf = FPCTe.Configuracoes();
    int modelo = 0, uf = 0;
    ModeloEUFDosDocumentos(conhecimentos_, modelo, uf);
    cUF = uf;
    const std::string nomeModelo = modelo == 67 ? "CTeOS" : modelo == 64 ? "GTVe" : "CTe";
    BuscarServico(nomeModelo, AutorizadorContingencia(uf), conf.WebServices().Ambiente(), VersaoCTeToDbl(VersaoDF));
}

void TCTeConsultaRecibo::DefinirDadosMsg() {
    TConsReciDFe cons(FPVersaoServico, kNsAtributo, "CTe");
    AjustarOpcoes(cons.Gerador.Opcoes);
    cons.tpAmb = TpAmb;
    cons.nRec = Trim(Recibo);
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

bool TCTeConsultaRecibo::LerResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "cteRetRecepcaoResult");
    // The parser object is rebuilt on every answer, because repeated queries would otherwise add
    // their protocols to those of the previous one.
    CTeRetorno = std::make_unique<TRetConsReciDFe>("CTe");
    CTeRetorno->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    CTeRetorno->LerXML();
    CopiarRetorno(*CTeRetorno);
    cMsg = CTeRetorno->cMsg;
    xMsg = CTeRetorno->xMsg;
    // True says only that the answer was read; whether the batch is finished has to be judged from
    // cStat.
    return true;
}

TCTeRetRecepcao::TCTeRetRecepcao(TFiscCTe& owner, TConhecimentos& conhecimentos)
    : TCTeConsultaRecibo(owner, conhecimentos) {
    Clear();
}

void TCTeRetRecepcao::Clear() {
    // The protocols a previous answer applied leave the documents.
    if (CTeRetorno)
        for (int i = 0; i < CTeRetorno->ProtDFe.Count(); ++i) {
            // Has to run before the inherited Clear below, which replaces CTeRetorno and with it
            // the keys needed to find the documents. On the first call, from the constructor,
            // there is no earlier answer and the loop is skipped.
            const std::string chave = OnlyNumber(CTeRetorno->ProtDFe.Items(i)->chDFe);
            for (int j = 0; j < conhecimentos_.Count(); ++j)
                if (conhecimentos_.Items(j)->NumID() == chave) {
                    auto& p = conhecimentos_.Items(j)->CTe().procCTe;
                    p.verAplic.clear();
                    p.chCTe.clear();
                    p.dhRecbto = TDataHoraFuso{};
                    p.nProt.clear();
                    p.digVal.clear();
                    p.cStat = 0;
                    p.xMotivo.clear();
                }
        }
    TCTeConsultaRecibo::Clear();
    // Set last, because the inherited Clear leaves the service idle.
    Status = TStatusFiscCTe::stCTeRetRecepcao;
}

// Waits, queries the receipt and repeats while the batch is still being worked on, then applies
// the protocols. The calling thread is blocked throughout, sleeps included.
bool TCTeRetRecepcao::Executar() {
    auto& ws = FPCTe.Configuracoes().WebServices();
    FPCTe.SetStatus(TStatusFiscCTe::stCTeRetRecepcao);
    // The destructor puts the component back to idle on every way out, including an exception
    // thrown by a query or by the digest check.
    struct Ocioso {
        TFiscCTe& c;
        ~Ocioso() { c.SetStatus(TStatusFiscCTe::stCTeIdle); }
    } ocioso{FPCTe};
    std::this_thread::sleep_for(std::chrono::milliseconds(ws.AguardarConsultaRet));
    // The pause is never shorter than one second: a configured 500 becomes 1000, and 3000 stays
    // 3000.
    const int intervalo = std::max(1000u, ws.IntervaloTentativas());
    int repeticoes = 0;
    bool continuar = TDFeWebService::Executar();
    // A true result from the inherited Executar means that another query is needed. Tentativas
    // counts the repetitions only, so a value of 5 allows up to six requests in all.
    while (continuar && repeticoes < ws.Tentativas()) {
        ++repeticoes;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalo));
        continuar = TDFeWebService::Executar();
    }
    // Only status 104 brings protocols to apply. Any other final status, or running out of
    // attempts, is a failure and leaves the documents untouched.
    return cStat == 104 ? ProcessarProtocolos() : false;
}

// Hands each protocol to the document with the same key, then sums up the batch in FPMsg and in
// the return value.
bool TCTeRetRecepcao::ProcessarProtocolos() {
    auto& prots = CTeRetorno->ProtDFe;
    if (prots.Count() > 0) {
        FPMsg = prots.Items(0)->xMotivo;
        xMotivo = FPMsg;
    }
    for (int i = 0; i < prots.Count(); ++i) {
        const auto& pr = *prots.Items(i);
        const std::string chave = OnlyNumber(pr.chDFe);
        for (int j = 0; j < conhecimentos_.Count(); ++j) {
            Conhecimento& doc = *conhecimentos_.Items(j);
            if (doc.NumID() != chave)
                continue;
            // A mismatch throws out of the whole loop, so later protocols are not applied, while
            // the documents handled before it keep theirs.
            ConferirDigest(FPCTe, doc, pr.digVal, false);
            auto& p = doc.CTe().procCTe;
            p.tpAmb = pr.tpAmb;
            p.verAplic = pr.verAplic;
            p.chCTe = pr.chDFe;
            p.dhRecbto = pr.dhRecbto;
            p.nProt = pr.nProt;
            p.digVal = pr.digVal;
            p.cStat = pr.cStat;
            p.xMotivo = pr.xMotivo;
            p.Id = pr.Id;
            // Only an authorisation becomes the processed document; the
            // denials (110, 301, 302) keep the signed text.
            if (TFiscCTe::cStatConfirmado(pr.cStat)) {
                // The protocol is joined first, so that the saved file already contains it.
                doc.AplicarProtocolo(pr.XMLprotDFe);
                GravarAutorizado(FPCTe, doc);
            }
            break;
        }
    }
    // Checked over the documents and not over the protocols, so a document the answer did not
    // mention counts as missing too.
    bool algum = false, faltou = false;
    for (int j = 0; j < conhecimentos_.Count(); ++j)
        (conhecimentos_.Items(j)->Confirmado() ? algum : faltou) = true;
    if (faltou) {
        // Appended to the first protocol's description; each line below has the form
        // number->status-message for one unconfirmed document.
        FPMsg += "Conhecimento(s) não confirmados:\r\n";
        for (int j = 0; j < conhecimentos_.Count(); ++j) {
            Conhecimento& doc = *conhecimentos_.Items(j);
            if (!doc.Confirmado())
                FPMsg += std::to_string(doc.CTe().ide.nCT) + "->" + std::to_string(doc.cStat()) + "-" + doc.Msg() + "\r\n";
        }
    }
    // The batch status 104 is replaced by the first protocol's status, so after the call cStat
    // speaks of a document and no longer of the batch.
    if (prots.Count() > 0) {
        ChaveCTe = prots.Items(0)->chDFe;
        Protocolo = prots.Items(0)->nProt;
        cStat = prots.Items(0)->cStat;
    }
    // One confirmed document is enough. With three documents of which one is refused the result is
    // true, and the refusal appears only in FPMsg.
    return algum;
}

std::string TCTeRetRecepcao::GerarMsgLog() {
    return Formatar(kLogRetRecepcao,
                    {versao, AmbienteLog(TpAmb), verAplic, CTeRetorno->nRec, std::to_string(cStat), xMotivo,
                     CUFtoUF(cUF), std::to_string(cMsg), xMsg});
}

std::string TCTeRetRecepcao::GerarPrefixoArquivo() { return Trim(Recibo); }

TCTeRecibo::TCTeRecibo(TFiscCTe& owner, TConhecimentos& conhecimentos) : TCTeConsultaRecibo(owner, conhecimentos) {
    Clear();
}

void TCTeRecibo::Clear() {
    TCTeConsultaRecibo::Clear();
    // Comes after the inherited Clear for the same reason as in TCTeRetRecepcao.
    Status = TStatusFiscCTe::stCTeRecibo;
}

std::string TCTeRecibo::GerarMsgLog() {
    return Formatar(kLogRecibo,
                    {versao, AmbienteLog(TpAmb), verAplic, CTeRetorno->nRec, std::to_string(cStat), xMotivo,
                     CUFtoUF(cUF)});
}

// ---------------------------------------------------------------- consultation

TCTeConsulta::TCTeConsulta(TFiscCTe& owner, TConhecimentos& conhecimentos)
    : TCTeWebService(owner), conhecimentos_(conhecimentos) {
    Clear();
}

// Resets the results only; the key set through SetCTeChave survives and can be queried again.
void TCTeConsulta::Clear() {
    TCTeWebService::Clear();
    Identificar(TStatusFiscCTe::stCTeConsulta, TLayOutCTe::LayCTeConsulta, "ped-sit", "sit");
    verAplic.clear();
    cStat = 0;
    XMotivo.clear();
    Protocolo.clear();
    DhRecbto = {};
    versao.clear();
    RetCTeDFe.clear();
    TpAmb = FPCTe.Configuracoes().WebServices().Ambiente();
    cUF = FPCTe.Configuracoes().WebServices().UFCodigo();
    protCTe = std::make_unique<TProcCTe>();
    retCancCTe = std::make_unique<TRetCancCTe>();
    procEventoCTe = std::make_unique<TRetEventoCTeCollection>();
}

// Accepts a key with or without punctuation and stores its digits only. An invalid key throws and
// leaves the previous one in place.
void TCTeConsulta::SetCTeChave(const std::string& valor) {
    if (valor == chave_)
        return;
    const std::string d = OnlyNumber(valor);
    if (!ValidarChave(d))
        throw EFiscCTeException("Chave \"" + valor + "\" inválida.");
    chave_ = d;
}

void TCTeConsulta::DefinirServicoEAction() {
    DefinirServico(ve400() ? "CTeConsultaV4" : "CteConsulta", "/cteConsultaCT");
}

void TCTeConsulta::DefinirURL() {
    FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    // The state comes from the first two digits of the key and not from the configuration, so a
    // document of another state is queried at its own authority. A key that was never set gives 0.
    cUF = chave_.size() >= 2 ? std::stoi(chave_.substr(0, 2)) : 0;
    // A loaded document decides the environment, so that a test document is looked up where it was
    // issued.
    TpAmb = conhecimentos_.Count() > 0 ? conhecimentos_.Items(0)->CTe().ide.tpAmb
                                       : FPCTe.Configuracoes().WebServices().Ambiente();
    BuscarServico(ModeloDaChave(chave_), AutorizadorContingencia(cUF), TpAmb,
                  VersaoCTeToDbl(FPCTe.Configuracoes().Geral().VersaoDF()));
}

void TCTeConsulta::DefinirDadosMsg() {
    TConsSitCTe cons;
    AjustarOpcoes(cons.Gerador.Opcoes);
    cons.tpAmb = TpAmb;
    cons.chCTe = chave_;
    cons.Versao = FPVersaoServico;
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

// The SOAP header has to name the state of the key, which may differ from the configured one.
std::string TCTeConsulta::GerarUFSoap() { return "<cUF>" + std::to_string(cUF) + "</cUF>"; }

// Reads the document's situation, decides which protocol number and date represent it, and updates
// the matching loaded document and its files.
bool TCTeConsulta::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "cteConsultaCTResult");
    TRetConsSitCTe ret;
    ret.Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    ret.LerXml();
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    XMotivo = ret.xMotivo;
    cUF = ret.cUF;
    FPMsg = XMotivo;
    // Records that a cancellation was found, because its protocol, date and message take
    // precedence over those of the authorisation further down.
    bool cancelado = false;
    if (ret.retCancCTe.cStat > 0) {
        *retCancCTe = ret.retCancCTe;
        Protocolo = ret.retCancCTe.nProt;
        DhRecbto = ret.retCancCTe.dhRecbto;
        FPMsg = ret.xMotivo;
        cancelado = true;
    }
    const auto& pr = ret.protCTe;
    protCTe->tpAmb = pr.tpAmb;
    protCTe->verAplic = pr.verAplic;
    protCTe->chCTe = pr.chCTe;
    protCTe->dhRecbto = pr.dhRecbto;
    protCTe->nProt = pr.nProt;
    protCTe->digVal = pr.digVal;
    protCTe->cStat = pr.cStat;
    protCTe->xMotivo = pr.xMotivo;
    protCTe->Id = pr.Id;
    if (ret.procEventoCTe) {
        // Emptied before copying, so events from an earlier query do not pile up.
        procEventoCTe->Clear();
        for (int i = 0; i < ret.procEventoCTe->Count(); ++i) {
            const auto& de = ret.procEventoCTe->Items(i).RetEventoCTe;
            auto& para = procEventoCTe->New().RetEventoCTe;
            para.idLote = de.idLote;
            para.tpAmb = de.tpAmb;
            para.verAplic = de.verAplic;
            para.cOrgao = de.cOrgao;
            para.cStat = de.cStat;
            para.xMotivo = de.xMotivo;
            para.XML = de.XML;
            para.InfEvento.Assign(de.InfEvento);
            for (int j = 0; j < de.retEvento.Count(); ++j) {
                const auto& r = de.retEvento.Items(j).RetInfEvento;
                para.retEvento.New().RetInfEvento = r;
                // A cancellation registered as an event replaces the values set so far; if there
                // are several, the last one in the answer stays.
                if (r.tpEvento == TdfeTpEvento::teCancelamento) {
                    Protocolo = r.nProt;
                    DhRecbto = r.dhRegEvento;
                    FPMsg = r.xMotivo;
                    cancelado = true;
                }
            }
        }
    }
    // The authorisation protocol represents the document only when neither form of cancellation
    // was found.
    if (!cancelado && !pr.nProt.empty()) {
        Protocolo = pr.nProt;
        DhRecbto = pr.dhRecbto;
        FPMsg = pr.xMotivo;
    }
    // An answer that is neither processed nor cancelled ends here: the fields above are filled,
    // but no document or file is touched.
    if (!TFiscCTe::cStatProcessado(cStat) && !TFiscCTe::cStatCancelado(cStat))
        return false;

    // Searched in the text as received, since the pieces cut out below come from that same text.
    const bool temEventos = FPRetWS.find("<procEventoCTe") != std::string::npos;
    if (conhecimentos_.Count() > 0) {
        for (int i = 0; i < conhecimentos_.Count(); ++i) {
            Conhecimento& doc = *conhecimentos_.Items(i);
            if (doc.NumID() != chave_)
                continue;
            // The document is updated from a protocol that is present and not marked cancelled.
            // State code 51 with status 101 is the one exception and updates regardless of the
            // protocol.
            const bool atualizar = (!ret.XMLprotCTe.empty() && !TFiscCTe::cStatCancelado(pr.cStat)) ||
                                   (ret.cUF == 51 && ret.cStat == 101);
            ConferirDigest(FPCTe, doc, pr.digVal, true);
            // Written even when the rest is not updated, so a cancelled document at least carries
            // the status from the answer.
            doc.CTe().procCTe.cStat = pr.cStat;
            if (atualizar) {
                auto& p = doc.CTe().procCTe;
                p.Id = pr.Id;
                p.tpAmb = ret.tpAmb;
                p.verAplic = ret.verAplic;
                p.chCTe = ret.chCTe;
                // Protocolo and DhRecbto were settled above, so for a cancelled document these are
                // the cancellation's number and date and not the authorisation's.
                p.dhRecbto = DhRecbto;
                p.nProt = Protocolo;
                p.digVal = pr.digVal;
                p.cStat = pr.cStat;
                p.xMotivo = pr.xMotivo;
                // A denial leaves the document signed but unauthorised.
                if (TFiscCTe::cStatConfirmado(pr.cStat))
                    doc.AplicarProtocolo(ret.XMLprotCTe);
                RetCTeDFe.clear();
                if (temEventos && doc.Confirmado()) {
                    const std::string proc = TextoEntre(doc.XMLOriginal(), "<cteProc", "</cteProc>");
                    // TextoEntre leaves the rest of the opening tag in front, as in
                    // versao="4.00">..., so the text is cut after the first '>'. When proc is
                    // empty, find gives npos, adding 1 wraps to 0, and the result is simply empty.
                    const std::string conteudoProc = proc.substr(std::min(proc.size(), proc.find('>') + 1));
                    const auto ini = FPRetWS.find("<procEventoCTe");
                    // The events run up to the closing root tag, or to the end of the text when
                    // that tag is not found.
                    const auto fim = FPRetWS.find("</retConsSitCTe", ini);
                    RetCTeDFe = "<CTeDFe><procCTe versao=\"" + versao + "\">" + conteudoProc +
                                "</procCTe><procEventoCTe versao=\"" + versao + "\">" +
                                FPRetWS.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini) +
                                "</procEventoCTe></CTeDFe>";
                }
                auto& arq = FPCTe.Configuracoes().Arquivos();
                if (arq.Salvar && (!arq.SalvarApenasCTeProcessados || doc.Processado())) {
                    if (!RetCTeDFe.empty()) {
                        const auto& c = doc.CTe();
                        // The folder follows the emission date when EmissaoPathCTe is on and the
                        // current date otherwise.
                        std::string pasta = arq.GetPathCTe(arq.EmissaoPathCTe ? c.ide.dhEmi.Valor : trandor::DateTime::now(),
                                                           c.emit.CNPJ, c.emit.IE);
                        // The combined file holds the document and its events side by side;
                        // GravarAutorizado below writes the document alone.
                        FPCTe.Gravar(chave_ + "-CTeDFe.xml", RetCTeDFe, pasta);
                    }
                    if (doc.Confirmado())
                        GravarAutorizado(FPCTe, doc);
                }
            }
            if (ExtrairEventos)
                GravarEventosConsulta(FPRetWS);
            // The key identifies one document, so the rest of the list is not examined.
            break;
        }
    } else if (ExtrairEventos && FPCTe.Configuracoes().Arquivos().Salvar && temEventos) {
        // With no document loaded the events can still be saved, provided that saving is on and
        // the answer has any.
        GravarEventosConsulta(FPRetWS);
    }
    return true;
}

// Completes the text of each event in the answer and writes it to its own file. The parsed list
// and the raw text are walked in step: item 0 belongs to the first procEventoCTe element, item 1
// to the second.
void TCTeConsulta::GravarEventosConsulta(const std::string& retWS) {
    auto& arq = FPCTe.Configuracoes().Arquivos();
    for (int i = 0; i < procEventoCTe->Count(); ++i) {
        auto& ev = procEventoCTe->Items(i).RetEventoCTe;
        // Each event keeps the text the authority sent (its ds: prefixes and
        // their declarations included), so its signature still verifies.
        const std::string original = ElementoInteiro(retWS, "procEventoCTe", i + 1);
        // When the raw text lacks a matching element, a wrapper is built around the parsed event
        // instead.
        std::string xml = original.empty() ? "<procEventoCTe versao=\"" + versao + "\" xmlns=\"" + kNs + "\">" +
                                                 ev.XML + "</procEventoCTe>"
                                           : original;
        if (!original.empty() && original.find("xmlns=\"") == std::string::npos)
            xml.insert(std::string("<procEventoCTe").size(), std::string(" xmlns=\"") + kNs + "\"");
        // A "ds:" signature whose prefix the answer declared further up gets
        // its declaration back where the issuer puts it, on the signature.
        if (xml.find("<ds:Signature") != std::string::npos && xml.find("xmlns:ds=") == std::string::npos)
            xml = SubstituirTodos(xml, "<ds:Signature>",
                                  "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">");
        // Stored before any saving decision, so callers get the completed text even when no file
        // is written.
        ev.XML = xml;
        // Names and folders from the answer: digits of the expected length
        // only (an event Id holds 53: type, key and a 3-digit sequence), so
        // nothing in the answer reaches a path.
        std::string nome;
        // The literal ID prefix is matched as part of the search, so what remains should be digits
        // alone.
        const std::string id = TextoEntre(xml, "Id=\"ID", "\"");
        if (id.size() == 53 && StrIsNumber(id))
            nome = id;
        // An event without a usable Id is still kept, under a name made from the current time.
        if (nome.empty())
            nome = PrefixoArquivoAgora();
        bool ok = false;
        const std::string tipoTexto = Trim(TextoEntre(xml, "<tpEvento>", "</tpEvento>"));
        // Text that is not exactly six digits is never converted and counts as an unmapped type.
        const TdfeTpEvento tipo = (tipoTexto.size() == 6 && StrIsNumber(tipoTexto)) ? StrToTpEventoCTe(ok, tipoTexto)
                                                                                     : TdfeTpEvento::teNaoMapeado;
        // Must be 14 digits or it is dropped; the path is then built without a CNPJ.
        std::string cnpj = Trim(TextoEntre(xml, "<CNPJ>", "</CNPJ>"));
        if (!(cnpj.size() == 14 && StrIsNumber(cnpj)))
            cnpj.clear();
        std::string pasta = arq.GetPathEvento(tipo, cnpj, "", {});
        if (arq.Salvar)
            FPCTe.Gravar(nome + "-procEventoCTe.xml", xml, pasta);
    }
}

std::string TCTeConsulta::GerarMsgLog() {
    return Formatar(kLogConsulta,
                    {versao, chave_, AmbienteLog(TpAmb), verAplic, std::to_string(cStat), XMotivo, CUFtoUF(cUF),
                     chave_, DataLog(DhRecbto, false), Protocolo, protCTe->digVal});
}

// ---------------------------------------------------------------- voiding

TCTeInutilizacao::TCTeInutilizacao(TFiscCTe& owner) : TCTeWebServiceRetorno(owner) { Clear(); }

// The range, the year and the justification stay as they were; TWebServices::Inutiliza sets them
// anew for each request.
void TCTeInutilizacao::Clear() {
    TCTeWebServiceRetorno::Clear();
    Identificar(TStatusFiscCTe::stCTeInutilizacao, TLayOutCTe::LayCTeInutilizacao, "ped-inu", "inu");
    dhRecbto = {};
    XML_procInutCTe.clear();
}

// The length is measured after trimming, so padding with spaces does not reach the minimum of 15.
// The trimmed text is what gets stored and sent.
void TCTeInutilizacao::SetJustificativa(const std::string& valor) {
    const std::string t = Trim(valor);
    if (t.empty())
        GerarException("Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico");
    if (ComprimentoTexto(t) < 15)
        GerarException("A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres");
    justificativa_ = t;
}

void TCTeInutilizacao::DefinirServicoEAction() { DefinirServico("CteInutilizacao", "/cteInutilizacaoCT"); }

void TCTeInutilizacao::DefinirURL() {
    FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    std::string modelo;
    // The service is looked up by the model being voided, which need not match any loaded
    // document; a value other than 57, 67 or 64 throws.
    switch (Modelo) {
    case 57: modelo = "CTe"; break;
    case 67: modelo = "CTeOS"; break;
    case 64: modelo = "GTVe"; break;
    default: throw EFiscCTeException("Modelo Inválido: " + std::to_string(Modelo));
    }
    auto& conf = FPCTe.Configuracoes();
    BuscarServico(modelo, conf.WebServices().UF(), conf.WebServices().Ambiente(),
                  VersaoCTeToDbl(conf.Geral().VersaoDF()));
}

void TCTeInutilizacao::DefinirDadosMsg() {
    // Refused under version 4.00 before anything is built or signed.
    if (ve400())
        throw EFiscCTeException("A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
    auto& conf = FPCTe.Configuracoes();
    TinutCTe inut;
    AjustarOpcoes(inut.Gerador.Opcoes);
    inut.tpAmb = conf.WebServices().Ambiente();
    inut.cUF = conf.WebServices().UFCodigo();
    inut.ano = Ano;
    inut.CNPJ = CNPJ;
    inut.modelo = Modelo;
    inut.serie = Serie;
    inut.nCTIni = NumeroInicial;
    inut.nCTFin = NumeroFinal;
    inut.xJust = justificativa_;
    inut.Versao = FPVersaoServico;
    inut.GerarXML();
    // The signature covers infInut and sits inside inutCTe; the signed result is what
    // TratarResposta later finds in FPDadosMsg.
    AssinarXML(inut.Gerador.ArquivoFormatoXML, "inutCTe", "infInut", "Falha ao assinar Inutilização de numeração.\r\n");
    // The identifier arises while the XML is generated, and GerarPrefixoArquivo needs it to name
    // the files.
    ID = inut.ID;
}

bool TCTeInutilizacao::TratarResposta() {
    FPRetWS = SepararDados(FPRetornoWS, "cteInutilizacaoCTResult");
    TRetInutCTe ret;
    ret.Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    ret.LerXml();
    CopiarRetorno(ret);
    dhRecbto = ret.dhRecbto;
    Protocolo = ret.nProt;
    // Statuses 102 and 682 both produce the combined document, but only 102 makes the call
    // succeed, as the return below shows.
    if (cStat == 102 || cStat == 682) {
        std::string dados = FPDadosMsg;
        // An XML declaration may stand only at the start of a document. The request's own is
        // removed before it is embedded, since the wrapper brings one.
        if (dados.rfind("<?xml", 0) == 0)
            dados = dados.substr(dados.find("?>") + 2);
        XML_procInutCTe = std::string(kDeclaracao) + "<procInutCTe versao=\"" + FPVersaoServico + "\" " + kNsAtributo +
                          ">" + dados + FPRetWS + "</procInutCTe>";
        auto& arq = FPCTe.Configuracoes().Arquivos();
        std::string pasta = arq.GetPathInu({}, arq.SepararPorCNPJ ? CNPJ : "", "");
        // The separator is added because NomeArquivo is made by plain concatenation. NomeArquivo
        // is set even when saving is off and no file exists.
        if (!pasta.empty() && pasta.back() != '/')
            pasta += '/';
        NomeArquivo = pasta + GerarPrefixoArquivo() + "-procInutCTe.xml";
        if (arq.Salvar)
            FPCTe.Gravar(GerarPrefixoArquivo() + "-procInutCTe.xml", XML_procInutCTe, pasta);
    }
    return cStat == 102;
}

std::string TCTeInutilizacao::GerarPrefixoArquivo() { return Trim(OnlyNumber(ID)); }

std::string TCTeInutilizacao::GerarMsgLog() {
    return Formatar("Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
                    "Status Descrição: %s \r\nUF: %s \r\nRecebimento: %s \r\n",
                    {versao, AmbienteLog(TpAmb), verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF),
                     DataLog(dhRecbto)});
}

// ---------------------------------------------------------------- registry

TCTeConsultaCadastro::TCTeConsultaCadastro(TFiscCTe& owner) : TCTeWebService(owner) { Clear(); }

void TCTeConsultaCadastro::Clear() {
    TCTeWebService::Clear();
    Identificar(TStatusFiscCTe::stCTeCadastro, TLayOutCTe::LayCTeCadastro, "ped-cad", "cad");
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    DhCons = {};
    cUF = FPCTe.Configuracoes().WebServices().UFCodigo();
    RetConsCad = std::make_unique<TRetConsCad>();
}

// The registry is searched by one identifier at a time: setting a non-empty IE, CNPJ or CPF erases
// the other two. An empty value clears only its own field.
void TCTeConsultaCadastro::SetIE(const std::string& v) {
    ie_ = v;
    if (!v.empty()) {
        cnpj_.clear();
        cpf_.clear();
    }
}
void TCTeConsultaCadastro::SetCNPJ(const std::string& v) {
    cnpj_ = v;
    if (!v.empty()) {
        ie_.clear();
        cpf_.clear();
    }
}
void TCTeConsultaCadastro::SetCPF(const std::string& v) {
    cpf_ = v;
    if (!v.empty()) {
        ie_.clear();
        cnpj_.clear();
    }
}

void TCTeConsultaCadastro::InicializarServico() {
    TCTeWebService::InicializarServico();
    // Saved so that FinalizarServico can put the name back. The exception for MT below must not
    // leak into a later query for another state.
    corpoOriginal_ = FPBodyElement;
    if (FPCTe.Configuracoes().Geral().VersaoDF() != TVersaoCTe::ve200 && UpperAscii(UF) == "MT")
        FPBodyElement = "consultaCadastro";
}

void TCTeConsultaCadastro::FinalizarServico() {
    TCTeWebService::FinalizarServico();
    // An empty value means that there is no saved name to restore, and the current one stays.
    if (!corpoOriginal_.empty())
        FPBodyElement = corpoOriginal_;
}

void TCTeConsultaCadastro::DefinirURL() {
    FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    FPVersaoServico.clear();
    FPURL.clear();
    auto& conf = FPCTe.Configuracoes();
    // The configured state is written into UF itself, so it remains set for later steps and for
    // later calls.
    if (UF.empty())
        UF = conf.WebServices().UF();
    double versao = VersaoCTeToDbl(conf.Geral().VersaoDF());
    // Besides version and address, this lookup fills servicoTabela_ and acaoTabela_, which
    // DefinirServicoEAction reads next; the address step therefore has to come first.
    FPCTe.TFiscDFe::LerServicoDeParams(FPCTe.GetNomeModeloDFe(), UF, conf.WebServices().Ambiente(),
                                       LayOutToServico(Layout), versao, FPURL, servicoTabela_, acaoTabela_);
    FPVersaoServico = VersaoParaTexto(versao);
}

void TCTeConsultaCadastro::DefinirServicoEAction() {
    // The registry query is an NF-e service, so its names live in the NF-e namespace and not in
    // the CT-e one.
    const std::string nsNFe = "http://www.portalfiscal.inf.br/nfe";
    if (FPCTe.Configuracoes().Geral().VersaoDF() != TVersaoCTe::ve200) {
        // A name from the table wins; the standard one is used only when the table has none. The
        // default action is derived from whichever service name was chosen.
        FPServico = servicoTabela_.empty() ? nsNFe + "/wsdl/CadConsultaCadastro4" : servicoTabela_;
        FPSoapAction = acaoTabela_.empty() ? FPServico + "/consultaCadastro" : acaoTabela_;
    } else {
        FPServico = nsNFe + "/wsdl/CadConsultaCadastro2";
        // In version 2.00 the action equals the service name, without an operation suffix.
        FPSoapAction = FPServico;
    }
}

void TCTeConsultaCadastro::DefinirDadosMsg() {
    TConsCad cons;
    cons.UF = UF;
    cons.IE = ie_;
    cons.CNPJ = cnpj_;
    cons.CPF = cpf_;
    cons.Versao = FPVersaoServico;
    FPDadosMsg = cons.GerarXML();
    if (FPCTe.Configuracoes().Geral().VersaoDF() != TVersaoCTe::ve200 && UpperAscii(UF) == "MT")
        FPDadosMsg = "<nfeDadosMsg>" + FPDadosMsg + "</nfeDadosMsg>";
}

// Built by hand because this envelope has no header and carries nfeDadosMsg under the NF-e
// service's namespace. For MT the message already has a wrapper of that name, so the two are
// nested.
void TCTeConsultaCadastro::DefinirEnvelopeSoap() {
    FPEnvelopeSoap = std::string(kDeclaracao) + "<soap12:Envelope " + FPSoapEnvelopeAtributtes +
                     "><soap12:Body><nfeDadosMsg xmlns=\"" + FPServico + "\">" + FPDadosMsg +
                     "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

// Names the state being queried, which may differ from the configured one.
std::string TCTeConsultaCadastro::GerarUFSoap() { return "<cUF>" + std::to_string(UFtoCUF(UF)) + "</cUF>"; }

bool TCTeConsultaCadastro::TratarResposta() {
    // The result element depends on the service version; the first name that yields text is taken.
    for (const char* e : {"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"}) {
        FPRetWS = SepararDados(FPRetornoWS, e);
        if (!FPRetWS.empty())
            break;
    }
    // Called before parsing, while FPRetWS shows whether any of the names matched.
    VerificarSemResposta();
    RetConsCad = std::make_unique<TRetConsCad>();
    RetConsCad->XmlRetorno = DecodificarEntidadesXml(FPRetWS);
    RetConsCad->LerXML();
    versao = RetConsCad->versao;
    verAplic = RetConsCad->verAplic;
    cStat = RetConsCad->cStat;
    xMotivo = RetConsCad->xMotivo;
    DhCons = RetConsCad->dhCons;
    cUF = RetConsCad->cUF;
    FPMsg = xMotivo;
    // Statuses 111 and 112 count as success; every other one is a failure, with its description in
    // FPMsg.
    return cStat == 111 || cStat == 112;
}

std::string TCTeConsultaCadastro::GerarMsgLog() {
    return Formatar("Versão Layout: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s \r\n"
                    "UF: %s \r\nConsulta: %s \r\n",
                    {versao, verAplic, std::to_string(cStat), xMotivo, CUFtoUF(cUF), DataLog(DhCons, false)});
}

// ---------------------------------------------------------------- events

TCTeEnvEvento::TCTeEnvEvento(TFiscCTe& owner, TEventoCTe& evento) : TCTeWebService(owner), evento_(evento) {
    Clear();
}

// The event list is not touched, because it belongs to the component and is only referenced here.
void TCTeEnvEvento::Clear() {
    TCTeWebService::Clear();
    Identificar(TStatusFiscCTe::stCTeEvento, TLayOutCTe::LayCTeEvento, "ped-eve", "eve");
    cStat = 0;
    xMotivo.clear();
    cnpj_.clear();
    TpAmb = FPCTe.Configuracoes().WebServices().Ambiente();
    EventoRetorno = std::make_unique<TRetEventoCTe>();
}

void TCTeEnvEvento::DefinirServicoEAction() {
    DefinirServico(ve400() ? "CTeRecepcaoEventoV4" : "CteRecepcaoEvento", "/cteRecepcaoEvento");
}

void TCTeEnvEvento::DefinirURL() {
    FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    if (evento_.Evento.Count() == 0)
        throw EFiscCTeException("ERRO: Nenhum Evento adicionado ao Lote");
    // The first event decides the sender, environment, layout and address for the whole request.
    const auto& inf = evento_.Evento.Items(0).InfEvento;
    cnpj_ = inf.CNPJ;
    ie_ = inf.detEvento.IE;
    // The environment comes from the event and not from the configuration, and DefinirDadosMsg
    // copies it into every event sent.
    TpAmb = inf.tpAmb;
    const std::string chave = OnlyNumber(inf.chCTe);
    switch (inf.tpEvento) {
    case TdfeTpEvento::teCCe: case TdfeTpEvento::teCancelamento: case TdfeTpEvento::teMultiModal:
    case TdfeTpEvento::tePrestDesacordo: case TdfeTpEvento::teGTV: case TdfeTpEvento::teComprEntrega:
    case TdfeTpEvento::teCancComprEntrega: case TdfeTpEvento::teCancPrestDesacordo:
    case TdfeTpEvento::teInsucessoEntregaCTe: case TdfeTpEvento::teCancInsucessoEntregaCTe:
        Layout = TLayOutCTe::LayCTeEvento;
        break;
    // Types not listed above, teEPEC for instance, use the separate AN layout.
    default: Layout = TLayOutCTe::LayCTeEventoAN;
    }
    // The state is read from the key: one that starts with 35 gives 35, and a key with fewer than
    // two digits gives 0.
    const int uf = chave.size() >= 2 ? std::stoi(chave.substr(0, 2)) : 0;
    BuscarServico(ModeloDaChave(chave), AutorizadorContingencia(uf), TpAmb,
                  VersaoCTeToDbl(FPCTe.Configuracoes().Geral().VersaoDF()));
}

namespace {

// The detail element and its schema by event type.
std::pair<std::string, TSchemaCTe> DetalheDoEvento(TdfeTpEvento t) {
    switch (t) {
    case TdfeTpEvento::teCCe: return {"evCCeCTe", TSchemaCTe::schevCCeCTe};
    case TdfeTpEvento::teCancelamento: return {"evCancCTe", TSchemaCTe::schevCancCTe};
    case TdfeTpEvento::teEPEC: return {"evEPECCTe", TSchemaCTe::schevEPECCTe};
    case TdfeTpEvento::teMultiModal: return {"evRegMultimodal", TSchemaCTe::schevRegMultimodal};
    case TdfeTpEvento::tePrestDesacordo: return {"evPrestDesacordo", TSchemaCTe::schevPrestDesacordo};
    case TdfeTpEvento::teGTV: return {"evGTV", TSchemaCTe::schevGTV};
    case TdfeTpEvento::teComprEntrega: return {"evCECTe", TSchemaCTe::schevCECTe};
    case TdfeTpEvento::teCancComprEntrega: return {"evCancCECTe", TSchemaCTe::schevCancCECTe};
    case TdfeTpEvento::teCancPrestDesacordo: return {"evCancPrestDesacordo", TSchemaCTe::schevCancPrestDesacordo};
    case TdfeTpEvento::teInsucessoEntregaCTe: return {"evIECTe", TSchemaCTe::schevIECTe};
    case TdfeTpEvento::teCancInsucessoEntregaCTe: return {"evCancIECTe", TSchemaCTe::schevCancIECTe};
    // An empty element name makes DefinirDadosMsg skip the separate check of the detail.
    default: return {"", TSchemaCTe::schErro};
    }
}

} // namespace

// Builds the request from a copy of the events, signs it and validates it twice, first whole and
// then the detail alone. The component's own events receive only the generated Ids.
void TCTeEnvEvento::DefinirDadosMsg() {
    TEventoCTe ev;
    ev.idLote = idLote;
    ev.VersaoDF = FPCTe.Configuracoes().Geral().VersaoDF();
    TSchemaCTe schemaDetalhe = TSchemaCTe::schErro;
    std::string elementoDetalhe;
    for (int i = 0; i < evento_.Evento.Count(); ++i) {
        const auto& de = evento_.Evento.Items(i).InfEvento;
        auto& para = ev.Evento.New().InfEvento;
        para.Assign(de);
        para.tpAmb = TpAmb;
        para.SetcOrgao(de.cOrgao());
        // Overwritten on every pass, so after the loop it describes the last event; with one event
        // per request that is the event being sent.
        std::tie(elementoDetalhe, schemaDetalhe) = DetalheDoEvento(de.tpEvento);
    }
    ev.Versao = FPVersaoServico;
    AjustarOpcoes(ev.Gerador.Opcoes);
    ev.GerarXML();
    std::string xml = ev.Gerador.ArquivoFormatoXML;
    // One event per request: the component sends one at a time.
    AssinarXML(xml, "eventoCTe", "infEvento", "Falha ao assinar o Envio de Evento \r\n");

    FPMsg.clear();
    std::string msg;
    // Validated after signing, so the signature is part of what the schema checks. A failure
    // throws before anything is sent.
    if (!FPCTe.SSL().Validar(FPDadosMsg, FPCTe.GerarNomeArqSchema(Layout, TextoParaVersao(FPVersaoServico)), msg))
        throw EFiscCTeException("Falha na validação dos dados do Evento: " + msg);
    if (!elementoDetalhe.empty()) {
        // The type-specific part has a schema of its own. It is rebuilt as a standalone document
        // with its own declaration and namespace, because a cut-out fragment would lack both.
        const std::string det = SepararDados(FPDadosMsg, "detEvento");
        const std::string detalhe = std::string(kDeclaracao) + "<" + elementoDetalhe + " " + kNsAtributo + ">" +
                                    Trim(TextoEntre(det, "<" + elementoDetalhe + ">", "</" + elementoDetalhe + ">")) +
                                    "</" + elementoDetalhe + ">";
        if (!FPCTe.SSL().Validar(detalhe,
                                 FPCTe.GerarNomeArqSchemaEvento(schemaDetalhe, TextoParaVersao(FPVersaoServico)), msg))
            throw EFiscCTeException("Falha na validação dos dados do Evento: " + msg);
    }
    // GerarXML created the Ids on the copy. They are carried back by position, since
    // TratarResposta names the saved file after them.
    for (int i = 0; i < evento_.Evento.Count() && i < ev.Evento.Count(); ++i)
        evento_.Evento.Items(i).InfEvento.Id = ev.Evento.Items(i).InfEvento.Id;
}

void TCTeEnvEvento::DefinirEnvelopeSoap() {
    // For state code 51 the envelope uses the prefix "soap" instead of "soap12"; the namespace
    // behind the prefix is the same in both cases.
    const std::string p = FPCTe.Configuracoes().WebServices().UFCodigo() == 51 ? "soap" : "soap12";
    FPEnvelopeSoap = std::string(kDeclaracao) + "<" + p +
                     ":Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:" + p +
                     "=\"http://www.w3.org/2003/05/soap-envelope\"><" + p + ":Header><cteCabecMsg xmlns=\"" +
                     FPServico + "\">" + GerarUFSoap() + GerarVersaoDadosSoap() + "</cteCabecMsg></" + p +
                     ":Header><" + p + ":Body><cteDadosMsg xmlns=\"" + FPServico + "\">" + FPDadosMsg +
                     "</cteDadosMsg></" + p + ":Body></" + p + ":Envelope>";
}

// Reads the verdict, pairs every result with the event sent for the same key and assembles the
// processed event document from the request and the answer.
bool TCTeEnvEvento::TratarResposta() {
    evento_.idLote = idLote;
    FPRetWS = SepararDados(FPRetornoWS, "cteRecepcaoEventoResult");
    EventoRetorno = std::make_unique<TRetEventoCTe>();
    EventoRetorno->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    EventoRetorno->LerXml();
    cStat = EventoRetorno->cStat;
    xMotivo = EventoRetorno->xMotivo;
    FPMsg = xMotivo;
    TpAmb = EventoRetorno->tpAmb;
    // The answer's own status, else that of its first result.
    if (cStat == 0 && EventoRetorno->retEvento.Count() > 0) {
        cStat = EventoRetorno->retEvento.Items(0).RetInfEvento.cStat;
        xMotivo = EventoRetorno->retEvento.Items(0).RetInfEvento.xMotivo;
        FPMsg = xMotivo;
    }
    // Only 134, 135 and 136 go on to build the processed event; with any other status the fields
    // are filled and the call fails.
    if (cStat != 134 && cStat != 135 && cStat != 136)
        return false;
    const std::string v = FPCTe.LerVersaoDeParams(TLayOutCTe::LayCTeEvento);
    for (int i = 0; i < evento_.Evento.Count(); ++i) {
        auto& item = evento_.Evento.Items(i);
        for (int j = 0; j < EventoRetorno->retEvento.Count(); ++j) {
            auto& r = EventoRetorno->retEvento.Items(j).RetInfEvento;
            // Compared as digits only, so punctuation in either key does not prevent a match.
            if (OnlyNumber(r.chCTe) != OnlyNumber(item.InfEvento.chCTe))
                continue;
            auto& ri = item.RetInfEvento;
            ri.tpAmb = r.tpAmb;
            ri.nProt = r.nProt;
            ri.dhRegEvento = r.dhRegEvento;
            ri.cStat = r.cStat;
            ri.xMotivo = r.xMotivo;
            ri.chCTe = r.chCTe;
            // The pieces are copied from the signed request and from the answer as they were
            // transmitted, so the signature's content is not regenerated. Loop indexes start at 0
            // and ElementoInteiro counts from 1, hence the + 1.
            const std::string proc = "<procEventoCTe versao=\"" + v + "\" " + kNsAtributo + "><eventoCTe versao=\"" +
                                     v + "\">" + ElementoInteiro(FPDadosMsg, "infEvento", i + 1) +
                                     "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" +
                                     ElementoInteiro(FPDadosMsg, "SignedInfo", i + 1) +
                                     ElementoInteiro(FPDadosMsg, "SignatureValue", i + 1) +
                                     ElementoInteiro(FPDadosMsg, "KeyInfo", i + 1) +
                                     "</Signature></eventoCTe><retEventoCTe versao=\"" + v + "\">" +
                                     ElementoInteiro(FPRetWS, "infEvento", j + 1) + "</retEventoCTe></procEventoCTe>";
            auto& arq = FPCTe.Configuracoes().Arquivos();
            if (arq.Salvar) {
                const std::string nome = OnlyNumber(item.InfEvento.Id) + "-procEventoCTe.xml";
                // The folder follows the type of the first event, while CNPJ and IE come from the
                // event being saved.
                std::string pasta = arq.GetPathEvento(evento_.Evento.Items(0).InfEvento.tpEvento,
                                                      item.InfEvento.CNPJ, item.InfEvento.detEvento.IE);
                if (!pasta.empty() && pasta.back() != '/')
                    pasta += '/';
                FPCTe.Gravar(nome, proc, pasta);
                r.NomeArquivo = pasta + nome;
                ri.NomeArquivo = r.NomeArquivo;
            }
            // Both the answer's item and the component's event keep the assembled text, whether or
            // not a file was written.
            r.XML = proc;
            ri.XML = proc;
            break;
        }
    }
    return true;
}

std::string TCTeEnvEvento::GerarMsgLog() {
    std::string s = Formatar(kLogEvento,
                             {EventoRetorno->versao, AmbienteLog(EventoRetorno->tpAmb), EventoRetorno->verAplic,
                              std::to_string(EventoRetorno->cStat), EventoRetorno->xMotivo});
    // The date line is added only when the answer holds a result, since Items(0) would not exist
    // otherwise.
    if (EventoRetorno->retEvento.Count() > 0)
        s += "Recebimento: " + DataLog(EventoRetorno->retEvento.Items(0).RetInfEvento.dhRegEvento) + " \r\n";
    return s;
}

// ---------------------------------------------------------------- TWebServices

TWebServices::TWebServices(TFiscCTe& owner) : FiscCTe(owner) {
    // The services keep references to the owner and to its document and event lists. Those lists
    // must exist before this constructor runs and outlive the services.
    StatusServico = std::make_unique<TCTeStatusServico>(owner);
    Enviar = std::make_unique<TCTeRecepcao>(owner, owner.Conhecimentos());
    Retorno = std::make_unique<TCTeRetRecepcao>(owner, owner.Conhecimentos());
    Recibo = std::make_unique<TCTeRecibo>(owner, owner.Conhecimentos());
    Consulta = std::make_unique<TCTeConsulta>(owner, owner.Conhecimentos());
    Inutilizacao = std::make_unique<TCTeInutilizacao>(owner);
    ConsultaCadastro = std::make_unique<TCTeConsultaCadastro>(owner);
    EnvEvento = std::make_unique<TCTeEnvEvento>(owner, owner.EventoCTe());
    DistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(owner);
    EnvioWebService = std::make_unique<TCTeEnvioWebService>(owner);
}

TWebServices::~TWebServices() = default;

// Submits the loaded documents and, for a batch, follows the receipt until the authority has
// decided.
bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
    Enviar->Clear();
    // Also strips the protocols of the previous answer from the documents, so it has to happen
    // before they are sent again.
    Retorno->Clear();
    Enviar->Lote = ALote;
    // Only a request: InicializarServico turns it on under version 4.00. The check after the call
    // therefore reads the member and not the argument.
    Enviar->Sincrono = ASincrono;
    if (!Enviar->Executar())
        FiscCTe.GerarException(Enviar->Msg());
    if (Enviar->Sincrono && (Enviar->Recibo.empty() || Enviar->cStat != 103))
        return true;
    // Reached in batch mode, and also by a synchronous call that came back with status 103 and a
    // receipt number. The receipt links the two services.
    Retorno->Recibo = Enviar->Recibo;
    if (!Retorno->Executar())
        FiscCTe.GerarException(Retorno->Msg());
    return true;
}

// Follows no receipt, because the answer for a CT-e OS already brings its protocol.
bool TWebServices::EnviaOS(const std::string& ALote) {
    Enviar->Clear();
    Retorno->Clear();
    Enviar->Lote = ALote;
    if (!Enviar->Executar())
        FiscCTe.GerarException(Enviar->Msg());
    return true;
}

// Copies the request into the voiding service and runs it. The CNPJ is checked first and the
// justification last, so a bad value stops the call before any message is sent.
void TWebServices::Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal) {
    const std::string d = OnlyNumber(CNPJ);
    if (!ValidarCNPJ(d))
        throw EFiscCTeException("CNPJ: " + d + ", inválido.");
    // Stored as digits only, the same form that was validated.
    Inutilizacao->CNPJ = d;
    Inutilizacao->Modelo = Modelo;
    Inutilizacao->Serie = Serie;
    Inutilizacao->Ano = Ano;
    Inutilizacao->NumeroInicial = NumeroInicial;
    Inutilizacao->NumeroFinal = NumeroFinal;
    Inutilizacao->SetJustificativa(AJustificativa);
    if (!Inutilizacao->Executar())
        FiscCTe.GerarException(Inutilizacao->Msg());
}

} // namespace fisc::cte
