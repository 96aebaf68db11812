/*
 * Signs XML elements with the RSA key of a certificate and checks XML signatures, on libxml2 trees
 * parsed by LerXmlSeguro. Both signing functions go through AssinarDocumento, which hangs an empty
 * signature template beside the element, fills in the digest, then the signature over SignedInfo,
 * and writes the tree back as text. Verification takes the key from the certificate inside the
 * signature and leaves the comparison to xmlsec; VerificarAssinaturaDocumento also checks the
 * document's structure and hands back chosen parts as canonical text. Whether the certificate
 * descends from a given authority is a separate step, VerificarCadeiaCertificado. Signing reports
 * bad input by EFiscSSLException, verification by false and msgErro.
 */
#include "fiscal/core/FiscSSLXmlSign.h"
#include "fiscal/core/FiscCifra.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXml.h"

#include <libxml/c14n.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/valid.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace fisc {

namespace {

// A cast only: the result points into s and lives no longer than it does.
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

using DocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Turns LerXmlSeguro's null-and-message result into an exception for the signing path; the
// verifying functions call LerXmlSeguro directly because they report through msgErro.
DocPtr LerOuFalhar(const std::string& xml) {
    std::string erro;
    xmlDocPtr d = LerXmlSeguro(xml, erro);
    if (!d)
        throw EFiscSSLException("Erro ao ler o XML para assinatura: " + erro);
    return DocPtr(d, xmlFreeDoc);
}

// Visits elements in document order, a parent before its children, recursing once per nesting
// level. A false from f ends the sibling list being walked before that element's children are
// entered. n->next is read after f returns, so f must not unlink or free the node it is given.
void Percorrer(xmlNodePtr n, const std::function<bool(xmlNodePtr)>& f) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (!f(n))
            return;
        Percorrer(n->children, f);
    }
}

// Compares the local name and ignores the namespace, so a prefixed element matches too; EhDSig is
// the stricter test for signature elements.
bool NomeLocal(xmlNodePtr n, const std::string& nome) {
    return n && n->type == XML_ELEMENT_NODE && nome == reinterpret_cast<const char*>(n->name);
}

// xmlNodeGetContent returns a newly allocated string joining the text of all descendants, hence
// the copy and the xmlFree. No content gives an empty string.
std::string Texto(xmlNodePtr n) {
    xmlChar* c = xmlNodeGetContent(n);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return s;
}

// Registers the value of every "Id" attribute as an XML ID, so that the
// reference "#value" resolves (the fiscal schemas declare Id as a plain
// attribute, which libxml2 does not treat as an ID by itself).
void RegistrarIds(xmlDocPtr doc) {
    Percorrer(xmlDocGetRootElement(doc), [&](xmlNodePtr n) {
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            if (a->ns == nullptr && xmlStrEqual(a->name, X("Id"))) {
                xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
                // The first element in document order keeps a repeated value, since a value
                // already in the table is not added again.
                if (v && !xmlGetID(doc, v))
                    xmlAddID(nullptr, doc, v, a);
                xmlFree(v);
            }
        }
        return true;
    });
}

