/*
 * Keeps the manifest list and one manifest with its tree of detail tables in memory, and exchanges
 * them with the server over REST and proxy calls. Incluir or Modificar opens a record and sets
 * DbState; detail deletions made in an edit are noted in exclusoes_; Gravar posts the open tables,
 * sends the nested JSON and ends the edit, while Cancelar ends it without sending. Stored XML and
 * the number records have tables of their own, which loading or clearing a manifest leaves alone.
 * Most methods catch their own errors and report them as false.
 */
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/framework/uRegistroAtual.h"
#include "client/cte/uRetomaEdicao.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/print/FiscMDFeDAMDFEFR.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

using namespace fisc::mdfe;
using platform::dataset::Value;

// The first module constructed registers itself here, and only that one clears the pointer again.
TfDmMDFe* fDmMDFe = nullptr;

namespace {
const char* kErroInesperado = "Erro inesperado. Contate a Quorvel Sistemas";
const char* kFalhaLista = "Não foi possível localizar os dados do manifesto. \rEntre em contato com a Quorvel Sistemas.";

// Links detail to master by a field that has the same name in both. The detail is registered
// without its 10-character prefix, so FDMemTablePg_Oper_Comp becomes Pg_Oper_Comp.
void Liga(Dataset& mestre, const std::shared_ptr<Dataset>& detalhe, const std::string& campo)
{
    mestre.addDetail(detalhe->name().substr(std::string("FDMemTable").size()), detalhe, {{campo, campo}});
}

std::string Num(int v) { return std::to_string(v); }

// A closed table is left closed instead of being emptied.
void Esvazia(Dataset& t)
{
    if (t.active())
        t.emptyDataset();
}
} // namespace

TfDmMDFe::TfDmMDFe()
{
    FDMemTableMDFe = NovaTabela("FDMemTableMDFe");
    FDMemTableMDFeInfMunicipiosC = NovaTabela("FDMemTableMDFeInfMunicipiosC");
    FDMemTableMDFeInfMunicipiosD = NovaTabela("FDMemTableMDFeInfMunicipiosD");
    FDMemTableMDFeInfDoc = NovaTabela("FDMemTableMDFeInfDoc");
    FDMemTableMDFeInfPercurso = NovaTabela("FDMemTableMDFeInfPercurso");
    FDMemTableMDFeSeguro = NovaTabela("FDMemTableMDFeSeguro");
    FDMemTableMDFeModRod = NovaTabela("FDMemTableMDFeModRod");
    FDMemTableMDFeMotorista = NovaTabela("FDMemTableMDFeMotorista");
    FDMemTableMDFeValePedagio = NovaTabela("FDMemTableMDFeValePedagio");
    FDMemTableMDFeCIOT = NovaTabela("FDMemTableMDFeCIOT");
    FDMemTablePg_Oper_InfPag = NovaTabela("FDMemTablePg_Oper_InfPag");
    FDMemTablePg_Oper_InfPrazo = NovaTabela("FDMemTablePg_Oper_InfPrazo");
    FDMemTablePg_Oper_Comp = NovaTabela("FDMemTablePg_Oper_Comp");
    FDMemTableMDFeNum = NovaTabela("FDMemTableMDFeNum");
    FDMemTableMDFeXml = NovaTabela("FDMemTableMDFeXml");
    FDMemTableDAMDFe = NovaTabela("FDMemTableDAMDFe");
    // Both link methods dereference the tables, so they run after all of them exist.
    ConfiguraDetalhes();
    ConfiguraDetalhesNum();

    fiscMDFe_ = std::make_unique<TFiscMDFe>();
    damdfe_ = std::make_unique<TFiscMDFeDAMDFEFR>();
    // The print component receives a raw pointer while fiscMDFe_ keeps ownership, which is why the
    // destructor has to undo this link.
    damdfe_->SetFiscMDFe(fiscMDFe_.get());
    if (!fDmMDFe)
        fDmMDFe = this;
}

