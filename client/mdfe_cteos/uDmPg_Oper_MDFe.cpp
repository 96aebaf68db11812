/*
 * Keeps a company's MDF-e payment events: lists, edits, saves and deletes them, sends them to the
 * tax authority and prints them. A header row owns payment groups and stored XML rows, and each
 * payment group owns its components and instalments; these links decide which rows a loop sees.
 * Editing goes through a shared state, set by Incluir or Modificar, which Gravar reads to choose
 * between insert and update. Emission loads one record, asks the server for a sequence number,
 * builds the event in the component borrowed from the MDF-e data module, sends it, stores the
 * result and then prints from the stored XML.
 */
#include "client/mdfe_cteos/uDmPg_Oper_MDFe.h"
#include "client/framework/uRegistroAtual.h"
#include "client/cte/uGravacoesPendentes.h"

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmDocumentoCTe.h"
#include "client/cte/uFontesCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/mdfe_cteos/uDmMDFe.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

using namespace fisc;
using namespace fisc::mdfe;
using namespace cte_campos;
using platform::dataset::Value;

// Points to the first instance constructed; later instances leave it alone.
TfDmPg_Oper_MDFe* fDmPg_Oper_MDFe = nullptr;

namespace {
const char* kErroInesperado = "Erro inesperado. Contate a Quorvel Sistemas";
const char* kSemDados = "Não foi possível carregar os dados da empresa.";

// Links both tables on a column of the same name. The link is named after the detail table without
// its prefix: FDMemTablePg_Oper_InfPag becomes Pg_Oper_InfPag. A table name shorter than the
// prefix would make substr throw.
void Liga(Dataset& mestre, const std::shared_ptr<Dataset>& detalhe, const std::string& campo)
{
    mestre.addDetail(detalhe->name().substr(std::string("FDMemTable").size()), detalhe, {{campo, campo}});
}

// The rows of a table (as its master link shows them), in order.
template <class F>
void ParaCada(Dataset& t, F&& f)
{
    // Moves the table's own cursor and leaves it at the end, so a caller that needs a given
    // current row must position it again. In nested use the outer row must stay put while the
    // inner tables are walked, because it selects their rows.
    if (!t.active() || t.recordCount() == 0)
        return;
    for (t.first(); !t.eof(); t.next())
        f(t);
}
} // namespace

// With no module given it takes the global one, which may still be null at this point;
// EmitirPg_Oper_MDFe and ImpEvento look again before using it. The tables must exist before
// ConfiguraDetalhes, which dereferences them.
TfDmPg_Oper_MDFe::TfDmPg_Oper_MDFe(TfDmMDFe* mdfe) : mdfe_(mdfe ? mdfe : fDmMDFe)
{
    FDMemTablePg_Oper_MDFe = NovaTabela("FDMemTablePg_Oper_MDFe");
    FDMemTablePg_Oper_InfPag = NovaTabela("FDMemTablePg_Oper_InfPag");
    FDMemTablePg_Oper_Comp = NovaTabela("FDMemTablePg_Oper_Comp");
    FDMemTablePg_Oper_InfPrazo = NovaTabela("FDMemTablePg_Oper_InfPrazo");
    FDMemTablePg_Oper_MDFe_XML = NovaTabela("FDMemTablePg_Oper_MDFe_XML");
    ConfiguraDetalhes();
    if (!fDmPg_Oper_MDFe)
        fDmPg_Oper_MDFe = this;
}

TfDmPg_Oper_MDFe::~TfDmPg_Oper_MDFe()
{
    // A second instance being destroyed must not clear the pointer to the first.
    if (fDmPg_Oper_MDFe == this)
        fDmPg_Oper_MDFe = nullptr;
}

