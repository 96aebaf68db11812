// TfSMCadastro: the register engine every register class of the server is
// declared on. A register is a parent table (one row per register entry,
// usually of one company) with optional child tables (addresses, contacts)
// linked on the parent's key. The class that serves it gives a
// DeclaracaoCadastro (tables, keys, the list query, the children and how the
// row to change is found) and, where the register has rules of its own,
// overrides DefineParametros / AjustaRegistro; the methods below then serve
// every REST family of the register:
//
//   list     GET  <Area>/{AEmp_Cod}                 ListaPorEmpresa / ListaPorId
//            (?Limite=N: only the last N rows of the list, the list screen's first page)
//   detail   GET  <Area>_Detalhes/{AEmp_Cod}/{AID}  DetalhesPorEmpresa / DetalhesPorId
//   insert   POST <Area>          (Update<Area>)    Insere
//   update   PUT  <Area>/1        (Accept<Area>)    Altera
//   delete   DELETE <Area>/{AEmp_Cod}/{AID}         CancelaPorEmpresa / CancelaPorId
//   child    GET  Cancel<Child>/{AID}/{AEmp_Cod}/{AID_Dono}
//                                                   CancelaFilho<N> (N = the child's position)
//   status   GET  Ativar/{AEmp_Cod}/{AID}           Ativar
//
// RegistraCadastro<T> publishes the families a declaration asks for under
// the class's own names. Every call runs in the call's one transaction: a
// write that fails throws, and the whole request is rolled back.
//
// Writes: the body (one JSON object; its child arrays under the children's
// names) is copied into a row of the table through TCustomDB, the register's
// rules run, and the row is written by parameterised INSERT … RETURNING or
// UPDATE of the columns that changed. Column names come from the table's own
// columns, never from the body. A new parent's key comes from its INSERT …
// RETURNING, and its children are written with that key.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/firebird/Query.h"
#include "server/core/RegistroClasses.h"
#include "server/core/uServerMethods.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trandor::server {

// The write mode: the values of the client's dbsIncluindo and dbsEditando.
enum class ModoGravacao { Inclusao = 2, Edicao = 3 };

// A child table of a register (addresses, contacts), linked on the parent's key.
struct DeclaracaoFilho {
    std::string nome;             // wire key of the nested array and of the body pair ("Enderecos")
    std::string tabela;           // "ENDERECO"
    std::string chave;            // "ENDERECO_ID"
    std::string ligacao;          // column holding the parent's key ("CLIENTES_ID")
    std::string alias;            // alias of the child table in `sql`
    std::string sql;              // the child's SELECT without WHERE (joins and captions)
    std::vector<std::string> protegidas;   // columns never taken from the body (the other owners)
    bool numeraInterno = false;   // new rows get ID_INTERNO = highest of the parent + 1
    // An element whose key names no row of this parent is added as a new row
    // (default: it is skipped).
    bool insereNaoEncontrado = false;
    std::string metodoCancela;    // "CancelEnderecos"
};

// How Accept, Cancel and Ativar find the row they change.
enum class Localizacao {
    Tabela,   // the table's row with that key (of the company, when the register has one)
    Lista,    // the row as the list of the company shows it (kind, principal address, status)
};

struct DeclaracaoCadastro {
    std::string classe;           // "TfSMClientes"
    std::string area;             // "Clientes": names the REST families
    std::string tabela;           // "CLIENTES"
    std::string chave;            // "CLIENTES_ID"
    std::string alias;            // alias of the parent table in sqlLista
    std::string colunaEmpresa;    // "EMPRESAS_ID"; empty for registers of no company
    // The list: parameters :EMPRESAS_ID, :TIPOCADASTRO_ID, :TIPO_ENDERECO_ID
    // (each bound when present). Must hold a WHERE clause, and no ORDER BY.
    std::string sqlLista;
    std::string ordem;            // ORDER BY of the list ("" for none)
    Localizacao localizacao = Localizacao::Tabela;
    bool listaComFilhos = false;  // the list nests the children
    bool temDetalhes = false;     // publishes <Area>_Detalhes
    bool temAtivar = false;       // publishes Ativar
    bool temAbreDataSet = false;  // publishes AbreDataSet
    bool abreDataSetComFilhos = false;    // AbreDataSet also opens the first child
    std::vector<DeclaracaoFilho> filhos;
    std::vector<std::string> protegidas;  // parent columns never taken from the body
    std::vector<std::string> secretas;    // columns whose values never reach a log
};

class TfSMCadastro : public TfServerMethods {
public:
    explicit TfSMCadastro(DeclaracaoCadastro declaracao);

    const DeclaracaoCadastro& Declaracao() const { return decl_; }

