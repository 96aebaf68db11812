// TfClientModule: the calls of server methods that are not row transfers
// (numbering, environment, captions, next internal code, deleting a detail
// row, backup). One proxy per server class, made on first use; a proxy
// method sends "/datasnap/rest/<class>/<method>/<arguments…>" with the
// REST account and answers the method's result, read from the envelope
// ({"result":[…]}) or from a bare answer. Failures are thrown to the caller
// (std::runtime_error with the server's message), which reports them.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/shell/uRestCliente.h"

namespace trandor::client {

class TProxyServidor {
public:
    explicit TProxyServidor(std::string classe) : classe_(std::move(classe)) {}
    virtual ~TProxyServidor() = default;
    const std::string& Classe() const { return classe_; }

    // Calls the method with GET and its arguments as path segments.
    nlohmann::json Chama(const std::string& metodo, const std::vector<std::string>& args = {});
    // Calls the method with POST and a JSON object as the body.
    nlohmann::json ChamaComCorpo(const std::string& metodo, const nlohmann::json& corpo,
                                 const std::vector<std::string>& args = {});
    // The URL of a call (escaped segments).
    std::string Url(const std::string& metodo, const std::vector<std::string>& args) const;

    // The method's result from an answer: result[0] of the envelope, or the bare value.
    static nlohmann::json Resultado(const std::string& corpo);
    // The calls of an import: with their own time limit (a large document
    // takes long on the server); they answer an array of the result and,
    // when the server gave one, its notice (a certificate whose chain it
    // did not check).
    nlohmann::json ChamaImportacao(const std::string& metodo, const std::vector<std::string>& args, int limiteMs);
    nlohmann::json ChamaImportacaoComCorpo(const std::string& metodo, const nlohmann::json& corpo,
                                           const std::vector<std::string>& args, int limiteMs);

    // How long a call waits for the server's answer (the request layer's 25 s).
    static int TempoLimitePadraoMs;
    // How long an import's call waits (a document of several MB takes the
    // server a while, after its turn among the other large imports).
    static int TempoImportacaoMs;

protected:
    // A call with its own time limit (long server operations).
    nlohmann::json ChamaComLimite(const std::string& metodo, const std::vector<std::string>& args, int limiteMs);

private:
    TRespostaRest envia(const std::string& verbo, const std::string& metodo, const std::vector<std::string>& args,
                        const std::string& corpo, int limiteMs);
    std::string classe_;
};

class TfServerMethodsClient : public TProxyServidor {
public:
    TfServerMethodsClient() : TProxyServidor("TfServerMethods") {}
    int RetornaAmbiente(int ACodEmp);
    std::string Retorna_ItemComboCaption(int id);
    int Retorna_MaxCodInterno(const std::string& _Nome_Tabela, int _ACod_Emp, const std::string& _Tipo_Cadastro);
    bool Backup_FoiGerado();
    // Waits as long as the backup takes (TempoBackupMs, as the restore), not
    // the 25 s of an ordinary call: the server goes on after a client gives up.
    bool Backup_Geracao(const std::string& caminho);
    static int TempoBackupMs;
    // The server's last message of its backup: a progress line of the
    // backup service, or, after a failure, the server's reason.
    std::string Backup_Geracao_Msg();
};

class TfSMOperadoresClient : public TProxyServidor {
public:
    TfSMOperadoresClient() : TProxyServidor("TfSMOperadores") {}
    // The password check of the operator with that login (on a database with
    // no operator, creates the first one, "Master").
    bool Operadores_Login(const std::string& login, const std::string& senha);
};

class TfClientModule {
public:
    TfClientModule();
    ~TfClientModule();

    TfServerMethodsClient* GetfServerMethodsClient();
    TfSMOperadoresClient* GetfSMOperadoresClient();
    // The proxy of any other server class ("TfSMCTeNum", …), made on first use.
    TProxyServidor* GetProxy(const std::string& classe);
    bool ProxyCriado(const std::string& classe) const;

private:
    std::map<std::string, std::unique_ptr<TProxyServidor>> proxies_;
};

extern TfClientModule* fClientModule;

// What the user is told of a backup the server did not make: the lines of
// the box (joined by "\r\n") and of a screen's log. The server's reasons
// begin with "Erro " (its progress lines never do): a reason is told, and
// a full disk says that space must be freed on the server; any other last
// message leaves the usual "contact us" text.
struct TFalhaBackup {
    std::vector<std::string> linhas;
    std::string Caixa() const;
};
TFalhaBackup FalhaDoBackup(const std::string& ultimaMsg);
// The same, with the last message asked of the server (the usual text when
// it cannot be asked).
TFalhaBackup FalhaDoBackup();

// Port of the proxy calls: PortaServidor, 2211 when it is not a number.
int PortaDosProxies();

} // namespace trandor::client
