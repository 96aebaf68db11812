/*
 * Holds a CT-e as a tree of in-memory tables linked by key, fills the tree from the server and
 * sends it back as one JSON body. Incluir and Modificar prepare the tables and set DbState; Gravar
 * turns the current master row with its details into the body and picks POST or PUT from DbState,
 * so it sends nothing unless one of them ran first. Keys of stored rows removed during an edit
 * wait in exclusoes_ and travel with the save; starting, cancelling or saving successfully empties
 * it. The list has its own table, loaded whole or in steps from the same URL, and the record's
 * loads and clears leave it alone.
 */
#include "client/cte/uDmCTe.h"
#include "client/framework/uRegistroAtual.h"

#include "client/cte/uCarregaListaCTe.h"
#include "client/framework/uControlBase.h"
#include "client/registers/uDmCadastro.h"
#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uRetomaEdicao.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "client/cte/uLeituraCampos.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "fiscal/core/FiscDFeConfiguracoes.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/print/FiscCTeDACTEFR.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

using namespace fisc::cte;
using platform::dataset::Value;

// The first instance built takes this pointer and later ones leave it as it is. The destructor
// resets it just when it points to the object being destroyed, so a second instance going away
// does not cut off the first.
TfDmCTe* fDmCTe = nullptr;

namespace {
const char* kErroInesperado = "Erro inesperado. Contate a Quorvel Sistemas";

// The detail's name is its table's name without the FDMemTable prefix, as FDMemTableCteFat gives
// CteFat. TiraFaturaVazia looks up the invoice in the body by that name, so renaming a table
// changes the wire format too. The key column must have the same name in master and detail.
void Liga(Dataset& mestre, const std::shared_ptr<Dataset>& detalhe, const std::string& campo)
{
    mestre.addDetail(detalhe->name().substr(std::string("FDMemTable").size()), detalhe, {{campo, campo}});
}

std::string Num(int v) { return std::to_string(v); }
} // namespace

namespace {
// A free function rather than a member, because the base class is constructed from its result
// before this object's own members exist.
TDocumentoCTe DocumentoCTe()
{
    TDocumentoCTe d;
    d.classe = "TfSMCTe";
    d.classeNum = "TfSMCTeNum";
    d.prefixo = "CTe";
    d.sigla = "CT-e";
    d.siglaConfig = "CTe";
    d.dacte = "DACTe";
    d.tituloCancelamento = "Cancelamento de Conhecimento de Transporte Eletrônico";
    d.sufixoEventoEmail = "-procEventoCTe.xml";
    d.relatorio = "DACTE_RETRATO.json";
    d.modelo = fisc::cte::TModeloCTe::moCTe;
    return d;
}
} // namespace

