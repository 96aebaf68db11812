/*
 * Reads and writes documents that are trees of rows, a master table with nested detail groups, as
 * described by the declaration in decl_. For reading, the parents' keys are collected in a
 * ChavesPais, each group is read for all its parents together, and the result is attached to the
 * parent dataset as a detail. For saving, the master row is written first and the groups follow
 * from the top down, since a row needs its parent's key. Edits and deletions are held to the
 * company's own documents and to states that allow change. Declarations are also kept in a
 * process-wide list behind a mutex.
 */
#include "server/services/uSMDocumento.h"

#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

#include "common/uFuncoes.h"
#include "common/uSituacaoDocumento.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::FieldKind;
using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;

namespace {

// Up to this many parent keys a group is read with an IN (…) list of
// parameters; more are written once to the call's key table and read back
// by a subquery, in one statement: the engine checks an IN list against
// every row it reads, and a statement per slice of keys is prepared and run
// again and again (a report of 10,000 titles read its instalments in 50).
constexpr size_t kChavesPorConsulta = 200;
// Keys written to the key table by one statement.
constexpr size_t kChavesPorInsercao = 100;

bool mesmoNome(std::string_view a, std::string_view b)
{
    // The cast is required: std::toupper is undefined for negative char values. The sizes are
    // compared first because this std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Searches depth first and returns the first group named nome. On success caminho holds the path
// from the top group down to the one found; on failure it is as it was on entry. With groups A
// (holding B) and C, a search for C pushes A and B, pops both, and ends with C alone.
const GrupoDocumento* procura(const std::vector<GrupoDocumento>& gs, const std::string& nome,
                              std::vector<const GrupoDocumento*>& caminho)
{
    for (const auto& g : gs) {
        caminho.push_back(&g);
        if (g.nome == nome)
            return &g;
        if (auto* achado = procura(g.grupos, nome, caminho))
            return achado;
        caminho.pop_back();
    }
    return nullptr;
}

// The distinct non-null integers of one column over every row of a dataset.
std::vector<int64_t> chavesDe(Dataset& ds, const std::string& coluna)
{
    // Values that are not int64_t are passed over, and keys keep the order of first appearance: 7,
    // null, 7, 3 gives 7, 3. An unknown column gives an empty list.
    std::vector<int64_t> chaves;
    const int i = ds.fieldIndex(coluna);
    if (i < 0)
        return chaves;
    std::set<int64_t> vistas;
    for (int r = 0; r < ds.rawRowCount(); ++r)
        if (auto n = std::get_if<int64_t>(&ds.rawRow(r)[static_cast<size_t>(i)]))
            if (vistas.insert(*n).second)
                chaves.push_back(*n);
    return chaves;
}

// Marks the named fields (any case) that are not money yet as money;
// answers which ones it changed (none: an empty list).
std::vector<bool> marcaCamposMoeda(std::vector<platform::dataset::FieldDef>& campos,
                                   const std::vector<std::string>& colunas)
{
    auto marcada = [&](const std::string& nome) {
        return std::any_of(colunas.begin(), colunas.end(), [&](const std::string& c) {
            return c.size() == nome.size() && std::equal(c.begin(), c.end(), nome.begin(), [](char a, char b) {
                       return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
                   });
        });
    };
    std::vector<bool> converte;
    bool muda = false;
    for (auto& f : campos) {
        const bool m = marcada(f.name) && f.kind != FieldKind::Money;
        converte.push_back(m);
        if (m) {
            f.kind = FieldKind::Money;
            f.scale = 2;
            muda = true;
        }
    }
    if (!muda)
        converte.clear();
    return converte;
}

// The values of the marked columns of one row, as money.
void converteMoeda(std::vector<Value>& linha, const std::vector<bool>& converte)
{
    // The second bound makes an empty flag list mean no change. Nulls and values that are neither
    // int64_t nor double stay as they are.
    for (size_t i = 0; i < linha.size() && i < converte.size(); ++i) {
        if (!converte[i])
            continue;
        if (auto n = std::get_if<int64_t>(&linha[i]))
            linha[i] = trandor::Currency::fromInt(*n);
        else if (auto x = std::get_if<double>(&linha[i]))
            linha[i] = trandor::Currency::fromDouble(*x);
    }
}

} // namespace

void MarcaMoeda(Dataset& ds, const std::vector<std::string>& colunas)
{
    // A dataset with details is left untouched: the copy built below takes over only fields and
    // rows, so the details would be lost.
    if (colunas.empty() || !ds.details().empty())
        return;
    std::vector<platform::dataset::FieldDef> campos(ds.fieldDefs().begin(), ds.fieldDefs().end());
    const std::vector<bool> converte = marcaCamposMoeda(campos, colunas);
    if (converte.empty())
        return;
    Dataset novo(ds.name());
    for (auto& f : campos)
        novo.addField(std::move(f));
    novo.open();
    for (int r = 0; r < ds.rawRowCount(); ++r) {
        std::vector<Value> linha = ds.rawRow(r);
        converteMoeda(linha, converte);
        novo.appendRow(std::move(linha));
    }
    novo.first();
    ds = std::move(novo);
}

Query::JsonAdjust AjusteMoeda(const std::vector<std::string>& colunas)
{
    if (colunas.empty())
        return {};
    // Both callbacks share these flags: the first fills them from the query's fields, the second
    // reads them for each row. Until the first has run the list is empty and rows pass unchanged.
    // Another query replaces the flags, so the pair serves one query at a time.
    auto converte = std::make_shared<std::vector<bool>>();
    return {[converte, colunas](std::vector<platform::dataset::FieldDef>& campos) {
                *converte = marcaCamposMoeda(campos, colunas);
            },
            [converte](std::vector<Value>& linha) { converteMoeda(linha, *converte); }};
}

ChavesPais::ChavesPais(Transaction& tx, std::vector<int64_t> chaves) : chaves_(std::move(chaves))
{
    if (chaves_.size() <= kChavesPorConsulta)
        return;
    // A list of its own in this transaction's rows of the key table (they
    // go at the end of the transaction), numbered down from -1: the lowest
    // number is read off the table's index, where the highest (the
    // selections' lists, numbered up) takes a read of every row.
    lista_ = Query(tx, "SELECT COALESCE(MIN(LISTA), 0) - 1 FROM TMP_CHAVES").scalar();
    // An empty table gives -1, and lists -1 and -2 already there give -3. If only upward lists
    // exist, say from 5, the statement gives 4, which is brought to -1 to stay out of their range.
    if (const auto* n = std::get_if<int64_t>(&lista_); n && *n >= 0)
        lista_ = Value{int64_t{-1}};
    // A hundred keys a statement, the rest one by one.
    size_t feitas = 0;
    if (chaves_.size() >= kChavesPorInsercao) {
        // RDB$DATABASE has exactly one row, so each SELECT adds one key. The casts give the
        // parameters a type, which Firebird cannot infer for a bare parameter in a select list.
        std::string cem = "INSERT INTO TMP_CHAVES (LISTA, CHAVE)";
        for (size_t i = 0; i < kChavesPorInsercao; ++i)
            cem += std::string(i ? " UNION ALL" : "") + " SELECT CAST(:LISTA AS INTEGER), CAST(:K" +
                   std::to_string(i) + " AS BIGINT) FROM RDB$DATABASE";
        Query insere(tx, cem);
        insere.set("LISTA", lista_);
        // Takes full blocks only: with 250 keys feitas goes 0, 100, 200 and stops, since 200 + 100
        // is past 250. The remaining 50 go in through the single-row statement.
        for (; feitas + kChavesPorInsercao <= chaves_.size(); feitas += kChavesPorInsercao) {
            for (size_t i = 0; i < kChavesPorInsercao; ++i)
                insere.set("K" + std::to_string(i), Value{chaves_[feitas + i]});
            insere.execute();
        }
    }
    if (feitas == chaves_.size())
        return;
    Query insere(tx, "INSERT INTO TMP_CHAVES (LISTA, CHAVE) VALUES (:LISTA, :CHAVE)");
    insere.set("LISTA", lista_);
    for (; feitas < chaves_.size(); ++feitas) {
        insere.set("CHAVE", Value{chaves_[feitas]});
        insere.execute();
    }
}

// The text is appended to a column name, and its parameter names must match those that liga sets.
// Three keys give IN (:K0, :K1, :K2). An empty list would give IN (), which is not valid SQL, so
// AbrePorChaves handles that case without calling this.
std::string ChavesPais::condicao() const
{
    if (chaves_.size() == 1)
        return " = :K0";
    if (chaves_.size() > kChavesPorConsulta)
        return " IN (SELECT TMP_CHAVES.CHAVE FROM TMP_CHAVES WHERE TMP_CHAVES.LISTA = :LISTA_CHAVES)";
    std::string lista;
    for (size_t i = 0; i < chaves_.size(); ++i)
        lista += (i ? ", :K" : ":K") + std::to_string(i);
    return " IN (" + lista + ")";
}

void ChavesPais::liga(Query& q) const
{
    if (chaves_.size() > kChavesPorConsulta) {
        q.set("LISTA_CHAVES", lista_);
        return;
    }
    for (size_t i = 0; i < chaves_.size(); ++i)
        q.set("K" + std::to_string(i), Value{chaves_[i]});
}

// sqlBase has to end with the column to compare, since the condition is appended straight to it;
// resto carries what follows, such as the ORDER BY. Names in valores must differ from K0, K1 and
// so on and from LISTA_CHAVES, which are bound here too.
Dataset AbrePorChaves(Transaction& tx, const std::string& sqlBase, const std::string& resto, const ChavesPais& chaves,
                      const std::string& nome, const std::vector<std::pair<std::string, Value>>& valores)
{
    if (chaves.vazia()) {
        // No parent: the structure alone.
        Query q(tx, sqlBase + " IS NULL AND 1 = 0" + resto);
        for (const auto& [n, v] : valores)
            q.set(n, v);
        return q.open(nome);
    }
    Query q(tx, sqlBase + chaves.condicao() + resto);
    chaves.liga(q);
    for (const auto& [n, v] : valores)
        q.set(n, v);
    Dataset ds = q.open(nome);
    ds.first();
    return ds;
}

Dataset AbrePorChaves(Transaction& tx, const std::string& sqlBase, const std::string& resto,
                      const std::vector<int64_t>& chaves, const std::string& nome)
{
    return AbrePorChaves(tx, sqlBase, resto, ChavesPais(tx, chaves), nome, {});
}

std::string TfSMDocumento::NomeModulo() const
{
    return decl_.classe.size() > 1 && decl_.classe[0] == 'T' ? decl_.classe.substr(1) : decl_.classe;
}

// Runs one statement for the open methods below; abre decides the form of the result. It is called
// inside the try, so Firebird errors raised while opening are logged with the module and query
// name as well, then rethrown. Its result must not refer to q, which ends with this call.
template <class Abre>
auto TfSMDocumento::consulta(const std::string& nome, const std::string& sql,
                             const std::vector<std::pair<std::string, Value>>& params, Abre abre)
{
    try {
        Query q(FDTransaction(), sql);
        // A parameter the statement does not contain is skipped, which lets
        // AbreConsultaJsonComGrupos pass one list to two statements.
        for (const auto& [n, v] : params)
            if (ExisteParametro(&q, n))
                q.set(n, v);
        return abre(q);
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), nome);
        throw;
    }
}