std::string Serializar(xmlDocPtr doc, bool comDeclaracao) {
    std::string r;
    if (comDeclaracao) {
        xmlChar* buf = nullptr;
        int n = 0;
        // This dump writes the XML declaration and ends with a line break, which the loop below
        // removes so that the text ends at the last markup.
        xmlDocDumpMemoryEnc(doc, &buf, &n, "UTF-8");
        r.assign(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
        xmlFree(buf);
        while (!r.empty() && r.back() == '\n')
            r.pop_back();
    } else {
        xmlBufferPtr b = xmlBufferCreate();
        // Level 0 and format 0: no indentation is added. White space inserted inside the signed
        // element would change its canonical bytes and so break the digest.
        xmlNodeDump(b, doc, xmlDocGetRootElement(doc), 0, 0);
        r.assign(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<size_t>(xmlBufferLength(b)));
        xmlBufferFree(b);
    }
    return r;
}

// Decides whether the signed text gets a declaration, by looking at the input after an optional
// UTF-8 byte order mark and white space. With the mark followed directly by "<?xml", i becomes 3
// and the comparison starts there. For blank input i stops at xml.size(), which compare still
// accepts, and the answer is false.
bool TemDeclaracao(const std::string& xml) {
    size_t i = 0;
    if (xml.compare(0, 3, "\xEF\xBB\xBF") == 0)
        i = 3;
    while (i < xml.size() && std::isspace(static_cast<unsigned char>(xml[i])))
        ++i;
    return xml.compare(i, 5, "<?xml") == 0;
}

// Destroying the context also destroys the key stored in its signKey, so a key handed to a context
// must not be freed again.
struct CtxDel {
    void operator()(xmlSecDSigCtxPtr c) const { xmlSecDSigCtxDestroy(c); }
};

// Removes text nodes made only of white space, at every depth below n; text with any other
// character stays untouched.
void RemoverEspacos(xmlNodePtr n) {
    for (xmlNodePtr c = n->children; c;) {
        // Read before c may be freed, since c->next is gone after xmlFreeNode.
        xmlNodePtr prox = c->next;
        if (c->type == XML_TEXT_NODE && xmlIsBlankNode(c)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        } else if (c->type == XML_ELEMENT_NODE) {
            RemoverEspacos(c);
        }
        c = prox;
    }
}

// Base64 in a received document may be broken into lines; "ab\ncd=" becomes "abcd=", so values can
// be compared as plain strings.
std::string SemEspacos(const std::string& s) {
    std::string r;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            r += c;
    return r;
}

struct X509Del {
    void operator()(X509* c) const { X509_free(c); }
};

// The first certificate of the signature's KeyInfo, with its DER bytes.
std::unique_ptr<X509, X509Del> CertificadoDoKeyInfo(xmlNodePtr assinatura, std::string& der, std::string& msgErro) {
    xmlNodePtr certNode = nullptr;
    Percorrer(assinatura->children, [&](xmlNodePtr n) {
        if (NomeLocal(n, "X509Certificate")) {
            certNode = n;
            return false;
        }
        return true;
    });
    if (!certNode) {
        msgErro = "Assinatura sem certificado (X509Certificate)";
        return nullptr;
    }
    auto bytes = DecodificarBase64(Texto(certNode));
    if (!bytes || bytes->empty()) {
        msgErro = "Certificado da assinatura inválido";
        return nullptr;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes->data());
    // d2i_X509 moves p past the bytes it reads, which is why it gets a pointer of its own rather
    // than the start of the buffer.
    std::unique_ptr<X509, X509Del> cert(d2i_X509(nullptr, &p, static_cast<long>(bytes->size())));
    if (!cert) {
        msgErro = "Certificado da assinatura inválido";
        return nullptr;
    }
    // Reached only when the certificate was parsed, so der stays as the caller passed it on every
    // failure.
    der = *bytes;
    return cert;
}

// Builds an xmlsec key holding the public key of the signature's own certificate. The caller owns
// the result and passes it to a signature context, which then destroys it.
xmlSecKeyPtr ChaveDoKeyInfo(xmlNodePtr assinatura, std::string& msgErro) {
    std::string der;
    auto cert = CertificadoDoKeyInfo(assinatura, der, msgErro);
    if (!cert)
        return nullptr;
    EVP_PKEY* pub = X509_get_pubkey(cert.get());
    // On success the key data takes over pub; on failure pub still belongs to this function and is
    // freed below, where a null pub does no harm.
    xmlSecKeyDataPtr valor = pub ? xmlSecOpenSSLEvpKeyAdopt(pub) : nullptr;
    if (!valor) {
        EVP_PKEY_free(pub);
        msgErro = "Chave pública do certificado da assinatura não suportada";
        return nullptr;
    }
    xmlSecKeyPtr key = xmlSecKeyCreate();
    xmlSecKeySetValue(key, valor);
    return key;
}


// Looks at direct children only and returns the first match; a null pai gives null, so lookups can
// be chained without a test between them.
xmlNodePtr Filho(xmlNodePtr pai, const char* nome) {
    for (xmlNodePtr c = pai ? pai->children : nullptr; c; c = c->next)
        if (NomeLocal(c, nome))
            return c;
    return nullptr;
}

// Where canonical bytes go: into a running digest, or into a text.
struct SaidaCanonica {
    // Exactly one of the two is set. EscreverCanonico tests resumo first, so texto must be valid
    // whenever resumo is null.
    EVP_MD_CTX* resumo;
    std::string* texto;
};

// Write callback for libxml2's output buffer: returning len says that all bytes were taken, and -1
// makes the canonicalisation fail instead of leaving a digest over part of the bytes.
int EscreverCanonico(void* dados, const char* buf, int len) {
    auto* s = static_cast<SaidaCanonica*>(dados);
    if (len <= 0)
        return 0;
    if (s->resumo)
        return EVP_DigestUpdate(s->resumo, buf, static_cast<size_t>(len)) == 1 ? len : -1;
    s->texto->append(buf, static_cast<size_t>(len));
    return len;
}

// The document subset headed by raiz, less what lies under fora.
struct Subconjunto {
    // A null fora excludes nothing, because the climb in NoSubconjunto ends before n is null.
    xmlNodePtr raiz;
    xmlNodePtr fora;
};

// Tells libxml2 whether a node belongs to the subset by climbing its ancestors until one of the
// two markers is met. With raiz = inf and fora = sig, a text inside inf climbs to inf and gives 1,
// while a text inside SignatureValue climbs to sig and gives 0. Nodes above raiz meet neither and
// give 0. The cost per node is its depth.
int NoSubconjunto(void* dados, xmlNodePtr no, xmlNodePtr pai) {
    const auto* s = static_cast<const Subconjunto*>(dados);
    // A namespace node stands for its element (libxml2 passes it as pai).
    xmlNodePtr n = (no == nullptr || no->type == XML_NAMESPACE_DECL) ? pai : no;
    for (; n; n = n->parent) {
        if (n == s->fora)
            return 0;
        if (n == s->raiz)
            return 1;
    }
    return 0;
}

// Canonical XML 1.0 without comments of the subset headed by raiz, written
// to saida. Ancestors' namespaces and xml: attributes come in as the
// recommendation says for a document subset.
bool Canonizar(xmlDocPtr doc, xmlNodePtr raiz, xmlNodePtr fora, SaidaCanonica& saida) {
    // The output goes through EscreverCanonico in pieces, so the canonical form is not held whole
    // in memory unless saida itself collects it.
    xmlOutputBufferPtr out = xmlOutputBufferCreateIO(EscreverCanonico, nullptr, &saida, nullptr);
    if (!out)
        return false;
    Subconjunto sub{raiz, fora};
    int r = xmlC14NExecute(doc, NoSubconjunto, &sub, XML_C14N_1_0, nullptr, 0, out);
    // Closing flushes the bytes still buffered and frees the buffer, so it has to happen even when
    // r is negative, and before the caller finishes the digest. The last write can fail here,
    // hence the check of f as well as r.
    int f = xmlOutputBufferClose(out);
    return r >= 0 && f >= 0;
}

} // namespace

