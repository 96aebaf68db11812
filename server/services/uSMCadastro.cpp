#include "server/services/uSMCadastro.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/ReadTurns.h"
#include "platform/firebird/Transaction.h"
#include "server/core/ConfereValores.h"
#include "server/core/uCustomDB.h"
#include "server/services/CondicaoChaves.h"

#include <algorithm>
#include <set>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::DatasetError;
using platform::dataset::FieldDef;
using platform::dataset::FieldKind;
using platform::dataset::Value;
using platform::firebird::FirebirdError;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;

namespace {

bool mesmoNome(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool contem(const std::vector<std::string>& nomes, std::string_view nome)
{
    return std::any_of(nomes.begin(), nomes.end(), [&](const std::string& n) { return mesmoNome(n, nome); });
}

// Blobs that travel in Base64 (the wire's rule) are read back from Base64.
bool blobBase64(const FieldDef& d)
{
    return d.kind == FieldKind::Blob && (mesmoNome(d.name, "LOGOTIPO") || mesmoNome(d.name, "IMG_ENTREGA"));
}

void marcaSegredos(Query& q, const std::vector<std::string>& secretas)
{
    for (const auto& s : secretas)
        if (q.hasParam(s))
            q.markSecret(s);
}

// The table's row `id` (none when id names no row) in a dataset shaped for
// TCustomDB: the key and the protected columns are left out of the copy.
Dataset linhaDeEscrita(Transaction& tx, const EscritaLinha& e, int64_t id, const std::string& condicaoExtra,
                       const std::vector<std::pair<std::string, int64_t>>& paramsExtra)
{
    Query q(tx, "SELECT * FROM " + e.tabela + " WHERE " + e.chave + " = :CHAVE_REGISTRO" + condicaoExtra);
    marcaSegredos(q, e.secretas);
    q.set("CHAVE_REGISTRO", Value{id});
    for (const auto& [nome, valor] : paramsExtra)
        q.set(nome, Value{valor});
    Dataset lido = q.open();
    Dataset ds(e.tabela);
    for (FieldDef def : lido.fieldDefs()) {
        if (mesmoNome(def.name, e.chave) || contem(e.protegidas, def.name))
            def.visible = false;
        if (blobBase64(def))
            def.kind = FieldKind::Graphic;
        ds.addField(std::move(def));
    }
    ds.open();
    if (!lido.isEmpty()) {
        lido.first();
        std::vector<Value> valores;
        for (int i = 0; i < lido.fieldCount(); ++i)
            valores.push_back(lido.field(i).value());
        ds.appendRow(std::move(valores));
        ds.first();
    }
    return ds;
}

void copiaCorpo(Transaction& tx, Dataset& ds, const EscritaLinha& e, const Json& corpo,
                const std::function<void(Dataset&)>& ajusta)
{
    // Every value is checked against its column before it is copied.
    ConfereCorpo(tx, e.tabela, e.chave, ds, corpo, e.ligacao);
    TCustomDB writer(ds);
    writer.JSONObjectToDataSet(corpo, e.ligacao, e.valorLigacao);
    // A child row always carries its parent's key, whatever the body said.
    if (!e.ligacao.empty())
        ds.fieldByName(e.ligacao).setInteger(e.valorLigacao);
    if (ajusta)
        ajusta(ds);
}

void posta(Dataset& ds)
{
    try {
        ds.post();
    } catch (const DatasetError& err) {
        throw ErroRequisicao(std::string("Registro inválido: ") + err.what());
    }
}

// The secret columns of these registers are secret in every query of the
// process, so no failed-query log shows their values.
void registraSegredos()
{
    static std::once_flag uma;
    std::call_once(uma, [] { platform::firebird::addSecretParameterNames({"SENHA", "SMTP_PASS", "ATM_SENHA"}); });
}

std::string qi(std::string_view nome)
{
    return platform::firebird::quoteIdentifier(nome);
}

// The ORDER BY of the children of one parent (or of a page of parents): by
// the child's key, as an expression. Ordered by the bare column, the engine
// walks the whole key index of the child table in order and keeps the rows
// the parent's index marks, so reading one client's addresses costs as much
// as reading every address; as an expression it takes the parent's rows
// through the parent's index and sorts those few. The keys are integers.
std::string OrdemPorChaveDoFilho(const DeclaracaoFilho& f)
{
    return " ORDER BY " + f.alias + "." + f.chave + " + 0";
}

} // namespace

std::string SqlFilhoDoPai(const DeclaracaoFilho& f)
{
    return f.sql + " WHERE " + f.alias + "." + f.ligacao + " = :PAI" + OrdemPorChaveDoFilho(f);
}

void RemoveFilhosOmitidos(platform::firebird::Transaction& tx, const std::string& tabela, const std::string& chave,
                          const std::string& ligacao, int64_t pai, const Json& lista)
{
    std::set<int64_t> mantidas;
    if (lista.is_array())
        for (const auto& e : lista)
            if (e.is_object())
                if (auto k = InteiroDoCorpo(e, chave); k && *k > 0)
                    mantidas.insert(*k);
    platform::firebird::Query le(tx, "SELECT " + chave + " FROM " + tabela + " WHERE " + ligacao + " = :PAI");
    le.set("PAI", platform::dataset::Value{pai});
    auto ds = le.open();
    for (ds.first(); !ds.eof(); ds.next()) {
        const int64_t k = ds.field(0).asInteger();
        if (mantidas.count(k))
            continue;
        platform::firebird::Query del(tx, "DELETE FROM " + tabela + " WHERE " + chave + " = :ID");
        del.set("ID", platform::dataset::Value{k});
        del.execute();
    }
}

// ---------------------------------------------------------------- versions

bool TemVersao(Transaction& tx, const std::string& tabela)
{
    Query q(tx, "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :COLUNA");
    q.set("TABELA", Value{tabela});
    q.set("COLUNA", Value{std::string(kColunaVersao)});
    return !q.open().isEmpty();
}

namespace {
bool conflitoDeGravacao(const FirebirdError& e)
{
    namespace g = platform::firebird::gds;
    return e.gdsCode() == g::deadlock || e.gdsCode() == g::lockConflict || e.gdsCode() == g::updateConflict ||
           e.gdsCode() == g::lockTimeout;
}
} // namespace

void ExigeVersaoGuardada(const Json& corpo, int64_t guardada)
{
    // The program's own client is the only caller, and it sends back the
    // version every detail answer gave it: a save without one cannot tell
    // what it overwrites, and is refused as a stale one.
    auto it = corpo.find(kColunaVersao);
    if (it == corpo.end())
        throw ErroConflito();
    // It must still be the stored one (null is the version of a row stored
    // before versions were kept).
    const int64_t enviada = it->is_null() ? 0 : InteiroDoCorpo(corpo, kColunaVersao).value_or(0);
    if (enviada != guardada)
        throw ErroConflito();
}

std::optional<int64_t> ConfereVersao(Transaction& tx, const std::string& tabela, const std::string& chave, int64_t id,
                                     const Json& corpo)
{
    if (!TemVersao(tx, tabela))
        return std::nullopt;
    Dataset ds;
    try {
        // The lock holds the row until this save commits: a second save of
        // the same version waits, then finds the row changed.
        Query q(tx, "SELECT COALESCE(" + std::string(kColunaVersao) + ", 0) FROM " + tabela + " WHERE " + chave +
                        " = :CHAVE_REGISTRO WITH LOCK");
        q.set("CHAVE_REGISTRO", Value{id});
        ds = q.open();
    } catch (const FirebirdError& e) {
        if (conflitoDeGravacao(e))
            throw ErroConflito();
        throw;
    }
    if (ds.isEmpty())
        return std::nullopt;
    ds.first();
    const int64_t guardada = ds.field(0).asInteger();
    ExigeVersaoGuardada(corpo, guardada);
    return guardada + 1;
}

bool AlteraLinhaVersionada(Transaction& tx, const EscritaLinha& e, int64_t id, const Json& corpo,
                           const std::function<void(Dataset&)>& ajusta, const std::string& condicaoExtra,
                           const std::vector<std::pair<std::string, int64_t>>& paramsExtra)
{
    EscritaLinha protegida = e;
    protegida.protegidas.emplace_back(kColunaVersao);
    const auto versao = ConfereVersao(tx, e.tabela, e.chave, id, corpo);
    return AlteraLinha(
        tx, protegida, id, corpo,
        [&](Dataset& linha) {
            if (ajusta)
                ajusta(linha);
            if (versao)
                linha.fieldByName(kColunaVersao).setInteger(*versao);
        },
        condicaoExtra, paramsExtra);
}

void AvancaVersao(Transaction& tx, const std::string& tabela, const std::string& chave, int64_t id)
{
    if (!TemVersao(tx, tabela))
        return;
    const std::string v = kColunaVersao;
    Query q(tx, "UPDATE " + tabela + " SET " + v + " = COALESCE(" + v + ", 0) + 1 WHERE " + chave + " = :CHAVE_REGISTRO");
    q.set("CHAVE_REGISTRO", Value{id});
    q.execute();
}

bool ElementoVazio(const Json& elemento, const std::string& chave, const std::vector<std::string>& ignoradas)
{
    if (!elemento.is_object())
        return false;
    if (auto k = InteiroDoCorpo(elemento, chave); k && *k > 0)
        return false;
    for (auto it = elemento.begin(); it != elemento.end(); ++it) {
        if (mesmoNome(it.key(), chave) || contem(ignoradas, it.key()))
            continue;
        const Json& v = it.value();
        if (v.is_null())
            continue;
        if (v.is_number() && v.get<double>() == 0)
            continue;
        if (v.is_string()) {
            const std::string& t = v.get_ref<const std::string&>();
            const auto ini = t.find_first_not_of(" \t\r\n");
            if (ini == std::string::npos)
                continue;
            // A zero in text ("0", "0,00", "0.0000") is the wire's empty number.
            if (t.find_first_not_of("0,. \t", ini) == std::string::npos && t.find('0') != std::string::npos)
                continue;
        }
        return false;
    }
    return true;
}

namespace {
std::mutex& mutexTabelas()
{
    static std::mutex m;
    return m;
}
std::vector<TabelaRegistrada>& tabelasRegistradas()
{
    static std::vector<TabelaRegistrada> t;
    return t;
}
} // namespace

void RegistraTabela(TabelaRegistrada nova)
{
    std::lock_guard<std::mutex> trava(mutexTabelas());
    auto& t = tabelasRegistradas();
    for (auto& r : t)
        if (r.classe == nova.classe) {
            r = std::move(nova);
            return;
        }
    t.push_back(std::move(nova));
}

std::vector<TabelaRegistrada> TabelasRegistradas()
{
    std::lock_guard<std::mutex> trava(mutexTabelas());
    return tabelasRegistradas();
}

std::optional<int64_t> InteiroDoCorpo(const Json& corpo, const std::string& chave)
{
    if (!corpo.is_object())
        return std::nullopt;
    auto it = corpo.find(chave);
    if (it == corpo.end())
        return std::nullopt;
    const Json& v = *it;
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX));
    if (v.is_number_float()) {
        // Only a whole number within range; anything else is no key (1e308, 1.5).
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18)
            return static_cast<int64_t>(d);
        return 0;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        int64_t n = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec == std::errc() && p == s.data() + s.size() && !s.empty())
            return n;
    }
    return 0;
}