    // ---- published families ----
    JsonText ListaPorEmpresa(int AEmp_Cod);
    JsonText ListaPorId(int AID);              // registers of no company: all when AID <= 0
    JsonText DetalhesPorEmpresa(int AEmp_Cod, int AID);
    JsonText DetalhesPorId(int AID);
    void Insere();                             // POST: the body is the new row
    void Altera(int AIgnorado);                // PUT: the row named by the body's key
    void CancelaPorEmpresa(int AEmp_Cod, int AID);
    void CancelaPorId(int AID);
    // Deletes the child row AID of the owner AID_Dono, an owner of the company
    // AEmp_Cod (registers of no company: any owner); nothing otherwise.
    void CancelaFilho0(int AID, int AEmp_Cod, int AID_Dono);
    void CancelaFilho1(int AID, int AEmp_Cod, int AID_Dono);
    bool Ativar(int AEmp_Cod, int AID);
    bool AbreDataSet(int AEmp_Cod);

    // ---- in-process use (importers) ----
    // Writes one body as Insere/Altera do, in the instance's transaction.
    // Answers the row's key, or nullopt when an edit names no row it may change.
    std::optional<int64_t> GravaRegistro(const nlohmann::ordered_json& corpo, ModoGravacao modo);
    // After AbreDataSet: the company's rows as the list shows them, and the
    // first child's rows of all of them.
    platform::dataset::Dataset& DataSetPrincipal() { return principal_; }
    platform::dataset::Dataset& DataSetFilho() { return filho_; }

protected:
    // Binds the list's parameters other than the key (EMPRESAS_ID,
    // TIPO_ENDERECO_ID; a register adds its own, e.g. TIPOCADASTRO_ID).
    virtual void DefineParametros(platform::firebird::Query& q, int64_t empresa);
    // Rules that overwrite columns after the body is copied into the row.
    virtual void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                                ModoGravacao modo);
    // After the list query has been opened.
    virtual void AposAbrir(const platform::firebird::Query& q) {}
    // After the parent and its children are written.
    virtual void AposGravar(int64_t id, ModoGravacao modo) {}
    // Before the row `id` (one this call may change) is deleted: a register
    // whose rows others hang on refuses here (ErroRequisicao with the reason).
    virtual void AntesExcluir(int64_t id) {}

    // The id of an items-combo caption in a group (cached per instance).
    int64_t ItemCombo(const std::string& caption, const std::string& grupo);
    // Is the row `id` one this call may change (of that company, as the list shows it)?
    bool Visivel(int64_t empresa, int64_t id);
    // The list (optionally restricted to one row) as a dataset, and its statement.
    platform::dataset::Dataset AbreLista(int64_t empresa, std::optional<int64_t> id);
    std::string SqlLista(std::optional<int64_t> id) const;
    // A child's rows of one parent, or (paiId empty) of every parent of the company.
    platform::dataset::Dataset AbreFilho(const DeclaracaoFilho& f, std::optional<int64_t> paiId, int64_t empresa);
    std::string NomeModulo() const;   // "fSMClientes": prefix of the SQL dumps
    // The request content parsed as JSON; a bad text answers 400 naming only
    // the position (never the text, which may hold a password).
    nlohmann::ordered_json CorpoJSON() const;
    // The body of a POST/PUT; nullopt (and status 204) when it is empty.
    std::optional<nlohmann::ordered_json> Corpo();
    // The body's EMPRESAS_ID; 400 when it is missing or names no company.
    int64_t EmpresaDoCorpo(const nlohmann::ordered_json& corpo);

private:
    JsonText lista(int64_t empresa, std::optional<int64_t> id, bool comFilhos);
    // The query's "Limite" when it is a positive whole number.
    std::optional<int64_t> LimiteDaConsulta();
    // The last `limite` rows of the list, in its order (with their children).
    JsonText primeiraPagina(int64_t empresa, int64_t limite, bool comFilhos);
    void cancela(int64_t empresa, int64_t id);
    void cancelaFilho(size_t indice, int64_t id, int64_t empresa, int64_t dono);
    void gravaFilhos(const DeclaracaoFilho& f, const nlohmann::ordered_json& lista, ModoGravacao modo, int64_t pai);

    DeclaracaoCadastro decl_;
    std::vector<std::pair<std::string, int64_t>> itens_;
    platform::dataset::Dataset principal_;
    platform::dataset::Dataset filho_;
};

// Writes one row of a table from a JSON object (the engine's write step,
// also used by the registers that write a table of their own).
struct EscritaLinha {
    std::string tabela;
    std::string chave;
    std::vector<std::string> protegidas;   // never taken from the body (the key always is)
    std::vector<std::string> secretas;
    std::string ligacao;                    // foreign key column and its value
    int64_t valorLigacao = 0;
};