Dataset TfSMDocumento::AbreConsulta(const std::string& nome, const std::string& sql,
                                    const std::vector<std::pair<std::string, Value>>& params)
{
    return consulta(nome, sql, params, [&](Query& q) { return q.open(nome); });
}

JsonText TfSMDocumento::AbreConsultaJson(const std::string& nome, const std::string& sql,
                                         const std::vector<std::pair<std::string, Value>>& params)
{
    return consulta(nome, sql, params, [&](Query& q) {
        std::string texto;
        q.openJson(texto, nome);
        return JsonText{std::move(texto)};
    });
}

// Reads in two passes: sqlChaves gives the documents' keys, for which the groups are read, then
// sql produces the text with those groups attached to its structure. sqlChaves must return the
// column decl_.chave and cover the documents of sql; a document found only by sql has no detail
// rows.
JsonText TfSMDocumento::AbreConsultaJsonComGrupos(const std::string& nome, const std::string& sql,
                                                  const std::string& sqlChaves,
                                                  const std::vector<std::pair<std::string, Value>>& params)
{
    Dataset documentos = AbreConsulta(nome, sqlChaves, params);
    const ChavesPais chaves(FDTransaction(), chavesDe(documentos, decl_.chave));
    std::vector<std::pair<const GrupoDocumento*, std::shared_ptr<Dataset>>> grupos;
    for (const auto& g : decl_.grupos)
        grupos.emplace_back(&g, leGrupo(chaves, g));
    return consulta(nome, sql, params, [&](Query& q) {
        std::string texto;
        q.openJson(texto, nome, {}, [&](Dataset& estrutura) {
            for (const auto& [g, ds] : grupos)
                estrutura.addDetail(g->nome, ds, {{decl_.chave, g->ligacao}});
        });
        return JsonText{std::move(texto)};
    });
}

