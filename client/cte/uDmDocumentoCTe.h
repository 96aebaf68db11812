// TfDmDocumentoCTe: what the data modules of the CT-e family (the CT-e,
// TfDmCTe, and the CT-e OS, TfDmCTeOS) share around their fiscal component:
// the component and its DACTE printer set up for the selected company, the
// certificate check, the number reserved and released on the server, the
// emission (dialog, sign, validate, send, consult, store), the cancellation
// with its event, the stored XML records and the e-mail of the stored files.
// Each module declares its server classes, names and texts
// (TDocumentoCTe) and builds its own model.
//
// A number the authority may have used is never given back to the pool:
// only a document that never reached the authority, or that the authority
// says it does not have (217), releases it. The key and signed text are
// recorded on the server before the send, so a number left reserved can be
// asked about later ("Consultar", ConsultaSefaz). After a failed send the
// authority is asked by access key before anything else; a denial keeps the
// number as denied ("G"); a number the authority holds under another key
// (539) is marked used by that key and the document takes a new one next
// time. The authorised (or cancelled) XML is written to the company's local
// XML folder before the server is told; a store the server refused is said
// plainly and kept on disk until it is stored (TGravacoesPendentes). The
// fiscal work runs on a worker thread behind the wait notice.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cte/uExclusoesDetalhe.h"
#include "client/cte/uGravacoesPendentes.h"
#include "client/cte/uFontesCTe.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uDmPadrao.h"
#include "fiscal/cte/FiscCTe.h"

namespace fisc::cte {
class Conhecimento;
class TCTe;
class TFiscCTeDACTEFR;
} // namespace fisc::cte

namespace trandor::client::documentos {
class TfForEnvioEmail;
} // namespace trandor::client::documentos

namespace trandor::client {

using documentos::TfForEnvioEmail;

// A message box of the flows (through the dialog service) and a yes/no question.
int Caixa(const std::string& texto, TTipoMensagem tipo, unsigned botoes = mbOK);
bool Pergunta(const std::string& texto);

// What the authority's status code (of a send or of a consultation by key)
// says about a document's number: authorised (100, 150), denied (110, 301,
// 302), not on file (217), already used under another key (539), or
// nothing certain.
enum class TSituacaoNumero { Autorizado, Denegado, NaoConsta, Duplicado, Indefinida };
TSituacaoNumero SituacaoNumero(int cStat);
// The other access key a refusal for duplicity names (the first 44-character
// key in the text that is not `propria`), or empty.
std::string ChaveDuplicidade(const std::string& motivo, const std::string& propria);
// What the emissions of the CT-e family and of the MDF-e decide alike about
// a number the authority may hold (their engines differ, not the decisions).

// The authority's answer about one access key.
struct TRespostaChave {
    int cStat = 0;         // 0: no answer
    bool cancelado = false;
    std::string motivo, xml, protocolo;
};
// Refusal 539 (the number is held under another key): the other key, named
// in `motivo`, is asked about with `consulta` and the number stored with
// `grava` (the arguments of "…_GravaXML_Duplicado" and what it is) as used
// by that key, in the state the authority gives it ("A" when it says
// nothing certain); the user is told. True when stored.
bool RegistraNumeroDuplicado(const std::string& sigla, const std::string& chavePropria, const std::string& motivo,
                             const std::function<TRespostaChave(const std::string& chave)>& consulta,
                             const std::function<bool(const std::vector<std::string>& args, const std::string& oque)>& grava);
// The box of a denial kept as such.
void AvisaDenegado(const std::string& sigla, const std::string& texto, int numero, bool gravado);
// Why a number stays reserved after a send, for the error box.
std::string TextoNumeroMantido(const std::string& sigla, bool consultou, int cStat, const std::string& motivo,
                               const std::string& erroConsulta);
// The record of the number a document was sent with (`metodo`
// "…_BuscaXML_Enviado" of the pool class `classe`).
struct TNumeroEnviado {
    std::string numero, letra, chave, xml;
};
TNumeroEnviado LeNumeroEnviado(const std::string& classe, const std::string& metodo, int id);
// A reservation that answered false (its first answer lost, say, and asked
// again): the document's own number row, read with `metodo` of `classe`,
// tells what to do. A number reserved ("U") for this document and never sent
// is the one it holds: true, the emission goes on with it. Anything else (no
// number, one already sent to the authority, emitted, cancelled, …) is told
// to the user and answers false; nothing is released.
bool RetomaNumeroReservado(const std::string& sigla, const std::string& classe, const std::string& metodo, int id);
// The box of "Consultar" when nothing is stored: not on file (the number
// was given back), another answer, or none.
void AvisaConsultaSemGravacao(const std::string& sigla, TSituacaoNumero situacao, bool consultou,
                              const std::string& numero, int cStat, const std::string& motivo, const std::string& erro);

// Whether a stored XML record (NUMERO, C_STATUS) belongs to a cancelled
// document: its prints carry the cancelled mark.
bool RegistroCancelado(Dataset& registro);
// The virtual contingency authority of a state (IBGE code): SVC-RS for RR,
// AP, PE, SP, MS and MT, SVC-SP for every other state.
fisc::TdfeTipoEmissao AutorizadorContingencia(int codigoUF);

// The settings of the CT-e component for the selected company.
struct TConfigFiscCTe {
    std::filesystem::path ArquivoPFX;   // the company's PKCS#12 certificate
    std::string SenhaPFX;
    std::filesystem::path ArquivoCA;    // CA bundle the authority is checked against (empty: the system's)
    std::string UF;                     // state of the company (web services, time zone)
};

// After a CT-e's cancellation was stored: the text of its receivables that
// stay (settled, or sent to the bank) and what each needs; empty when none
// stays (the open ones went with the cancellation).
std::string TitulosQueFicamDoCancelado(const std::string& chave);

// The names and texts of one document of the family.
struct TDocumentoCTe {
    std::string classe;          // "TfSMCTe": records, stored XML, clones, detail deletes
    std::string classeNum;       // "TfSMCTeNum": the number pool
    std::string prefixo;         // "CTe": "CTe_GravaXML_Autorizado", "CTe_VerificaUltimaNum", …
    std::string sigla;           // "CT-e" in the messages
    std::string siglaConfig;     // "CTe" in "… para emissao do CTe."
    std::string dacte;           // "DACTe" in the preview question
    std::string tituloCancelamento;
    std::string sufixoEventoEmail;   // "-procEventoCTe.xml"
    std::string relatorio;       // template of the document's print under Report/
    fisc::cte::TModeloCTe modelo = fisc::cte::TModeloCTe::moCTe;
};

class TfDmDocumentoCTe : public TfDmPadrao {
public:
    explicit TfDmDocumentoCTe(TDocumentoCTe documento);
    ~TfDmDocumentoCTe() override;