namespace {

// Signs the element in the parsed document; then hands the signed tree to
// aposAssinar (when given) before writing it out.
std::string AssinarDocumento(const std::string& xml, const std::string& docElement, const std::string& infElement,
                             const TCertificadoPFX& certificado, TSSLDgst digest, const std::string& idSignature,
                             const std::function<void(xmlDocPtr)>& aposAssinar);

} // namespace

// Passes an empty function, which tests false in AssinarDocumento, so the tree is written out
// right after signing.
std::string AssinarXml(const std::string& xml, const std::string& docElement, const std::string& infElement,
                       const TCertificadoPFX& certificado, TSSLDgst digest, const std::string& idSignature) {
    return AssinarDocumento(xml, docElement, infElement, certificado, digest, idSignature, {});
}

// Schema validation runs on the signed tree before it becomes text. An invalid document does not
// throw: the signed text is still returned, with valido false and the messages in msgErro. When
// signing itself throws before that point, valido and msgErro keep the values the caller gave
// them.
std::string AssinarEValidarXml(const std::string& xml, const std::string& docElement, const std::string& infElement,
                               const TCertificadoPFX& certificado, const std::string& arquivoSchema, bool& valido,
                               std::string& msgErro, TSSLDgst digest) {
    return AssinarDocumento(xml, docElement, infElement, certificado, digest, "",
                            [&](xmlDocPtr doc) { valido = ValidarXmlSchema(doc, arquivoSchema, msgErro); });
}

namespace {

// The order matters: old signatures go first, the template is attached and stripped of white
// space, the digest is written into SignedInfo, and only then is SignedInfo canonicalised and
// signed. A change to the signed element after its digest, or to SignedInfo after its signature,
// makes the result invalid. The tree is released by DocPtr on each throw.
std::string AssinarDocumento(const std::string& xml, const std::string& docElement, const std::string& infElement,
                             const TCertificadoPFX& certificado, TSSLDgst digest, const std::string& idSignature,
                             const std::function<void(xmlDocPtr)>& aposAssinar) {
    InicializarBibliotecasXml();
    DocPtr doc = LerOuFalhar(xml);

    xmlNodePtr inf = nullptr;
    // With docElement "CTe" and infElement "infCte", an infCte matches only if its direct parent
    // is CTe; an empty docElement accepts any parent.
    Percorrer(xmlDocGetRootElement(doc.get()), [&](xmlNodePtr n) {
        if (NomeLocal(n, infElement) &&
            (docElement.empty() || (n->parent && NomeLocal(n->parent, docElement)))) {
            inf = n;
            return false;
        }
        return true;
    });
    if (!inf)
        throw EFiscSSLException("Elemento " + infElement + " não encontrado no XML a assinar");
    // The signature is added as a child of this parent, next to the signed element. For the root
    // element the parent is the document node, which is not an element, so it is refused.
    xmlNodePtr pai = inf->parent;
    if (!pai || pai->type != XML_ELEMENT_NODE)
        throw EFiscSSLException("Elemento " + infElement + " precisa estar dentro de outro elemento para ser assinado");
    xmlAttrPtr idAttr = xmlHasProp(inf, X("Id"));
    if (!idAttr)
        throw EFiscSSLException("Elemento " + infElement + " sem o atributo Id");
    xmlChar* idv = xmlNodeListGetString(doc.get(), idAttr->children, 1);
    std::string id = idv ? reinterpret_cast<const char*>(idv) : "";
    xmlFree(idv);

    // A previous signature of the same element is replaced.
    for (xmlNodePtr c = pai->children; c;) {
        xmlNodePtr prox = c->next;
        // Only direct children of pai in the signature namespace are removed; signatures deeper in
        // the tree or in other branches stay.
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, xmlSecNodeSignature) && c->ns &&
            xmlStrEqual(c->ns->href, xmlSecDSigNs)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = prox;
    }

