/*
 * Saves fleet costs with their instalments and keeps the payables (TITULO) in step with them.
 * InsereCusto and AlteraCusto drop blank child rows from the body and pass it to GravaRegistro.
 * The AjustaRegistro override keeps a copy of the body in corpo_ and, on an edit, checks paid
 * payables before removing omitted instalments. The AposGravar override needs that copy: it reads
 * the stored instalments or passages back and writes their open payables again, leaving settled
 * ones alone. Everything runs on the service's own transaction.
 */
#include "server/services/uSMCustoFrota.h"

#include "server/services/uSMFinanceiro.h"
#include "server/services/uSMTitulosPagar.h"

#include "common/uFuncoes.h"

#include <map>
#include <optional>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;

namespace {

// A body member read as text and converted to an integer; 0 when it is
// absent, null, empty or not a number.
int InteiroOuZero(const Json& corpo, const std::string& chave)
{
    auto it = corpo.find(chave);
    if (it == corpo.end())
        return 0;
    if (it->is_number_integer())
        return static_cast<int>(it->get<int64_t>());
    if (it->is_string()) {
        try {
            size_t fim = 0;
            const std::string s = it->get<std::string>();
            const long v = std::stol(s, &fim);
            // The whole text must be consumed: "12" gives 12, while "12a" gives 0, although
            // std::stol alone would read 12 from it.
            return fim == s.size() ? static_cast<int>(v) : 0;
        } catch (const std::exception&) {
            // std::stol throws on empty text, on text that does not start with a number and on a
            // number too large for long; all of these give 0.
            return 0;
        }
    }
    // Reached by null, booleans, arrays, objects and decimals, so a JSON 12.0 gives 0 and not 12.
    return 0;
}

// The body's DATA_PAG as a day/month/year date; empty (serial 0) when absent,
// null or unreadable.
trandor::Date DataOuVazia(const Json& corpo, const std::string& chave)
{
    auto it = corpo.find(chave);
    if (it != corpo.end() && it->is_string())
        if (auto d = trandor::Date::parseBr(it->get<std::string>()))
            return *d;
    return trandor::Date::fromSerial(0);
}

} // namespace

std::string ColunasLembrete()
{
    // X must be the alias of the cost's row in the query that takes these columns, as it is in the
    // list CustoFrota builds.
    return "CAST(X.DATA_LEMBRETE AS DATE) AS DATA_LEMBRETE_D, CAST(X.DATA_LEMBRETE AS TIME) AS DATA_LEMBRETE_T";
}

DeclaracaoCustoFrota CustoFrota(const std::string& area, const std::string& tabela, TControleFrota tipo,
                                const std::string& nomes, const std::string& juncoes)
{
    DeclaracaoCustoFrota f;
    auto& c = f.cadastro;
    c.classe = "TfSM" + area;
    c.area = area;
    c.tabela = tabela;
    // The key name is derived from the table: "VEIC_OLEO" gives VEIC_OLEO_ID, which is also the
    // name of the link column in VEIC_PARCELAMENTOS. A table that breaks this pattern cannot be
    // declared through this function.
    c.chave = tabela + "_ID";
    c.alias = "X";
    c.colunaEmpresa = "EMPRESAS_ID";
    // The pieces are joined as they come: `nomes` must hold at least one column because a comma
    // precedes it, and a non-empty `juncoes` must begin with a space, as the kJuncao constants do.
    c.sqlLista = "SELECT X.*, " + nomes + " FROM " + tabela + " X" + juncoes + " WHERE X.EMPRESAS_ID = :EMPRESAS_ID";
    c.ordem = "X." + c.chave;
    c.temDetalhes = true;
    // Uses c.chave, so it has to stay after the line that sets the key.
    c.filhos = {FilhoParcelamentos(c.chave)};
    f.tipo = tipo;
    return f;
}

