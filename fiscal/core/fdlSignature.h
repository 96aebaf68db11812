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
    void Clear();
    void Assign(const TSignature& de);
};

} // namespace fisc
