#include "client/cte/uGravacoesPendentes.h"

#include "client/shell/uClientModule.h"
#include "client/cte/uArquivosFiscais.h"

#include <nlohmann/json.hpp>

namespace trandor::client {

namespace {

// True when the server stored it; `motivo` says why not.
bool Envia(const TGravacoesPendentes::TGravacao& g, std::string& motivo)
{
    try {
        if (ComoBool(fClientModule->GetProxy(g.classe)->ChamaComCorpo(g.metodo, nlohmann::json(g.args), g.caminho)))
            return true;
        motivo = "O servidor recusou a gravação.";
    } catch (const std::exception& e) {
        motivo = e.what();
    }
    return false;
}

} // namespace

bool TGravacoesPendentes::Grava(TGravacao g, const std::function<bool(const std::string& motivo)>& tentaDeNovo)
{
    std::string motivo;
    for (;;) {
        if (Envia(g, motivo))
            return true;
        if (!tentaDeNovo || !tentaDeNovo(motivo))
            break;
    }
    for (auto& p : itens_)
        if (p.classe == g.classe && p.metodo == g.metodo && p.caminho == g.caminho) {
            p.args = std::move(g.args);
            return false;
        }
    itens_.push_back(std::move(g));
    return false;
}

bool TGravacoesPendentes::Repete()
{
    std::string motivo;
    for (auto it = itens_.begin(); it != itens_.end();)
        it = Envia(*it, motivo) ? itens_.erase(it) : it + 1;
    return itens_.empty();
}

} // namespace trandor::client
