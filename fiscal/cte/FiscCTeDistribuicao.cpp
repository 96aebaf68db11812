/*
 * Fetches fiscal documents from the national distribution service and sends messages the caller
 * has already prepared, both as steps of the web service cycle inherited from TCTeWebService. In
 * the first service the address step also sets FPVersaoServico, so it has to run before the
 * message is built. The answer is then split into items, each recognised one gets a file name and
 * a folder, and the status is read last. The second service passes the caller's text, address and
 * action through almost untouched and leaves reading the answer to the caller.
 */
#include "fiscal/cte/FiscCTeDistribuicao.h"

#include <filesystem>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscSoapUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlDistDFeInt.h"
#include "fiscal/cte/FiscCTe.h"

namespace fisc::cte {

namespace {

const char* const kNsAtributo = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

} // namespace

// ---------------------------------------------------------------- distribution

TDistribuicaoDFe::TDistribuicaoDFe(TFiscCTe& owner) : TCTeWebService(owner)
{
    RegistrarConversaoEventosCTe();
    Clear();
}

// The query fields (cUFAutor, CNPJCPF, ultNSU, NSU, chCTe) keep their values here; only the
// results and the service identity are reset.
void TDistribuicaoDFe::Clear()
{
    TCTeWebService::Clear();
    Identificar(TStatusFiscCTe::stCTeDistDFeInt, TLayOutCTe::LayCTeDistDFeInt, "con-dist-dfe", "dist-dfe");
    FPBodyElement = "cteDistDFeInteresse";
    FPHeaderElement.clear();
    retDistDFeInt = std::make_unique<TRetDistDFeInt>("CTe");
    // TratarResposta only appends to this list, so this is where the names of an earlier call go
    // away.
    ListaArqs.clear();
    NomeArq.clear();
}

void TDistribuicaoDFe::DefinirServicoEAction() { DefinirServico("CTeDistribuicaoDFe", "/cteDistDFeInteresse"); }

void TDistribuicaoDFe::DefinirURL()
{
    FPHeaderElement = ve400() ? "" : "cteCabecMsg";
    auto& conf = FPCTe.Configuracoes();
    // Asks the table for the "AN" entry, whatever state is configured, and fills FPURL and
    // FPVersaoServico; DefinirDadosMsg needs the latter.
    BuscarServico(FPCTe.GetNomeModeloDFe(), "AN", conf.WebServices().Ambiente(),
                  VersaoCTeToDbl(conf.Geral().VersaoDF()));
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt req(FPVersaoServico, kNsAtributo, "cteDadosMsg", "consChCTe", "chCTe", true);
    AjustarOpcoes(req.Gerador.Opcoes);
    req.tpAmb = FPCTe.Configuracoes().WebServices().Ambiente();
    req.cUFAutor = cUFAutor;
    req.CNPJCPF = CNPJCPF;
    req.ultNSU = ultNSU;
    req.NSU = NSU;
    req.Chave = Trim(chCTe);
    req.GerarXML();
    FPDadosMsg = req.Gerador.ArquivoFormatoXML;
}

std::string TDistribuicaoDFe::ObterPastaDownload(const TdocZipCollectionItem& item)
{
    auto& arq = FPCTe.Configuracoes().Arquivos();
    trandor::DateTime data;
    // With EmissaoPathCTe on, the date is the document's emission or, when that is zero, the
    // event's. With it off, or with both zero, the date stays at serial 0 and becomes the current
    // time below.
    if (arq.EmissaoPathCTe) {
        data = item.resDFe.dhEmi;
        if (data.serial() == 0) data = item.procEvento.dhEvento;
    }
    if (data.serial() == 0) data = trandor::DateTime::now();
    std::string pasta;
    switch (item.schema) {
    case TSchemaDFe::schprocCTe:
    case TSchemaDFe::schprocCTeOS:
    case TSchemaDFe::schprocGTVe:
        pasta = arq.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE, data);
        break;
    case TSchemaDFe::schprocEventoCTe:
        pasta = arq.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome, item.procEvento.CNPJ,
                                          item.resDFe.IE, data);
        break;
    default:
        // An empty folder tells TratarResposta not to write the item.
        return {};
    }
    return arq.PastaDownloadConferida(pasta);
}