std::string ColunasDoVeiculo(const std::string& alias)
{
    // The separator is added only once r has text, so alias "V" gives "V.ID_INTERNO, V.PLACA, ..."
    // with no comma at either end, ready to be placed between other columns.
    std::string r;
    for (const char* c : {"ID_INTERNO", "PLACA", "DESCRICAO", "RENAVAM", "TARA", "CAPAC_KG", "CAPAC_M3",
                          "CAPAC_KG_MARGEM", "CAPAC_M3_MARGEM", "ALIENACAO_ID", "COMBUSTIVEIS_ID",
                          "NUM_EIXOS_ID", "ESTADOS_ID_LICEN", "ESTADOS_ID_PROP", "ITEMSCOMBO_TIPO_CARR",
                          "ITEMSCOMBO_TIPO_VEIC", "ITEMSCOMBO_TIPO_RODA", "ITEMSCOMBO_TIPO_PROP",
                          "ITEMSCOMBO_TIPO_PROP_VEIC", "RNTRC", "TIPO_PESSOA", "CNPJ", "CPF", "NOME", "NOMEFAN",
                          "INSC_ESTADUAL", "MARCA", "MODELO", "COR", "ANO_FABRIC", "ANO_MODELO", "CHASSI", "CATEGORIA",
                          "CAPACIDADE", "POTENCIA", "CILINDRADA", "TAF_VEICULO", "NREG_ESTADUAL"})
        r += (r.empty() ? "" : ", ") + alias + "." + c;
    return r;
}

DeclaracaoFilho FilhoParcelamentos(const std::string& ligacao)
{
    DeclaracaoFilho f;
    f.nome = "Parcelamentos";
    f.tabela = "VEIC_PARCELAMENTOS";
    f.chave = "VEIC_PARCELAMENTOS_ID";
    // Nine kinds share this table, each through a link column of its own. With "PEDAGIO_ID" here,
    // the loop below puts the other eight in `protegidas`. A new kind needs its column added to
    // that loop.
    f.ligacao = ligacao;
    // The SQL below names this alias both in its FROM and inside the EXISTS, so they change
    // together.
    f.alias = "VP";
    // TITULO_PAGO: "S" while a payable of the instalment (a toll passage's
    // too) has a settlement, in part or whole; the entry's amounts are then kept.
    f.sql = "SELECT VP.*, IIF(EXISTS (SELECT 1 FROM TITULO T WHERE T.VEIC_PARCELAMENTOS_ID = VP.VEIC_PARCELAMENTOS_ID"
            " AND FN_TITULO_COM_BAIXA(T.TITULO_ID) = 1), 'S', 'N') AS TITULO_PAGO FROM VEIC_PARCELAMENTOS VP";
    // The other kinds' link columns never come from a body.
    for (const char* c : {"VEIC_CONSUMO_ID", "VEIC_LICENCIAMENTO_ID", "VEIC_SEGUROS_ID", "PEDAGIO_ID", "VEIC_MULTAS_ID",
                          "VEIC_PNEUS_ID", "VEIC_OLEO_ID", "VEIC_REVISAO_ID", "VEIC_MANUTENCAO_ID"})
        if (ligacao != c)
            f.protegidas.push_back(c);
    f.insereNaoEncontrado = true;
    return f;
}

// frota_ is a reference, not a copy: the declaration passed in must outlive the service object.
TfSMCustoFrota::TfSMCustoFrota(const DeclaracaoCustoFrota& declaracao)
    : TfSMCadastro(declaracao.cadastro), frota_(declaracao)
{
}

