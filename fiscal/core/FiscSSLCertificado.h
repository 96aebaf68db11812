// The company's digital certificate, read from a PKCS#12 (.pfx/.p12) file
// or from its bytes: the key pair, the certificate and the data the system
// shows and checks (serial, holder, CNPJ, validity, issuer). Stands in for
// the Windows certificate store: a folder of PKCS#12 files can be listed and
// a certificate loaded by its serial.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace fisc {

struct TDadosCertificado {
    std::string NumeroSerie;   // hexadecimal, upper case, no separators
    std::string SubjectName;   // holder, "CN=…, O=…" form
    std::string RazaoSocial;   // the holder's name (common name before ":")
    std::string CNPJ;          // 14 digits from the ICP-Brasil field or the common name; empty when none
    std::string IssuerName;    // issuer, "CN=…, O=…" form
    std::chrono::system_clock::time_point DataInicioValidade;
    std::chrono::system_clock::time_point DataVenc;   // expiry (notAfter)
    std::string Arquivo;       // the file it came from, when any
};

class TCertificadoPFX {
public:
    // Both raise EFiscSSLException when the bytes are not PKCS#12, the
    // password does not open them or no key/certificate pair is inside.
    static std::unique_ptr<TCertificadoPFX> CarregarArquivo(const std::string& arquivo, const std::string& senha);
    static std::unique_ptr<TCertificadoPFX> CarregarDados(const std::string& dadosPFX, const std::string& senha);

    ~TCertificadoPFX();
    TCertificadoPFX(const TCertificadoPFX&) = delete;
    TCertificadoPFX& operator=(const TCertificadoPFX&) = delete;

    const TDadosCertificado& Dados() const { return dados_; }
    bool Vencido(std::chrono::system_clock::time_point agora = std::chrono::system_clock::now()) const {
        return dados_.DataVenc < agora;
    }
    // The certificate DER in Base64 (the text of X509Certificate).
    std::string CertificadoBase64() const;
    // The certificate in PEM form (public data).
    std::string CertificadoPEM() const;

    EVP_PKEY* Chave() const { return chave_; }
    X509* Certificado() const { return cert_; }

private:
    TCertificadoPFX() = default;
    EVP_PKEY* chave_ = nullptr;
    X509* cert_ = nullptr;
    TDadosCertificado dados_;
};

// The data of one X.509 certificate.
TDadosCertificado LerDadosCertificado(X509* cert);

// Lists the PKCS#12 files (*.pfx, *.p12) of a folder that open with the
// password, ordered by holder name. Files that do not open are left out.
std::vector<TDadosCertificado> ListarCertificados(const std::string& pasta, const std::string& senha);

// Loads, among the PKCS#12 files of a folder, the one whose serial matches
// (blanks and case ignored). Raises EFiscSSLException when none matches.
std::unique_ptr<TCertificadoPFX> CarregarCertificadoPorNumeroSerie(const std::string& pasta,
                                                                   const std::string& numeroSerie,
                                                                   const std::string& senha);

// "DD/MM/YYYY" of a point in time, in the computer's local time.
std::string FormatarDataLocal(std::chrono::system_clock::time_point t);

} // namespace fisc