bool TDistribuicaoDFe::TratarResposta()
{
    FPRetWS = SepararDados(FPRetornoWS, "cteDistDFeInteresseResult");
    // This first parse takes the text as received and feeds the saving loop; the status comes from
    // the second parse below.
    retDistDFeInt->Leitor.Arquivo = FPRetWS;
    retDistDFeInt->LerXml();
    auto& arq = FPCTe.Configuracoes().Arquivos();
    for (int i = 0; i < retDistDFeInt->docZip.Count(); ++i) {
        auto& item = retDistDFeInt->docZip[static_cast<std::size_t>(i)];
        if (item.XML.empty()) continue;
        // Only the digits of the key and of the event Id make the name.
        switch (item.schema) {
        case TSchemaDFe::schprocCTe:
        case TSchemaDFe::schprocCTeOS:
        case TSchemaDFe::schprocGTVe: {
            const std::string ch = OnlyNumber(item.resDFe.chDFe);
            // A key that does not have exactly 44 digits gives no name, and an item without a name
            // is neither listed nor written.
            NomeArq = ch.size() == 44 ? ch + "-cte.xml" : std::string();
            break;
        }
        case TSchemaDFe::schprocEventoCTe: {
            const std::string id = OnlyNumber(item.procEvento.Id);
            NomeArq = !id.empty() && id.size() <= 64 ? id + "-procEventoCTe.xml" : std::string();
            break;
        }
        default:
            NomeArq.clear();
        }
        if (!NomeArq.empty()) ListaArqs.push_back(NomeArq);
        const std::string pasta = NomeArq.empty() ? std::string() : ObterPastaDownload(item);
        // Without a folder the item keeps the bare file name. The name is recorded even when
        // Salvar is off, since only the write below depends on it.
        item.NomeArq = pasta.empty() ? NomeArq : (std::filesystem::path(pasta) / NomeArq).string();
        if (arq.Salvar && !NomeArq.empty() && !pasta.empty()) FPCTe.Gravar(NomeArq, item.XML, pasta);
    }
    retDistDFeInt = std::make_unique<TRetDistDFeInt>("CTe");
    // The decoded text is parsed into a fresh object, and xMotivo and cStat are taken from that
    // one.
    retDistDFeInt->Leitor.Arquivo = DecodificarEntidadesXml(FPRetWS);
    retDistDFeInt->LerXml();
    FPMsg = retDistDFeInt->xMotivo;
    return retDistDFeInt->cStat == 137 || retDistDFeInt->cStat == 138;
}

std::string TDistribuicaoDFe::GerarMsgLog()
{
    const auto& r = *retDistDFeInt;
    return Formatar(kLogDistribuicao, {r.versao, AmbienteLog(r.tpAmb), r.verAplic, std::to_string(r.cStat), r.xMotivo,
                                       DataLog(r.dhResp), r.ultNSU, r.maxNSU});
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&)
{
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---------------------------------------------------------------- generic sending

TCTeEnvioWebService::TCTeEnvioWebService(TFiscCTe& owner) : TCTeWebService(owner) { Clear(); }

void TCTeEnvioWebService::Clear()
{
    TCTeWebService::Clear();
    Status = TStatusFiscCTe::stCTeEnvioWebService;
    FPArqEnv.clear();
    FPArqResp.clear();
    FPHeaderElement = "cteCabecMsg";
    FPBodyElement = "cteDadosMsg";
    Versao.clear();
}

void TCTeEnvioWebService::DefinirURL()
{
    // Cleared before the checks, so an empty URLEnvio leaves no address from an earlier call.
    FPURL.clear();
    if (URLEnvio.empty()) return;
    // Only the authority's addresses: a message signed with the company's
    // certificate never goes anywhere else.
    if (!FPCTe.EnderecoDosServicos(URLEnvio))
        GerarException("URL " + URLEnvio + " não consta da tabela de serviços para: " + NomeClasse());
    FPURL = Trim(URLEnvio);
}

void TCTeEnvioWebService::DefinirServicoEAction()
{
    FPSoapAction = SoapActionEnvio;
    FPServico = SoapActionEnvio;
}

void TCTeEnvioWebService::DefinirDadosMsg()
{
    // GerarVersaoDadosSoap puts this value in the SOAP header, so it has to be read from the
    // message before the envelope is built.
    Versao = VersaoDaRaiz(XMLEnvio);
    FPDadosMsg = XMLEnvio;
}

bool TCTeEnvioWebService::TratarResposta()
{
    // Keeps whatever the SOAP Body holds and reports success without looking at any status; the
    // caller has to interpret FPRetWS.
    FPRetWS = SepararDados(FPRetornoWS, "Body");
    return true;
}

std::string TCTeEnvioWebService::GerarMsgErro(const std::exception&)
{
    return "WebService: " + FPServico + "\r\n- Inativo ou Inoperante tente novamente.";
}

} // namespace fisc::cte