namespace {

// The amounts of each kind's row: what its payables are made of.
const std::vector<std::string>& ColunasValor(const std::string& tabela)
{
    // The names serve twice in conferePago, as columns of the SELECT and as members of the body,
    // so they must match both. A table without an entry has no value columns compared there.
    static const std::map<std::string, std::vector<std::string>> valores{
        {"VEIC_CONSUMO", {"VALOR_UNITARIO", "VALOR_TOTAL"}},
        {"VEIC_LICENCIAMENTO", {"VALOR_IPVA"}},
        {"VEIC_SEGUROS", {"VALOR_PREMIO"}},
        {"PEDAGIO", {"VALOR_TOTAL"}},
        {"VEIC_MULTAS", {"VALOR_MULTA"}},
        {"VEIC_PNEUS", {"VALOR"}},
        {"VEIC_OLEO", {"VALOR_UNIT", "VALOR_TOTAL"}},
        {"VEIC_REVISAO", {"VALOR_TOTAL"}},
        {"VEIC_MANUTENCAO", {"VALOR_TOTAL"}},
    };
    // Static because the function returns a reference; a local vector would be gone by the time
    // the caller read it.
    static const std::vector<std::string> nenhum;
    auto it = valores.find(tabela);
    return it == valores.end() ? nenhum : it->second;
}

// A money member of a body ("1.909,60", "1909.60" or a number); nullopt
// when it is absent or unreadable.
std::optional<trandor::Currency> Moeda(const Json& corpo, const std::string& chave)
{
    auto it = corpo.find(chave);
    if (it == corpo.end())
        return std::nullopt;
    // Null counts as an amount that was sent, unlike an absent member: clearing a stored 10,00 is
    // therefore a change, while leaving the member out is not.
    if (it->is_null())
        return trandor::Currency{};
    if (it->is_number())
        return trandor::Currency::fromDouble(it->get<double>());
    if (it->is_string()) {
        const std::string t = it->get<std::string>();
        // Blank text is treated like null, before the parser sees it.
        if (t.find_first_not_of(" ") == std::string::npos)
            return trandor::Currency{};
        return trandor::Currency::parse(t);
    }
    return std::nullopt;
}

// The kinds whose own due date is their payable's (the instalment is made from it).
const char* ColunaVencimento(const std::string& tabela)
{
    // For the other kinds the answer is nullptr, and conferePago then checks due dates on the
    // instalments alone.
    for (const char* t : {"VEIC_CONSUMO", "VEIC_OLEO", "PEDAGIO"})
        if (tabela == t)
            return "DATA_VENCIMENTO";
    return nullptr;
}

// The day of a stored date or date-time; nullopt when NULL.
std::optional<int64_t> DiaGuardado(const Value& v)
{
    // Both stored types are reduced to the day's serial number, so a time of day never makes two
    // dates differ.
    if (auto d = std::get_if<trandor::Date>(&v))
        return d->serial();
    if (auto dt = std::get_if<trandor::DateTime>(&v))
        return dt->date.serial();
    return std::nullopt;
}

// Whether a body's date member ("10/01/2027", with or without a time) names
// another day than the stored one; a member not sent changes nothing.
bool DataDiferente(const Json& corpo, const std::string& chave, const Value& guardado)
{
    auto it = corpo.find(chave);
    if (it == corpo.end())
        return false;
    // Stays nullopt for null or blank text. Since DiaGuardado also gives nullopt for NULL, blank
    // over NULL is no change, while blank over a stored day is one.
    std::optional<int64_t> novo;
    if (it->is_string()) {
        const std::string t = it->get<std::string>();
        // The first ten characters hold the day: "10/01/2027 08:30" is cut to "10/01/2027" before
        // parsing.
        if (auto d = trandor::Date::parseBr(t.substr(0, 10)))
            novo = d->serial();
        else if (t.find_first_not_of(' ') != std::string::npos)
            return false;   // unreadable: the row's own check refuses it
    } else if (!it->is_null()) {
        return false;
    }
    return novo != DiaGuardado(guardado);
}

bool Diferente(const std::optional<trandor::Currency>& novo, const Value& guardado)
{
    if (!novo)
        return false;   // not sent (or unreadable: the row's own check refuses it)
    // A stored NULL leaves this at the default Currency, the same value Moeda gives for null or
    // blank, so a blank amount sent over NULL does not count as a change.
    trandor::Currency antes;
    if (auto c = std::get_if<trandor::Currency>(&guardado))
        antes = *c;
    else if (auto n = std::get_if<int64_t>(&guardado))
        antes = trandor::Currency::fromInt(*n);
    else if (auto d = std::get_if<double>(&guardado))
        antes = trandor::Currency::fromDouble(*d);
    // Both sides are rounded the same way first, so a difference that disappears in the rounding
    // does not block an edit.
    return ArredondaMoeda(*novo) != ArredondaMoeda(antes);
}

} // namespace

