/*
 * Builds a throwaway certificate authority with OpenSSL and issues a server certificate, then
 * client certificates on request, as files in one folder. The constructor makes the self-signed CA
 * first, because the other certificates take their issuer name and signature from caCert_ and
 * caKey_, which live until the destructor. Each certificate goes through the same steps: newCert,
 * addExt, then sign last, since the signature covers the extensions. Failures detected here are
 * thrown as runtime_error through fail.
 */
#include "tests/support/fiscal/TestPki.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

namespace trandor::test {

namespace {

void fail(const std::string& what) { throw std::runtime_error("TestPki: " + what); }

EVP_PKEY* newKey() {
    EVP_PKEY* k = EVP_RSA_gen(2048);
    if (!k)
        fail("RSA key generation");
    return k;
}

// The context lets OpenSSL work out values from the certificates, as "hash" does from the
// subject's public key, so that key must be set already. X509_add_ext adds a copy, which is why
// ext is freed here.
void addExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        fail(std::string("extension ") + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* newCert(EVP_PKEY* key, const std::string& cn, const std::string& org, long serial, long fromDays,
              long toDays, X509* issuer, EVP_PKEY* issuerKey) {
    X509* c = X509_new();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Both limits are offsets from now in days: -1 and 365 give a certificate valid since
    // yesterday and for a year ahead, and a negative toDays gives one already expired.
    X509_gmtime_adj(X509_getm_notBefore(c), fromDays * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(c), toDays * 86400L);
    X509_set_pubkey(c, key);
    X509_NAME* n = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(org.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    // Without an issuer the certificate names itself, as the CA does.
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : n);
    return c;
}

void sign(X509* c, EVP_PKEY* key) {
    if (!X509_sign(c, key, EVP_sha256()))
        fail("certificate signing");
}

void writePem(const std::filesystem::path& p, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f)
        fail("cannot write " + p.string());
    if (cert)
        PEM_write_X509(f, cert);
    if (key)
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

std::string serialHex(X509* c) {
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(c), nullptr);
    char* h = BN_bn2hex(bn);
    std::string s = h;
    OPENSSL_free(h);
    BN_free(bn);
    return s;
}

} // namespace

TestPki::TestPki(const std::filesystem::path& dir, const std::string& caName, const std::string& serverNames)
    : dir_(dir) {
    // The 40-bit RC2 of the old PKCS#12 form lives in the legacy provider, and loading a provider
    // by hand stops OpenSSL from loading the default one by itself, so both are named.
    OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER_load(nullptr, "legacy");
    std::filesystem::create_directories(dir_);
    std::random_device rd;
    // A remainder of 7 starts at 100070: the CA takes that, the server 100071 and the first client
    // 100072.
    nextSerial_ = 100000 + static_cast<long>(rd() % 100000) * 10;

    caKey_ = newKey();
    caCert_ = newCert(caKey_, caName, "Trandor Testes", nextSerial_++, -2, 3650, nullptr, nullptr);
    addExt(caCert_, caCert_, NID_basic_constraints, "critical,CA:TRUE");
    addExt(caCert_, caCert_, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExt(caCert_, caCert_, NID_subject_key_identifier, "hash");
    sign(caCert_, caKey_);
    caPem_ = dir_ / "ca.pem";
    writePem(caPem_, caCert_, nullptr);

    EVP_PKEY* sk = newKey();
    X509* sc = newCert(sk, "localhost", "Autoridade de Testes", nextSerial_++, -1, 365, caCert_, caKey_);
    addExt(sc, caCert_, NID_basic_constraints, "CA:FALSE");
    // serverNames must be in OpenSSL's own notation, such as DNS:localhost.
    addExt(sc, caCert_, NID_subject_alt_name, serverNames.c_str());
    addExt(sc, caCert_, NID_ext_key_usage, "serverAuth");
    sign(sc, caKey_);
    serverCert_ = dir_ / "server.pem";
    serverKey_ = dir_ / "server.key";
    writePem(serverCert_, sc, nullptr);
    writePem(serverKey_, nullptr, sk);
    X509_free(sc);
    EVP_PKEY_free(sk);
}

TestPki::~TestPki() {
    X509_free(caCert_);
    EVP_PKEY_free(caKey_);
}

TestCertificate TestPki::makeClient(const ClientCertOptions& opt) {
    EVP_PKEY* k = newKey();
    // The name LOJA with cnpj 123 becomes LOJA:123; the number also goes into the alternative name
    // below.
    std::string cn = opt.cnpj.empty() ? opt.name : opt.name + ":" + opt.cnpj;
    X509* c = newCert(k, cn, "ICP-Brasil", nextSerial_++, opt.validFromDays, opt.validToDays, caCert_, caKey_);
    addExt(c, caCert_, NID_basic_constraints, "CA:FALSE");
    addExt(c, caCert_, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
    addExt(c, caCert_, NID_ext_key_usage, "clientAuth,emailProtection");
    if (!opt.cnpj.empty()) {
        std::string san = "otherName:2.16.76.1.3.3;OCTETSTRING:" + opt.cnpj;
        addExt(c, caCert_, NID_subject_alt_name, san.c_str());
    }
    sign(c, caKey_);

    TestCertificate t;
    t.serial = serialHex(c);
    t.password = opt.password;
    // Serial 100072 gives cert-0186E8; a fileName used twice overwrites the earlier files.
    std::string base = opt.fileName.empty() ? "cert-" + t.serial : opt.fileName;
    t.certPem = dir_ / (base + ".pem");
    t.keyPem = dir_ / (base + ".key");
    t.pfx = dir_ / (base + ".pfx");
    writePem(t.certPem, c, nullptr);
    writePem(t.keyPem, nullptr, k);

    // Zero leaves the algorithms to OpenSSL's defaults.
    int nidKey = 0, nidCert = 0;
    if (opt.legacyPkcs12) {
        nidKey = NID_pbe_WithSHA1And3_Key_TripleDES_CBC;
        nidCert = NID_pbe_WithSHA1And40BitRC2_CBC;
    }
    // No CA list is passed, so the pfx holds just the client's key and certificate.
    PKCS12* p12 = PKCS12_create(opt.password.c_str(), opt.name.c_str(), k, c, nullptr, nidKey, nidCert, 0, 0, 0);
    if (!p12)
        fail("PKCS12_create");
    FILE* f = std::fopen(t.pfx.c_str(), "wb");
    if (!f)
        fail("cannot write " + t.pfx.string());
    i2d_PKCS12_fp(f, p12);
    std::fclose(f);
    PKCS12_free(p12);
    X509_free(c);
    EVP_PKEY_free(k);
    return t;
}

} // namespace trandor::test