int64_t InsereLinha(Transaction& tx, const EscritaLinha& e, const Json& corpo,
                    const std::function<void(Dataset&)>& ajusta)
{
    Dataset ds = linhaDeEscrita(tx, e, -1, {}, {});
    ds.append();
    copiaCorpo(tx, ds, e, corpo, ajusta);
    const int ichave = ds.fieldIndex(e.chave);
    ds.field(ichave).setInteger(0);   // the database gives the key
    posta(ds);

    std::string colunas, valores;
    std::vector<int> usados;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        if (i == ichave)
            continue;
        const FieldDef& def = ds.fieldDefs()[static_cast<size_t>(i)];
        // A column the body did not fill keeps the table's default.
        const bool noCorpo = def.visible && corpo.contains(def.name);
        if (ds.field(i).isNull() && !noCorpo)
            continue;
        if (!colunas.empty()) {
            colunas += ", ";
            valores += ", ";
        }
        colunas += qi(def.name);
        valores += ":" + def.name;
        usados.push_back(i);
    }
    std::string sql = "INSERT INTO " + e.tabela;
    sql += usados.empty() ? std::string(" DEFAULT VALUES") : " (" + colunas + ") VALUES (" + valores + ")";
    sql += " RETURNING " + e.chave;
    Query q(tx, sql);
    marcaSegredos(q, e.secretas);
    for (int i : usados)
        q.set(ds.fieldDefs()[static_cast<size_t>(i)].name, ds.field(i).value());
    q.execute();
    Value chave = q.returnedValue(e.chave);
    if (auto n = std::get_if<int64_t>(&chave))
        return *n;
    throw std::runtime_error("A inclusão em " + e.tabela + " não devolveu a chave");
}