const GrupoDocumento* TfSMDocumento::Grupo(const std::string& nome) const
{
    std::vector<const GrupoDocumento*> caminho;
    return procura(decl_.grupos, nome, caminho);
}

// An empty somente opens all top groups. The filter works on the top level only: a group that is
// opened brings all its subgroups.
void TfSMDocumento::AbreGrupos(Dataset& mestre, const std::vector<std::string>& somente)
{
    abreGrupos(mestre, decl_.chave, decl_.grupos, somente);
    mestre.first();
}

void TfSMDocumento::abreGrupos(Dataset& pai, const std::string& chavePai, const std::vector<GrupoDocumento>& grupos,
                               const std::vector<std::string>& somente)
{
    auto abre = [&](const GrupoDocumento& g) {
        return somente.empty() || std::find(somente.begin(), somente.end(), g.nome) != somente.end();
    };
    if (std::none_of(grupos.begin(), grupos.end(), abre))
        return;
    // The parents' keys once for all the groups below them.
    const ChavesPais chaves(FDTransaction(), chavesDe(pai, chavePai));
    for (const auto& g : grupos)
        if (abre(g))
            pai.addDetail(g.nome, leGrupo(chaves, g), {{chavePai, g.ligacao}});
}

// Reads one group for all parents at once, then has abreGrupos open its subgroups; the two methods
// recurse until a group has none. Rows of different parents share one dataset, and the link given
// to addDetail tells them apart.
std::shared_ptr<Dataset> TfSMDocumento::leGrupo(const ChavesPais& chaves, const GrupoDocumento& g)
{
    std::string base = g.sql + " WHERE ";
    if (!g.condicao.empty())
        base += g.condicao + " AND ";
    base += g.alias + "." + g.ligacao;
    auto ds = std::make_shared<Dataset>();
    try {
        // The values every row of the group shares, read once.
        std::vector<std::pair<std::string, Value>> valores;
        if (!g.sqlValores.empty()) {
            Dataset v = Query(FDTransaction(), g.sqlValores).open();
            v.first();
            for (int i = 0; !v.eof() && i < v.fieldCount(); ++i)
                valores.emplace_back(v.fieldDefs()[static_cast<size_t>(i)].name, v.field(i).value());
        }
        const std::string ordem = g.ordem.empty() ? g.alias + "." + g.chave : g.ordem;
        *ds = AbrePorChaves(FDTransaction(), base, " ORDER BY " + ordem, chaves, "FDQuery" + g.nome, valores);
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQuery" + g.nome);
        throw;
    }
    // This has to come before the subgroups, as MarcaMoeda skips a dataset that has details.
    MarcaMoeda(*ds, g.moeda);
    abreGrupos(*ds, g.chave, g.grupos, {});
    ds->first();
    return ds;
}

