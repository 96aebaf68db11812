#include "client/cte/uDmCTe_Carta_Correcao.h"
#include "client/framework/uRegistroAtual.h"

#include "client/cte/uDmCTe.h"
#include "client/cte/uEventoCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

using namespace cte_campos;
namespace pd = platform::dataset;

TfDmCTe_Carta_Correcao* fDmCTe_Carta_Correcao = nullptr;

namespace {
const char* kErroInesperado = "Erro inesperado. Contate a Quorvel Sistemas";
const char* kErroConfig = "Não foi possível carregar as configuracões do CT-e";

// The next temporary key of a table (below every key it holds, at most -1).
int ProximoNegativo(Dataset& t, const char* chave)
{
    int menor = 0;
    const int i = t.fieldIndex(chave);
    for (int r = 0; i >= 0 && r < t.rawRowCount(); ++r)
        if (const auto* v = std::get_if<int64_t>(&t.rawRow(r)[static_cast<std::size_t>(i)]))
            menor = std::min<int>(menor, static_cast<int>(*v));
    return menor - 1;
}

// Fields of a table that may still be without structure.
void Garante(Dataset& t, std::initializer_list<std::pair<const char*, pd::FieldKind>> campos)
{
    if (t.fieldCount() > 0) return;
    for (const auto& [n, k] : campos) {
        pd::FieldDef d;
        d.name = n;
        d.kind = k;
        t.addField(d);
    }
    t.open();
}
} // namespace

TfDmCTe_Carta_Correcao::TfDmCTe_Carta_Correcao(TfDmCTe* dmCTe) : dmCTe_(dmCTe ? dmCTe : fDmCTe)
{
    FDMemTableCTe_Carta_Correcao = std::make_shared<Dataset>("FDMemTableCTe_Carta_Correcao");
    FDMemTableCTe_Carta_Correcao_Det = std::make_shared<Dataset>("FDMemTableCTe_Carta_Correcao_Det");
    FDMemTableCTe_Carta_Correcao_Xml = std::make_shared<Dataset>("FDMemTableCTe_Carta_Correcao_Xml");
    if (!fDmCTe_Carta_Correcao) fDmCTe_Carta_Correcao = this;
}

TfDmCTe_Carta_Correcao::~TfDmCTe_Carta_Correcao()
{
    if (fDmCTe_Carta_Correcao == this) fDmCTe_Carta_Correcao = nullptr;
}

void TfDmCTe_Carta_Correcao::ConfiguraDetalhes()
{
    auto& c = *FDMemTableCTe_Carta_Correcao;
    if (!c.details().empty()) return;
    c.addDetail("CTe_Carta_Correcao_Det", FDMemTableCTe_Carta_Correcao_Det,
                {{"CARTA_CORR_CTE_ID", "CARTA_CORR_CTE_ID"}});
    c.addDetail("CTe_Carta_Correcao_Xml", FDMemTableCTe_Carta_Correcao_Xml,
                {{"CARTA_CORR_CTE_ID", "CARTA_CORR_CTE_ID"}});
}

bool TfDmCTe_Carta_Correcao::ConsultarCTe_Carta_Correcao(int AEmp_Cod)
{
    for (auto& t : {FDMemTableCTe_Carta_Correcao_Det, FDMemTableCTe_Carta_Correcao_Xml, FDMemTableCTe_Carta_Correcao})
        t->clearFields();
    ConfiguraDetalhes();
    const int emp = AEmp_Cod == 0 ? EmpresaId : AEmp_Cod;
    if (!Executar_Requisicao("TfSMCTe_Carta_Correcao", "CTe_Carta_Correcao", FDMemTableCTe_Carta_Correcao.get(),
                             std::to_string(emp), nullptr, roGet, false)) {
        if (!UltimaFalhaAvisada) MensagemErro("Não foi possível carregar os dados da empresa.");
        return false;
    }
    DescartaLinhaVazia(*FDMemTableCTe_Carta_Correcao);
    PosicionaAposCarga(*FDMemTableCTe_Carta_Correcao, false);   // the list stays on its record
    return true;
}