TfDmMDFe::~TfDmMDFe()
{
    // Detaching first means the print component holds no pointer to a destroyed TFiscMDFe,
    // whatever order the members are destroyed in. The cast gives the null the pointer type the
    // call needs.
    if (damdfe_)
        damdfe_->SetFiscMDFe(static_cast<TFiscMDFe*>(nullptr));
    if (fDmMDFe == this)
        fDmMDFe = nullptr;
}

// A source set in fontes_ takes precedence. Otherwise the server-backed one is created on first
// use and kept, so later calls return the same object.
TFontesCTe& TfDmMDFe::Fontes()
{
    if (fontes_)
        return *fontes_;
    if (!fontesServidor_)
        fontesServidor_ = std::make_unique<TFontesCTeServidor>();
    return *fontesServidor_;
}

// Same rule as Fontes, for the sources specific to the manifest.
TFontesMDFe& TfDmMDFe::FontesMDFe()
{
    if (fontesMDFe_)
        return *fontesMDFe_;
    if (!fontesMDFeServidor_)
        fontesMDFeServidor_ = std::make_unique<TFontesMDFeServidor>();
    return *fontesMDFeServidor_;
}

// Each detail table shows only the rows of its parent's current row.
void TfDmMDFe::ConfiguraDetalhes()
{
    Dataset& m = *FDMemTableMDFe;
    // The links are made once; loading calls this again, and the check keeps the details from
    // being added twice.
    if (!m.details().empty())
        return;
    // First level: these six follow the manifest row itself.
    for (auto& d : {FDMemTableMDFeInfPercurso, FDMemTableMDFeInfMunicipiosC, FDMemTableMDFeInfMunicipiosD,
                    FDMemTableMDFeSeguro, FDMemTableMDFeModRod, FDMemTablePg_Oper_InfPag})
        Liga(m, d, "MANIFESTO_ID");
    // Documents belong to an unloading municipality, not directly to the manifest, so the rows
    // visible in InfDoc change as the current municipality changes. The key is spelled
    // INFMUNICIPIOSCD_ID in both tables.
    Liga(*FDMemTableMDFeInfMunicipiosD, FDMemTableMDFeInfDoc, "INFMUNICIPIOSCD_ID");
    // Drivers, toll vouchers and CIOT entries hang on the road modal row, which therefore has to
    // exist before any of them can be linked.
    for (auto& d : {FDMemTableMDFeMotorista, FDMemTableMDFeValePedagio, FDMemTableMDFeCIOT})
        Liga(*FDMemTableMDFeModRod, d, "MODALRODOVIARIOM_ID");
    // Instalments and components follow the current payment, which makes them a third level below
    // the manifest.
    Liga(*FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_InfPrazo, "PG_OPER_INFPAG_ID");
    Liga(*FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_Comp, "PG_OPER_INFPAG_ID");
}

void TfDmMDFe::ConfiguraDetalhesNum()
{
    // The stored XML rows follow their number record, apart from the manifest's own tree.
    if (FDMemTableMDFeNum->details().empty())
        FDMemTableMDFeNum->addDetail("MDFeXml", FDMemTableMDFeXml, {{"MANIFESTO_NUM_ID", "MANIFESTO_NUM_ID"}});
}

// ---------------------------------------------------------------- loading

