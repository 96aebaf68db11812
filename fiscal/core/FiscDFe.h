// TFiscDFe: the base of the fiscal-document components (CT-e, MDF-e,
// insurer endorsement). It owns the configuration tree and the security
// facade, saves XML files, finds schema files by version, finds the address
// of every authority service in the services INI, and reports every error
// through one path (GerarException) with an optional log hook.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/core/FiscDFeSSL.h"
#include "fiscal/core/FiscServicosIni.h"

namespace fisc {

class TFiscEmail;

// Replaces the facade's HTTPS call when assigned.
using TDFeTransmitEvent = std::function<void(const std::string& dados, const std::string& url,
                                             const std::string& soapAction, const std::string& mimeType,
                                             std::string& resposta, int& httpResultCode, int& internalErrorCode)>;
// Reports a failed transmission; may ask for a retry or swallow the error.
using TDFeTransmitErrorEvent = std::function<void(int httpError, int internalError, const std::string& url,
                                                  const std::string& dadosEnviados, const std::string& soapAction,
                                                  bool& retentar, bool& tratado)>;
using TDFeGerarLogEvent = std::function<void(const std::string& linha, bool& tratado)>;

class TFiscDFe {
public:
    // CreateConfiguracoes: document components hand in the factory of their
    // own configuration tree; the default makes a plain TConfiguracoes.
    using TFabricaConfiguracoes = std::function<std::unique_ptr<TConfiguracoes>(TFiscDFe*)>;
    TFiscDFe();
    explicit TFiscDFe(const TFabricaConfiguracoes& fabrica);
    virtual ~TFiscDFe();
    TFiscDFe(const TFiscDFe&) = delete;
    TFiscDFe& operator=(const TFiscDFe&) = delete;

    TConfiguracoes& Configuracoes() const { return *configuracoes_; }
    TDFeSSL& SSL();

    TDFeTransmitEvent OnTransmit;
    TDFeTransmitErrorEvent OnTransmitError;
    std::function<void()> OnStatusChange;
    TDFeGerarLogEvent OnGerarLog;
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar ev) { ssl_.OnAntesDeAssinar = std::move(ev); }

    // Saves an XML file (see the folder and encoding rules in the .cpp);
    // comoRecebido writes the text byte for byte (a document kept as it came).
    bool Gravar(const std::string& nomeArquivo, const std::string& conteudoXML, const std::string& aPath = "",
                bool conteudoEhUTF8 = true, bool comoRecebido = false);

    void LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TdfeTipoAmbiente tipoAmbiente,
                            const std::string& nomeServico, double& versao, std::string& url, std::string& servico,
                            std::string& soapAction);
    void LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, TdfeTipoAmbiente tipoAmbiente,
                            const std::string& nomeServico, double& versao, std::string& url);
    void LerServicoChaveDeParams(const std::string& nomeSessao, const std::string& nomeServico, double& versao,
                                 std::string& url);
    void LerDeParams(const std::string& nomeSessao, const std::string& nomeServico, double& versao,
                     std::string& servico) {
        LerServicoChaveDeParams(nomeSessao, nomeServico, versao, servico);
    }
    virtual double LerVersaoDeParams(const std::string& modeloDFe, const std::string& uf,
                                     TdfeTipoAmbiente tipoAmbiente, const std::string& nomeServico,
                                     double versaoBase);
    virtual std::string LerURLDeParams(const std::string& modeloDFe, const std::string& uf,
                                       TdfeTipoAmbiente tipoAmbiente, const std::string& nomeServico,
                                       double versaoBase);
    // Parses the services INI (loading WebServices.Params first when empty);
    // with apenasPrimeiraVez only when not parsed yet.
    virtual void LerParamsIni(bool apenasPrimeiraVez = true);
    // True when the address is one of the services table's (exact text).
    bool EnderecoDosServicos(const std::string& url);

    virtual std::string NomeServicoToNomeSchema(const std::string& nomeServico) const { return {}; }
    virtual std::string LocalizarArqSchema(const std::string& nomeSchema, double& versao);
    // The schema packages (subfolders of the schema folder, as shipped beside
    // the program: "PL_CTe_400", ...) a component searches after the folder
    // itself; a folder that holds the files directly needs none.
    virtual std::vector<std::string> PacotesSchemas() const { return {}; }
    // Full name of one schema file: the schema folder when the file is
    // there, else the first package of PacotesSchemas that has it, else the
    // schema folder (so a missing file is reported under the configured one).
    std::string CaminhoArqSchema(const std::string& arquivo);
    virtual std::string GetNomeModeloDFe() const { return {}; }
    // The attached mail sender (not owned); EnviarEmail needs one.
    TFiscEmail* MAIL = nullptr;
    // Sends the message through MAIL: the lines of sMensagem as body (and
    // without markup as the plain alternative), the document bytes as an
    // attachment named NomeArq (when given), every file of Anexos, the CC,
    // BCC and reply-to lists. Without MAIL: "Componente VERaVuze não
    // associado".
    virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                             const std::vector<std::string>& Anexos, const std::string* StreamNFe,
                             const std::string& NomeArq, const std::vector<std::string>& sReplyTo,
                             const std::vector<std::string>& sBCC);
    virtual std::string GetNameSpaceURI() const { return {}; }

    // Hands the line to OnGerarLog; tratado is false without a handler or
    // for an empty line.
    void FazerLog(const std::string& msg, bool& tratado);
    // "ERRO: " + text to the log; raises EFiscDFeException with the text
    // (msg, plus CR LF and the cause when given; the cause alone when msg is
    // empty) unless the log handler took it.
    void GerarException(const std::string& msg, const std::exception* e = nullptr);

protected:
    // Stores a family's status and fires OnStatusChange when it changed.
    template <class S>
    void TrocarStatus(S& atual, S novo) {
        if (novo == atual)
            return;
        atual = novo;
        if (OnStatusChange)
            OnStatusChange();
    }
    // "ERRO: " + text to the log, then raises the family's exception E.
    template <class E>
    [[noreturn]] void FalharCom(const std::string& msg) {
        bool tratado = false;
        FazerLog("ERRO: " + msg, tratado);
        throw E(msg);
    }

    std::string separadorVersaoSchema_ = "_v";

private:
    std::unique_ptr<TConfiguracoes> configuracoes_;
    TDFeSSL ssl_;
    TServicosIni iniParams_;
    std::vector<std::string> listaDeSchemas_;
    std::string pathSchemasCache_;
};

// Now in the time zone configured in the component (local time under tzSistema).
trandor::DateTime DataHoraFusoConfigurado(TFiscDFe& componente);

} // namespace fisc
