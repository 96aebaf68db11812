// XMLDSig enveloped signature of fiscal documents with xmlsec: canonical XML
// 1.0, RSA-SHA1 (or RSA-SHA256), one reference to the signed element's Id,
// the signer's certificate in KeyInfo; and the check of such signatures.
#pragma once
#include <string>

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

} // namespace fisc
