/*
 * Sends https requests through libcurl and returns the outcome, transport failures included, in a
 * TRespostaHttp instead of throwing. PostarHttps and ObterHttps follow the same path: global
 * start-up, a Curl handle that cleans up after itself, the connection rules of Seguranca, then
 * Executar, which runs the transfer and gathers the body. libcurl keeps pointers to the posted
 * data, the header list and the company certificate, so these must stay alive until Executar
 * returns.
 */
#include "fiscal/core/FiscSSLHttp.h"
#include "fiscal/core/FiscSSLCertificado.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <mutex>

namespace fisc {

namespace {

std::once_flag g_curl;

void IniciarCurl() {
    // The global start-up must happen once per process, even when several threads make their first
    // call together.
    std::call_once(g_curl, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl calls this once per piece received, with no terminating zero. Returning anything but the
// full size makes it abort the transfer.
size_t Acumular(char* p, size_t tam, size_t n, void* ud) {
    static_cast<std::string*>(ud)->append(p, tam * n);
    return tam * n;
}

// Puts the company's key and certificate into the TLS context libcurl makes,
// so the key never leaves memory in another form.
CURLcode ConfigurarContexto(CURL*, void* sslctx, void* ud) {
    auto* cert = static_cast<const TCertificadoPFX*>(ud);
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    // OpenSSL takes its own references, so the TCertificadoPFX still owns and frees its pair. A
    // failure here stops the connection before any request is sent and reaches the caller as
    // CURLE_SSL_CERTPROBLEM.
    if (SSL_CTX_use_certificate(ctx, cert->Certificado()) != 1 || SSL_CTX_use_PrivateKey(ctx, cert->Chave()) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1)
        return CURLE_SSL_CERTPROBLEM;
    return CURLE_OK;
}

long VersaoTls(TSSLType t) {
    switch (t) {
    case TSSLType::LT_TLSv1: return CURL_SSLVERSION_TLSv1_0;
    case TSSLType::LT_TLSv1_1: return CURL_SSLVERSION_TLSv1_1;
    // In libcurl these values set the lowest version accepted, so LT_TLSv1_2 still allows TLS 1.3.
    case TSSLType::LT_TLSv1_2: return CURL_SSLVERSION_TLSv1_2;
    default: return CURL_SSLVERSION_DEFAULT;
    }
}

// Owns the easy handle and the header list, so it is passed by reference: a copy would free both
// twice. Both clean-up calls accept null, which covers a failed init.
struct Curl {
    CURL* h;
    curl_slist* cab = nullptr;
    Curl() : h(curl_easy_init()) {}
    ~Curl() {
        curl_slist_free_all(cab);
        curl_easy_cleanup(h);
    }
};

// The transport's failure in Portuguese (the library's own texts are English).
std::string TextoDaFalha(CURLcode rc, const char* detalhe) {
    const std::string d = detalhe ? detalhe : "";
    // libcurl uses one code both for an untrusted certificate and for a wrong host name, so only
    // the detail text tells them apart; this has to come before the switch, which gives the
    // general message.
    if (rc == CURLE_PEER_FAILED_VERIFICATION &&
        (d.find("subject name") != std::string::npos || d.find("does not match") != std::string::npos))
        return "o certificado do serviço é de outro endereço (o nome do servidor não confere)";
    switch (rc) {
    // Only https is spoken to the services (the requests carry the company's
    // certificate or password): an address of another kind is never called.
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "o endereço do serviço não usa conexão segura (https): a chamada não foi feita";
    case CURLE_URL_MALFORMAT: return "o endereço do serviço é inválido";
    case CURLE_COULDNT_RESOLVE_HOST: return "o endereço do serviço não foi encontrado";
    case CURLE_COULDNT_RESOLVE_PROXY: return "o endereço do proxy não foi encontrado";
    case CURLE_COULDNT_CONNECT: return "não houve resposta do serviço (conexão recusada)";
    case CURLE_OPERATION_TIMEDOUT: return "o serviço não respondeu a tempo";
    case CURLE_SSL_CONNECT_ERROR: return "a conexão segura com o serviço falhou";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return "o certificado do serviço não pôde ser verificado (confira o arquivo das autoridades certificadoras)";
    case CURLE_SSL_CERTPROBLEM: return "o certificado digital da empresa não pôde ser usado na conexão";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return "a conexão com o serviço foi interrompida";
    default: return "erro " + std::to_string(static_cast<int>(rc)) + " na comunicação com o serviço";
    }
}

TRespostaHttp Executar(Curl& c, char (&erro)[CURL_ERROR_SIZE]) {
    TRespostaHttp r;
    curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, Acumular);
    curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &r.Corpo);
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, erro);
    // Keeps libcurl from using signals for timeouts, which would be a problem in a program with
    // several threads.
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
    CURLcode rc = curl_easy_perform(c.h);
    curl_easy_getinfo(c.h, CURLINFO_RESPONSE_CODE, &r.HTTPResultCode);
    // An HTTP error status is not a transport failure: a 500 leaves Erro untouched, and its status
    // and body go to the caller. After a real failure Corpo may hold part of an answer.
    if (rc != CURLE_OK) {
        r.InternalErrorCode = static_cast<int>(rc);
        r.Erro = TextoDaFalha(rc, erro);
    }
    return r;
}

void Seguranca(Curl& c, const std::string& arquivoCA) {
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file of its own, the verification uses libcurl's default authorities.
    if (!arquivoCA.empty())
        curl_easy_setopt(c.h, CURLOPT_CAINFO, arquivoCA.c_str());
    curl_easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is returned as the answer itself, and the request is not repeated at the new
    // address.
    curl_easy_setopt(c.h, CURLOPT_FOLLOWLOCATION, 0L);
}

} // namespace