bool TfDmMDFe::ConsultarMDFe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal)
{
    try {
        // Company 0 is replaced by the current one.
        const int emp = AEmp_Cod == 0 ? EmpresaId : AEmp_Cod;
        const TRespostaRest r =
            EnviaRequisicao("GET",
                            URLServidor + "TfSMMDFe/MDFe/" + Num(emp) + "/" + Num(AStatus) + "/" + Num(ADataInicial) +
                                "/" + Num(ADataFinal),
                            "", RestUsuario, RestSenha);
        // A refused or failed request throws here, before the list is closed.
        ExigeResposta(r);
        // What the list showed stays until a new answer came.
        FDMemTableDados->close();
        FDMemTableDados->clearFields();
        FDMemTableDados->disableControls();
        try {
            // An empty body is read as an empty list, since an empty string is not valid JSON.
            platform::dataset::fromJson(*FDMemTableDados, r.corpo.empty() ? "[]" : r.corpo);
        } catch (...) {
            FDMemTableDados->enableControls();
            // A partly read answer is not shown: the list is closed before the error goes on to
            // the outer catch.
            FDMemTableDados->close();
            throw;
        }
        FDMemTableDados->enableControls();
        // Drops the placeholder row before the position is restored, so the list cannot land on
        // it.
        DescartaLinhaVazia(*FDMemTableDados);
        PosicionaAposCarga(*FDMemTableDados);   // the list stays on its record
        return true;
    } catch (const std::exception& e) {
        TrataErro(kFalhaLista, e);
        return false;
    }
}

bool TfDmMDFe::ConsultarMDFe_Detalhes(int AMDFe_Id)
{
    try {
        // Four tables keep their contents: the list on screen, the stored XML for printing, and
        // the two number tables that ConsultarMDFeNum loads.
        for (auto& t : Tabelas())
            if (t != FDMemTableDados && t != FDMemTableDAMDFe && t != FDMemTableMDFeNum && t != FDMemTableMDFeXml)
                t->clearFields();
        ConfiguraDetalhes();
        const bool ok =
            Executar_Requisicao("TfSMMDFe", "MDFe_Detalhes", FDMemTableMDFe.get(), AMDFe_Id, nullptr, roGet, true);
        // Leaves before the steps below, which need the fields that a good answer brings.
        if (!ok) {
            Dialogos().Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK, 0, 0);
            return false;
        }
        // Money and quantities keep their decimals whatever the answer held.
        const std::pair<Dataset*, std::vector<const char*>> decimais[] = {
            {FDMemTableMDFe.get(), {"PESO_CARGA", "VALOR_CARGA", "CARGA_LATITUDE", "CARGA_LONGITUDE",
                                    "DESCARGA_LATITUDE", "DESCARGA_LONGITUDE"}},
            {FDMemTableMDFeInfDoc.get(), {"PESO_CARGA", "VALOR_CARGA"}},
            {FDMemTableMDFeValePedagio.get(), {"VALOR_VALE"}},
            {FDMemTablePg_Oper_InfPag.get(), {"VAL_CONTRATO"}},
            {FDMemTablePg_Oper_InfPrazo.get(), {"VAL_PARCELA"}},
            {FDMemTablePg_Oper_Comp.get(), {"VALOR_COMP"}}};
        for (const auto& [t, campos] : decimais)
            for (const char* c : campos)
                ForcaDecimal(*t, c);
        // A group without rows comes as the wire's empty row: it is no row of
        // the manifest (the road modal's single row stays, as a new manifest has it).
        for (auto& t : {FDMemTableMDFeInfPercurso, FDMemTableMDFeSeguro, FDMemTableMDFeInfMunicipiosC,
                        FDMemTableMDFeInfMunicipiosD, FDMemTableMDFeInfDoc, FDMemTableMDFeMotorista,
                        FDMemTableMDFeValePedagio, FDMemTableMDFeCIOT, FDMemTablePg_Oper_InfPag,
                        FDMemTablePg_Oper_InfPrazo, FDMemTablePg_Oper_Comp})
            DescartaLinhaVazia(*t);
        // Puts the master on its first row, so the linked details show that manifest's rows.
        FDMemTableMDFe->first();
        return ok;
    } catch (...) {
        // The failure is reported by the return value alone.
        return false;
    }
}