bool AlteraLinha(Transaction& tx, const EscritaLinha& e, int64_t id, const Json& corpo,
                 const std::function<void(Dataset&)>& ajusta, const std::string& condicaoExtra,
                 const std::vector<std::pair<std::string, int64_t>>& paramsExtra)
{
    Dataset ds = linhaDeEscrita(tx, e, id, condicaoExtra, paramsExtra);
    if (ds.isEmpty())
        return false;
    std::vector<Value> antes;
    for (int i = 0; i < ds.fieldCount(); ++i)
        antes.push_back(ds.field(i).value());
    ds.edit();
    copiaCorpo(tx, ds, e, corpo, ajusta);
    posta(ds);

    std::string sets;
    std::vector<int> usados;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const std::string& nome = ds.fieldDefs()[static_cast<size_t>(i)].name;
        if (mesmoNome(nome, e.chave) || ds.field(i).value() == antes[static_cast<size_t>(i)])
            continue;
        if (!sets.empty())
            sets += ", ";
        sets += qi(nome) + " = :" + nome;
        usados.push_back(i);
    }
    if (usados.empty())
        return true;
    Query q(tx, "UPDATE " + e.tabela + " SET " + sets + " WHERE " + e.chave + " = :CHAVE_REGISTRO");
    marcaSegredos(q, e.secretas);
    for (int i : usados)
        q.set(ds.fieldDefs()[static_cast<size_t>(i)].name, ds.field(i).value());
    q.set("CHAVE_REGISTRO", Value{id});
    q.execute();
    return true;
}

// ---------------------------------------------------------------- children

DeclaracaoFilho FilhoEnderecos(const std::string& ligacao)
{
    DeclaracaoFilho f;
    f.nome = "Enderecos";
    f.tabela = "ENDERECO";
    f.chave = "ENDERECO_ID";
    f.ligacao = ligacao;
    f.alias = "EN";
    f.sql =
        "SELECT EN.*,"
        " CASE EN.STATUS WHEN 'S' THEN 'Sim' WHEN 'N' THEN 'Não' END AS STATUS_D,"
        " TE.CAPTION AS TIPO_ENDERECO_TXT,"
        " MU.ESTADOS_ID, MU.COD_MUNICIPIO, MU.NOME_MUNICIPIO AS MUNICIPIO_NOME,"
        " UF.UF AS UF_SIGLA, PA.NOME_PAIS AS PAISES_NOME"
        " FROM ENDERECO EN"
        " LEFT JOIN MUNICIPIOS MU ON MU.MUNICIPIOS_ID = EN.MUNICIPIOS_ID"
        " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = MU.ESTADOS_ID"
        " LEFT JOIN PAISES PA ON PA.PAISES_ID = EN.PAISES_ID"
        " LEFT JOIN ITEMSCOMBO TE ON TE.ITEMSCOMBO_ID = EN.TIPO_ENDERECO_ID";
    for (const char* dono : {"EMPRESAS_ID", "CLIENTES_ID", "MOTORISTAS_ID", "VENDEDOR_ID"})
        if (ligacao != dono)
            f.protegidas.emplace_back(dono);
    f.metodoCancela = "CancelEnderecos";
    return f;
}