// Writes the master row, then deletes the removed details on an edit, then writes the groups, and
// returns the master key. podeAlterar is called only on an edit and must then hold a function, as
// calling an empty std::function throws.
std::optional<int64_t> TfSMDocumento::GravaDocumento(const Json& corpo, ModoGravacao modo,
                                                     const std::function<bool(int64_t, int64_t)>& podeAlterar)
{
    if (!corpo.is_object())
        throw ErroRequisicao("O corpo da requisição deve ser um objeto JSON");
    auto chave = InteiroDoCorpo(corpo, decl_.chave);
    if (!chave)
        throw ErroRequisicao(decl_.chave + " não informado");
    Transaction& tx = FDTransaction();
    // As the register engine: a company key that names no company is refused
    // (a key past the column's range would otherwise be stored as NULL).
    const int64_t empresa = EmpresaCadastrada(tx, corpo, decl_.colunaEmpresa);

    // Worked out on the first save and kept in the object. With table columns A, B and C, and
    // colunasGravadas naming a and C, the result is B.
    if (protegidas_.empty()) {
        // Every column of the table that a save does not write.
        for (const auto& c : platform::firebird::tableColumns(tx, decl_.tabela))
            if (std::none_of(decl_.colunasGravadas.begin(), decl_.colunasGravadas.end(),
                             [&](const std::string& g) { return mesmoNome(g, c.name); }))
                protegidas_.push_back(c.name);
    }
    EscritaLinha e;
    e.tabela = decl_.tabela;
    e.chave = decl_.chave;
    e.protegidas = protegidas_;

    int64_t id = 0;
    if (modo == ModoGravacao::Inclusao) {
        id = InsereLinha(tx, e, corpo);
    } else {
        // An edit that names no document this call may change is refused, never answered as saved.
        if (*chave <= 0)
            throw ErroRequisicao(decl_.chave + " inválido: uma alteração precisa da chave do documento");
        if (!podeAlterar(empresa, *chave) || !daEmpresa(empresa, *chave))
            throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
        // Nothing of a document the authority holds changes, whatever else the body says.
        ExigeAlteravel(*chave);
        std::optional<int64_t> versao = ConfereVersao(tx, decl_.tabela, decl_.chave, *chave, corpo);
        auto ajusta = [&](Dataset& linha) {
            if (versao)
                linha.fieldByName(kColunaVersao).setInteger(*versao);
        };
        AlteraLinha(tx, e, *chave, corpo, ajusta, " AND " + decl_.colunaEmpresa + " = :EMPRESA_DOCUMENTO",
                    {{"EMPRESA_DOCUMENTO", empresa}});
        id = *chave;
        // Removed rows go before the groups are written. A row that the body both lists as removed
        // and still sends is gone by then, so its key matches nothing and is skipped.
        if (auto ex = corpo.find(kExcluidosDocumento); ex != corpo.end())
            excluiDetalhes(*ex, id);
    }
    // Groups are written in the order of the body, not of the declaration, because ordered_json
    // keeps the order of its fields.
    for (auto it = corpo.begin(); it != corpo.end(); ++it)
        for (const auto& g : decl_.grupos)
            if (it.key() == g.nome && !g.somenteLeitura)
                gravaGrupo(g, it.value(), modo, id);
    return id;
}