    const TDocumentoCTe& Documento() const { return doc_; }

    // The fiscal component the module builds into and emits with.
    fisc::cte::TFiscCTe& FiscCTe() { return *fiscCTe_; }
    fisc::cte::TFiscCTeDACTEFR& DACTE() { return *dacte_; }
    // The lookups of the builders (the server's unless a test sets others; not owned).
    void SetFontes(TFontesCTe* fontes) { fontes_ = fontes; }
    TFontesCTe& Fontes();

    // Where the component's settings come from (the program reads the
    // company's; tests point it at the test certificate and CA).
    std::function<bool(TConfigFiscCTe&)> LeConfigFiscal;

    // The stored XML record of a document (NUMERO, CHAVE_ACESSO, ARQ_NOME,
    // RECIBO, PROTOCOLO, ARQ_XML); NUMERO 0 or no row: not found.
    std::shared_ptr<Dataset> FDMemTableXMLGravado;

    // The records the authority registered whose store on the server failed,
    // kept on disk to be stored again (RepeteGravacaoPendente).
    std::vector<TGravacoesPendentes::TGravacao> GravacoesPendentes() const { return pendentes_.Itens(); }
    // Stores again the records kept after a failed store; true when none is left.
    bool RepeteGravacaoPendente();

    // "Consultar" of the lists, for a document whose number is in use ("U"):
    // the authority is asked by the key the document was sent with, in the
    // layout it was sent in and at the authority its key's emission type
    // names (a contingency document at the state's SVC).
    // Authorised: stored as such (receivables, DACTE, e-mail); denied: kept
    // as denied ("G"); not on file: the number goes back to the pool;
    // anything else keeps it reserved. The box says what was found.
    void ConsultaSefaz(int id) { consultaReservado(id); }

    // Set while a document is emitted from a screen whose "Cálculo
    // automático" is ticked: the model is refused when its ICMS value is not
    // what the calculation gives from its base, reduction and rate.
    bool ConfereICMSAutomatico = false;

