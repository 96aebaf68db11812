// XMLDSig enveloped signature of fiscal documents with xmlsec: canonical XML
// 1.0, RSA-SHA1 (or RSA-SHA256), one reference to the signed element's Id,
// the signer's certificate in KeyInfo; and the check of such signatures.
#pragma once
#include <chrono>
#include <string>

#include "fiscal/core/FiscSSLCertificado.h"

namespace fisc {

class TCertificadoPFX;

enum class TSSLDgst { dgstSHA1, dgstSHA256 };

// Signs the element infElement (found by local name; its "Id" attribute is
// the reference) and appends the Signature element to its parent, whose
// local name must be docElement when given (e.g. "CTe" / "infCte",
// "eventoCTe" / "infEvento"). A Signature already under that parent is
// replaced. Returns the signed XML (with an XML declaration only when the
// input had one). Raises EFiscSSLException on failure.
std::string AssinarXml(const std::string& xml, const std::string& docElement, const std::string& infElement,
                       const TCertificadoPFX& certificado, TSSLDgst digest = TSSLDgst::dgstSHA1,
                       const std::string& idSignature = "");

// Checks every XMLDSig Signature of the document with the certificate
// carried in its KeyInfo (every "Id" attribute counts as an ID; only
// same-document references are accepted). With infElement given, a
// signature must reference that element. Returns false with the reason in
// msgErro when any check fails or no signature is present.
// Signs as AssinarXml and validates the signed tree against the schema
// before it is written out: the document is parsed once for both. The
// signed text is returned whether or not it is valid; valido and msgErro
// tell the validation's result.
std::string AssinarEValidarXml(const std::string& xml, const std::string& docElement, const std::string& infElement,
                               const TCertificadoPFX& certificado, const std::string& arquivoSchema, bool& valido,
                               std::string& msgErro, TSSLDgst digest = TSSLDgst::dgstSHA1);
bool VerificarAssinaturaXml(const std::string& xml, std::string& msgErro, const std::string& infElement = "");

// What the signature of a document received from outside vouches for.
struct TAssinaturaDocumento {
    std::string Id;               // the Id of the signed group
    std::string DigestValue;      // as its Reference carries it (Base64, no blanks)
    std::string CertificadoDER;   // the certificate whose key verified the signature
    TDadosCertificado Certificado;
    // The document rebuilt from what is vouched for: the outer element and
    // the document element (their attributes only), the signed group as it
    // was digested, and the protocol group as received. Comments, processing
    // instructions and whatever else the text carries outside the signed
    // group are not in it, so a reader of this text sees the signed values.
    std::string TextoAssinado;
};

// Checks the signature of the one group infElement (child of docElement:
// "CTe"/"infCte", "eventoCTe"/"infEvento", "MDFe"/"infMDFe") of a document
// received from outside: exactly one such group, its Id carried by no
// other element, exactly one Signature beside it whose single Reference
// names that Id, only the enveloped and C14N transforms and RSA-SHA1 or
// RSA-SHA256, verified with the certificate of its KeyInfo. protElement
// names the protocol group kept in TextoAssinado (protCTe, retEventoCTe, …;
// more than one refuses the document). Returns false with the reason in
// msgErro.
bool VerificarAssinaturaDocumento(const std::string& xml, const std::string& docElement,
                                  const std::string& infElement, const std::string& protElement,
                                  TAssinaturaDocumento& assinatura, std::string& msgErro);
// The same taking the text: it is let go as soon as it is parsed, so a large
// document sits in memory as its tree only while it is checked.
bool VerificarAssinaturaDocumento(std::string&& xml, const std::string& docElement,
                                  const std::string& infElement, const std::string& protElement,
                                  TAssinaturaDocumento& assinatura, std::string& msgErro);

// True when the certificate (DER) chains to one of the certificates of the
// PEM bundle arquivoCA and was valid at `quando`; otherwise false with the
// reason in msgErro.
bool VerificarCadeiaCertificado(const std::string& certificadoDER, const std::string& arquivoCA,
                                std::chrono::system_clock::time_point quando, std::string& msgErro);

} // namespace fisc