namespace {
// Whether an element carries rows of its own groups (an empty-looking row
// that holds filled detail rows is kept, so they have a parent).
bool temSubgrupos(const Json& elemento, const GrupoDocumento& g)
{
    for (const auto& sub : g.grupos) {
        auto it = elemento.find(sub.nome);
        if (it == elemento.end() || !it->is_array())
            continue;
        for (const auto& e : *it)
            if (!ElementoVazio(e, sub.chave, {sub.ligacao}) || temSubgrupos(e, sub))
                return true;
    }
    return false;
}
} // namespace

// Writes the rows of one group under the parent key pai and calls itself for the subgroups. A
// value that is not a list is ignored. A key of 0 or less inserts a row, a positive one updates a
// row of this parent. Stored rows missing from the list stay; removal goes through excluiDetalhes.
void TfSMDocumento::gravaGrupo(const GrupoDocumento& g, const Json& lista, ModoGravacao modo, int64_t pai)
{
    if (!lista.is_array())
        return;
    Transaction& tx = FDTransaction();
    EscritaLinha e;
    e.tabela = g.tabela;
    e.chave = g.chave;
    e.ligacao = g.ligacao;
    e.valorLigacao = pai;
    for (const auto& elemento : lista) {
        if (!elemento.is_object())
            throw ErroRequisicao(g.nome + ": cada elemento deve ser um objeto JSON");
        // The wire's empty group (one all-empty row), or a new row left blank.
        if (!g.linhaEstrutural && ElementoVazio(elemento, g.chave, {g.ligacao}) && !temSubgrupos(elemento, g))
            continue;
        auto chave = InteiroDoCorpo(elemento, g.chave);
        if (!chave)
            throw ErroRequisicao(g.nome + ": " + g.chave + " não informado");
        int64_t id = 0;
        if (*chave <= 0) {
            id = InsereLinha(tx, e, elemento);
        } else {
            // Only a row of this parent; any other key is skipped with its groups.
            if (!AlteraLinha(tx, e, *chave, elemento, {}, " AND " + g.ligacao + " = :PAI", {{"PAI", pai}}))
                continue;
            id = *chave;
        }
        // For an inserted row id is the new key, so the subrows are linked to it and not to the
        // key the body sent.
        for (auto it = elemento.begin(); it != elemento.end(); ++it)
            for (const auto& sub : g.grupos)
                if (it.key() == sub.nome && !sub.somenteLeitura)
                    gravaGrupo(sub, it.value(), modo, id);
    }
}