// Inserts a row: the body copied through TCustomDB, `ajusta` run on the row,
// then INSERT … RETURNING the key. Answers the new key.
int64_t InsereLinha(platform::firebird::Transaction& tx, const EscritaLinha& e, const nlohmann::ordered_json& corpo,
                    const std::function<void(platform::dataset::Dataset&)>& ajusta = {});
// Updates the row with key `id` (which the caller has checked it may change)
// with the columns that changed. False when there is no such row.
bool AlteraLinha(platform::firebird::Transaction& tx, const EscritaLinha& e, int64_t id,
                 const nlohmann::ordered_json& corpo, const std::function<void(platform::dataset::Dataset&)>& ajusta = {},
                 const std::string& condicaoExtra = {}, const std::vector<std::pair<std::string, int64_t>>& paramsExtra = {});

// ---- row versions ----
// Every register and document row counts its saves in VERSAO_REGISTRO: the
// list and detail answers carry it, and a PUT that sends it back is taken only
// while it is still the stored one. A PUT without it is refused like a stale
// one (the program's client always sends it back); every edit by the engines
// adds one to it.
inline constexpr const char* kColunaVersao = "VERSAO_REGISTRO";
inline constexpr const char* kMsgRegistroAlterado =
    "O registro foi alterado por outro usuário desde que foi aberto.";
// A save that lost the row to another user's save (answers 409 with the message).
class ErroConflito : public platform::rest::RestError {
public:
    ErroConflito() : RestError(409, kMsgRegistroAlterado) {}
};
// A write that names a row the caller may not change, or none (answers 404).
class ErroNaoEncontrado : public platform::rest::RestError {
public:
    explicit ErroNaoEncontrado(const std::string& msg) : RestError(404, msg) {}
};
inline constexpr const char* kMsgRegistroNaoEncontrado =
    "O registro não foi encontrado: foi excluído ou não pertence a esta empresa.";
// Before an edit of row `id` of `tabela`: locks the row and, when the table
// keeps versions, answers the version the edit writes (the stored one plus
// one). ErroConflito when the body carries no version or one other than the
// stored one, or another save holds the row. nullopt when the table keeps no
// versions or has no such row.
std::optional<int64_t> ConfereVersao(platform::firebird::Transaction& tx, const std::string& tabela,
                                     const std::string& chave, int64_t id, const nlohmann::ordered_json& corpo);
// ErroConflito unless the body carries `guardada` as its VERSAO_REGISTRO.
void ExigeVersaoGuardada(const nlohmann::ordered_json& corpo, int64_t guardada);
// AlteraLinha guarded by the row's version (ConfereVersao first; the edit
// writes the next version). False when there is no such row.
bool AlteraLinhaVersionada(platform::firebird::Transaction& tx, const EscritaLinha& e, int64_t id,
                           const nlohmann::ordered_json& corpo,
                           const std::function<void(platform::dataset::Dataset&)>& ajusta = {},
                           const std::string& condicaoExtra = {},
                           const std::vector<std::pair<std::string, int64_t>>& paramsExtra = {});
// Adds one to the version of row `id` (a write outside the save, e.g. a status switch).
void AvancaVersao(platform::firebird::Transaction& tx, const std::string& tabela, const std::string& chave, int64_t id);
// The answer of a delete or edit that reached no row: 404 with the reason.
inline void ExigeLinhas(uint64_t afetadas, const char* motivo = kMsgRegistroNaoEncontrado)
{
    if (afetadas == 0)
        throw ErroNaoEncontrado(motivo);
}
// A path argument a write needs (a key, a company): 400 when it is left out.
inline void ExigeArgumento(int64_t valor, const char* oQue)
{
    if (valor <= 0)
        throw ErroRequisicao(std::string(oQue) + " não informado(a): a operação não pode ser feita sem ele(a)");
}

// Whether the table keeps row versions.
bool TemVersao(platform::firebird::Transaction& tx, const std::string& tabela);

// A child or detail element that carries nothing the user typed: a new row
// (key 0 or less) whose every other pair, the links named in `ignoradas`
// aside, is null, blank text or zero. The wire's empty dataset travels so;
// such an element is never stored.
bool ElementoVazio(const nlohmann::ordered_json& elemento, const std::string& chave,
                   const std::vector<std::string>& ignoradas);

// The main table of every register and document published, for the checks
// that must hold on all of them.
struct TabelaRegistrada {
    std::string classe;          // "TfSMClientes"
    std::string tabela;          // "CLIENTES"
    std::string chave;           // "CLIENTES_ID"
    std::string colunaEmpresa;   // "EMPRESAS_ID", or empty
};
std::vector<TabelaRegistrada> TabelasRegistradas();
void RegistraTabela(TabelaRegistrada t);

