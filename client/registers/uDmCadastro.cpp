/*
 * Loads, edits, saves and deletes the rows of a register as its declaration describes, with one
 * shared module per stem. A load fills a table, drops the blank row, restores the decimal columns
 * and runs the declaration's hook. Incluir and Modificar then put the row in edit state and set
 * DbState, which Cancelar and ExcluirDetalhe read to decide what to undo or postpone. Two-table
 * registers fetch the open row separately, while in the others the list and the open row share one
 * table, so reloading the list replaces the open row too.
 */
#include "client/registers/uDmCadastro.h"

#include "client/registers/uCarregaLista.h"

#include "client/framework/uControlBase.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uRegistroAtual.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

namespace trandor::client {

namespace pd = platform::dataset;

namespace {
constexpr const char* kMsgCarga = "Não foi possível carregar os dados da empresa.";

std::map<std::string, TfDmCadastro*>& modulos()
{
    // Built on the first call, so a module may be requested while other static objects are still
    // being constructed.
    static std::map<std::string, TfDmCadastro*> m;
    return m;
}

bool emEdicao(const Dataset& t) { return t.state() == pd::State::Insert || t.state() == pd::State::Edit; }
} // namespace


// Has to follow each load, because the answer decides the column types again. Two-table registers
// need it on both tables, as the list and the open row arrive in separate answers.
void TfDmCadastro::corrigeTipos()
{
    for (const auto& c : Decl.Decimais) ForcaDecimal(*FDMemTable, c);
    if (Decl.DuasTabelas)
        for (const auto& c : Decl.Decimais) ForcaDecimal(*FDMemTableDados, c);
    for (const auto& d : Decl.Detalhes)
        for (const auto& c : d.decimais) ForcaDecimal(*detalhes_[d.nome], c);
}

bool RespostaBooleana(const nlohmann::json& r)
{
    // The type is tested before get, which throws on a mismatch. The number 1, "True" and null all
    // give false.
    return r.is_boolean() ? r.get<bool>() : (r.is_string() && r.get<std::string>() == "true");
}

TfDmCadastro& DmCadastro(const TDeclCadastro& decl)
{
    // The reference is to the map slot itself, so the assignment below registers the module. A
    // later call with the same stem returns the first module, whatever declaration it passes.
    auto& m = modulos()[decl.Stem];
    if (!m) m = new TfDmCadastro(decl);
    return *m;
}

TfDmCadastro* DmCadastroExistente(const std::string& stem)
{
    // Uses find because operator[] would add a null entry for a stem that has no module yet.
    auto it = modulos().find(stem);
    return it == modulos().end() ? nullptr : it->second;
}

// Decl is kept as a reference, so the declaration must outlive the module. The tables are all made
// before ConfiguraDetalhes links them, which lets a nested detail be declared ahead of its master.
TfDmCadastro::TfDmCadastro(const TDeclCadastro& decl) : Decl(decl)
{
    FDMemTable = NovaTabela("FDMemTable" + decl.Stem);
    for (const auto& d : decl.Detalhes) detalhes_[d.nome] = NovaTabela("FDMemTable" + d.nome);
    ConfiguraDetalhes();
}

TfDmCadastro::~TfDmCadastro()
{
    auto it = modulos().find(Decl.Stem);
    // A module constructed directly may share a stem with the registered one, or have no entry; it
    // must not remove another module's entry.
    if (it != modulos().end() && it->second == this) modulos().erase(it);
}

Dataset* TfDmCadastro::Detalhe(const std::string& nome) const
{
    auto it = detalhes_.find(nome);
    return it == detalhes_.end() ? nullptr : it->second.get();
}

void TfDmCadastro::ConfiguraDetalhes()
{
    if (!FDMemTable->details().empty()) return;   // linked once; the link survives every load
    for (const auto& d : Decl.Detalhes) {
        // A mestre must name a declared detail: operator[] would otherwise create a null table
        // that the next line dereferences.
        auto& mestre = d.mestre.empty() ? FDMemTable : detalhes_[d.mestre];
        mestre->addDetail(d.nome, detalhes_[d.nome], {{d.chaveMestre, d.chaveDetalhe}});
    }
}

// A refused request shows a message and gives false; an exception gives false without one.
bool TfDmCadastro::Consultar(int AEmp_Cod)
{
    try {
        // The whole list now: a load of the list screen under way is dropped.
        if (carregaLista_) carregaLista_->Abandona();
        auto& t = Lista();
        // In a single-table register the details came nested in the list rows and go with them. In
        // a two-table register they belong to the open row, which a list load leaves alone.
        if (!Decl.DuasTabelas)
            for (auto& [n, d] : detalhes_) d->clearFields();
        t.clearFields();
        const int emp = AEmp_Cod > 0 ? AEmp_Cod : EmpresaId;
        // The fixed argument wins over the company. With working company 3, Consultar(0) sends 3
        // for a register kept per company and 0 for another, while an ArgumentoLista of "0" is
        // sent as that text in either case.
        const bool ok = !Decl.ArgumentoLista.empty()
                            ? Executar_Requisicao(Decl.Classe, Decl.Recurso, &t, Decl.ArgumentoLista, nullptr, roGet, false)
                            : Executar_Requisicao(Decl.Classe, Decl.Recurso, &t, Decl.PorEmpresa ? emp : 0, nullptr,
                                                  roGet, false);
        if (!ok) {
            Mensagem(kMsgCarga, TTipoMensagem::Erro, mbOK);
            return false;
        }
        DescartaLinhaVazia(t);
        aposCarregar();
        PosicionaAposCarga(t);   // the list stays on its record
        return true;
    } catch (...) {
        return false;
    }
}

void TfDmCadastro::aposCarregar()
{
    // Types come first, so the hook already sees decimal columns.
    corrigeTipos();
    if (Decl.AposConsultar) Decl.AposConsultar(*this);
}

std::string TfDmCadastro::urlLista(int AEmp_Cod) const
{
    // Chooses the argument by the same rules as Consultar; the two must change together, or the
    // gradual load would show another list than the full one.
    const int emp = AEmp_Cod > 0 ? AEmp_Cod : EmpresaId;
    return (!Decl.ArgumentoLista.empty()
                ? MontaRequisicao(URLServidor, Decl.Classe, Decl.Recurso, Decl.ArgumentoLista, roGet, false, EmpresaId)
                : MontaRequisicao(URLServidor, Decl.Classe, Decl.Recurso, Decl.PorEmpresa ? emp : 0, roGet, false,
                                  EmpresaId))
        .url;
}

TCarregaLista& TfDmCadastro::CarregaLista()
{
    // Made on first use; elsewhere a null pointer means that no gradual load was ever started.
    if (!carregaLista_) carregaLista_ = std::make_unique<TCarregaLista>(FDMemTableDados, Decl.Grade.Chave);
    return *carregaLista_;
}

bool TfDmCadastro::ListaIncompleta() const { return carregaLista_ && carregaLista_->Carregando(); }

bool TfDmCadastro::ConsultarAosPoucos(int AEmp_Cod)
{
    // A list whose rows carry their details is the open row's table too: it loads whole.
    if (!Decl.DuasTabelas) return Consultar(AEmp_Cod);
    try {
        CarregaLista().Inicia(urlLista(AEmp_Cod));
        // Corrects the first page; AplicaListaCompleta repeats the step when the whole list
        // replaces it. True here does not mean that the list is complete.
        aposCarregar();
        return true;
    } catch (const std::exception& e) {
        TrataErro(kMsgCarga, e);
        return false;
    }
}

bool TfDmCadastro::AplicaListaCompleta()
{
    if (!carregaLista_ || !carregaLista_->Aplica()) return false;
    aposCarregar();
    return true;
}

bool TfDmCadastro::Consultar_Detalhes(int AID)
{
    for (auto& [n, d] : detalhes_) d->clearFields();
    FDMemTable->clearFields();
    // Keys below 1 are sent as "0", which is how Incluir asks for the columns of a new row.
    const std::string id = std::to_string(AID < 1 ? 0 : AID);
    const bool ok = Decl.DetalhesComEmpresa
                        ? Executar_Requisicao(Decl.Classe, Decl.Recurso + "_Detalhes", FDMemTable.get(), id, nullptr,
                                              roGet, true)
                        : Executar_Requisicao(Decl.Classe, Decl.Recurso + "_Detalhes", FDMemTable.get(), id, nullptr,
                                              roGet_Edicao, false);
    if (!ok) {
        Mensagem(kMsgCarga, TTipoMensagem::Erro, mbOK);
        return false;
    }
    DescartaLinhaVazia(*FDMemTable);
    corrigeTipos();
    return true;
}

void TfDmCadastro::Incluir()
{
    DescartaExclusoesPendentes();
    auto abre = [this] {
        auto& t = *FDMemTable;
        // Set before the append, so that Cancelar, called after a failure further down, still
        // removes the row with key 0.
        DbState = dbsIncluindo;
        t.append();
        t.fieldByName(Decl.Grade.Chave).setInteger(0);
        if (Decl.PorEmpresa)
            if (auto* f = t.findField("EMPRESAS_ID")) f->setInteger(EmpresaId);
        t.post();
        t.edit();
        // Must follow the post of the new row: with a stored row current, this loop would delete
        // that row's details.
        for (auto& [n, d] : detalhes_)
            if (d->active()) {
                // only the new row's details are visible: empty what the link shows
                while (!d->isEmpty()) {
                    d->first();
                    d->deleteRow();
                }
            }
    };
    if (!Decl.DuasTabelas) {
        // the list failed to load earlier: it is asked again, and a failure opens nothing
        if (!FDMemTable->active() && !Consultar(0)) return;
        abre();
        return;
    }
    try {
        if (!Consultar_Detalhes(0)) return;   // the failure was shown; nothing is opened
        abre();
    } catch (const std::exception& e) {
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

void TfDmCadastro::Modificar(int AID)
{
    // A record that could not be loaded (the server refused, or the row is
    // gone) is not opened: the state stays dbsNenhum and the user is told once.
    DescartaExclusoesPendentes();
    if (Decl.DuasTabelas && !Consultar_Detalhes(AID)) return;
    auto& t = *FDMemTable;
    // An AID below 1 accepts the current row. For AID 7 the table stays put if it is already on 7,
    // and otherwise searches for it.
    const bool achou = !t.isEmpty() && (AID < 1 || IdAtual() == AID || t.locate({Decl.Grade.Chave}, {int64_t{AID}}));
    if (!achou) {
        Mensagem(kMsgCarga, TTipoMensagem::Erro, mbOK);
        return;
    }
    DbState = dbsEditando;
    t.edit();
}

bool TfDmCadastro::Gravar()
{
    try {
        return GravaLinhaAtual(Decl.Classe, Decl.Recurso, *FDMemTable);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

bool TfDmCadastro::Excluir(int AID)
{
    try {
        // Removes the row on the server; the loaded tables are not touched.
        return Executar_Requisicao(Decl.Classe, Decl.Recurso, nullptr, AID, nullptr, roDelete, Decl.PorEmpresa);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        UltimaFalhaAvisada = true;
        return false;
    }
}

void TfDmCadastro::Cancelar()
{
    // Details deleted from a stored row stay on the server; a register whose
    // list holds the details reads them again (the next edit of a two-table
    // register loads its row anew).
    const bool recarrega = !ExclusoesPendentes().empty() && !Decl.DuasTabelas && DbState == dbsEditando;
    // Comes after recarrega is computed, since that test needs the pending deletions still in
    // place.
    DescartaExclusoesPendentes();
    auto& t = *FDMemTable;
    if (emEdicao(t)) t.cancel();
    if (DbState == dbsIncluindo && t.active() && t.findField(Decl.Grade.Chave)) {
        // the new row was posted to open it; dropping it leaves the table as loaded
        if (t.locate({Decl.Grade.Chave}, {int64_t{0}})) t.deleteRow();
    }
    DbState = dbsNenhum;
    if (recarrega) {
        // Read before the reload, which replaces the rows and loses the position.
        const int id = IdAtual();
        if (Consultar(0) && id > 0) t.locate({Decl.Grade.Chave}, {int64_t{id}});
    }
}

// A new row not yet saved also gives 0, the key Incluir assigns.
int TfDmCadastro::IdAtual() const
{
    auto& t = *FDMemTable;
    if (!t.active() || t.isEmpty()) return 0;
    auto* f = t.findField(Decl.Grade.Chave);
    return f ? static_cast<int>(f->asInteger()) : 0;
}

bool TfDmCadastro::Localiza(int AID)
{
    try {
        auto& t = *FDMemTable;
        if (Decl.DuasTabelas) {
            if (!t.active() || t.fieldCount() == 0) Consultar_Detalhes(AID);
        } else {
            // A single-table register reloads its list on each call, so the search runs on fresh
            // rows.
            Consultar(0);
        }
        if (!t.active() || t.isEmpty()) return false;
        return t.locate({Decl.Grade.Chave}, {int64_t{AID}});
    } catch (...) {
        return false;
    }
}

bool TfDmCadastro::LocalizaF(const std::string& AFieldName, const std::string& ADado)
{
    try {
        auto& l = Lista();
        // Single-table registers always reload. Two-table ones reload when nothing is loaded or
        // just the first page is there, since the value may lie beyond it.
        if (!l.active() || l.fieldCount() == 0 || !Decl.DuasTabelas || ListaIncompleta()) Consultar(0);
        if (!l.active() || l.isEmpty() || !l.findField(AFieldName)) return false;
        for (l.first(); !l.eof(); l.next())
            if (l.fieldByName(AFieldName).asString() == ADado) {
                // The comparison is on exact text and the first match wins. The result of this
                // load is not checked: true means the list holds the value.
                if (Decl.DuasTabelas) Consultar_Detalhes(static_cast<int>(l.fieldByName(Decl.Grade.Chave).asInteger()));
                return true;
            }
        return false;
    } catch (...) {
        return false;
    }
}

// Drops a load under way, then empties the details and the open row; the separate list of a
// two-table register stays.
void TfDmCadastro::LimparDados()
{
    if (carregaLista_) carregaLista_->Abandona();
    for (auto& [n, d] : detalhes_)
        if (d->active() && !d->isEmpty()) Limpar_MemTable(d.get());
    auto& t = *FDMemTable;
    if (t.active() && !t.isEmpty()) Limpar_MemTable(&t);
}

int TfDmCadastro::Retorna_MaxCodInterno()
{
    // Zero stands for no proposal, and a failed call below gives the same answer.
    if (!Decl.PropoeCodigo || Decl.Tabela.empty()) return 0;
    try {
        const int emp = Decl.PorEmpresa ? EmpresaId : 0;
        if (fClientModule)
            return fClientModule->GetfServerMethodsClient()->Retorna_MaxCodInterno(Decl.Tabela, emp,
                                                                                   Decl.TipoCadastro);
        return TfServerMethodsClient().Retorna_MaxCodInterno(Decl.Tabela, emp, Decl.TipoCadastro);
    } catch (...) {
        return 0;
    }
}

bool TfDmCadastro::CarregaDadosDefault()
{
    try {
        TProxyServidor p(Decl.Classe);
        auto r = Decl.PorEmpresa ? p.Chama("CarregaDadosDefault", {std::to_string(EmpresaId)})
                                 : p.Chama("CarregaDadosDefault");
        return RespostaBooleana(r);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

bool TfDmCadastro::ExcluirDetalhe(const std::string& nome, const std::string& chave, int id,
                                  const std::string& metodo)
{
    try {
        // A stored row goes from the server with the owner's save; leaving
        // without saving brings it back.
        if (DbState == dbsEditando && id > 0 && !metodo.empty())
            AgendaExclusao({Decl.Classe, metodo,
                            Decl.ArgsExcluirDetalhe
                                ? Decl.ArgsExcluirDetalhe(id)
                                : std::vector<std::string>{std::to_string(id), std::to_string(EmpresaId),
                                                           std::to_string(IdAtual())},
                            id});
        auto* d = Detalhe(nome);
        // A missing table or row is no error: the method still answers true.
        if (d && d->active() && d->locate({chave}, {int64_t{id}})) d->deleteRow();
        return true;
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

} // namespace trandor::client