namespace {

// Sets the fields in zerados to 0 at every depth and erases groups not named in copiados. A nested
// group survives only when the groups above it are named too. With the row keys among zerados, a
// later save inserts new rows, since gravaGrupo takes a key of 0 as new.
void preparaCopia(Json& objeto, const std::vector<GrupoDocumento>& grupos, const std::vector<std::string>& copiados,
                  const std::vector<std::string>& zerados)
{
    for (const auto& nome : zerados)
        if (objeto.contains(nome))
            objeto[nome] = 0;
    for (const auto& sub : grupos) {
        if (!objeto.contains(sub.nome))
            continue;
        if (std::find(copiados.begin(), copiados.end(), sub.nome) == copiados.end()) {
            objeto.erase(sub.nome);
            continue;
        }
        Json linhas = Json::array();
        for (auto& e : objeto[sub.nome]) {
            // A stored row has a key; the empty group's one row has none (0).
            auto chave = InteiroDoCorpo(e, sub.chave);
            if (!chave || *chave <= 0)
                continue;
            // Comes after the key test, as it may set that very key to 0. Rows with keys 12 and 0
            // leave one row, the former 12.
            preparaCopia(e, sub.grupos, copiados, zerados);
            linhas.push_back(std::move(e));
        }
        objeto[sub.nome] = std::move(linhas);
    }
}

} // namespace

void TfSMDocumento::PreparaCopia(Json& objeto, const std::vector<std::string>& copiados,
                                 const std::vector<std::string>& zerados) const
{
    preparaCopia(objeto, decl_.grupos, copiados, zerados);
}

namespace {

// Function-local statics are built on first use, so a registration made while another source file
// is being initialized finds the mutex and the list ready.
std::mutex& mutexDocumentos()
{
    static std::mutex m;
    return m;
}
std::vector<const DeclaracaoDocumento*>& documentosRegistrados()
{
    static std::vector<const DeclaracaoDocumento*> d;
    return d;
}

} // namespace

// Keeps the address and not a copy, so the declaration must outlive its use through the list. A
// second declaration with the same classe takes the place of the first.
void RegistraDocumento(const DeclaracaoDocumento& d)
{
    std::lock_guard<std::mutex> trava(mutexDocumentos());
    auto& todos = documentosRegistrados();
    for (auto& r : todos)
        if (r->classe == d.classe) {
            r = &d;
            return;
        }
    todos.push_back(&d);
}

std::vector<const DeclaracaoDocumento*> DocumentosRegistrados()
{
    std::lock_guard<std::mutex> trava(mutexDocumentos());
    return documentosRegistrados();
}