bool TfDmMDFe::ConsultarMDFeNum(int AMDFe_Id)
{
    try {
        // Empties both tables and clears their definitions before the request, so numbers of the
        // manifest loaded before do not remain if it fails.
        LimparDadosMDFeNum();
        FDMemTableMDFeNum->clearFields();
        FDMemTableMDFeXml->clearFields();
        ConfiguraDetalhesNum();
        const bool ok =
            Executar_Requisicao("TfSMMDFeNum", "MDFeNum", FDMemTableMDFeNum.get(), AMDFe_Id, nullptr, roGet, true);
        if (!ok)
            Dialogos().Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK, 0, 0);
        return ok;
    } catch (...) {
        return false;
    }
}

void TfDmMDFe::LimparDados()
{
    // The same four exceptions as in ConsultarMDFe_Detalhes: clearing the record must not blank
    // the list or the stored XML.
    for (auto& t : Tabelas())
        if (t != FDMemTableDados && t != FDMemTableDAMDFe && t != FDMemTableMDFeNum && t != FDMemTableMDFeXml)
            Limpar_MemTable(t.get());
}

void TfDmMDFe::LimparDadosMDFeNum()
{
    Limpar_MemTable(FDMemTableMDFeNum.get());
    Limpar_MemTable(FDMemTableMDFeXml.get());
}

// ---------------------------------------------------------------- record life cycle