int64_t TfSMCustoFrota::tituloPago(int64_t id)
{
    const auto& d = Declaracao();
    std::string sql = "SELECT FIRST 1 T.TITULO_ID FROM TITULO T JOIN VEIC_PARCELAMENTOS VP"
                      " ON VP.VEIC_PARCELAMENTOS_ID = T.VEIC_PARCELAMENTOS_ID WHERE VP." + d.chave + " = :ID"
                      " AND FN_TITULO_COM_BAIXA(T.TITULO_ID) = 1";
    // A toll's payables can hang on its instalment or on a passage, so both links are searched.
    // The :ID parameter appears twice and gets the same toll key in both places.
    if (frota_.pedagio)
        sql = "SELECT FIRST 1 T.TITULO_ID FROM TITULO T WHERE FN_TITULO_COM_BAIXA(T.TITULO_ID) = 1 AND"
              " (T.VEIC_PARCELAMENTOS_ID IN (SELECT VP.VEIC_PARCELAMENTOS_ID FROM VEIC_PARCELAMENTOS VP"
              " WHERE VP.PEDAGIO_ID = :ID) OR T.PEDAGIO_DET_ID IN (SELECT PD.PEDAGIO_DET_ID FROM PEDAGIO_DET PD"
              " WHERE PD.PEDAGIO_ID = :ID))";
    Query q(FDTransaction(), sql);
    q.set("ID", Value{id});
    Value v = q.scalar();
    // An answer that holds no int64 becomes 0, which conferePago reads as nothing paid.
    auto n = std::get_if<int64_t>(&v);
    return n ? *n : 0;
}

