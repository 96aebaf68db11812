/*
 * Keeps three pieces of program-wide state behind free functions: a map from action name to screen
 * opener, an ordered list of start-up creations and one replaceable environment check. Start-up
 * code fills them, and the lookup, run and check functions read them later. Nothing here locks, so
 * registration and reading must not overlap on different threads.
 */
#include "client/shell/uRegistroTelas.h"

#include <map>
#include <vector>

#include "client/shell/uDmPadrao.h"
#include "client/shell/uGlobais.h"

namespace trandor::client {

namespace {
std::map<std::string, TAbreTela>& telas()
{
    // Built on first use, so a static initialiser elsewhere may register a screen before this
    // file's own globals exist.
    static std::map<std::string, TAbreTela> t;
    return t;
}
std::function<bool()> g_checaAmbiente;

// A configuration row of the selected company with AMBIENTE_ID above 0.
bool checaAmbientePadrao()
{
    try {
        if (EmpresaId <= 0)
            return false;
        TfDmPadrao dm;
        Dataset cfg("FDMemTableEmpresas_Config");
        if (!dm.Executar_Requisicao("TfSMEmpresas_Config", "Empresas_Config", &cfg, std::to_string(EmpresaId),
                                    nullptr, roGet, false))
            return false;
        auto* amb = cfg.findField("AMBIENTE_ID");
        if (!amb)
            return false;
        for (cfg.first(); !cfg.eof(); cfg.next())
            if (amb->asInteger() > 0)
                return true;
        return false;
    } catch (...) {
        return false;
    }
}
} // namespace

std::vector<std::function<void()>>& criacoesIniciais()
{
    static std::vector<std::function<void()>> c;
    return c;
}

void RegistraCriacaoInicial(std::function<void()> criar) { criacoesIniciais().push_back(std::move(criar)); }

void ExecutaCriacoesIniciais()
{
    // Runs in registration order; a creation must not register another, since push_back may move
    // the vector being walked.
    for (const auto& c : criacoesIniciais())
        if (c)
            c();
}

void RegistraTela(const std::string& acao, TAbreTela abrir)
{
    // A second registration under the same name replaces the first.
    telas()[acao] = std::move(abrir);
}

void RemoveTela(const std::string& acao)
{
    telas().erase(acao);
}

TAbreTela TelaRegistrada(const std::string& acao)
{
    auto it = telas().find(acao);
    return it == telas().end() ? TAbreTela() : it->second;
}

void SetChecaAmbiente(std::function<bool()> checa)
{
    g_checaAmbiente = std::move(checa);
}

bool ChecaAmbiente()
{
    return g_checaAmbiente ? g_checaAmbiente() : checaAmbientePadrao();
}

} // namespace trandor::client