    // Any digest other than dgstSHA256 signs with SHA-1. This one flag picks the signature method,
    // the digest method and md, which must agree with one another or the result will not verify.
    const bool sha256 = digest == TSSLDgst::dgstSHA256;
    xmlNodePtr sig = xmlSecTmplSignatureCreate(doc.get(), xmlSecTransformInclC14NId,
                                               sha256 ? xmlSecTransformRsaSha256Id : xmlSecTransformRsaSha1Id,
                                               idSignature.empty() ? nullptr : X(idSignature.c_str()));
    if (!sig)
        throw EFiscSSLException("Falha ao criar o elemento Signature");
    // From here the document owns sig, so the throws below need no cleanup. Attaching it before
    // SignedInfo is canonicalised is needed as well: inclusive canonicalisation brings in the
    // namespaces declared on the ancestors.
    xmlAddChild(pai, sig);
    // An Id of "CTe123" gives the reference "#CTe123".
    std::string uri = "#" + id;
    // The transforms are listed in the order a verifier applies them: enveloped signature first,
    // then canonicalisation. They must describe what Canonizar does with inf below.
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, sha256 ? xmlSecTransformSha256Id : xmlSecTransformSha1Id,
                                                     nullptr, X(uri.c_str()), nullptr);
    if (!ref || !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId) ||
        !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId))
        throw EFiscSSLException("Falha ao montar a referência da assinatura");
    xmlNodePtr ki = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr x509 = ki ? xmlSecTmplKeyInfoAddX509Data(ki) : nullptr;
    if (!x509 || !xmlSecTmplX509DataAddCertificate(x509))
        throw EFiscSSLException("Falha ao montar o KeyInfo da assinatura");

    // The templates put line breaks between elements; the authorities want
    // the signature in one line, so they go before anything is signed.
    RemoverEspacos(sig);

    // The values are computed here rather than by xmlsec's reference
    // processing: that builds an XPath node set of the whole document and
    // walks it for every node to apply the enveloped transform. The bytes
    // are the same: the signed element canonicalised as the document subset
    // it heads (less the signature, which lies outside it anyway), then
    // SignedInfo canonicalised and signed with the certificate's key.
    xmlNodePtr signedInfo = Filho(sig, "SignedInfo");
    // These nodes are still empty; their contents are filled in below, each at the point where its
    // value is known.
    xmlNodePtr valorAssinatura = Filho(sig, "SignatureValue");
    xmlNodePtr valorDigest = Filho(ref, "DigestValue");
    xmlNodePtr certificadoNo = nullptr;
    Percorrer(ki->children, [&](xmlNodePtr n) {
        if (NomeLocal(n, "X509Certificate")) {
            certificadoNo = n;
            return false;
        }
        return true;
    });
    if (!signedInfo || !valorAssinatura || !valorDigest || !certificadoNo)
        throw EFiscSSLException("Falha ao montar o elemento Signature");
    const EVP_MD* md = sha256 ? EVP_sha256() : EVP_sha1();
    std::string falha = "Falha ao assinar o elemento " + infElement;

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> dctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int nResumo = 0;
    if (!dctx || EVP_DigestInit_ex(dctx.get(), md, nullptr) != 1)
        throw EFiscSSLException(falha);
    // The canonical bytes go straight into the digest, so a large element is not copied into a
    // text first.
    SaidaCanonica paraResumo{dctx.get(), nullptr};
    // The operands run from left to right: Canonizar closes its buffer, and so delivers the last
    // bytes, before the digest is finished.
    if (!Canonizar(doc.get(), inf, sig, paraResumo) || EVP_DigestFinal_ex(dctx.get(), resumo, &nResumo) != 1)
        throw EFiscSSLException(falha);
    // SHA-1 gives 20 bytes and 28 base64 characters, SHA-256 gives 32 bytes and 44 characters.
    std::string b64Resumo = CodificarBase64(std::string_view(reinterpret_cast<const char*>(resumo), nResumo));
    // DigestValue lies inside SignedInfo, so it has to be written before SignedInfo is
    // canonicalised; that is how the signature covers the element's digest.
    xmlNodeSetContent(valorDigest, X(b64Resumo.c_str()));

    // The key is only used here, not freed. It must be RSA because the template names an RSA
    // signature method.
    EVP_PKEY* chave = certificado.Chave();
    if (!chave || EVP_PKEY_base_id(chave) != EVP_PKEY_RSA)
        throw EFiscSSLException("Chave privada do certificado não suportada");
    std::string canonicoSignedInfo;
    SaidaCanonica paraTexto{nullptr, &canonicoSignedInfo};
    if (!Canonizar(doc.get(), signedInfo, nullptr, paraTexto))
        throw EFiscSSLException(falha);
    // PKCS#1 v1.5 over the digest of SignedInfo's canonical form.
    unsigned char resumoSI[EVP_MAX_MD_SIZE];
    unsigned int nResumoSI = 0;
    if (EVP_Digest(canonicoSignedInfo.data(), canonicoSignedInfo.size(), resumoSI, &nResumoSI, md, nullptr) != 1)
        throw EFiscSSLException(falha);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> pctx(EVP_PKEY_CTX_new(chave, nullptr),
                                                                      EVP_PKEY_CTX_free);
    // The key size is the longest signature possible: a 2048-bit key gives 256 bytes. nAssinatura
    // goes into EVP_PKEY_sign as the room available and comes back as the length written, which
    // the resize then applies.
    std::string assinatura(static_cast<size_t>(EVP_PKEY_get_size(chave)), '\0');
    size_t nAssinatura = assinatura.size();
    // Naming md makes OpenSSL put the digest's algorithm identifier in front of it inside the
    // padding, as PKCS#1 v1.5 requires, and accept only an input of exactly md's length.
    if (!pctx || EVP_PKEY_sign_init(pctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(pctx.get(), md) != 1 ||
        EVP_PKEY_sign(pctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &nAssinatura, resumoSI,
                      nResumoSI) != 1)
        throw EFiscSSLException(falha);
    assinatura.resize(nAssinatura);
    // The temporary base64 string lives until the end of the statement, and xmlNodeSetContent
    // copies it. The base64 alphabet has neither "&" nor "<", so no escaping is needed.
    xmlNodeSetContent(valorAssinatura, X(CodificarBase64(assinatura).c_str()));
    // The certificate is outside both signed parts, the element and SignedInfo, so filling it in
    // after signing leaves the signature valid.
    xmlNodeSetContent(certificadoNo, X(certificado.CertificadoBase64().c_str()));
    if (aposAssinar)
        aposAssinar(doc.get());
    return Serializar(doc.get(), TemDeclaracao(xml));
}

} // namespace

