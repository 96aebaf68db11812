#include "client/registers/uDmDepartamento.h"
#include "client/framework/uRegistroAtual.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

namespace trandor::client {

TfDmDepartamento* fDmDepartamento = nullptr;

TfDmDepartamento& DmDepartamento()
{
    if (!fDmDepartamento) fDmDepartamento = new TfDmDepartamento();
    return *fDmDepartamento;
}

namespace {
constexpr const char* kClasse = "TfSMDepartamento";
constexpr const char* kMsgCarga = "Não foi possível carregar os dados da empresa.";
} // namespace

TfDmDepartamento::TfDmDepartamento() { FDMemTableDepartamento = NovaTabela("FDMemTableDepartamento"); }

TfDmDepartamento::~TfDmDepartamento()
{
    if (fDmDepartamento == this) fDmDepartamento = nullptr;
}

void TfDmDepartamento::ConsultarDepartamento(Dataset* DataSet)
{
    try {
        FDMemTableDados->close();
        if (!Executar_Requisicao(kClasse, "Departamento", FDMemTableDados.get(), 0, nullptr, roGet, false)) {
            Mensagem(kMsgCarga, TTipoMensagem::Erro, mbOK);
            return;
        }
        DescartaLinhaVazia(*FDMemTableDados);
        PosicionaAposCarga(*FDMemTableDados);   // the list stays on its record
        if (DataSet && !FDMemTableDados->isEmpty()) DataSet->copyFrom(*FDMemTableDados, true);
    } catch (...) {
    }
}

void TfDmDepartamento::ConsultarDepartamento_Detalhes(int ADepartamento_Id)
{
    FDMemTableDepartamento->close();
    // The server's detail takes the key as its one argument: the empty record
    // of a new row is asked for with key 0 (the empty template), never
    // without the segment.
    const TRest_Opcoes op = ADepartamento_Id < 1 ? roGet_Inclusao : roGet;
    if (!Executar_Requisicao(kClasse, "Departamento_Detalhes", FDMemTableDepartamento.get(), ADepartamento_Id, nullptr,
                             op, false))
        Mensagem(kMsgCarga, TTipoMensagem::Erro, mbOK);
    else
        DescartaLinhaVazia(*FDMemTableDepartamento);
}

void TfDmDepartamento::Incluir()
{
    try {
        ConsultarDepartamento_Detalhes(0);
        if (!FDMemTableDepartamento->active()) return;   // the failure was shown; nothing is opened
        DbState = dbsIncluindo;
        auto& t = *FDMemTableDepartamento;
        t.append();
        t.fieldByName("DEPARTAMENTO_ID").setInteger(0);
        t.post();
        t.edit();
    } catch (const std::exception& e) {
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

void TfDmDepartamento::Modificar(int AID)
{
    // A record that could not be loaded (the server refused, or the row is
    // gone) is not opened: the state stays dbsNenhum and the caller says so.
    ConsultarDepartamento_Detalhes(AID);
    auto& t = *FDMemTableDepartamento;
    if (!t.active()) return;   // the failure was shown
    if (!t.locate({"DEPARTAMENTO_ID"}, {int64_t{AID}})) {
        Mensagem(kMsgCarga, TTipoMensagem::Erro, mbOK);
        return;
    }
    DbState = dbsEditando;
    t.edit();
}

bool TfDmDepartamento::Gravar()
{
    try {
        return GravaLinhaAtual(kClasse, "Departamento", *FDMemTableDepartamento);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

bool TfDmDepartamento::Excluir(int AID)
{
    try {
        return Executar_Requisicao(kClasse, "Departamento", nullptr, AID, nullptr, roDelete, false);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

void TfDmDepartamento::Cancelar()
{
    auto& t = *FDMemTableDepartamento;
    if (t.state() == platform::dataset::State::Insert || t.state() == platform::dataset::State::Edit) t.cancel();
    if (DbState == dbsIncluindo && t.active()) {
        // the new row was posted to open it; dropping it leaves the table as loaded
        if (t.locate({"DEPARTAMENTO_ID"}, {int64_t{0}})) t.deleteRow();
    }
    DbState = dbsNenhum;
}

bool TfDmDepartamento::Localiza(int AID)
{
    auto& t = *FDMemTableDepartamento;
    if (!t.active() || t.fieldCount() == 0) ConsultarDepartamento_Detalhes(AID);
    if (!t.active() || t.isEmpty()) return false;
    return t.locate({"DEPARTAMENTO_ID"}, {int64_t{AID}});
}

void TfDmDepartamento::LimparDados()
{
    auto& t = *FDMemTableDepartamento;
    if (t.active() && !t.isEmpty()) Limpar_MemTable(&t);
}

int TfDmDepartamento::Retorna_MaxCodInterno()
{
    try {
        if (fClientModule) return fClientModule->GetfServerMethodsClient()->Retorna_MaxCodInterno("DEPARTAMENTO", 0, "");
        return TfServerMethodsClient().Retorna_MaxCodInterno("DEPARTAMENTO", 0, "");
    } catch (...) {
        return 0;
    }
}

bool TfDmDepartamento::CarregaDadosDefault()
{
    try {
        TProxyServidor p(kClasse);
        auto r = p.Chama("CarregaDadosDefault");
        return r.is_boolean() ? r.get<bool>() : (r.is_string() && r.get<std::string>() == "true");
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

} // namespace trandor::client
