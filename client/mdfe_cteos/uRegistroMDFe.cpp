#include "client/mdfe_cteos/uRegistroMDFe.h"

#include "client/cte/uForEditAverbacao.h"
#include "client/cte/uLeituraCampos.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/mdfe_cteos/uForEditMDFe.h"
#include "client/mdfe_cteos/uForListMDFe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDmPadrao.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"

#include <nlohmann/json.hpp>

namespace trandor::client {

namespace {

using cte_campos::Int;
using cte_campos::Txt;

int Numero(const nlohmann::json& v)
{
    if (v.is_number()) return v.get<int>();
    if (v.is_string() && !v.get<std::string>().empty()) {
        try {
            return std::stoi(v.get<std::string>());
        } catch (...) {
        }
    }
    return 0;
}

} // namespace

std::optional<TDocumentoEscolhido> EscolheMDFeNaLista()
{
    if (!fDmMDFe)
        new TfDmMDFe;
    auto* f = new TfForListMDFe();
    f->HabilitaCheckSelecao = true;
    f->HabilitaMultiSelecao = false;
    f->nbiSelec->show();
    ExibeFormModal(f);
    std::optional<TDocumentoEscolhido> r;
    if (f->Acao == acaoSelec && f->IdSelecionado > 0) {
        auto& t = *fDmMDFe->FDMemTableDados;
        if (t.locate({"MANIFESTO_ID"}, {int64_t{f->IdSelecionado}}))
            r = TDocumentoEscolhido{f->IdSelecionado, static_cast<int>(Int(t, "MANIFESTO_NUM_ID")),
                                    static_cast<int>(Int(t, "NUMERO")), Txt(t, "CHAVE_ACESSO")};
    }
    LiberaForm(f);
    return r;
}

nlohmann::json RegistroXMLAutorizadoMDFe(int manifestoId)
{
    const nlohmann::json r = TProxyServidor("TfSMMDFe").Chama(
        "BuscaXML_Autorizado", {std::to_string(EmpresaId), std::to_string(manifestoId)});
    const nlohmann::json& linha = r.is_array() && !r.empty() ? r[0] : r;
    if (!linha.is_object() || Numero(linha.value("NUMERO", nlohmann::json())) < 1)
        return nullptr;
    return linha;
}

namespace {

// The stored authorised XML of a manifest: its number (below 1: none) and text.
std::pair<int, std::string> XMLAutorizadoMDFe(int manifestoId)
{
    const nlohmann::json linha = RegistroXMLAutorizadoMDFe(manifestoId);
    if (linha.is_null())
        return {0, {}};
    const auto xml = linha.value("ARQ_XML", nlohmann::json());
    return {Numero(linha["NUMERO"]), xml.is_string() ? xml.get<std::string>() : std::string()};
}

} // namespace

void RegistraTelasMDFe()
{
    RegistraDataModule("TfDmMDFe", [] { return fDmMDFe ? fDmMDFe : new TfDmMDFe; });
    TfForListMDFe::AbreEdicaoMDFe() = AbreEdicaoMDFe;
    RegistraTela("ActListMDFe", [] {
        if (!fDmMDFe)
            new TfDmMDFe;
        auto* lista = new TfForListMDFe();
        AbreFormModal(lista, true);
    });
    TfForEditAverbacao::EscolheMDFe = EscolheMDFeNaLista;
    TfForEditAverbacao::XMLDoMDFe = XMLAutorizadoMDFe;
}

} // namespace trandor::client