DeclaracaoFilho FilhoContatos(const std::string& ligacao)
{
    DeclaracaoFilho f;
    f.nome = "Contatos";
    f.tabela = "CONTATOS";
    f.chave = "CONTATOS_ID";
    f.ligacao = ligacao;
    f.alias = "CO";
    f.sql =
        "SELECT CO.*, DP.ID_INTERNO AS DEPARTAMENTO_COD, DP.DESCRICAO AS DEPARTAMENTO_TXT"
        " FROM CONTATOS CO"
        " LEFT JOIN DEPARTAMENTO DP ON DP.DEPARTAMENTO_ID = CO.DEPARTAMENTO_ID";
    for (const char* dono : {"EMPRESAS_ID", "CLIENTES_ID"})
        if (ligacao != dono)
            f.protegidas.emplace_back(dono);
    // The contact's number within its owner is the server's.
    f.protegidas.emplace_back("ID_INTERNO");
    f.numeraInterno = true;
    f.metodoCancela = "CancelContatos";
    return f;
}

std::string SubconsultaEnderecoPrincipal(const std::string& alias, const std::string& ligacao)
{
    // An address without a kind or a status counts as the principal one, after
    // those that say so.
    return "(SELECT FIRST 1 EP.ENDERECO_ID FROM ENDERECO EP WHERE EP." + ligacao + " = " + alias + "." + ligacao +
           " AND (EP.TIPO_ENDERECO_ID = :TIPO_ENDERECO_ID OR EP.TIPO_ENDERECO_ID IS NULL)"
           " AND (EP.STATUS = 'S' OR EP.STATUS IS NULL)"
           " ORDER BY EP.TIPO_ENDERECO_ID NULLS LAST, EP.STATUS NULLS LAST, EP.ENDERECO_ID)";
}

namespace {
// Whether the address `a` may be its owner's principal one: of the principal
// kind or of none, active or of no status.
std::string CandidataPrincipal(const std::string& a)
{
    return " AND (" + a + ".TIPO_ENDERECO_ID = :TIPO_ENDERECO_ID OR " + a + ".TIPO_ENDERECO_ID IS NULL) AND (" + a +
           ".STATUS = 'S' OR " + a + ".STATUS IS NULL)";
}
// Where a candidate stands among its owner's others: those with a kind
// before those without, then those with a status (then by key).
std::string PosicaoEndereco(const std::string& a)
{
    return "IIF(" + a + ".TIPO_ENDERECO_ID IS NULL, 2, 0) + IIF(" + a + ".STATUS IS NULL, 1, 0)";
}
} // namespace

std::string JuncaoEnderecoPrincipal(const std::string& alias, const std::string& ligacao)
{
    // The owner's addresses are read through the link's index and the
    // candidate no other one stands before is joined: the owner's row reads
    // its few addresses and sorts nothing (the subquery as the join's
    // condition runs again for each bound of the key's index and for the
    // condition itself, and sorts each time).
    return " LEFT JOIN ENDERECO E ON E." + ligacao + " = " + alias + "." + ligacao + CandidataPrincipal("E") +
           " AND NOT EXISTS (SELECT 1 FROM ENDERECO EP WHERE EP." + ligacao + " = E." + ligacao +
           CandidataPrincipal("EP") + " AND (" + PosicaoEndereco("EP") + " < " + PosicaoEndereco("E") + " OR (" +
           PosicaoEndereco("EP") + " = " + PosicaoEndereco("E") + " AND EP.ENDERECO_ID < E.ENDERECO_ID)))";
}

DeclaracaoCadastro DeclaracaoComEndereco(const std::string& classe, const std::string& area,
                                         const std::string& tabela, const std::string& chave,
                                         const std::string& colunasExtras)
{
    DeclaracaoCadastro d;
    d.classe = classe;
    d.area = area;
    d.tabela = tabela;
    d.chave = chave;
    d.alias = "P";
    d.colunaEmpresa = "EMPRESAS_ID";
    d.sqlLista =
        "SELECT P.*," + colunasExtras +
        " E.CEP AS E_CEP, E.BAIRRO AS E_BAIRRO, E.LOGRADOURO AS E_LOGRADOURO, E.NUMERO AS E_NUMERO,"
        " E.COMPLEMENTO AS E_COMPLEMENTO, E.MUNICIPIOS_ID AS E_MUNICIPIOS_ID,"
        " M.NOME_MUNICIPIO AS E_NOME_MUNICIPIO, UF.COD_UF AS E_COD_UF, UF.UF AS E_UF,"
        " PA.COD_PAIS AS E_COD_PAIS, PA.NOME_PAIS AS E_NOME_PAIS"
        " FROM " + tabela + " P" + JuncaoEnderecoPrincipal("P", chave) +
        " LEFT JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = E.MUNICIPIOS_ID"
        " LEFT JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
        " LEFT JOIN PAISES PA ON PA.PAISES_ID = E.PAISES_ID"
        " WHERE P.EMPRESAS_ID = :EMPRESAS_ID";
    // Edits and deletes reach only the rows the list shows.
    d.localizacao = Localizacao::Lista;
    d.listaComFilhos = true;
    d.filhos = {FilhoEnderecos(chave)};
    return d;
}

// ---------------------------------------------------------------- engine

