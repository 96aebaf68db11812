/*
 * Runs the shared lookups as SQL in the caller's transaction and tops up ITEMSCOMBO from the
 * built-in rows. The identity checks and the numbering first pass the caller's table and column
 * names through the catalogue helpers, then build the SQL from what the catalogue returned and
 * bind the values as parameters. Id and caption lookups on ITEMSCOMBO read a copy per database,
 * shared by the whole process under a mutex, with a generation counter that tells whether the
 * table changed during a read. Code that writes ITEMSCOMBO has to commit first and call
 * EsqueceItemsCombo afterwards, as the top-up does.
 */
#include "server/db/uLookupsBanco.h"

#include "common/uDefaultDados.h"
#include "common/uFuncoes.h"
#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace trandor::serverdb {

namespace ds = platform::dataset;

namespace {

std::string maiusculas(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 give where char is signed.
    for (auto& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A table of the database, quoted as the catalogue spells it.
std::optional<std::string> tabelaDoCatalogo(fb::Transaction& tx, std::string_view nome)
{
    if (AparaTexto(nome).empty())
        return std::nullopt;
    // Firebird stores unquoted names in upper case, so "clientes" from a caller has to become
    // CLIENTES before the lookup.
    auto t = fb::findTable(tx, maiusculas(AparaTexto(nome)));
    if (!t)
        return std::nullopt;
    return *t;
}

// Expects a table name already returned by tabelaDoCatalogo. A blank name and an unknown one both
// give nullopt, so callers that accept a blank name test for it beforehand.
std::optional<std::string> colunaDoCatalogo(fb::Transaction& tx, const std::string& tabela, std::string_view nome)
{
    if (AparaTexto(nome).empty())
        return std::nullopt;
    return fb::findColumn(tx, tabela, maiusculas(AparaTexto(nome)));
}

// The comparison value of the identity checks: a decimal integer above 0
// compares as an integer, a date "DD/MM/YYYY" after 30/12/1899 as a date,
// anything else as text.
ds::Value valorTipado(std::string_view texto)
{
    const std::string t(texto);
    // At most 18 digits are let through, which always fit in int64_t, so stoll cannot overflow.
    // "00123" compares as 123, while "0" and "-5" go on to the next tests.
    if (!t.empty() && t.size() < 19 && t.find_first_not_of("0123456789") == std::string::npos) {
        const int64_t n = std::stoll(t);
        if (n > 0)
            return ds::Value{n};
    }
    if (auto d = Date::parseBr(t); d && d->serial() > 0)
        return ds::Value{*d};
    return ds::Value{t};
}

ds::Dataset abre(fb::Transaction& tx, std::string_view sql,
                 std::initializer_list<std::pair<const char*, ds::Value>> params = {})
{
    fb::Query q(tx, sql);
    for (const auto& [n, v] : params)
        q.set(n, v);
    return q.open();
}

// No rows and a stored 0 give the same answer, so callers can use 0 as "none" only for columns
// whose real values start above it.
int64_t primeiroInteiro(ds::Dataset& d)
{
    if (d.isEmpty())
        return 0;
    d.first();
    return d.field(0).asInteger();
}

// The rows of the identity checks: the id column (or the searched column)
// of the rows whose column equals the value, of the company and of the
// registration type when given. Empty optional: a name failed the check.
std::optional<ds::Dataset> selecaoIdentidade(fb::Transaction& tx, std::string_view tabela, std::string_view campoId,
                                             std::string_view campo, std::string_view valor, int64_t numEmp,
                                             int64_t tipoCadastroId, bool filtraTipo)
{
    auto t = tabelaDoCatalogo(tx, tabela);
    if (!t)
        return std::nullopt;
    std::optional<std::string> cId;
    // A blank name is allowed here and just leaves its part out; a name that is given but not in
    // the catalogue stops the whole check before any SQL is built.
    if (!AparaTexto(campoId).empty()) {
        cId = colunaDoCatalogo(tx, *t, campoId);
        if (!cId)
            return std::nullopt;
    }
    std::optional<std::string> c;
    if (!AparaTexto(campo).empty()) {
        c = colunaDoCatalogo(tx, *t, campo);
        if (!c)
            return std::nullopt;
    }
    // The id column wins when both are given. VerificaRegistro passes no id column, so it selects
    // the searched column itself, which is enough to see whether a row exists.
    const std::string colunaSelecionada = cId ? *cId : (c ? *c : std::string());
    if (colunaSelecionada.empty())
        return std::nullopt;
    // WHERE 1 = 1 lets each optional condition below be appended with AND, whichever of them are
    // present.
    std::string sql = "SELECT " + fb::quoteIdentifier(colunaSelecionada) + " FROM " + fb::quoteIdentifier(*t)
                    + " WHERE 1 = 1";
    if (c)
        sql += " AND " + fb::quoteIdentifier(*c) + " = :VALOR";
    // Tables without EMPRESAS_ID are searched across all companies, as they are when numEmp is 0
    // or less. The same flag decides later whether the parameter is bound, so the SQL text and the
    // bound names stay in step.
    const bool comEmpresa = numEmp > 0 && fb::columnExists(tx, *t, "EMPRESAS_ID");
    if (comEmpresa)
        sql += " AND EMPRESAS_ID = :EMPRESAS_ID";
    // The filter depends on filtraTipo and not on the id, so a type caption that was not found
    // still filters, with id 0, instead of widening the search to every type.
    const bool comTipo = filtraTipo && fb::columnExists(tx, *t, "TIPOCADASTRO_ID");
    if (comTipo)
        sql += " AND TIPOCADASTRO_ID = :TIPOCADASTRO_ID";
    fb::Query q(tx, sql);
    if (c)
        q.set("VALOR", valorTipado(valor));
    if (comEmpresa)
        q.setInteger("EMPRESAS_ID", numEmp);
    if (comTipo)
        q.setInteger("TIPOCADASTRO_ID", tipoCadastroId);
    return q.open();
}

// A static inside a function is built on first use, and the language makes that thread-safe, so
// the mutex exists whenever the first top-up starts.
std::mutex& travaItemsCombo()
{
    static std::mutex m;
    return m;
}

} // namespace

// ---- ITEMSCOMBO ----------------------------------------------------------

void AtualizaItemsCombo(fb::Attachment& banco)
{
    // Held until the function returns, so a second caller waits and then finds the count already
    // reached, instead of inserting the same defaults again.
    std::lock_guard trava(travaItemsCombo());
    {
        // The inner scope closes this read-only transaction before the writing one starts. Only
        // the number of rows is compared: a table with enough rows is left alone even when its
        // texts differ from the defaults.
        fb::Transaction tx(banco, {.readOnly = true});
        auto d = abre(tx, "SELECT COUNT(*) FROM ITEMSCOMBO");
        if (primeiroInteiro(d) >= static_cast<int64_t>(TDefaultDados::QtdItemsCombo))
            return;
    }
    // One transaction for the whole top-up (one write to disk instead of
    // hundreds); each statement still stands alone: a failing one is undone
    // by the engine and the loop goes on with the next entry. The rows are
    // read once and matched here as Retorna_ItemComboID matches them (exact
    // caption, then without accents, in id order); a row that already holds
    // its default texts is not written again.
    struct Linha {
        int64_t id;
        std::string nomeCampo, caption, legenda, descricao, ativo;
        // Set once a default entry has claimed this row, so that no later entry can match it.
        bool usado = false;
    };
    fb::Transaction tx(banco);
    std::vector<Linha> linhas;
    {
        auto d = abre(tx, "SELECT ITEMSCOMBO_ID, NOMECAMPO, CAPTION, CTE_LEGENDA, DESCRICAO, ATIVO FROM ITEMSCOMBO "
                          "ORDER BY ITEMSCOMBO_ID");
        for (d.first(); !d.eof(); d.next())
            linhas.push_back({d.field(0).asInteger(), d.field(1).asString(), d.field(2).asString(),
                              d.field(3).asString(), d.field(4).asString(), d.field(5).asString()});
    }
    for (const auto& item : TDefaultDados::ItemsCombo()) {
        // A caption may appear twice in one category of the built-in table
        // ("xCampo" of the correction letter): each default row takes its
        // own existing row, so the second one is inserted instead of
        // overwriting the first.
        const std::string g = AparaTexto(item.NomeCampo), r = AparaTexto(item.Caption);
        const std::string procurado = RetiraAcentos(r);
        Linha* achada = nullptr;
        // Pass 0 looks through all rows for the exact caption before pass 1 compares without
        // accents. With rows 5 "Nao" and 9 "Não", the default "Não" takes row 9, although row 5
        // comes first.
        for (int passo = 0; passo < 2 && !achada; ++passo)
            for (auto& l : linhas) {
                if (l.usado || l.nomeCampo != g)
                    continue;
                if (passo == 0 ? l.caption == r : RetiraAcentos(AparaTexto(l.caption)) == procurado) {
                    achada = &l;
                    break;
                }
            }
        // The try sits inside the loop so that one failing entry is logged and the others are
        // still handled.
        try {
            if (achada) {
                // Marked before the comparison and the update, so the row stays claimed when
                // nothing has to be written and also when the update fails.
                achada->usado = true;
                if (achada->nomeCampo == item.NomeCampo && achada->caption == item.Caption
                    && achada->legenda == item.CteLegenda && achada->descricao == item.Descricao
                    && achada->ativo == item.Ativo)
                    continue;
                fb::Query q(tx, "UPDATE ITEMSCOMBO SET NOMECAMPO = :NOMECAMPO, CAPTION = :CAPTION, "
                                "CTE_LEGENDA = :CTE_LEGENDA, DESCRICAO = :DESCRICAO, ATIVO = :ATIVO "
                                "WHERE ITEMSCOMBO_ID = :ID");
                q.setString("NOMECAMPO", item.NomeCampo).setString("CAPTION", item.Caption);
                q.setString("CTE_LEGENDA", item.CteLegenda).setString("DESCRICAO", item.Descricao);
                q.setString("ATIVO", item.Ativo).setInteger("ID", achada->id);
                q.execute();
            } else if (!g.empty()) {
                // An entry with a blank category that matched no row is passed over here without
                // an insert.
                fb::Query q(tx, "INSERT INTO ITEMSCOMBO (NOMECAMPO, CAPTION, CTE_LEGENDA, DESCRICAO, ATIVO) "
                                "VALUES (:NOMECAMPO, :CAPTION, :CTE_LEGENDA, :DESCRICAO, :ATIVO) RETURNING ITEMSCOMBO_ID");
                q.setString("NOMECAMPO", item.NomeCampo).setString("CAPTION", item.Caption);
                q.setString("CTE_LEGENDA", item.CteLegenda).setString("DESCRICAO", item.Descricao);
                q.setString("ATIVO", item.Ativo);
                q.execute();
                const auto novo = q.returnedValue("ITEMSCOMBO_ID");
                // The new row joins the list already marked as used, so a later default with the
                // same caption gets a row of its own. push_back may move the list and leave achada
                // dangling; that does no harm because achada is set again for each entry.
                if (const auto* n = std::get_if<int64_t>(&novo))
                    linhas.push_back({*n, item.NomeCampo, item.Caption, item.CteLegenda, item.Descricao, item.Ativo, true});
            }
        } catch (const std::exception& e) {
            std::cerr << "ITEMSCOMBO: " << e.what() << '\n';
        }
    }
    tx.commit();
    // Must follow the commit. If the copy were forgotten earlier, another thread could read the
    // old rows in between and keep them under the new generation.
    EsqueceItemsCombo(banco.params().database);
}

ds::Dataset ItemsCombo(fb::Transaction& tx, std::string_view nomeCampo)
{
    // Reads the table itself and not the kept copy, so it sees whatever the caller's transaction
    // sees. Only a truly empty name lists everything; a name made of blanks is searched as a
    // category.
    if (nomeCampo.empty())
        return abre(tx, "SELECT ITEMSCOMBO_ID, NOMECAMPO, CAPTION, CTE_LEGENDA, DESCRICAO, ATIVO FROM ITEMSCOMBO "
                        "ORDER BY ITEMSCOMBO_ID");
    return abre(tx, "SELECT ITEMSCOMBO_ID, NOMECAMPO, CAPTION, CTE_LEGENDA, DESCRICAO, ATIVO FROM ITEMSCOMBO "
                    "WHERE NOMECAMPO = :NOMECAMPO ORDER BY ITEMSCOMBO_ID",
                {{"NOMECAMPO", ds::Value{std::string(nomeCampo)}}});
}

namespace {

// The items of one database as the two lookups need them, in id order.
struct ItemGuardado {
    int64_t id;
    std::string grupo;      // NOMECAMPO without trailing blanks (the engine's = ignores them)
    std::string caption;    // CAPTION as stored
    std::string exato;      // CAPTION without trailing blanks
    std::string semAcento;  // CAPTION trimmed and without accents
};
using ItensGuardados = std::vector<ItemGuardado>;

// The mutex guards both maps. The lists are shared as pointers to const data, so a lookup can go
// on using its list after another thread has dropped it from the map.
struct CopiaItems {
    std::mutex trava;
    std::map<std::string, std::shared_ptr<const ItensGuardados>> porBanco;
    // Bumped by every forget: a copy read while the table changed is not kept.
    std::map<std::string, uint64_t> geracao;
};

CopiaItems& copiaItems()
{
    static CopiaItems c;
    return c;
}

std::string semBrancosAFinal(std::string s)
{
    // For a string of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // everything is erased. For "AB  " it gives 1 and the erase starts at 2.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Returns the kept list, or reads the table and offers the result to the cache. The mutex is not
// held during the query, so a slow read does not block other databases; two threads may then read
// the same table at once, and each gets a complete list.
std::shared_ptr<const ItensGuardados> itensDoBanco(fb::Transaction& tx)
{
    const std::string& banco = tx.attachment().params().database;
    auto& c = copiaItems();
    uint64_t geracao = 0;
    {
        std::lock_guard lk(c.trava);
        if (auto it = c.porBanco.find(banco); it != c.porBanco.end())
            return it->second;
        // operator[] creates the counter at 0 for a database seen for the first time. The value is
        // noted before the read so that it can be compared afterwards.
        geracao = c.geracao[banco];
    }
    auto itens = std::make_shared<ItensGuardados>();
    auto d = abre(tx, "SELECT ITEMSCOMBO_ID, NOMECAMPO, CAPTION FROM ITEMSCOMBO ORDER BY ITEMSCOMBO_ID");
    itens->reserve(static_cast<size_t>(d.recordCount()));
    for (d.first(); !d.eof(); d.next()) {
        std::string caption = d.field(2).asString();
        itens->push_back({d.field(0).asInteger(), semBrancosAFinal(d.field(1).asString()), caption,
                          semBrancosAFinal(caption), RetiraAcentos(AparaTexto(caption))});
    }
    std::lock_guard lk(c.trava);
    // If the counter was 3 before the read and a forget made it 4 meanwhile, the list is still
    // returned to this caller but not stored, and the next lookup reads the table again.
    if (c.geracao[banco] == geracao)
        c.porBanco[banco] = itens;
    return itens;
}

} // namespace

void EsqueceItemsCombo(const std::string& banco)
{
    auto& c = copiaItems();
    std::lock_guard lk(c.trava);
    c.porBanco.erase(banco);
    // Raised even when no copy was kept, because a read may be under way whose result must not be
    // stored.
    ++c.geracao[banco];
}

int64_t Retorna_ItemComboID(fb::Transaction& tx, std::string_view rotulo, std::string_view grupo)
{
    const std::string g = AparaTexto(grupo), r = AparaTexto(rotulo);
    const auto itens = itensDoBanco(tx);
    // Only trailing blanks were removed from the stored caption here, so one stored as " CIF" is
    // missed by this pass and found by the next, which compares trimmed texts. In both passes the
    // lowest id wins among equal captions.
    for (const auto& i : *itens)
        if (i.grupo == g && i.exato == r)
            return i.id;
    const std::string procurado = RetiraAcentos(r);
    for (const auto& i : *itens)
        if (i.grupo == g && i.semAcento == procurado)
            return i.id;
    return 0;
}

std::string Retorna_ItemComboCaption(fb::Transaction& tx, int64_t idItemCombo)
{
    const auto itens = itensDoBanco(tx);
    // The binary search relies on the list being in id order, which the ORDER BY of itensDoBanco
    // provides; changing that order would make existing ids go unfound.
    auto it = std::lower_bound(itens->begin(), itens->end(), idItemCombo,
                               [](const ItemGuardado& i, int64_t id) { return i.id < id; });
    return it != itens->end() && it->id == idItemCombo ? it->caption : std::string();
}

// ---- registers -----------------------------------------------------------

int64_t Retorna_MaxCodInterno(fb::Transaction& tx, std::string_view tabela, int64_t codEmp,
                              std::string_view tipoCadastro)
{
    auto t = tabelaDoCatalogo(tx, tabela);
    if (!t)
        return 0;
    // One register keeps its number in CODIGO, the others in ID_INTERNO. A table without the
    // expected column answers 0, which differs from a real next number: a highest code of 41 gives
    // 42.
    auto codigo = colunaDoCatalogo(tx, *t, *t == "MOTIVOS_VIAGENS" ? "CODIGO" : "ID_INTERNO");
    if (!codigo)
        return 0;
    // These two tables are numbered separately for each registration type. The type arrives as a
    // caption, so ITEMSCOMBO is joined to compare it with the stored id.
    const bool partes = *t == "CLIENTES" || *t == "FORNECEDORES";
    std::string sql = "SELECT MAX(T." + fb::quoteIdentifier(*codigo) + ") FROM " + fb::quoteIdentifier(*t) + " T";
    if (partes)
        sql += " LEFT JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = T.TIPOCADASTRO_ID";
    sql += " WHERE 1 = 1";
    // A register without companies is numbered over the whole table.
    const bool comEmpresa = codEmp > 0 && fb::columnExists(tx, *t, "EMPRESAS_ID");
    if (comEmpresa) {
        sql += " AND T.EMPRESAS_ID = :EMPRESAS_ID";
        // The type condition is added only along with the company condition; without a company the
        // maximum is taken over all types. The binding below repeats the same nesting.
        if (partes)
            sql += " AND I.CAPTION = :TIPO";
    }
    fb::Query q(tx, sql);
    if (comEmpresa) {
        q.setInteger("EMPRESAS_ID", codEmp);
        if (partes)
            q.setString("TIPO", std::string(tipoCadastro));
    }
    auto d = q.open();
    return primeiroInteiro(d) + 1;
}

int64_t Retorna_ID(fb::Transaction& tx, std::string_view tabela, std::string_view campoId, std::string_view campo,
                   std::string_view valor, int64_t numEmp, int64_t tipoCadastroId)
{
    // Without this test a blank id column would make selecaoIdentidade fall back to the searched
    // column, and its value would be returned as if it were an id.
    if (AparaTexto(campoId).empty())
        return 0;
    auto d = selecaoIdentidade(tx, tabela, campoId, campo, valor, numEmp, tipoCadastroId, tipoCadastroId > 0);
    if (!d)
        return 0;
    return primeiroInteiro(*d);
}

bool VerificaRegistro(fb::Transaction& tx, std::string_view tabela, std::string_view campo, std::string_view valor,
                      int64_t numEmp, std::string_view tipoCadastro)
{
    if (AparaTexto(campo).empty())
        return false;
    const bool filtraTipo = !AparaTexto(tipoCadastro).empty();
    // The names are checked before anything else touches the database.
    if (!tabelaDoCatalogo(tx, tabela))
        return false;
    // The type caption is turned into its id through the kept copy of ITEMSCOMBO, which may read
    // that table on first use.
    const int64_t tipo = filtraTipo ? Retorna_ItemComboID(tx, tipoCadastro, "TipoCadastro_Cliente") : 0;
    auto d = selecaoIdentidade(tx, tabela, {}, campo, valor, numEmp, tipo, filtraTipo);
    return d && !d->isEmpty();
}

bool VerificaID(fb::Transaction& tx, std::string_view tabela, std::string_view campoId, int64_t valorId,
                std::string_view campo, std::string_view valor, int64_t numEmp, std::string_view tipoCadastro)
{
    if (AparaTexto(campo).empty() || AparaTexto(campoId).empty())
        return false;
    const bool filtraTipo = !AparaTexto(tipoCadastro).empty();
    if (!tabelaDoCatalogo(tx, tabela))
        return false;
    const int64_t tipo = filtraTipo ? Retorna_ItemComboID(tx, tipoCadastro, "TipoCadastro_Cliente") : 0;
    auto d = selecaoIdentidade(tx, tabela, campoId, campo, valor, numEmp, tipo, filtraTipo);
    if (!d || d->isEmpty())
        return false;
    d->first();
    // True means the value belongs to another record. When editing id 7, a match on row 7 gives
    // false and a match on row 9 gives true; no match at all has already given false.
    return d->field(0).asInteger() != valorId;
}

// ---- geography, tax, billing, environment ---------------------------------

ds::Dataset Paises(fb::Transaction& tx)
{
    return abre(tx, "SELECT * FROM PAISES ORDER BY NOME_PAIS COLLATE UNICODE");
}

ds::Dataset UnidadesFederais(fb::Transaction& tx)
{
    return abre(tx, "SELECT * FROM ESTADOS ORDER BY UF");
}

// Names are ordered as people read them ("Água Boa" among the A's), not by
// their bytes.
ds::Dataset Cidades(fb::Transaction& tx, int64_t ufId)
{
    // The left join keeps municipalities whose state is not found, with empty state columns. An id
    // of 0 or less lists every state's municipalities.
    if (ufId <= 0)
        return abre(tx, "SELECT M.*, E.* FROM MUNICIPIOS M LEFT JOIN ESTADOS E ON E.ESTADOS_ID = M.ESTADOS_ID "
                        "ORDER BY M.NOME_MUNICIPIO COLLATE UNICODE, E.NOME_UF COLLATE UNICODE");
    return abre(tx, "SELECT M.*, E.* FROM MUNICIPIOS M LEFT JOIN ESTADOS E ON E.ESTADOS_ID = M.ESTADOS_ID "
                    "WHERE M.ESTADOS_ID = :UF ORDER BY M.NOME_MUNICIPIO COLLATE UNICODE, E.NOME_UF COLLATE UNICODE",
                {{"UF", ds::Value{ufId}}});
}

ds::Dataset ICMSAliq(fb::Transaction& tx, int64_t ufOrigem, int64_t ufDestino)
{
    // ESTADOS is joined twice under different aliases to name both ends. The pair has a direction:
    // the rate from A to B is a different row from the one from B to A.
    return abre(tx, "SELECT A.*, O.NOME_UF AS ESTADOS_CAPTION_ORIG, D.NOME_UF AS ESTADOS_CAPTION_DEST "
                    "FROM ICMS_ALIQ A LEFT JOIN ESTADOS O ON O.ESTADOS_ID = A.ESTADOS_ID_ORIG "
                    "LEFT JOIN ESTADOS D ON D.ESTADOS_ID = A.ESTADOS_ID_DEST "
                    "WHERE A.ESTADOS_ID_ORIG = :ORIG AND A.ESTADOS_ID_DEST = :DEST",
                {{"ORIG", ds::Value{ufOrigem}}, {"DEST", ds::Value{ufDestino}}});
}

ds::Dataset CobrancaRegistrada(fb::Transaction& tx)
{
    return abre(tx, "SELECT * FROM COBRANCA_REGISTRADA");
}

ds::Dataset Carteira(fb::Transaction& tx, int64_t codEmp, int64_t cobrancaRegistradaId)
{
    // Without a company the whole table is returned and cobrancaRegistradaId is ignored.
    if (codEmp <= 0)
        return abre(tx, "SELECT * FROM CARTEIRA");
    return abre(tx, "SELECT * FROM CARTEIRA WHERE EMPRESAS_ID = :EMP AND COBRANCA_REGISTRADA_ID = :COB",
                {{"EMP", ds::Value{codEmp}}, {"COB", ds::Value{cobrancaRegistradaId}}});
}

ds::Dataset FaixaNumeracao(fb::Transaction& tx, int64_t codEmp, int64_t carteiraId)
{
    if (codEmp <= 0)
        return abre(tx, "SELECT * FROM FAIXA_NOSSONUMERO");
    // A range is listed while its last used number is below FINAL. For 100 to 199, PROX_NUM is 100
    // when nothing was used and 151 after 150; once 199 is used the range drops out. The computed
    // columns exist only in this query, not in the listing without a company above.
    return abre(tx,
                "SELECT F.*, CAST(F.INICIAL AS VARCHAR(15)) || '-' || CAST(F.FINAL AS VARCHAR(15)) AS NUMERACAO, "
                "CASE WHEN COALESCE(F.ULTIMO_NUMERO_UTILIZADO, 0) = 0 THEN F.INICIAL "
                "ELSE F.ULTIMO_NUMERO_UTILIZADO + 1 END AS PROX_NUM, "
                "F.FINAL - F.INICIAL + 1 AS QTD_NUM_RESTANTE "
                "FROM FAIXA_NOSSONUMERO F WHERE F.EMPRESAS_ID = :EMP AND F.CARTEIRA_ID = :CART "
                "AND COALESCE(F.ULTIMO_NUMERO_UTILIZADO, 0) < F.FINAL",
                {{"EMP", ds::Value{codEmp}}, {"CART", ds::Value{carteiraId}}});
}

int64_t RetornaAmbiente(fb::Transaction& tx, int64_t codEmp)
{
    auto d = abre(tx, "SELECT AMBIENTE_ID FROM EMPRESAS_CONFIG WHERE EMPRESAS_ID = :EMP ORDER BY EMPRESAS_ID",
                  {{"EMP", ds::Value{codEmp}}});
    return primeiroInteiro(d);
}

// ---- fleet reminders --------------------------------------------------------

bool AdiaLembrete(fb::Transaction& tx, TabelaLembrete tabela, int64_t id, bool adiar, const DateTime& dataLembrete)
{
    // The table name is picked from fixed statements, so no name from a caller reaches the SQL. A
    // value outside the enum leaves the pointer null and gives false.
    const char* sql = nullptr;
    switch (tabela) {
    case TabelaLembrete::Seguro:
        sql = "UPDATE VEIC_SEGUROS SET DISPENSA_AVISO = :D, DATA_LEMBRETE = :DATA WHERE VEIC_SEGUROS_ID = :ID";
        break;
    case TabelaLembrete::Multa:
        sql = "UPDATE VEIC_MULTAS SET DISPENSA_AVISO = :D, DATA_LEMBRETE = :DATA WHERE VEIC_MULTAS_ID = :ID";
        break;
    case TabelaLembrete::TrocaOleo:
        sql = "UPDATE VEIC_OLEO SET DISPENSA_AVISO = :D, DATA_LEMBRETE = :DATA WHERE VEIC_OLEO_ID = :ID";
        break;
    case TabelaLembrete::Revisao:
        sql = "UPDATE VEIC_REVISAO SET DISPENSA_AVISO = :D, DATA_LEMBRETE = :DATA WHERE VEIC_REVISAO_ID = :ID";
        break;
    }
    if (!sql)
        return false;
    fb::Query q(tx, sql);
    // DISPENSA_AVISO says whether the notice is waived, so postponing writes "N" to keep it
    // active. The change lasts only if the caller commits the transaction.
    q.setString("D", adiar ? "N" : "S");
    q.setDateTime("DATA", dataLembrete);
    q.setInteger("ID", id);
    q.execute();
    return true;
}

} // namespace trandor::serverdb
