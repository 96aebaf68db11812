// TfSMDocumento: the nested-document engine of the fiscal documents (CT-e,
// and after it MDF-e, CT-e OS and titles). A document is one master row and
// a tree of detail groups; the class that serves it gives a
// DeclaracaoDocumento (the master table, its key and company column, the
// master columns a save writes, and the groups with their keys, links and
// JSON names), opens its master rows with its own SELECT, and the engine
// does the rest:
//
//   AbreGrupos      nests every group (and the groups below) in the master
//                   rows of a dataset, as `…_Detalhes` answers them
//   GravaDocumento  POST/PUT: the master row and the whole tree, in the
//                   call's transaction (any failure rolls back all of it)
//   CancelaGrupo    `Cancel_<Detail>`: deletes one row of a group, only
//                   when it belongs to a document of the caller's company
//
// RegistraDocumento<T> publishes the `Cancel_<Detail>` methods the groups
// declare. See README.md ("A document on the nested-document engine").
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Query.h"
#include "server/core/uServerMethods.h"
#include "server/services/uSMCadastro.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trandor::server {

// A detail group: rows of `tabela` linked to their parent's key by `ligacao`.
struct GrupoDocumento {
    std::string nome;             // JSON name of the nested array ("CTeQuantCarga")
    std::string tabela;           // "QUANTCAR"
    std::string chave;            // "QUANTCAR_ID"
    std::string ligacao;          // the column holding the parent's key ("CONHECIMENTO_ID")
    std::string alias;            // alias of `tabela` in `sql`
    std::string sql;              // SELECT … FROM tabela alias [LEFT JOIN …], without WHERE
    std::string condicao;         // extra condition on the rows read ("LD.ORIGEM_LOCAL = 'R'"), or ""
    std::string ordem;            // ORDER BY of the rows read ("TM.INDICE, TM.DATA_VENC"); "": the key
    std::string sqlValores;       // a one-row SELECT of values every row of `sql` takes (items-combo ids),
                                  // read once per reading and bound to the parameters of `sql` by column
                                  // name; "" when `sql` has no parameters
    std::string metodoCancela;    // "Cancel_CTeQuantCarga", or "" when there is none
    bool cancelaInerte = false;   // the delete is published but deletes nothing
    std::vector<std::string> moeda;   // computed columns read as money (sums, procedure outputs)
    bool somenteLeitura = false;  // read with the document, never written by a save
    bool linhaEstrutural = false; // the document's one row of this group, kept even with nothing of its own
    std::vector<GrupoDocumento> grupos;   // groups below this one
};

struct DeclaracaoDocumento {
    std::string classe;           // "TfSMCTe"
    std::string tabela;           // "CONHECIMENTO"
    std::string chave;            // "CONHECIMENTO_ID"
    std::string colunaEmpresa;    // "EMP_EMITENTE_ID"
    std::vector<std::string> colunasGravadas;   // the master columns a save takes from the body
    std::vector<GrupoDocumento> grupos;
    // The number pool whose status letter (C_STATUS) says whether the
    // document may still change at all: only while it has no pool row of its
    // company or its letter is "D" or "N" (common/uSituacaoDocumento.h). A
    // document the authority holds (authorised, simulated, cancelled, denied,
    // closed, voided, in contingency) or whose number is reserved for a send
    // ("U") takes no save, no new, changed or deleted detail row and no
    // delete: 400 with the reason. "": no such check.
    std::string tabelaEstado;     // "CONHECIMENTO_NUM"
    std::string ligacaoEstado;    // its column of the document's key ("CONHECIMENTO_ID")
    std::string sigla;            // the document's name in the reasons ("CT-e")
};

// Every document declaration published (RegistraGruposDocumento), for the
// checks that must hold on all of them.
std::vector<const DeclaracaoDocumento*> DocumentosRegistrados();

// The body pair of a save that names the stored detail rows the user
// deleted: {"Excluidos": {"CTeQuantCarga": [12, 15], …}}. They are deleted
// in the save's transaction, only under the document saved.
inline constexpr const char* kExcluidosDocumento = "Excluidos";