void TfDmPg_Oper_MDFe::ConfiguraDetalhes()
{
    // The links are made once. Each detail load calls this again, and without the test every load
    // would add the same links a second time.
    if (!FDMemTablePg_Oper_MDFe->details().empty())
        return;
    Liga(*FDMemTablePg_Oper_MDFe, FDMemTablePg_Oper_InfPag, "PG_OPER_MDFE_ID");
    Liga(*FDMemTablePg_Oper_MDFe, FDMemTablePg_Oper_MDFe_XML, "PG_OPER_MDFE_ID");
    Liga(*FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_Comp, "PG_OPER_INFPAG_ID");
    Liga(*FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_InfPrazo, "PG_OPER_INFPAG_ID");
}

// Fills the list of payment events; company 0 stands for the selected one. On failure the user is
// told and the list stays closed or as the request left it.
bool TfDmPg_Oper_MDFe::ConsultarPg_Oper_MDFe(int AEmp_Cod)
{
    FDMemTableDados->close();
    FDMemTableDados->clearFields();
    const bool ok = Executar_Requisicao("TfSMPg_Oper_MDFe", "Pg_Oper_MDFe", FDMemTableDados.get(),
                                        std::to_string(AEmp_Cod == 0 ? EmpresaId : AEmp_Cod), nullptr, roGet_Edicao,
                                        false);
    if (!ok) {
        Caixa(kSemDados, TTipoMensagem::Erro);
        return false;
    }
    DescartaLinhaVazia(*FDMemTableDados);
    PosicionaAposCarga(*FDMemTableDados);   // the list stays on its record
    return true;
}

// Loads one event with its groups into the linked tables. Incluir passes id 0 before starting a
// new record. The fields of all five tables are cleared first, so that nothing of the previously
// loaded record remains.
bool TfDmPg_Oper_MDFe::ConsultarPg_Oper_MDFe_Detalhes(int id)
{
    for (auto& t : {FDMemTablePg_Oper_MDFe, FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_Comp,
                    FDMemTablePg_Oper_InfPrazo, FDMemTablePg_Oper_MDFe_XML})
        t->clearFields();
    ConfiguraDetalhes();
    const bool ok = Executar_Requisicao("TfSMPg_Oper_MDFe", "Pg_Oper_MDFe_Detalhes", FDMemTablePg_Oper_MDFe.get(), id,
                                        nullptr, roGet, true);
    if (!ok) {
        Caixa(kSemDados, TTipoMensagem::Erro);
        return false;
    }
    if (FDMemTablePg_Oper_MDFe->active())
        FDMemTablePg_Oper_MDFe->first();
    // A count of one is the only case that can be the placeholder, so tables with two or more rows
    // are not touched.
    for (auto& t : {FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_MDFe_XML})
        if (t->active() && t->recordCount() == 1)   // the empty row of a group without rows
            DescartaLinhaVazia(*t);
    return true;
}

void TfDmPg_Oper_MDFe::LimparDados()
{
    for (auto& t : {FDMemTablePg_Oper_MDFe, FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_Comp,
                    FDMemTablePg_Oper_InfPrazo, FDMemTablePg_Oper_MDFe_XML})
        Limpar_MemTable(t.get());
}

