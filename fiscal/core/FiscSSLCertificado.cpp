/*
 * Opens PKCS#12 data with OpenSSL and keeps the private key and certificate together in one object
 * that frees both. CarregarDados does the parsing, CarregarArquivo feeds it from disk, and the
 * folder functions try the files one by one with a single password, passing over those that raise
 * EFiscSSLException. LerDadosCertificado copies the readable data out of the X509 structure, so
 * that data can outlive the certificate. The raw pointers handed out by Chave and Certificado
 * remain the object's property and end with it.
 */
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscCifra.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscValidador.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

namespace fisc {

namespace {

std::string NomeX509(X509_NAME* nome) {
    if (!nome)
        return {};
    BIO* b = BIO_new(BIO_s_mem());
    // Removing ASN1_STRFLGS_ESC_MSB keeps accented letters as UTF-8; with the flag, "Ç" would come
    // out as "\C3\87".
    X509_NAME_print_ex(b, nome, 0, (XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) | XN_FLAG_SEP_CPLUS_SPC);
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    // The memory belongs to the BIO, so the text has to be copied before BIO_free.
    std::string s(p, static_cast<size_t>(n));
    BIO_free(b);
    return s;
}

std::string CampoNome(X509_NAME* nome, int nid) {
    // Starting at -1 searches from the first entry, so when a name repeats the field the first one
    // is used.
    int i = X509_NAME_get_index_by_NID(nome, nid, -1);
    if (i < 0)
        return {};
    ASN1_STRING* v = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i));
    unsigned char* utf8 = nullptr;
    // OpenSSL allocates utf8 and it is freed below, while v still belongs to the name and must not
    // be freed.
    int n = ASN1_STRING_to_UTF8(&utf8, v);
    if (n < 0)
        return {};
    std::string s(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
    OPENSSL_free(utf8);
    return s;
}

// ICP-Brasil e-CNPJ certificates carry the CNPJ in the otherName 2.16.76.1.3.3
// of the subject alternative name.
std::string CNPJdeICPBrasil(X509* cert) {
    // Returns a decoded copy that this function must free, or null when the certificate has no
    // such extension.
    auto* nomes = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
    if (!nomes)
        return {};
    std::string cnpj;
    ASN1_OBJECT* oid = OBJ_txt2obj("2.16.76.1.3.3", 1);
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && cnpj.empty(); ++i) {
        GENERAL_NAME* g = sk_GENERAL_NAME_value(nomes, i);
        // g->d is a union, so the type has to be checked before otherName is touched.
        if (g->type != GEN_OTHERNAME || OBJ_cmp(g->d.otherName->type_id, oid) != 0)
            continue;
        ASN1_TYPE* v = g->d.otherName->value;
        if (v && (v->type == V_ASN1_OCTET_STRING || v->type == V_ASN1_UTF8STRING ||
                  v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_IA5STRING)) {
            const ASN1_STRING* s = v->value.asn1_string;
            cnpj = DocumentoSemPontuacao(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                                                     static_cast<size_t>(ASN1_STRING_length(s))));
        }
    }
    ASN1_OBJECT_free(oid);
    GENERAL_NAMES_free(nomes);
    // Any other length counts as not found, which lets LerDadosCertificado fall back to the common
    // name.
    return cnpj.size() == 14 ? cnpj : std::string();
}

std::chrono::system_clock::time_point TempoASN1(const ASN1_TIME* t) {
    struct tm tmv {};
    if (!t || ASN1_TIME_to_tm(t, &tmv) != 1)
        return {};
    // Certificate times are UTC, hence timegm; mktime would shift them by the local offset. A
    // missing or unreadable time gives the epoch, which Vencido treats as long expired.
    return std::chrono::system_clock::from_time_t(timegm(&tmv));
}

std::string ErroOpenSSL() {
    // Takes the oldest error and then empties the thread's queue, so leftovers are not blamed on a
    // later OpenSSL call.
    unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e)
        return {};
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}

// Brings a typed serial and a stored one to the same form: BN_bn2hex writes whole bytes, so a
// certificate may show "05C1" where the user types "5c1", and both become "5C1". Only blanks are
// dropped, other separators stay, and an empty or all-zero text becomes "0".
std::string NormalizarSerie(const std::string& s) {
    std::string r;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Serial numbers compare as numbers: leading zeros do not count.
    size_t p = r.find_first_not_of('0');
    return p == std::string::npos ? "0" : r.substr(p);
}

// The files of the folder with a certificate's extension (.pfx or .p12, in
// any case), in the folder's order; none when the folder cannot be read.
std::vector<std::filesystem::path> ArquivosDeCertificado(const std::string& pasta) {
    std::vector<std::filesystem::path> r;
    std::error_code ec;
    // With the error_code form, a folder that cannot be opened gives an end iterator instead of an
    // exception, and the loop does not run.
    for (auto& e : std::filesystem::directory_iterator(pasta, ec)) {
        if (!e.is_regular_file())
            continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".pfx" || ext == ".p12")
            r.push_back(e.path());
    }
    return r;
}

} // namespace

