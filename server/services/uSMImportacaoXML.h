// What the importers of fiscal XML (CT-e, MDF-e) share: the one lock every
// import takes, the size limit of a received text, the file of the upload
// form, the check that the document is signed by its issuer and authorised
// under its own key, the answer that says when the signing certificate's
// chain was not checked, and the writing of an imported row.
//
// An import checks the received text first (no lock held) and puts it on
// disk, then takes the lock to read the document (its tree and its model)
// and write its rows, every row in the transaction of the call that
// received it: a failure anywhere leaves nothing behind. So one import at a
// time holds a document's tree and model, each several times its XML; the
// imports waiting for their turn hold only the text on disk. An importer
// never calls an outside service while it holds the lock.
//
// Memory: a received document is parsed into a tree once (the signature
// check) and read into its model once, from the signed text; the upload
// form is turned into the file's bytes straight from the request, whose
// body then goes. An import's peak stays within kPesoImportacao times its
// XML, which is what the listener charges it (CustoImportacao).
#pragma once
#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Transaction.h"

#include <malloc.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trandor::server {

// The lock of the importers (a thread may take it again).
std::recursive_mutex& TravaImportadores();

// The largest XML text an importer reads (bytes).
constexpr std::size_t kTamanhoMaximoXML = 8u * 1024u * 1024u;

// Refusals of an import that the caller is told with their reason (a
// signature that does not verify, a document the authority did not
// authorise under its key).
class ImportacaoRecusada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TfServerMethods;

// Runs an import under the importers' lock on the transaction of the call
// that received it, and commits inside the lock, so a second import of the
// same document sees the first. A false answer or a failure rolls the
// transaction back: nothing of the import stays.
bool ExecutaImportacao(TfServerMethods& chamada, const std::function<bool()>& importa);

// One block of an import: its failure is reported under its name ("Erro
// inesperado. Contate a Quorvel Sistemas - <nome>") and answers false; a
// refusal (ImportacaoRecusada) goes on to the caller, and so does a failure
// of the engine or its files (a full disk: the call answers 503 with the
// reason, "Erro ao gravar no banco de dados: disco cheio").
bool BlocoImportacao(const char* nome, const std::function<bool()>& bloco);

// The text of the first document of `xml` exactly as received: the whole
// text when it holds one document, else the bytes up to the end of the
// first `fim` ("</cteProc>", …) found.
std::string PrimeiroDocumento(std::string xml, const std::vector<std::string>& fins);

// Outside XML before it is read: within the size limit and without a
// DOCTYPE or entity declaration; its first document (PrimeiroDocumento)
// well-formed and not nested past the parser's depth (read as a stream: no
// tree is built). Answers that first document; throws ErroRequisicao (400)
// with the reason.
std::string ConfereTextoImportado(std::string xml, const std::vector<std::string>& fins = {});

// The text without a leading UTF-8 byte-order mark.
std::string SemBOM(std::string xml);

// The file of the client's upload form, a JSON array of the file's bytes as
// decimal text (", " between them), their count and the file's name, read
// straight from the request's text: the bytes (the count of them the array
// gives). nullopt when the text is not that form or a byte is not 0 to 255.
std::optional<std::string> BytesDoUpload(std::string_view corpo);

// What a large request to an import is charged against the listener's
// memory budget (bytes); 0 when the request is no import (the listener's
// own weight applies). Set on the server's listener.
std::size_t CustoImportacao(std::string_view metodoHttp, std::string_view caminho, std::size_t tamanho);
// An import's peak memory over its XML size, the most it may take.
constexpr std::size_t kPesoImportacao = 8;

// The signature of the document element `raiz` over its group `grupo`
// (VerificarAssinaturaDocumento); protocolo names the protocol group kept
// in the vouched-for text. Throws ImportacaoRecusada naming `documento`.
fisc::TAssinaturaDocumento ConfereAssinatura(const std::string& xml, const std::string& raiz,
                                             const std::string& grupo, const std::string& protocolo,
                                             const std::string& documento);
// The same taking the text, let go once it is parsed; the memory of the
// tree goes back to the system when the check ends (it is most of an
// import's memory, and the model read next needs none of it).
fisc::TAssinaturaDocumento ConfereAssinatura(std::string&& xml, const std::string& raiz, const std::string& grupo,
                                             const std::string& protocolo, const std::string& documento);

