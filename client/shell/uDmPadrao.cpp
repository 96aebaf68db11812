/*
 * Turns a server class, a resource and a key into one HTTP request, sends it and loads the answer
 * into a dataset. The public Executar_Requisicao overloads build the address with MontaRequisicao
 * and hand over to executa, which probes the server, sends, tells the user of a failure and
 * records the outcome in the Ultimo/Ultima fields. GravaLinhaAtual builds the save of a record on
 * top of that and then runs the detail deletes that were waiting for it. Callers read the outcome
 * fields before the next request, because executa resets them at its start.
 */
#include "client/shell/uDmPadrao.h"

#include <stdexcept>

#include "client/shell/uClientModule.h"
#include "client/shell/uForPrincipal.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uMensagens.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

namespace {
// One flag for all data modules: the request that ended last, in whichever module, decides its
// value.
bool g_falhaAvisada = false;
} // namespace

bool FalhaJaAvisada() { return g_falhaAvisada; }

TfDmPadrao* fDmPadrao = nullptr;

namespace {
std::function<void()> g_aoRecusarConta;

std::string base2(std::string_view base, std::string_view sm, std::string_view col)
{
    // Nothing is put between base and class, so the base must end with its own separator.
    return std::string(base) + std::string(sm) + "/" + std::string(col);
}

bool vazioAposTrim(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}
} // namespace

void SetAoRecusarConta(std::function<void()> acao)
{
    g_aoRecusarConta = std::move(acao);
}

TRequisicaoRest MontaRequisicao(std::string_view base, std::string_view sm, std::string_view col,
                                std::string_view ACampo, TRest_Opcoes op, bool TemCodEmp, int empresa)
{
    const std::string b = base2(base, sm, col);
    const std::string emp = std::to_string(empresa);
    // Escaped so that a key with a slash or a blank stays one path segment.
    const std::string key = EscapaSegmento(ACampo);
    switch (op) {
    case roGet:
        // A read with a blank key asks for the whole collection, even when TemCodEmp is set. With
        // company 3 and key 15 the path ends in /3/15, without TemCodEmp in /15.
        if (vazioAposTrim(ACampo))
            return {"GET", b, false};
        return {"GET", TemCodEmp ? b + "/" + emp + "/" + key : b + "/" + key, false};
    case roGet_Inclusao: return {"GET", b + "/0", false};
    case roGet_Edicao: return {"GET", b + "/" + key, false};
    case roGetDataSet: return {"GET", b, false};
    // The last segment is fixed and ACampo is not used: the record is identified by the row in the
    // body.
    case roPut: return {"PUT", b + "/1", true};
    case roPost: return {"POST", b, true};
    case roDelete: return {"DELETE", TemCodEmp ? b + "/" + emp + "/" + key : b + "/" + key, false};
    }
    // Reached only by a value outside the cases above. The address is built before executa is
    // entered, so this exception goes to the caller and not to executa's error box.
    throw std::invalid_argument("operação REST desconhecida");
}

TRequisicaoRest MontaRequisicao(std::string_view base, std::string_view sm, std::string_view col, int AID,
                                TRest_Opcoes op, bool TemCodEmp, int empresa)
{
    const std::string b = base2(base, sm, col);
    // A numeric key below 1 means the whole collection here, so 0 adds no segment, whereas the
    // text "0" given to the other overload adds /0. Other operations keep the number as it is.
    if (op == roGet && AID < 1)
        return {"GET", b, false};
    return MontaRequisicao(base, sm, col, std::to_string(AID), op, TemCodEmp, empresa);
}

int RetornaIdGerado(std::string_view resposta)
{
    try {
        auto j = nlohmann::json::parse(resposta);
        if (!j.is_array())
            return 0;
        int id = 0;
        for (const auto& el : j) {
            if (!el.is_object())
                continue;
            for (const char* k : {"CONHECIMENTO_ID", "CONHECIMENTO_OS_ID", "COMP_ENTREGA_ID", "MANIFESTO_ID",
                                  "AVERBACAO_ID"}) {
                auto it = el.find(k);
                if (it == el.end())
                    continue;
                // A null key leaves the id found so far, yet still ends the search in this object.
                // [{"CONHECIMENTO_ID":5},{"MANIFESTO_ID":"8"}] gives 8;
                // [{"CONHECIMENTO_ID":null,"MANIFESTO_ID":8}] gives 0.
                if (!it->is_null()) {
                    if (it->is_number_integer())
                        id = it->get<int>();
                    else if (it->is_string())
                        id = TextoParaInteiro(it->get<std::string>(), 0);
                    else
                        id = 0;
                }
                break;
            }
        }
        return id;
    } catch (...) {
        // An answer that is not valid JSON counts as one without a key, so a completed save does
        // not fail over it.
        return 0;
    }
}