TDadosCertificado LerDadosCertificado(X509* cert) {
    TDadosCertificado d;
    if (!cert)
        return d;
    // A serial can be longer than any built-in integer, so it goes through a BIGNUM. The number
    // and its hex text are both owned here and freed separately.
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr);
    if (bn) {
        char* hex = BN_bn2hex(bn);
        d.NumeroSerie = hex;
        OPENSSL_free(hex);
        BN_free(bn);
    }
    X509_NAME* sujeito = X509_get_subject_name(cert);
    d.SubjectName = NomeX509(sujeito);
    d.IssuerName = NomeX509(X509_get_issuer_name(cert));
    std::string cn = CampoNome(sujeito, NID_commonName);
    auto dp = cn.find(':');
    // A common name of "EMPRESA LTDA:" followed by 14 digits has the colon at 12: the first 12
    // characters become RazaoSocial and the digits serve as CNPJ if the extension gave none. An
    // 11-digit number after the colon leaves CNPJ empty.
    d.RazaoSocial = dp == std::string::npos ? cn : cn.substr(0, dp);
    d.CNPJ = CNPJdeICPBrasil(cert);
    if (d.CNPJ.empty() && dp != std::string::npos) {
        std::string dig = DocumentoSemPontuacao(cn.substr(dp + 1));
        if (dig.size() == 14)
            d.CNPJ = dig;
    }
    d.DataInicioValidade = TempoASN1(X509_get0_notBefore(cert));
    d.DataVenc = TempoASN1(X509_get0_notAfter(cert));
    return d;
}

std::unique_ptr<TCertificadoPFX> TCertificadoPFX::CarregarDados(const std::string& dadosPFX, const std::string& senha) {
    InicializarBibliotecasXml();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dadosPFX.data());
    // d2i_PKCS12 advances the pointer it is given, so it gets a local one.
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(dadosPFX.size()));
    if (!p12) {
        // The text is ignored; the call is made to empty the error queue.
        ErroOpenSSL();
        throw EFiscSSLException("Arquivo de certificado inválido (não é PKCS#12)");
    }
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    int ok = PKCS12_parse(p12, senha.c_str(), &chave, &cert, &cadeia);
    PKCS12_free(p12);
    sk_X509_pop_free(cadeia, X509_free);
    if (!ok) {
        ERR_clear_error();   // the library's English detail adds nothing the user can act on
        throw EFiscSSLException("Não foi possível abrir o certificado: senha inválida ou arquivo corrompido");
    }
    // Parsing can succeed on a file that lacks one of the two. Both free functions accept null, so
    // whichever was present is released.
    if (!chave || !cert) {
        EVP_PKEY_free(chave);
        X509_free(cert);
        throw EFiscSSLException("O arquivo de certificado não contém a chave privada e o certificado");
    }
    // The constructor is private, which rules out std::make_unique. The pointers are handed over
    // before LerDadosCertificado runs, so the destructor frees them if it throws.
    std::unique_ptr<TCertificadoPFX> c(new TCertificadoPFX());
    c->chave_ = chave;
    c->cert_ = cert;
    c->dados_ = LerDadosCertificado(cert);
    return c;
}

std::unique_ptr<TCertificadoPFX> TCertificadoPFX::CarregarArquivo(const std::string& arquivo, const std::string& senha) {
    auto dados = LerArquivoInteiro(arquivo);
    if (!dados)
        throw EFiscSSLException("Arquivo de certificado não encontrado: " + arquivo);
    auto c = CarregarDados(*dados, senha);
    c->dados_.Arquivo = arquivo;
    return c;
}

TCertificadoPFX::~TCertificadoPFX() {
    EVP_PKEY_free(chave_);
    X509_free(cert_);
}

std::string TCertificadoPFX::CertificadoBase64() const {
    unsigned char* der = nullptr;
    // With der null, i2d_X509 allocates the buffer itself, and it must go back through
    // OPENSSL_free.
    int n = i2d_X509(cert_, &der);
    if (n <= 0)
        return {};
    std::string b64 = CodificarBase64(std::string_view(reinterpret_cast<const char*>(der), static_cast<size_t>(n)));
    OPENSSL_free(der);
    return b64;
}

std::string TCertificadoPFX::CertificadoPEM() const {
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, cert_);
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    std::string s(p, static_cast<size_t>(n));
    BIO_free(b);
    return s;
}

std::vector<TDadosCertificado> ListarCertificados(const std::string& pasta, const std::string& senha) {
    std::vector<TDadosCertificado> r;
    for (const auto& arquivo : ArquivosDeCertificado(pasta)) {
        try {
            // The loaded object is a temporary: its data is copied into the list before the key
            // and certificate are freed at the end of the statement.
            r.push_back(TCertificadoPFX::CarregarArquivo(arquivo.string(), senha)->Dados());
        } catch (const EFiscSSLException&) {
            // not ours to open with this password
        }
    }
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
        return a.RazaoSocial != b.RazaoSocial ? a.RazaoSocial < b.RazaoSocial : a.NumeroSerie < b.NumeroSerie;
    });
    return r;
}

std::unique_ptr<TCertificadoPFX> CarregarCertificadoPorNumeroSerie(const std::string& pasta,
                                                                   const std::string& numeroSerie,
                                                                   const std::string& senha) {
    const std::string alvo = NormalizarSerie(numeroSerie);
    for (const auto& arquivo : ArquivosDeCertificado(pasta)) {
        try {
            auto c = TCertificadoPFX::CarregarArquivo(arquivo.string(), senha);
            // The first match in folder order wins. A file with the right serial but another
            // password is skipped like the rest and ends in the "não encontrado" error.
            if (NormalizarSerie(c->Dados().NumeroSerie) == alvo)
                return c;
        } catch (const EFiscSSLException&) {
        }
    }
    throw EFiscSSLException("Certificado com número de série " + numeroSerie + " não encontrado em " + pasta);
}

std::string FormatarDataLocal(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    struct tm lt {};
    localtime_r(&tt, &lt);
    char buf[40];
    // tm_mon counts from 0 and tm_year from 1900, so 0 prints as 01 and 100 as 2000. Being local
    // time, an expiry at 02:00 UTC shows the previous day where clocks run three hours behind.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", lt.tm_mday, lt.tm_mon + 1, lt.tm_year + 1900);
    return buf;
}

} // namespace fisc