// The vouched-for text read into the document's model with the reader
// `Leitor` (TCTeR, TMDFeR), its values only: the elements as read are not
// kept, the model is stored and never written again. What reading cut out
// of the text goes back to the system before the rows are written. Throws
// ImportacaoRecusada naming `documento`.
template <class Leitor, class Modelo>
void LerModeloAssinado(Modelo& modelo, std::string&& texto, const std::string& documento)
{
    try {
        {
            Leitor leitor(modelo);
            leitor.GuardarElementosLidos = false;
            leitor.Leitor.Arquivo = std::move(texto);
            leitor.LerXml();
        }
        ::malloc_trim(0);
    } catch (const std::exception& e) {
        throw ImportacaoRecusada("O " + documento + " assinado não pôde ser lido: " + e.what());
    }
}

// An import's received text, kept on disk while the import waits for its
// turn and while the document is checked and read (an owner-only file in the
// temporary folder, removed with the object): while its tree and its model
// are in memory, the text is not.
class TextoGuardado {
public:
    // Writes the text and lets it go (it stays in memory, here, only when the
    // file cannot be written).
    TextoGuardado(const TfServerMethods& chamada, std::string&& texto);
    ~TextoGuardado();
    TextoGuardado(const TextoGuardado&) = delete;
    TextoGuardado& operator=(const TextoGuardado&) = delete;
    // The text as it was given (read again from its file).
    std::string Texto() const;

private:
    std::filesystem::path arquivo_;
    std::string texto_;   // kept here when the file could not be written
};

// The signing certificate belongs to the issuer: the CNPJ it carries has
// the root (first eight digits) of the issuer's CNPJ `emitente`; and, when
// BD.ini names a CA bundle (DADOS/CA_ICP_BRASIL), it chains to it and was
// valid at `assinadoEm`. Throws ImportacaoRecusada. Answers whether the
// chain was checked: false when BD.ini names no bundle, and the document
// is then taken as the issuer's by the CNPJ in the certificate alone.
bool ConfereCertificado(const TfServerMethods& chamada, const fisc::TAssinaturaDocumento& assinatura,
                        const std::string& emitente, const fisc::TDataHoraFuso& assinadoEm,
                        const std::string& documento);

// What an import answers beside its result when the signing certificate's
// chain was not checked, for the screen to show beside the file.
extern const char* const kAvisoCadeiaNaoVerificada;

// The outcome of an import: whether it was stored, and the notice of a
// certificate taken by its CNPJ alone (empty when the chain was checked).
struct ResultadoImportacao {
    bool importado = false;
    std::string aviso;
};

// The chain of an accepted document was not checked: the notice, and the
// server's log says so (`documento` names it, e.g. "CT-e 3524…").
ResultadoImportacao AceitoSemCadeia(const std::string& documento, int64_t empresa, const std::string& cnpjCertificado);

// The header of an import's answer that carries its notice, a JSON text
// (ASCII, "\u00e3" and the like): the answer's body stays the Boolean of the
// wire's rules ({"result":[true]}), which a Boolean followed by more values
// would lose.
constexpr const char* kCabecalhoAviso = "Trandor-Aviso";

// The answer of an import: its Boolean (the JSON text of the result), and
// the notice, when there is one, in the header kCabecalhoAviso.
std::vector<std::string> RespostaImportacao(TfServerMethods& chamada, const ResultadoImportacao& r);

// The authorisation of a document: `id` is the Id of its signed group
// ("CTe" + key), `chave`, `cStat`, `nProt` and `digVal` those of its
// protocol, `digest` the DigestValue of its signature. Throws
// ImportacaoRecusada when there is no protocol, when it does not authorise
// (cStat 100 or 150), when its key is not the document's or its digest is
// not the signed one.
void ConfereProtocolo(const std::string& id, const std::string& prefixo, const std::string& chave, int cStat,
                      const std::string& nProt, const std::string& digVal, const std::string& digest,
                      const std::string& documento);

// The company of an import exists; throws ErroRequisicao (400) when not.
void ConfereEmpresa(platform::firebird::Transaction& tx, int64_t empresa);

// The columns of one imported row, in order; names are the program's own.
class CamposLinha {
public:
    CamposLinha& operator()(std::string coluna, platform::dataset::Value valor)
    {
        campos_.emplace_back(std::move(coluna), std::move(valor));
        return *this;
    }
    const std::vector<std::pair<std::string, platform::dataset::Value>>& campos() const { return campos_; }

private:
    std::vector<std::pair<std::string, platform::dataset::Value>> campos_;
};

// INSERT of one row (its key given by the database); answers the key.
int64_t InsereImportado(platform::firebird::Transaction& tx, const std::string& tabela, const std::string& chave,
                        const CamposLinha& campos);

} // namespace trandor::server
