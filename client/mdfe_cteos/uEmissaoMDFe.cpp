// Emission, transmission (normal and contingency), cancellation, closing,
// prints, e-mail and import of an MDF-e (TfDmMDFe).
//
// A number the authority may have used is never given back to the pool:
// only a manifest that never reached the authority, or that the authority
// says it does not have (217), releases it. The key and signed text are
// recorded on the server before the send ("Consultar" asks about them
// later). After a failed send the authority is asked by access key before
// anything else (100 and 150 are authorised); a denial keeps the number as
// denied ("G"); a number held under another key (539) is marked used by it.
// The authorised XML and the event XML are written to the company's local
// XML folder before the server is told; a store the server refused is said
// plainly and kept on disk until it is stored (TGravacoesPendentes).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uErrosSchema.h"
#include "client/cte/uForEditEmissao.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditEncerramentoMDFe.h"
#include "client/shell/uAguardar.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/FiscMDFeWebServices.h"
#include "fiscal/print/FiscMDFeDAMDFEFR.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace trandor::client {

using namespace fisc;
using namespace fisc::mdfe;
using cte_campos::Int;
using cte_campos::Trim;
using cte_campos::Txt;

namespace {

// These texts are shared by several methods. The "\r" inside messages is the line break used for
// the message boxes, and kContingencia is also sent to the server as the reason text of a manifest
// that waits in contingency.
const char* kNaoEnviou = "O sistema não foi capaz de enviar o MDF-e para a Secretaria da Fazenda.";
const char* kFalhaXml = "Falha ao transmitir XML para a SEFAZ.";
const char* kFalhaEmissao = "Falha na emissão. MDF-e não emitido.";
const char* kSemConfig =
    "Não foi possível configurar os dados de configuração para emissao do MDFe. \rEntre em contato com a Quorvel "
    "Sistemas.";
const char* kContingencia = "Emitido em Modo Contingência";

std::string Num(int v) { return std::to_string(v); }

// The event file's name: type, key digits, two-digit sequence.
std::string NomeEvento(const char* tipo, const std::string& chave, int seq)
{
    // A sequence of zero or less counts as 1. Type "110112" with sequence 0 gives "110112", the
    // key's digits, then "01" and the suffix; sequence 12 gives "12". The buffer has room for any
    // int.
    char s[16];
    std::snprintf(s, sizeof s, "%02d", seq > 0 ? seq : 1);
    return tipo + Trim(SoNumeros(chave)) + s + "-procEventoMDFe.xml";
}

// A file as the server's uploads take it: its bytes as decimal numbers, the
// count and the plain name.
nlohmann::json ArquivoParaJSON(const std::string& bytes, const std::string& nome)
{
    // The bytes of "AB" become the text "65, 66", followed by the count 2 and the file name
    // without its folder. The loop variable is unsigned so that bytes above 127, as in accented
    // UTF-8 letters, don't come out negative.
    std::string t;
    for (unsigned char c : bytes)
        t += (t.empty() ? "" : ", ") + std::to_string(c);
    return nlohmann::json::array({t, bytes.size(), std::filesystem::path(nome).filename().string()});
}

std::string Le(const std::filesystem::path& p)
{
    // Binary mode keeps line ends and encoding exactly as stored, which matters for signed XML. A
    // file that can't be opened yields an empty string, not an exception.
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace

// ---------------------------------------------------------------- emission

bool TfDmMDFe::poeDisp(int AMDFe_Id)
{
    try {
        // Asks the server to make the manifest's number available again. A failure is shown and
        // returned as false, never thrown, which lets EmitirMDFe call this from inside its own
        // catch block.
        return ComoBool(fClientModule->GetProxy("TfSMMDFeNum")->Chama("PoeDisp", {Num(EmpresaId), Num(AMDFe_Id)}));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível devolver o número do MDF-e.", e);
        return false;
    }
}

// Reserves a number, shows the dialog, then builds and transmits the manifest. The number goes
// back to the pool when the clerk gives up or the emission fails, unless numeroUsado_ says the
// authority may hold it. A manifest already waiting in contingency keeps its number and skips the
// reservation.
void TfDmMDFe::EmitirMDFe(int AMDFe_Id)
{
    // The member outlives one emission, so a true left by an earlier manifest would keep this
    // one's number from being released. TransmitirMDFe sets it just before the send.
    numeroUsado_ = false;
    bool reservou = false;
    try {
        ExibeAvisoEspera("Aguarde - Carregando Informações do Registro Selecionado");
        ConsultarMDFe_Detalhes(AMDFe_Id);
        // "P" is the letter TransmitirMDFe stores for a manifest signed in contingency. Such a
        // manifest already has its number, key and signed XML, so it is only sent, not built
        // again.
        const bool contingencia = Txt(*FDMemTableMDFe, "C_STATUS") == "P";
        if (!contingencia) {
            // A reservation that failed released nothing: there is nothing to
            // give back. The number may be this manifest's already (the
            // answer of an earlier reservation was lost): its own row tells.
            if (!ComoBool(fClientModule->GetProxy("TfSMMDFeNum")->Chama("GetNumero", {Num(EmpresaId), Num(AMDFe_Id)}))) {
                ExibeAvisoEspera("");
                if (!RetomaNumeroReservado("MDF-e", "TfSMMDFeNum", "MDFe_BuscaXML_Enviado", AMDFe_Id)) {
                    EmissaoContingencia = false;
                    return;
                }
            }
            // From here on an exception must release the number; before this point there is
            // nothing of this emission to release, which is what the catch block tests.
            reservou = true;
            // Loaded again because the reservation changed the record on the server: the dialog
            // below shows NUMERO_MDFE, and the document is built from these tables.
            ConsultarMDFe(EmpresaId, 0, 0, 0);
            ConsultarMDFe_Detalhes(AMDFe_Id);
        }
        TfForEditEmissao dialogo;
        dialogo.setWindowTitle("Emissão de Manifesto de Documentos Fiscais Eletronicos");
        dialogo.edNum->setValue(static_cast<int>(Int(*FDMemTableMDFe, "NUMERO_MDFE")));
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(dialogo);
        // No branch here calls poeDisp, whether the send fails or the dialog is closed: the number
        // is already part of a signed key.
        if (contingencia) {
            if (dialogo.Acao == acaoCteEmitir && TransmitirMDFeContingencia(AMDFe_Id))
                Caixa("MDF-e emitido com sucesso!", TTipoMensagem::Informacao);
            else
                Caixa(kFalhaEmissao, TTipoMensagem::Erro);
        } else if (dialogo.Acao == acaoCteEmitir) {
            // Set before the document is built and transmitted, since TransmitirMDFe reads it to
            // choose between sending and storing. It is cleared on every way out after this, so
            // the next emission starts in normal mode.
            EmissaoContingencia = dialogo.Contingencia;
            Manifesto* doc = MontarMDFe();
            if (doc && TransmitirMDFe(*doc, AMDFe_Id)) {
                Caixa("MDF-e emitido com sucesso!", TTipoMensagem::Informacao);
            } else {
                // A null document, a "no" to a question or a validation error leaves numeroUsado_
                // false, and the number is released. After a send it is released only if the
                // authority answered that it has no such key.
                if (!numeroUsado_)
                    poeDisp(AMDFe_Id);
                Caixa(kFalhaEmissao, TTipoMensagem::Erro);
            }
        } else {
            poeDisp(AMDFe_Id);
        }
        EmissaoContingencia = false;
    } catch (const std::exception& e) {
        EmissaoContingencia = false;
        ExibeAvisoEspera("");
        // Both tests are needed: reservou rules out the contingency path and failures before the
        // reservation, numeroUsado_ rules out a number the authority may know.
        if (reservou && !numeroUsado_)
            poeDisp(AMDFe_Id);
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

std::filesystem::path TfDmMDFe::pastaDocumento(const TMDFe& m)
{
    // The folder depends on the document's own emission date and issuer, not on today's date, so a
    // manifest stored days later still lands in the same place.
    return FiscMDFe().Configuracoes().Arquivos().GetPathMDFe(m.Ide.dhEmi.Valor, m.emit.CNPJCPF);
}

std::filesystem::path TfDmMDFe::pastaEventos(TdfeTpEvento tipo)
{
    // When the company can't be loaded the folder is asked for with an empty CNPJ, so that the
    // event's XML can still be written.
    Dataset* emp = Fontes().Empresa();
    return FiscMDFe().Configuracoes().Arquivos().GetPathEvento(tipo, emp ? Txt(*emp, "CNPJ") : std::string());
}

void TfDmMDFe::guardaXMLLocal(const std::filesystem::path& pasta, const std::string& nome, const std::string& xml)
{
    GravaArquivoEm(pasta, nome, xml);
}

bool TfDmMDFe::gravaXMLServidor(const std::string& metodo, int AMDFe_Id, const std::vector<std::string>& args,
                                const std::string& oque)
{
    // The key is taken by position, so callers must keep the order of args: letter, reason, key,
    // XML, file name, receipt, protocol, then letter and reason again. The key then appears in the
    // description of the pending store and in the question to the user.
    const std::string chave = args.size() > 2 ? args[2] : std::string();
    // The request is handed to the pending-store object whole, with method, ids and texts, so it
    // can be repeated without the document. The callback shows the reason for the failure and
    // returns whether the user wants another try.
    return pendentes_.Grava({"TfSMMDFeNum", metodo, {Num(EmpresaId), Num(AMDFe_Id)}, args,
                             oque + (chave.empty() ? std::string() : " (chave " + chave + ")")},
                            [&](const std::string& motivo) {
                                ExibeAvisoEspera("");
                                return Pergunta(oque + ", mas não foi possível gravá-lo no servidor.\r\rChave de "
                                                       "Acesso : " +
                                                chave + "\rO XML foi guardado em " + (ExeDiretorio / "XML").string() +
                                                ".\r\r" + motivo + "\r\rDeseja tentar gravar novamente?");
                            });
}

bool TfDmMDFe::RepeteGravacaoPendente() { return pendentes_.Repete(); }

void TfDmMDFe::ofereceEmail(int AMDFe_Id)
{
    // The configuration is tested first, so a company without e-mail settings isn't asked a
    // question that would lead nowhere.
    if (Fontes().ConfigEmail() && Pergunta("Deseja Transmitir por Email?"))
        TransmiteEmail(AMDFe_Id);
}

// The DAMDFE of the component's documents: a print that fails is told, the
// emission stays done.
void TfDmMDFe::imprimeDocumentos()
{
    try {
        fiscMDFe_->Manifestos().Imprimir();
    } catch (const std::exception& e) {
        TrataErro("Não foi possível imprimir o DAMDFE.", e);
    }
}

// An authorisation learnt by consulting: stored with "-procMDFe.xml", no
// receipt, the consultation's key and protocol.
bool TfDmMDFe::armazenaConsultado(Manifesto& documento, int AMDFe_Id, const std::string& chave,
                                  const std::string& metodo, const std::string& info)
{
    // Reached from consultaAposFalha and ConsultaSefaz. It reads the answer still held in the
    // consultation object, so no other consultation may run between the query and this call.
    auto& c = *FiscMDFe().WebServices().Consulta;
    SalvaXMLTemp(c.RetWS());
    const std::string nome = Trim(chave) + "-procMDFe.xml";
    const std::string xml = documento.XMLOriginal();
    guardaXMLLocal(pastaDocumento(documento.MDFe()), nome, xml);
    // The authority's key is preferred; the key that was asked about serves when the answer
    // carries none. The file name keeps the asked key in both cases.
    const std::string k = c.MDFeChave().empty() ? chave : c.MDFeChave();
    // The local file is already written at this point. If the server doesn't take the XML, the
    // method ends with false, without the success message, the print or the e-mail offer.
    if (!gravaXMLServidor(metodo, AMDFe_Id, {"A", c.xMotivo, k, xml, nome, "", c.Protocolo, "A", c.xMotivo, ""},
                          "O MDF-e foi autorizado pela SEFAZ"))
        return false;
    Caixa(info + "\r\rChave de Acesso : " + k + "\r" + "Protocolo : " + c.Protocolo, TTipoMensagem::Informacao);
    imprimeDocumentos();
    ofereceEmail(AMDFe_Id);
    return true;
}

// A denial: the number stays with the manifest as denied ("G"), never to
// be emitted again.
void TfDmMDFe::armazenaDenegado(Manifesto& documento, int AMDFe_Id, const std::string& metodo, int cStat,
                                const std::string& motivo, const std::string& protocolo)
{
    const auto& m = documento.MDFe();
    // The document's Id is the access key with "MDFe" in front, so removing that prefix gives the
    // key itself.
    const std::string chave = Trim(TiraPrimeiro(m.infMDFe.Id, "MDFe"));
    const std::string nome = chave + "-den.xml";
    guardaXMLLocal(pastaDocumento(m), nome, documento.XMLOriginal());
    const std::string texto = std::to_string(cStat) + " - " + motivo;
    // The store runs while the arguments are evaluated, that is before the notice appears, and its
    // result tells the notice whether the denial reached the server.
    AvisaDenegado("MDF-e", texto, m.Ide.nMDF,
                  gravaXMLServidor(metodo, AMDFe_Id,
                                   {"G", texto, chave, documento.XMLOriginal(), nome, "", protocolo, "G", texto, ""},
                                   "O uso do MDF-e foi denegado pela SEFAZ"));
}

// Refusal 539: the authority holds this number under another key; the
// number is marked used by that key and leaves the manifest, whose next
// emission takes a new number.
void TfDmMDFe::armazenaDuplicado(int AMDFe_Id, const std::string& chavePropria, const std::string& motivo)
{
    // The shared routine gets two callbacks: one asks the authority about the other key, the
    // second stores the outcome through this class's own method. The server call has its own name
    // because the number goes to another key instead of being authorised.
    RegistraNumeroDuplicado(
        "MDF-e", chavePropria, motivo,
        [this](const std::string& outra) {
            auto& c = *FiscMDFe().WebServices().Consulta;
            try {
                ExecutaEmSegundoPlano([&] {
                    // This empties the list the refused document belongs to, so a caller must not
                    // touch its document reference after armazenaDuplicado. trataRecusa extracts
                    // the key and copies the reason beforehand and returns at once.
                    FiscMDFe().Manifestos().Clear();
                    c.Clear();
                    c.SetMDFeChave(outra);
                    c.Executar();
                });
            } catch (const std::exception&) {
            }
            // Built also after an exception, from whatever the consultation holds by then; status
            // 0 is treated in this unit as no answer.
            return TRespostaChave{c.cStat, TFiscMDFe::cStatCancelado(c.cStat), c.xMotivo, c.RetWS(), c.Protocolo};
        },
        [&](const std::vector<std::string>& args, const std::string& oque) {
            return gravaXMLServidor("MDFe_GravaXML_Duplicado", AMDFe_Id, args, oque);
        });
}

// After a send that failed or gave no answer: the authority is asked by key.
// Authorised (100 or 150) is stored as such with "-procMDFe.xml"; denied is
// kept as denied; only "not on file" frees the number; anything else keeps
// it reserved.
bool TfDmMDFe::consultaAposFalha(Manifesto& documento, int AMDFe_Id, const std::string& chave,
                                 const std::string& metodo, const std::string& erroEnvio, bool jaConsultado)
{
    auto& c = *FiscMDFe().WebServices().Consulta;
    // When the component already consulted during the send, its answer is used as it is and the
    // authority isn't asked twice.
    bool consultou = jaConsultado;
    std::string erroConsulta;
    if (!jaConsultado) {
        try {
            ExecutaEmSegundoPlano([&] {
                c.Clear();
                c.SetMDFeChave(chave);
                c.Executar();
                consultou = true;
            });
        } catch (const std::exception& e) {
            erroConsulta = e.what();
            // An exception can come after the authority has answered, for example while the reply
            // is being processed. A status other than 0 proves there was an answer, and it is used
            // despite the error.
            consultou = c.cStat != 0;
        }
    }
    ExibeAvisoEspera("");
    // Without an answer the situation is undefined, which below means the number stays reserved. A
    // network failure must never look like "not on file".
    const auto situacao = consultou ? SituacaoNumero(c.cStat) : TSituacaoNumero::Indefinida;
    if (situacao == TSituacaoNumero::Autorizado)
        return armazenaConsultado(documento, AMDFe_Id, chave, metodo, "MDF-e emitido com sucesso!");
    if (situacao == TSituacaoNumero::Denegado) {
        armazenaDenegado(documento, AMDFe_Id, metodo, c.cStat, c.xMotivo, c.Protocolo);
        return false;
    }
    // The flag can only go from true to false here. Answer 217 clears it, and EmitirMDFe then
    // releases the number; a timeout or any other status leaves it true and the number stays with
    // the manifest.
    numeroUsado_ = numeroUsado_ && situacao != TSituacaoNumero::NaoConsta;
    std::string texto = kNaoEnviou;
    if (!erroEnvio.empty())
        texto += "\r\rErro:" + erroEnvio;
    // The note that the number was kept is left out when the authority doesn't have the document,
    // since in that case it isn't kept on the authority's account.
    if (situacao != TSituacaoNumero::NaoConsta)
        texto += TextoNumeroMantido("MDF-e", consultou, c.cStat, c.xMotivo, erroConsulta);
    Caixa(texto, TTipoMensagem::Erro);
    return false;
}

// Sends the document (synchronously, or as a batch with receipt polling)
// on the worker thread. True when the send itself authorised it; an
// authorisation the component found by consulting after a send without an
// answer sets porConsulta instead.
bool TfDmMDFe::envia(Manifesto& documento, bool sincrono, std::string& erroEnvio, bool& porConsulta, bool& enviado)
{
    auto& ws = FiscMDFe().WebServices();
    enviado = false;
    // Must come before the send: a status other than 0 found afterwards then belongs to a
    // consultation made during this send, which is how porConsulta is worked out.
    ws.Consulta->Clear();
    try {
        ExecutaEmSegundoPlano([&] { enviado = FiscMDFe().Enviar(documento.MDFe().Ide.nMDF, false, sincrono); });
    } catch (const std::exception& e) {
        // The error is handed back rather than thrown on, because a failed send doesn't prove that
        // the document never arrived. The callers go on to examine the answer and ask by key.
        erroEnvio = e.what();
    }
    porConsulta = ws.Consulta->cStat != 0;
    // Three conditions: the send reported success, the document carries its confirmation, and that
    // confirmation didn't come from a consultation. In the last case the protocol sits in the
    // consultation object, not in the send's answer.
    return enviado && documento.Confirmado() && !porConsulta;
}

// What the authority answered to the send itself (the protocol's status,
// else the answer's), and what that means for the number: a denial is
// kept, a duplicate number is marked used; true when one of them was.
bool TfDmMDFe::trataRecusa(Manifesto& documento, int AMDFe_Id, const std::string& metodo, bool porConsulta)
{
    // After a consultation by the component, its status outranks the send's, and consultaAposFalha
    // interprets it.
    if (porConsulta)
        return false;
    auto& ws = FiscMDFe().WebServices();
    const auto& p = documento.MDFe().procMDFe;
    const bool doDocumento = p.cStat != 0;
    // The most specific status wins: the document's protocol, then the batch result, then the
    // reply to the send. With 0 in the first two and 539 in the reply, the number is treated as
    // duplicate. The reason below follows the same order so that it matches the status.
    const int cStat = doDocumento ? p.cStat : ws.Retorno->cStat != 0 ? ws.Retorno->cStat : ws.Enviar->cStat;
    const std::string motivo = doDocumento ? p.xMotivo : ws.Retorno->cStat != 0 ? ws.Retorno->xMotivo : ws.Enviar->xMotivo;
    switch (SituacaoNumero(cStat)) {
    case TSituacaoNumero::Denegado:
        armazenaDenegado(documento, AMDFe_Id, metodo, cStat, motivo, doDocumento ? p.nProt : ws.Enviar->Protocolo);
        return true;
    case TSituacaoNumero::Duplicado:
        // The key is worked out here, before the call, because the document list is emptied during
        // it.
        armazenaDuplicado(AMDFe_Id, Trim(TiraPrimeiro(documento.MDFe().infMDFe.Id, "MDFe")), motivo);
        return true;
    default: return false;
    }
}

// Signs, validates and sends a manifest, or only stores it signed when in contingency. Every exit
// before the send leaves numeroUsado_ false, so EmitirMDFe releases the number. After the send,
// the refusal handling and then the consultation by key decide what happens to it.
bool TfDmMDFe::TransmitirMDFe(Manifesto& documento, int AMDFe_Id)
{
    if (!ConfigFISC_MDFe("")) {
        TrataErro("Não foi possível carregar as configuracões do MDF-e");
        return false;
    }
    // Contingency also needs a configured environment; without one the flag is ignored and the
    // manifest takes the normal path.
    const bool contingencia = EmissaoContingencia && Fontes().AmbienteConfigurado().has_value();
    try {
        if (Pergunta(contingencia ? "Deseja visualizar o DAMDFe em modo de contingência?"
                                  : "Deseja Visualizar o DAMDFe antes de transmitir?"))
            fiscMDFe_->Manifestos().Imprimir();
        // Refusing here ends the emission without an error message of its own; nothing has been
        // signed or registered yet.
        if (!Pergunta(contingencia ? "Deseja emitir o MDF-e em modo de contingência?"
                                   : "Deseja Transmitir o MDF-e para a SEFAZ?"))
            return false;
        // Loaded before the work goes to the second thread, as signing there depends on it.
        if (!LoadCertificado_MDFe()) {
            ExibeAvisoEspera("");
            Caixa(kNaoEnviou, TTipoMensagem::Erro);
            return false;
        }
        ExibeAvisoEspera("Transmitindo Documento Eletrônico para a SEFAZ");
        bool valido = true, regras = true;
        std::string erroValidacao, erroRegras;
        ExecutaEmSegundoPlano([&] {
            // The order matters: validation sees the signed text, the same one that will be sent,
            // and the business rules run only on a document the schema accepted.
            fiscMDFe_->Assinar(documento);
            try {
                fiscMDFe_->Validar(documento);
            } catch (const std::exception& e) {
                // The schema error is carried out in variables instead of being thrown, so that it
                // can be translated into screen fields below. Other exceptions, such as a signing
                // failure, reach the general catch.
                valido = false;
                erroValidacao = e.what();
                return;
            }
            regras = fiscMDFe_->ValidarRegrasdeNegocios(documento, erroRegras);
        });
        if (!valido) {
            ExibeAvisoEspera("");
            // Which field of which tab, in the clerk's words.
            Caixa(std::string(kFalhaXml) + "\r\r" + ErrosSchemaParaUsuario(erroValidacao, TTelaDocumento::MDFe, "MDF-e"),
                  TTipoMensagem::Erro);
            return false;
        }
        if (!regras) {
            ExibeAvisoEspera("");
            Caixa(std::string(kFalhaXml) + "\r\r" + erroRegras, TTipoMensagem::Erro);
            return false;
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro(kFalhaXml, e);
        return false;
    }

    // Read after signing, from the document that will really be sent; the key names the file and
    // is what any later consultation asks about.
    const std::string chave = Trim(TiraPrimeiro(documento.MDFe().infMDFe.Id, "MDFe"));
    const std::string nome = chave + "-mdfe.xml";
    try {
        if (contingencia) {
            // Nothing is sent: the signed manifest waits with "P".
            guardaXMLLocal(pastaDocumento(documento.MDFe()), nome, documento.XMLOriginal());
            // Letter "P" with empty receipt and protocol, since no authority has answered yet. The
            // same server method is called again by TransmitirMDFeContingencia, then with letter
            // "A".
            if (!gravaXMLServidor("MDFe_GravaXML_Contingencia", AMDFe_Id,
                                  {"P", kContingencia, chave, documento.XMLOriginal(), nome, "", "", "P",
                                   kContingencia, ""},
                                  "O MDF-e emitido em contingência foi assinado")) {
                ExibeAvisoEspera("");
                Caixa(kNaoEnviou, TTipoMensagem::Erro);
                return false;
            }
            ExibeAvisoEspera("");
            Caixa("MDF-e emitido com sucesso!\r\rChave de Acesso : " + chave + "\r" + "MDF-e " + kContingencia,
                  TTipoMensagem::Informacao);
            imprimeDocumentos();
            return true;
        }
        // The key and the signed text go to the server before the authority
        // sees them, so any workstation can ask the authority about it later.
        try {
            // A false answer is turned into an exception, so a refusal and a failed call end the
            // same way: nothing is sent. numeroUsado_ is still false here, and the number can be
            // released.
            if (!ComoBool(fClientModule->GetProxy("TfSMMDFeNum")
                              ->ChamaComCorpo("MDFe_GravaXML_Enviado",
                                              nlohmann::json::array({chave, documento.XMLAssinado(), nome}),
                                              {Num(EmpresaId), Num(AMDFe_Id)})))
                throw std::runtime_error("O servidor recusou o registro do envio.");
        } catch (const std::exception& e) {
            ExibeAvisoEspera("");
            Caixa(std::string(kNaoEnviou) +
                      "\r\rO envio não pôde ser registrado no servidor e o documento não foi enviado.\r" + e.what(),
                  TTipoMensagem::Erro);
            return false;
        }
        auto& ws = FiscMDFe().WebServices();
        // From here on the authority may have the document.
        numeroUsado_ = true;
        std::string erroEnvio;
        bool porConsulta = false, enviado = false;
        // Sent synchronously, so receipt and protocol are taken from the Enviar object; the
        // contingency send works by batch and reads Retorno instead.
        if (envia(documento, true, erroEnvio, porConsulta, enviado)) {
            auto& r = *ws.Enviar;
            guardaXMLLocal(pastaDocumento(documento.MDFe()), nome, documento.XMLOriginal());
            // If the store isn't done the method returns false although the manifest is
            // authorised. numeroUsado_ is true by then, so EmitirMDFe doesn't release the number.
            if (!gravaXMLServidor("MDFe_GravaXML_Autorizado", AMDFe_Id,
                                  {"A", r.xMotivo, chave, documento.XMLOriginal(), nome, r.Recibo, r.Protocolo, "A",
                                   r.xMotivo},
                                  "O MDF-e foi autorizado pela SEFAZ")) {
                ExibeAvisoEspera("");
                return false;
            }
            ExibeAvisoEspera("");
            Caixa("MDF-e emitido com sucesso!\r\rChave de Acesso : " + chave + "\r" + "Protocolo : " + r.Protocolo,
                  TTipoMensagem::Informacao);
            imprimeDocumentos();
            ofereceEmail(AMDFe_Id);
            return true;
        }
        // A denial or duplicate given as the answer to the send is final and is dealt with first.
        // Only what remains unclear goes on to the consultation by key.
        if (trataRecusa(documento, AMDFe_Id, "MDFe_GravaXML_Autorizado", porConsulta))
            return false;
        return consultaAposFalha(documento, AMDFe_Id, chave, "MDFe_GravaXML_Autorizado", erroEnvio, porConsulta);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro(std::string(kNaoEnviou) + "\r\rErro:" + std::to_string(FiscMDFe().WebServices().Retorno->cStat) +
                      " " + FiscMDFe().WebServices().Retorno->xMotivo,
                  e);
        return false;
    }
}

bool TfDmMDFe::TransmitirMDFeContingencia(int AMDFe_Id)
{
    // Sends a manifest that was signed and stored earlier in contingency. It works on the stored
    // XML and doesn't sign again: a rebuilt or altered text would no longer match the signature
    // and key already recorded.
    if (!ConfigFISC_MDFe("")) {
        TrataErro("Não foi possível carregar as configuracões do MDF-e");
        return false;
    }
    try {
        ImprimeDamdfe(AMDFe_Id, true);
        // The fetch leaves its record in FDMemTableDAMDFe; a NUMERO of zero or less is how this
        // class recognises that no XML was found.
        if (Int(*FDMemTableDAMDFe, "NUMERO") <= 0) {
            Caixa("Arquivo XML de Manifesto não encontrado.", TTipoMensagem::Aviso);
            return false;
        }
        // The manifest is now sent through the normal service, so the component is taken out of
        // any contingency mode left in its configuration before the document is loaded.
        FiscMDFe().Configuracoes().Geral().SetFormaEmissao(TdfeTipoEmissao::teNormal);
        FiscMDFe().Manifestos().Clear();
        FiscMDFe().Manifestos().LoadFromString(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
        // Loading may end without a document and without an exception. Without this test, Items(0)
        // below would refer to nothing.
        if (FiscMDFe().Manifestos().Count() == 0)
            throw std::runtime_error("Arquivo XML de Manifesto inválido.");
        Manifesto& documento = FiscMDFe().Manifestos().Items(0);
        if (Pergunta("Deseja Visualizar o DAMDFe antes de transmitir?"))
            FiscMDFe().Manifestos().Imprimir();
        if (!Pergunta("Deseja Transmitir o MDF-e para a SEFAZ?"))
            return false;
        if (!LoadCertificado_MDFe()) {
            Caixa(kNaoEnviou, TTipoMensagem::Erro);
            return false;
        }
        ExibeAvisoEspera("Transmitindo Documento Eletrônico para a SEFAZ");
        const std::string chave = Trim(TiraPrimeiro(documento.MDFe().infMDFe.Id, "MDFe"));
        const std::string nome = chave + "-mdfe.xml";
        auto& ws = FiscMDFe().WebServices();
        std::string erroEnvio;
        bool porConsulta = false, enviado = false;
        // Sent as a batch with receipt polling, which is why the outcome is read from Retorno.
        if (envia(documento, false, erroEnvio, porConsulta, enviado)) {
            auto& r = *ws.Retorno;
            // Key and receipt fall back to values already known when the batch result leaves them
            // empty: the document's own key and the receipt returned by the send.
            const std::string k = r.ChaveMDFe.empty() ? chave : r.ChaveMDFe;
            const std::string recibo = r.Recibo.empty() ? ws.Enviar->Recibo : r.Recibo;
            guardaXMLLocal(pastaDocumento(documento.MDFe()), nome, documento.XMLOriginal());
            if (!gravaXMLServidor("MDFe_GravaXML_Contingencia", AMDFe_Id,
                                  {"A", r.xMotivo, k, documento.XMLOriginal(), nome, recibo, r.Protocolo, "A",
                                   r.xMotivo, ""},
                                  "O MDF-e foi autorizado pela SEFAZ")) {
                ExibeAvisoEspera("");
                Caixa(kNaoEnviou, TTipoMensagem::Erro);
                return false;
            }
            ExibeAvisoEspera("");
            Caixa("MDF-e emitido com sucesso!\r\rChave de Acesso : " + k + "\r" + "Recibo : " + recibo + "\r" +
                      "Protocolo : " + r.Protocolo,
                  TTipoMensagem::Informacao);
            imprimeDocumentos();
            ofereceEmail(AMDFe_Id);
            return true;
        }
        // A contingency manifest keeps its number whatever happens.
        numeroUsado_ = true;
        // The same sequence as in TransmitirMDFe, but with the contingency method of the server,
        // so that a denial or a late authorisation is stored against the waiting record.
        if (trataRecusa(documento, AMDFe_Id, "MDFe_GravaXML_Contingencia", porConsulta))
            return false;
        return consultaAposFalha(documento, AMDFe_Id, chave, "MDFe_GravaXML_Contingencia", erroEnvio, porConsulta);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro(std::string(kNaoEnviou) + "\r\rErro:" + std::to_string(FiscMDFe().WebServices().Retorno->cStat) +
                      " " + FiscMDFe().WebServices().Retorno->xMotivo,
                  e);
        return false;
    }
}

// ---------------------------------------------------------------- the reserved number

void TfDmMDFe::ConsultaSefaz(int AMDFe_Id)
{
    // Settles a number left in use ("U") after an emission without a clear outcome. It asks the
    // authority by the key recorded before the send: authorised and denied manifests are stored as
    // such, "not on file" releases the number, and anything else changes nothing.
    TerminaComAviso fim;
    try {
        if (!ConfigFISC_MDFe())
            return;
        const TNumeroEnviado e = LeNumeroEnviado("TfSMMDFeNum", "MDFe_BuscaXML_Enviado", AMDFe_Id);
        // Other letters mean the outcome is already recorded or no send was begun, and consulting
        // them could overwrite a settled state.
        if (e.letra != "U") {
            Caixa("Somente um MDF-e com o número em uso (\"U\") é consultado na SEFAZ.", TTipoMensagem::Aviso);
            return;
        }
        // Nothing was ever sent for it: the authority cannot have the number.
        if (e.chave.empty() || e.xml.empty()) {
            poeDisp(AMDFe_Id);
            Caixa("O MDF-e não chegou a ser enviado à SEFAZ: o número " + e.numero + " voltou a ficar disponível.",
                  TTipoMensagem::Informacao);
            return;
        }
        if (!LoadCertificado_MDFe())
            return;
        ExibeAvisoEspera("Aguarde - Consultando o MDF-e na SEFAZ");
        auto& c = *FiscMDFe().WebServices().Consulta;
        std::string erro;
        bool consultou = false;
        try {
            ExecutaEmSegundoPlano([&] {
                // The text that was sent is loaded before the query, because storing an
                // authorisation or denial afterwards needs the document itself, not just the
                // status.
                FiscMDFe().Manifestos().Clear();
                FiscMDFe().Manifestos().LoadFromString(e.xml);
                c.Clear();
                c.SetMDFeChave(e.chave);
                c.Executar();
                consultou = true;
            });
        } catch (const std::exception& ex) {
            erro = ex.what();
            // As in consultaAposFalha, a status received before the exception still counts as an
            // answer.
            consultou = c.cStat != 0;
        }
        ExibeAvisoEspera("");
        const auto situacao = consultou ? SituacaoNumero(c.cStat) : TSituacaoNumero::Indefinida;
        // If the recorded text couldn't be loaded there is nothing to store: even an authorised
        // answer then only leads to the notice at the end, and the number stays in use.
        const bool temDocumento = FiscMDFe().Manifestos().Count() > 0;
        if (situacao == TSituacaoNumero::Autorizado && temDocumento) {
            armazenaConsultado(FiscMDFe().Manifestos().Items(0), AMDFe_Id, e.chave, "MDFe_GravaXML_Autorizado",
                               "A SEFAZ autorizou o MDF-e: ele foi gravado como emitido.");
            return;
        }
        if (situacao == TSituacaoNumero::Denegado && temDocumento) {
            armazenaDenegado(FiscMDFe().Manifestos().Items(0), AMDFe_Id, "MDFe_GravaXML_Autorizado", c.cStat,
                             c.xMotivo, c.Protocolo);
            return;
        }
        // The only answer that releases the number. An unanswered consultation is Indefinida and
        // falls through to the notice without any change.
        if (situacao == TSituacaoNumero::NaoConsta)
            poeDisp(AMDFe_Id);
        AvisaConsultaSemGravacao("MDF-e", situacao, consultou, e.numero, c.cStat, c.xMotivo, erro);
    } catch (const std::exception& ex) {
        ExibeAvisoEspera("");
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", ex);
    }
}

void TfDmMDFe::SalvaXMLTemp(const std::string& xml)
{
    std::string t = xml;
    // The declaration is added only when the text doesn't begin with one, because a second
    // declaration would make the XML malformed. The same temp.xml is used on each call, so it
    // holds the last answer saved.
    if (t.rfind("<?xml", 0) != 0)
        t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + t;
    GravaArquivo(ExeDiretorio / "temp.xml", t);
}

// ---------------------------------------------------------------- cancellation and closing

bool TfDmMDFe::CancelarMDFe(int AMDFe_Id) { return evento(AMDFe_Id, false); }
bool TfDmMDFe::EncerrarMDFe(int AMDFe_Id) { return evento(AMDFe_Id, true); }

// Common course of cancellation and closing, chosen by enc: read the authorised record, ask the
// user, build one event, send it, store it, then print it from the stored XML. It returns true
// once the server has stored the event, even if the XML for the print is not found.
bool TfDmMDFe::evento(int AMDFe_Id, bool enc)
{
    ExibeAvisoEspera(enc ? "Aguarde - Carregando dados para encerramento do MDF-e"
                         : "Aguarde - Carregando dados para cancelamento do MDF-e");
    bool resultado = false;
    try {
        // The closing dialog is held through the cancellation dialog's type, so the fields below
        // are filled by the same code for both.
        std::unique_ptr<TfForEditCancelamento> dialogo;
        if (enc) {
            dialogo = std::make_unique<TfForEditEncerramentoMDFe>();
            dialogo->setWindowTitle("Encerramento de Manifesto de Documentos Fiscais Eletronicos");
        } else {
            dialogo = std::make_unique<TfForEditCancelamento>();
            dialogo->setWindowTitle("Cancelamento de Manifesto de Documentos Fiscais Eletronicos");
        }
        if (!ConfigFISC_MDFe()) {
            ExibeAvisoEspera("");
            Caixa(kSemConfig, TTipoMensagem::Erro);
            return false;
        }
        ImprimeDamdfe(AMDFe_Id, false);
        Dataset& d = *FDMemTableDAMDFe;
        if (Int(d, "NUMERO") <= 0) {
            ExibeAvisoEspera("");
            Caixa("Arquivo XML de Manifesto não encontrado.", TTipoMensagem::Aviso);
            return false;
        }
        dialogo->edNum->setValue(static_cast<int>(Int(d, "NUMERO")));
        dialogo->edChave->setText(QString::fromStdString(Txt(d, "CHAVE_ACESSO")));
        dialogo->edRecibo->setText(QString::fromStdString(Txt(d, "RECIBO")));
        dialogo->edProtocolo->setText(QString::fromStdString(Txt(d, "PROTOCOLO")));
        // Copied before the dialog and the send, since later fetches reuse the same table for
        // other records.
        const std::string chave = Trim(Txt(d, "CHAVE_ACESSO"));
        const std::string protocolo = Trim(Txt(d, "PROTOCOLO"));
        const std::string xmlMDFe = Trim(Txt(d, "ARQ_XML"));
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(*dialogo);
        // Closing the window any other way leaves Acao different from the expected action, and
        // nothing is sent.
        if (dialogo->Acao != (enc ? acaoMdfeEncerrar : acaoCteCanc)) {
            ExibeAvisoEspera("");
            return false;
        }
        const std::string motivo = enc ? std::string() : Trim(dialogo->memoMotivo->toPlainText().toStdString());

        ExibeAvisoEspera(enc ? "Gerando evento de encerramento" : "Gerando evento de cancelamento");
        FiscMDFe().EventoMDFe().Evento.Clear();
        FiscMDFe().Manifestos().Clear();
        // The closing event needs the manifest's content to find the unloading municipality; a
        // cancellation needs only key, protocol and reason.
        if (enc)
            FiscMDFe().Manifestos().LoadFromString(xmlMDFe);
        if (Dataset* emp = Fontes().Empresa()) {
            auto& ev = FiscMDFe().EventoMDFe().Evento.New().InfEvento;
            ev.nSeqEvento = 1;
            const auto amb = Fontes().AmbienteConfigurado();
            // Only the exact text "Produção" selects production. A missing or different setting
            // gives the test environment, so an incomplete configuration can't register a real
            // event.
            ev.tpAmbiente = amb && *amb == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
            ev.Chave = chave;
            ev.CNPJCPF = Trim(SoNumeros(Txt(*emp, "CNPJ")));
            ev.DataEvento = Fontes().Agora();
            ev.DetEvento.nProt = protocolo;
            if (enc) {
                ev.TpEvento = TdfeTpEvento::teEncerramento;
                // Only the date is taken; the time part is left at its default value.
                ev.DetEvento.dtEnc = trandor::DateTime{Fontes().Agora().date, {}};
                // The municipality of the stored manifest's first unloading.
                if (FiscMDFe().Manifestos().Count() > 0) {
                    auto& mun = FiscMDFe().Manifestos().Items(0).MDFe().infDoc.infMunDescarga;
                    if (mun.Count() > 0) {
                        ev.DetEvento.cMun = mun.Items(0).cMunDescarga;
                        // The first two of the seven digits of a municipality code are the state:
                        // 3550308 / 100000 gives 35 by integer division. Without a municipality in
                        // the manifest both fields stay unset.
                        ev.DetEvento.cUF = ev.DetEvento.cMun / 100000;
                    }
                }
            } else {
                ev.TpEvento = TdfeTpEvento::teCancelamento;
                ev.DetEvento.xJust = motivo;
            }
        }
        ExibeAvisoEspera("");
        if (!LoadCertificado_MDFe())
            return false;
        try {
            ExibeAvisoEspera(enc ? "Transmitindo evento de encerramento" : "Transmitindo evento de cancelamento");
            bool ok = false;
            ExecutaEmSegundoPlano([&] { ok = FiscMDFe().EnviarEvento(1); });
            ExibeAvisoEspera("");
            if (!ok)
                return false;
            // The list was cleared and one event added above, so the answer is at position 0. Key,
            // protocol and XML are taken from it rather than from the request.
            auto& ret = FiscMDFe().EventoMDFe().Evento.Items(0).RetInfEvento;
            Caixa(std::string(enc ? "Evento de Encerramento Registrado com Sucesso" :
                                    "Evento de Cancelamento registrado com sucesso") +
                      "\r\rChave de Acesso :" + ret.chMDFe + "\r" + "Protocolo :" + ret.nProt,
                  TTipoMensagem::Informacao);
            const std::string nome = NomeEvento(enc ? "110112" : "110111", ret.chMDFe, ret.nSeqEvento);
            guardaXMLLocal(pastaEventos(enc ? TdfeTpEvento::teEncerramento : TdfeTpEvento::teCancelamento), nome,
                           ret.XML);
            // A two-character array, letter and terminator, so that it converts to the one-letter
            // string the server call takes: "E" for closing, "C" for cancellation.
            const char letra[] = {enc ? 'E' : 'C', 0};
            // The event is already registered and its XML written locally at this point; false
            // here means only that the server hasn't stored it.
            if (!gravaXMLServidor(enc ? "MDFe_GravaXML_Encerrado" : "MDFe_GravaXML_Cancelado", AMDFe_Id,
                                  {letra, ret.xMotivo, ret.chMDFe, ret.XML, nome, "", ret.nProt, letra, ret.xMotivo,
                                   motivo},
                                  enc ? "O encerramento do MDF-e foi registrado pela SEFAZ"
                                      : "O cancelamento do MDF-e foi registrado pela SEFAZ"))
                return false;
            // Set before the print is prepared: if an XML is missing from here on, the user is
            // told but the event still counts as done.
            resultado = true;
            ImprimeDamdfe(AMDFe_Id, false);
            if (Int(*FDMemTableDAMDFe, "NUMERO") <= 0) {
                Caixa("Arquivo XML do Manifesto não encontrado.", TTipoMensagem::Aviso);
                return resultado;
            }
            // Kept in a variable because the event fetch below replaces the table's content.
            const std::string xmlAut = Trim(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
            if (enc)
                ImprimeEventoEncerramento(AMDFe_Id);
            else
                ImprimeEventoCancelamento(AMDFe_Id);
            if (Int(*FDMemTableDAMDFe, "NUMERO") <= 0) {
                Caixa("Arquivo XML do Evento não encontrado.", TTipoMensagem::Aviso);
                return resultado;
            }
            const std::string xmlEv = Trim(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
            // Both lists still hold data from the send. They are refilled from the stored texts,
            // so the print shows exactly what the server keeps.
            FiscMDFe().Manifestos().Clear();
            FiscMDFe().EventoMDFe().Evento.Clear();
            FiscMDFe().Manifestos().LoadFromString(xmlAut);
            FiscMDFe().EventoMDFe().LerXMLFromString(xmlEv);
            FiscMDFe().ImprimirEvento();
        } catch (const std::exception& e) {
            ExibeAvisoEspera("");
            Caixa(std::string(enc ? "Não foi possível Transmitir o Evento de Encerramento.\r\r"
                                  : "Falha ao transmitir o Evento de Cancelamento.\r\r") +
                      e.what(),
                  TTipoMensagem::Erro);
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
    ExibeAvisoEspera("");
    return resultado;
}

// ---------------------------------------------------------------- e-mail

void TfDmMDFe::TransmiteEmail(int AMDFe_Id)
{
    try {
        // Every file of the message is made in a private folder of its own,
        // emptied and removed whatever happens.
        PastaPrivada pasta(PastaTempEmail());
        // The configuration receives the private folder, so the PDFs made for this message go
        // there and not to the company's usual print folder.
        if (!ConfigFISC_MDFe(pasta.caminho().string())) {
            Caixa(kSemConfig, TTipoMensagem::Erro);
            return;
        }
        ExibeAvisoEspera("Buscando dados do Manifesto");
        std::string nomeMDFe, xmlMDFe, xmlEvento;
        ImprimeDamdfe(AMDFe_Id, false);
        // Read right after the manifest's fetch; the two event fetches below overwrite the record
        // it comes from.
        const bool cancelado = RegistroCancelado(*FDMemTableDAMDFe);
        if (Int(*FDMemTableDAMDFe, "NUMERO") > 0) {
            nomeMDFe = Trim(Txt(*FDMemTableDAMDFe, "ARQ_NOME"));
            if (nomeMDFe.empty())
                nomeMDFe = Trim(Txt(*FDMemTableDAMDFe, "CHAVE_ACESSO")) + "-mdfe.xml";
            xmlMDFe = Trim(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
        }
        ImprimeEventoCancelamento(AMDFe_Id);
        if (Int(*FDMemTableDAMDFe, "NUMERO") > 0)
            xmlEvento = Trim(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
        // Fetched after the cancellation into the same variable, so a stored closing event takes
        // precedence. When there is none, the cancellation's XML, if any, remains.
        ImprimeEventoEncerramento(AMDFe_Id);
        if (Int(*FDMemTableDAMDFe, "NUMERO") > 0)
            xmlEvento = Trim(Txt(*FDMemTableDAMDFe, "ARQ_XML"));
        // One of the two is enough for a message; only when both are missing is there nothing to
        // attach.
        if (xmlMDFe.empty() && xmlEvento.empty()) {
            ExibeAvisoEspera("");
            Caixa("Arquivo XML do Evento não encontrado.", TTipoMensagem::Aviso);
            return;
        }
        const auto config = Fontes().ConfigEmail();
        TfForEnvioEmail form(config.value_or(TConfigEmail{}));
        form.LimpaCampos();
        if (Localiza(AMDFe_Id))
            form.Ed_Assunto->setText(QString::fromStdString("MDF-e " + Txt(*FDMemTableDados, "CHAVE_ACESSO")));
        // Emptied before the callbacks below are handed over: they add to these lists, and the
        // event callback returns the Id at position 0, which must be the event just read.
        FiscMDFe().Manifestos().Clear();
        FiscMDFe().EventoMDFe().Evento.Clear();
        // Set before the PDF is made, and in both directions, because the print object keeps the
        // value of the previous manifest.
        DAMDFE().Cancelada = cancelado;
        form.Anexa(pasta.caminho(),
                   {nomeMDFe, xmlMDFe, xmlEvento, "-procEventoMDFe.xml",
                    [this](const std::string& xml) {
                        FiscMDFe().Manifestos().LoadFromString(xml);
                        FiscMDFe().Manifestos().ImprimirPDF();
                    },
                    [this](const std::string& xml) {
                        FiscMDFe().EventoMDFe().LerXMLFromString(xml);
                        FiscMDFe().ImprimirEventoPDF();
                        return FiscMDFe().EventoMDFe().Evento.Items(0).InfEvento.Id;
                    }});
        ExibeAvisoEspera("");
        // The dialog runs inside the lifetime of the private folder object, so the attachments are
        // still on disk while the user sends the message and are removed once the method ends.
        Dialogos().ExibeModal(form);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Erro ao Transmitir Email. ", e);
    }
}

// ---------------------------------------------------------------- import

void TfDmMDFe::ImportarMDFe()
{
    try {
        ExibeAvisoEspera("Preparando leitura de arquivos XML");
        Fontes().Empresa();
        // Reading and saving are separate steps joined by the component's lists and aXmlEveImp.
        // When reading returns false, because of configuration, an error or no file chosen,
        // nothing is uploaded.
        if (LerXmlMDFe())
            SalvarRegistrosMDFe();
    } catch (const std::exception& e) {
        TrataErro("Importação de XML.\rErro inesperado. Contate a Quorvel Sistemas", e);
    }
    ExibeAvisoEspera("");
}

bool TfDmMDFe::LerXmlMDFe()
{
    try {
        ExibeAvisoEspera("Preparando leitura de XML");
        // Emptied together with the two lists: leftovers from an earlier import would be uploaded
        // again.
        aXmlEveImp.clear();
        FiscMDFe().Manifestos().Clear();
        FiscMDFe().EventoMDFe().Evento.Clear();
        if (!ConfigFISC_MDFe())
            return false;
        ExibeAvisoEspera("Selecione XML para importar");
        std::vector<std::string> arquivos;
        // When this hook is set it supplies the files in place of the Qt dialog; both start from
        // the manifests folder.
        if (EscolheArquivosXML) {
            arquivos = EscolheArquivosXML(PastaManifestos());
        } else {
            for (const QString& a : QFileDialog::getOpenFileNames(
                     nullptr, "Selecione o arquivo XML de um MDF-e", QString::fromStdString(PastaManifestos().string()),
                     "Linguagem de marcação (*.xml) (*.xml)"))
                arquivos.push_back(a.toStdString());
        }
        if (arquivos.empty())
            return false;
        ExibeAvisoEspera("Carregando os dados dos arquivos XML");
        // Every file is tried first as a manifest and then, in the next loop, as an event, so the
        // user can select both kinds together. What fits neither is skipped without stopping the
        // others.
        for (const auto& a : arquivos) {
            try {
                FiscMDFe().Manifestos().LoadFromFile(a);
            } catch (...) {
                // A file that is no MDF-e is left out.
            }
        }
        for (const auto& a : arquivos) {
            bool evento = false;
            try {
                evento = FiscMDFe().EventoMDFe().LerXML(a);
            } catch (...) {
            }
            if (evento && FiscMDFe().EventoMDFe().Evento.Count() > 0) {
                // The event just read is the last in the list. Its Id is paired with the file's
                // raw text, because the upload must carry the original bytes and not a text
                // rebuilt from the parsed event.
                const auto& ultimo = FiscMDFe().EventoMDFe().Evento.Items(FiscMDFe().EventoMDFe().Evento.Count() - 1);
                aXmlEveImp.emplace_back(ultimo.InfEvento.Id, Le(a));
            }
        }
        return true;
    } catch (const std::exception& e) {
        TrataErro("Falha na Leitura de XML\rErro inesperado. Contate a Quorvel Sistemas", e);
        return false;
    }
}

void TfDmMDFe::SalvarRegistrosMDFe()
{
    // What the server did not take, and what it took with a notice (a
    // certificate whose chain it did not check), one a line, for the user at the end.
    std::vector<std::string> recusados, avisos;
    // Runs one upload and files its outcome under the description given. The first element of the
    // answer tells success and non-empty texts after it are notices: [true, "x"] counts as
    // imported with the notice "x". An empty answer counts as refused, and an exception is noted
    // so that the remaining uploads go on.
    auto envia = [&](const std::string& oque, const std::function<nlohmann::json()>& chamada) {
        try {
            const nlohmann::json valores = chamada();
            if (valores.empty() || !ComoBool(valores[0])) {
                recusados.push_back(oque);
                return;
            }
            for (std::size_t i = 1; i < valores.size(); ++i)
                if (valores[i].is_string() && !valores[i].get<std::string>().empty())
                    avisos.push_back(oque + ": " + valores[i].get<std::string>());
        } catch (const std::exception& e) {
            recusados.push_back(oque + ": " + e.what());
        }
    };
    try {
        auto* proxy = fClientModule->GetProxy("TfSMMDFe");
        const int docs = FiscMDFe().Manifestos().Count();
        if (docs > 0) {
            ExibeAvisoEspera(docs == 1 ? "Importando dados do arquivo XML para o sistema"
                                       : "Importando dados dos arquivos XML para o sistema");
            // The progress bar is optional: without a manager or wait window the import runs the
            // same.
            if (SysManager && SysManager->AvisoEspera)
                SysManager->AvisoEspera->InicializaProgressBar(docs);
            for (int i = 0; i < docs; ++i) {
                if (SysManager && SysManager->AvisoEspera)
                    SysManager->AvisoEspera->IncProgressBar();
                Manifesto& m = FiscMDFe().Manifestos().Items(static_cast<std::size_t>(i));
                // A manifest read from a file is sent with that file's own bytes, so the signature
                // stays intact; the component's text serves only when no file name is known.
                const std::string texto = m.NomeArq.empty() ? m.XMLOriginal() : Le(m.NomeArq);
                const std::string nome = m.NomeArq.empty() ? TiraPrimeiro(m.MDFe().infMDFe.Id, "MDFe") + "-mdfe.xml"
                                                           : m.NomeArq;
                // The quoted name is how the server publishes the upload.
                envia("MDF-e " + TiraPrimeiro(m.MDFe().infMDFe.Id, "MDFe") + " (" +
                          std::filesystem::path(nome).filename().string() + ")",
                      [&] {
                          return proxy->ChamaImportacaoComCorpo("%22ImportaMDFe_ArquivoXML%22",
                                                                ArquivoParaJSON(texto, nome), {Num(EmpresaId)},
                                                                TProxyServidor::TempoImportacaoMs);
                      });
            }
        }
        const int eventos = FiscMDFe().EventoMDFe().Evento.Count();
        if (eventos > 0) {
            ExibeAvisoEspera(eventos == 1 ? "Importando dados do arquivo XML para o sistema"
                                          : "Importando dados dos arquivos XML para o sistema");
            if (SysManager && SysManager->AvisoEspera)
                SysManager->AvisoEspera->InicializaProgressBar(eventos);
            for (int i = 0; i < eventos; ++i) {
                if (SysManager && SysManager->AvisoEspera)
                    SysManager->AvisoEspera->IncProgressBar();
                const auto& inf = FiscMDFe().EventoMDFe().Evento.Items(static_cast<std::size_t>(i)).InfEvento;
                const std::string id = inf.Id;
                // Finds the raw text by event Id and stops at the first match, so each loaded
                // event is uploaded at most once. An event without a recorded text is not sent.
                for (const auto& [eid, texto] : aXmlEveImp)
                    if (eid == id) {
                        envia("Evento " + TiraPrimeiro(id, "ID"), [&] {
                            return proxy->ChamaImportacaoComCorpo("ImportaEvento", nlohmann::json::array({texto}),
                                                                  {Num(EmpresaId)}, TProxyServidor::TempoImportacaoMs);
                        });
                        break;
                    }
            }
        }
    } catch (const std::exception& e) {
        TrataErro("Falha na gravação.\rErro inesperado. Contate a Quorvel Sistemas", e);
    }
    ExibeAvisoEspera("");
    // One box reports everything. With any refusal it is an error listing the refused items first
    // and then the notices; with notices alone it is a warning; with neither, nothing is shown.
    if (!recusados.empty()) {
        std::string lista;
        for (const auto& r : recusados)
            lista += "\r- " + r;
        if (!avisos.empty()) {
            lista += "\r\rImportados com aviso do servidor:";
            for (const auto& a : avisos)
                lista += "\r- " + a;
        }
        Caixa("O servidor não importou " + std::to_string(recusados.size()) + " documento(s):" + lista,
              TTipoMensagem::Erro);
    } else if (!avisos.empty()) {
        std::string lista;
        for (const auto& a : avisos)
            lista += "\r- " + a;
        Caixa("Importados com aviso do servidor:" + lista, TTipoMensagem::Aviso);
    }
}

} // namespace trandor::client
