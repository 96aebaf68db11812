// TFiscEmail: the one SMTP sender of the system (the fiscal components'
// e-mail of documents and events, and the client's e-mail composer). It
// builds a MIME message (HTML body with its plain-text alternative,
// attachments from files or from bytes) and sends it through libcurl, with
// STARTTLS or implicit TLS as the settings say; the server's certificate
// chain and host name are always verified (CA bundle a setting).
#pragma once
#include "fiscal/core/FiscDFeException.h"
#include <string>
#include <vector>

namespace fisc {

// A send the company's e-mail account or server settings refused (user or
// password, server name, port, secure connection): the user can mend it.
// The message is in Portuguese and names the cause.
class EFiscEmailConta : public EFiscDFeException {
public:
    explicit EFiscEmailConta(const std::string& msg) : EFiscDFeException(msg) {}
};

class TFiscEmail {
public:
    // --- settings ---
    std::string Host;
    int Port = 25;
    std::string Username;
    std::string Password;
    std::string From;
    std::string FromName;
    bool SSL = false;       // implicit TLS (smtps, usually port 465)
    bool TLS = false;       // STARTTLS required on a plain connection
    std::string ArquivoCA;  // PEM bundle of trusted authorities; empty = the system's
    int TimeOut = 30000;    // milliseconds
    int Tentativas = 1;     // connections tried before the sending fails
    bool ConfirmacaoLeitura = false;   // asks the reader's program for a read receipt

    // --- the message ---
    std::string Subject;
    std::string Body;       // HTML or plain text
    std::string AltBody;    // plain text; when empty, Body without markup
    bool IsHTML = true;
    void AddAddress(const std::string& endereco, const std::string& nome = "");
    void AddCC(const std::string& endereco, const std::string& nome = "");
    void AddBCC(const std::string& endereco);
    void AddReplyTo(const std::string& endereco, const std::string& nome = "");
    // A file (read when the message is sent) or bytes under a name.
    void AddAttachment(const std::string& arquivo, const std::string& nome = "");
    void AddAttachmentBytes(const std::string& bytes, const std::string& nome);
    // Empties the message (the settings stay).
    void Clear();

    // The whole message as sent (headers and MIME parts, CR LF lines).
    std::string MontarMensagem() const;
    // Sends; raises EFiscDFeException with the transport's reason in
    // Portuguese (EFiscEmailConta when the account's settings are the cause).
    void Send();

    // Text without markup: tags removed, the common entities decoded.
    static std::string SemMarcacao(const std::string& html);

private:
    [[noreturn]] static void FalhaDoEnvio(int codigo, const std::string& erro, const std::string& host, int porta);
    struct Endereco {
        std::string endereco, nome;
    };
    struct Anexo {
        std::string nome, arquivo, bytes;
        bool deArquivo = false;
    };
    std::vector<Endereco> para_, cc_, replyTo_;
    std::vector<std::string> bcc_;
    std::vector<Anexo> anexos_;
};

} // namespace fisc
