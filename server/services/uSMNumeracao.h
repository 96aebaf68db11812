// TfSMNumeracao: the number pool of a fiscal document and the stored XML of
// its numbers, written once and declared for the CT-e (TfSMCTeNum), the
// CT-e OS (TfSMCTeOSNum) and the MDF-e (TfSMMDFeNum). A pool row is a number
// of a company: "U" reserved for a document being emitted, "D" available,
// "A" authorised, "C" cancelled, "E" closed, "I" voided, "P" contingency.
//
// Reservation (GetNumero) runs under SELECT … WITH LOCK in the call's
// transaction, and the pool has a unique (company, number, environment)
// key: two reservations at the same moment never take one number; the one
// that loses starts again. PoeDisp releases only a reserved ("U") row.
//
// A number may also be "G": the authority denied the use of the document
// (110, 301, 302), stored with GravaXML_Autorizado and the letter "G"; the
// number is never reserved again and the document keeps it.
//
// While a document is with the authority its reserved row keeps the access
// key and the signed XML it was sent with (GravaXML_Enviado, read back by
// BuscaXML_Enviado), so any workstation can ask the authority about it
// later; that "U" XML row goes once the row reaches another state or is
// released. GravaXML_Duplicado marks a reserved number the authority holds
// under another key (refusal 539): the row takes that key and the state the
// caller found, and leaves the document, whose next emission takes a new
// number.
//
// The stored states (GravaXML_*) change the pool row of the document (of
// the caller's company) and append the XML that proves the state, in one
// transaction; storing the same state twice writes nothing the second time,
// and a document without a pool row answers false.
//
// Every member that names a document acts only on a document of the
// caller's company (the path's): another company's document, or none, is
// answered false with nothing written; the reservation locks the document
// row, so a save of the document and its reservation never cross. Each
// stored state takes only its own letters (pool and XML): authorised "A" or
// denied "G"; cancelled "C"; closed "E"; contingency "P" or "A"; imported
// "A"; voided "I"; a duplicate "A", "G" or "C". Any other letter answers 400.
// For the CT-e the authorised and imported states also create the
// receivable titles of the CT-e's duplicates in that transaction, and the
// cancelled state removes those still open that never went to the bank
// (a settled one or one sent to the bank stays, and
// TfSMTitulosReceber.TitulosReceber_CTeCancelado says what each needs).
//
// The members with an XML argument are published twice: GET with every
// argument as a path segment, and POST (…/update<Name> as the dispatcher
// names it) where the path carries the first arguments and the body, a JSON
// array (or an object with "_parameters"), the rest in order.
#pragma once
#include "platform/dataset/Dataset.h"
#include "server/core/uServerMethods.h"

#include "common/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trandor::server {

struct DeclaracaoNumeracao {
    std::string classe;        // "TfSMCTeNum"
    std::string prefixo;       // "CTe": names "CTeNum", "CTe_GravaXML_Autorizado", …
    std::string tabela;        // "CONHECIMENTO_NUM"
    std::string chave;         // "CONHECIMENTO_NUM_ID"
    std::string documento;     // "CONHECIMENTO_ID"
    std::string tabelaDocumento;   // "CONHECIMENTO": the documents the pool numbers
    std::string empresaDocumento;  // their company column ("EMP_EMITENTE_ID")
    std::string tabelaXml;     // "CONHECIMENTO_XML"
    std::string chaveXml;      // "CONHECIMENTO_XML_ID"
    std::string nomeXml;       // "CTeXml": the nested array of the full list
    std::string ordemLista;    // ORDER BY column of the full list
    bool simplificado = true;  // publishes <prefixo>Num_Simplificado
    // MDF-e: no voiding; the authorised and contingency XML overwrite the
    // row's XML; cancelling leaves DATA_CANC alone; closed and contingency
    // states; the import has no date or time.
    bool manifesto = false;
    bool titulos = false;      // CT-e: receivable titles of the authorised CT-e
};

class TfSMNumeracao : public TfServerMethods {
public:
    explicit TfSMNumeracao(const DeclaracaoNumeracao& declaracao) : decl_(declaracao) {}

    // ---- lists and the pool ----
    JsonText Lista(int AEmp_Cod, int AIgnorado);            // <p>Num: full form with the nested XML
    JsonText Simplificado(int AEmp_Cod);                    // <p>Num_Simplificado
    bool GetNumero(int AEmp_Cod, int ADoc_Id);
    bool PoeDisp(int AEmp_Cod, int ADoc_Id);
    bool VerificaUltimaNum(int AEmp_Cod);
    bool GravaNum_Disponivel(int AEmp_Cod, int ANumero);