void TfDmPg_Oper_MDFe::Incluir()
{
    try {
        ConsultarPg_Oper_MDFe_Detalhes(0);
        DbState = dbsIncluindo;
        Dataset& e = *FDMemTablePg_Oper_MDFe;
        if (!e.active())
            e.open();
        // Whatever the load for id 0 brought is dropped, so that the new record is the only header
        // row.
        e.emptyDataset();
        e.append();
        e.fieldByName("PG_OPER_MDFE_ID").setInteger(0);
        e.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        e.post();
        // The post puts the row in the table with id 0 and its company; reopening it lets the form
        // fill in the rest, which Gravar posts.
        e.edit();
        for (auto& t : {FDMemTablePg_Oper_InfPag, FDMemTablePg_Oper_Comp, FDMemTablePg_Oper_InfPrazo})
            if (t->active())
                t->emptyDataset();
    } catch (const std::exception& e) {
        // The state goes back to dbsNenhum before the error is shown, so a later Gravar refuses to
        // save the half-started record.
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

void TfDmPg_Oper_MDFe::Modificar(int aid)
{
    ConsultarPg_Oper_MDFe_Detalhes(aid);
    // This state makes Gravar send an update, and makes the removal of a payment, component or
    // instalment reach the server at once.
    DbState = dbsEditando;
    for (auto& t : {FDMemTablePg_Oper_MDFe, FDMemTablePg_Oper_InfPag})
        if (t->active() && t->recordCount() > 0)
            t->edit();
}

void TfDmPg_Oper_MDFe::Cancelar()
{
    if (FDMemTablePg_Oper_MDFe->state() != platform::dataset::State::Browse)
        FDMemTablePg_Oper_MDFe->cancel();
    DbState = dbsNenhum;
}

// Saves the header's current row, and returns false when no insert or edit is under way. The state
// is reset only on success: after a refusal or an exception it still says insert or edit, so the
// user can correct the data and save again with the same verb.
bool TfDmPg_Oper_MDFe::Gravar()
{
    try {
        if (DbState != dbsIncluindo && DbState != dbsEditando)
            return false;
        // Open edits must be posted before the row is turned into JSON.
        for (auto& t : {FDMemTablePg_Oper_MDFe, FDMemTablePg_Oper_InfPag})
            if (t->state() != platform::dataset::State::Browse)
                t->post();
        const nlohmann::ordered_json corpo = platform::dataset::currentRowToJsonValue(*FDMemTablePg_Oper_MDFe);
        const bool ok = Executar_Requisicao("TfSMPg_Oper_MDFe", "Pg_Oper_MDFe", nullptr, 0, &corpo,
                                            DbState == dbsIncluindo ? roPost : roPut, false);
        if (ok)
            DbState = dbsNenhum;
        return ok;
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmPg_Oper_MDFe::Excluir(int aid)
{
    try {
        return Executar_Requisicao("TfSMPg_Oper_MDFe", "Pg_Oper_MDFe", nullptr, aid, nullptr, roDelete, true);
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

// Shared removal for the three payment tables. The server goes first: if its call throws, the
// local row stays and the result is false. While including, only the local row is removed, since
// the record has not been saved. A row that is not found locally still counts as success.
bool TfDmPg_Oper_MDFe::excluiPagamento(const std::string& metodo, Dataset& tabela, const char* chave, int id)
{
    try {
        if (DbState == dbsEditando)
            fClientModule->GetProxy("TfSMMDFe")->Chama(metodo, {std::to_string(id), std::to_string(EmpresaId)});
        if (tabela.active() && tabela.locate({chave}, {Value(int64_t{id})}))
            tabela.deleteRow();
        return true;
    } catch (const std::exception& e) {
        TrataErro(kErroInesperado, e);
        return false;
    }
}

bool TfDmPg_Oper_MDFe::Excluir_Pg_Oper_InfPag(int id)
{
    return excluiPagamento("Cancel_Pg_Oper_InfPag", *FDMemTablePg_Oper_InfPag, "PG_OPER_INFPAG_ID", id);
}
bool TfDmPg_Oper_MDFe::Excluir_Pg_Oper_Comp(int id)
{
    return excluiPagamento("Cancel_Pg_Oper_Comp", *FDMemTablePg_Oper_Comp, "PG_OPER_COMP_ID", id);
}
bool TfDmPg_Oper_MDFe::Excluir_Pg_Oper_InfPrazo(int id)
{
    return excluiPagamento("Cancel_Pg_Oper_InfPrazo", *FDMemTablePg_Oper_InfPrazo, "PG_OPER_INFPRAZO_ID", id);
}

// ---------------------------------------------------------------- the event

int TfDmPg_Oper_MDFe::ProximaSequencia(const std::string& chave)
{
    // Zero means no usable number, whether the key is empty, the call throws or the answer has
    // another type. The caller sends nothing in that case, so a failure here never becomes a
    // guessed sequence.
    if (chave.empty())
        return 0;
    try {
        const auto n = fClientModule->GetProxy("TfSMPg_Oper_MDFe")
                           ->Chama("Retorna_NumeroSequencial", {std::to_string(EmpresaId), chave});
        // The answer may come bare or wrapped in an array: 3 and [3] both give 3, and a string
        // goes through ParaInt. An empty array is neither number nor string and gives 0.
        const auto& v = n.is_array() && !n.empty() ? n[0] : n;
        return v.is_number_integer() ? v.get<int>() : v.is_string() ? ParaInt(v.get<std::string>()) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Appends one event to the component's list from the current header row and its payments. The
// caller must have cleared the list and loaded the record. Returns false, adding nothing, when
// there is no company.
bool TfDmPg_Oper_MDFe::MontaEvento(TFiscMDFe& f, TFontesCTe& fontes, int nSeqEvento)
{
    Dataset* emp = fontes.Empresa();
    if (!emp)
        return false;
    Dataset& e = *FDMemTablePg_Oper_MDFe;
    auto& ev = f.EventoMDFe().Evento.New().InfEvento;
    const auto amb = fontes.AmbienteConfigurado();
    // Production requires the exact configured text; a missing or different setting gives the test
    // environment.
    ev.tpAmbiente = amb && *amb == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
    ev.Chave = Txt(e, "CHAVE_ACESSO");
    ev.CNPJCPF = Trim(SoNumeros(Txt(*emp, "CNPJ")));
    ev.DataEvento = fontes.Agora();
    ev.TpEvento = TdfeTpEvento::tePagamentoOperacao;
    ev.nSeqEvento = nSeqEvento;
    ev.SetcOrgao(ParaInt(Txt(*emp, "E_COD_UF")));
    ev.DetEvento.nProt = Txt(e, "PROTOCOLO");
    ev.DetEvento.infViagens.qtdViagens = static_cast<int>(Int(e, "QTD_VIAGENS"));
    ev.DetEvento.infViagens.nroViagem = static_cast<int>(Int(e, "NRO_VIAGEM"));
    auto& pags = ev.DetEvento.infPag;
    pags.Clear();
    // Each payment group with only its own components and instalments.
    ParaCada(*FDMemTablePg_Oper_InfPag, [&](Dataset& pg) {
        auto& p = pags.New();
        // "J" takes the CNPJ column; any other person type, even an empty one, takes the CPF.
        p.CNPJCPF = SoNumeros(Txt(pg, Txt(pg, "TIPO_PESSOA") == "J" ? "CNPJ" : "CPF"));
        p.xNome = RetiraAcentos(Txt(pg, "NOME"));
        p.vContrato = Moeda(pg, "VAL_CONTRATO");
        p.infBanc.CNPJIPEF = SoNumeros(Txt(pg, "CNPJ_IPEF"));
        // Bank and branch are filled only when no IPEF CNPJ is given, so the two ways of
        // identifying the payee's account never go together.
        if (p.infBanc.CNPJIPEF.empty()) {
            p.infBanc.codBanco = Txt(pg, "COD_BANCO");
            p.infBanc.codAgencia = Txt(pg, "COD_AGENCIA");
        }
        // IND_PAG holds the id of a combo item, not the code itself; the code is the item's
        // CTE_LEGENDA. An id of 0 or an unknown item leaves the payment as cash, while a legend
        // "1" turns it into instalments.
        p.indPag = TIndPag::ipVista;
        const int ind = static_cast<int>(Int(pg, "IND_PAG"));
        if (Dataset* item = ind > 0 ? fontes.ItemCombo(ind) : nullptr)
            if (CodigoNumerico(Txt(*item, "CTE_LEGENDA")) == 1)   // a legend that is no number fails the send
                p.indPag = TIndPag::ipPrazo;
        ParaCada(*FDMemTablePg_Oper_Comp, [&](Dataset& cp) {
            auto& k = p.Comp.New();
            const int tipo = static_cast<int>(Int(cp, "TIPO_COMP"));
            const Dataset* item = tipo > 0 ? fontes.ItemCombo(tipo) : nullptr;
            const std::string codigo = item ? Txt(*fontes.ItemCombo(tipo), "CTE_LEGENDA") : std::string();
            // The comparison is on text, leading zero included: "03" gives expenses, while a
            // missing item or any unlisted code falls to toll voucher.
            k.tpComp = codigo == "02"   ? TComp::tcImpostos
                       : codigo == "03" ? TComp::tcDespesas
                       : codigo == "99" ? TComp::tcOutros
                                        : TComp::tcValePedagio;
            k.vComp = Moeda(cp, "VALOR_COMP");
            k.xComp = Txt(cp, "DESC_COMP");
        });
        // Depends on indPag being settled above. Instalment rows left under a cash payment are not
        // sent.
        if (p.indPag == TIndPag::ipPrazo)
            ParaCada(*FDMemTablePg_Oper_InfPrazo, [&](Dataset& pz) {
                auto& k = p.infPrazo.New();
                k.nParcela = static_cast<int>(Int(pz, "NUM_PARCELA"));
                if (auto d = Data(pz, "DATA_VENC"))
                    k.dVenc = *d;
                k.vParcela = Moeda(pz, "VAL_PARCELA");
            });
    });
    return true;
}

// Runs the whole emission, from configuration and confirmation to storing and printing. Each check
// before the send ends the method without contacting the authority's event service.
void TfDmPg_Oper_MDFe::EmitirPg_Oper_MDFe(int id)
{
    if (!mdfe_)
        mdfe_ = fDmMDFe;
    if (!mdfe_) {
        TrataErro("Não foi possível carregar as configuracões do MDF-e");
        return;
    }
    TfDmMDFe& m = *mdfe_;
    if (!m.ConfigFISC_MDFe()) {
        TrataErro("Não foi possível carregar as configuracões do MDF-e");
        return;
    }
    if (!Pergunta("Deseja Transmitir o Evento de Pagamento MDF-e para a SEFAZ?"))
        return;
    try {
        auto& f = m.FiscMDFe();
        // The component is shared with the MDF-e module and may hold earlier documents. Emptying
        // both lists makes the new event the one at index 0, which is read back after the send.
        f.EventoMDFe().Evento.Clear();
        f.Manifestos().Clear();
        if (m.Fontes().Empresa()) {
            ConsultarPg_Oper_MDFe_Detalhes(id);
            // The sequence of this event for this manifest; without it nothing is sent.
            const int seq = ProximaSequencia(Txt(*FDMemTablePg_Oper_MDFe, "CHAVE_ACESSO"));
            if (seq <= 0) {
                Caixa("Não foi possível obter do servidor o número sequencial do evento. O evento não foi transmitido.",
                      TTipoMensagem::Erro);
                return;
            }
            MontaEvento(f, m.Fontes(), seq);
        }
        if (!m.LoadCertificado_MDFe())
            return;
        ExibeAvisoEspera("Transmitindo Evento de Pagamento");
        bool ok = false;
        // The lambda writes ok by reference and it is tested just below, so the call must not
        // return before the work has ended.
        ExecutaEmSegundoPlano([&] { ok = f.EnviarEvento(1); });
        ExibeAvisoEspera("");
        if (!ok)
            return;
        const auto ret = f.EventoMDFe().Evento.Items(0).RetInfEvento;
        // The component wrote the processed event to the events folder; the
        // server is told after, and a store it refused is said plainly.
        std::string motivo;
        TGravacoesPendentes pendentes;
        // From here the event exists at the authority, whatever the server answers. The callback
        // keeps the failure message for the box below; inside it, m is that message and not the
        // data module.
        const bool gravado = pendentes.Grava({"TfSMPg_Oper_MDFe", "Pg_Oper_MDFe_GravaXML_Encerrado",
                                              {std::to_string(EmpresaId), std::to_string(id)},
                                              {"E", ret.xMotivo, ret.XML},
                                              "O evento de pagamento do MDF-e foi registrado pela SEFAZ (chave " +
                                                  ret.chMDFe + ")"},
                                             [&](const std::string& m) {
                                                 motivo = m;
                                                 return false;
                                             });
        Caixa("Evento de Pagamento de Transporte MDF-e registrado com sucesso\r\rChave de Acesso :" + ret.chMDFe + "\r" +
                  "Protocolo :" + ret.nProt,
              TTipoMensagem::Informacao);
        // Shown in addition to the success box, because the registration stands even when the
        // server store failed. The reason is appended only if one was received.
        if (!gravado)
            Caixa("O evento foi registrado pela SEFAZ, mas não foi possível gravá-lo no servidor. O XML do evento foi "
                  "guardado na pasta de eventos do programa e a gravação fica pendente, para ser feita de novo." +
                      (motivo.empty() ? std::string() : "\r\r" + motivo),
                  TTipoMensagem::Erro);
        f.EventoMDFe().Evento.Clear();
        f.Manifestos().Clear();
        // The list and the record are loaded again so that imprime, which reads the XML table,
        // finds the event just stored.
        ConsultarPg_Oper_MDFe(0);
        ConsultarPg_Oper_MDFe_Detalhes(id);
        imprime(id);
    } catch (const std::exception& e) {
        // An exception during the send skips the normal removal of the wait notice, so it is taken
        // down here before the error box.
        ExibeAvisoEspera("");
        TrataErro("Falha ao transmitir o Evento de Pagamento de Transporte MDF-e.", e);
    }
}

// Prints an event already stored. The record must be in the selected company's list; otherwise the
// method returns without a message.
void TfDmPg_Oper_MDFe::ImpEvento(int id)
{
    if (!mdfe_)
        mdfe_ = fDmMDFe;
    if (!mdfe_) {
        TrataErro("Não foi possível carregar as configuracões do MDF-e");
        return;
    }
    TfDmMDFe& m = *mdfe_;
    if (!m.ConfigFISC_MDFe()) {
        TrataErro("Não foi possível carregar as configuracões do MDF-e");
        return;
    }
    try {
        ConsultarPg_Oper_MDFe(0);
        m.FiscMDFe().EventoMDFe().Evento.Clear();
        m.FiscMDFe().Manifestos().Clear();
        if (!FDMemTableDados->active() || !FDMemTableDados->locate({"PG_OPER_MDFE_ID"}, {Value(int64_t{id})}))
            return;
        ConsultarPg_Oper_MDFe_Detalhes(id);
        imprime(id);
    } catch (...) {
        // Printing ends silently.
    }
}

// The event with the manifest it belongs to, from their stored XML.
void TfDmPg_Oper_MDFe::imprime(int)
{
    // Ignores its id argument and works on the record already loaded, so
    // ConsultarPg_Oper_MDFe_Detalhes must run first, and mdfe_ must be set. The manifest is found
    // by access key in the MDF-e module's own list, which this call reloads.
    TfDmMDFe& m = *mdfe_;
    const std::string chave = Txt(*FDMemTablePg_Oper_MDFe, "CHAVE_ACESSO");
    m.ConsultarMDFe(0, 0, 0, 0);
    Dataset& l = *m.FDMemTableDados;
    if (!l.active() || !l.locate({"CHAVE_ACESSO"}, {Value(chave)}))
        return;
    // Used here to load the manifest's stored record into FDMemTableDAMDFe, where NUMERO and
    // ARQ_XML are read next. A NUMERO of 0 or less ends the print.
    m.ImprimeDamdfe(static_cast<int>(Int(l, "MANIFESTO_ID")), false);
    Dataset& x = *FDMemTablePg_Oper_MDFe_XML;
    if (Int(*m.FDMemTableDAMDFe, "NUMERO") <= 0 || !x.active() || x.recordCount() == 0)
        return;
    // With several stored XML rows the last one is printed: of three, the third.
    x.last();
    m.FiscMDFe().Manifestos().LoadFromString(Txt(*m.FDMemTableDAMDFe, "ARQ_XML"));
    m.FiscMDFe().EventoMDFe().LerXMLFromString(Txt(x, "ARQ_XML"));
    m.FiscMDFe().ImprimirEvento();
}

} // namespace trandor::client