// The integer of a body pair (a number or a numeric text); nullopt when absent.
std::optional<int64_t> InteiroDoCorpo(const nlohmann::ordered_json& corpo, const std::string& chave);

// The company key of a body pair (`coluna`: "EMPRESAS_ID", "EMP_EMITENTE_ID", …);
// ErroRequisicao (400) when it is missing, or names no row of EMPRESAS
// (0, negative, past the column's range, or no such company).
int64_t EmpresaCadastrada(platform::firebird::Transaction& tx, const nlohmann::ordered_json& corpo,
                          const std::string& coluna);

// Deletes the child rows of `tabela` linked to `pai` (column `ligacao`) whose
// key (`chave`) the body's array `lista` does not name (every one of them
// when `lista` is not an array): the array then holds all the children the
// parent keeps. The names are the declarations' own.
void RemoveFilhosOmitidos(platform::firebird::Transaction& tx, const std::string& tabela, const std::string& chave,
                          const std::string& ligacao, int64_t pai, const nlohmann::ordered_json& lista);

// Publishes the families of a register class under its names.
template <class T>
void RegistraCadastro(const DeclaracaoCadastro& d)
{
    RegistraClasse<T> classe(d.classe);
    RegistraTabela({d.classe, d.tabela, d.chave, d.colunaEmpresa});
    RegistraMetodos<T> metodos(d.classe, [&](auto& m) {
        if (d.colunaEmpresa.empty()) {
            m.leitura(d.area, &TfSMCadastro::ListaPorId);
            m("Cancel" + d.area, &TfSMCadastro::CancelaPorId);
            if (d.temDetalhes)
                m.leitura(d.area + "_Detalhes", &TfSMCadastro::DetalhesPorId);
        } else {
            m.leitura(d.area, &TfSMCadastro::ListaPorEmpresa);
            m("Cancel" + d.area, &TfSMCadastro::CancelaPorEmpresa);
            if (d.temDetalhes)
                m.leitura(d.area + "_Detalhes", &TfSMCadastro::DetalhesPorEmpresa);
        }
        m("Update" + d.area, &TfSMCadastro::Insere);
        m("Accept" + d.area, &TfSMCadastro::Altera);
        if (d.filhos.size() > 0 && !d.filhos[0].metodoCancela.empty())
            m(d.filhos[0].metodoCancela, &TfSMCadastro::CancelaFilho0);
        if (d.filhos.size() > 1 && !d.filhos[1].metodoCancela.empty())
            m(d.filhos[1].metodoCancela, &TfSMCadastro::CancelaFilho1);
        if (d.temAtivar)
            m("Ativar", &TfSMCadastro::Ativar);
        if (d.temAbreDataSet)
            m.leitura("AbreDataSet", &TfSMCadastro::AbreDataSet);
    });
}

// The statement of a child's rows of one parent (parameter :PAI), in the
// child's key order.
std::string SqlFilhoDoPai(const DeclaracaoFilho& f);

// The address and contact children every party-like register shares,
// linked on `ligacao` ("EMPRESAS_ID", "CLIENTES_ID", "MOTORISTAS_ID", "VENDEDOR_ID").
DeclaracaoFilho FilhoEnderecos(const std::string& ligacao);
DeclaracaoFilho FilhoContatos(const std::string& ligacao);

// The key of the owner's first active principal address (a subquery over the
// owner's alias and link column, :TIPO_ENDERECO_ID bound by the list; an
// address without kind or status counts, after those that have them). The
// list joins the address on it, so every owner is listed once, with empty
// address columns when it has no such address.
std::string SubconsultaEnderecoPrincipal(const std::string& alias, const std::string& ligacao);
// The same address joined to the owner as "E" (a LEFT JOIN to put after the
// owner's table in a FROM): the owner's row with its principal address, read
// without a subquery per row of the join.
std::string JuncaoEnderecoPrincipal(const std::string& alias, const std::string& ligacao);
// An ORDER BY of a declaration turned round (each term's direction and NULL
// placement swapped), then `chave` DESC: the rows of the list from its end.
std::string OrdemInvertida(const std::string& ordem, const std::string& chave);

// A register of people of one company (drivers, sellers) in `tabela` keyed
// on `chave`, whose addresses are its children and whose list shows each row
// with its principal address; colunasExtras ("X AS Y," each) follow the
// row's own columns.
DeclaracaoCadastro DeclaracaoComEndereco(const std::string& classe, const std::string& area,
                                         const std::string& tabela, const std::string& chave,
                                         const std::string& colunasExtras);

} // namespace trandor::server