TfSMCadastro::TfSMCadastro(DeclaracaoCadastro declaracao) : decl_(std::move(declaracao))
{
    registraSegredos();
}

std::string TfSMCadastro::NomeModulo() const
{
    return decl_.classe.size() > 1 && decl_.classe[0] == 'T' ? decl_.classe.substr(1) : decl_.classe;
}

int64_t TfSMCadastro::ItemCombo(const std::string& caption, const std::string& grupo)
{
    const std::string chave = grupo + '\x1f' + caption;
    for (const auto& [k, v] : itens_)
        if (k == chave)
            return v;
    int64_t id = Retorna_ItemComboID(caption, grupo);
    itens_.emplace_back(chave, id);
    return id;
}

void TfSMCadastro::DefineParametros(Query& q, int64_t empresa)
{
    if (q.hasParam("EMPRESAS_ID"))
        q.set("EMPRESAS_ID", Value{empresa});
    if (q.hasParam("TIPO_ENDERECO_ID"))
        q.set("TIPO_ENDERECO_ID", Value{ItemCombo("Principal", "Tipo_Endereco")});
}

void TfSMCadastro::AjustaRegistro(Dataset&, const Json&, ModoGravacao) {}

Json TfSMCadastro::CorpoJSON() const
{
    try {
        return Json::parse(ConteudoRequisicao());
    } catch (const Json::parse_error& e) {
        // Only the position: the text around it may hold a password.
        throw ErroRequisicao("JSON inválido na posição " + std::to_string(e.byte));
    }
}

std::optional<Json> TfSMCadastro::Corpo()
{
    if (ConteudoVazio())
        return std::nullopt;
    Json corpo = CorpoJSON();
    if (!corpo.is_object())
        throw ErroRequisicao("O corpo da requisição deve ser um objeto JSON");
    return corpo;
}

int64_t TfSMCadastro::EmpresaDoCorpo(const Json& corpo)
{
    return EmpresaCadastrada(FDTransaction(), corpo, "EMPRESAS_ID");
}

int64_t EmpresaCadastrada(platform::firebird::Transaction& tx, const Json& corpo, const std::string& coluna)
{
    auto emp = InteiroDoCorpo(corpo, coluna);
    if (!emp)
        throw ErroRequisicao(coluna + " não informado");
    // A key that names no company is refused like a missing one.
    bool existe = false;
    if (*emp > 0 && *emp <= INT32_MAX) {
        Query q(tx, "SELECT 1 FROM EMPRESAS WHERE EMPRESAS_ID = :EMPRESAS_ID");
        q.set("EMPRESAS_ID", Value{*emp});
        existe = !q.open().isEmpty();
    }
    if (!existe)
        throw ErroRequisicao(coluna + " não corresponde a uma empresa cadastrada");
    return *emp;
}

std::string TfSMCadastro::SqlLista(std::optional<int64_t> id) const
{
    std::string sql = decl_.sqlLista;
    if (id)
        sql += " AND " + decl_.alias + "." + decl_.chave + " = :CHAVE_REGISTRO";
    if (!decl_.ordem.empty())
        sql += " ORDER BY " + decl_.ordem;
    return sql;
}

Dataset TfSMCadastro::AbreLista(int64_t empresa, std::optional<int64_t> id)
{
    try {
        Query q(FDTransaction(), SqlLista(id));
        DefineParametros(q, empresa);
        if (id)
            q.set("CHAVE_REGISTRO", Value{*id});
        Dataset ds = q.open("FDQuery" + decl_.area);
        AposAbrir(q);
        return ds;
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQuery" + decl_.area);
        throw;
    }
}

Dataset TfSMCadastro::AbreFilho(const DeclaracaoFilho& f, std::optional<int64_t> paiId, int64_t empresa)
{
    std::string sql;
    if (paiId)
        sql = SqlFilhoDoPai(f);
    else if (!decl_.colunaEmpresa.empty())
        sql = f.sql + " WHERE " + f.alias + "." + f.ligacao + " IN (SELECT PAI." + decl_.chave + " FROM " +
              decl_.tabela + " PAI WHERE PAI." + decl_.colunaEmpresa + " = :EMPRESAS_ID) ORDER BY " + f.alias + "." +
              f.chave;
    else
        sql = f.sql + " WHERE " + f.alias + "." + f.ligacao + " IS NOT NULL ORDER BY " + f.alias + "." + f.chave;
    try {
        Query q(FDTransaction(), sql);
        if (paiId)
            q.set("PAI", Value{*paiId});
        else if (q.hasParam("EMPRESAS_ID"))
            q.set("EMPRESAS_ID", Value{empresa});
        return q.open("FDQuery" + f.nome);
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQuery" + f.nome);
        throw;
    }
}