// Every signature in the document has to verify; the first that fails ends the check. With
// infElement given, at least one reference must also point to an element of that name.
bool VerificarAssinaturaXml(const std::string& xml, std::string& msgErro, const std::string& infElement) {
    InicializarBibliotecasXml();
    msgErro.clear();
    xmlDocPtr d = LerXmlSeguro(xml, msgErro);
    if (!d)
        return false;
    DocPtr doc(d, xmlFreeDoc);
    // Has to come before verification, because "#value" references are resolved through the
    // document's table of IDs, here and in the lookup by xmlGetID below.
    RegistrarIds(doc.get());

    std::vector<xmlNodePtr> assinaturas;
    Percorrer(xmlDocGetRootElement(doc.get()), [&](xmlNodePtr n) {
        if (xmlStrEqual(n->name, xmlSecNodeSignature) && n->ns && xmlStrEqual(n->ns->href, xmlSecDSigNs))
            assinaturas.push_back(n);
        return true;
    });
    if (assinaturas.empty()) {
        msgErro = "Nenhuma assinatura encontrada no XML";
        return false;
    }
    // With no infElement there is nothing to look for, so the condition starts as met.
    bool referenciouInf = infElement.empty();
    for (xmlNodePtr sig : assinaturas) {
        xmlSecKeyPtr key = ChaveDoKeyInfo(sig, msgErro);
        if (!key)
            return false;
        std::unique_ptr<xmlSecDSigCtx, CtxDel> ctx(xmlSecDSigCtxCreate(nullptr));
        // The context owns the key from here on and destroys it at the end of each turn of the
        // loop.
        ctx->signKey = key;
        // References may point only into this document, so a URI naming a file or an address is
        // refused.
        ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
        // A negative return means that processing broke off; a value that does not match can
        // return normally and shows only in status, so both are tested.
        if (xmlSecDSigCtxVerify(ctx.get(), sig) < 0 || ctx->status != xmlSecDSigStatusSucceeded) {
            msgErro = "Assinatura inválida: o valor do resumo (digest) ou da assinatura não confere";
            return false;
        }
        if (!referenciouInf) {
            Percorrer(sig->children, [&](xmlNodePtr n) {
                if (NomeLocal(n, "Reference")) {
                    xmlChar* u = xmlGetProp(n, X("URI"));
                    std::string s = u ? reinterpret_cast<const char*>(u) : "";
                    xmlFree(u);
                    // "#CTe123" is looked up as "CTe123"; a lone "#" has size 1 and is skipped.
                    if (s.size() > 1 && s[0] == '#') {
                        xmlAttrPtr a = xmlGetID(doc.get(), X(s.c_str() + 1));
                        if (a && a->parent && NomeLocal(a->parent, infElement))
                            referenciouInf = true;
                    }
                }
                return true;
            });
        }
    }
    if (!referenciouInf) {
        msgErro = "Nenhuma assinatura se refere ao elemento " + infElement;
        return false;
    }
    return true;
}

} // namespace fisc