TfDmCTe::TfDmCTe() : TfDmDocumentoCTe(DocumentoCTe())
{
    // The names given here are not just labels: Liga cuts the detail names out of them, so they
    // must keep the FDMemTable prefix.
    FDMemTableCTe = NovaTabela("FDMemTableCTe");
    FDMemTableCTeQuantCarga = NovaTabela("FDMemTableCTeQuantCarga");
    FDMemTableCTeTranspVeic = NovaTabela("FDMemTableCTeTranspVeic");
    FDMemTableCTeInfDocNFe = NovaTabela("FDMemTableCTeInfDocNFe");
    FDMemTableCTeInfDocNF = NovaTabela("FDMemTableCTeInfDocNF");
    FDMemTableCTeInfDocOutros = NovaTabela("FDMemTableCTeInfDocOutros");
    FDMemTableCTeDocAnt = NovaTabela("FDMemTableCTeDocAnt");
    FDMemTableCTeDocAntNF = NovaTabela("FDMemTableCTeDocAntNF");
    FDMemTableCTeDocAntNFe = NovaTabela("FDMemTableCTeDocAntNFe");
    FDMemTableCTeLocalDifR = NovaTabela("FDMemTableCTeLocalDifR");
    FDMemTableCTeLocalDifD = NovaTabela("FDMemTableCTeLocalDifD");
    FDMemTableCteObsCont = NovaTabela("FDMemTableCteObsCont");
    FDMemTableCteObsFisco = NovaTabela("FDMemTableCteObsFisco");
    FDMemTableCTeCompValPrest = NovaTabela("FDMemTableCTeCompValPrest");
    FDMemTableCTeModalRodoviario = NovaTabela("FDMemTableCTeModalRodoviario");
    FDMemTableCTeOrdemColeta = NovaTabela("FDMemTableCTeOrdemColeta");
    FDMemTableCteFat = NovaTabela("FDMemTableCteFat");
    FDMemTableCteFatDup = NovaTabela("FDMemTableCteFatDup");
    // A second name for the base class's table, not a new one: whatever fills or clears one is
    // seen through the other.
    FDMemTableDACTe = FDMemTableXMLGravado;
    FDMemTableCTeNum = NovaTabela("FDMemTableCTeNum");
    FDMemTableCTeXml = NovaTabela("FDMemTableCTeXml");
    ConfiguraDetalhes();
    // Linked here and not in ConfiguraDetalhes because it hangs under the number pool, which is
    // outside the CT-e's own tree.
    FDMemTableCTeNum->addDetail("CTeXml", FDMemTableCTeXml, {{"CONHECIMENTO_NUM_ID", "CONHECIMENTO_NUM_ID"}});

    if (!fDmCTe)
        fDmCTe = this;
}

TfDmCTe::~TfDmCTe()
{
    if (fDmCTe == this)
        fDmCTe = nullptr;
}

// Builds the two-level tree of details. It can be called again at will: the constructor links the
// tables and ConsultarCTe_Detalhes repeats the call before it loads.
void TfDmCTe::ConfiguraDetalhes()
{
    Dataset& c = *FDMemTableCTe;
    // One link present is taken to mean that the whole tree is linked; going on would add the same
    // details a second time.
    if (!c.details().empty())
        return;
    for (auto& d : {FDMemTableCTeQuantCarga, FDMemTableCTeTranspVeic, FDMemTableCTeInfDocNFe, FDMemTableCTeInfDocNF,
                    FDMemTableCTeInfDocOutros, FDMemTableCTeDocAnt, FDMemTableCTeLocalDifR, FDMemTableCTeLocalDifD,
                    FDMemTableCteObsCont, FDMemTableCteObsFisco, FDMemTableCTeCompValPrest,
                    FDMemTableCTeModalRodoviario, FDMemTableCteFat})
        Liga(c, d, "CONHECIMENTO_ID");
    // The second level is linked by the key of its direct parent, not by CONHECIMENTO_ID. A row
    // added to one of these tables therefore needs its parent's key, as SubstituiDuplicatas sets
    // FATURA_ID.
    Liga(*FDMemTableCTeDocAnt, FDMemTableCTeDocAntNF, "DOCANT_ID");
    Liga(*FDMemTableCTeDocAnt, FDMemTableCTeDocAntNFe, "DOCANT_ID");
    Liga(*FDMemTableCTeModalRodoviario, FDMemTableCTeOrdemColeta, "MODALRODOVIARIO_ID");
    Liga(*FDMemTableCteFat, FDMemTableCteFatDup, "FATURA_ID");
}

// ---------------------------------------------------------------- loading

std::string TfDmCTe::UrlLista(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal,
                              const std::string& Cb_Remetente, const std::string& Cb_Destinatario,
                              const std::string& Cb_Expedidor, const std::string& Cb_Recebedor,
                              const std::string& Cb_Tomador) const
{
    // Company 0 stands for the selected one: with EmpresaId 3, a call with 0 and a call with 3
    // give the same URL.
    const int emp = AEmp_Cod == 0 ? EmpresaId : AEmp_Cod;
    // The filter texts are typed freely and go through EscapaSegmento, so that a character such as
    // & cannot split the query. The numbers go into the path unescaped: company 3, status 1 and
    // dates 0 give TfSMCTe/CTe/3/1/0/0 before the question mark.
    auto q = [](const std::string& nome, const std::string& v) { return nome + "=" + EscapaSegmento(v); };
    return URLServidor + "TfSMCTe/CTe/" + Num(emp) + "/" + Num(AStatus) + "/" + Num(ADataInicial) + "/" +
           Num(ADataFinal) + "?" + q("Cb_Remetente", Cb_Remetente) + "&" + q("Cb_Destinatario", Cb_Destinatario) +
           "&" + q("Cb_Expedidor", Cb_Expedidor) + "&" + q("Cb_Recebedor", Cb_Recebedor) + "&" +
           q("Cb_Tomador", Cb_Tomador);
}