TfDmPadrao::TfDmPadrao()
{
    FDMemTableDados = NovaTabela("FDMemTableDados");
}

TfDmPadrao::~TfDmPadrao() = default;

std::shared_ptr<Dataset> TfDmPadrao::NovaTabela(const std::string& nome)
{
    auto t = std::make_shared<Dataset>(nome);
    // Registered in tabelas_, so that DesabilitaControles and HabilitaControles reach the table; a
    // table made another way is not visited by them.
    tabelas_.push_back(t);
    return t;
}

bool TfDmPadrao::Logado() const
{
    return client::Logado();
}

bool TfDmPadrao::Selecionada() const
{
    return client::Selecionada();
}

bool TfDmPadrao::TestaServidor(const std::string& AHost, int APort)
{
    try {
        return TestaConexaoTCP(AHost, APort, 2000);
    } catch (...) {
        return false;
    }
}

void TfDmPadrao::Limpar_MemTable(Dataset* AMemTable)
{
    // A null, closed or already empty table is left alone.
    if (AMemTable && AMemTable->active() && AMemTable->recordCount() > 0)
        AMemTable->emptyDataset();
}

bool TfDmPadrao::DesabilitaControles()
{
    try {
        for (auto& t : tabelas_)
            t->disableControls();
        return true;
    } catch (...) {
        return false;
    }
}

bool TfDmPadrao::HabilitaControles()
{
    try {
        for (auto& t : tabelas_)
            if (t->controlsDisabled())
                t->enableControls();
        return true;
    } catch (...) {
        return false;
    }
}

// An area that does not override one of these operations gets the exception when it is called;
// Gravar alone answers false instead.
void TfDmPadrao::Cancelar() { throw std::logic_error("Abstract Error"); }
void TfDmPadrao::Carregar() { throw std::logic_error("Abstract Error"); }
void TfDmPadrao::Incluir() { throw std::logic_error("Abstract Error"); }
void TfDmPadrao::Modificar(int) { throw std::logic_error("Abstract Error"); }
bool TfDmPadrao::Excluir(int) { throw std::logic_error("Abstract Error"); }
bool TfDmPadrao::Gravar() { return false; }
bool TfDmPadrao::Localiza(int) { throw std::logic_error("Abstract Error"); }
bool TfDmPadrao::LocalizaF(const std::string&, const std::string&) { throw std::logic_error("Abstract Error"); }

bool TfDmPadrao::Executar_Requisicao(const std::string& AServerMethod, const std::string& AColecao,
                                     Dataset* ADataset, const std::string& ACampo,
                                     const nlohmann::ordered_json* AJsonObject, TRest_Opcoes op, bool TemCodEmp)
{
    // This overload leaves Id_Retorno as it was, even for a write; only the one with a numeric key
    // reads the new key from the answer.
    return executa(MontaRequisicao(URLServidor, AServerMethod, AColecao, ACampo, op, TemCodEmp, EmpresaId),
                   ADataset, AJsonObject, op, false);
}

bool TfDmPadrao::Executar_Requisicao(const std::string& AServerMethod, const std::string& AColecao,
                                     Dataset* ADataset, int AID, const nlohmann::ordered_json* AJsonObject,
                                     TRest_Opcoes op, bool TemCodEmp)
{
    return executa(MontaRequisicao(URLServidor, AServerMethod, AColecao, AID, op, TemCodEmp, EmpresaId),
                   ADataset, AJsonObject, op, op == roPut || op == roPost);
}