namespace fisc {

namespace {

// Reads an attribute without a namespace; a missing attribute and an empty one both give an empty
// string.
std::string Atributo(xmlNodePtr n, const char* nome) {
    xmlChar* v = xmlGetNoNsProp(n, X(nome));
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

bool EhDSig(xmlNodePtr n, const xmlChar* nome) {
    return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, nome) && n->ns &&
           xmlStrEqual(n->ns->href, xmlSecDSigNs);
}

// Returns all matching direct children rather than the first, so that callers can insist on
// exactly one.
std::vector<xmlNodePtr> FilhosDSig(xmlNodePtr pai, const xmlChar* nome) {
    std::vector<xmlNodePtr> r;
    for (xmlNodePtr c = pai ? pai->children : nullptr; c; c = c->next)
        if (EhDSig(c, nome))
            r.push_back(c);
    return r;
}


} // namespace

namespace {

// What the vouched-for text of a document holds: the outer element and the
// document element with their attributes and namespaces only, and the
// signed group and the protocol whole.
struct TextoVisivel {
    // prot is null when the document has no protocol; DentroDe then answers false for every node.
    xmlNodePtr raiz, docEl, inf, prot;
};

// An element counts as inside itself.
bool DentroDe(xmlNodePtr n, xmlNodePtr topo) {
    for (; n && topo; n = n->parent)
        if (n == topo)
            return true;
    return false;
}

int VisivelNoTextoAssinado(void* dados, xmlNodePtr node, xmlNodePtr parent) {
    const auto& v = *static_cast<const TextoVisivel*>(dados);
    // An attribute or a namespace is seen through the element that holds it.
    const bool doElemento = node && (node->type == XML_ATTRIBUTE_NODE || node->type == XML_NAMESPACE_DECL);
    xmlNodePtr dono = doElemento ? parent : node;
    if (DentroDe(dono, v.inf) || DentroDe(dono, v.prot))
        return 1;
    // For the two outer elements only the tags, attributes and namespaces pass. A text directly
    // under them, or a sibling such as Signature, is its own dono, equals neither element, and is
    // left out.
    return (dono == v.raiz || dono == v.docEl) && (doElemento || node->type == XML_ELEMENT_NODE) ? 1 : 0;
}

int EscreveEmTexto(void* texto, const char* bytes, int n) {
    static_cast<std::string*>(texto)->append(bytes, static_cast<size_t>(n));
    return n;
}

} // namespace

namespace {
bool VerificarAssinaturaNaArvore(DocPtr doc, const std::string& docElement, const std::string& infElement,
                                 const std::string& protElement, TAssinaturaDocumento& r, std::string& msgErro);
} // namespace

// Keeps the caller's text; the overload taking an rvalue releases it early. Both reset r first, so
// no field of an earlier document survives a failure.
bool VerificarAssinaturaDocumento(const std::string& xml, const std::string& docElement,
                                  const std::string& infElement, const std::string& protElement,
                                  TAssinaturaDocumento& r, std::string& msgErro) {
    InicializarBibliotecasXml();
    msgErro.clear();
    r = {};
    xmlDocPtr d = LerXmlSeguro(xml, msgErro);
    if (!d)
        return false;
    return VerificarAssinaturaNaArvore(DocPtr(d, xmlFreeDoc), docElement, infElement, protElement, r, msgErro);
}

bool VerificarAssinaturaDocumento(std::string&& xml, const std::string& docElement, const std::string& infElement,
                                  const std::string& protElement, TAssinaturaDocumento& r, std::string& msgErro) {
    InicializarBibliotecasXml();
    msgErro.clear();
    r = {};
    xmlDocPtr d = LerXmlSeguro(xml, msgErro);
    // Swapping with an empty string gives the memory back at once, which clear() need not do. The
    // caller's string is empty afterwards even when parsing failed.
    std::string().swap(xml);   // the tree holds all that is needed from here on
    if (!d)
        return false;
    return VerificarAssinaturaNaArvore(DocPtr(d, xmlFreeDoc), docElement, infElement, protElement, r, msgErro);
}

namespace {

// Takes over the tree and checks structure before cryptography: one group, at most one protocol,
// one signature, one reference to the group's Id. r is filled along the way, so after a false
// return it may hold Id, DigestValue or CertificadoDER of a refused document; its fields count
// only when the result is true.
bool VerificarAssinaturaNaArvore(DocPtr doc, const std::string& docElement, const std::string& infElement,
                                 const std::string& protElement, TAssinaturaDocumento& r, std::string& msgErro) {
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());