void TfSMCustoFrota::conferePago(int64_t id, const Json& corpo)
{
    // With nothing settled every edit passes, at the cost of this one query. The number found is
    // also quoted in the refusal text.
    const int64_t pago = tituloPago(id);
    if (pago <= 0)
        return;
    // While a payable is paid the amounts and the due dates stay as they
    // were paid; the rest of the entry may change.
    const std::string recusa = "O lançamento tem parcela paga (título a pagar " + std::to_string(pago) +
                               "): os valores e o vencimento não podem ser alterados. Para alterá-los, exclua antes "
                               "a baixa do título a pagar.";
    Transaction& tx = FDTransaction();
    const auto& d = Declaracao();
    auto parcelas = corpo.find("Parcelamentos");
    // A body without the array leaves the instalments as they are, so there is nothing to look for
    // here.
    if (parcelas != corpo.end()) {
        // An edit that drops a paid instalment is refused by the database,
        // with a message naming the instalment.
        Query q(tx, "SELECT VP.VEIC_PARCELAMENTOS_ID FROM VEIC_PARCELAMENTOS VP WHERE VP." + d.chave + " = :ID"
                    " AND EXISTS (SELECT 1 FROM TITULO T WHERE T.VEIC_PARCELAMENTOS_ID = VP.VEIC_PARCELAMENTOS_ID"
                    " AND T.PEDAGIO_DET_ID IS NULL AND FN_TITULO_COM_BAIXA(T.TITULO_ID) = 1)");
        // Payables that belong to a toll passage are left out of this query, so an instalment is
        // listed only when a payable of its own is settled.
        q.set("ID", Value{id});
        Dataset pagas = q.open();
        for (pagas.first(); !pagas.eof(); pagas.next()) {
            bool citada = false;
            if (parcelas->is_array())
                for (const auto& e : *parcelas)
                    if (auto k = InteiroDoCorpo(e, "VEIC_PARCELAMENTOS_ID"); k && *k == pagas.field(0).asInteger())
                        citada = true;
            // Ends the whole method, amount checks included, so that the database's more precise
            // message is the one shown. Example: instalments 7 and 9 are paid and the body names
            // only 7; the loop returns at 9, and the deletion that AjustaRegistro asks for next
            // meets the refusal.
            if (!citada)
                return;
        }
    }
    const auto& colunas = ColunasValor(d.tabela);
    if (!colunas.empty()) {
        std::string lista;
        // The columns are selected in the order of `colunas`, which is what lets field(i) be
        // compared with colunas[i] below.
        for (const auto& c : colunas)
            lista += (lista.empty() ? "" : ", ") + c;
        Query q(tx, "SELECT " + lista + " FROM " + d.tabela + " WHERE " + d.chave + " = :ID");
        q.set("ID", Value{id});
        // The comparison needs the values from before the edit, so this has to run before the
        // cost's row is written.
        Dataset atual = q.open();
        if (!atual.isEmpty())
            for (size_t i = 0; i < colunas.size(); ++i)
                if (Diferente(Moeda(corpo, colunas[i]), atual.field(static_cast<int>(i)).value()))
                    throw ErroRequisicao(recusa);
    }
    if (const char* venc = ColunaVencimento(d.tabela)) {
        Query q(tx, std::string("SELECT ") + venc + " FROM " + d.tabela + " WHERE " + d.chave + " = :ID");
        q.set("ID", Value{id});
        Dataset atual = q.open();
        if (!atual.isEmpty() && DataDiferente(corpo, venc, atual.field(0).value()))
            throw ErroRequisicao(recusa);
    }
    // The instalments: the same ones, with the same values.
    if (auto it = parcelas; it != corpo.end()) {
        Query q(tx, "SELECT VEIC_PARCELAMENTOS_ID, VALOR, DATA_VENCIMENTO FROM VEIC_PARCELAMENTOS WHERE " + d.chave +
                        " = :ID");
        q.set("ID", Value{id});
        Dataset atuais = q.open();
        // Instalment key to its stored amount and due date.
        std::map<int64_t, std::pair<Value, Value>> guardadas;
        for (atuais.first(); !atuais.eof(); atuais.next())
            guardadas[atuais.field(0).asInteger()] = {atuais.field(1).value(), atuais.field(2).value()};
        size_t vistas = 0;
        if (it->is_array())
            for (const auto& e : *it) {
                if (!e.is_object())
                    continue;
                auto k = InteiroDoCorpo(e, "VEIC_PARCELAMENTOS_ID");
                // An element without a key, or with a key that is not stored for this cost, is a
                // new instalment. It is refused as well, because it would change what the entry
                // owes.
                auto g = k ? guardadas.find(*k) : guardadas.end();
                if (g == guardadas.end() || Diferente(Moeda(e, "VALOR"), g->second.first) ||
                    DataDiferente(e, "DATA_VENCIMENTO", g->second.second))
                    throw ErroRequisicao(recusa);
                ++vistas;
            }
        // Catches an open instalment that was left out. Example: three are stored and the body
        // names two of them, unchanged; vistas is 2, the map holds 3, and the edit is refused.
        if (vistas != guardadas.size())
            throw ErroRequisicao(recusa);
    }
    // A toll's passages: none added, none with another value.
    if (auto it = frota_.pedagio ? corpo.find("PedagioDet") : corpo.end(); it != corpo.end() && it->is_array()) {
        Query q(tx, "SELECT PEDAGIO_DET_ID, VALOR_TOTAL, VALOR_EIXO FROM PEDAGIO_DET WHERE PEDAGIO_ID = :ID");
        q.set("ID", Value{id});
        Dataset atuais = q.open();
        // Passage key to its stored total and its value per axle.
        std::map<int64_t, std::pair<Value, Value>> guardadas;
        for (atuais.first(); !atuais.eof(); atuais.next())
            guardadas[atuais.field(0).asInteger()] = {atuais.field(1).value(), atuais.field(2).value()};
        for (const auto& e : *it) {
            if (!e.is_object())
                continue;
            auto k = InteiroDoCorpo(e, "PEDAGIO_DET_ID");
            auto g = k ? guardadas.find(*k) : guardadas.end();
            // Only the passages present in the body are compared. No count is taken as for the
            // instalments, so a passage missing from the array is not refused at this point.
            if (g == guardadas.end() || Diferente(Moeda(e, "VALOR_TOTAL"), g->second.first) ||
                Diferente(Moeda(e, "VALOR_EIXO"), g->second.second))
                throw ErroRequisicao(recusa);
        }
    }
}