bool TfDmPadrao::executa(const TRequisicaoRest& rq, Dataset* ADataset, const nlohmann::ordered_json* corpo,
                         TRest_Opcoes op, bool lerId)
{
    // What the screens read through FalhaJaAvisada once this request ends.
    struct Avisada {
        TfDmPadrao& dm;
        // Runs on each way out of executa, early returns included, so FalhaJaAvisada matches the
        // final value of UltimaFalhaAvisada.
        ~Avisada() { g_falhaAvisada = dm.UltimaFalhaAvisada; }
    } avisada{*this};
    // Reset before anything can fail, so a request that gets no answer does not show the status or
    // body of the one before.
    UltimoStatus = 0;
    UltimaResposta.clear();
    UltimaFalhaAvisada = false;
    UltimaRecusaConfiguracao = false;
    UltimoConflito = false;
    const int porta = TextoParaInteiro(PortaServidor, 0);
    // A server that answered a moment ago is not probed again: the request
    // goes on the connection kept from that answer. Should it have gone
    // since, the request finds no one and the probe is made then.
    const bool sondado = !RespondeuHaPouco(HostServidor, porta);
    if (sondado && !TestaServidor(HostServidor, porta)) {
        AvisaIndisponivel(kMsgServidorInacessivel);
        UltimaFalhaAvisada = true;
        return false;
    }
    const bool leitura = op == roGet || op == roGet_Inclusao || op == roGet_Edicao || op == roGetDataSet;
    const char* textoFalha = leitura ? kMsgNenhumRegistro : kMsgFalhaGravacaoServidor;
    // Only roGet freezes the tables of the whole module. Each exit from here on has to call
    // HabilitaControles for roGet, or the screens stay frozen.
    if (op == roGet && !DesabilitaControles())
        return false;
    try {
        // Written compactly with non-ASCII characters escaped, so the body is plain ASCII. A PUT
        // or POST without an object sends "{}".
        std::string texto = rq.comCorpo && corpo ? corpo->dump(-1, ' ', true) : std::string();
        if (rq.comCorpo && !corpo)
            texto = "{}";
        TRespostaRest r = EnviaRequisicaoNaVez(rq.verbo, rq.url, texto, RestUsuario, RestSenha, 25000);
        // No answer because of the connection's settings (the server's
        // certificate, the other protocol): said once with where to mend it.
        if (const std::string config = r.status == 0 ? RecusaDaConfiguracao(r, HostServidor, porta) : std::string();
            !config.empty()) {
            if (op == roGet)
                HabilitaControles();
            Mensagem(config, TTipoMensagem::Aviso, mbOK);
            UltimaFalhaAvisada = true;
            UltimaRecusaConfiguracao = true;
            if (g_aoRecusarConta)
                g_aoRecusarConta();
            return false;
        }
        // If the probe was skipped above, it is made now to tell an outage from another failure. A
        // status 0 with the server still reachable is not handled here and goes on to the checks
        // below.
        if (r.status == 0 && (r.semConexao || (!sondado && !TestaServidor(HostServidor, porta)))) {
            if (op == roGet)
                HabilitaControles();
            AvisaIndisponivel(kMsgServidorInacessivel);
            UltimaFalhaAvisada = true;
            return false;
        }
        UltimoStatus = r.status;
        UltimaResposta = r.corpo;
        // A refused account is handled alike for reads and writes. The user is told first and the
        // registered action runs last, since it may open a form.
        if (r.status == 401) {
            MensagemErro(kMsgContaRecusada);
            UltimaFalhaAvisada = true;
            UltimaRecusaConfiguracao = true;
            if (op == roGet)
                HabilitaControles();
            if (g_aoRecusarConta)
                g_aoRecusarConta();
            return false;
        }
        // A write the server refused for the user's data: its own words, once.
        if (!leitura) {
            if (r.erro.empty() && r.status == 409) {
                UltimoConflito = true;
                UltimaFalhaAvisada = true;
                // During GravaLinhaAtual the box is held back, because that method asks its own
                // question about the conflict. UltimaFalhaAvisada is set either way, so callers
                // add no box.
                if (!tratarConflito_)
                    Mensagem(TextoDaRecusa(r, 409).empty() ? std::string(kMsgRegistroAlteradoCliente)
                                                            : TextoDaRecusa(r, 409),
                             TTipoMensagem::Erro, mbOK);
                return false;
            }
            // An empty text means that this kind of refusal does not apply, and the next check is
            // tried.
            if (const std::string recusa = TextoDaRecusa(r, 404); !recusa.empty()) {
                Mensagem(recusa, TTipoMensagem::Erro, mbOK);
                UltimaFalhaAvisada = true;
                return false;
            }
            if (const std::string recusa = TextoDaRecusa(r); !recusa.empty()) {
                Mensagem(recusa, TTipoMensagem::Erro, mbOK);
                UltimaFalhaAvisada = true;
                return false;
            }
        }
        // Thrown to reach the catch block below, which restores the controls and shows the one
        // error box.
        if (!r.ok())
            throw std::runtime_error(MensagemDoServidor(r));
        if (leitura) {
            auto j = nlohmann::ordered_json::parse(r.corpo);
            if (!j.is_array())
                throw std::runtime_error("A resposta do servidor não é uma lista de registros");
            if (ADataset) {
                // The target may be a caller's own table that DesabilitaControles did not reach,
                // so it gets its own pair of calls. It is enabled again also when the loading
                // throws, before the error goes on.
                ADataset->disableControls();
                try {
                    platform::dataset::fromJsonValue(*ADataset, j);
                } catch (...) {
                    ADataset->enableControls();
                    throw;
                }
                ADataset->enableControls();
            }
        }
        if (lerId)
            Id_Retorno = RetornaIdGerado(r.corpo);
    } catch (...) {
        // The controls come back before the error box, so the screen behind it is live again.
        if (op == roGet)
            HabilitaControles();
        TrataErro(textoFalha, std::current_exception());
        UltimaFalhaAvisada = true;
        return false;
    }
    if (op == roGet)
        HabilitaControles();
    return true;
}

