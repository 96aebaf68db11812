// TDFeSSL: the security facade of a fiscal-document component. It mirrors
// the component's certificate, proxy, time-out and library settings and
// offers certificate data, XML signing and checking, schema validation and
// the HTTPS POST with the client certificate. Here every back-end choice
// lands on the same stand-in: PKCS#12 files with OpenSSL, xmlsec, libxml2
// and libcurl.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLHttp.h"
#include "fiscal/core/FiscSSLXmlSign.h"

namespace fisc {

enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };

// Runs before a document is signed; may change the XML text.
using TDFeSSLAntesDeAssinar = std::function<void(std::string& conteudoXML, const std::string& docElement,
                                                 const std::string& infElement, const std::string& signatureNode,
                                                 const std::string& selectionNamespaces,
                                                 const std::string& idSignature)>;

class TDFeSSL {
public:
    TDFeSSL() = default;

    // Certificate settings; changing any of them unloads the loaded one.
    void SetURLPFX(const std::string& v);
    void SetArquivoPFX(const std::string& v);
    void SetDadosPFX(const std::string& v);
    void SetNumeroSerie(const std::string& v);
    void SetSenha(const std::string& v);
    // The folder of PKCS#12 files that stands in for the certificate store
    // when the certificate is chosen by serial number.
    void SetPastaCertificados(const std::string& v);
    const std::string& URLPFX() const { return urlPFX_; }
    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    const std::string& DadosPFX() const { return dadosPFX_; }
    const std::string& NumeroSerie() const { return numeroSerie_; }
    const std::string& PastaCertificados() const { return pastaCertificados_; }

    // Trusted authorities for the HTTPS peer (PEM bundle); empty = system's.
    std::string ArquivoCA;
    std::string NameSpaceURI;
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    TSSLType SSLType = TSSLType::LT_TLSv1_2;
    TSSLCryptLib SSLCryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib SSLHttpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib SSLXmlSignLib = TSSLXmlSignLib::xsNone;
    TSSLDgst SSLDgst = TSSLDgst::dgstSHA1;
    TDFeSSLAntesDeAssinar OnAntesDeAssinar;

    // True when a certificate is configured (serial, PFX data, file or URL).
    bool CertificadoConfigurado() const;
    // Loads the configured certificate (raises EFiscSSLException on failure).
    void CarregarCertificado();
    // Loads it when none is loaded, or when it came from a file that has
    // changed since (a renewed certificate saved over the old one); otherwise
    // the loaded one is kept from document to document.
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    bool CertificadoCarregado() const;
    // The loaded certificate (loads it when needed).
    const TCertificadoPFX& Certificado();

    const TDadosCertificado& DadosCertificado();
    std::chrono::system_clock::time_point CertDataVenc() { return DadosCertificado().DataVenc; }
    std::string CertNumeroSerie() { return DadosCertificado().NumeroSerie; }
    std::string CertCNPJ() { return DadosCertificado().CNPJ; }
    std::string CertRazaoSocial() { return DadosCertificado().RazaoSocial; }
    std::string CertSubjectName() { return DadosCertificado().SubjectName; }
    std::string CertIssuerName() { return DadosCertificado().IssuerName; }
    // The issuer's CNPJ of a document against the certificate's, before it
    // is signed: an invalid CNPJ of 14 characters, or one whose root (its
    // first eight characters) differs from the certificate's, gives the
    // error text; empty when it may be signed. Letters of an alphanumeric
    // CNPJ are kept; a CPF, or a certificate without a CNPJ, is not compared.
    std::string ValidarCNPJCertificado(const std::string& cnpjDocumento);

    // Signs infElement inside docElement (see AssinarXml); the signature
    // node is always "Signature" of the XMLDSig namespace here.
    std::string Assinar(const std::string& conteudoXML, const std::string& docElement, const std::string& infElement,
                        const std::string& signatureNode = "", const std::string& selectionNamespaces = "",
                        const std::string& idSignature = "");
    // Signs and validates the signed tree against the schema in one parse.
    std::string AssinarEValidar(const std::string& conteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& arqSchema, bool& valido,
                                std::string& msgErro);
    bool VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro, const std::string& infElement = "");
    bool Validar(const std::string& conteudoXML, const std::string& arqSchema, std::string& msgErro);
    // Base64 of the RSA signature with SHA-1 of the text with the
    // certificate's key (the "&sign=" of a QR code in contingency).
    std::string AssinarRSASHA1Base64(const std::string& texto);

    // POSTs the message; raises EFiscSSLException on a transport failure, and
    // on an HTTP status outside 2xx when validateReturnCode is set. The codes
    // of the last exchange stay readable afterwards.
    std::string Enviar(const std::string& conteudoXML, const std::string& url, const std::string& soapAction,
                       const std::string& mimeType = "", const std::string& authorizationHeader = "",
                       bool validateReturnCode = true);
    long HTTPResultCode() const { return httpResultCode_; }
    int InternalErrorCode() const { return internalErrorCode_; }

private:
    std::string Senha() const;
    void Alterou();
    bool ArquivoMudou() const;

    std::string urlPFX_, arquivoPFX_, dadosPFX_, numeroSerie_, pastaCertificados_;
    std::string senhaEmbaralhada_, chaveEmbaralhamento_;
    std::unique_ptr<TCertificadoPFX> certificado_;
    // Size and time of the PKCS#12 file the loaded certificate came from.
    std::uintmax_t tamanhoArquivo_ = 0;
    std::filesystem::file_time_type dataArquivo_{};
    std::mutex mtx_;
    long httpResultCode_ = 0;
    int internalErrorCode_ = 0;
};

} // namespace fisc