// The keys of the parent rows a group is read for, in the condition of its
// statement: " = :K0" for one, an IN (…) list of parameters for a few; many
// are written once to the transaction's key table (TMP_CHAVES, emptied at
// commit) and read back by a subquery, so the groups of a report of
// thousands of documents are read in one statement each.
class ChavesPais {
public:
    ChavesPais(platform::firebird::Transaction& tx, std::vector<int64_t> chaves);
    bool vazia() const { return chaves_.empty(); }
    // What follows the link column in the WHERE: " = :K0", " IN (…)".
    std::string condicao() const;
    // Binds the parameters of condicao().
    void liga(platform::firebird::Query& q) const;

private:
    std::vector<int64_t> chaves_;
    platform::dataset::Value lista_;   // the list in the key table, when there is one
};

class TfSMDocumento : public TfServerMethods {
public:
    explicit TfSMDocumento(const DeclaracaoDocumento& declaracao) : decl_(declaracao) {}

    const DeclaracaoDocumento& Declaracao() const { return decl_; }

    // Opens the rows of every group (those of `somente` only, when given,
    // and every group below an opened one) for the master rows of `mestre`
    // and nests them there. Empty groups travel as the wire's empty dataset.
    void AbreGrupos(platform::dataset::Dataset& mestre, const std::vector<std::string>& somente = {});

    // Writes a whole document: the master row (insert, or edit of the key
    // the body names), the deletes of stored detail rows the body names
    // (kExcluidosDocumento; an edit only, refused with 400 when the document
    // may no longer change) and then, in body order, every group array it holds:
    // an element with key <= 0 is inserted under its parent, one with a key
    // of a row of that parent is edited, any other key is skipped with its
    // groups. A body that is not an object, lacks the key or the company,
    // or a group element that is not an object or lacks its key, answers 400.
    // `podeAlterar(empresa, id)` tells whether an edit may reach the row; an
    // edit reaches only the row of that key AND company (else 404), of a
    // document that may still change (else 400 with the reason), whose
    // version the body carries as stored (else 409).
    // Answers the master's key, or nullopt when the edit found no row.
    std::optional<int64_t> GravaDocumento(const nlohmann::ordered_json& corpo, ModoGravacao modo,
                                          const std::function<bool(int64_t, int64_t)>& podeAlterar);

    // `Cancel_<Detail>`: deletes the row `id` of the group named `nome`,
    // only when it hangs (through its parents) under a document of `empresa`
    // that may still change (else 400). Answers whether a row was deleted.
    bool CancelaGrupo(const std::string& nome, int64_t id, int64_t empresa);

    // Whether the stored document `id` may still change (see
    // DeclaracaoDocumento::tabelaEstado).
    bool DocumentoAlteravel(int64_t id);
    // The status letter of the document's number row of its own company that
    // keeps it from changing, or "" when it may change.
    std::string LetraQueImpede(int64_t id);
    // ErroRequisicao (400) with the reason when the document may not change.
    void ExigeAlteravel(int64_t id);

    // `Cancel<Doc>`: deletes the document `id` of `empresa` (the master row;
    // its detail rows go with it), only when `podeAlterar(empresa, id)` finds
    // it (else 404) and it may still change (else 400).
    void ExcluiDocumento(int64_t empresa, int64_t id, const std::function<bool(int64_t, int64_t)>& podeAlterar);

    // The declared group of that JSON name (searched through the tree).
    const GrupoDocumento* Grupo(const std::string& nome) const;

    // Prepares a serialised document for a copy: keeps only the groups named
    // in `copiados` (at every depth), drops the one all-NULL row an empty
    // group travels as, and sets every pair named in `zerados` to 0.
    void PreparaCopia(nlohmann::ordered_json& objeto, const std::vector<std::string>& copiados,
                      const std::vector<std::string>& zerados) const;

protected:
    std::string NomeModulo() const;   // "fSMCTe": prefix of the SQL dumps