// The loader is made on first use and then kept. ConsultarCTe tests the pointer itself instead of
// calling this, so a whole load does not create a loader just to stop it.
TCarregaListaCTe& TfDmCTe::CarregaLista()
{
    if (!carregaLista_) carregaLista_ = std::make_unique<TCarregaListaCTe>(FDMemTableDados);
    return *carregaLista_;
}

// Fetches the list in one blocking request and returns false, after showing the message, when any
// step throws.
bool TfDmCTe::ConsultarCTe(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal,
                           const std::string& Cb_Remetente, const std::string& Cb_Destinatario,
                           const std::string& Cb_Expedidor, const std::string& Cb_Recebedor,
                           const std::string& Cb_Tomador)
{
    try {
        // The whole list now: a load of the list screen under way is dropped.
        if (carregaLista_) carregaLista_->Abandona();
        const std::string url = UrlLista(AEmp_Cod, AStatus, ADataInicial, ADataFinal, Cb_Remetente, Cb_Destinatario,
                                         Cb_Expedidor, Cb_Recebedor, Cb_Tomador);
        const TRespostaRest r = EnviaRequisicao("GET", url, "", RestUsuario, RestSenha);
        ExigeResposta(r);
        // What the list showed stays until a new answer came.
        FDMemTableDados->close();
        // The columns go as well as the rows, so the answer is read into a table without leftovers
        // of the previous list's structure.
        FDMemTableDados->clearFields();
        // Controls stay disabled while the rows come in. The inner catch exists to enable them
        // again before the error goes on to the outer handler; without it the bound controls would
        // stay disabled after an unreadable answer.
        FDMemTableDados->disableControls();
        try {
            platform::dataset::fromJson(*FDMemTableDados, r.corpo);
        } catch (...) {
            FDMemTableDados->enableControls();
            throw;
        }
        FDMemTableDados->enableControls();
        PosicionaAposCarga(*FDMemTableDados);   // the list stays on its record
        return true;
    } catch (const std::exception& e) {
        TrataErro("Não foi possível localizar os dados do conhecimento. \rEntre em contato com a Quorvel Sistemas.", e);
        return false;
    }
}

// Starts the stepwise load with the same URL as ConsultarCTe. True means that the load was
// started, not that the rows are there, so a caller must not read the list on the strength of it.
bool TfDmCTe::ConsultarCTeAosPoucos(int AEmp_Cod, int AStatus, int ADataInicial, int ADataFinal,
                                    const std::string& Cb_Remetente, const std::string& Cb_Destinatario,
                                    const std::string& Cb_Expedidor, const std::string& Cb_Recebedor,
                                    const std::string& Cb_Tomador)
{
    try {
        CarregaLista().Inicia(UrlLista(AEmp_Cod, AStatus, ADataInicial, ADataFinal, Cb_Remetente, Cb_Destinatario,
                                       Cb_Expedidor, Cb_Recebedor, Cb_Tomador));
        return true;
    } catch (const std::exception& e) {
        TrataErro("Não foi possível localizar os dados do conhecimento. \rEntre em contato com a Quorvel Sistemas.", e);
        return false;
    }
}

