/*
 * Loads, edits, saves, deletes and clones CT-e OS records through REST calls, holding them in
 * in-memory datasets. The list lives in FDMemTableDados; one open record lives in FDMemTableCTeOS
 * with seven detail tables linked to it by CONHECIMENTO_OS_ID. Incluir or Modificar sets DbState
 * and opens the record, Gravar turns it into nested JSON and sends it, and Cancelar drops the
 * edit. Rows deleted during an edit are gathered in exclusoes_ and travel with the next update, so
 * that list is emptied at each start and end of an edit.
 */
#include "client/mdfe_cteos/uDmCTeOS.h"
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
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

using platform::dataset::Value;

// Points to the first module constructed; later instances leave it alone, and it returns to null
// when that first one is destroyed.
TfDmCTeOS* fDmCTeOS = nullptr;

namespace {

const char* kErroInesperado = "Erro inesperado. Contate a Quorvel Sistemas";

// The texts and service names that make the shared TfDmDocumentoCTe act for this document type. It
// is a free function so that the constructor can pass its result to the base class before any
// member exists.
TDocumentoCTe DocumentoCTeOS()
{
    TDocumentoCTe d;
    d.classe = "TfSMCTeOS";
    d.classeNum = "TfSMCTeOSNum";
    d.prefixo = "CTeOS";
    d.sigla = "CT-e OS";
    d.siglaConfig = "CTe OS";
    d.dacte = "DACTe OS";
    d.tituloCancelamento = "Cancelamento de Conhecimento de Transporte Eletrônico - OS";
    d.sufixoEventoEmail = "-procEventoCTeOS.xml";
    d.relatorio = "DACTE_OS.json";
    d.modelo = fisc::cte::TModeloCTe::moCTeOS;
    return d;
}

std::string Num(int v) { return std::to_string(v); }

} // namespace

TfDmCTeOS::TfDmCTeOS() : TfDmDocumentoCTe(DocumentoCTeOS())
{
    FDMemTableCTeOS = NovaTabela("FDMemTableCTeOS");
    FDMemTableCTeOSCompValPrest = NovaTabela("FDMemTableCTeOSCompValPrest");
    FDMemTableCTeOSDuplicata = NovaTabela("FDMemTableCTeOSDuplicata");
    FDMemTableCTeOSInfDoc = NovaTabela("FDMemTableCTeOSInfDoc");
    FDMemTableCTeOSInfPercurso = NovaTabela("FDMemTableCTeOSInfPercurso");
    FDMemTableCTeOSSeguro = NovaTabela("FDMemTableCTeOSSeguro");
    FDMemTableCTeOSObsCont = NovaTabela("FDMemTableCTeOSObsCont");
    FDMemTableCTeOSObsFisco = NovaTabela("FDMemTableCTeOSObsFisco");
    // A second name for the base class's table, not a copy: whatever is loaded into or cleared
    // from one is seen through the other.
    FDMemTableDACTeOS = FDMemTableXMLGravado;
    // Must come after the tables are created, since it dereferences the master and each detail.
    ConfiguraDetalhes();
    if (!fDmCTeOS)
        fDmCTeOS = this;
}

TfDmCTeOS::~TfDmCTeOS()
{
    // A later instance that never became the global one must not clear it.
    if (fDmCTeOS == this)
        fDmCTeOS = nullptr;
}

std::vector<std::shared_ptr<Dataset>> TfDmCTeOS::Detalhes() const
{
    return {FDMemTableCTeOSCompValPrest, FDMemTableCTeOSDuplicata, FDMemTableCTeOSInfDoc, FDMemTableCTeOSInfPercurso,
            FDMemTableCTeOSSeguro,       FDMemTableCTeOSObsCont,   FDMemTableCTeOSObsFisco};
}

// Each detail table follows the CT-e OS row by CONHECIMENTO_OS_ID; the
// details travel nested in the record under the table's name without
// "FDMemTable".
void TfDmCTeOS::ConfiguraDetalhes()
{
    Dataset& c = *FDMemTableCTeOS;
    // Links are added once. The method runs again before each detail load, and a second pass would
    // add the same details twice.
    if (!c.details().empty())
        return;
    // The prefix is 10 characters long, so FDMemTableCTeOSSeguro is registered as CTeOSSeguro.
    // That name is also the key of the nested list in the JSON, so renaming a table changes what
    // is exchanged with the server.
    for (auto& d : Detalhes())
        c.addDetail(d->name().substr(std::string("FDMemTable").size()), d,
                    {{"CONHECIMENTO_OS_ID", "CONHECIMENTO_OS_ID"}});
}

// ---------------------------------------------------------------- loading