    std::vector<xmlNodePtr> grupos, protocolos;
    // The callback always returns true, so the whole tree is walked and a second group or protocol
    // is found at any depth.
    Percorrer(raiz, [&](xmlNodePtr n) {
        if (NomeLocal(n, infElement) && n->parent && NomeLocal(n->parent, docElement))
            grupos.push_back(n);
        if (!protElement.empty() && NomeLocal(n, protElement))
            protocolos.push_back(n);
        return true;
    });
    if (grupos.empty()) {
        msgErro = "Elemento " + infElement + " não encontrado no XML";
        return false;
    }
    if (grupos.size() > 1) {
        msgErro = "O XML traz mais de um elemento " + infElement;
        return false;
    }
    if (protocolos.size() > 1) {
        msgErro = "O XML traz mais de um " + protElement;
        return false;
    }
    xmlNodePtr inf = grupos.front();
    r.Id = Atributo(inf, "Id");
    if (r.Id.empty()) {
        msgErro = "Elemento " + infElement + " sem o atributo Id";
        return false;
    }
    // The Id names one element only: the reference cannot be pointed
    // elsewhere.
    int comId = 0;
    // The group's own attribute counts as one. Another element whose Id attribute has the same
    // value makes comId 2, and the document is refused.
    Percorrer(raiz, [&](xmlNodePtr n) {
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            if (a->ns == nullptr && xmlStrEqual(a->name, X("Id"))) {
                xmlChar* v = xmlNodeListGetString(doc.get(), a->children, 1);
                if (v && r.Id == reinterpret_cast<const char*>(v))
                    ++comId;
                xmlFree(v);
            }
        return true;
    });
    if (comId != 1) {
        msgErro = "O Id " + r.Id + " aparece em mais de um elemento do XML";
        return false;
    }

    // Only a signature that is a sibling of the group is considered, the place where
    // AssinarDocumento puts it.
    const auto assinaturas = FilhosDSig(inf->parent, xmlSecNodeSignature);
    if (assinaturas.empty()) {
        msgErro = "Documento não assinado";
        return false;
    }
    if (assinaturas.size() > 1) {
        msgErro = "O documento traz mais de uma assinatura";
        return false;
    }
    xmlNodePtr sig = assinaturas.front();
    const auto signedInfo = FilhosDSig(sig, xmlSecNodeSignedInfo);
    // Anything but a single SignedInfo gives an empty list, so the one test below covers a bad
    // SignedInfo, a missing or extra Reference and a wrong URI. An Id of "CTe123" requires the URI
    // "#CTe123" exactly.
    const auto referencias =
        signedInfo.size() == 1 ? FilhosDSig(signedInfo.front(), xmlSecNodeReference) : std::vector<xmlNodePtr>{};
    if (referencias.size() != 1 || Atributo(referencias.front(), "URI") != "#" + r.Id) {
        msgErro = "A assinatura não se refere ao elemento " + infElement + " do documento";
        return false;
    }
    const auto digest = FilhosDSig(referencias.front(), xmlSecNodeDigestValue);
    r.DigestValue = digest.size() == 1 ? SemEspacos(Texto(digest.front())) : std::string();

    // The certificate serves twice: its public key verifies the signature, and its data go into r
    // after that succeeds. The DER bytes kept in r are the form VerificarCadeiaCertificado takes.
    auto cert = CertificadoDoKeyInfo(sig, r.CertificadoDER, msgErro);
    if (!cert)
        return false;
    EVP_PKEY* pub = X509_get_pubkey(cert.get());
    xmlSecKeyDataPtr valor = pub ? xmlSecOpenSSLEvpKeyAdopt(pub) : nullptr;
    if (!valor) {
        EVP_PKEY_free(pub);
        msgErro = "Chave pública do certificado da assinatura não suportada";
        return false;
    }
    xmlSecKeyPtr key = xmlSecKeyCreate();
    // Once xmlSecKeySetValue succeeds, the key owns valor. Until then they are separate and both
    // must be destroyed on failure.
    if (!key || xmlSecKeySetValue(key, valor) < 0) {
        xmlSecKeyDataDestroy(valor);
        if (key)
            xmlSecKeyDestroy(key);
        msgErro = "Falha ao preparar a chave da assinatura";
        return false;
    }
    xmlAttrPtr idAttr = xmlHasProp(inf, X("Id"));
    // The reference is resolved through the table of IDs, so the Id must be there before
    // xmlSecDSigCtxVerify runs.
    if (!xmlGetID(doc.get(), X(r.Id.c_str())))
        xmlAddID(nullptr, doc.get(), X(r.Id.c_str()), idAttr);