// Loads one CT-e with its details over whatever the tables held. Id 0 asks for the empty CT-e,
// which Incluir uses to learn the columns.
bool TfDmCTe::ConsultarCTe_Detalhes(int ACTe_Id)
{
    // The list, the stored XML and the number pool do not belong to the record being loaded and
    // must survive it.
    for (auto& t : Tabelas())
        if (t != FDMemTableDados && t != FDMemTableDACTe && t != FDMemTableCTeNum && t != FDMemTableCTeXml)
            t->clearFields();
    ConfiguraDetalhes();
    // The result is kept instead of returned at once, so the column types and empty rows below are
    // put in order before the caller gets control, whatever the outcome.
    const bool ok = Executar_Requisicao("TfSMCTe", "CTe_Detalhes", FDMemTableCTe.get(), ACTe_Id, nullptr, roGet, true);
    // Decimal columns whose value came whole ("0" in the empty CT-e) must not
    // turn integer: a rate of 12,5 or a quantity of 2,75 would lose its fraction.
    for (const char* c : {"PERC_ALIQUOTA_ICMS", "PERC_RED_BC", "PESO_CARGA"})
        ForcaDecimal(*FDMemTableCTe, c);
    ForcaDecimal(*FDMemTableCTeQuantCarga, "QUANTIDADE");
    ForcaDecimal(*FDMemTableCTeInfDocNF, "PESO_TOT");
    // A group without rows comes as the wire's empty row (NULLs and zeros): it
    // is no row of the CT-e, and saved back it would become a blank one. The
    // single rows of the modal and of the invoice stay (a new CT-e has them too).
    for (auto& t : {FDMemTableCTeQuantCarga, FDMemTableCTeTranspVeic, FDMemTableCTeInfDocNFe, FDMemTableCTeInfDocNF,
                    FDMemTableCTeInfDocOutros, FDMemTableCTeDocAnt, FDMemTableCTeDocAntNF, FDMemTableCTeDocAntNFe,
                    FDMemTableCTeLocalDifR, FDMemTableCTeLocalDifD, FDMemTableCteObsCont, FDMemTableCteObsFisco,
                    FDMemTableCTeCompValPrest, FDMemTableCTeOrdemColeta, FDMemTableCteFatDup})
        DescartaLinhaVazia(*t);
    if (!ok)
        Dialogos().Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK, 0, 0);
    // Editing and saving work on the current row, so the master is placed on its first one.
    FDMemTableCTe->first();
    return ok;
}

// Loads the number record of a CT-e with its XML rows. A refused request shows a message; an
// exception gives a plain false without one.
bool TfDmCTe::ConsultarCTeNum(int ACTe_Id)
{
    try {
        LimparDadosCTeNum();
        FDMemTableCTeNum->clearFields();
        FDMemTableCTeXml->clearFields();
        const bool ok =
            Executar_Requisicao("TfSMCTeNum", "CTeNum", FDMemTableCTeNum.get(), ACTe_Id, nullptr, roGet, true);
        if (!ok)
            Dialogos().Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK, 0, 0);
        return ok;
    } catch (...) {
        return false;
    }
}

// Clears the record's tables for reuse. Incluir sets fields by name right after this call without
// loading again, so the columns have to outlive it.
void TfDmCTe::LimparDados()
{
    for (auto& t : Tabelas())
        if (t != FDMemTableDados && t != FDMemTableDACTe && t != FDMemTableCTeNum && t != FDMemTableCTeXml)
            Limpar_MemTable(t.get());
}

void TfDmCTe::LimparDadosCTeNum()
{
    Limpar_MemTable(FDMemTableCTeNum.get());
    Limpar_MemTable(FDMemTableCTeXml.get());
}

// ---------------------------------------------------------------- record life cycle

namespace {
// Empties a detail table (all its rows, whatever master they hang under).
void Esvazia(Dataset& t)
{
    // A table that is not open is skipped, since it has no rows to empty.
    if (t.active())
        t.emptyDataset();
}

// A value of a row on the wire that holds nothing: null, an empty text, a
// zero (also money's "0,00"), an empty list.
bool VazioNoFio(const nlohmann::ordered_json& v)
{
    if (v.is_null()) return true;
    if (v.is_number()) return v.get<double>() == 0;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_array()) return v.empty();
    if (v.is_string()) {
        // Text is trimmed first, so blanks alone count as empty. What is left is tried as money:
        // 0,00 has a raw value of 0 and is empty, 12,50 is not, and a word that does not parse
        // counts as content.
        const std::string t = cte_campos::Trim(v.get<std::string>());
        if (t.empty()) return true;
        const auto c = trandor::Currency::parse(t);
        return c && c->raw() == 0;
    }
    // Anything else, such as a nested object, counts as content, so in doubt the row is sent.
    return false;
}

