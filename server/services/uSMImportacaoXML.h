// What the importers of fiscal XML (CT-e, MDF-e) share: the one lock every
// import takes, the size limit of a received text, the check that the
// document is signed by its issuer and authorised under its own key, and
// the writing of an imported row.
//
// An import reads the XML first (no lock held), then takes the lock for its
// database work only, writing every row in the transaction of the call that
// received it: a failure anywhere leaves nothing behind. An importer never
// calls an outside service while it holds the lock.
#pragma once
#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Transaction.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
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
// refusal (ImportacaoRecusada) goes on to the caller.
bool BlocoImportacao(const char* nome, const std::function<bool()>& bloco);

// The text of the first document of `xml` exactly as received: the whole
// text when it holds one document, else the bytes up to the end of the
// first `fim` ("</cteProc>", …) found.
std::string PrimeiroDocumento(const std::string& xml, const std::vector<std::string>& fins);

// Outside XML before it is read: within the size limit and without a
// DOCTYPE or entity declaration; its first document (PrimeiroDocumento)
// well-formed and not nested past the parser's depth. Answers that first
// document; throws ErroRequisicao (400) with the reason.
std::string ConfereTextoImportado(const std::string& xml, const std::vector<std::string>& fins = {});

// The text without a leading UTF-8 byte-order mark.
std::string SemBOM(const std::string& xml);

// The signature of the document element `raiz` over its group `grupo`
// (VerificarAssinaturaDocumento); protocolo names the protocol group kept
// in the vouched-for text. Throws ImportacaoRecusada naming `documento`.
fisc::TAssinaturaDocumento ConfereAssinatura(const std::string& xml, const std::string& raiz,
                                             const std::string& grupo, const std::string& protocolo,
                                             const std::string& documento);

// The signing certificate belongs to the issuer: the CNPJ it carries has
// the root (first eight digits) of the issuer's CNPJ `emitente`; and, when
// BD.ini names a CA bundle (DADOS/CA_ICP_BRASIL), it chains to it and was
// valid at `assinadoEm`. Throws ImportacaoRecusada.
void ConfereCertificado(const TfServerMethods& chamada, const fisc::TAssinaturaDocumento& assinatura,
                        const std::string& emitente, const fisc::TDataHoraFuso& assinadoEm,
                        const std::string& documento);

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