    std::unique_ptr<xmlSecDSigCtx, CtxDel> ctx(xmlSecDSigCtxCreate(nullptr));
    // The key has no owner yet if the context could not be created, so it is destroyed by hand;
    // after the assignment to signKey the context does it.
    if (!ctx) {
        xmlSecKeyDestroy(key);
        msgErro = "Falha ao criar o contexto de verificação";
        return false;
    }
    ctx->signKey = key;
    ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    // Once one transform is enabled, xmlsec refuses those not on the list, such as XPath or XSLT.
    // SHA-1 and SHA-256 both stay because AssinarDocumento can produce either.
    for (auto t : {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId,
                   xmlSecTransformExclC14NId, xmlSecTransformExclC14NWithCommentsId, xmlSecTransformSha1Id,
                   xmlSecTransformSha256Id})
        xmlSecDSigCtxEnableReferenceTransform(ctx.get(), t);
    // A separate list for SignedInfo: its canonicalisation and the signature method. A new
    // signature algorithm needs its entry here, and its digest in the list above.
    for (auto t : {xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId, xmlSecTransformExclC14NId,
                   xmlSecTransformExclC14NWithCommentsId, xmlSecTransformRsaSha1Id, xmlSecTransformRsaSha256Id})
        xmlSecDSigCtxEnableSignatureTransform(ctx.get(), t);
    if (xmlSecDSigCtxVerify(ctx.get(), sig) < 0 || ctx->status != xmlSecDSigStatusSucceeded) {
        msgErro = "Assinatura inválida: o valor do resumo (digest) ou da assinatura não confere";
        return false;
    }
    r.Certificado = LerDadosCertificado(cert.get());

    // The vouched-for text: outer element, document element, the signed
    // group and the protocol, written in canonical form (no comments) straight
    // from the document's tree into the text (no copy of the tree, no buffer
    // of the whole text beside it: a document of many MB sits in memory once
    // as a tree and once as this text).
    TextoVisivel v{raiz, inf->parent, inf, protocolos.empty() ? nullptr : protocolos.front()};
    xmlOutputBufferPtr saida = xmlOutputBufferCreateIO(EscreveEmTexto, nullptr, &r.TextoAssinado, nullptr);
    const int n = saida ? xmlC14NExecute(doc.get(), VisivelNoTextoAssinado, &v, XML_C14N_1_0, nullptr, 0, saida) : -1;
    // A failed close may have lost the last bytes; clearing the text makes the next test report
    // the failure instead of returning a truncated text.
    if (saida && xmlOutputBufferClose(saida) < 0)
        r.TextoAssinado.clear();
    if (n < 0 || r.TextoAssinado.empty()) {
        r.TextoAssinado.clear();
        msgErro = "Falha ao ler o conteúdo assinado";
        return false;
    }
    return true;
}

} // namespace

// Checks that the certificate chains up to an authority in arquivoCA and was valid at the moment
// quando. It does not look at any signature in a document, so it complements the verifying
// functions above.
bool VerificarCadeiaCertificado(const std::string& der, const std::string& arquivoCA,
                                std::chrono::system_clock::time_point quando, std::string& msgErro) {
    InicializarBibliotecasXml();
    msgErro.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<X509, X509Del> cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    if (!cert) {
        msgErro = "Certificado da assinatura inválido";
        return false;
    }
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> loja(X509_STORE_new(), X509_STORE_free);
    if (!loja || X509_STORE_load_file(loja.get(), arquivoCA.c_str()) != 1) {
        // OpenSSL keeps errors in a queue per thread; left there, they could be taken by a later
        // call for errors of its own.
        ERR_clear_error();
        msgErro = "Não foi possível ler as autoridades certificadoras de " + arquivoCA;
        return false;
    }
    // Declared after loja and cert, so it is destroyed before them; the context keeps pointers to
    // both.
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    // No additional certificates are passed, so intermediate authorities have to be in arquivoCA
    // along with the root.
    if (!ctx || X509_STORE_CTX_init(ctx.get(), loja.get(), cert.get(), nullptr) != 1) {
        ERR_clear_error();
        msgErro = "Falha ao preparar a verificação do certificado";
        return false;
    }
    // Must follow the init call, which sets the parameters afresh. A certificate that has expired
    // since still passes when quando falls within its validity and that of its issuers.
    X509_STORE_CTX_set_time(ctx.get(), 0, std::chrono::system_clock::to_time_t(quando));
    if (X509_verify_cert(ctx.get()) != 1) {
        const int erro = X509_STORE_CTX_get_error(ctx.get());
        ERR_clear_error();
        msgErro = std::string("Certificado da assinatura não confere com as autoridades certificadoras: ") +
                  X509_verify_cert_error_string(erro);
        return false;
    }
    return true;
}

} // namespace fisc