// The invoice row of a CT-e that was never stored and holds nothing (no
// number, no value, no payment term, no payment form, no instalment: the
// row every new CT-e starts with) is no invoice: it is not sent, so the
// server keeps none (and no clone copies one). Rows already stored go as
// they are.
void TiraFaturaVazia(nlohmann::ordered_json& corpo)
{
    auto it = corpo.find("CteFat");
    // A body without the group, or with it in another form than a list, is left untouched.
    if (it == corpo.end() || !it->is_array()) return;
    auto linhas = nlohmann::ordered_json::array();
    for (auto& f : *it) {
        // An entry that is not an object cannot be judged by its columns and is kept.
        bool vazia = f.is_object();
        if (vazia)
            for (auto c = f.begin(); c != f.end() && vazia; ++c)
                if (c.key() != "CONHECIMENTO_ID" && c.key() != "EMPRESAS_ID" && c.key() != "VERSAO_REGISTRO")
                    vazia = VazioNoFio(c.value());   // FATURA_ID too: a stored row is sent
        if (!vazia) linhas.push_back(std::move(f));
    }
    *it = std::move(linhas);
}

// Adds the one row of a single-row detail and leaves it open for input. The post comes before the
// edit so that the row already exists with its keys while the user types; key 0 marks it as not
// stored yet.
void NovaLinhaUnica(Dataset& t, const char* chave, const char* ligacao, int64_t valorLigacao)
{
    t.append();
    t.fieldByName(chave).setInteger(0);
    t.fieldByName(ligacao).setInteger(valorLigacao);
    t.post();
    t.edit();
}
} // namespace

// Reads the keys noted under CteFatDup, the same name SubstituiDuplicatas notes them under. The
// result is empty when none are waiting.
std::vector<int> TfDmCTe::DuplicatasAExcluir() const
{
    std::vector<int> r;
    if (auto it = exclusoes_.Ids().find("CteFatDup"); it != exclusoes_.Ids().end())
        for (int64_t id : it->second)
            r.push_back(static_cast<int>(id));
    return r;
}

