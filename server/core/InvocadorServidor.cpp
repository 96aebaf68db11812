#include "server/core/InvocadorServidor.h"

#include "server/core/LogServidor.h"
#include "server/core/RecusaBanco.h"
#include "server/core/RegistroClasses.h"
#include "server/core/uServerMethods.h"

namespace trandor::server {

platform::rest::RestResult InvocaMetodo(const platform::rest::RestCall& chamada)
{
    auto r = RegistroClasses::instancia().resolve(chamada.className, chamada.methodName);
    if (!r) {
        if (!RegistroClasses::instancia().publicada(chamada.className))
            throw platform::rest::RestError(404, "Classe não encontrada: " + chamada.className);
        throw platform::rest::RestError(404, "Método não encontrado: " + chamada.className + "." + chamada.methodName);
    }
    ChamadaRest contexto{&chamada.content, 200, &chamada.request, chamada.response, r->somenteLeitura};
    std::unique_ptr<TfServerMethods> instancia = r->criar();
    instancia->DefineChamada(&contexto);
    std::vector<std::string> valores;
    try {
        valores = r->chamar(*instancia, chamada.args);
        instancia->FinalizaChamada(true);
    } catch (const platform::firebird::FirebirdError& e) {
        // A write the database refused for the user's data answers 400 with
        // a message the screen shows as it is; the engine's text is logged.
        instancia->FinalizaChamada(false);
        LogErro(r->comando + ": " + e.what());
        if (auto msg = MensagemRecusa(e))
            throw ErroRequisicao(*msg);
        throw;
    } catch (const std::exception& e) {   // RestError included: its status goes on to the dispatcher
        instancia->FinalizaChamada(false);
        LogErro(r->comando + ": " + e.what());
        throw;
    } catch (...) {
        instancia->FinalizaChamada(false);
        LogErro(r->comando + ": erro desconhecido");
        throw;
    }
    return {r->comando, std::move(valores), contexto.status};
}

} // namespace trandor::server