bool TfSMDocumento::daEmpresa(int64_t empresa, int64_t id)
{
    Query q(FDTransaction(), "SELECT 1 FROM " + decl_.tabela + " WHERE " + decl_.chave + " = :ID AND " +
                                 decl_.colunaEmpresa + " = :EMPRESA");
    q.set("ID", Value{id});
    q.set("EMPRESA", Value{empresa});
    return !q.open().isEmpty();
}

// Returns the first status letter that forbids changes. The text is empty when no letter does,
// when there is no number row, or when no state table is declared; callers take all three to mean
// that the document may change.
std::string TfSMDocumento::LetraQueImpede(int64_t id)
{
    if (decl_.tabelaEstado.empty())
        return {};
    // Only a number row of the document's own company tells its state.
    Query q(FDTransaction(), "SELECT N.C_STATUS FROM " + decl_.tabelaEstado + " N JOIN " + decl_.tabela + " D ON D." +
                                 decl_.chave + " = N." + decl_.ligacaoEstado + " AND D." + decl_.colunaEmpresa +
                                 " = N.EMPRESAS_ID WHERE N." + decl_.ligacaoEstado + " = :ID");
    q.set("ID", Value{id});
    Dataset ds = q.open();
    // One blocking letter among several rows is enough, and a null status is tested as an empty
    // letter. The qualified trandor::DocumentoAlteravel judges a letter; the member of the same
    // name takes a key.
    for (ds.first(); !ds.eof(); ds.next()) {
        const std::string letra = ds.field(0).isNull() ? std::string() : trandor::AparaTexto(ds.field(0).asString());
        if (!trandor::DocumentoAlteravel(letra))
            return letra;
    }
    return {};
}

bool TfSMDocumento::DocumentoAlteravel(int64_t id)
{
    return LetraQueImpede(id).empty();
}

void TfSMDocumento::ExigeAlteravel(int64_t id)
{
    const std::string letra = LetraQueImpede(id);
    if (!letra.empty())
        throw ErroRequisicao(trandor::MotivoDocumentoInalteravel(decl_.sigla, letra));
}

void TfSMDocumento::ExcluiDocumento(int64_t empresa, int64_t id,
                                    const std::function<bool(int64_t, int64_t)>& podeAlterar)
{
    if (!podeAlterar(empresa, id) || !daEmpresa(empresa, id))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    ExigeAlteravel(id);
    Query q(FDTransaction(), "DELETE FROM " + decl_.tabela + " WHERE " + decl_.chave + " = :ID AND " +
                                 decl_.colunaEmpresa + " = :EMPRESA");
    q.set("ID", Value{id});
    q.set("EMPRESA", Value{empresa});
    q.execute();
}

// Builds a statement that leads from the row key in :ID to the key of its document. caminho is the
// path filled by procura, top group first, so the loop starts at its end. For a path A, B the
// innermost SELECT gives the link of the B row, and the outer one, SELECT L0.ligacao FROM A L0
// WHERE L0.chave IN (...), gives the document's key.
std::string TfSMDocumento::documentoDaLinha(const std::vector<const GrupoDocumento*>& caminho) const
{
    // From the row up: each level's link is the key of the level above. The
    // row itself is read under its group's own alias and condition: a row of
    // a shared table outside the group (a payment event's payment row) is no
    // row of the document.
    std::string sql;
    for (size_t i = caminho.size(); i-- > 0;) {
        const auto* p = caminho[i];
        // Only the innermost level uses the group's declared alias, which its condicao may refer
        // to; the levels above are named by position, L0, L1 and so on.
        const bool folha = sql.empty();
        const std::string a = folha && !p->alias.empty() ? p->alias : "L" + std::to_string(i);
        sql = "SELECT " + a + "." + p->ligacao + " FROM " + p->tabela + " " + a + " WHERE " + a + "." + p->chave +
              (folha ? std::string(" = :ID") + (p->condicao.empty() ? std::string() : " AND (" + p->condicao + ")")
                     : " IN (" + sql + ")");
    }
    return sql;
}