namespace {

// A whole number of a query parameter, digits only; nullopt for any other text.
std::optional<int64_t> InteiroEstrito(const std::string& texto)
{
    int64_t n = 0;
    if (texto.empty() || texto.size() > 18)
        return std::nullopt;
    auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
    if (ec != std::errc() || p != texto.data() + texto.size())
        return std::nullopt;
    return n;
}

// One term of an ORDER BY with its direction turned round: ASC and DESC
// swap, and so do NULLS FIRST and LAST when given (without them the engine
// puts NULL first going up and last going down, so the order is the exact
// reverse either way).
std::string TermoInvertido(std::string termo)
{
    auto apara = [](std::string& t) {
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
            t.pop_back();
        size_t i = 0;
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i])))
            ++i;
        t.erase(0, i);
    };
    auto terminaCom = [](const std::string& t, const char* palavra) {
        const size_t n = std::strlen(palavra);
        if (t.size() < n + 1 || !std::isspace(static_cast<unsigned char>(t[t.size() - n - 1])))
            return false;
        for (size_t i = 0; i < n; ++i)
            if (std::toupper(static_cast<unsigned char>(t[t.size() - n + i])) != palavra[i])
                return false;
        return true;
    };
    auto corta = [&](std::string& t, const char* palavra) {
        t.resize(t.size() - std::strlen(palavra));
        apara(t);
    };
    apara(termo);
    std::string nulos;
    if (terminaCom(termo, "NULLS FIRST")) {
        corta(termo, "NULLS FIRST");
        nulos = " NULLS LAST";
    } else if (terminaCom(termo, "NULLS LAST")) {
        corta(termo, "NULLS LAST");
        nulos = " NULLS FIRST";
    }
    bool desce = false;
    for (const char* p : {"DESCENDING", "DESC"})
        if (terminaCom(termo, p)) {
            corta(termo, p);
            desce = true;
            break;
        }
    if (!desce)
        for (const char* p : {"ASCENDING", "ASC"})
            if (terminaCom(termo, p)) {
                corta(termo, p);
                break;
            }
    return termo + (desce ? " ASC" : " DESC") + nulos;
}

} // namespace