bool TfDmCTeOS::ConsultarCTeOS(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal,
                               const std::string& Cb_VeiculosAssoc, const std::string& Cb_Motoristas,
                               const std::string& Cb_Tomador)
{
    try {
        // Company 0 stands for the current one, as ClonarCTeOS uses it.
        const int emp = AEmp_Cod == 0 ? EmpresaId : AEmp_Cod;
        // An empty filter is sent as an empty JSON list: q("Cb_Tomador", "") gives Cb_Tomador=
        // followed by the escaped form of [].
        auto q = [](const std::string& nome, const std::string& v) {
            return nome + "=" + EscapaSegmento(v.empty() ? "[]" : v);
        };
        const std::string url = URLServidor + "TfSMCTeOS/CTeOS/" + Num(emp) + "/" + Num(AStatus) + "/" +
                                Num(ADataInicial) + "/" + Num(ADataFinal) + "?" +
                                q("Cb_VeiculosAssoc", Cb_VeiculosAssoc) + "&" + q("Cb_Motoristas", Cb_Motoristas) +
                                "&" + q("Cb_Tomador", Cb_Tomador);
        const TRespostaRest r = EnviaRequisicao("GET", url, "", RestUsuario, RestSenha);
        // Throws on a bad answer, and so has to run before the list is closed below.
        ExigeResposta(r);
        // What the list showed stays until a new answer came.
        FDMemTableDados->close();
        FDMemTableDados->clearFields();
        FDMemTableDados->disableControls();
        // Controls are switched back on along both paths; without the inner catch, a parsing error
        // would leave the bound grid frozen.
        try {
            platform::dataset::fromJson(*FDMemTableDados, r.corpo.empty() ? std::string("[]") : r.corpo);
        } catch (...) {
            FDMemTableDados->enableControls();
            throw;
        }
        FDMemTableDados->enableControls();
        DescartaLinhaVazia(*FDMemTableDados);
        PosicionaAposCarga(*FDMemTableDados);   // the list stays on its record
        return true;
    } catch (const std::exception& e) {
        TrataErro("Não foi possível localizar os dados do conhecimento. \rEntre em contato com a Quorvel Sistemas.", e);
        return false;
    }
}

