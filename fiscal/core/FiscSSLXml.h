// The XML side of the security layer: one-time initialisation of libxml2 and
// xmlsec, the safe parser for XML that comes from outside (no DTD, no
// entities, no network), and XSD schema validation with compiled schemas
// kept in a process-wide cache.
#pragma once
#include <stdexcept>
#include <string>

typedef struct _xmlDoc xmlDoc;

namespace fisc {

// Raised by the security layer (certificates, signature, schemas, HTTPS).
class EFiscSSLException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Initialises libxml2, OpenSSL's providers (default + legacy) and xmlsec once
// per process; safe to call from any thread, any number of times.
void InicializarBibliotecasXml();

// Parses XML received from outside: no DTD loading, no entity substitution,
// no network access; a document that declares a DOCTYPE is refused.
// Returns nullptr and fills msgErro on failure. The caller frees the document
// with xmlFreeDoc.
xmlDoc* LerXmlSeguro(const std::string& xml, std::string& msgErro);

// Validates the XML text against the schema file. Returns true when valid;
// otherwise msgErro holds libxml2's messages (one a line). The schema is
// compiled on first use and kept for the life of the process; its
// xs:include/xs:import are read from local files only.
bool ValidarXmlSchema(const std::string& xml, const std::string& arquivoSchema, std::string& msgErro);
// The same for a tree already in memory (a document just signed, say), so it
// is not written out and read back to be validated.
bool ValidarXmlSchema(xmlDoc* doc, const std::string& arquivoSchema, std::string& msgErro);

// Drops every compiled schema (used when the schema folder's files change).
void LimparCacheSchemas();

} // namespace fisc