void TfDmCTe::Incluir()
{
    // Deletions noted during an earlier edit belong to another record and must not go out with
    // this one.
    exclusoes_.Limpa();
    try {
        // Known columns mean a record was loaded before, so clearing is enough and saves a
        // request. The first time, the empty CT-e has to be fetched, because fieldByName below
        // needs the columns.
        if (FDMemTableCTe->fieldCount() > 0)
            LimparDados();
        else
            ConsultarCTe_Detalhes(0);
        DbState = dbsIncluindo;
        Dataset& c = *FDMemTableCTe;
        // The fetched empty CT-e may have left a row behind; the new record must be the single one
        // in the table.
        c.emptyDataset();
        c.append();
        c.fieldByName("CONHECIMENTO_ID").setInteger(0);
        c.fieldByName("EMP_EMITENTE_ID").setInteger(EmpresaId);
        // Posted with key 0 first, so that the detail rows have a master to hang under, then
        // reopened for input.
        c.post();
        c.edit();
        for (auto& t : {FDMemTableCTeQuantCarga, FDMemTableCTeTranspVeic, FDMemTableCTeInfDocNFe,
                        FDMemTableCTeInfDocNF, FDMemTableCTeInfDocOutros, FDMemTableCTeDocAnt, FDMemTableCTeDocAntNF,
                        FDMemTableCTeDocAntNFe, FDMemTableCTeLocalDifR, FDMemTableCTeLocalDifD,
                        FDMemTableCteObsCont, FDMemTableCteObsFisco, FDMemTableCTeCompValPrest,
                        FDMemTableCTeModalRodoviario, FDMemTableCTeOrdemColeta, FDMemTableCteFat,
                        FDMemTableCteFatDup})
            Esvazia(*t);
        // The link value 0 equals the new master's CONHECIMENTO_ID, which puts both rows under it
        // in the saved body.
        NovaLinhaUnica(*FDMemTableCTeModalRodoviario, "MODALRODOVIARIO_ID", "CONHECIMENTO_ID", 0);
        NovaLinhaUnica(*FDMemTableCteFat, "FATURA_ID", "CONHECIMENTO_ID", 0);
    } catch (const std::exception& e) {
        // The half-prepared record is cancelled before the message, so DbState is back to
        // dbsNenhum while the box is open.
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

// Loads the stored CT-e and opens it for editing. The deletions are cleared first, as in Incluir,
// so the save carries those of this edit alone.
void TfDmCTe::Modificar(int aid)
{
    exclusoes_.Limpa();
    ConsultarCTe_Detalhes(aid);
    DbState = dbsEditando;
    // These hold at most the one row the screen edits directly; edit is called just where a row
    // came back.
    for (auto& t : {FDMemTableCTe, FDMemTableCTeModalRodoviario, FDMemTableCteFat})
        if (t->recordCount() > 0)
            t->edit();
}

bool TfDmCTe::Gravar()
{
    try {
        TfDmPadrao::Gravar();
        // Without an open inclusion or edit there is nothing to save, and no request is made.
        if (DbState != dbsIncluindo && DbState != dbsEditando)
            return false;
        // A save the server refuses leaves the record as the user left it,
        // open for another try.
        TRetomaEdicao retoma({FDMemTableCTe, FDMemTableCTeModalRodoviario, FDMemTableCteFat});
        // Values still being typed in the single-row details are posted first, so that the body
        // built next includes them.
        for (auto& t : {FDMemTableCTeModalRodoviario, FDMemTableCteFat})
            if (t->state() != platform::dataset::State::Browse)
                t->post();
        // The body is the current master row, with the linked details under their names. The steps
        // after it work on this JSON and not on the tables, so the invoice row left out of the
        // body is still there on the screen.
        nlohmann::ordered_json corpo = platform::dataset::currentRowToJsonValue(*FDMemTableCTe);
        TiraLinhasDoFio(corpo, *FDMemTableCTe);
        TiraFaturaVazia(corpo);
        // A CT-e being included has no stored rows, so deletions go out with an edit alone.
        if (DbState == dbsEditando)
            exclusoes_.PoeNoCorpo(corpo);
        // The id argument is 0 in both cases because the record's key is inside the body.
        const bool ok = Executar_Requisicao("TfSMCTe", "CTe", nullptr, 0, &corpo,
                                            DbState == dbsIncluindo ? roPost : roPut, false);
        if (ok) {
            // Reached on success alone. After a refusal or an exception retoma is still armed and
            // exclusoes_ still filled, so the next try sends the same deletions again.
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

void TfDmCTe::Cancelar()
{
    // There is a pending change to take back just when the table is not in browse state.
    if (FDMemTableCTe->state() != platform::dataset::State::Browse)
        FDMemTableCTe->cancel();
    // Rows deleted while editing stay on the server.
    exclusoes_.Limpa();
    DbState = dbsNenhum;
}

// Deletes the whole CT-e by its key. No table is passed, so a list on the screen has to be loaded
// again to show the change.
bool TfDmCTe::Excluir(int aid)
{
    try {
        return Executar_Requisicao("TfSMCTe", "CTe", nullptr, aid, nullptr, roDelete, true);
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

// Reloads the complete list of the selected company, without filters, and moves to the CT-e. The
// search thus replaces the list the user had filtered, and a key that is not found gives false
// with the new list loaded.
bool TfDmCTe::Localiza(int aid)
{
    try {
        if (!ConsultarCTe(EmpresaId, 0, 0, 0, "", "", "", "", ""))
            return false;
        // The key is widened to int64_t, the type in which the tables hold whole numbers.
        return FDMemTableDados->locate({"CONHECIMENTO_ID"}, {Value(int64_t{aid})});
    } catch (...) {
        return false;
    }
}

// Works like Localiza for a column of the caller's choice; the value is handed over as text.
bool TfDmCTe::LocalizaF(const std::string& AFieldName, const std::string& ADado)
{
    try {
        if (!ConsultarCTe(EmpresaId, 0, 0, 0, "", "", "", "", ""))
            return false;
        return FDMemTableDados->locate({AFieldName}, {Value(ADado)});
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- detail rows

bool TfDmCTe::Excluir_CTeCompValPrest(int id) { return excluiDetalhe("Cancel_CTeCompValPrest", *FDMemTableCTeCompValPrest, "COMP_VALPREST_ID", id); }
// These wrappers differ in three things that must agree: the server method, the table and that
// table's key column. The id is a value of that column, not a row position.
bool TfDmCTe::Excluir_CTeDocAnt(int id) { return excluiDetalhe("Cancel_CTeDocAnt", *FDMemTableCTeDocAnt, "DOCANT_ID", id); }
bool TfDmCTe::Excluir_CTeDocAntNF(int id) { return excluiDetalhe("Cancel_CTeDocAntNF", *FDMemTableCTeDocAntNF, "DOCANT_NF_ID", id); }
bool TfDmCTe::Excluir_CTeDocAntNFe(int id) { return excluiDetalhe("Cancel_CTeDocAntNFe", *FDMemTableCTeDocAntNFe, "DOCANT_NFE_ID", id); }
bool TfDmCTe::Excluir_CteFatDup(int id) { return excluiDetalhe("Cancel_CteFatDup", *FDMemTableCteFatDup, "DUPLICATA_ID", id); }
bool TfDmCTe::Excluir_CTeInfDocNF(int id) { return excluiDetalhe("Cancel_CTeInfDocNF", *FDMemTableCTeInfDocNF, "INFDOC_NF_ID", id); }
bool TfDmCTe::Excluir_CTeInfDocNFe(int id) { return excluiDetalhe("Cancel_CTeInfDocNFe", *FDMemTableCTeInfDocNFe, "INFDOC_NFE_ID", id); }
bool TfDmCTe::Excluir_CTeInfDocOutros(int id) { return excluiDetalhe("Cancel_CTeInfDocOutros", *FDMemTableCTeInfDocOutros, "INFDOC_OUTRO_ID", id); }
bool TfDmCTe::Excluir_CteObsCont(int id) { return excluiDetalhe("Cancel_CteObsCont", *FDMemTableCteObsCont, "OBSERVCONT_ID", id); }
bool TfDmCTe::Excluir_CteObsFisco(int id) { return excluiDetalhe("Cancel_CteObsFisco", *FDMemTableCteObsFisco, "OBSERVFISCO_ID", id); }
bool TfDmCTe::Excluir_CTeOrdemColeta(int id) { return excluiDetalhe("Cancel_CTeOrdemColeta", *FDMemTableCTeOrdemColeta, "ORDEMCOLETA_ID", id); }
bool TfDmCTe::Excluir_CTeQuantCarga(int id) { return excluiDetalhe("Cancel_CTeQuantCarga", *FDMemTableCTeQuantCarga, "QUANTCAR_ID", id); }
bool TfDmCTe::Excluir_CTeTranspVeic(int id) { return excluiDetalhe("Cancel_CTeTranspVeic", *FDMemTableCTeTranspVeic, "VEICULOS_ID", id); }

bool TfDmCTe::Excluir_CteFatDupAll()
{
    try {
        // The keys are collected before anything is deleted, because deleting while walking would
        // shift the cursor of the very table being read.
        std::vector<int> ids;
        Dataset& d = *FDMemTableCteFatDup;
        if (d.active())
            for (d.first(); !d.eof(); d.next())
                ids.push_back(static_cast<int>(cte_campos::Int(d, "DUPLICATA_ID")));
        // Stops at the first failure. Rows deleted before it stay deleted, so false does not mean
        // that nothing changed. A closed or empty table gives true.
        for (int id : ids)
            if (!Excluir_CteFatDup(id))
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

void TfDmCTe::SubstituiDuplicatas(const std::vector<TDuplicataGerada>& novas)
{
    Dataset& fat = *FDMemTableCteFat;
    Dataset& d = *FDMemTableCteFatDup;
    // Read before the rows change; the new instalments are tied to the current invoice by this
    // key.
    const int64_t fatura = cte_campos::Int(fat, "FATURA_ID");
    // A table that has received no columns yet gets the five that the new rows need, with their
    // types, since fieldByName below relies on them.
    if (d.fieldCount() == 0)
        for (const char* c : {"DUPLICATA_ID", "FATURA_ID", "NUM_DUPLICATA", "DATA_VENC", "VALOR"})
            d.addField({c, std::string(c) == "NUM_DUPLICATA" ? platform::dataset::FieldKind::String
                           : std::string(c) == "DATA_VENC"   ? platform::dataset::FieldKind::Date
                           : std::string(c) == "VALOR"       ? platform::dataset::FieldKind::Money
                                                             : platform::dataset::FieldKind::Integer});
    if (!d.active())
        d.open();
    // Finds the lowest key in use, starting from 0, so that new keys collide with none. With rows
    // -2 and 5 the result is -2 and the new rows get -3, -4 and so on; with stored rows alone they
    // start at -1. A null key fails the get_if and is passed over.
    int64_t menor = 0;
    for (int i = 0; i < d.rawRowCount(); ++i) {
        const int k = d.fieldIndex("DUPLICATA_ID");
        if (const auto* v = std::get_if<int64_t>(&d.rawRow(i)[static_cast<std::size_t>(k)]))
            menor = std::min(menor, *v);
    }
    d.first();
    // There is no next in this loop: deleting the row brings the following one under the cursor
    // until the end is reached.
    while (!d.eof()) {
        const int64_t id = cte_campos::Int(d, "DUPLICATA_ID");
        // The key is noted before the row goes, since it cannot be read afterwards. During an
        // inclusion the server holds no rows of this CT-e, so nothing is noted.
        if (DbState == dbsEditando)
            exclusoes_.Anota("CteFatDup", id);
        d.deleteRow();
    }
    for (const auto& n : novas) {
        d.append();
        // Decremented before use, so the first new row is already one below the lowest key found.
        d.fieldByName("DUPLICATA_ID").setInteger(--menor);
        d.fieldByName("FATURA_ID").setInteger(fatura);
        d.fieldByName("NUM_DUPLICATA").setString(n.numero);
        d.fieldByName("DATA_VENC").setDate(n.vencimento);
        d.fieldByName("VALOR").setCurrency(n.valor);
        d.post();
    }
}

// ---------------------------------------------------------------- clones

void TfDmCTe::ClonarCTe(int id) { clonar("ClonarCTe", "Falha ao Clonar Registro", id); }
// The clone kinds share one path in clonar and differ in the server method called and in the text
// shown on failure.
void TfDmCTe::ClonarCTe_Anulacao(int id) { clonar("ClonarCTe_Anulacao", "Falha ao gerar CT-e de Anulação", id); }
void TfDmCTe::ClonarCTe_Complementar(int id) { clonar("ClonarCTe_Complementar", "Falha ao gerar CT-e Complementar", id); }
void TfDmCTe::ClonarCTe_Substituicao(int id) { clonar("ClonarCTe_Substituicao", "Falha ao gerar CT-e de Substituição", id); }

// ---------------------------------------------------------------- stored XML and number pool

bool TfDmCTe::ImprimeDacte(int ACTe_Id) { return buscaXML("BuscaXML_Autorizado", ACTe_Id); }
// Shares buscaXML with ImprimeDacte; the server method named decides whether the authorised or the
// cancelled document's XML is fetched.
bool TfDmCTe::ImprimeEventoCancelamento(int ACTe_Id) { return buscaXML("BuscaXML_Cancelado", ACTe_Id); }

} // namespace trandor::client