bool TfDmCTe_Carta_Correcao::Localiza(int aid)
{
    try {
        if (!FDMemTableCTe_Carta_Correcao->active() || FDMemTableCTe_Carta_Correcao->fieldCount() == 0)
            ConsultarCTe_Carta_Correcao(0);
        return FDMemTableCTe_Carta_Correcao->locate({"CARTA_CORR_CTE_ID"}, {int64_t{aid}});
    } catch (...) {
        return false;
    }
}

void TfDmCTe_Carta_Correcao::Incluir()
{
    try {
        DbState = dbsIncluindo;
        auto& c = *FDMemTableCTe_Carta_Correcao;
        Garante(c, {{"CARTA_CORR_CTE_ID", pd::FieldKind::Integer}, {"EMPRESAS_ID", pd::FieldKind::Integer},
                    {"CHAVE", pd::FieldKind::String}, {"NUMERO", pd::FieldKind::Integer},
                    {"C_STATUS", pd::FieldKind::String}, {"STATUS", pd::FieldKind::String}});
        Garante(*FDMemTableCTe_Carta_Correcao_Det,
                {{"CARTA_CORR_DET_CTE_ID", pd::FieldKind::Integer}, {"CARTA_CORR_CTE_ID", pd::FieldKind::Integer},
                 {"CAMPO_CORR_ID", pd::FieldKind::Integer}, {"DESCRICAO", pd::FieldKind::String},
                 {"NUM_ITEM", pd::FieldKind::Integer}, {"VALOR_ALTERADO", pd::FieldKind::String},
                 {"GRUPO_ALTERADO", pd::FieldKind::String}, {"CAMPO_ALTERADO", pd::FieldKind::String}});
        Garante(*FDMemTableCTe_Carta_Correcao_Xml,
                {{"CARTA_CORR_XML_CTE_ID", pd::FieldKind::Integer}, {"CARTA_CORR_CTE_ID", pd::FieldKind::Integer},
                 {"ARQ_XML", pd::FieldKind::String}});
        ConfiguraDetalhes();
        c.append();
        c.fieldByName("CARTA_CORR_CTE_ID").setValue(int64_t{0});
        c.fieldByName("EMPRESAS_ID").setValue(int64_t{EmpresaId});
        c.post();
        c.edit();
        // The new letter's key is 0: the detail tables show nothing of the others.
        for (auto& t : {FDMemTableCTe_Carta_Correcao_Det, FDMemTableCTe_Carta_Correcao_Xml}) {
            t->first();
            while (!t->eof()) t->deleteRow();
        }
    } catch (const std::exception& e) {
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

void TfDmCTe_Carta_Correcao::Modificar(int aid)
{
    if (!Localiza(aid)) return;
    DbState = dbsEditando;
    FDMemTableCTe_Carta_Correcao->edit();
}

void TfDmCTe_Carta_Correcao::Cancelar()
{
    auto& c = *FDMemTableCTe_Carta_Correcao;
    if (c.state() == pd::State::Edit || c.state() == pd::State::Insert) c.cancel();
    DbState = dbsNenhum;
}

bool TfDmCTe_Carta_Correcao::Gravar()
{
    try {
        auto& c = *FDMemTableCTe_Carta_Correcao;
        if (c.state() == pd::State::Edit || c.state() == pd::State::Insert) c.post();
        const nlohmann::ordered_json corpo = pd::currentRowToJsonValue(c);
        if (!Executar_Requisicao("TfSMCTe_Carta_Correcao", "CTe_Carta_Correcao", nullptr, 0, &corpo,
                                 DbState == dbsIncluindo ? roPost : roPut, false))
            return false;
        DbState = dbsNenhum;
        return true;
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmCTe_Carta_Correcao::Excluir(int aid)
{
    try {
        return Executar_Requisicao("TfSMCTe_Carta_Correcao", "CTe_Carta_Correcao", nullptr, aid, nullptr, roDelete,
                                   true);
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmCTe_Carta_Correcao::Excluir_CTe_Carta_Correcao_Det(int id)
{
    try {
        if (DbState == dbsEditando && id > 0)
            fClientModule->GetProxy("TfSMCTe_Carta_Correcao")->Chama("CancelCTe_Carta_Correcao_Det",
                                                                      {std::to_string(id), std::to_string(EmpresaId)});
        auto& d = *FDMemTableCTe_Carta_Correcao_Det;
        if (d.locate({"CARTA_CORR_DET_CTE_ID"}, {int64_t{id}})) d.deleteRow();
        return true;
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

void TfDmCTe_Carta_Correcao::NovaLinha(int campoCorrId, const std::string& descricao, int numItem,
                                       const std::string& valor)
{
    auto& d = *FDMemTableCTe_Carta_Correcao_Det;
    const int id = ProximoNegativo(d, "CARTA_CORR_DET_CTE_ID");
    d.append();
    d.fieldByName("CARTA_CORR_DET_CTE_ID").setValue(int64_t{id});
    d.fieldByName("CARTA_CORR_CTE_ID").setValue(Int(*FDMemTableCTe_Carta_Correcao, "CARTA_CORR_CTE_ID"));
    d.fieldByName("CAMPO_CORR_ID").setValue(int64_t{campoCorrId});
    d.fieldByName("DESCRICAO").setValue(descricao);
    d.fieldByName("NUM_ITEM").setValue(int64_t{numItem});
    d.fieldByName("VALOR_ALTERADO").setValue(valor);
    d.post();
    CompletaLinha();
}

void TfDmCTe_Carta_Correcao::CompletaLinha()
{
    auto& d = *FDMemTableCTe_Carta_Correcao_Det;
    if (!d.active() || d.isEmpty())
        return;
    Dataset* item = dmCTe_->Fontes().ItemCombo(static_cast<int>(Int(d, "CAMPO_CORR_ID")));
    if (!item)
        return;
    const std::string grupo = Txt(*item, "CTE_LEGENDA"), campo = Txt(*item, "CAPTION");
    std::string descricao = Trim(Txt(d, "DESCRICAO"));
    if (descricao.empty())
        descricao = Trim(Txt(*item, "DESCRICAO")).empty() ? campo : Trim(Txt(*item, "DESCRICAO"));
    if (Txt(d, "GRUPO_ALTERADO") == grupo && Txt(d, "CAMPO_ALTERADO") == campo && Txt(d, "DESCRICAO") == descricao)
        return;
    const bool emEdicao = d.state() == pd::State::Edit || d.state() == pd::State::Insert;
    if (!emEdicao)
        d.edit();
    for (const auto& [nome, valor] : {std::pair<const char*, std::string>{"DESCRICAO", descricao},
                                      {"GRUPO_ALTERADO", grupo}, {"CAMPO_ALTERADO", campo}})
        if (auto* f = d.findField(nome))
            f->setValue(valor);
    if (!emEdicao)
        d.post();
}

void TfDmCTe_Carta_Correcao::CompletaLinhas()
{
    auto& d = *FDMemTableCTe_Carta_Correcao_Det;
    if (!d.active())
        return;
    for (d.first(); !d.eof(); d.next())
        CompletaLinha();
    d.first();
}

void TfDmCTe_Carta_Correcao::CarregaCartaEmitida(const std::string& A_ChaveAcesso)
{
    if (DbState == dbsEditando) return;
    try {
        auto& d = *FDMemTableCTe_Carta_Correcao_Det;
        d.first();
        while (!d.eof()) d.deleteRow();
        const auto resposta = fClientModule->GetProxy("TfSMCTe_Carta_Correcao")
                                  ->Chama("CarregaCartaEmitida", {std::to_string(EmpresaId), A_ChaveAcesso});
        Dataset anteriores;
        // The server answers [] when the key has no letter with lines.
        if (resposta.is_array() && !resposta.empty()) pd::fromJsonValue(anteriores, resposta);
        if (!anteriores.active() || anteriores.isEmpty()) return;
        MensagemInformacao("Já existe uma Carta de Correção emitida para esta chave de acesso.\rPelas regras "
                           "estabelecidas para emissão de uma nova carta,\ré necessario informar novamente os dados da "
                           "carta emitida anteriormente.\rO sistema fará isso automaticamente.");
        for (anteriores.first(); !anteriores.eof(); anteriores.next())
            NovaLinha(static_cast<int>(Int(anteriores, "CAMPO_CORR_ID")), Txt(anteriores, "DESCRICAO"),
                      static_cast<int>(Int(anteriores, "NUM_ITEM")), Txt(anteriores, "VALOR_ALTERADO"));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível localizar os dados do connhecimento. \rEntre em contato com a Quorvel Sistemas.", e);
    }
}

void TfDmCTe_Carta_Correcao::preencheCorrecoes()
{
    auto& ev = EventoAtualCTe(*dmCTe_);
    ev.detEvento.SetxCondUso("S");   // the fixed condition-of-use text
    auto& d = *FDMemTableCTe_Carta_Correcao_Det;
    for (d.first(); !d.eof(); d.next()) {
        Dataset* item = dmCTe_->Fontes().ItemCombo(static_cast<int>(Int(d, "CAMPO_CORR_ID")));
        if (!item) continue;   // a field item no longer in the table
        auto& c = ev.detEvento.infCorrecao.New();
        c.grupoAlterado = Txt(*item, "CTE_LEGENDA");
        c.campoAlterado = Txt(*item, "CAPTION");
        c.valorAlterado = Txt(d, "VALOR_ALTERADO");
        const int n = static_cast<int>(Int(d, "NUM_ITEM"));
        if (n > 0) c.nroItemAlterado = n;
    }
}

void TfDmCTe_Carta_Correcao::Emitir(int id)
{
    TfDmCTe& dm = *dmCTe_;
    if (!dm.ConfigFISC_CTe()) {
        TrataErro(kErroConfig);
        return;
    }
    if (MensagemConfirmacao("Deseja Transmitir o Evento de Carta de Correção CT-e para a SEFAZ?", mbSim | mbNao) !=
        mrYes)
        return;
    try {
        ConsultarCTe_Carta_Correcao(0);
        if (!Localiza(id)) return;
        auto& c = *FDMemTableCTe_Carta_Correcao;
        const std::string chave = Txt(c, "CHAVE");
        if (NovoEventoCTe(dm, chave, static_cast<int>(Int(c, "NUMERO")), fisc::TdfeTpEvento::teCCe))
            preencheCorrecoes();
        if (!TransmiteEventoCTe(dm)) return;
        const auto r = RetornoEventoCTe(dm);
        MensagemInformacao("Evento de Carta de Correção CT-e registrado com sucesso\r\rChave de Acesso :" + r.chCTe +
                           "\r" + "Protocolo :" + r.nProt);
        const std::string oque = "A carta de correção foi registrada pela SEFAZ";
        GuardaEventoRegistradoCTe(dm, fisc::TdfeTpEvento::teCCe, static_cast<int>(Int(c, "NUMERO")), r,
                                  {"TfSMCTe_Carta_Correcao", "CTe_Carta_Correcao_GravaXML_Encerrado",
                                   {std::to_string(EmpresaId), std::to_string(id)}, {"E", r.xMotivo, r.XML},
                                   oque + " (chave " + chave + ")"},
                                  oque);
        ConsultarCTe_Carta_Correcao(0);
        Localiza(id);
        ImprimeEventoRegistrado(dm, chave, r.XML);
    } catch (const std::exception& e) {
        TrataErro("Falha ao transmitir o Evento de Carta de Correção CT-e.", e);
    }
}

void TfDmCTe_Carta_Correcao::ImpEvento(int id)
{
    TfDmCTe& dm = *dmCTe_;
    if (!dm.ConfigFISC_CTe()) {
        TrataErro(kErroConfig);
        return;
    }
    try {
        ConsultarCTe_Carta_Correcao(0);
        if (!Localiza(id)) return;
        auto& x = *FDMemTableCTe_Carta_Correcao_Xml;
        if (!x.active() || x.isEmpty()) return;
        x.first();
        ImprimeEventoDaChave(dm, Txt(*FDMemTableCTe_Carta_Correcao, "CHAVE"), Txt(x, "ARQ_XML"));
    } catch (const std::exception&) {
        // Nothing printed.
    }
}

void TfDmCTe_Carta_Correcao::LimparDados()
{
    for (auto& t : {FDMemTableCTe_Carta_Correcao_Det, FDMemTableCTe_Carta_Correcao_Xml, FDMemTableCTe_Carta_Correcao})
        if (t->active()) t->emptyDataset();
}

} // namespace trandor::client