void TfDmMDFe::Incluir()
{
    // Deletions left from an earlier edit would otherwise be sent with a later one.
    exclusoes_.Limpa();
    try {
        // Without field definitions the append below has nothing to fill, so a first use fetches
        // them by loading id 0. Later uses find them in place and just empty the tables, which
        // saves a request.
        if (FDMemTableMDFe->fieldCount() == 0)
            ConsultarMDFe_Detalhes(0);
        else
            LimparDados();
        DbState = dbsIncluindo;
        Dataset& m = *FDMemTableMDFe;
        if (!m.active())
            m.open();
        m.emptyDataset();
        m.append();
        m.fieldByName("MANIFESTO_ID").setInteger(0);
        m.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        // Posted first, so that the row with key 0 is in the table for details to link to, then
        // reopened for the screen.
        m.post();
        m.edit();
        // ModRod is emptied here too, before its one row is added, so a new manifest has exactly
        // one.
        for (auto& t : {FDMemTableMDFeInfPercurso, FDMemTableMDFeSeguro, FDMemTableMDFeInfMunicipiosC,
                        FDMemTableMDFeInfMunicipiosD, FDMemTableMDFeInfDoc, FDMemTableMDFeModRod})
            Esvazia(*t);
        Dataset& r = *FDMemTableMDFeModRod;
        if (!r.active())
            r.open();
        // A manifest starts with a road modal row. Both of its keys are 0: MANIFESTO_ID matches
        // the new master, and MODALRODOVIARIOM_ID is what new drivers, vouchers and CIOT rows link
        // to.
        r.append();
        r.fieldByName("MODALRODOVIARIOM_ID").setInteger(0);
        r.fieldByName("MANIFESTO_ID").setInteger(0);
        r.post();
        r.edit();
        for (auto& t : {FDMemTableMDFeMotorista, FDMemTableMDFeValePedagio, FDMemTableMDFeCIOT,
                        FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_InfPrazo, FDMemTablePg_Oper_Comp})
            Esvazia(*t);
    } catch (const std::exception& e) {
        // Resets DbState and drops the unfinished row before the message is shown.
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

void TfDmMDFe::Modificar(int aid)
{
    exclusoes_.Limpa();
    ConsultarMDFe_Detalhes(aid);
    DbState = dbsEditando;
    // These are the four tables that have details of their own. Those without rows are passed
    // over, since there is nothing to edit.
    for (auto& t : {FDMemTableMDFe, FDMemTableMDFeInfMunicipiosD, FDMemTableMDFeModRod, FDMemTablePg_Oper_InfPag})
        if (t->active() && t->recordCount() > 0)
            t->edit();
}

bool TfDmMDFe::Gravar()
{
    try {
        TfDmPadrao::Gravar();
        if (DbState != dbsIncluindo && DbState != dbsEditando)
            return false;
        // Everything but the list takes part, so a pending change in any detail table is covered
        // as well.
        std::vector<std::shared_ptr<Dataset>> abertas;
        for (auto& t : Tabelas())
            if (t != FDMemTableDados)
                abertas.push_back(t);
        // A save the server refuses leaves the manifest open for another try.
        TRetomaEdicao retoma(abertas);
        // Rows still being inserted or edited are posted first, so that the JSON below holds what
        // was typed last.
        for (auto& t : abertas)
            if (t->active() && t->state() != platform::dataset::State::Browse)
                t->post();
        // Takes the current master row with its linked details nested inside, down to documents,
        // drivers and instalments.
        nlohmann::ordered_json corpo = platform::dataset::currentRowToJsonValue(*FDMemTableMDFe);
        TiraLinhasDoFio(corpo, *FDMemTableMDFe);
        // A manifest not yet saved has no rows on the server to delete, so noted deletions go
        // along only with an update.
        if (DbState == dbsEditando)
            exclusoes_.PoeNoCorpo(corpo);
        // New manifests are sent as POST, edited ones as PUT. The id is inside the body, hence the
        // 0.
        const bool ok = Executar_Requisicao("TfSMMDFe", "MDFe", nullptr, 0, &corpo,
                                            DbState == dbsIncluindo ? roPost : roPut, false);
        if (ok) {
            // Order matters on success: retoma is disarmed first, so its destructor does not
            // reopen the tables. A refusal or an exception skips this, and DbState and the noted
            // deletions stay for the next try.
            retoma.Descarta();
            exclusoes_.Limpa();
            DbState = dbsNenhum;
        }
        return ok;
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

void TfDmMDFe::Cancelar()
{
    // Only the master is cancelled here; a closed table or one in Browse state has no change to
    // drop.
    if (FDMemTableMDFe->active() && FDMemTableMDFe->state() != platform::dataset::State::Browse)
        FDMemTableMDFe->cancel();
    // Rows deleted while editing stay on the server.
    exclusoes_.Limpa();
    DbState = dbsNenhum;
}

// Works on the server by id. The loaded list keeps its rows until it is loaded again.
bool TfDmMDFe::Excluir(int aid)
{
    try {
        return Executar_Requisicao("TfSMMDFe", "MDFe", nullptr, aid, nullptr, roDelete, true);
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmMDFe::Localiza(int aid)
{
    try {
        // The list is reloaded with status and dates 0 before the search, so a narrower list on
        // screen is replaced even when the id is not found.
        if (!ConsultarMDFe(EmpresaId, 0, 0, 0))
            return false;
        return FDMemTableDados->locate({"MANIFESTO_ID"}, {Value(int64_t{aid})});
    } catch (...) {
        return false;
    }
}

bool TfDmMDFe::LocalizaF(const std::string& AFieldName, const std::string& ADado)
{
    try {
        if (!ConsultarMDFe(EmpresaId, 0, 0, 0))
            return false;
        // The value is compared as text, in whichever field the caller names; the reload is the
        // same as in Localiza.
        return FDMemTableDados->locate({AFieldName}, {Value(ADado)});
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- detail rows

bool TfDmMDFe::excluiDetalhe(const std::string& metodo, Dataset& tabela, const std::string& chave, int id)
{
    try {
        // A row that is not found is no error: nothing is deleted or noted, and the result is
        // still true.
        if (tabela.active() && tabela.locate({chave}, {Value(int64_t{id})})) {
            ExcluiLinhaComDetalhes(tabela);
            // Everything after the first underscore names the list: Cancel_MDFeSeguro gives
            // MDFeSeguro, and Cancel_Pg_Oper_Comp gives Pg_Oper_Comp. Only the id of the row asked
            // for is noted, not those of the rows below it. The server learns of it when Gravar
            // runs; Cancelar forgets it.
            if (DbState == dbsEditando)
                exclusoes_.Anota(metodo.substr(metodo.find('_') + 1), id);
        }
        return true;
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmMDFe::Excluir_MDFeInfMunicipiosC(int id) { return excluiDetalhe("Cancel_MDFeInfMunicipiosC", *FDMemTableMDFeInfMunicipiosC, "INFMUNICIPIOSC_ID", id); }
// Documents under the municipality go with it, because excluiDetalhe also removes linked rows.
bool TfDmMDFe::Excluir_MDFeInfMunicipiosD(int id) { return excluiDetalhe("Cancel_MDFeInfMunicipiosD", *FDMemTableMDFeInfMunicipiosD, "INFMUNICIPIOSCD_ID", id); }
bool TfDmMDFe::Excluir_MDFeInfDoc(int id) { return excluiDetalhe("Cancel_MDFeInfDoc", *FDMemTableMDFeInfDoc, "INFDOCMANIFESTO_ID", id); }
bool TfDmMDFe::Excluir_MDFeInfPercurso(int id) { return excluiDetalhe("Cancel_MDFeInfPercurso", *FDMemTableMDFeInfPercurso, "INFPERCURSO_ID", id); }
bool TfDmMDFe::Excluir_MDFeSeguro(int id) { return excluiDetalhe("Cancel_MDFeSeguro", *FDMemTableMDFeSeguro, "SEGUROMANIFESTO_ID", id); }
bool TfDmMDFe::Excluir_MDFeMotorista(int id) { return excluiDetalhe("Cancel_MDFeMotorista", *FDMemTableMDFeMotorista, "MODALROD_MOTORISTAM_ID", id); }
bool TfDmMDFe::Excluir_MDFeValePedagio(int id) { return excluiDetalhe("Cancel_MDFeValePedagio", *FDMemTableMDFeValePedagio, "VALPEDAGIOMANIFESTO_ID", id); }
bool TfDmMDFe::Excluir_MDFeCIOT(int id) { return excluiDetalhe("Cancel_MDFeCIOT", *FDMemTableMDFeCIOT, "CIOT_MANIFESTO_ID", id); }
// Removes the payment together with its instalments and components.
bool TfDmMDFe::Excluir_Pg_Oper_InfPag(int id) { return excluiDetalhe("Cancel_Pg_Oper_InfPag", *FDMemTablePg_Oper_InfPag, "PG_OPER_INFPAG_ID", id); }
bool TfDmMDFe::Excluir_Pg_Oper_InfPrazo(int id) { return excluiDetalhe("Cancel_Pg_Oper_InfPrazo", *FDMemTablePg_Oper_InfPrazo, "PG_OPER_INFPRAZO_ID", id); }
bool TfDmMDFe::Excluir_Pg_Oper_Comp(int id) { return excluiDetalhe("Cancel_Pg_Oper_Comp", *FDMemTablePg_Oper_Comp, "PG_OPER_COMP_ID", id); }

// ---------------------------------------------------------------- number pool, stored XML, copy

bool TfDmMDFe::VerificaUltimaNum()
{
    try {
        // The server answers through a generic call, so the result is converted to bool; an
        // exception is shown and counts as false.
        return ComoBool(fClientModule->GetProxy("TfSMMDFeNum")->Chama("MDFe_VerificaUltimaNum", {Num(EmpresaId)}));
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmMDFe::GravaNum_Disponivel(int ANumero)
{
    try {
        return ComoBool(fClientModule->GetProxy("TfSMMDFeNum")
                            ->Chama("MDFe_GravaNum_Disponivel", {Num(EmpresaId), Num(ANumero)}));
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmMDFe::buscaXML(const std::string& recurso, int AMDFe_Id)
{
    try {
        // Unlike the list, this table is emptied before the request, so a failed or empty answer
        // cannot leave another manifest's XML ready to print.
        FDMemTableDAMDFe->close();
        FDMemTableDAMDFe->clearFields();
        const TRespostaRest r = EnviaRequisicao(
            "GET", URLServidor + "TfSMMDFe/" + recurso + "/" + Num(EmpresaId) + "/" + Num(AMDFe_Id), "", RestUsuario,
            RestSenha);
        ExigeResposta(r);
        // No stored XML still counts as success, but the table stays closed, so a caller has to
        // look at the table as well as the result.
        if (r.corpo.empty())
            return true;
        FDMemTableDAMDFe->disableControls();
        try {
            platform::dataset::fromJson(*FDMemTableDAMDFe, r.corpo);
        } catch (...) {
            FDMemTableDAMDFe->enableControls();
            FDMemTableDAMDFe->close();
            throw;
        }
        FDMemTableDAMDFe->enableControls();
        FDMemTableDAMDFe->first();
        return true;
    } catch (const std::exception& e) {
        TrataErro(kFalhaLista, e);
        return false;
    }
}

bool TfDmMDFe::ImprimeDamdfe(int AMDFe_Id, bool bModoContingencia)
{
    // Loads the record into FDMemTableDAMDFe and does no printing itself; the flag chooses between
    // the contingency XML and the authorised one.
    return buscaXML(bModoContingencia ? "BuscaXML_Contingencia" : "BuscaXML_Autorizado", AMDFe_Id);
}
bool TfDmMDFe::ImprimeEventoCancelamento(int AMDFe_Id) { return buscaXML("BuscaXML_Cancelado", AMDFe_Id); }
bool TfDmMDFe::ImprimeEventoEncerramento(int AMDFe_Id) { return buscaXML("BuscaXML_Encerrado", AMDFe_Id); }

void TfDmMDFe::ClonarMDFe(int AMDFe_Id)
{
    ExibeAvisoEspera("Duplicando registro selecionado");
    try {
        if (!ComoBool(fClientModule->GetProxy("TfSMMDFe")->Chama("ClonarMDFe", {Num(EmpresaId), Num(AMDFe_Id)})))
            Dialogos().Mensagem("Falha ao Clonar Registro", TTipoMensagem::Erro, mbOK, 0, 0);
    } catch (const std::exception& e) {
        // The waiting notice is taken down before the dialog opens, so that it does not stay up
        // while the user reads the error.
        ExibeAvisoEspera("");
        Dialogos().Mensagem(std::string("Falha ao Clonar Registro\r\r") + e.what(), TTipoMensagem::Erro, mbOK, 0, 0);
    }
    ExibeAvisoEspera("");
    // Runs after success and failure alike, and shows the current company's manifests with status
    // and dates 0.
    ConsultarMDFe(EmpresaId, 0, 0, 0);
}

// Deletes the current row from the bottom of the tree up. For a payment with 3 instalments and 2
// components, those 5 rows go first and the payment last.
void ExcluiLinhaComDetalhes(Dataset& tabela)
{
    // While the master stands on the row, each detail shows only its rows.
    for (const auto& d : tabela.details()) {
        Dataset& det = *d.detail;
        // Each pass removes the first visible row, so the loop ends when the detail has none left
        // for this master. Inactive details are skipped.
        while (det.active() && !det.isEmpty()) {
            det.first();
            ExcluiLinhaComDetalhes(det);
        }
    }
    // Has to come last: deleting the master moves its cursor, and the details would then show, and
    // lose, the rows of a neighbouring record.
    tabela.deleteRow();
}

// Both methods just build a path under the program's folder; neither creates it nor checks that it
// exists.
std::filesystem::path TfDmMDFe::PastaManifestos() const { return ExeDiretorio / "XML" / "Manifestos"; }
std::filesystem::path TfDmMDFe::PastaTempEmail() const { return ExeDiretorio / "XML" / "Temp"; }

} // namespace trandor::client