std::string OrdemInvertida(const std::string& ordem, const std::string& chave)
{
    std::string r;
    int nivel = 0;
    std::string termo;
    auto fecha = [&] {
        bool vazio = std::all_of(termo.begin(), termo.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        if (!vazio)
            r += (r.empty() ? "" : ", ") + TermoInvertido(termo);
        termo.clear();
    };
    for (char c : ordem) {
        if (c == '(')
            ++nivel;
        else if (c == ')')
            --nivel;
        if (c == ',' && nivel == 0)
            fecha();
        else
            termo += c;
    }
    fecha();
    // The key last, so that rows of one value come in one order.
    return r + (r.empty() ? "" : ", ") + chave + " DESC";
}

JsonText TfSMCadastro::primeiraPagina(int64_t empresa, int64_t limite, bool comFilhos)
{
    Dataset pagina;
    try {
        Query q(FDTransaction(), decl_.sqlLista + " ORDER BY " +
                                     OrdemInvertida(decl_.ordem, decl_.alias + "." + decl_.chave) +
                                     " ROWS :LIMITE_PRIMEIRA_PAGINA");
        DefineParametros(q, empresa);
        q.set("LIMITE_PRIMEIRA_PAGINA", Value{limite});
        pagina = q.open("FDQuery" + decl_.area);
        AposAbrir(q);
    } catch (const FirebirdError& e) {
        GravaLogSQL(e, NomeModulo(), "FDQuery" + decl_.area);
        throw;
    }
    // The rows were read from the end of the list: they go out in its order.
    Dataset ds(pagina.name());
    for (const auto& f : pagina.fieldDefs())
        ds.addField(f);
    for (int r = pagina.rawRowCount() - 1; r >= 0; --r)
        ds.appendRow(pagina.rawRow(r));
    ds.first();
    if (comFilhos && !decl_.filhos.empty()) {
        std::vector<int64_t> chaves;
        const int k = ds.fieldIndex(decl_.chave);
        for (int r = 0; k >= 0 && r < ds.rawRowCount(); ++r)
            if (const auto* v = std::get_if<int64_t>(&ds.rawRow(r)[static_cast<size_t>(k)]))
                chaves.push_back(*v);
        for (const auto& f : decl_.filhos) {
            std::vector<std::pair<std::string, Value>> params;
            std::string sql = f.sql + " WHERE 1 = 1" +
                              CondicaoLista(FDTransaction(), f.alias + "." + f.ligacao, chaves, "PAI_", params) +
                              OrdemPorChaveDoFilho(f);
            if (chaves.empty())
                sql = f.sql + " WHERE 1 = 0";
            try {
                Query q(FDTransaction(), sql);
                for (auto& [nome, valor] : params)
                    q.set(nome, valor);
                ds.addDetail(f.nome, std::make_shared<Dataset>(q.open("FDQuery" + f.nome)), {{decl_.chave, f.ligacao}});
            } catch (const FirebirdError& e) {
                GravaLogSQL(e, NomeModulo(), "FDQuery" + f.nome);
                throw;
            }
        }
    }
    return JsonText{platform::dataset::toJson(ds)};
}

std::optional<int64_t> TfSMCadastro::LimiteDaConsulta()
{
    std::optional<int64_t> limite;
    for (const auto& [nome, valor] : CamposConteudo())
        if (nome == "Limite")
            if (auto n = InteiroEstrito(valor); n && *n > 0)
                limite = n;
    return limite;
}

JsonText TfSMCadastro::lista(int64_t empresa, std::optional<int64_t> id, bool comFilhos)
{
    // The first page of the list screen, read while it reads the whole list:
    // "Limite" gives at most that many rows, the last ones of the list.
    if (!id)
        if (const auto limite = LimiteDaConsulta())
            return primeiraPagina(empresa, *limite, comFilhos);
    if (!comFilhos || decl_.filhos.empty()) {
        // Without children the rows go straight from the query to the answer's
        // text: a long list never sits in memory twice.
        std::string texto;
        try {
            Query q(FDTransaction(), SqlLista(id));
            DefineParametros(q, empresa);
            if (id)
                q.set("CHAVE_REGISTRO", Value{*id});
            q.openJson(texto, "FDQuery" + decl_.area);
            AposAbrir(q);
        } catch (const FirebirdError& e) {
            GravaLogSQL(e, NomeModulo(), "FDQuery" + decl_.area);
            throw;
        }
        return JsonText{std::move(texto)};
    }
    Dataset ds;
    {
        // A detail's statements follow one another in one turn of the reads
        // (a call that only reads): the row and each child wait for a turn once.
        std::optional<platform::firebird::ReadTurn> turno;
        if (id)
            turno.emplace(FDTransaction());
        ds = AbreLista(empresa, id);
        for (const auto& f : decl_.filhos) {
            auto filho = std::make_shared<Dataset>(AbreFilho(f, id, empresa));
            ds.addDetail(f.nome, filho, {{decl_.chave, f.ligacao}});
        }
    }
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMCadastro::ListaPorEmpresa(int AEmp_Cod)
{
    return lista(AEmp_Cod, std::nullopt, decl_.listaComFilhos);
}

JsonText TfSMCadastro::ListaPorId(int AID)
{
    return lista(0, AID > 0 ? std::optional<int64_t>(AID) : std::nullopt, decl_.listaComFilhos);
}

JsonText TfSMCadastro::DetalhesPorEmpresa(int AEmp_Cod, int AID)
{
    return lista(AEmp_Cod, AID, true);
}

JsonText TfSMCadastro::DetalhesPorId(int AID)
{
    return lista(0, AID, true);
}


bool TfSMCadastro::Visivel(int64_t empresa, int64_t id)
{
    if (id <= 0)
        return false;
    if (decl_.localizacao == Localizacao::Lista)
        return !AbreLista(empresa, id).isEmpty();
    std::string sql = "SELECT 1 FROM " + decl_.tabela + " WHERE " + decl_.chave + " = :CHAVE_REGISTRO";
    if (!decl_.colunaEmpresa.empty())
        sql += " AND " + decl_.colunaEmpresa + " = :EMPRESAS_ID";
    Query q(FDTransaction(), sql);
    q.set("CHAVE_REGISTRO", Value{id});
    if (!decl_.colunaEmpresa.empty())
        q.set("EMPRESAS_ID", Value{empresa});
    return !q.open().isEmpty();
}

std::optional<int64_t> TfSMCadastro::GravaRegistro(const Json& corpo, ModoGravacao modo)
{
    if (!corpo.is_object())
        throw ErroRequisicao("O corpo da requisição deve ser um objeto JSON");
    const int64_t empresa = decl_.colunaEmpresa.empty() ? 0 : EmpresaDoCorpo(corpo);
    Transaction& tx = FDTransaction();
    EscritaLinha e;
    e.tabela = decl_.tabela;
    e.chave = decl_.chave;
    e.protegidas = decl_.protegidas;
    // The version is the engine's: a body never sets it.
    e.protegidas.emplace_back(kColunaVersao);
    e.secretas = decl_.secretas;
    std::optional<int64_t> versao;
    auto ajusta = [&](Dataset& linha) {
        AjustaRegistro(linha, corpo, modo);
        if (versao)
            linha.fieldByName(kColunaVersao).setInteger(*versao);
    };

    int64_t id = 0;
    if (modo == ModoGravacao::Inclusao) {
        id = InsereLinha(tx, e, corpo, ajusta);
    } else {
        auto chave = InteiroDoCorpo(corpo, decl_.chave);
        if (!chave)
            throw ErroRequisicao(decl_.chave + " não informado");
        if (!Visivel(empresa, *chave))
            return std::nullopt;
        versao = ConfereVersao(tx, decl_.tabela, decl_.chave, *chave, corpo);
        AlteraLinha(tx, e, *chave, corpo, ajusta);
        id = *chave;
    }
    // The children in the order the body gives them, after their parent.
    for (auto it = corpo.begin(); it != corpo.end(); ++it) {
        if (!it.value().is_array())
            continue;
        for (const auto& f : decl_.filhos)
            if (it.key() == f.nome)
                gravaFilhos(f, it.value(), modo, id);
    }
    AposGravar(id, modo);
    return id;
}

void TfSMCadastro::gravaFilhos(const DeclaracaoFilho& f, const Json& lista, ModoGravacao modo, int64_t pai)
{
    Transaction& tx = FDTransaction();
    EscritaLinha e;
    e.tabela = f.tabela;
    e.chave = f.chave;
    e.protegidas = f.protegidas;
    e.ligacao = f.ligacao;
    e.valorLigacao = pai;
    // Rows added in one request are numbered from the rows already stored,
    // so they all receive the same number.
    std::optional<int64_t> proximo;
    // The owners' links never count as something typed.
    std::vector<std::string> ligacoes = f.protegidas;
    ligacoes.push_back(f.ligacao);
    for (const auto& elemento : lista) {
        if (!elemento.is_object())
            throw ErroRequisicao(f.nome + ": cada elemento deve ser um objeto JSON");
        if (ElementoVazio(elemento, f.chave, ligacoes))
            continue;   // the wire's empty row, or a new row left blank
        auto chave = InteiroDoCorpo(elemento, f.chave);
        if (!chave)
            throw ErroRequisicao(f.nome + ": " + f.chave + " não informado");
        auto numera = [&](Dataset& linha) {
            if (!f.numeraInterno)
                return;
            if (!proximo) {
                Query q(tx, "SELECT MAX(ID_INTERNO) FROM " + f.tabela + " WHERE " + f.ligacao + " = :PAI");
                q.set("PAI", Value{pai});
                Value v = q.scalar();
                auto n = std::get_if<int64_t>(&v);
                proximo = (n ? *n : 0) + 1;
            }
            linha.fieldByName("ID_INTERNO").setInteger(*proximo);
        };
        if (*chave <= 0) {
            InsereLinha(tx, e, elemento, numera);
        } else {
            // Only a row of this parent; any other key is skipped, or added
            // as a new row where the child asks for it.
            const bool alterou = modo == ModoGravacao::Edicao &&
                                 AlteraLinha(tx, e, *chave, elemento, {}, " AND " + f.ligacao + " = :PAI", {{"PAI", pai}});
            if (!alterou && f.insereNaoEncontrado)
                InsereLinha(tx, e, elemento, numera);
        }
    }
}

void TfSMCadastro::Insere()
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    GravaRegistro(*corpo, ModoGravacao::Inclusao);
}

void TfSMCadastro::Altera(int)
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    if (auto chave = InteiroDoCorpo(*corpo, decl_.chave); chave && *chave <= 0)
        throw ErroRequisicao(decl_.chave + " inválido: uma alteração precisa da chave do registro");
    if (!GravaRegistro(*corpo, ModoGravacao::Edicao))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
}

