/*
 * Turns a REST call into a resolved method, a fresh instance and a list of values, and sorts
 * whatever was thrown into the answer the client gets. The call's record lives on this stack and
 * is lent to the instance by pointer; the status it holds at the end goes into the result.
 */
#include "server/core/InvocadorServidor.h"

#include "server/core/ContextoServidor.h"
#include "server/core/LogServidor.h"
#include "server/core/RecusaBanco.h"
#include "server/core/RegistroClasses.h"
#include "server/core/uServerMethods.h"

namespace trandor::server {

platform::rest::RestResult InvocaMetodo(const platform::rest::RestCall& chamada)
{
    auto r = RegistroClasses::instancia().resolve(chamada.className, chamada.methodName);
    if (!r) {
        // resolve() gives the same empty answer for both cases; this second lookup only picks the
        // message.
        if (!RegistroClasses::instancia().publicada(chamada.className))
            throw platform::rest::RestError(404, "Classe não encontrada: " + chamada.className);
        throw platform::rest::RestError(404, "Método não encontrado: " + chamada.className + "." + chamada.methodName);
    }
    // Declared before the instance, so it is destroyed after it and the pointer stays good in the
    // destructor.
    ChamadaRest contexto{&chamada.content, 200, &chamada.request, chamada.response, r->somenteLeitura};
    std::unique_ptr<TfServerMethods> instancia = r->criar();
    instancia->DefineChamada(&contexto);
    std::vector<std::string> valores;
    try {
        valores = r->chamar(*instancia, chamada.args);
        // Inside the try: if finishing throws, a handler below calls FinalizaChamada again, with
        // false.
        instancia->FinalizaChamada(true);
    } catch (const platform::firebird::FirebirdError& e) {
        // A write the database refused for the user's data answers 400 with
        // a message the screen shows as it is; a failure of the engine or
        // its files 503 with a message of its own (the pool lets go of the
        // attachments that saw it). The engine's text is logged, never sent.
        instancia->FinalizaChamada(false);
        LogErro(r->comando + ": " + e.what());
        if (auto msg = MensagemRecusa(e))
            throw ErroRequisicao(*msg);
        const auto falha = e.engineFault();
        if (auto msg = MensagemFalhaMotor(falha)) {
            // The copy keeps the pool alive through discardAll() even if another thread clears the
            // context meanwhile.
            const auto contexto = ContextoServidor::atual();
            if (contexto && contexto->pool)
                contexto->pool->discardAll();
            if (falha == platform::firebird::EngineFault::Bugcheck && contexto && contexto->motorPerdido)
                contexto->motorPerdido(e.what());
            throw platform::rest::RestError(503, *msg);
        }
        const auto contexto = ContextoServidor::atual();
        throw platform::rest::RestError(500, contexto ? SemCaminhoDoBanco(e.what(), contexto->banco.database) : e.what());
    } catch (const platform::rest::RestError& e) {
        // An exception thrown by the handler above does not come here, since sibling handlers do
        // not catch each other's.
        instancia->FinalizaChamada(false);
        LogErro(r->comando + ": " + e.what());
        throw;
    } catch (const std::exception& e) {
        instancia->FinalizaChamada(false);
        LogErro(r->comando + ": " + e.what());
        const auto contexto = ContextoServidor::atual();
        // The exception keeps its type unless its text holds the full path; then a runtime_error
        // with the cleaned text replaces it.
        if (contexto && std::string_view(e.what()).find(contexto->banco.database) != std::string_view::npos)
            throw std::runtime_error(SemCaminhoDoBanco(e.what(), contexto->banco.database));
        throw;
    } catch (...) {
        instancia->FinalizaChamada(false);
        LogErro(r->comando + ": erro desconhecido");
        throw;
    }
    return {r->comando, std::move(valores), contexto.status};
}

} // namespace trandor::server