    // Opens `sql` on the call's transaction as dataset `nome`, binding the
    // parameters the text has; a failure is dumped (GravaLogSQL) and thrown.
    platform::dataset::Dataset AbreConsulta(const std::string& nome, const std::string& sql,
                                            const std::vector<std::pair<std::string, platform::dataset::Value>>& params);
    // The same written straight to the answer's text, row by row (lists and
    // reports without groups: the rows never sit in memory as a dataset).
    JsonText AbreConsultaJson(const std::string& nome, const std::string& sql,
                              const std::vector<std::pair<std::string, platform::dataset::Value>>& params);
    // The same with the document's groups nested in each row as the details
    // nest them: the groups of the documents whose keys `sqlChaves` selects
    // (with the same parameters) are read first, by those keys; the rows then
    // go to the answer's text as they are read, each with its groups.
    JsonText AbreConsultaJsonComGrupos(const std::string& nome, const std::string& sql, const std::string& sqlChaves,
                                       const std::vector<std::pair<std::string, platform::dataset::Value>>& params);

private:
    template <class Abre>
    auto consulta(const std::string& nome, const std::string& sql,
                  const std::vector<std::pair<std::string, platform::dataset::Value>>& params, Abre abre);
    // Nests `grupos` (those named in `somente`, when given) in the rows of `pai`.
    void abreGrupos(platform::dataset::Dataset& pai, const std::string& chavePai,
                    const std::vector<GrupoDocumento>& grupos, const std::vector<std::string>& somente);
    // A group's rows for the parents of those keys, its own groups nested.
    std::shared_ptr<platform::dataset::Dataset> leGrupo(const ChavesPais& chaves, const GrupoDocumento& g);
    void gravaGrupo(const GrupoDocumento& g, const nlohmann::ordered_json& lista, ModoGravacao modo, int64_t pai);
    void excluiDetalhes(const nlohmann::ordered_json& excluidos, int64_t documento);
    // Whether the master row `id` belongs to `empresa`.
    bool daEmpresa(int64_t empresa, int64_t id);
    // The SELECT of the key of the document a row of the group hangs under
    // (through its parents); the row's key is the parameter :ID.
    std::string documentoDaLinha(const std::vector<const GrupoDocumento*>& caminho) const;

    const DeclaracaoDocumento& decl_;
    std::vector<std::string> protegidas_;   // master columns never taken from a body
};

// Marks the named columns of a dataset without details as money (computed
// columns whose kind the database does not tell), so they travel in the
// wire's money form.
void MarcaMoeda(platform::dataset::Dataset& ds, const std::vector<std::string>& colunas);
// The same for an answer written row by row (Query::openJson).
platform::firebird::Query::JsonAdjust AjusteMoeda(const std::vector<std::string>& colunas);

// The rows of `sqlBase` (a SELECT whose WHERE ends open, e.g. "… WHERE X.COL")
// for every key in `chaves`, in one dataset named `nome`: `sqlBase` +
// chaves.condicao() + `resto` (its ORDER BY), with `valores` bound too.
platform::dataset::Dataset AbrePorChaves(platform::firebird::Transaction& tx, const std::string& sqlBase,
                                         const std::string& resto, const ChavesPais& chaves, const std::string& nome,
                                         const std::vector<std::pair<std::string, platform::dataset::Value>>& valores);
platform::dataset::Dataset AbrePorChaves(platform::firebird::Transaction& tx, const std::string& sqlBase,
                                         const std::string& resto, const std::vector<int64_t>& chaves,
                                         const std::string& nome);

// Publishes the `Cancel_<Detail>` methods of a document's groups on class T:
// GET Cancel_<Detail>/{AId}/{AEmp_Cod}, answering null when the row went (400
// for a form without the row or the company, 404 for a row of no document of
// that company).
void RegistraDocumento(const DeclaracaoDocumento& d);

template <class T>
void RegistraGruposDocumento(const DeclaracaoDocumento& d)
{
    RegistraTabela({d.classe, d.tabela, d.chave, d.colunaEmpresa});
    RegistraDocumento(d);
    std::function<void(const std::vector<GrupoDocumento>&)> publica = [&](const std::vector<GrupoDocumento>& gs) {
        for (const auto& g : gs) {
            if (!g.metodoCancela.empty()) {
                const std::string nome = g.nome;
                const bool inerte = g.cancelaInerte;
                RegistroClasses::instancia().registraMetodo(
                    d.classe, g.metodoCancela,
                    [nome, inerte](TfServerMethods& base, const std::vector<std::string>& args) {
                        const int id = detail::converte<int>(args, 0);
                        const int empresa = detail::converte<int>(args, 1);
                        if (inerte)
                            return std::vector<std::string>{"null"};
                        // A form without the row or its company deletes nothing
                        // and says so; so does a row of no document of that company.
                        if (id <= 0 || empresa <= 0)
                            throw ErroRequisicao("A exclusão do detalhe precisa da sua chave e da empresa do documento");
                        if (!dynamic_cast<T&>(base).CancelaGrupo(nome, id, empresa))
                            throw ErroNaoEncontrado("O detalhe não foi encontrado em um documento desta empresa: já "
                                                    "foi excluído ou pertence a outra.");
                        return std::vector<std::string>{"null"};
                    });
            }
            publica(g.grupos);
        }
    };
    publica(d.grupos);
}

} // namespace trandor::server
