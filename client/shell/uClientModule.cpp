/*
 * Turns typed calls into REST requests and their JSON answers back into C++ values. A typed method
 * goes through one of the Chama variants to envia(), which builds the URL, sends the request and
 * rejects failed answers; Resultado() then unwraps the body. Host, port and account are globals
 * read at every call, so a change applies from the next one. TfClientModule owns the proxies in a
 * map keyed by server class name, and the pointers it hands out last as long as the module.
 */
#include "client/shell/uClientModule.h"

#include <stdexcept>

#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"

namespace trandor::client {

TfClientModule* fClientModule = nullptr;

int PortaDosProxies()
{
    return TextoParaInteiro(PortaServidor, 2211);
}

std::string TProxyServidor::Url(const std::string& metodo, const std::vector<std::string>& args) const
{
    // The arguments are positional, so their order must match the server method's.
    // RetornaAmbiente(1) ends in "TfServerMethods/RetornaAmbiente/1". Each is escaped by itself,
    // which keeps a slash inside a value, as in a backup path, from being read as a separator.
    std::string url = MontaURLServidor(HostServidor, std::to_string(PortaDosProxies())) + classe_ + "/" + metodo;
    for (const auto& a : args)
        url += "/" + EscapaSegmento(a);
    return url;
}

nlohmann::json TProxyServidor::Resultado(const std::string& corpo)
{
    // An empty body becomes a JSON null, as the parser would throw on it. Any other malformed text
    // does throw, to the caller.
    if (corpo.empty())
        return nullptr;
    auto j = nlohmann::json::parse(corpo);
    // Only an object whose sole key is "result" counts as the envelope; with other keys beside it
    // the object is returned whole. {"result":[7]} gives 7, {"result":[]} gives null and
    // {"result":5} gives 5.
    if (j.is_object() && j.size() == 1 && j.contains("result")) {
        const auto& r = j["result"];
        if (r.is_array())
            return r.empty() ? nlohmann::json() : r[0];
        return r;
    }
    return j;
}

int TProxyServidor::TempoLimitePadraoMs = 25000;
int TProxyServidor::TempoImportacaoMs = 5 * 60 * 1000;
// Six hours are 21,600,000 ms, well within an int.
int TfServerMethodsClient::TempoBackupMs = 6 * 60 * 60 * 1000;

TRespostaRest TProxyServidor::envia(const std::string& verbo, const std::string& metodo,
                                    const std::vector<std::string>& args, const std::string& corpo, int limiteMs)
{
    TRespostaRest r = EnviaRequisicaoNaVez(verbo, Url(metodo, args), corpo, RestUsuario, RestSenha, limiteMs);
    // Must come before the body is used, so that an error answer is not read as a result.
    ExigeResposta(r);
    return r;
}

nlohmann::json TProxyServidor::Chama(const std::string& metodo, const std::vector<std::string>& args)
{
    return Resultado(envia("GET", metodo, args, {}, TempoLimitePadraoMs).corpo);
}

nlohmann::json TProxyServidor::ChamaComLimite(const std::string& metodo, const std::vector<std::string>& args,
                                              int limiteMs)
{
    return Resultado(envia("GET", metodo, args, {}, limiteMs).corpo);
}

nlohmann::json TProxyServidor::ChamaComCorpo(const std::string& metodo, const nlohmann::json& corpo,
                                             const std::vector<std::string>& args)
{
    return Resultado(envia("POST", metodo, args, corpo.dump(-1, ' ', true), TempoLimitePadraoMs).corpo);
}

namespace {
// The result and, when the server gave one, its notice.
nlohmann::json ComAviso(const TRespostaRest& r)
{
    // The outer array is there even when the result is null or an array itself: element 0 is the
    // result, and a size of 2 means that a notice follows.
    nlohmann::json valores = nlohmann::json::array({TProxyServidor::Resultado(r.corpo)});
    if (!r.aviso.empty())
        valores.push_back(r.aviso);
    return valores;
}
} // namespace

nlohmann::json TProxyServidor::ChamaImportacao(const std::string& metodo, const std::vector<std::string>& args,
                                               int limiteMs)
{
    return ComAviso(envia("GET", metodo, args, {}, limiteMs));
}

nlohmann::json TProxyServidor::ChamaImportacaoComCorpo(const std::string& metodo, const nlohmann::json& corpo,
                                                       const std::vector<std::string>& args, int limiteMs)
{
    return ComAviso(envia("POST", metodo, args, corpo.dump(-1, ' ', true), limiteMs));
}

namespace {
// Accepts 12 as well as "12". Null, booleans and fractions give 0, so a caller cannot tell a
// missing answer from a real zero.
int comoInteiro(const nlohmann::json& j)
{
    if (j.is_number_integer())
        return j.get<int>();
    if (j.is_string())
        return TextoParaInteiro(j.get<std::string>(), 0);
    return 0;
}
bool comoBool(const nlohmann::json& j)
{
    if (j.is_boolean())
        return j.get<bool>();
    // Unlike comoInteiro() this has no fallback: a null from an empty body must not pass for
    // "false", for instance as a refused login or a backup not made.
    throw std::runtime_error("Resposta inesperada do servidor: " + j.dump());
}
} // namespace

int TfServerMethodsClient::RetornaAmbiente(int ACodEmp)
{
    return comoInteiro(Chama("RetornaAmbiente", {std::to_string(ACodEmp)}));
}

std::string TfServerMethodsClient::Retorna_ItemComboCaption(int id)
{
    auto j = Chama("Retorna_ItemComboCaption", {std::to_string(id)});
    return j.is_string() ? j.get<std::string>() : std::string();
}

int TfServerMethodsClient::Retorna_MaxCodInterno(const std::string& tabela, int emp, const std::string& tipo)
{
    return comoInteiro(Chama("Retorna_MaxCodInterno", {tabela, std::to_string(emp), tipo}));
}

bool TfServerMethodsClient::Backup_FoiGerado()
{
    return comoBool(Chama("Backup_FoiGerado"));
}

bool TfServerMethodsClient::Backup_Geracao(const std::string& caminho)
{
    return comoBool(ChamaComLimite("Backup_Geracao", {caminho}, TempoBackupMs));
}

std::string TfServerMethodsClient::Backup_Geracao_Msg()
{
    const auto j = Chama("Backup_Geracao_Msg");
    return j.is_string() ? j.get<std::string>() : std::string();
}

std::string TFalhaBackup::Caixa() const
{
    std::string texto;
    // The break goes before each line but the first, so the text does not end in one.
    for (const auto& l : linhas)
        texto += (texto.empty() ? "" : "\r\n") + l;
    return texto;
}

TFalhaBackup FalhaDoBackup(const std::string& ultimaMsg)
{
    constexpr const char* kFalha = "Ocorreu um erro ao gerar o bkp";
    constexpr const char* kContate = "Contate a Quorvel Sistemas para resolver esta questão";
    std::string motivo = ultimaMsg;
    // Trimmed before the test below: "Erro \r\n" shrinks to "Erro", no longer has the prefix and
    // gets the usual text instead of an empty reason.
    while (!motivo.empty() && (motivo.back() == '\r' || motivo.back() == '\n' || motivo.back() == ' '))
        motivo.pop_back();
    // rfind with position 0 matches at the start only, so "Erro " further inside a progress line
    // does not make it a reason.
    if (motivo.rfind("Erro ", 0) != 0)
        return {{kFalha, kContate}};
    if (motivo.find("disco cheio") != std::string::npos)
        return {{kFalha, motivo, "Libere espaço no disco do servidor e gere o backup novamente."}};
    return {{kFalha, motivo, kContate}};
}

TFalhaBackup FalhaDoBackup()
{
    // Stays empty when there is no module or the call throws, and an empty message leads to the
    // usual text. Reporting a failed backup thus does not fail because the server is out of reach.
    std::string msg;
    try {
        if (fClientModule)
            msg = fClientModule->GetfServerMethodsClient()->Backup_Geracao_Msg();
    } catch (...) {
        // Without the server's reason the usual text is told.
    }
    return FalhaDoBackup(msg);
}

bool TfSMOperadoresClient::Operadores_Login(const std::string& login, const std::string& senha)
{
    // Sent in the body, so the password does not become part of the URL.
    nlohmann::json corpo = {{"LOGIN", login}, {"SENHA", senha}};
    return comoBool(ChamaComCorpo("Operadores_Login", corpo));
}

TfClientModule::TfClientModule() = default;
TfClientModule::~TfClientModule() = default;

TfServerMethodsClient* TfClientModule::GetfServerMethodsClient()
{
    // A reference to the map's slot, so the assignment below stores the new proxy in the map.
    auto& p = proxies_["TfServerMethods"];
    if (!p)
        p = std::make_unique<TfServerMethodsClient>();
    // The cast holds because this key is filled only here, with this type.
    return static_cast<TfServerMethodsClient*>(p.get());
}

TfSMOperadoresClient* TfClientModule::GetfSMOperadoresClient()
{
    auto& p = proxies_["TfSMOperadores"];
    if (!p)
        p = std::make_unique<TfSMOperadoresClient>();
    return static_cast<TfSMOperadoresClient*>(p.get());
}

TProxyServidor* TfClientModule::GetProxy(const std::string& classe)
{
    // These two names go to their typed getters; a plain TProxyServidor stored under either would
    // break the getter's cast.
    if (classe == "TfServerMethods")
        return GetfServerMethodsClient();
    if (classe == "TfSMOperadores")
        return GetfSMOperadoresClient();
    auto& p = proxies_[classe];
    if (!p)
        p = std::make_unique<TProxyServidor>(classe);
    return p.get();
}

bool TfClientModule::ProxyCriado(const std::string& classe) const
{
    // Uses count() because operator[] would add an empty slot and change the answer.
    return proxies_.count(classe) > 0;
}

} // namespace trandor::client