    // Writes the text (with its XML declaration) to "temp.xml" in the program folder.
    void SalvaXMLTemp(const std::string& xml);
    // The e-mail's working folders go under "XML/Temp" in the program folder.
    std::filesystem::path PastaTempEmail() const;

    bool VerificaUltimaNum();
    bool GravaNum_Disponivel(int ANumero);

protected:
    // Configures the component for the selected company (PathPdf: the PDF
    // folder; empty: the document folder). `versaoAnterior`: CT-e layout 3.00.
    bool configura(const std::string& PathPdf, bool versaoAnterior);
    // The company's certificate: an expired one is refused, one that expires
    // within 15 days gives a warning.
    bool carregaCertificado();

    // The model: `prepara` (when given) sets the component up, then its one
    // document is filled by `gera` and its XML written; nullptr when either
    // refuses or anything fails ("Falha na emissão."). `aviso`: the wait
    // notice meanwhile.
    fisc::cte::Conhecimento* montaDocumento(const std::string& aviso,
                                            const std::function<bool(fisc::cte::Conhecimento&)>& gera,
                                            const std::function<bool()>& prepara = {});
    // The emission: number reserved, `carrega` loads the record, the dialog,
    // `monta` builds the model, `transmite` sends it; the number goes back
    // to the pool only when the authority cannot have used it.
    void emite(int id, const std::string& titulo, const std::function<void()>& carrega,
               const std::function<int()> numero, const std::function<fisc::cte::Conhecimento*()>& monta,
               const std::function<bool(fisc::cte::Conhecimento&)>& transmite);
    // Sign, validate, business rules, send, consult on failure, local copy,
    // store on the server, print. `versaoAnterior`: CT-e 3.00 batch and receipt.
    bool transmite(fisc::cte::Conhecimento& documento, int id, bool versaoAnterior);
    // After a stored authorisation (the CT-e offers the e-mail).
    virtual void aposAutorizacao(int /*id*/) {}
    // A document read back from its stored XML, before it is printed: what
    // the layout does not carry is taken from the stored record (the CT-e's
    // payment form).
    virtual void completaImpressao(fisc::cte::Conhecimento& /*documento*/, int /*id*/) {}

    // The cancellation event of the stored document.
    void cancela(int id);
    // The stored files of a document by e-mail; `preenche` fills recipient and subject.
    void enviaEmail(int id, const std::function<void(TfForEnvioEmail&)>& preenche);

    // Loads the stored record ("BuscaXML_Autorizado", "BuscaXML_Cancelado").
    bool buscaXML(const std::string& recurso, int id);
    bool xmlEncontrado();

    // Takes the row out of its table; a stored row of the document being
    // edited is deleted on the server with the next save (`exclusoes_`).
    // `metodo`: "Cancel_<group>".
    bool excluiDetalhe(const std::string& metodo, Dataset& tabela, const std::string& chave, int id);
    // The stored detail rows deleted since the document was loaded.
    TExclusoesDetalhe exclusoes_;
    void clonar(const std::string& metodo, const std::string& mensagem, int id);
    bool poeDisp(int id);

    void consultaReservado(int id);

private:
    bool gravaXMLServidor(const std::string& metodo, int id, const std::vector<std::string>& args,
                          const std::string& oque);
    void guardaXMLLocal(const std::filesystem::path& pasta, const std::string& nome, const std::string& xml);
    std::filesystem::path pastaDocumento(const fisc::cte::TCTe& cte);
    bool armazenaAutorizado(fisc::cte::Conhecimento& documento, int id, const std::vector<std::string>& args,
                            const std::string& info);
    void armazenaDenegado(fisc::cte::Conhecimento& documento, int id, int cStat, const std::string& motivo,
                          const std::string& protocolo);
    void armazenaDuplicado(int id, const std::string& chavePropria, const std::string& motivo);
    void imprimeAutorizado(fisc::cte::Conhecimento& documento);
    std::string numProxy(const std::string& metodo) const { return doc_.prefixo + "_" + metodo; }

    TDocumentoCTe doc_;
    std::unique_ptr<fisc::cte::TFiscCTe> fiscCTe_;
    std::unique_ptr<fisc::cte::TFiscCTeDACTEFR> dacte_;
    std::unique_ptr<TFontesCTe> fontesServidor_;
    TFontesCTe* fontes_ = nullptr;
    TGravacoesPendentes pendentes_;
    // The authority may have used the number of the emission under way.
    bool numeroUsado_ = false;
};

} // namespace trandor::client