void TfSMCustoFrota::AjustaRegistro(Dataset& linha, const Json& corpo, ModoGravacao modo)
{
    // AposGravar receives only the key and the mode, so the body is kept here for it. This must
    // come before the early return, since inserts need payables too.
    corpo_ = corpo;
    // Written before the check of paid payables, so an edit that is refused also reaches this
    // copy.
    if (!frota_.copiaCorpo.empty())
        GravaLogJSON(corpo, frota_.copiaCorpo);
    // A new cost has no stored instalments or payables yet, so there is nothing to check or
    // remove.
    if (modo != ModoGravacao::Edicao)
        return;
    const auto id = InteiroDoCorpo(corpo, Declaracao().chave);
    // Must run before the removal below: conferePago compares the body with the stored
    // instalments, and one already deleted could no longer be missed by its count.
    if (id && *id > 0)
        conferePago(*id, corpo);
    auto it = corpo.find("Parcelamentos");
    // The instalments the body still names (by key) stay and are changed in
    // place; every other instalment of the cost goes, with its open payable.
    if (id && it != corpo.end())
        RemoveFilhosOmitidos(FDTransaction(), "VEIC_PARCELAMENTOS", "VEIC_PARCELAMENTOS_ID", Declaracao().chave, *id, *it);
}

void TfSMCustoFrota::AposGravar(int64_t id, ModoGravacao)
{
    // Without the saved body there is no company, supplier or account to write on a payable, so
    // nothing is generated.
    if (id <= 0 || !corpo_)
        return;
    Transaction& tx = FDTransaction();
    // Instalments belong to the cost's company, whatever their elements said.
    const std::string& ligacao = Declaracao().chave;
    Query emp(tx, "UPDATE VEIC_PARCELAMENTOS SET EMPRESAS_ID = (SELECT EMPRESAS_ID FROM " + Declaracao().tabela +
                      " WHERE " + ligacao + " = :PAI) WHERE " + ligacao + " = :PAI");
    emp.set("PAI", Value{id});
    emp.execute();
    // Both paths read the child rows back from the tables, so they can only run once those rows
    // are stored and have their keys.
    if (frota_.pedagio)
        geraTitulosPedagio(id);
    else
        geraTitulos(id);
}

bool TfSMCustoFrota::preparaTitulo(const char* coluna, int64_t chave)
{
    Transaction& tx = FDTransaction();
    std::string filtro = std::string("T.") + coluna + " = :CHAVE";
    // The payables of toll passages carry the toll's instalment key as well, because
    // geraTitulosPedagio passes it on. Without this condition a lookup by instalment would also
    // count and delete them.
    if (std::string(coluna) == "VEIC_PARCELAMENTOS_ID")
        filtro += " AND T.PEDAGIO_DET_ID IS NULL";
    // `coluna` becomes part of the SQL text, so it must be a column name fixed in the code; only
    // the key travels as a parameter.
    Query pago(tx, "SELECT COUNT(*) FROM TITULO T WHERE " + filtro + " AND FN_TITULO_COM_BAIXA(T.TITULO_ID) = 1");
    pago.set("CHAVE", Value{chave});
    Value n = pago.scalar();
    // One settled payable is enough to keep every payable of the link. The test has to come before
    // the DELETE, which makes no distinction itself.
    if (auto v = std::get_if<int64_t>(&n); v && *v > 0)
        return true;
    Query del(tx, "DELETE FROM TITULO T WHERE " + filtro);
    del.set("CHAVE", Value{chave});
    del.execute();
    return false;
}

void TfSMCustoFrota::geraTitulos(int64_t id)
{
    Transaction& tx = FDTransaction();
    const Json& c = *corpo_;
    // The company, supplier, account, driver, vehicle and cost centre come from the body, while
    // dates and amounts come from the stored instalment. A member the body lacks is passed on as
    // 0.
    const int empresa = InteiroOuZero(c, "EMPRESAS_ID");
    Query q(tx, "SELECT VEIC_PARCELAMENTOS_ID, DATA_VENCIMENTO, DATA_PAGAMENTO, VALOR FROM VEIC_PARCELAMENTOS WHERE " +
                    Declaracao().chave + " = :PAI ORDER BY VEIC_PARCELAMENTOS_ID");
    q.set("PAI", Value{id});
    Dataset ds = q.open();
    for (ds.first(); !ds.eof(); ds.next()) {
        const int64_t parcela = ds.fieldByName("VEIC_PARCELAMENTOS_ID").asInteger();
        // With three instalments of which the second is settled, the first and third get new
        // payables and the second keeps the one it has.
        if (preparaTitulo("VEIC_PARCELAMENTOS_ID", parcela))
            continue;
        IncluiTituloParcelamento(tx, empresa, frota_.tipo, static_cast<int>(parcela),
                                 ds.fieldByName("DATA_VENCIMENTO").asDate(), ds.fieldByName("DATA_PAGAMENTO").asDate(),
                                 ds.fieldByName("VALOR").asCurrency(), DataOuVazia(c, "DATA_PAG"),
                                 InteiroOuZero(c, "CONTA_PAG_ID"), InteiroOuZero(c, "FORNECEDOR_ID"),
                                 frota_.comMotorista ? InteiroOuZero(c, "MOTORISTAS_ID") : 0,
                                 InteiroOuZero(c, "VEICULOSASSOC_ID"), InteiroOuZero(c, "CENTRO_CUSTO_ID"));
    }
}

