/*
 * Keeps the certificate settings of one component, loads the certificate when it is first needed
 * and hands it to the free functions that sign XML and post over HTTPS. A setter that receives a
 * different value goes through Alterou, which drops the loaded certificate, and the next call to
 * Certificado loads it again from the settings then in force. Signing, the certificate data and
 * Enviar all reach the certificate by that path, while schema validation and signature checking
 * need none. Enviar also leaves the codes of its exchange in the object for the caller to read.
 */
#include "fiscal/core/FiscDFeSSL.h"
#include "fiscal/core/FiscCifra.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscValidador.h"
#include "common/Base64.h"

#include <openssl/evp.h>

#include <memory>

namespace fisc {

// Drops the loaded certificate but leaves the settings, so the next Certificado() loads again.
// References obtained earlier from Certificado() or DadosCertificado() dangle after this.
void TDFeSSL::Alterou() {
    std::lock_guard lk(mtx_);
    certificado_.reset();
}

// Like the other setters, assigning the value already held does nothing, so a caller may repeat
// its settings before each document without forcing a reload.
void TDFeSSL::SetURLPFX(const std::string& v) {
    if (v != urlPFX_) { urlPFX_ = v; Alterou(); }
}
void TDFeSSL::SetArquivoPFX(const std::string& v) {
    if (v != arquivoPFX_) { arquivoPFX_ = v; Alterou(); }
}
void TDFeSSL::SetDadosPFX(const std::string& v) {
    if (v != dadosPFX_) { dadosPFX_ = v; Alterou(); }
}
void TDFeSSL::SetNumeroSerie(const std::string& v) {
    if (v != numeroSerie_) { numeroSerie_ = v; Alterou(); }
}
void TDFeSSL::SetPastaCertificados(const std::string& v) {
    if (v != pastaCertificados_) { pastaCertificados_ = v; Alterou(); }
}
void TDFeSSL::SetSenha(const std::string& v) {
    if (v == Senha())
        return;
    // The scrambled text can be read back only with the key that made it, so both are replaced
    // together, the key first.
    chaveEmbaralhamento_ = NovaChaveEmbaralhamento();
    senhaEmbaralhada_ = EmbaralharTexto(v, chaveEmbaralhamento_);
    Alterou();
}

// Running EmbaralharTexto again with the same key restores the text, so one function serves both
// ways.
std::string TDFeSSL::Senha() const { return EmbaralharTexto(senhaEmbaralhada_, chaveEmbaralhamento_); }

bool TDFeSSL::CertificadoConfigurado() const {
    return !numeroSerie_.empty() || !dadosPFX_.empty() || !arquivoPFX_.empty() || !urlPFX_.empty();
}

// The first source that is set wins, in the order data, file, URL, serial number. The result is
// built in a local pointer and stored at the end, so a load that throws leaves the previous
// certificate, size and time as they were.
void TDFeSSL::CarregarCertificado() {
    std::unique_ptr<TCertificadoPFX> c;
    std::uintmax_t tamanho = 0;
    std::filesystem::file_time_type data{};
    if (!dadosPFX_.empty()) {
        c = TCertificadoPFX::CarregarDados(dadosPFX_, Senha());
    } else if (!arquivoPFX_.empty()) {
        std::error_code ec;
        // Size and time are taken before the file is read. If it is saved again during the load,
        // the recorded values differ from the new ones and ArquivoMudou asks for another load.
        tamanho = std::filesystem::file_size(arquivoPFX_, ec);
        data = std::filesystem::last_write_time(arquivoPFX_, ec);
        c = TCertificadoPFX::CarregarArquivo(arquivoPFX_, Senha());
    } else if (!urlPFX_.empty()) {
        auto r = ObterHttps(urlPFX_, ArquivoCA, TimeOut);
        if (r.InternalErrorCode != 0 || r.HTTPResultCode / 100 != 2)
            throw EFiscSSLException("Erro ao baixar o certificado de " + urlPFX_ +
                                    (r.Erro.empty() ? "" : ": " + r.Erro));
        c = TCertificadoPFX::CarregarDados(r.Corpo, Senha());
    } else if (!numeroSerie_.empty()) {
        if (pastaCertificados_.empty())
            throw EFiscSSLException("Pasta de certificados não informada para o número de série " + numeroSerie_);
        c = CarregarCertificadoPorNumeroSerie(pastaCertificados_, numeroSerie_, Senha());
    } else {
        throw EFiscSSLException("Certificado não informado");
    }
    std::lock_guard lk(mtx_);
    certificado_ = std::move(c);
    tamanhoArquivo_ = tamanho;
    dataArquivo_ = data;
}

// Only a certificate read from arquivoPFX_ is watched. PFX data has precedence over the file, so
// with data set the file is ignored here too.
bool TDFeSSL::ArquivoMudou() const {
    if (!dadosPFX_.empty() || arquivoPFX_.empty())
        return false;
    // Two error codes are needed because a successful second call would clear the error of the
    // first.
    std::error_code ec, ec2;
    const auto tamanho = std::filesystem::file_size(arquivoPFX_, ec);
    const auto data = std::filesystem::last_write_time(arquivoPFX_, ec2);
    // A file gone or unreadable keeps the certificate already loaded.
    return !ec && !ec2 && (tamanho != tamanhoArquivo_ || data != dataArquivo_);
}

void TDFeSSL::CarregarCertificadoSeNecessario() {
    if (!CertificadoCarregado() || ArquivoMudou())
        CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado() { Alterou(); }

bool TDFeSSL::CertificadoCarregado() const { return certificado_ != nullptr; }

// The reference stays valid until a setting changes, the certificate is unloaded or a later call
// reloads it, so don't store it.
const TCertificadoPFX& TDFeSSL::Certificado() {
    CarregarCertificadoSeNecessario();
    return *certificado_;
}

const TDadosCertificado& TDFeSSL::DadosCertificado() { return Certificado().Dados(); }

// The hook edits a copy and runs before the certificate is fetched. signatureNode and
// selectionNamespaces reach the hook alone; AssinarXml doesn't receive them.
std::string TDFeSSL::Assinar(const std::string& conteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& signatureNode,
                             const std::string& selectionNamespaces, const std::string& idSignature) {
    std::string xml = conteudoXML;
    if (OnAntesDeAssinar)
        OnAntesDeAssinar(xml, docElement, infElement, signatureNode, selectionNamespaces, idSignature);
    return AssinarXml(xml, docElement, infElement, Certificado(), SSLDgst, idSignature);
}

bool TDFeSSL::VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                                  const std::string& infElement) {
    return VerificarAssinaturaXml(conteudoXML, msgErro, infElement);
}

std::string TDFeSSL::AssinarEValidar(const std::string& conteudoXML, const std::string& docElement,
                                     const std::string& infElement, const std::string& arqSchema, bool& valido,
                                     std::string& msgErro) {
    std::string xml = conteudoXML;
    if (OnAntesDeAssinar)
        OnAntesDeAssinar(xml, docElement, infElement, "", "", "");
    return AssinarEValidarXml(xml, docElement, infElement, Certificado(), arqSchema, valido, msgErro, SSLDgst);
}

bool TDFeSSL::Validar(const std::string& conteudoXML, const std::string& arqSchema, std::string& msgErro) {
    return ValidarXmlSchema(conteudoXML, arqSchema, msgErro);
}

std::string TDFeSSL::Enviar(const std::string& conteudoXML, const std::string& url, const std::string& soapAction,
                            const std::string& mimeType, const std::string& authorizationHeader,
                            bool validateReturnCode) {
    TRequisicaoHttp req;
    req.URL = url;
    req.Dados = conteudoXML;
    req.SoapAction = soapAction;
    req.MimeType = mimeType;
    req.AuthorizationHeader = authorizationHeader;
    req.ArquivoCA = ArquivoCA;
    req.ProxyHost = ProxyHost;
    req.ProxyPort = ProxyPort;
    req.ProxyUser = ProxyUser;
    req.ProxyPass = ProxyPass;
    req.TimeOut = TimeOut;
    req.SSLType = SSLType;
    // With no certificate configured the request carries none. Otherwise it borrows a pointer to
    // the one owned by this object.
    if (CertificadoConfigurado())
        req.Certificado = &Certificado();
    // Cleared first, so an exception out of PostarHttps doesn't leave the codes of the previous
    // exchange.
    httpResultCode_ = 0;
    internalErrorCode_ = 0;
    TRespostaHttp r = PostarHttps(req);
    httpResultCode_ = r.HTTPResultCode;
    internalErrorCode_ = r.InternalErrorCode;
    if (r.InternalErrorCode != 0)
        throw EFiscSSLException("Erro de comunicação com " + url + ": " + r.Erro);
    if (validateReturnCode && (r.HTTPResultCode < 200 || r.HTTPResultCode > 299))
        throw EFiscSSLException("Erro HTTP: " + std::to_string(r.HTTPResultCode) + " " + url +
                                (r.Corpo.empty() ? "" : "\r\n" + r.Corpo));
    return r.Corpo;
}

std::string TDFeSSL::ValidarCNPJCertificado(const std::string& cnpjDocumento) {
    const std::string doc = DocumentoSemPontuacao(cnpjDocumento);
    if (doc.size() != 14)
        return {};
    // The document's own CNPJ is judged before CertCNPJ(), which may have to load the certificate
    // and can throw.
    if (!ValidarCNPJ(doc))
        return "Erro CNPJ Documento: CNPJ " + doc + " inválido";
    const std::string cert = DocumentoSemPontuacao(CertCNPJ());
    if (cert.size() == 14 && doc.compare(0, 8, cert, 0, 8) != 0)
        return "O CNPJ do Documento é diferente do CNPJ do Certificado Digital";
    return {};
}

std::string TDFeSSL::AssinarRSASHA1Base64(const std::string& texto) {
    const TCertificadoPFX& cert = Certificado();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t n = 0;
    // The call with a null buffer only asks for the largest signature size, which sizes the string
    // below.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, cert.Chave()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(texto.data()), texto.size()) != 1)
        throw EFiscDFeException("Falha ao assinar a chave do QR-Code");
    std::string assinatura(n, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &n,
                       reinterpret_cast<const unsigned char*>(texto.data()), texto.size()) != 1)
        throw EFiscDFeException("Falha ao assinar a chave do QR-Code");
    // The second call sets n to the bytes really written. A 2048-bit key gives 256 bytes, or 344
    // Base64 characters.
    assinatura.resize(n);
    return trandor::base64Encode(assinatura);
}

} // namespace fisc
