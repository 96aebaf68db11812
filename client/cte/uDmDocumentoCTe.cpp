// The shared part of the CT-e family's data modules: component set-up,
// certificate, number pool, emission, cancellation, stored XML and e-mail
// (TfDmDocumentoCTe). See the header for the rules on numbers and stores.
#include <QDir>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <memory>
#include <cstdio>
#include <random>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmDocumentoCTe.h"
#include "client/cte/uErrosSchema.h"
#include "client/cte/uForEditEmissao.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/shell/uRestCliente.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/core/fdlConversao.h"
#include "platform/dataset/JsonCodec.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"
#include "common/uSituacaoDocumento.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/FiscCTeWebServices.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

#include <QListWidget>
#include <QLineEdit>

namespace trandor::client {

using namespace fisc;
using namespace fisc::cte;
using cte_campos::Int;
using cte_campos::Trim;
using cte_campos::Txt;

int Caixa(const std::string& texto, TTipoMensagem tipo, unsigned botoes)
{
    return Dialogos().Mensagem(texto, tipo, botoes, 0, 0);
}

// Only mrYes counts as consent. Any other result, mrNo included, reads as false, so callers need
// to handle just the two cases.
bool Pergunta(const std::string& texto)
{
    return Caixa(texto, TTipoMensagem::Confirmacao, mbSim | mbNao) == mrYes;
}

// Sorts the authority's status code by what it means for the document's number; transmite,
// consultaReservado and RegistraNumeroDuplicado all decide from it. A code that is not listed, 0
// (no answer) included, gives Indefinida, and those callers then keep the number reserved. The
// code of a cancelled document is not listed either, which is why RegistraNumeroDuplicado also
// looks at TRespostaChave.cancelado. Adding a code here changes the outcome of emission and of
// consultation alike.
TSituacaoNumero SituacaoNumero(int cStat)
{
    switch (cStat) {
    case 100:
    case 150: return TSituacaoNumero::Autorizado;
    case 110:
    case 301:
    case 302: return TSituacaoNumero::Denegado;
    case 217: return TSituacaoNumero::NaoConsta;
    case 539: return TSituacaoNumero::Duplicado;
    default: return TSituacaoNumero::Indefinida;
    }
}

std::string ChaveDuplicidade(const std::string& motivo, const std::string& propria)
{
    // The first run of 44 digits or capital letters (an alphanumeric CNPJ
    // keeps its letters in the key) that is not the document's own key.
    auto alnum = [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z'); };
    // The text is cut into maximal runs of digits and capitals, and each run is judged as a whole.
    // In "[chCTe:" followed by a 44-character key and "]", the lowercase letters and signs are
    // skipped, "CT" is a run of 2 and is dropped, and the key is the next run, with size 44.
    for (std::size_t i = 0; i < motivo.size();) {
        if (!alnum(motivo[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < motivo.size() && alnum(motivo[j]))
            ++j;
        const std::string trecho = motivo.substr(i, j - i);
        // Besides the length, the run must start with a digit, since an access key begins with the
        // numeric code of the state; 44 capitals in a row are therefore not taken for a key. The
        // document's own key is passed over because the refusal may quote it too.
        if (trecho.size() == 44 && trecho != propria && std::isdigit(static_cast<unsigned char>(trecho[0])))
            return trecho;
        // Goes on after the whole run, not one character further. Otherwise the last 44 characters
        // of a run of 45 would pass for a key.
        i = j;
    }
    return {};
}

bool RegistraNumeroDuplicado(const std::string& sigla, const std::string& chavePropria, const std::string& motivo,
                             const std::function<TRespostaChave(const std::string& chave)>& consulta,
                             const std::function<bool(const std::vector<std::string>& args, const std::string& oque)>& grava)
{
    const std::string outra = ChaveDuplicidade(motivo, chavePropria);
    // These defaults stand when the refusal quotes no other key, or when the query about that key
    // gives no usable state: the number is recorded as used ("A") with the refusal's own text, and
    // XML, file name and protocol stay empty.
    std::string letra = "A", texto = motivo, xml, nome, protocolo;
    if (!outra.empty()) {
        // Without an answer the refusal alone says the number is used.
        const TRespostaChave r = consulta(outra);
        const auto s = SituacaoNumero(r.cStat);
        // Only a state that settles the matter replaces the defaults. A reply of 100 gives "A",
        // 110 gives "G", and a reply flagged as cancelled, whose code SituacaoNumero leaves
        // undefined, gives "C". With 217 or no answer the defaults are kept, because the refusal
        // has already shown that the number is taken.
        if (s == TSituacaoNumero::Autorizado || s == TSituacaoNumero::Denegado || r.cancelado) {
            letra = s == TSituacaoNumero::Autorizado ? "A" : s == TSituacaoNumero::Denegado ? "G" : "C";
            texto = std::to_string(r.cStat) + " - " + r.motivo;
            xml = r.xml;
            nome = outra + "-sit.xml";
            protocolo = r.protocolo;
        }
    }
    // The values go by position, in the order the other GravaXML calls use: letter, text, key,
    // XML, file name, receipt, protocol, then letter and text again. gravaXMLServidor reads the
    // key from index 2, so the order must not change. Recording comes before the message box
    // because the box tells whether it is still pending.
    const bool gravado = grava({letra, texto, outra, xml, nome, "", protocolo, letra, texto},
                               "O número do " + sigla + " já foi usado na SEFAZ por outra chave");
    ExibeAvisoEspera("");
    Caixa("A SEFAZ já tem um " + sigla + " com este número sob outra chave de acesso" +
              (outra.empty() ? std::string() : " (" + outra + ")") +
              ".\r\rO número foi marcado como usado por aquela chave e a próxima emissão deste " + sigla +
              " tomará um novo número." + (gravado ? std::string() : "\rA gravação no servidor ficou pendente.") +
              "\r\r" + motivo,
          TTipoMensagem::Erro);
    return gravado;
}

void AvisaDenegado(const std::string& sigla, const std::string& texto, int numero, bool gravado)
{
    ExibeAvisoEspera("");
    Caixa("O uso do " + sigla + " foi denegado pela SEFAZ.\r\r" + texto + "\r\rO número " + std::to_string(numero) +
              " fica registrado como denegado e não será emitido novamente." +
              (gravado ? std::string() : "\rA gravação no servidor ficou pendente."),
          TTipoMensagem::Erro);
}

std::string TextoNumeroMantido(const std::string& sigla, bool consultou, int cStat, const std::string& motivo,
                               const std::string& erroConsulta)
{
    return "\r\rA situação do " + sigla + " na SEFAZ não pôde ser confirmada" +
           (consultou ? " (" + std::to_string(cStat) + " - " + motivo + ")" : std::string()) +
           ": o número foi mantido reservado. Use \"Consultar\" na lista de " + sigla +
           " para saber a situação na SEFAZ antes de emiti-lo novamente." +
           (erroConsulta.empty() ? std::string() : "\r" + erroConsulta);
}

// Reads the number, status letter, key and signed XML that the server holds for a document. The
// reply may be a bare array or one wrapped in "result", and only the first row is used. With no
// row, or with null or missing columns, the fields come back empty instead of raising an error, so
// callers test for empty text.
TNumeroEnviado LeNumeroEnviado(const std::string& classe, const std::string& metodo, int id)
{
    nlohmann::json r = fClientModule->GetProxy(classe)->Chama(metodo, {std::to_string(EmpresaId), std::to_string(id)});
    if (r.is_object() && r.contains("result"))
        r = r["result"];
    const nlohmann::json linha = r.is_array() && !r.empty() ? r[0] : nlohmann::json::object();
    auto campo = [&](const char* n) {
        return linha.contains(n) && linha[n].is_string() ? Trim(linha[n].get<std::string>()) : std::string();
    };
    TNumeroEnviado e;
    // The number is kept as JSON text because it is only compared and shown: 123 becomes "123". A
    // missing or null column becomes an empty string, while a 0 stays "0", which
    // RetomaNumeroReservado also treats as no number.
    e.numero = linha.contains("NUMERO") && !linha["NUMERO"].is_null() ? linha["NUMERO"].dump() : std::string();
    e.letra = campo("C_STATUS");
    e.chave = campo("CHAVE_ACESSO");
    e.xml = campo("ARQ_XML");
    return e;
}

// Called by emite when GetNumero reserves nothing. True means the document already holds a
// reserved number that was never sent, so the emission may go on with it. False means the user has
// been told why it cannot: no number at all, a number already sent and awaiting consultation, or a
// status that does not allow emission.
bool RetomaNumeroReservado(const std::string& sigla, const std::string& classe, const std::string& metodo, int id)
{
    const TNumeroEnviado e = LeNumeroEnviado(classe, metodo, id);
    // The wire's empty answer (no row of this document) reads as number 0.
    const bool semNumero = e.numero.empty() || e.numero == "null" || e.numero == "0";
    // Carries its own leading space, so the messages below join it straight after "número". Empty
    // means that there is no number, which is what the next test looks at.
    const std::string numero = semNumero ? std::string() : " " + e.numero;
    if (numero.empty()) {
        Caixa("Não foi possível reservar um número para o " + sigla + ": o servidor não o reservou e este " + sigla +
                  " não tem número guardado.\r\rVerifique se ele ainda existe (a lista pode estar desatualizada) e "
                  "tente emitir novamente.",
              TTipoMensagem::Erro);
        return false;
    }
    if (e.letra == "U" && (e.chave.empty() || e.xml.empty()))
        return true;   // reserved for this document by the call whose answer was lost
    // Here both key and signed XML are stored, and transmite stores them just before sending, so
    // the authority may already have the document. Emitting again could give one shipment two
    // documents; the user is sent to the consultation instead.
    if (e.letra == "U") {
        Caixa("O " + sigla + " já foi enviado à SEFAZ com o número" + numero +
                  " e a resposta não chegou: o número continua reservado.\r\rUse \"Consultar\" na lista de " + sigla +
                  " para saber a situação dele na SEFAZ antes de emiti-lo novamente.",
              TTipoMensagem::Aviso);
        return false;
    }
    const std::string motivo = trandor::MotivoDocumentoInalteravel(sigla, e.letra);
    Caixa("Não foi possível reservar o número do " + sigla + " (número" + numero + ", situação \"" + e.letra +
              "\")." + (motivo.empty() ? std::string("\r\rTente emitir novamente.") : "\r\r" + motivo + "."),
          TTipoMensagem::Erro);
    return false;
}

// Only tells the result; it changes nothing. The first text says the number is available again, so
// the caller must have given it back before, as consultaReservado does with poeDisp. The situation
// is tested before consultou because NaoConsta is itself an answer, with a message of its own.
void AvisaConsultaSemGravacao(const std::string& sigla, TSituacaoNumero situacao, bool consultou,
                              const std::string& numero, int cStat, const std::string& motivo, const std::string& erro)
{
    if (situacao == TSituacaoNumero::NaoConsta)
        Caixa("A SEFAZ não tem o " + sigla + " (" + std::to_string(cStat) + " - " + motivo + "): o número " + numero +
                  " voltou a ficar disponível.",
              TTipoMensagem::Informacao);
    else if (consultou)
        Caixa("A SEFAZ respondeu: " + std::to_string(cStat) + " - " + motivo + "\r\rO número " + numero +
                  " continua reservado.",
              TTipoMensagem::Aviso);
    else
        Caixa("Não foi possível consultar o " + sigla + " na SEFAZ: o número " + numero + " continua reservado.\r\r" +
                  erro,
              TTipoMensagem::Erro);
}

// The tests run from left to right, so the fields are read only when the table is open and has a
// row. enviaEmail calls it right after fetching the authorised XML, since the next buscaXML
// replaces the contents of the same table.
bool RegistroCancelado(Dataset& registro)
{
    return registro.active() && registro.recordCount() > 0 && Int(registro, "NUMERO") > 0 &&
           Trim(Txt(registro, "C_STATUS")) == "C";
}

// Picks the virtual authority that stands in for the state's own in contingency. The six listed
// state codes go to SVCRS and every other value goes to SVCSP: 35 gives teSVCRS, 31 gives teSVCSP.
// configura uses the result as the emission type.
TdfeTipoEmissao AutorizadorContingencia(int codigoUF)
{
    switch (codigoUF) {
    case 14: case 16: case 26: case 35: case 50: case 51: return TdfeTipoEmissao::teSVCRS;
    default: return TdfeTipoEmissao::teSVCSP;
    }
}

namespace {

const char* kNaoEnviou = "O sistema não foi capaz de enviar o CT-e para a Secretaria da Fazenda.";
const char* kFalhaXml = "Falha ao transmitir XML para a SEFAZ.";

// The layout version of a signed CT-e text ("3.00", "4.00"): the versao of
// its infCte; empty when there is none.
std::string VersaoDoEnviado(const std::string& xml)
{
    const auto inf = xml.find("<infCte");
    if (inf == std::string::npos)
        return {};
    const auto fimTag = xml.find('>', inf);
    const auto v = xml.find("versao=\"", inf);
    // The attribute must lie inside the opening infCte tag. A versao found after the closing
    // bracket belongs to some inner element and must not decide the layout used for the query.
    if (v == std::string::npos || v > fimTag)
        return {};
    // Skips the 8 characters of versao=" to land on the value. For versao="4.00" the text from
    // there to the next quote is 4.00; without a closing quote the result is empty.
    const auto ini = v + 8;
    const auto fim = xml.find('"', ini);
    return fim == std::string::npos ? std::string() : xml.substr(ini, fim - ini);
}

} // namespace

// ---------------------------------------------------------------- emission

// The DACTE of an authorised and stored CT-e: a print that fails is told,
// the emission stays done.
void TfDmDocumentoCTe::imprimeAutorizado(Conhecimento& documento)
{
    try {
        documento.Imprimir();
    } catch (const std::exception& e) {
        TrataErro("Não foi possível imprimir o DACTE.", e);
    }
}

// Gives the reserved number back to the pool. It catches its own errors and reports them, which
// lets emite call it from inside a catch block without a second exception escaping. Call it only
// when the authority cannot hold the document, otherwise the same number could go out twice.
bool TfDmDocumentoCTe::poeDisp(int ACTe_Id)
{
    try {
        return ComoBool(fClientModule->GetProxy(doc_.classeNum)->Chama(
            "PoeDisp", {std::to_string(EmpresaId), std::to_string(ACTe_Id)}));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível devolver o número do " + doc_.sigla + ".", e);
        return false;
    }
}

// Runs one emission from start to end: reserve the number, load the record, show the dialog, build
// the document, transmit it. The member numeroUsado_ links this method to transmite: while it is
// false, every way out other than success gives the number back; once true, the number stays with
// the document. numero and monta are called after carrega, so they can rely on the loaded record.
void TfDmDocumentoCTe::emite(int ACTe_Id, const std::string& titulo, const std::function<void()>& carrega,
                             const std::function<int()> numero, const std::function<Conhecimento*()>& monta,
                             const std::function<bool(Conhecimento&)>& transmiteDoc)
{
    numeroUsado_ = false;
    try {
        // A reservation that failed released nothing: there is nothing to give back.
        if (!ComoBool(fClientModule->GetProxy(doc_.classeNum)->Chama(
                "GetNumero", {std::to_string(EmpresaId), std::to_string(ACTe_Id)}))) {
            // The number may be this document's already (the answer of an
            // earlier reservation was lost): its own row tells. Whatever
            // happens while reading it, nothing is given back.
            numeroUsado_ = true;
            const bool retoma =
                RetomaNumeroReservado(doc_.sigla, doc_.classeNum, numProxy("BuscaXML_Enviado"), ACTe_Id);
            // The document holds a number that was never sent, so from here the rules are those of
            // a fresh reservation: closing the dialog or failing before the send gives it back.
            numeroUsado_ = false;
            if (!retoma) {
                EmissaoContingencia = false;
                return;
            }
        }
        ExibeAvisoEspera("Aguarde - Carregando Informações do Registro Selecionado");
        carrega();
        TfForEditEmissao dialogo;
        dialogo.setWindowTitle(QString::fromStdString(titulo));
        dialogo.edNum->setValue(numero());
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(dialogo);
        if (dialogo.Acao == acaoCteEmitir) {
            // Must be set before monta and transmiteDoc, because configura reads
            // EmissaoContingencia when it chooses the emission type. Each way out of emite sets it
            // back to false, so that the next document does not go out in contingency by accident.
            EmissaoContingencia = dialogo.Contingencia;
            Conhecimento* d = monta();
            if (d && transmiteDoc(*d)) {
                Caixa(doc_.sigla + " emitido com sucesso!", TTipoMensagem::Informacao);
            } else if (!numeroUsado_) {
                poeDisp(ACTe_Id);
                Caixa("Falha na emissão. " + doc_.sigla + " não emitido.", TTipoMensagem::Erro);
            }
        } else {
            // The dialog was closed without choosing to emit, so the number reserved at the start
            // is returned.
            poeDisp(ACTe_Id);
        }
        EmissaoContingencia = false;
    } catch (const std::exception& e) {
        EmissaoContingencia = false;
        ExibeAvisoEspera("");
        if (!numeroUsado_)
            poeDisp(ACTe_Id);
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

// The folder of a document's files: the company, the model and the month
// of its emission under the component's CT-e folder.
std::filesystem::path TfDmDocumentoCTe::pastaDocumento(const TCTe& cte)
{
    return FiscCTe().Configuracoes().Arquivos().GetPathCTe(cte.ide.dhEmi.Valor, cte.emit.CNPJ, "", cte.ide.modelo);
}

void TfDmDocumentoCTe::guardaXMLLocal(const std::filesystem::path& pasta, const std::string& nome,
                                      const std::string& xml)
{
    GravaArquivoEm(pasta, nome, xml);
}

bool TfDmDocumentoCTe::gravaXMLServidor(const std::string& metodo, int ACTe_Id, const std::vector<std::string>& args,
                                        const std::string& oque)
{
    // By the argument order shared by the GravaXML calls, index 2 is the access key. It is used
    // only in the texts shown to the user, so a shorter list merely loses the key in the message.
    const std::string chave = args.size() > 2 ? args[2] : std::string();
    // Hands the call to pendentes_ together with a function that asks the user whether to try
    // again after a failure, giving the reason. That text says the XML is already kept on disk, so
    // callers with an XML of their own save it locally first. False means that the server does not
    // have the record yet.
    return pendentes_.Grava(
        {doc_.classeNum, numProxy(metodo), {std::to_string(EmpresaId), std::to_string(ACTe_Id)}, args,
         oque + (chave.empty() ? std::string() : " (chave " + chave + ")")},
        [&](const std::string& motivo) {
            ExibeAvisoEspera("");
            return Pergunta(oque + ", mas não foi possível gravá-lo no servidor.\r\rChave de Acesso : " + chave +
                            "\rO XML foi guardado em " +
                            (ExeDiretorio / "XML").string() + ".\r\r" + motivo + "\r\rDeseja tentar gravar novamente?");
        });
}

bool TfDmDocumentoCTe::RepeteGravacaoPendente() { return pendentes_.Repete(); }

// An authorisation: the local copy, the server (with the receivables), the
// success box, the DACTE and what follows an authorisation.
bool TfDmDocumentoCTe::armazenaAutorizado(Conhecimento& documento, int ACTe_Id, const std::vector<std::string>& args,
                                          const std::string& info)
{
    // Index 4 is the file name and index 3 the XML. The local copy comes first: if the server
    // cannot be reached, the authorised XML still exists on this computer.
    guardaXMLLocal(pastaDocumento(documento.CTe()), args[4], args[3]);
    // When recording fails, the success box, the DACTE and aposAutorizacao are all skipped. The
    // false travels up through transmite to emite, which still keeps the number, since
    // numeroUsado_ was set before the send.
    if (!gravaXMLServidor("GravaXML_Autorizado", ACTe_Id, args, "O " + doc_.sigla + " foi autorizado pela SEFAZ"))
        return false;
    ExibeAvisoEspera("");
    Caixa(info, TTipoMensagem::Informacao);
    imprimeAutorizado(documento);
    aposAutorizacao(ACTe_Id);
    return true;
}

// A denial: the number stays with the document as denied ("G"), never to
// be emitted again.
void TfDmDocumentoCTe::armazenaDenegado(Conhecimento& documento, int ACTe_Id, int cStat, const std::string& motivo,
                                        const std::string& protocolo)
{
    const auto& c = documento.CTe();
    // The Id of infCte is the 44-character key preceded by "CTe"; the server, the messages and the
    // file names use the key alone.
    const std::string chave = Trim(TiraPrimeiro(c.infCTe.Id, "CTe"));
    const std::string nome = chave + "-den.xml";
    guardaXMLLocal(pastaDocumento(c), nome, documento.XMLOriginal());
    const std::string texto = std::to_string(cStat) + " - " + motivo;
    // The server call is an argument of the warning, so it runs first and its result decides
    // whether the warning adds that the recording is pending.
    AvisaDenegado(doc_.sigla, texto, c.ide.nCT,
                  gravaXMLServidor("GravaXML_Autorizado", ACTe_Id,
                                   {"G", texto, chave, documento.XMLOriginal(), nome, "", protocolo, "G", texto},
                                   "O uso do " + doc_.sigla + " foi denegado pela SEFAZ"));
}

// Refusal 539: the authority holds this number under another key. The
// number is marked used by that key (in the state the authority gives
// it) and leaves the document, whose next emission takes a new number.
void TfDmDocumentoCTe::armazenaDuplicado(int ACTe_Id, const std::string& chavePropria, const std::string& motivo)
{
    RegistraNumeroDuplicado(
        doc_.sigla, chavePropria, motivo,
        [this](const std::string& outra) {
            auto& c = *FiscCTe().WebServices().Consulta;
            try {
                ExecutaEmSegundoPlano([&] {
                    // Emptying the list also drops the document that montaDocumento put there.
                    // That is why transmite passes only strings of its own to armazenaDuplicado
                    // and returns right after it, without touching documento again.
                    FiscCTe().Conhecimentos().Clear();
                    c.Clear();
                    c.SetCTeChave(outra);
                    c.Executar();
                });
            } catch (const std::exception&) {
            }
            // Built whether or not the query succeeded. If it failed without leaving a status, the
            // code classifies as Indefinida and RegistraNumeroDuplicado keeps its defaults, so a
            // lost answer does not stop the number from being marked as used.
            return TRespostaChave{c.cStat, TFiscCTe::cStatCancelado(c.cStat), c.XMotivo, c.RetWS(), c.Protocolo};
        },
        [&](const std::vector<std::string>& args, const std::string& oque) {
            return gravaXMLServidor("GravaXML_Duplicado", ACTe_Id, args, oque);
        });
}

// Previews, signs, validates, registers and sends the document, then settles its number. True
// means authorised and recorded on the server. False alone does not say what became of the number:
// numeroUsado_ does, and emite must read both. Every return before the send is registered leaves
// the flag false, so the number goes back to the pool.
bool TfDmDocumentoCTe::transmite(Conhecimento& documento, int ACTe_Id, bool versaoAnterior)
{
    if (!configura("", versaoAnterior)) {
        TrataErro("Não foi possível carregar as configuracões do " + doc_.sigla);
        return false;
    }
    try {
        if (Pergunta("Deseja Visualizar o " + doc_.dacte + " antes de transmitir?"))
            documento.Imprimir();
        if (Caixa("Deseja Transmitir o " + doc_.sigla + " para a SEFAZ?", TTipoMensagem::Confirmacao,
                  mbSim | mbNao) == mrNo)
            return false;
        // An expired certificate stops here, before anything is signed.
        if (!carregaCertificado()) {
            ExibeAvisoEspera("");
            Caixa(kNaoEnviou, TTipoMensagem::Erro);
            return false;
        }
        ExibeAvisoEspera("Transmitindo Documento Eletrônico para a SEFAZ");
        bool valido = true, regras = true;
        // Signing and validation run in the background and leave their outcome in the two flags,
        // which are read once the call is over; the message boxes stay outside the lambda. A
        // failed validation is turned into a flag because it has its own message, while an error
        // in signing goes to the outer catch. Business rules are checked only on a document that
        // passed the schema.
        ExecutaEmSegundoPlano([&] {
            documento.Assinar();
            try {
                documento.Validar();
            } catch (...) {
                valido = false;
                return;
            }
            regras = documento.ValidarRegrasdeNegocios();
        });
        if (!valido) {
            ExibeAvisoEspera("");
            // Which field of which tab, in the clerk's words (the validator's own text stays in the document).
            Caixa(std::string(kFalhaXml) + "\r\r" +
                      ErrosSchemaParaUsuario(documento.ErroValidacaoCompleto(),
                                             doc_.modelo == TModeloCTe::moCTeOS ? TTelaDocumento::CTeOS
                                                                                : TTelaDocumento::CTe,
                                             doc_.sigla),
                  TTipoMensagem::Erro);
            return false;
        }
        if (!regras) {
            ExibeAvisoEspera("");
            Caixa(std::string(kFalhaXml) + "\r\r" + documento.ErroRegrasdeNegocios(), TTipoMensagem::Erro);
            return false;
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro(kFalhaXml, e);
        return false;
    }

    auto& ws = FiscCTe().WebServices();
    const std::string chave = Trim(TiraPrimeiro(documento.CTe().infCTe.Id, "CTe"));
    std::string nome = chave + "-cte.xml";
    // The key and the signed text go to the server before the authority
    // sees them: whatever happens next, any workstation can ask the
    // authority about this number ("Consultar" of the list).
    try {
        // A refusal by the server is turned into an exception so that it ends like a failed call:
        // the user is told and nothing is sent. Sending without this record would leave
        // consultaReservado with no key to ask about.
        if (!ComoBool(fClientModule->GetProxy(doc_.classeNum)->ChamaComCorpo(
                numProxy("GravaXML_Enviado"), nlohmann::json::array({chave, documento.XMLAssinado(), nome}),
                {std::to_string(EmpresaId), std::to_string(ACTe_Id)})))
            throw std::runtime_error("O servidor recusou o registro do envio.");
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        Caixa(std::string(kNaoEnviou) + "\r\rO envio não pôde ser registrado no servidor e o documento não foi "
                                        "enviado.\r" + e.what(),
              TTipoMensagem::Erro);
        return false;
    }
    // From here on the authority may have the document.
    numeroUsado_ = true;
    bool enviado = false;
    std::string erroEnvio;
    // Cleared so that a status other than 0 after the send can only come from a query made during
    // this send. porConsulta below depends on it; an old status would make a direct authorisation
    // look like a consulted one.
    ws.Consulta->Clear();
    try {
        ExecutaEmSegundoPlano([&] {
            // An exception here does not end the method. Its text is kept in erroEnvio and the
            // flow goes on to the query by key, because a send that broke off may still have
            // reached the authority.
            enviado = FiscCTe().Enviar(documento.CTe().ide.nCT, false, !versaoAnterior);
        });
    } catch (const std::exception& e) {
        erroEnvio = e.what();
    }
    try {
        // The component asks the authority itself when the send got no
        // answer; an authorisation found that way is stored as consulted.
        const bool porConsulta = enviado && documento.Confirmado() && ws.Consulta->cStat != 0;
        if (enviado && documento.Confirmado() && !porConsulta) {
            // In the current layout the protocol comes in the answer to the send itself, so it is
            // read from ws.Enviar. In the earlier layout the send yields a receipt and the result
            // is fetched with it, so key and protocol come from ws.Retorno, with the document's
            // own key used if the answer brings none.
            if (!versaoAnterior) {
                auto& r = *ws.Enviar;
                return armazenaAutorizado(
                    documento, ACTe_Id,
                    {"A", r.xMotivo, chave, documento.XMLOriginal(), nome, r.Recibo, r.Protocolo, "A", r.xMotivo},
                    "Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : " + chave + "\r" +
                        "Protocolo : " + r.Protocolo);
            }
            auto& r = *ws.Retorno;
            const std::string k = r.ChaveCTe.empty() ? chave : r.ChaveCTe;
            return armazenaAutorizado(
                documento, ACTe_Id,
                {"A", r.xMotivo, k, documento.XMLOriginal(), nome, r.Recibo, r.Protocolo, "A", r.xMotivo},
                "Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : " + k + "\r" + "Recibo : " +
                    r.Recibo + "\r" + "Protocolo : " + r.Protocolo);
        }

        // What the authority answered to the send itself.
        int cStatEnvio = documento.CTe().procCTe.cStat;
        std::string motivoEnvio = documento.CTe().procCTe.xMotivo, protocoloEnvio = documento.CTe().procCTe.nProt;
        // The document's own status comes first. When it is 0 the refusal is of the whole request,
        // so the answer of the batch is taken: ws.Retorno in the earlier layout if it has a
        // status, ws.Enviar otherwise. A 4.00 document with procCTe.cStat 0 and ws.Enviar->cStat
        // 539 is thus still handled as a duplicate.
        if (cStatEnvio == 0) {
            const bool lote = versaoAnterior && ws.Retorno->cStat != 0;
            cStatEnvio = lote ? ws.Retorno->cStat : ws.Enviar->cStat;
            motivoEnvio = lote ? ws.Retorno->xMotivo : ws.Enviar->xMotivo;
        }
        if (!porConsulta && SituacaoNumero(cStatEnvio) == TSituacaoNumero::Denegado) {
            armazenaDenegado(documento, ACTe_Id, cStatEnvio, motivoEnvio, protocoloEnvio);
            return false;
        }
        if (!porConsulta && SituacaoNumero(cStatEnvio) == TSituacaoNumero::Duplicado) {
            armazenaDuplicado(ACTe_Id, chave, motivoEnvio);
            return false;
        }

        // The send failed or gave no answer: ask the authority by key first.
        auto& c = *ws.Consulta;
        bool consultou = porConsulta;
        std::string erroConsulta;
        if (!porConsulta) {
            try {
                ExecutaEmSegundoPlano([&] {
                    c.SetCTeChave(chave);
                    c.Executar();
                    consultou = true;
                });
            } catch (const std::exception& e) {
                erroConsulta = e.what();
                // The query may have received a status before the exception was raised. With any
                // status the answer counts; with 0 the authority is taken as not consulted, and
                // the situation becomes Indefinida.
                consultou = c.cStat != 0;
            }
        }
        ExibeAvisoEspera("");
        const auto situacao = consultou ? SituacaoNumero(c.cStat) : TSituacaoNumero::Indefinida;
        // Covers an authorisation learned by asking: either the component asked during the send
        // (porConsulta) or the query above did. Protocol and reason therefore come from the query,
        // and the receipt goes empty because this answer has none.
        if (situacao == TSituacaoNumero::Autorizado) {
            SalvaXMLTemp(c.RetWS());
            nome = TiraPrimeiro(nome, "-CTe.xml") + "-procCTe.xml";
            return armazenaAutorizado(documento, ACTe_Id,
                                      {"A", c.XMotivo, c.CTeChave(), FiscCTe().Conhecimentos().Items(0)->XMLOriginal(),
                                       nome, "", c.Protocolo, "A", c.XMotivo},
                                      "Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : " +
                                          c.CTeChave() + "\r" + "Protocolo : " + c.Protocolo);
        }
        if (situacao == TSituacaoNumero::Denegado) {
            armazenaDenegado(documento, ACTe_Id, c.cStat, c.XMotivo, c.Protocolo);
            return false;
        }
        // Only an authority that says it has no such document frees the number.
        numeroUsado_ = situacao != TSituacaoNumero::NaoConsta;
        std::string texto = kNaoEnviou;
        if (!erroEnvio.empty())
            texto += "\r\rErro:" + erroEnvio;
        if (numeroUsado_)
            texto += TextoNumeroMantido(doc_.sigla, consultou, c.cStat, c.XMotivo, erroConsulta);
        Caixa(texto, TTipoMensagem::Erro);
        return false;
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro(kNaoEnviou, e);
        return false;
    }
}

// ---------------------------------------------------------------- the reserved number

void TfDmDocumentoCTe::consultaReservado(int ACTe_Id)
{
    TerminaComAviso fim;
    try {
        const TNumeroEnviado e = LeNumeroEnviado(doc_.classeNum, numProxy("BuscaXML_Enviado"), ACTe_Id);
        // Asked as it was sent: in the layout of the signed text, at the
        // authority of the key's emission type (a contingency CT-e at the
        // state's SVC), whatever the settings are now.
        if (!configura("", doc_.modelo == TModeloCTe::moCTe && VersaoDoEnviado(e.xml) == "3.00"))
            return;
        bool tpEmisLido = false;
        const TdfeTipoEmissao tpEmis =
            e.chave.size() == 44 ? StrToTpEmis(tpEmisLido, e.chave.substr(34, 1)) : TdfeTipoEmissao::teNormal;
        if (tpEmisLido)
            FiscCTe().Configuracoes().Geral().SetFormaEmissao(tpEmis);
        if (e.letra != "U") {
            Caixa("Somente um " + doc_.sigla + " com o número em uso (\"U\") é consultado na SEFAZ.",
                  TTipoMensagem::Aviso);
            return;
        }
        // Nothing was ever sent for it: the authority cannot have the number.
        if (e.chave.empty() || e.xml.empty()) {
            poeDisp(ACTe_Id);
            Caixa("O " + doc_.sigla + " não chegou a ser enviado à SEFAZ: o número " + e.numero +
                      " voltou a ficar disponível.",
                  TTipoMensagem::Informacao);
            return;
        }
        if (!carregaCertificado())
            return;
        ExibeAvisoEspera("Aguarde - Consultando o " + doc_.sigla + " na SEFAZ");
        auto& c = *FiscCTe().WebServices().Consulta;
        std::string erro;
        bool consultou = false;
        try {
            ExecutaEmSegundoPlano([&] {
                FiscCTe().Conhecimentos().Clear();
                // The signed text is loaded before the query so that the list holds the document:
                // it supplies the XML, the printed DACTE and the folder if the authority confirms
                // it. The previous contents are cleared first, so Items(0) is this document.
                FiscCTe().Conhecimentos().LoadFromString(e.xml);
                c.Clear();
                c.SetCTeChave(e.chave);
                c.Executar();
                consultou = true;
            });
        } catch (const std::exception& ex) {
            erro = ex.what();
            consultou = c.cStat != 0;
        }
        ExibeAvisoEspera("");
        const auto situacao = consultou ? SituacaoNumero(c.cStat) : TSituacaoNumero::Indefinida;
        const bool temDocumento = FiscCTe().Conhecimentos().Count() > 0;
        // Without a loaded document there is no XML to store, so even an authorised answer falls
        // through to the final message, which shows the status and says that the number is still
        // reserved.
        if (situacao == TSituacaoNumero::Autorizado && temDocumento) {
            Conhecimento& documento = *FiscCTe().Conhecimentos().Items(0);
            completaImpressao(documento, ACTe_Id);
            armazenaAutorizado(documento, ACTe_Id,
                               {"A", c.XMotivo, c.CTeChave(), documento.XMLOriginal(), e.chave + "-procCTe.xml", "",
                                c.Protocolo, "A", c.XMotivo},
                               "A SEFAZ autorizou o " + doc_.sigla + ".\r\rChave de Acesso : " + c.CTeChave() + "\r" +
                                   "Protocolo : " + c.Protocolo + "\r\rO " + doc_.sigla + " foi gravado como emitido.");
            return;
        }
        if (situacao == TSituacaoNumero::Denegado && temDocumento) {
            armazenaDenegado(*FiscCTe().Conhecimentos().Items(0), ACTe_Id, c.cStat, c.XMotivo, c.Protocolo);
            return;
        }
        // Given back before the message, whose text for this case says the number is available
        // again. An unanswered query or any other status must not release it.
        if (situacao == TSituacaoNumero::NaoConsta)
            poeDisp(ACTe_Id);
        AvisaConsultaSemGravacao(doc_.sigla, situacao, consultou, e.numero, c.cStat, c.XMotivo, erro);
    } catch (const std::exception& ex) {
        ExibeAvisoEspera("");
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", ex);
    }
}

void TfDmDocumentoCTe::SalvaXMLTemp(const std::string& xml)
{
    std::string t = xml;
    // The rfind limited to position 0 asks whether the text starts with an XML declaration. One is
    // put in front only if missing, since a document must not have two.
    if (t.rfind("<?xml", 0) != 0)
        t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + t;
    GravaArquivo(ExeDiretorio / "temp.xml", t);
}

// ---------------------------------------------------------------- cancellation

std::string TitulosQueFicamDoCancelado(const std::string& chave)
{
    // Returns the text to show the clerk, empty when there is nothing to say. An error becomes a
    // text as well: when cancela calls this the authority has already registered the cancellation,
    // and an exception would reach the catch that reports the transmission as failed.
    try {
        const auto r = TProxyServidor("TfSMTitulosReceber")
                           .Chama("TitulosReceber_CTeCancelado", {std::to_string(EmpresaId), Trim(chave)});
        return r.is_string() ? r.get<std::string>() : std::string();
    } catch (const std::exception& e) {
        return "Não foi possível consultar os títulos a receber do CT-e cancelado: " + std::string(e.what()) +
               "\rConfira no financeiro se algum título deste CT-e precisa de devolução ou de baixa no banco.";
    }
}

// Cancels an authorised document by its event: fetch the stored XML, ask for the reason, send the
// event, store the answer, warn about receivables and print. The inner try covers the transmission
// and all that follows it; the outer one covers the preparation. After the authority registers the
// event, a failed recording ends the method early but leaves the event's XML on disk.
void TfDmDocumentoCTe::cancela(int ACTe_Id)
{
    ExibeAvisoEspera("Aguarde - Carregando dados para cancelamento do " + doc_.sigla);
    try {
        TfForEditCancelamento dialogo;
        dialogo.setWindowTitle(QString::fromStdString(doc_.tituloCancelamento));
        if (!configura("", false)) {
            ExibeAvisoEspera("");
            return;
        }
        buscaXML("BuscaXML_Autorizado", ACTe_Id);
        if (!xmlEncontrado()) {
            ExibeAvisoEspera("");
            Caixa("Arquivo XML de Conhecimento não encontrado.", TTipoMensagem::Aviso);
            return;
        }
        Dataset& d = *FDMemTableXMLGravado;
        dialogo.edNum->setValue(static_cast<int>(Int(d, "NUMERO")));
        dialogo.edChave->setText(QString::fromStdString(Txt(d, "CHAVE_ACESSO")));
        dialogo.edRecibo->setText(QString::fromStdString(Txt(d, "RECIBO")));
        dialogo.edProtocolo->setText(QString::fromStdString(Txt(d, "PROTOCOLO")));
        // Copied out of the table now, because buscaXML refills the same table later in this
        // method, and the event needs the key and protocol of the authorised document.
        const std::string chave = Trim(Txt(d, "CHAVE_ACESSO"));
        const std::string protocolo = Trim(Txt(d, "PROTOCOLO"));
        const std::string xmlCTe = Trim(Txt(d, "ARQ_XML"));
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(dialogo);
        if (dialogo.Acao != acaoCteCanc)
            return;
        const std::string motivo = Trim(dialogo.memoMotivo->toPlainText().toStdString());

        ExibeAvisoEspera("Gerando evento de cancelamento");
        FiscCTe().EventoCTe().Evento.Clear();
        FiscCTe().Conhecimentos().Clear();
        if (Dataset* emp = Fontes().Empresa()) {
            auto& ev = FiscCTe().EventoCTe().Evento.New().InfEvento;
            ev.nSeqEvento = 1;
            const auto amb = Fontes().AmbienteConfigurado();
            // Production must be configured explicitly. With no configuration, or any text other
            // than "Produção", the event goes to the test environment; configura follows the same
            // rule, so event and web service agree.
            ev.tpAmb = amb && *amb == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
            ev.chCTe = chave;
            ev.CNPJ = Trim(SoNumeros(Txt(*emp, "CNPJ")));
            ev.dhEvento = Fontes().Agora();
            ev.tpEvento = TdfeTpEvento::teCancelamento;
            ev.detEvento.xJust = motivo;
            ev.detEvento.nProt = protocolo;
        }
        ExibeAvisoEspera("");
        if (!carregaCertificado())
            return;
        try {
            ExibeAvisoEspera("Transmitindo evento de cancelamento");
            bool ok = false;
            ExecutaEmSegundoPlano([&] {
                if (!xmlCTe.empty())
                    FiscCTe().Conhecimentos().LoadFromString(xmlCTe);
                ok = FiscCTe().EnviarEvento(1);
            });
            if (!ok) {
                ExibeAvisoEspera("");
                return;
            }
            ExibeAvisoEspera("");
            // ret and inf refer to the event inside the component's list, so they are valid only
            // until Evento.Clear further down. All uses of them come before that.
            auto& ret = FiscCTe().EventoCTe().Evento.Items(0).RetInfEvento;
            Caixa("Evento de Cancelamento registrado com sucesso\r\rChave de Acesso :" + ret.chCTe + "\r" +
                      "Protocolo :" + ret.nProt,
                  TTipoMensagem::Informacao);
            // One file per event: the name the component keeps it under (the
            // digits of the event's identifier: type, key and sequence as the
            // layout writes them), in the folder it keeps it in.
            const auto& inf = FiscCTe().EventoCTe().Evento.Items(0).InfEvento;
            std::string id = SoNumeros(inf.Id);
            // A full identifier has at least 6 digits of event type, 44 of key and 2 of sequence,
            // 52 in all. With fewer, the name is rebuilt from the answer: "110111", the key and
            // "01" when the sequence is 1 or was not returned.
            if (id.size() < 52) {
                char seq[16];
                std::snprintf(seq, sizeof seq, "%02d", ret.nSeqEvento > 0 ? ret.nSeqEvento : 1);
                id = "110111" + Trim(SoNumeros(ret.chCTe)) + seq;
            }
            const std::string nome = id + "-procEventoCTe.xml";
            guardaXMLLocal(FiscCTe().Configuracoes().Arquivos().GetPathEvento(TdfeTpEvento::teCancelamento, inf.CNPJ,
                                                                              inf.detEvento.IE),
                           nome, ret.XML);
            // Uses the nine usual positions and adds the user's reason as a tenth. If recording
            // fails, the receivables check and the printing are skipped.
            if (!gravaXMLServidor("GravaXML_Cancelado", ACTe_Id,
                                  {"C", ret.xMotivo, ret.chCTe, ret.XML, nome, "", ret.nProt, "C", ret.xMotivo, motivo},
                                  "O cancelamento do " + doc_.sigla + " foi registrado pela SEFAZ"))
                return;
            // The CT-e's open receivables went with it; what was received or
            // sent to the bank stays, and the clerk is told what each needs.
            if (doc_.modelo == fisc::cte::TModeloCTe::moCTe) {
                const std::string ficam = TitulosQueFicamDoCancelado(chave);
                if (!ficam.empty()) Caixa(ficam, TTipoMensagem::Aviso);
            }
            // The event is printed from what the server now holds, not from memory. The authorised
            // XML must be copied to xmlAut before the second search, which replaces the table's
            // contents with the event.
            buscaXML("BuscaXML_Autorizado", ACTe_Id);
            if (!xmlEncontrado()) {
                Caixa("Arquivo XML do Conhecimento não encontrado.", TTipoMensagem::Aviso);
                return;
            }
            const std::string xmlAut = Trim(Txt(*FDMemTableXMLGravado, "ARQ_XML"));
            buscaXML("BuscaXML_Cancelado", ACTe_Id);
            if (!xmlEncontrado()) {
                Caixa("Arquivo XML do Evento não encontrado.", TTipoMensagem::Aviso);
                return;
            }
            const std::string xmlEv = Trim(Txt(*FDMemTableXMLGravado, "ARQ_XML"));
            // Both lists are emptied first, so the print holds just this CT-e and this event. From
            // here on ret and inf must not be used.
            FiscCTe().Conhecimentos().Clear();
            FiscCTe().EventoCTe().Evento.Clear();
            FiscCTe().Conhecimentos().LoadFromString(xmlAut);
            FiscCTe().EventoCTe().LerXMLFromString(xmlEv);
            FiscCTe().ImprimirEvento();
        } catch (const std::exception& e) {
            ExibeAvisoEspera("");
            Caixa(std::string("Falha ao transmitir o Evento de Cancelamento.\r\r") + e.what(), TTipoMensagem::Erro);
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
    ExibeAvisoEspera("");
}

// ---------------------------------------------------------------- model

Conhecimento* TfDmDocumentoCTe::montaDocumento(const std::string& aviso,
                                               const std::function<bool(Conhecimento&)>& gera,
                                               const std::function<bool()>& prepara)
{
    // Returns the document filled by gera, or null when prepara or gera refuses or an error
    // occurs; emite then transmits nothing and gives the number back. The pointer belongs to the
    // component's list and is valid only until that list is cleared, so the caller must neither
    // delete nor keep it.
    try {
        ExibeAvisoEspera(aviso);
        if (prepara && !prepara()) {
            ExibeAvisoEspera("");
            return nullptr;
        }
        // The list must hold only the new document, as GerarCTe works on the list and transmite
        // later takes its first item.
        FiscCTe().Conhecimentos().Clear();
        Conhecimento* doc = FiscCTe().Conhecimentos().Add();
        Conhecimento* r = nullptr;
        if (gera(*doc)) {
            r = doc;
            FiscCTe().Conhecimentos().GerarCTe();
        }
        ExibeAvisoEspera("");
        return r;
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Falha na emissão.", e);
        return nullptr;
    }
}

// ---------------------------------------------------------------- e-mail

void TfDmDocumentoCTe::enviaEmail(int ACTe_Id, const std::function<void(TfForEnvioEmail&)>& preenche)
{
    try {
        // Every file of the message is made in a private folder of its own,
        // emptied and removed whatever happens.
        PastaPrivada pasta(PastaTempEmail());
        // Passing the folder makes the PDFs go there instead of the company's folder of the month.
        // configura also resets the DACTE's cancelled mark, so Cancelada is set after it, further
        // down.
        if (!configura(pasta.caminho().string(), false))
            return;
        ExibeAvisoEspera("Buscando dados do Conhecimento");
        std::string nomeCTe, xmlCTe, xmlEvento;
        buscaXML("BuscaXML_Autorizado", ACTe_Id);
        // Read between the two searches, while the table still holds the authorised record; the
        // next buscaXML overwrites it.
        const bool cancelado = RegistroCancelado(*FDMemTableXMLGravado);
        if (xmlEncontrado()) {
            nomeCTe = Trim(Txt(*FDMemTableXMLGravado, "ARQ_NOME"));
            if (nomeCTe.empty())
                nomeCTe = Trim(Txt(*FDMemTableXMLGravado, "CHAVE_ACESSO"));
            xmlCTe = Trim(Txt(*FDMemTableXMLGravado, "ARQ_XML"));
        }
        buscaXML("BuscaXML_Cancelado", ACTe_Id);
        if (xmlEncontrado())
            xmlEvento = Trim(Txt(*FDMemTableXMLGravado, "ARQ_XML"));
        // One of the two is enough: a document without a stored event goes alone, and so does an
        // event whose CT-e XML was not found. Only when both are missing is there nothing to send.
        if (xmlCTe.empty() && xmlEvento.empty()) {
            ExibeAvisoEspera("");
            Caixa("Arquivo XML do Evento não encontrado.", TTipoMensagem::Aviso);
            return;
        }
        const auto config = Fontes().ConfigEmail();
        TfForEnvioEmail form(config.value_or(TConfigEmail{}));
        form.LimpaCampos();
        preenche(form);
        FiscCTe().Conhecimentos().Clear();
        FiscCTe().EventoCTe().Evento.Clear();
        DACTE().Cancelada = cancelado;
        // The cancellation's own protocol and time in the DACTE's protocol box.
        DACTE().ProtocoloCancelamento = cancelado ? ProtocoloDoEvento(xmlEvento) : std::string();
        // The form receives the XML texts and two functions that turn them into PDFs through the
        // component. completaImpressao runs after the XML is loaded and before printing, as it
        // works on the loaded document. The second function returns the event's Id to the form.
        form.Anexa(pasta.caminho(),
                   {nomeCTe, xmlCTe, xmlEvento, doc_.sufixoEventoEmail,
                    [this, ACTe_Id](const std::string& xml) {
                        FiscCTe().Conhecimentos().LoadFromString(xml);
                        completaImpressao(*FiscCTe().Conhecimentos().Items(0), ACTe_Id);
                        FiscCTe().Conhecimentos().Items(0)->ImprimirPDF();
                    },
                    [this](const std::string& xml) {
                        FiscCTe().EventoCTe().LerXMLFromString(xml);
                        FiscCTe().ImprimirEventoPDF();
                        return FiscCTe().EventoCTe().Evento.Items(0).InfEvento.Id;
                    }});
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(form);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Erro ao Transmitir Email. ", e);
    }
}

// ---------------------------------------------------------------- the module

TfDmDocumentoCTe::TfDmDocumentoCTe(TDocumentoCTe documento) : doc_(std::move(documento))
{
    FDMemTableXMLGravado = NovaTabela("FDMemTableDA" + doc_.prefixo);
    fiscCTe_ = std::make_unique<TFiscCTe>();
    dacte_ = std::make_unique<TFiscCTeDACTEFR>();
    // The component gets only a plain pointer to the printer, which dacte_ owns. The destructor
    // takes it back first, so that no dangling pointer remains, whichever of the two members is
    // destroyed first.
    fiscCTe_->SetDACTE(dacte_.get());
}

TfDmDocumentoCTe::~TfDmDocumentoCTe()
{
    if (fiscCTe_)
        fiscCTe_->SetDACTE(nullptr);
}

// A source set from outside wins. Otherwise the one that reads from the server is created on first
// use and kept for the life of the module.
TFontesCTe& TfDmDocumentoCTe::Fontes()
{
    if (fontes_)
        return *fontes_;
    if (!fontesServidor_)
        fontesServidor_ = std::make_unique<TFontesCTeServidor>();
    return *fontesServidor_;
}

std::filesystem::path TfDmDocumentoCTe::PastaTempEmail() const { return ExeDiretorio / "XML" / "Temp"; }

// ---------------------------------------------------------------- component and certificate


bool TfDmDocumentoCTe::configura(const std::string& PathPdf, bool versaoAnterior)
{
    try {
        TConfigFiscCTe cfg;
        if (!(LeConfigFiscal ? LeConfigFiscal(cfg) : LeConfigFiscalPadrao(cfg)))
            return false;
        Dataset* emp = Fontes().Empresa();
        if (!emp)
            throw std::runtime_error("Empresa selecionada não encontrada.");
        if (cfg.UF.empty())
            cfg.UF = Txt(*emp, "E_UF");
        fisc::DefinirPastaPrograma(ExeDiretorio);
        auto& c = fiscCTe_->Configuracoes();
        c.Geral().SetModeloDF(doc_.modelo);
        c.Geral().SetVersaoDF(versaoAnterior ? TVersaoCTe::ve300 : TVersaoCTe::ve400);
        // Comes before the emission type is chosen, because AutorizadorContingencia receives the
        // state code derived from this UF.
        c.WebServices().SetUF(cfg.UF);
        const auto amb = Fontes().AmbienteConfigurado();
        c.WebServices().SetAmbiente(amb && *amb == "Produção" ? TdfeTipoAmbiente::taProducao
                                                              : TdfeTipoAmbiente::taHomologacao);
        c.WebServices().TimeZoneConf.SetModoDeteccao(fisc::TTimeZoneModoDeteccao::tzPCN);
        // The writers put the offset of the state after every time (the
        // documents' and the events' alike), whatever the computer's zone.
        fisc::DefinirTimeZoneConfProcesso(c.WebServices().TimeZoneConf);
        // Contingency (only with a configuration row, as the document's own
        // emission type): the state's virtual authority takes the document.
        c.Geral().SetFormaEmissao(amb && EmissaoContingencia ? AutorizadorContingencia(c.WebServices().UFCodigo())
                                                            : TdfeTipoEmissao::teNormal);
        // A schema folder already set is kept as long as it exists; the program's own folder is
        // only the fallback.
        if (c.Arquivos().PathSchemas().empty() || !std::filesystem::exists(c.Arquivos().PathSchemas()))
            c.Arquivos().SetPathSchemas(PastaSchemas().string());
        const auto xml = ExeDiretorio / "XML";
        AjustaComponenteFiscal(c, xml);
        c.Arquivos().EmissaoPathCTe = true;
        c.Arquivos().SalvarApenasCTeProcessados = true;
        c.Arquivos().PathCTe = (xml / "Conhecimentos").string();
        c.Arquivos().PathEvento = (xml / "Eventos").string();
        c.Arquivos().PathInu = (xml / "Inutilizadas").string();
        AplicaCertificadoFiscal(c, cfg);
        c.WebServices().Params.clear();
        fiscCTe_->LerParamsIni(false);

        auto& d = *dacte_;
        d.FastFile = ModeloImpressao(doc_.relatorio).string();
        d.FastFileEvento = ModeloImpressao("DACTE_EVENTOS.json").string();
        d.FastFileInutilizacao = ModeloImpressao("DACTE_INUTILIZACAO.json").string();
        d.MargemInferior = 2;
        d.MargemSuperior = 2;
        d.MargemEsquerda = 6;
        d.MargemDireita = 2;
        d.Cancelada = false;   // a reprint of a cancelled document sets it
        d.ProtocoloCancelamento.clear();
        // The company's CT-e folder of the month unless the caller names one.
        d.SetPathPDF(Trim(PathPdf).empty()
                         ? c.Arquivos().GetPathCTe(trandor::DateTime::now(), Txt(*emp, "CNPJ"), "",
                                                   doc_.modelo == TModeloCTe::moCTeOS ? 67 : 57)
                         : PathPdf);
        d.Sistema = "Trandor";
        d.Site = Txt(*emp, "SITE");
        d.Usuario = "Usuário: " + OperadorNome;
        return true;
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível configurar os dados de configuração para emissao do " + doc_.siglaConfig +
                          ". \rEntre em contato com a Quorvel Sistemas.",
                      &e);
        return false;
    }
}

// An expired certificate stops before anything is signed; one that expires
// within 15 days warns and the send goes on.
bool TfDmDocumentoCTe::carregaCertificado()
{
    return ConfereCertificadoEmpresa(fiscCTe_->SSL());
}

// ---------------------------------------------------------------- records on the server

bool TfDmDocumentoCTe::buscaXML(const std::string& recurso, int id)
{
    try {
        // Closed and emptied before the request, so that a failed or empty search cannot leave the
        // previous document's data to be taken for this one.
        FDMemTableXMLGravado->close();
        FDMemTableXMLGravado->clearFields();
        const TRespostaRest r = EnviaRequisicao(
            "GET", URLServidor + doc_.classe + "/" + recurso + "/" + std::to_string(EmpresaId) + "/" + std::to_string(id),
            "", RestUsuario, RestSenha);
        ExigeResposta(r);
        if (r.corpo.empty())
            return true;
        FDMemTableXMLGravado->disableControls();
        try {
            platform::dataset::fromJson(*FDMemTableXMLGravado, r.corpo);
        } catch (...) {
            // The controls are enabled again before the error goes on, to balance disableControls;
            // otherwise the bound screens would stay frozen after a reply that cannot be read.
            FDMemTableXMLGravado->enableControls();
            throw;
        }
        FDMemTableXMLGravado->enableControls();
        FDMemTableXMLGravado->first();
        return true;
    } catch (const std::exception& e) {
        TrataErro("Não foi possível localizar os dados do connhecimento. \rEntre em contato com a Quorvel Sistemas.", e);
        return false;
    }
}

bool TfDmDocumentoCTe::xmlEncontrado()
{
    Dataset& d = *FDMemTableXMLGravado;
    // A row alone is not enough, because the server's empty answer can arrive as a row with number
    // 0. The first test keeps the others from reading a closed table.
    return d.active() && d.recordCount() > 0 && Int(d, "NUMERO") > 0;
}

bool TfDmDocumentoCTe::excluiDetalhe(const std::string& metodo, Dataset& tabela, const std::string& chave, int id)
{
    try {
        // Removes the row only from the table in memory. An id that is not there is no error, and
        // the result is still true.
        if (tabela.active() && tabela.locate({chave}, {platform::dataset::Value(int64_t{id})})) {
            tabela.deleteRow();
            if (DbState == dbsEditando)
                exclusoes_.Anota(metodo.substr(metodo.find('_') + 1), id);
        }
        return true;
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
        return false;
    }
}

void TfDmDocumentoCTe::clonar(const std::string& metodo, const std::string& mensagem, int id)
{
    try {
        // A refusal and a failed call show the same message, the latter with the error's text
        // added. Nothing is returned, so the caller cannot tell whether the copy was made.
        if (!ComoBool(fClientModule->GetProxy(doc_.classe)->Chama(metodo, {std::to_string(EmpresaId), std::to_string(id)})))
            Caixa(mensagem, TTipoMensagem::Erro);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        Caixa(mensagem + "\r\r" + e.what(), TTipoMensagem::Erro);
    }
}

bool TfDmDocumentoCTe::VerificaUltimaNum()
{
    return ComoBool(fClientModule->GetProxy(doc_.classeNum)->Chama(numProxy("VerificaUltimaNum"), {std::to_string(EmpresaId)}));
}

bool TfDmDocumentoCTe::GravaNum_Disponivel(int ANumero)
{
    return ComoBool(fClientModule->GetProxy(doc_.classeNum)
                        ->Chama(numProxy("GravaNum_Disponivel"), {std::to_string(EmpresaId), std::to_string(ANumero)}));
}

} // namespace trandor::client
