/*
 * Builds the XMLDSig Signature element from four stored texts (reference URI, digest, signature
 * value, certificate) and computes no cryptography itself. GerarXML writes the element into this
 * object's own generator, and GerarXMLEm then hands the finished text to another document's
 * generator. The texts must therefore be filled, directly or through Assign, before either is
 * called.
 */
#include "fiscal/core/fdlSignature.h"

namespace fisc {

namespace {
const char* const kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
}

// The text is cleared first, so a second call rebuilds the element instead of appending to it. The
// result comes from the generator's alert list, not from a check of the signature.
bool TSignature::GerarXML() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    Gerador.FIgnorarTagIdentacao = std::string("Reference URI|SignatureMethod|Transform Algorithm=\"") + kC14N +
                                   "\"|/Transforms|/Reference";
    Gerador.wGrupo("Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"", "XS01");
    Gerador.wGrupo("SignedInfo", "XS02");
    // The slash at the end of the name marks an element without content, so no closing wGrupo
    // follows it; SignedInfo and Reference are closed by their own calls.
    Gerador.wGrupo(std::string("CanonicalizationMethod Algorithm=\"") + kC14N + "\"/", "XS03");
    Gerador.wGrupo("SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/", "XS05");
    Gerador.wGrupo("Reference URI=\"" + URI + "\"", "XS07");
    Gerador.wGrupo("Transforms", "XS10");
    Gerador.wGrupo("Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/", "SX12");
    Gerador.wGrupo(std::string("Transform Algorithm=\"") + kC14N + "\"/", "SX12");
    Gerador.wGrupo("/Transforms");
    Gerador.wGrupo("DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/", "XS15");
    Gerador.wCampo(TdfeTipoCampo::tcStr, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value", false);
    Gerador.wGrupo("/Reference");
    Gerador.wGrupo("/SignedInfo");
    Gerador.wCampo(TdfeTipoCampo::tcStr, "XS18", "SignatureValue", 0, 999, 1, SignatureValue, "Signature Value", false);
    Gerador.wGrupo("KeyInfo", "XS19");
    Gerador.wGrupo("X509Data", "XS20");
    Gerador.wCampo(TdfeTipoCampo::tcStr, "XS21", "X509Certificate", 0, 999, 1, X509Certificate, "X509 Certificate",
                   false);
    Gerador.wGrupo("/X509Data");
    Gerador.wGrupo("/KeyInfo");
    Gerador.wGrupo("/Signature");
    return Gerador.ListaDeAlertas.empty();
}

// Only the indentation option is taken from destino.
void TSignature::GerarXMLEm(TGerador& destino) {
    Gerador.Opcoes.IdentarXML = destino.Opcoes.IdentarXML;
    GerarXML();
    destino.wTexto(Gerador.ArquivoFormatoXML);
}

void TSignature::Clear() {
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
}

// Copies the four texts only; the generator, with its options, text and alerts, stays that of each
// object.
void TSignature::Assign(const TSignature& de) {
    URI = de.URI;
    DigestValue = de.DigestValue;
    SignatureValue = de.SignatureValue;
    X509Certificate = de.X509Certificate;
}

} // namespace fisc