void TfSMDocumento::excluiDetalhes(const Json& excluidos, int64_t documento)
{
    if (excluidos.is_null())
        return;
    if (!excluidos.is_object())
        throw ErroRequisicao(std::string(kExcluidosDocumento) + ": deve ser um objeto JSON");
    // Every value is checked to be a list before the first deletion. If all lists are empty the
    // method ends without looking at the group names.
    bool algum = false;
    for (auto it = excluidos.begin(); it != excluidos.end(); ++it) {
        if (!it.value().is_array())
            throw ErroRequisicao(std::string(kExcluidosDocumento) + ": " + it.key() + " deve ser uma lista de chaves");
        algum = algum || !it.value().empty();
    }
    if (!algum)
        return;
    ExigeAlteravel(documento);
    for (auto it = excluidos.begin(); it != excluidos.end(); ++it) {
        std::vector<const GrupoDocumento*> caminho;
        const GrupoDocumento* g = procura(decl_.grupos, it.key(), caminho);
        if (!g || g->somenteLeitura)
            throw ErroRequisicao("Detalhe inexistente: " + it.key());
        if (g->cancelaInerte)
            continue;
        // Only a row that hangs under the document saved.
        Query q(FDTransaction(), "DELETE FROM " + g->tabela + " WHERE " + g->chave + " = :ID AND (" +
                                     documentoDaLinha(caminho) + ") = :DOCUMENTO");
        // The same statement is run again for each key. A key may come as a number or as text;
        // text is wrapped in a small object so that InteiroDoCorpo can read it.
        for (const auto& v : it.value()) {
            int64_t id = 0;
            if (v.is_number_integer())
                id = v.get<int64_t>();
            else if (v.is_string())
                id = InteiroDoCorpo(Json{{"k", v}}, "k").value_or(0);
            else
                throw ErroRequisicao(std::string(kExcluidosDocumento) + ": " + it.key() + ": chave inválida");
            if (id <= 0)
                continue;
            q.set("ID", Value{id});
            q.set("DOCUMENTO", Value{documento});
            q.execute();
        }
    }
}

// Deletes one detail row and tells whether a row went. False stands for an inert group, a key of 0
// or less, or a row not under a document of this company; an unknown group name is refused by
// exception.
bool TfSMDocumento::CancelaGrupo(const std::string& nome, int64_t id, int64_t empresa)
{
    std::vector<const GrupoDocumento*> caminho;
    const GrupoDocumento* g = procura(decl_.grupos, nome, caminho);
    if (!g)
        throw ErroRequisicao("Detalhe inexistente: " + nome);
    if (g->cancelaInerte || id <= 0)
        return false;
    // The state belongs to the document, so the row's document is looked up first. When none is
    // found, the state check is left out and the DELETE below decides.
    if (!decl_.tabelaEstado.empty()) {
        Query d(FDTransaction(), documentoDaLinha(caminho));
        d.set("ID", Value{id});
        Dataset ds = d.open();
        if (!ds.isEmpty() && !ds.field(0).isNull())
            ExigeAlteravel(ds.field(0).asInteger());
    }
    // The chain of parents up to a document of the company.
    std::string dono = "SELECT D." + decl_.chave + " FROM " + decl_.tabela + " D WHERE D." + decl_.colunaEmpresa +
                       " = :EMPRESA";
    // Runs over the groups above the one to delete from, so a top group adds nothing and its link
    // is tested straight against the company's documents. A path A, B wraps once: SELECT P0.chave
    // FROM A P0 WHERE P0.ligacao IN (...), and B's link must be among those keys.
    for (size_t i = 0; i + 1 < caminho.size(); ++i) {
        const auto* p = caminho[i];
        dono = "SELECT P" + std::to_string(i) + "." + p->chave + " FROM " + p->tabela + " P" + std::to_string(i) +
               " WHERE P" + std::to_string(i) + "." + p->ligacao + " IN (" + dono + ")";
    }
    Query q(FDTransaction(), "DELETE FROM " + g->tabela + " WHERE " + g->chave + " = :ID AND " + g->ligacao +
                                 " IN (" + dono + ")");
    q.set("ID", Value{id});
    q.set("EMPRESA", Value{empresa});
    return q.execute() > 0;
}

} // namespace trandor::server