void TfSMCadastro::cancela(int64_t empresa, int64_t id)
{
    if (!decl_.colunaEmpresa.empty() && empresa <= 0)
        throw ErroRequisicao("Empresa não informada: a exclusão precisa da empresa e da chave do registro");
    if (id <= 0)
        throw ErroRequisicao("Chave do registro não informada");
    if (!Visivel(empresa, id))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    AntesExcluir(id);
    Query q(FDTransaction(), "DELETE FROM " + decl_.tabela + " WHERE " + decl_.chave + " = :CHAVE_REGISTRO");
    q.set("CHAVE_REGISTRO", Value{id});
    q.execute();
}

void TfSMCadastro::CancelaPorEmpresa(int AEmp_Cod, int AID)
{
    cancela(AEmp_Cod, AID);
}

void TfSMCadastro::CancelaPorId(int AID)
{
    cancela(0, AID);
}

void TfSMCadastro::cancelaFilho(size_t indice, int64_t id, int64_t empresa, int64_t dono)
{
    if (indice >= decl_.filhos.size())
        throw ErroRequisicao("Detalhe inexistente");
    // Only a row of the owner named, and an owner this call may change (of
    // the caller's company, as the list shows it).
    if (id <= 0 || (!decl_.colunaEmpresa.empty() && empresa <= 0) || dono <= 0)
        throw ErroRequisicao(decl_.colunaEmpresa.empty()
                                 ? "A exclusão do detalhe precisa da sua chave e da chave do registro a que pertence"
                                 : "A exclusão do detalhe precisa da sua chave, da empresa e da chave do registro a "
                                   "que pertence");
    if (!Visivel(empresa, dono))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    const auto& f = decl_.filhos[indice];
    Query q(FDTransaction(), "DELETE FROM " + f.tabela + " WHERE " + f.chave + " = :CHAVE_REGISTRO AND " + f.ligacao +
                                 " = :DONO");
    q.set("CHAVE_REGISTRO", Value{id});
    q.set("DONO", Value{dono});
    if (q.execute() == 0)
        throw ErroNaoEncontrado("O detalhe não foi encontrado neste registro: já foi excluído ou pertence a outro.");
}

void TfSMCadastro::CancelaFilho0(int AID, int AEmp_Cod, int AID_Dono)
{
    cancelaFilho(0, AID, AEmp_Cod, AID_Dono);
}

void TfSMCadastro::CancelaFilho1(int AID, int AEmp_Cod, int AID_Dono)
{
    cancelaFilho(1, AID, AEmp_Cod, AID_Dono);
}

bool TfSMCadastro::Ativar(int AEmp_Cod, int AID)
{
    if (!Visivel(AEmp_Cod, AID))
        return false;
    Transaction& tx = FDTransaction();
    Query le(tx, "SELECT STATUS FROM " + decl_.tabela + " WHERE " + decl_.chave + " = :CHAVE_REGISTRO");
    le.set("CHAVE_REGISTRO", Value{int64_t{AID}});
    Value atual = le.scalar();
    const std::string* s = std::get_if<std::string>(&atual);
    const std::string novo = (s && *s == "N") ? "S" : "N";
    Query q(tx, "UPDATE " + decl_.tabela + " SET STATUS = :STATUS WHERE " + decl_.chave + " = :CHAVE_REGISTRO");
    q.set("STATUS", Value{novo});
    q.set("CHAVE_REGISTRO", Value{int64_t{AID}});
    q.execute();
    // A screen opened before the switch would write the old status back.
    AvancaVersao(tx, decl_.tabela, decl_.chave, AID);
    return true;
}

bool TfSMCadastro::AbreDataSet(int AEmp_Cod)
{
    try {
        principal_ = AbreLista(AEmp_Cod, std::nullopt);
        if (decl_.abreDataSetComFilhos && !decl_.filhos.empty())
            filho_ = AbreFilho(decl_.filhos[0], std::nullopt, AEmp_Cod);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace trandor::server