bool TfDmPadrao::GravaLinhaAtual(const std::string& AServerMethod, const std::string& AColecao, Dataset& tabela)
{
    // Reset here as well, because the return just below happens without a request and would
    // otherwise leave the flag of an earlier failure.
    UltimaFalhaAvisada = false;
    if (!DB_Incluindo() && !DB_Editando())
        return false;
    nlohmann::ordered_json corpo;
    try {
        corpo = platform::dataset::currentRowToJsonValue(tabela);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        UltimaFalhaAvisada = true;
        return false;
    }
    // Including sends POST and editing sends PUT; the check above has ruled out the other states.
    TRest_Opcoes op = DB_Incluindo() ? roPost : roPut;
    RecarregarAposConflito = false;
    // A refused save leaves the row being edited as the user left it.
    tratarConflito_ = true;
    // The key 0 is not used by POST or PUT. It selects the numeric overload, which stores the key
    // from the answer in Id_Retorno. tratarConflito_ is up only around this call, so other
    // requests show their own conflict box.
    const bool gravou = Executar_Requisicao(AServerMethod, AColecao, nullptr, 0, &corpo, op, false);
    tratarConflito_ = false;
    if (!gravou) {
        // Only the answer is recorded here, with No as the default button; the reload is left to
        // the screen.
        if (UltimoConflito)
            RecarregarAposConflito =
                MensagemConfirmacao(std::string(kMsgRegistroAlteradoCliente) +
                                        "\n\nDeseja recarregar o registro? O que foi digitado será descartado.",
                                    mbSim | mbNao, 0, mrNo) == mrYes;
        // DbState and the pending deletes are untouched, so the user can correct the row and save
        // again.
        return false;
    }
    try {
        // The server counted this save: the row now holds the version it stored.
        if (op == roPut)
            if (auto* v = tabela.findField("VERSAO_REGISTRO"); v && corpo.contains("VERSAO_REGISTRO")) {
                // A screen that posted its row before the save left it browsing.
                const bool editando = tabela.state() == platform::dataset::State::Insert ||
                                      tabela.state() == platform::dataset::State::Edit;
                // A row in browse state is put into edit for this one change and posted at once; a
                // row still open is posted below.
                if (!editando)
                    tabela.edit();
                v->setInteger(v->asInteger() + 1);
                if (!editando)
                    tabela.post();
            }
        if (tabela.state() == platform::dataset::State::Insert || tabela.state() == platform::dataset::State::Edit)
            tabela.post();
    } catch (...) {
        // The server already holds the record, so an error in the local row is shown but the save
        // still counts as done and goes on.
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    DbState = dbsNenhum;
    // The record is stored; the details the user deleted go now. A delete
    // that fails was named to the user: the record itself stays saved.
    ExecutaExclusoesPendentes();
    return true;
}

void TfDmPadrao::AgendaExclusao(TExclusaoPendente e)
{
    exclusoes_.push_back(std::move(e));
}

bool TfDmPadrao::ExecutaExclusoesPendentes()
{
    // The list is taken out and emptied before the first call, so each delete is tried once; one
    // that fails is not repeated at the next save.
    auto pendentes = std::move(exclusoes_);
    exclusoes_.clear();
    bool ok = true;
    for (const auto& e : pendentes) {
        try {
            TProxyServidor(e.classe).Chama(e.metodo, e.argumentos);
        } catch (const TErroServidor& x) {
            // With a status from 400 to 499 the box shows the server's reason; with others, such
            // as 500, it shows the general text and the key of the detail row. The loop then goes
            // on to the next delete.
            ok = false;
            // Refused with its reason (a paid instalment, say): the reason is the box.
            MensagemErro(x.status >= 400 && x.status < 500 ? MotivoDaRecusa(x)
                                                           : "Não foi possível excluir dados do registro: " +
                                                                 std::to_string(e.id));
        } catch (...) {
            ok = false;
            MensagemErro("Não foi possível excluir dados do registro: " + std::to_string(e.id));
        }
    }
    return ok;
}

void TfDmPadrao::Config_fForPrincipal()
{
    // The main window may not exist yet or any more; this and the two panel updates below then do
    // nothing.
    if (fForPrincipal)
        fForPrincipal->ConfiguraEstado();
}

void TfDmPadrao::AbasteceDados()
{
    // Operator and company have separate panels, 3 and 1, so each can also be refreshed on its
    // own.
    AbasteceDados_Opr();
    AbasteceDados_Emp();
}

void TfDmPadrao::AbasteceDados_Opr()
{
    if (fForPrincipal)
        fForPrincipal->Painel(3, TextoOperadorLogado());
}

void TfDmPadrao::AbasteceDados_Emp()
{
    if (fForPrincipal)
        fForPrincipal->Painel(1, TextoEmpresaSelecionada());
}

} // namespace trandor::client
