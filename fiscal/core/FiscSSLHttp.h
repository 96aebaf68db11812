// HTTPS POST of SOAP messages through libcurl, with the company's client
// certificate, the server's certificate and host name checked against a
// configurable CA bundle (the system's when none is set).
#pragma once
#include <string>

namespace fisc {

class TCertificadoPFX;

enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };

struct TRequisicaoHttp {
    std::string URL;
    std::string Dados;
    std::string SoapAction;          // goes in the content type's action parameter
    std::string MimeType;            // empty: SOAP 1.2 XML
    std::string AuthorizationHeader; // sent as "Authorization: …" when set
    const TCertificadoPFX* Certificado = nullptr;
    std::string ArquivoCA;           // PEM bundle of trusted authorities; empty = system bundle
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 5000;              // milliseconds
    TSSLType SSLType = TSSLType::LT_TLSv1_2;
};

struct TRespostaHttp {
    long HTTPResultCode = 0;
    int InternalErrorCode = 0;       // libcurl's code; 0 when the exchange completed
    std::string Corpo;
    std::string Erro;                // libcurl's message when InternalErrorCode != 0
};

// Never raises: transport failures come back in InternalErrorCode / Erro.
TRespostaHttp PostarHttps(const TRequisicaoHttp& req);

// Plain GET (used to fetch a PKCS#12 file from URLPFX) with the same checks.
TRespostaHttp ObterHttps(const std::string& url, const std::string& arquivoCA, int timeOutMs);

} // namespace fisc