    // ---- stored states ----
    bool GravaXML_Autorizado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                             std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                             std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                             std::string A_Status_Xml);
    bool GravaXML_Cancelado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                            std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                            std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                            std::string A_Status_Xml, std::string A_Motivo);
    bool GravaXML_Encerrado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                            std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                            std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                            std::string A_Status_Xml, std::string A_Motivo);
    bool GravaXML_Contingencia(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                               std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                               std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                               std::string A_Status_Xml, std::string A_Motivo);
    // CT-e and CT-e OS: the emission date and time as day serials (0 or less: now).
    bool GravaXML_Importado(int AEmp_Cod, int ADoc_Numero, int ADoc_Id, double AData_Emissao, double AHora_Emissao,
                            std::string A_CStatus, std::string A_Status, std::string A_Chave_Acesso,
                            std::string A_Arq_Xml, std::string A_Arq_Nome, std::string A_Recibo,
                            std::string A_Protocolo, std::string A_C_Status_Xml, std::string A_Status_Xml);
    // MDF-e: today and now.
    bool GravaXML_ImportadoSemData(int AEmp_Cod, int ADoc_Numero, int ADoc_Id, std::string A_CStatus,
                                   std::string A_Status, std::string A_Chave_Acesso, std::string A_Arq_Xml,
                                   std::string A_Arq_Nome, std::string A_Recibo, std::string A_Protocolo,
                                   std::string A_C_Status_Xml, std::string A_Status_Xml);
    bool GravaXML_Inutilizado(int AEmp_Cod, int ANum_Id, int ADoc_Numero, std::string A_CStatus, std::string A_Status,
                              std::string A_Arq_Xml, std::string A_Arq_Nome, std::string A_Protocolo,
                              std::string A_C_Status_Xml, std::string A_Status_Xml, std::string A_Motivo);
    // CT-e: the receivable titles of the CT-e's duplicates (those not yet made).
    bool GravarDados_Titulo(int AEmp_Cod, int ADoc_Id);
    // The key and signed XML of a document being sent; false unless the
    // document's row is reserved ("U").
    bool GravaXML_Enviado(int AEmp_Cod, int ADoc_Id, std::string A_Chave_Acesso, std::string A_Arq_Xml,
                          std::string A_Arq_Nome);
    // The document's row (NUMERO, C_STATUS, CHAVE_ACESSO) with the XML it was
    // sent with (ARQ_NOME, ARQ_XML); no row when it has no number.
    JsonText BuscaXML_Enviado(int AEmp_Cod, int ADoc_Id);
    // A reserved number the authority holds under another key: the row takes
    // the letter, text, key and proof given and is unbound from the document;
    // false unless the document's row is reserved ("U").
    bool GravaXML_Duplicado(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                            std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                            std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                            std::string A_Status_Xml);

    const DeclaracaoNumeracao& Declaracao() const { return decl_; }

private:
    struct Estado;   // one stored state, as the members describe it
    // The state of the document's own row from the members' common arguments.
    static Estado doDocumento(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status,
                              std::string A_Chave_Acesso, std::string A_Arq_Xml, std::string A_Arq_Nome,
                              std::string A_Recibo, std::string A_Protocolo, std::string A_C_Status_Xml,
                              std::string A_Status_Xml);
    bool grava(const Estado& e);
    // A cancellation or a closing (the same writes, their own letters).
    bool gravaEvento(int AEmp_Cod, int ADoc_Id, std::string A_CStatus, std::string A_Status, std::string A_Arq_Xml,
                     std::string A_Arq_Nome, std::string A_Recibo, std::string A_Protocolo,
                     std::string A_C_Status_Xml, std::string A_Status_Xml, std::string A_Motivo,
                     std::vector<std::string> letras);
    std::optional<int64_t> linhaDoDocumento(int64_t empresa, int64_t doc, std::string* letra);
    // Whether `doc` is a document of `empresa` (locked for the call when `trava`).
    bool documentoDaEmpresa(int64_t empresa, int64_t doc, bool trava = false);
    bool reserva(int64_t empresa, int64_t doc);
    void criaTitulos(int64_t empresa, int64_t doc);
    void apagaXmlEnviado(int64_t id);
    std::string nomeModulo() const;

    const DeclaracaoNumeracao& decl_;
};

// The POST form of a member with an XML argument: the path gives the first
// arguments, the body (a JSON array, or an object with "_parameters") the rest.
FuncaoMetodo ComCorpo(FuncaoMetodo chamar);

// Publishes a pool class T (derived from TfSMNumeracao, built from `d`).
void RegistraNumeracao(const DeclaracaoNumeracao& d, FabricaClasse fabrica);

// Every pool declaration published, for the checks that must hold on all of them.
std::vector<const DeclaracaoNumeracao*> NumeracoesRegistradas();

} // namespace trandor::server
