/*
 * Builds a MIME message in memory and delivers it over SMTP with libcurl. The Add methods only
 * collect; Send checks host and recipients, has MontarMensagem build the text once, sets the
 * envelope apart from the headers, and lets libcurl pull the text through LerMensagem. A failure
 * ends in FalhaDoEnvio, which picks the exception type from the curl code. Nothing is emptied
 * after a send, so an object used again needs Clear first.
 */
#include "fiscal/core/FiscEmail.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscTextoUtil.h"

#include "common/Base64.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <random>

namespace fisc {

namespace {

// A header value with non-ASCII text goes as an RFC 2047 encoded word.
std::string CabecalhoCodificado(const std::string& texto) {
    // A line break also leads to the encoded form, where it is dropped: a subject "A", CR LF, "B"
    // is sent as the encoded "AB" and cannot begin another header line.
    bool ascii = true;
    for (unsigned char c : texto)
        if (c >= 0x80 || c == '\r' || c == '\n')
            ascii = false;
    if (ascii)
        return texto;
    std::string limpo;
    for (char c : texto)
        if (c != '\r' && c != '\n')
            limpo += c;
    return "=?UTF-8?B?" + trandor::base64Encode(limpo) + "?=";
}

// Address text of the envelope: without angle brackets or line breaks.
std::string EnderecoLimpo(const std::string& e) {
    std::string r;
    for (char c : Trim(e))
        if (c != '<' && c != '>' && c != '\r' && c != '\n')
            r += c;
    return r;
}

// Writes one mailbox for a header: address "a@b" with name "Ana" gives "Ana" <a@b>, and without a
// name just <a@b>. Double quotes are removed from the name because one would close the quoted text
// early.
std::string Caixa(const std::string& endereco, const std::string& nome) {
    const std::string e = "<" + EnderecoLimpo(endereco) + ">";
    if (nome.empty())
        return e;
    std::string n;
    for (char c : nome)
        if (c != '"' && c != '\r' && c != '\n')
            n += c;
    return "\"" + CabecalhoCodificado(n) + "\" " + e;
}

// Base64 broken into lines of 76 characters.
std::string Base64EmLinhas(const std::string& bytes) {
    const std::string b = trandor::base64Encode(bytes);
    std::string r;
    // 100 characters give lines of 76 and 24, as substr stops at the end; empty input gives no
    // line at all.
    for (std::size_t i = 0; i < b.size(); i += 76)
        r += b.substr(i, 76) + "\r\n";
    return r;
}

// The part bodies are sent in Base64, whose standard alphabet has no "_", so the boundary cannot
// turn up inside them.
std::string Fronteira() {
    std::random_device rd;
    std::mt19937_64 g(rd());
    return "=_trandor_" + std::to_string(g());
}

// The time is taken in UTC, which is why the offset can be the fixed text +0000.
std::string DataRfc5322() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

// Read position in the message being sent. It points to the text without owning it, so the string
// must live until the transfer ends.
struct Leitura {
    const std::string* dados;
    std::size_t pos = 0;
};

// libcurl calls this repeatedly with a buffer of size * nmemb bytes, and a return of 0 marks the
// end. With a 16384-byte buffer, a message of 40000 bytes goes as 16384, 16384, 7232 and then 0.
size_t LerMensagem(char* ptr, size_t size, size_t nmemb, void* userp) {
    auto* l = static_cast<Leitura*>(userp);
    const std::size_t resta = l->dados->size() - l->pos;
    const std::size_t n = std::min(resta, size * nmemb);
    std::memcpy(ptr, l->dados->data() + l->pos, n);
    l->pos += n;
    return n;
}

} // namespace

// A blank address is ignored without an error, here and in the other address methods, so the
// recipient check in Send does not count it.
void TFiscEmail::AddAddress(const std::string& endereco, const std::string& nome) {
    if (!Trim(endereco).empty())
        para_.push_back({endereco, nome});
}
void TFiscEmail::AddCC(const std::string& endereco, const std::string& nome) {
    if (!Trim(endereco).empty())
        cc_.push_back({endereco, nome});
}
// Only the address is kept: a hidden copy goes into the envelope in Send, and MontarMensagem
// writes no header for it, since a header would show it to the other recipients.
void TFiscEmail::AddBCC(const std::string& endereco) {
    if (!Trim(endereco).empty())
        bcc_.push_back(endereco);
}
void TFiscEmail::AddReplyTo(const std::string& endereco, const std::string& nome) {
    if (!Trim(endereco).empty())
        replyTo_.push_back({endereco, nome});
}
// The file is not opened here but in MontarMensagem, so it must still exist then. Without a name,
// "/tmp/nota.xml" is sent as "nota.xml".
void TFiscEmail::AddAttachment(const std::string& arquivo, const std::string& nome) {
    anexos_.push_back({nome.empty() ? std::filesystem::path(arquivo).filename().string() : nome, arquivo, {}, true});
}
void TFiscEmail::AddAttachmentBytes(const std::string& bytes, const std::string& nome) {
    anexos_.push_back({nome, {}, bytes, false});
}

// IsHTML and ConfirmacaoLeitura keep their values, so the next message starts with those of the
// last one.
void TFiscEmail::Clear() {
    Subject.clear();
    Body.clear();
    AltBody.clear();
    para_.clear();
    cc_.clear();
    bcc_.clear();
    replyTo_.clear();
    anexos_.clear();
}

// Drops what stands between "<" and ">" and puts nothing in its place: "<p>a</p><p>b</p>" gives
// "ab".
std::string TFiscEmail::SemMarcacao(const std::string& html) {
    std::string r;
    bool tag = false;
    for (char c : html) {
        if (c == '<')
            tag = true;
        else if (c == '>')
            tag = false;
        else if (!tag)
            r += c;
    }
    // Entities are decoded after the tags are gone, so a decoded "<" is not taken for a tag.
    // "&amp;" comes last: "&amp;lt;" must end as the text "&lt;", not as "<".
    for (auto [de, para] : {std::pair{"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                            {"&#39;", "'"}, {"&amp;", "&"}})
        r = SubstituirTodos(r, de, para);
    return r;
}

std::string TFiscEmail::MontarMensagem() const {
    auto lista = [](const std::vector<Endereco>& v) {
        std::string r;
        for (const auto& e : v)
            r += (r.empty() ? "" : ", ") + Caixa(e.endereco, e.nome);
        return r;
    };
    std::string m;
    m += "Date: " + DataRfc5322() + "\r\n";
    m += "From: " + Caixa(From, FromName) + "\r\n";
    m += "To: " + lista(para_) + "\r\n";
    if (!cc_.empty())
        m += "Cc: " + lista(cc_) + "\r\n";
    if (!replyTo_.empty())
        m += "Reply-To: " + lista(replyTo_) + "\r\n";
    m += "Subject: " + CabecalhoCodificado(Subject) + "\r\n";
    if (ConfirmacaoLeitura)
        m += "Disposition-Notification-To: " + Caixa(From, "") + "\r\n";
    m += "MIME-Version: 1.0\r\n";

    const std::string alt = AltBody.empty() ? SemMarcacao(Body) : AltBody;
    const std::string fAlt = Fronteira() + "a";
    // The body starts with its own Content-Type header, so the same text can follow the message
    // headers directly or stand as the first part of a multipart/mixed message.
    std::string corpo;
    if (IsHTML) {
        corpo += "Content-Type: multipart/alternative; boundary=\"" + fAlt + "\"\r\n\r\n";
        // Plain text goes before HTML because mail programs take the last alternative they can
        // show as the preferred one.
        corpo += "--" + fAlt + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                 Base64EmLinhas(alt);
        corpo += "--" + fAlt + "\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                 Base64EmLinhas(Body);
        corpo += "--" + fAlt + "--\r\n";
    } else {
        corpo += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                 Base64EmLinhas(Body);
    }
    if (anexos_.empty())
        return m + corpo;

    // The suffixes "a" and "m" keep the inner and outer boundaries distinct; equal ones would end
    // the outer part in the middle of the body.
    const std::string fMix = Fronteira() + "m";
    m += "Content-Type: multipart/mixed; boundary=\"" + fMix + "\"\r\n\r\n";
    m += "--" + fMix + "\r\n" + corpo;
    for (const auto& a : anexos_) {
        std::string bytes = a.bytes;
        if (a.deArquivo) {
            // A file that cannot be read stops the whole message. Send builds the message before
            // it connects, so nothing has been sent by then.
            auto lido = LerArquivoInteiro(a.arquivo);
            if (!lido)
                throw EFiscDFeException("Anexo não encontrado: " + a.arquivo);
            bytes = *lido;
        }
        // A quote or backslash would end or escape the quoted name and filename parameters below.
        std::string limpo;
        for (char ch : a.nome)
            if (ch != '"' && ch != '\\')
                limpo += ch;
        const std::string nome = CabecalhoCodificado(limpo);
        m += "--" + fMix + "\r\nContent-Type: application/octet-stream; name=\"" + nome +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + nome +
             "\"\r\n\r\n" + Base64EmLinhas(bytes);
    }
    m += "--" + fMix + "--\r\n";
    return m;
}

namespace {

// The SMTP reply code a refusal carried ("RCPT failed: 550"), 0 when none.
int CodigoSmtp(const std::string& erro)
{
    // Takes what follows the last colon or blank: "RCPT failed: 550" gives 550, while "Login
    // denied" ends in a word and gives 0.
    const auto p = erro.find_last_of(": ");
    if (p == std::string::npos) return 0;
    int n = 0;
    for (char c : erro.substr(p + 1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

// The library's failure said in Portuguese (its own texts are English):
// what the user can mend in the account raises EFiscEmailConta.
[[noreturn]] void TFiscEmail::FalhaDoEnvio(int codigo, const std::string& erro, const std::string& host, int porta)
{
    const std::string servidor = "o servidor de e-mail " + host + " (porta " + std::to_string(porta) + ")";
    const int smtp = CodigoSmtp(erro);
    const std::string resposta = smtp > 0 ? " (resposta " + std::to_string(smtp) + ")" : std::string();
    bool daConta = true;   // the account or server settings: the user mends them
    std::string causa;
    switch (static_cast<CURLcode>(codigo)) {
    case CURLE_LOGIN_DENIED: causa = servidor + " recusou o usuário ou a senha da conta" + resposta; break;
    case CURLE_COULDNT_RESOLVE_HOST: causa = "o servidor de e-mail \"" + host + "\" não foi encontrado"; break;
    case CURLE_COULDNT_CONNECT: causa = "não houve resposta de " + servidor + "; confira o servidor e a porta"; break;
    case CURLE_USE_SSL_FAILED: causa = servidor + " não oferece a conexão segura (TLS) pedida"; break;
    case CURLE_SSL_CONNECT_ERROR:
        causa = "a conexão segura (SSL/TLS) com " + servidor +
                " falhou; confira a porta e as opções de conexão segura";
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: causa = "o certificado de " + servidor + " não pôde ser verificado"; break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // One curl code covers a refused sender, a refused recipient and a broken connection; only
        // the start of the error text tells them apart. The sender belongs to the account
        // settings, the other two do not.
        if (erro.rfind("MAIL", 0) == 0) {
            causa = servidor + " recusou o endereço do remetente" + resposta;
        } else {
            daConta = false;
            causa = erro.rfind("RCPT", 0) == 0 ? servidor + " recusou o endereço do destinatário" + resposta
                                               : "a conexão com " + servidor + " foi interrompida" + resposta;
        }
        break;
    case CURLE_OPERATION_TIMEDOUT:
        daConta = false;
        causa = servidor + " não respondeu a tempo";
        break;
    case CURLE_UPLOAD_FAILED:
        daConta = false;
        causa = servidor + " recusou a mensagem" + resposta;
        break;
    default:
        daConta = false;
        causa = "erro " + std::to_string(codigo) + " na comunicação com " + servidor + resposta;
        break;
    }
    // EFiscEmailConta derives from EFiscDFeException, so a caller that treats the two differently
    // must catch it first.
    if (daConta)
        throw EFiscEmailConta("Não foi possível enviar o e-mail: " + causa + ".");
    throw EFiscDFeException("Falha ao enviar e-mail: " + causa + ".");
}

void TFiscEmail::Send() {
    if (Trim(Host).empty())
        throw EFiscDFeException("Servidor de e-mail não informado");
    if (para_.empty())
        throw EFiscDFeException("Nenhum destinatário informado");
    // Built once, before any connection, so every attempt sends the same date and boundaries.
    const std::string mensagem = MontarMensagem();

    // The handle is released on every way out, including the exceptions thrown below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h)
        throw EFiscDFeException("Falha ao iniciar o envio de e-mail");
    CURL* c = h.get();
    const std::string url = std::string(SSL ? "smtps://" : "smtp://") + Trim(Host) + ":" + std::to_string(Port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the send fail when the server offers no STARTTLS, instead of going on
    // unencrypted. With SSL the connection is encrypted from its start, so the option is not
    // needed.
    if (TLS && !SSL)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ArquivoCA.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ArquivoCA.c_str());
    // Without a user name no login is set up, for servers that accept mail without one.
    if (!Username.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, Username.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, Password.c_str());
    }
    // The limit holds for each attempt, not for the whole call: 30000 ms with three attempts can
    // take about 90 seconds.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeOut));
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const std::string de = "<" + EnderecoLimpo(From) + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.c_str());
    curl_slist* rcpt = nullptr;
    // curl_slist_append copies the text, so the temporary string may go. To, Cc and hidden
    // recipients all enter this one list, which alone decides who receives the message.
    auto addRcpt = [&rcpt](const std::string& e) { rcpt = curl_slist_append(rcpt, ("<" + EnderecoLimpo(e) + ">").c_str()); };
    for (const auto& e : para_)
        addRcpt(e.endereco);
    for (const auto& e : cc_)
        addRcpt(e.endereco);
    for (const auto& e : bcc_)
        addRcpt(e);
    // libcurl uses the recipient list without copying it, so this owner must live past the last
    // curl_easy_perform; it also frees the list when FalhaDoEnvio throws.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> guarda(rcpt, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    Leitura l{&mensagem};
    curl_easy_setopt(c, CURLOPT_READFUNCTION, LerMensagem);
    curl_easy_setopt(c, CURLOPT_READDATA, &l);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    char erro[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    CURLcode rc = CURLE_OK;
    // Zero or a negative Tentativas still makes one attempt. Attempts follow one another without a
    // pause.
    for (int tentativa = 0; tentativa < std::max(1, Tentativas); ++tentativa) {
        l.pos = 0;   // each attempt sends the whole message
        // FalhaDoEnvio reads this text together with the last result, so the words of an earlier
        // attempt must not remain.
        erro[0] = 0;
        rc = curl_easy_perform(c);
        // A refused login or certificate will be refused again: no new attempt.
        if (rc == CURLE_OK || rc == CURLE_LOGIN_DENIED || rc == CURLE_PEER_FAILED_VERIFICATION ||
            rc == CURLE_SSL_CACERT_BADFILE)
            break;
    }
    if (rc != CURLE_OK)
        FalhaDoEnvio(rc, erro, Trim(Host), Port);
}

} // namespace fisc