void TfSMCustoFrota::geraTitulosPedagio(int64_t id)
{
    Transaction& tx = FDTransaction();
    const Json& c = *corpo_;
    const int empresa = InteiroOuZero(c, "EMPRESAS_ID");
    // Every passage is due on the toll's first instalment.
    Query p(tx, "SELECT FIRST 1 VEIC_PARCELAMENTOS_ID, DATA_VENCIMENTO, DATA_PAGAMENTO FROM VEIC_PARCELAMENTOS"
                " WHERE PEDAGIO_ID = :PAI ORDER BY VEIC_PARCELAMENTOS_ID");
    p.set("PAI", Value{id});
    Dataset parc = p.open();
    parc.first();
    // A toll without instalments still gets its payables: they are then written with instalment 0
    // and empty due and payment dates.
    const bool temParcela = !parc.isEmpty();
    const int idParcela = temParcela ? static_cast<int>(parc.fieldByName("VEIC_PARCELAMENTOS_ID").asInteger()) : 0;
    const trandor::Date vazia = trandor::Date::fromSerial(0);
    const trandor::Date venc = temParcela ? parc.fieldByName("DATA_VENCIMENTO").asDate() : vazia;
    const trandor::Date pagParcela = temParcela ? parc.fieldByName("DATA_PAGAMENTO").asDate() : vazia;

    Query q(tx, "SELECT PEDAGIO_DET_ID, CLIENTES_ID, VALOR_TOTAL FROM PEDAGIO_DET WHERE PEDAGIO_ID = :PAI"
                " ORDER BY PEDAGIO_DET_ID");
    q.set("PAI", Value{id});
    Dataset ds = q.open();
    // One payable per passage, each with its own amount: passages of 100,00 and 50,00 give two
    // payables that share the same due date.
    for (ds.first(); !ds.eof(); ds.next()) {
        const int64_t linha = ds.fieldByName("PEDAGIO_DET_ID").asInteger();
        if (preparaTitulo("PEDAGIO_DET_ID", linha))
            continue;
        // The passage's CLIENTES_ID takes the place that FORNECEDOR_ID has in geraTitulos, and the
        // cost centre is passed as 0.
        const int64_t titulo = IncluiTituloParcelamento(
            tx, empresa, frota_.tipo, idParcela, venc, pagParcela, ds.fieldByName("VALOR_TOTAL").asCurrency(),
            DataOuVazia(c, "DATA_PAG"), InteiroOuZero(c, "CONTA_PAG_ID"),
            static_cast<int>(ds.fieldByName("CLIENTES_ID").asInteger()), InteiroOuZero(c, "MOTORISTAS_ID"),
            InteiroOuZero(c, "VEICULOSASSOC_ID"), 0);
        // The call above is not given the passage, so the link is set afterwards. Without it
        // preparaTitulo would not find this payable on the next save, and the passage would get a
        // second one.
        Query liga(tx, "UPDATE TITULO SET PEDAGIO_DET_ID = :LINHA WHERE TITULO_ID = :TITULO");
        liga.set("LINHA", Value{linha});
        liga.set("TITULO", Value{titulo});
        liga.execute();
    }
}