TRespostaHttp PostarHttps(const TRequisicaoHttp& req) {
    IniciarCurl();
    Curl c;
    char erro[CURL_ERROR_SIZE] = {0};
    if (!c.h) {
        TRespostaHttp r;
        r.InternalErrorCode = CURLE_FAILED_INIT;
        r.Erro = "Falha ao iniciar o cliente HTTP";
        return r;
    }
    curl_easy_setopt(c.h, CURLOPT_URL, req.URL.c_str());
    Seguranca(c, req.ArquivoCA);
    curl_easy_setopt(c.h, CURLOPT_SSLVERSION, VersaoTls(req.SSLType));
    curl_easy_setopt(c.h, CURLOPT_POST, 1L);
    // libcurl does not copy this data. The size is given explicitly, so a zero byte inside does
    // not cut the body short.
    curl_easy_setopt(c.h, CURLOPT_POSTFIELDS, req.Dados.data());
    curl_easy_setopt(c.h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.Dados.size()));
    // Zero or a negative value leaves libcurl's default, which sets no limit on the whole
    // transfer.
    if (req.TimeOut > 0)
        curl_easy_setopt(c.h, CURLOPT_TIMEOUT_MS, static_cast<long>(req.TimeOut));
    std::string tipo = req.MimeType;
    // With no MimeType and the action "urn:x", the header ends in action="urn:x"; with a MimeType,
    // that type is sent exactly as given.
    if (tipo.empty()) {
        tipo = "application/soap+xml; charset=utf-8";
        if (!req.SoapAction.empty())
            tipo += "; action=\"" + req.SoapAction + "\"";
    }
    c.cab = curl_slist_append(c.cab, ("Content-Type: " + tipo).c_str());
    // SOAP 1.1 services (a MIME type of their own, text/xml) take the action in its own header.
    if (!req.MimeType.empty() && !req.SoapAction.empty())
        c.cab = curl_slist_append(c.cab, ("SOAPAction: \"" + req.SoapAction + "\"").c_str());
    // A header name with no value removes the one libcurl would add; otherwise a larger body could
    // wait for a "100 Continue" before being sent.
    c.cab = curl_slist_append(c.cab, "Expect:");
    if (!req.AuthorizationHeader.empty())
        c.cab = curl_slist_append(c.cab, ("Authorization: " + req.AuthorizationHeader).c_str());
    curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.cab);
    if (req.Certificado) {
        curl_easy_setopt(c.h, CURLOPT_SSL_CTX_FUNCTION, ConfigurarContexto);
        // The cast only fits the option's void pointer; ConfigurarContexto turns it back to const.
        curl_easy_setopt(c.h, CURLOPT_SSL_CTX_DATA, const_cast<TCertificadoPFX*>(req.Certificado));
    }
    if (!req.ProxyHost.empty()) {
        std::string proxy = req.ProxyHost + (req.ProxyPort.empty() ? "" : ":" + req.ProxyPort);
        curl_easy_setopt(c.h, CURLOPT_PROXY, proxy.c_str());
        if (!req.ProxyUser.empty()) {
            curl_easy_setopt(c.h, CURLOPT_PROXYUSERNAME, req.ProxyUser.c_str());
            curl_easy_setopt(c.h, CURLOPT_PROXYPASSWORD, req.ProxyPass.c_str());
        }
    } else {
        // An empty string turns proxies off altogether; leaving the option unset would let libcurl
        // pick one up from environment variables.
        curl_easy_setopt(c.h, CURLOPT_PROXY, "");
    }
    return Executar(c, erro);
}

// With no method set libcurl performs a GET, and no company certificate is offered to the server.
TRespostaHttp ObterHttps(const std::string& url, const std::string& arquivoCA, int timeOutMs) {
    IniciarCurl();
    Curl c;
    char erro[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c.h, CURLOPT_URL, url.c_str());
    Seguranca(c, arquivoCA);
    if (timeOutMs > 0)
        curl_easy_setopt(c.h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeOutMs));
    return Executar(c, erro);
}

} // namespace fisc