// Reloads the master and its details in one request. Old field definitions are cleared first so
// that the answer can define them anew. Exceptions end here as a plain false, without a message.
bool TfDmCTeOS::ConsultarCTeOS_Detalhes(int ACTeOS_Id)
{
    try {
        FDMemTableCTeOS->clearFields();
        for (auto& t : Detalhes())
            t->clearFields();
        ConfiguraDetalhes();
        const bool ok =
            Executar_Requisicao("TfSMCTeOS", "CTeOS_Detalhes", FDMemTableCTeOS.get(), ACTeOS_Id, nullptr, roGet, true);
        if (!ok)
            Caixa("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro);
        if (FDMemTableCTeOS->active())
            FDMemTableCTeOS->first();
        // A group without rows comes as one row of NULLs or zeros.
        for (auto& t : Detalhes())
            if (t->active() && t->recordCount() == 1)
                DescartaLinhaVazia(*t);
        return ok;
    } catch (...) {
        return false;
    }
}

void TfDmCTeOS::LimparDados()
{
    Limpar_MemTable(FDMemTableCTeOS.get());
    for (auto& t : Detalhes())
        Limpar_MemTable(t.get());
}

// ---------------------------------------------------------------- record life cycle

void TfDmCTeOS::Incluir()
{
    // Deletions noted in an earlier edit must not reach the record started now.
    exclusoes_.Limpa();
    try {
        // Id 0 is asked for to get the field definitions, not data: whatever rows come back are
        // emptied below.
        ConsultarCTeOS_Detalhes(0);
        DbState = dbsIncluindo;
        Dataset& c = *FDMemTableCTeOS;
        if (!c.active())
            c.open();
        c.emptyDataset();
        c.append();
        c.fieldByName("CONHECIMENTO_OS_ID").setInteger(0);
        c.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        // Posting puts the row with key 0 into the table, so detail rows have a master to link to;
        // edit then reopens it for the screen.
        c.post();
        c.edit();
        for (auto& t : Detalhes())
            if (t->active())
                t->emptyDataset();
    } catch (const std::exception& e) {
        // Takes back the half-made row and returns DbState to dbsNenhum before the error is shown.
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

void TfDmCTeOS::Modificar(int aid)
{
    exclusoes_.Limpa();
    ConsultarCTeOS_Detalhes(aid);
    DbState = dbsEditando;
    // An empty master has no row to put into edit state.
    if (FDMemTableCTeOS->active() && FDMemTableCTeOS->recordCount() > 0)
        FDMemTableCTeOS->edit();
}

bool TfDmCTeOS::Gravar()
{
    try {
        if (DbState != dbsIncluindo && DbState != dbsEditando)
            return false;
        Dataset& c = *FDMemTableCTeOS;
        // A save the server refuses (or that never reaches it) leaves the
        // record open for another try.
        TRetomaEdicao retoma({FDMemTableCTeOS});
        // Pending field changes have to be posted before the row is turned into JSON.
        if (c.state() != platform::dataset::State::Browse)
            c.post();
        nlohmann::ordered_json corpo = platform::dataset::currentRowToJsonValue(c);
        // An empty list goes on the wire as one row of NULLs: it stays empty.
        TiraLinhasDoFio(corpo, c);
        // Deletions matter only for an update; a new record has no rows on the server to remove.
        if (DbState == dbsEditando)
            exclusoes_.PoeNoCorpo(corpo);
        // A new record goes out as POST and an edited one as PUT; in both cases the id travels in
        // the body, so the id argument is 0.
        const bool ok = Executar_Requisicao("TfSMCTeOS", "CTeOS", nullptr, 0, &corpo,
                                            DbState == dbsIncluindo ? roPost : roPut, false);
        if (ok) {
            // Reached only when the server accepted the save. On any other way out retoma is
            // destroyed still armed and the record returns to editing.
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

void TfDmCTeOS::Cancelar()
{
    if (FDMemTableCTeOS->state() != platform::dataset::State::Browse)
        FDMemTableCTeOS->cancel();
    // Rows deleted while editing stay on the server.
    exclusoes_.Limpa();
    DbState = dbsNenhum;
}

// Deletes on the server by id; the loaded list is not touched here.
bool TfDmCTeOS::Excluir(int aid)
{
    try {
        return Executar_Requisicao("TfSMCTeOS", "CTeOS", nullptr, aid, nullptr, roDelete, true);
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmCTeOS::Localiza(int aid)
{
    // Searches the rows already loaded and sends no request, so a record outside the current list
    // is not found.
    Dataset& l = *FDMemTableDados;
    return l.active() && l.recordCount() > 0 && l.locate({"CONHECIMENTO_OS_ID"}, {Value(int64_t{aid})});
}

// ---------------------------------------------------------------- detail rows and clones

bool TfDmCTeOS::Excluir_CTeOSCompValPrest(int id) { return excluiDetalhe("Cancel_CTeOSCompValPrest", *FDMemTableCTeOSCompValPrest, "COMP_VALPREST_OS_ID", id); }
// These wrappers tie a detail table to its key field and to the name the base class's
// excluiDetalhe expects. The three must agree, or the wrong row or table would be addressed.
bool TfDmCTeOS::Excluir_CTeOSDuplicata(int id) { return excluiDetalhe("Cancel_CTeOSDuplicata", *FDMemTableCTeOSDuplicata, "DUPLICATA_OS_ID", id); }
bool TfDmCTeOS::Excluir_CTeOSInfDoc(int id) { return excluiDetalhe("Cancel_CTeOSInfDoc", *FDMemTableCTeOSInfDoc, "INFDOC_OS_ID", id); }
bool TfDmCTeOS::Excluir_CTeOSInfPercurso(int id) { return excluiDetalhe("Cancel_CTeOSInfPercurso", *FDMemTableCTeOSInfPercurso, "INFPERCURSO_OS_ID", id); }
bool TfDmCTeOS::Excluir_CTeOSObsCont(int id) { return excluiDetalhe("Cancel_CTeOSObsCont", *FDMemTableCTeOSObsCont, "OBSERVCONT_OS_ID", id); }
bool TfDmCTeOS::Excluir_CTeOSObsFisco(int id) { return excluiDetalhe("Cancel_CTeOSObsFisco", *FDMemTableCTeOSObsFisco, "OBSERVFISCO_OS_ID", id); }
bool TfDmCTeOS::Excluir_CTeOSSeguro(int id) { return excluiDetalhe("Cancel_CTeOSSeguro", *FDMemTableCTeOSSeguro, "SEGURO_OS_ID", id); }

void TfDmCTeOS::ClonarCTeOS(int ACTeOS_Id)
{
    ExibeAvisoEspera("Duplicando registro selecionado");
    clonar("ClonarCTeOS", "Falha ao Clonar Registro", ACTeOS_Id);
    // Reloads with zeros and empty filters, so a filtered list gives way to the current company's
    // general one, whether or not the copy succeeded.
    ConsultarCTeOS(0, 0, 0, 0, "", "", "");
    ExibeAvisoEspera("");
}

} // namespace trandor::client
