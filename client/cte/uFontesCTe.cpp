/*
 * Answers the CT-e builders' lookups from the server, the shell's company module and the
 * items-combo module. The register lookups share `detalhe`, which keeps the rows of its last load
 * in tables owned by this object and asks the server again only when the id is not among them.
 * Company and combo rows come from datasets that belong to other modules. A returned pointer is a
 * positioned dataset, not a copy, so the next lookup on the same table can move it and values have
 * to be taken out before that.
 */
#include "client/cte/uFontesCTe.h"

#include <random>

#include "client/cte/uLeituraCampos.h"
#include "client/cte/uRelogioFiscal.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/framework/uDmItemsCombo.h"

namespace trandor::client {

using platform::dataset::Value;

// The module the lookups load their rows through (its own request layer).
struct TFontesCTeServidor::Tabelas {
    TfDmPadrao dm;
    // Loaded again at each AmbienteConfigurado, unlike the four tables below, which `detalhe`
    // reuses between calls.
    Dataset config{"FDMemTableEmpresas_Config"};
    Dataset cliente{"FDMemTableClientes"};
    Dataset natureza{"FDMemTableNaturezaOperacao"};
    Dataset sitTrib{"FDMemTableSitTributaria"};
    Dataset veiculo{"FDMemTableVeiculosAssoc"};
};

TFontesCTeServidor::TFontesCTeServidor() : t_(std::make_unique<Tabelas>()) {}
// Defined here because unique_ptr needs the complete Tabelas to delete it, and the header only
// declares that type.
TFontesCTeServidor::~TFontesCTeServidor() = default;

Dataset* TFontesCTeServidor::Empresa()
{
    if (!fDmEmpresas || !fDmEmpresas->LoadEmpSel())
        return nullptr;
    Dataset& e = *fDmEmpresas->FDMemTableEmpresas;
    // The load alone does not settle the position: the row is located by EmpresaId, and nullptr is
    // given when the selected company is not among the rows.
    return e.locate({"EMPRESAS_ID"}, {Value(int64_t{EmpresaId})}) ? &e : nullptr;
}

std::optional<std::string> TFontesCTeServidor::AmbienteConfigurado()
{
    Dataset& c = t_->config;
    c.clearFields();
    if (!t_->dm.Executar_Requisicao("TfSMEmpresas_Config", "Empresas_Config", &c, std::to_string(EmpresaId),
                                    nullptr, roGet, false))
        return std::nullopt;
    // The count is taken only after this call, so that a blank row is not mistaken for a
    // configuration.
    DescartaLinhaVazia(c);
    if (c.recordCount() == 0)
        return std::nullopt;
    c.first();
    auto* f = c.findField("AMBIENTE_ID");
    const int id = f && !f->isNull() ? static_cast<int>(f->asInteger()) : 0;
    return fClientModule->GetfServerMethodsClient()->Retorna_ItemComboCaption(id);
}

Dataset* TFontesCTeServidor::Configuracao()
{
    // Called for its effect: it loads the configuration table returned below. Each call is
    // therefore a new request and replaces the rows an earlier pointer shows.
    if (!AmbienteConfigurado())
        return nullptr;
    t_->config.first();
    return &t_->config;
}

Dataset* TFontesCTeServidor::detalhe(Dataset& ds, const std::string& classe, const std::string& area,
                                     const std::string& chave, int id, bool comEmpresa)
{
    if (id <= 0)
        return nullptr;
    // A row already loaded is given without a request, so a later change on the server is not seen
    // while the id is still found here.
    if (ds.active() && ds.recordCount() > 0 && ds.locate({chave}, {Value(int64_t{id})}))
        return &ds;
    ds.clearFields();
    // There are two forms of request. Cliente(7) asks for "Clientes_Detalhes" with id 7, while
    // NaturezaOperacao(7) asks for "NaturezaOperacao" with the company's id and finds 7 among the
    // rows, which can then serve other ids too.
    const bool ok = comEmpresa ? t_->dm.Executar_Requisicao(classe, area + "_Detalhes", &ds, id, nullptr, roGet, true)
                               : t_->dm.Executar_Requisicao(classe, area, &ds, std::to_string(EmpresaId), nullptr,
                                                            roGet, false);
    if (!ok)
        return nullptr;
    DescartaLinhaVazia(ds);
    // Located even after a successful request, since the answer may lack the id; the caller then
    // gets nullptr and not some other row.
    return ds.recordCount() > 0 && ds.locate({chave}, {Value(int64_t{id})}) ? &ds : nullptr;
}

Dataset* TFontesCTeServidor::Cliente(int id)
{
    return detalhe(t_->cliente, "TfSMClientes", "Clientes", "CLIENTES_ID", id, true);
}

Dataset* TFontesCTeServidor::NaturezaOperacao(int id)
{
    return detalhe(t_->natureza, "TfSMNaturezaOperacao", "NaturezaOperacao", "NATOP_ID", id, false);
}

Dataset* TFontesCTeServidor::SitTributaria(int id)
{
    return detalhe(t_->sitTrib, "TfSMSitTributaria", "SitTributaria", "ST_ID", id, false);
}

Dataset* TFontesCTeServidor::VeiculoAssoc(int id)
{
    return detalhe(t_->veiculo, "TfSMVeiculosAssoc", "VeiculosAssoc", "VEICULOSASSOC_ID", id, false);
}

Dataset* TFontesCTeServidor::ItemCombo(int id)
{
    // Localiza positions the combo module's own dataset, so a second ItemCombo call moves the row
    // that the first one returned.
    if (id <= 0 || !DmItemsCombo().Localiza(id))
        return nullptr;
    return DmItemsCombo().FDMemTableItemsCombo.get();
}

std::optional<std::string> TFontesCTeServidor::NomeOperador()
{
    if (OperadorId <= 0)
        return std::nullopt;
    return OperadorNome;
}

bool TFontesCTeServidor::TomadorFoiAlterado(int tomador, const std::string& chaveOriginal)
{
    const auto r = fClientModule->GetProxy("TfSMCTe")->Chama(
        "TomadorFoiAlterado", {std::to_string(EmpresaId), std::to_string(tomador), chaveOriginal});
    // An answer that is not a boolean counts as not changed.
    return r.is_boolean() && r.get<bool>();
}

int TFontesCTeServidor::CodigoNumerico()
{
    // One generator per thread, seeded once: mt19937 keeps state that threads cannot share without
    // a lock. Both ends of the distribution are included, so 99999999 is never drawn.
    static thread_local std::mt19937 gerador{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 99999998)(gerador);
}

// The present moment in the zone of the company's state, whatever the
// computer's zone: the time the documents and events carry.
trandor::DateTime TFontesCTeServidor::Agora()
{
    // Without a company row the state goes on as an empty text, and AgoraNoEstado decides the
    // zone.
    Dataset* e = Empresa();
    return AgoraNoEstado(e ? cte_campos::Txt(*e, "E_UF") : std::string());
}

std::optional<TConfigEmail> TFontesCTeServidor::ConfigEmail()
{
    // Reloads the configuration first, so the settings below are the ones stored now.
    if (!AmbienteConfigurado())
        return std::nullopt;
    Dataset& c = t_->config;
    auto txt = [&](const char* f) {
        auto* x = c.findField(f);
        return x && !x->isNull() ? x->asString() : std::string();
    };
    TConfigEmail e;
    e.Host = txt("SMTP_HOST");
    // A host that is empty or only spaces means the company has no e-mail set up, whatever the
    // other fields hold.
    if (e.Host.find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    e.Porta = TextoParaInteiro(txt("SMTP_PORT"), 25);
    e.Usuario = txt("SMTP_USER");
    e.Senha = txt("SMTP_PASS");
    e.Mensagem = txt("MSG_EMAIL");
    // Only an exact "S" turns the option on; a null or missing field reads as empty text and
    // leaves it off.
    e.SSL = txt("REQUER_SSL") == "S";
    e.TLS = txt("REQUER_TLS") == "S";
    return e;
}

} // namespace trandor::client
