// TSignature: writes the XMLDSig signature element of a signed document
// (C14N, RSA-SHA1, one reference, the certificate) through a generator, from
// the values a reader took out of a signed document.
#pragma once
#include <string>

#include "fiscal/core/fdlGerador.h"

namespace fisc {

class TSignature {
public:
    TGerador Gerador;
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;

    // True when the generator recorded no alert.
    bool GerarXML();
    // Writes the element into the text of the document being written by
    // destino, indented as that document is; the element's own alerts stay
    // with this generator.
    void GerarXMLEm(TGerador& destino);
    void Clear();
    void Assign(const TSignature& de);
};

} // namespace fisc