namespace {

// A save stores only the rows the clerk filled.
void DescartaVazias(Json& corpo)
{
    // Only an object can hold the two arrays; a body of another shape is passed on unchanged.
    if (!corpo.is_object())
        return;
    if (auto it = corpo.find("Parcelamentos"); it != corpo.end())
        financeiro::DescartaLinhasVazias(*it, "VEIC_PARCELAMENTOS_ID", {"VALOR", "DATA_VENCIMENTO", "PARCELAS"});
    if (auto it = corpo.find("PedagioDet"); it != corpo.end())
        financeiro::DescartaLinhasVazias(*it, "PEDAGIO_DET_ID",
                                         {"VALOR_TOTAL", "VALOR_EIXO", "CLIENTES_ID", "PRACA_PEDAGIO", "DATA_PEDAGIO"});
}

} // namespace

void TfSMCustoFrota::InsereCusto()
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    // Has to come before the save, or the empty row that the screen sends would be handled as an
    // instalment or passage to store.
    DescartaVazias(*corpo);
    GravaRegistro(*corpo, ModoGravacao::Inclusao);
}

void TfSMCustoFrota::AlteraCusto(int)
{
    auto corpo = Corpo();
    if (!corpo)
        return;
    // The order matters for conferePago too: it refuses an element without a known key, so a
    // leftover blank row would block an otherwise valid edit of a cost with a paid payable.
    DescartaVazias(*corpo);
    // An edit that names no cost of the caller's company changes nothing and says so.
    if (auto chave = InteiroDoCorpo(*corpo, Declaracao().chave); chave && *chave <= 0)
        throw ErroRequisicao(Declaracao().chave + " inválido: uma alteração precisa da chave do registro");
    // A key that is sent as zero or negative has already been refused above; this answers for an
    // edit that found no record to change.
    if (!GravaRegistro(*corpo, ModoGravacao::Edicao))
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
}

void TfSMCustoFrota::Cancel_Parcelamento(int AVeic_Parcelamentos_Id, int AEmp_Cod)
{
    const auto& d = Declaracao();
    // The subquery goes through this kind's own link column, so an instalment of another kind,
    // whose value there is NULL, matches nothing even when its key is given.
    Query q(FDTransaction(), "DELETE FROM VEIC_PARCELAMENTOS WHERE VEIC_PARCELAMENTOS_ID = :ID AND " + d.chave +
                                 " IN (SELECT C." + d.chave + " FROM " + d.tabela + " C WHERE C.EMPRESAS_ID = :EMP)");
    ExigeArgumento(AVeic_Parcelamentos_Id, "A parcela");
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("ID", Value{int64_t{AVeic_Parcelamentos_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    // Receives the number of rows deleted, which is 0 when the instalment belongs to another
    // company or does not exist.
    ExigeLinhas(q.execute());
}

void TfSMCustoFrota::Cancel_PedagioDet(int APedagioDet_Id, int AEmp_Cod)
{
    // The table is fixed here, unlike in Cancel_Parcelamento, because passages exist only for
    // tolls. The company is checked on the toll, through PEDAGIO_ID.
    Query q(FDTransaction(), "DELETE FROM PEDAGIO_DET WHERE PEDAGIO_DET_ID = :ID AND PEDAGIO_ID IN"
                             " (SELECT P.PEDAGIO_ID FROM PEDAGIO P WHERE P.EMPRESAS_ID = :EMP)");
    ExigeArgumento(APedagioDet_Id, "O item do pedágio");
    ExigeArgumento(AEmp_Cod, "A empresa");
    q.set("ID", Value{int64_t{APedagioDet_Id}});
    q.set("EMP", Value{int64_t{AEmp_Cod}});
    ExigeLinhas(q.execute());
}

bool TfSMCustoFrota::DispensaAviso(int AId, trandor::DateTime ADataLembrete, bool AAdiamento)
{
    try {
        // AdiaLembrete takes the postponement flag before the date, the reverse of this method's
        // own parameters.
        return AdiaLembrete(frota_.tipo, AId, AAdiamento, ADataLembrete);
    } catch (const std::exception&) {
        // A failure is answered as false instead of an error, so the caller cannot tell it from a
        // false that AdiaLembrete returned itself.
        return false;
    }
}

} // namespace trandor::server
