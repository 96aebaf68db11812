/*
 * Decides, before a row is written, whether each value of a JSON body fits its column.
 * ConfereCorpo walks the visible fields of the row, joins each with what the catalogue knows of
 * the column, and hands the pair to ConfereValor, throwing at the first refusal. ConfereValor
 * touches no database: it returns a message, or an empty string when the value is taken, so the
 * state a registration depends on has to be looked up beforehand and passed in. Catalogue columns
 * are kept in a cache shared by all threads under a mutex, while states are queried anew for each
 * row.
 */
#include "server/core/ConfereValores.h"

#include "platform/firebird/Attachment.h"
#include "platform/firebird/Catalog.h"
#include "platform/firebird/Query.h"
#include "server/core/RecusaBanco.h"
#include "server/core/RegistroClasses.h"

#include "common/Currency.h"
#include "common/DateTime.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscValidador.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::FieldKind;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
using Json = nlohmann::ordered_json;

namespace {

// ---------------------------------------------------------------- rules

// Amounts owed or paid: a title's lines (its value, discounts, surcharges and
// settlements), instalments, fleet costs and tolls, a CT-e's invoice and
// duplicates and its value to receive, the MDF-e's payment of the operation.
// Never negative (the side of a line is its nature, not its sign).
constexpr std::pair<std::string_view, std::string_view> kValoresDevidos[] = {
    {"MOV_CONTABIL", "VALOR"},
    {"VEIC_PARCELAMENTOS", "VALOR"},
    {"VEIC_CONSUMO", "VALOR_TOTAL"},       {"VEIC_CONSUMO", "VALOR_UNITARIO"},
    {"VEIC_LICENCIAMENTO", "VALOR_IPVA"},
    {"VEIC_SEGUROS", "VALOR_FIXO"},        {"VEIC_SEGUROS", "VALOR_FRANQUIA"},   {"VEIC_SEGUROS", "VALOR_PREMIO"},
    {"VEIC_MULTAS", "VALOR_MULTA"},
    {"VEIC_OLEO", "VALOR_TOTAL"},          {"VEIC_OLEO", "VALOR_UNIT"},
    {"VEIC_PNEUS", "VALOR"},
    {"VEIC_REVISAO", "VALOR_TOTAL"},
    {"VEIC_MANUTENCAO", "VALOR_TOTAL"},
    {"PEDAGIO", "VALOR_TOTAL"},            {"PEDAGIO", "VALOR_PEDAGIO_ORC"},
    {"PEDAGIO_DET", "VALOR_EIXO"},         {"PEDAGIO_DET", "VALOR_TOTAL"},
    {"CONHECIMENTO", "VAL_TOTPREST"},      {"CONHECIMENTO", "VAL_RECEB"},
    {"COMP_VALPREST", "VALOR_COMP"},
    {"FATURA", "VALOR_ORIG"},              {"FATURA", "VALOR_DESC"},             {"FATURA", "VALOR_LIQ"},
    {"DUPLICATA", "VALOR"},
    {"CONHECIMENTO_OS", "VAL_TOTPREST"},   {"CONHECIMENTO_OS", "VAL_RECEB"},
    {"COMP_VALPREST_OS", "VALOR_COMP"},
    {"DUPLICATA_OS", "VALOR"},
    {"PG_OPER_INFPAG", "VAL_CONTRATO"},
    {"PG_OPER_INFPRAZO", "VAL_PARCELA"},
    {"PG_OPER_COMP", "VALOR_COMP"},
    {"VALPEDAGIOMANIFESTO", "VALOR_VALE"},
};

// Columns of the access-key domain that hold something else (the second bar
// code of a document printed in contingency).
constexpr std::pair<std::string_view, std::string_view> kNaoSaoChaves[] = {
    {"INFDOCMANIFESTO", "COD_BARRA"},
};

// Where the state of a state registration is found: a column of the row (a
// state's key), or the principal address of the register (the rows of
// ENDERECO under the owner column).
struct OrigemUF {
    std::string_view tabela;
    std::string_view colunaEstado;   // ESTADOS_ID of the row
    std::string_view donoEndereco;   // the owner column of its addresses
};
// Each entry fills either colunaEstado or donoEndereco, and ufDaInscricao tries the first one
// first. A table not listed here has its registrations checked against the rules of all states.
constexpr OrigemUF kOrigensUF[] = {
    {"CLIENTES", "", "CLIENTES_ID"},
    {"EMPRESAS", "", "EMPRESAS_ID"},
    {"DOCANT", "ESTADOS_ID", ""},
    {"ORDEMCOLETA", "ESTADOS_ID", ""},
    {"VEICULOSASSOC", "ESTADOS_ID_PROP", ""},
};

// Compares names without regard to case. The sizes are compared first because std::equal is given
// no end for the second range, and the casts are there because toupper is undefined for negative
// char values.
bool mesmoNome(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

template <size_t N>
bool listada(const std::pair<std::string_view, std::string_view> (&lista)[N], std::string_view tabela,
             std::string_view coluna)
{
    return std::any_of(std::begin(lista), std::end(lista),
                       [&](const auto& p) { return mesmoNome(p.first, tabela) && mesmoNome(p.second, coluna); });
}

// Only nome is folded to upper case, so parte must be passed in upper case.
bool contem(std::string_view nome, std::string_view parte)
{
    std::string n(nome);
    for (char& c : n)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n.find(parte) != std::string::npos;
}

// The document a column holds, from its domain and name.
DocumentoColuna documentoDe(std::string_view tabela, std::string_view coluna, std::string_view dominio)
{
    if (dominio == "D_CNPJ_CPF") {
        // The domain covers both documents, so the column name narrows it. A name with both words,
        // such as CNPJ_CPF, or with neither, takes either document.
        const bool cnpj = contem(coluna, "CNPJ"), cpf = contem(coluna, "CPF");
        if (cnpj && !cpf)
            return DocumentoColuna::CNPJ;
        if (cpf && !cnpj)
            return DocumentoColuna::CPF;
        return DocumentoColuna::CNPJouCPF;
    }
    // Other columns of this domain fall through to Nenhum and get no check-digit test.
    if (dominio == "D_INSCRICAO" && contem(coluna, "ESTADUAL"))
        return DocumentoColuna::InscricaoEstadual;
    if (dominio == "D_CHAVE_ACESSO" && !listada(kNaoSaoChaves, tabela, coluna))
        return DocumentoColuna::ChaveAcesso;
    return DocumentoColuna::Nenhum;
}

// ---------------------------------------------------------------- values

std::string_view semEspacos(std::string_view s)
{
    // Returns a view into the caller's text, which must outlive it. Only spaces and tabs are
    // trimmed; line breaks stay and count as content.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The value's text as the writer takes it: a string's content, a number's literal.
std::string texto(const Json& v)
{
    if (v.is_string())
        return v.get_ref<const std::string&>();
    // A number sent to a text column is measured by its JSON literal, so 1234 counts as four
    // characters.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "ção" has five bytes but
// gives 3. Column sizes are in characters, so counting bytes would refuse accented text that fits.
size_t caracteres(std::string_view s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// A whole number as the writer reads it: a JSON integer, a float without
// fraction, or a text of decimal digits.
std::optional<int64_t> inteiro(const Json& v)
{
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bound stays under 2^63 (about 9.223e18), because casting a larger double to int64_t
        // is undefined. 5.0 passes as 5, while 5.5 is refused rather than cut.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (!v.is_string())
        return std::nullopt;
    std::string_view s = semEspacos(v.get_ref<const std::string&>());
    // from_chars takes a leading '-' but not a '+', so the plus is removed first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int64_t n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be consumed: "12abc" stops at 'a' and is refused instead of being read
    // as 12. Digits beyond int64_t set ec and are refused too.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return n;
}

// A money or fixed-point value as the writer reads it ("1.234,56",
// "1234,56", "1234.56" or a JSON number); nullopt when it is none or does
// not fit the writer's fixed point.
std::optional<trandor::Currency> decimal(const Json& v)
{
    if (v.is_number()) {
        // The literal is tried first so that decimals are read from their digits. The double below
        // serves the literals parseDot does not take.
        if (auto c = trandor::Currency::parseDot(v.dump()))
            return c;
        const double d = v.get<double>();
        // With four decimals kept in an int64_t, the fixed point ends near 9.22e14, so larger
        // magnitudes are turned away before the conversion.
        if (!std::isfinite(d) || std::fabs(d) >= 9e14)
            return std::nullopt;
        return trandor::Currency::fromDouble(d);
    }
    if (!v.is_string())
        return std::nullopt;
    return trandor::Currency::parse(semEspacos(v.get_ref<const std::string&>()));
}

std::optional<double> real(const Json& v)
{
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (!v.is_string())
        return std::nullopt;
    // Text is first read by the same rules as money, which allows a decimal comma. What that
    // parser does not take gets a second try as a plain floating-point literal, again only if all
    // of it is consumed and the result is finite.
    if (auto c = trandor::Currency::parse(semEspacos(v.get_ref<const std::string&>())))
        return c->toDouble();
    std::string t(semEspacos(v.get_ref<const std::string&>()));
    double d = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Expects valor already trimmed and not empty, as ConfereValor passes it. Only InscricaoEstadual
// uses uf.
bool documentoValido(DocumentoColuna tipo, std::string_view valor, std::string_view uf)
{
    switch (tipo) {
    case DocumentoColuna::Nenhum:
        return true;
    case DocumentoColuna::CNPJ:
        return fisc::ValidarCNPJ(valor);
    case DocumentoColuna::CPF:
        return fisc::ValidarCPF(valor);
    case DocumentoColuna::CNPJouCPF:
        return fisc::ValidarCNPJouCPF(valor);
    case DocumentoColuna::InscricaoEstadual: {
        if (!uf.empty())
            return fisc::ValidarIE(valor, uf);
        // No state known: a registration no state's rule takes is refused.
        static constexpr std::string_view kUFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                                    "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                                    "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
        return std::any_of(std::begin(kUFs), std::end(kUFs), [&](std::string_view u) { return fisc::ValidarIE(valor, u); });
    }
    case DocumentoColuna::ChaveAcesso: {
        // 44 places (the issuer's may hold an alphanumeric CNPJ), the last
        // the modulo-11 check digit of the 43 before it.
        const std::string s = fisc::NormalizarChaveAcesso(valor);
        // The size is tested first, since s[43] and the substr below rely on 44 characters.
        if (s.size() != 44 || s[43] < '0' || s[43] > '9')
            return false;
        for (size_t i = 0; i < s.size(); ++i)
            if ((i < 6 || i >= 18) && (s[i] < '0' || s[i] > '9'))
                return false;
        int dv = -1;
        // The digit is computed from the first 43 characters and compared with the last as a
        // number: a key ending in '7' needs dv == 7. A failed computation refuses the key.
        return fisc::CalcularDVChaveAcesso(s.substr(0, 43), dv) && dv == s[43] - '0';
    }
    }
    return true;
}

// Names the field but does not repeat the value sent.
std::string naoAceita(const std::string& coluna)
{
    return "O campo " + NomeCampo(coluna) + " não aceita o valor enviado.";
}

// ---------------------------------------------------------------- catalogue

struct CacheColunas {
    std::mutex m;
    // The vectors are const and shared, so a caller can go on reading one after the mutex is
    // released, even if the map entry is replaced meanwhile.
    std::map<std::string, std::shared_ptr<const std::vector<ColunaConferida>>, std::less<>> porTabela;
};

CacheColunas& cache()
{
    static CacheColunas c;
    return c;
}

// Returns the columns of a table from the cache, or reads them from the catalogue through tx. The
// lock is not held during that read, so a slow query does not stop other threads; two of them may
// then read the same table, and the later result replaces the earlier one.
std::shared_ptr<const std::vector<ColunaConferida>> colunasDe(Transaction& tx, const std::string& tabela)
{
    // The database is part of the key, as tables of the same name may differ between databases.
    // The control character keeps the parts distinct: "ab" + "c" and "a" + "bc" would otherwise
    // collide.
    const std::string chave = tx.attachment().params().database + '\x1f' + tabela;
    {
        std::lock_guard trava(cache().m);
        auto it = cache().porTabela.find(chave);
        if (it != cache().porTabela.end())
            return it->second;
    }
    auto colunas = std::make_shared<std::vector<ColunaConferida>>();
    for (const auto& c : platform::firebird::tableColumns(tx, tabela)) {
        ColunaConferida k;
        k.nome = c.name;
        k.kind = c.kind;
        k.tamanho = c.length;
        k.precisao = c.precision;
        k.escala = c.scale;
        // Any other type name leaves bytesInteiro at 0, and ConfereValor then takes the range from
        // the field's kind.
        if (c.typeName == "SMALLINT")
            k.bytesInteiro = 2;
        else if (c.typeName == "INTEGER")
            k.bytesInteiro = 4;
        else if (c.typeName == "BIGINT")
            k.bytesInteiro = 8;
        k.documento = documentoDe(tabela, c.name, c.domain);
        k.naoNegativo = listada(kValoresDevidos, tabela, c.name);
        colunas->push_back(std::move(k));
    }
    // A table not (yet) found is asked again next time.
    if (!colunas->empty()) {
        // Nothing here removes an entry, so a column added to a table already cached is not seen
        // until the process starts again.
        std::lock_guard trava(cache().m);
        cache().porTabela[chave] = colunas;
    }
    return colunas;
}

// ---------------------------------------------------------------- states

std::string ufDoEstado(Transaction& tx, int64_t estado)
{
    // Missing ids arrive here as 0, so no query is spent on them. The empty result means that the
    // state is not known.
    if (estado <= 0)
        return {};
    Query q(tx, "SELECT UF FROM ESTADOS WHERE ESTADOS_ID = :ESTADO");
    q.set("ESTADO", Value{estado});
    const Value v = q.scalar();
    const auto* s = std::get_if<std::string>(&v);
    // A NULL, or no matching row, holds no string and also gives the empty state. Trimming keeps
    // any padding of the column away from the comparison by state.
    return s ? std::string(semEspacos(*s)) : std::string();
}

std::string ufDoMunicipio(Transaction& tx, int64_t municipio)
{
    if (municipio <= 0)
        return {};
    Query q(tx, "SELECT UF.UF FROM MUNICIPIOS M JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
                " WHERE M.MUNICIPIOS_ID = :MUNICIPIO");
    q.set("MUNICIPIO", Value{municipio});
    const Value v = q.scalar();
    const auto* s = std::get_if<std::string>(&v);
    return s ? std::string(semEspacos(*s)) : std::string();
}

int64_t principal(Transaction& tx)
{
    // MIN settles duplicates on the lowest id. With no matching item the aggregate is NULL, and
    // the function returns 0.
    Query q(tx, "SELECT MIN(ITEMSCOMBO_ID) FROM ITEMSCOMBO WHERE CAPTION = 'Principal' AND NOMECAMPO = 'Tipo_Endereco'");
    const Value v = q.scalar();
    const auto* n = std::get_if<int64_t>(&v);
    return n ? *n : 0;
}

// The state of the register's principal address: the addresses the body
// sends first (the principal one, else the first with a city), then those
// stored under the row.
std::string ufDoEndereco(Transaction& tx, const Json& corpo, std::string_view dono, std::optional<int64_t> id)
{
    const int64_t tipoPrincipal = principal(tx);
    if (auto it = corpo.find("Enderecos"); it != corpo.end() && it->is_array()) {
        int64_t escolhido = 0;
        for (const auto& e : *it) {
            if (!e.is_object())
                continue;
            const auto m = e.contains("MUNICIPIOS_ID") ? inteiro(e["MUNICIPIOS_ID"]) : std::nullopt;
            // An address without a usable city cannot tell the state, so it is passed over even if
            // it is the principal one.
            if (!m || *m <= 0)
                continue;
            const auto tipo = e.contains("TIPO_ENDERECO_ID") ? inteiro(e["TIPO_ENDERECO_ID"]) : std::nullopt;
            // The principal address ends the search; otherwise the first usable city is kept. With
            // city 10 of another type followed by city 20 of the principal type, 20 is chosen.
            if (tipo && *tipo == tipoPrincipal) {
                escolhido = *m;
                break;
            }
            if (escolhido == 0)
                escolhido = *m;
        }
        // A city sent in the body settles the matter: if its state is not found, the result is
        // empty and the stored addresses are not consulted.
        if (escolhido > 0)
            return ufDoMunicipio(tx, escolhido);
    }
    // A row not yet stored has no id, so only the addresses of the body can tell its state.
    if (!id || *id <= 0)
        return {};
    // A column name cannot be a query parameter, so dono is joined into the text; it comes from
    // kOrigensUF, never from the body. The ORDER BY puts the principal address first and then the
    // lowest id, so another address serves when there is no principal one.
    Query q(tx, "SELECT FIRST 1 UF.UF FROM ENDERECO EN"
                " JOIN MUNICIPIOS M ON M.MUNICIPIOS_ID = EN.MUNICIPIOS_ID"
                " JOIN ESTADOS UF ON UF.ESTADOS_ID = M.ESTADOS_ID"
                " WHERE EN." + std::string(dono) + " = :DONO"
                " ORDER BY CASE WHEN EN.TIPO_ENDERECO_ID = :PRINCIPAL THEN 0 ELSE 1 END, EN.ENDERECO_ID");
    q.set("DONO", Value{*id});
    q.set("PRINCIPAL", Value{tipoPrincipal});
    const Value v = q.scalar();
    const auto* s = std::get_if<std::string>(&v);
    return s ? std::string(semEspacos(*s)) : std::string();
}

// The value of a column for the row as it will be: the body's pair, else the stored one.
std::optional<int64_t> inteiroDaLinha(Dataset& linha, const Json& corpo, std::string_view coluna)
{
    // A null in the body counts as the new value: the column is about to be emptied, so the stored
    // one must not be used instead.
    if (auto it = corpo.find(std::string(coluna)); it != corpo.end())
        return it->is_null() ? std::nullopt : inteiro(*it);
    const int i = linha.fieldIndex(std::string(coluna));
    // The column may be absent from the row's shape, or the row may not exist yet; both mean no
    // value.
    if (i < 0 || linha.isEmpty())
        return std::nullopt;
    const auto& campo = linha.field(i);
    if (campo.isNull())
        return std::nullopt;
    return campo.asInteger();
}

std::string ufDaInscricao(Transaction& tx, const std::string& tabela, const std::string& chave, Dataset& linha,
                          const Json& corpo)
{
    for (const auto& o : kOrigensUF) {
        if (!mesmoNome(o.tabela, tabela))
            continue;
        if (!o.colunaEstado.empty())
            return ufDoEstado(tx, inteiroDaLinha(linha, corpo, o.colunaEstado).value_or(0));
        // An empty object is passed in place of the body so that the key is read from the row
        // itself. A key sent in the body is not written, and must not select another register's
        // addresses.
        return ufDoEndereco(tx, corpo, o.donoEndereco, inteiroDaLinha(linha, Json::object(), chave));
    }
    return {};
}

} // namespace

std::vector<ColunaConferida> ColunasConferidas(Transaction& tx, const std::string& tabela)
{
    // Hands out a copy, so callers cannot alter the cached columns.
    return *colunasDe(tx, tabela);
}

// The order of the tests matters: null passes for every column, composite values fail for every
// column, and Boolean is settled before the empty text is accepted. An empty string is therefore
// refused in a Boolean column but passes in a number or date column.
std::string ConfereValor(const ColunaConferida& coluna, const Json& v, std::string_view uf)
{
    if (v.is_null())
        return {};
    if (v.is_object() || v.is_array() || v.is_binary())
        return naoAceita(coluna.nome);
    const FieldKind kind = coluna.kind;
    if (kind == FieldKind::Boolean)
        return v.is_boolean() ? std::string() : naoAceita(coluna.nome);
    // A Boolean column has returned above, so true or false here is meant for a column of another
    // kind.
    if (v.is_boolean())
        return naoAceita(coluna.nome);
    if (kind == FieldKind::String || kind == FieldKind::Blob || kind == FieldKind::Graphic) {
        if (!v.is_string() && !v.is_number())
            return naoAceita(coluna.nome);
        // Blob and picture columns have neither a length nor a document to check, so any text or
        // number passes.
        if (kind != FieldKind::String)
            return {};
        const std::string t = texto(v);
        // Length is measured on the untrimmed text, so outer spaces count towards the limit; the
        // document check below uses the trimmed one.
        if (coluna.tamanho > 0 && caracteres(t) > static_cast<size_t>(coluna.tamanho))
            return "O campo " + NomeCampo(coluna.nome) + " aceita no máximo " + std::to_string(coluna.tamanho) +
                   " caracteres.";
        const std::string_view s = semEspacos(t);
        if (!s.empty() && !documentoValido(coluna.documento, s, uf))
            return naoAceita(coluna.nome);
        return {};
    }
    // Typed columns: the empty text is no value.
    if (v.is_string() && semEspacos(v.get_ref<const std::string&>()).empty())
        return {};
    // A date, time or moment of day 0 is the screens' empty one (stored NULL).
    if ((kind == FieldKind::Date || kind == FieldKind::Time || kind == FieldKind::DateTime) &&
        ((v.is_number() && v.get<double>() == 0) || (v.is_string() && semEspacos(v.get_ref<const std::string&>()) == "0")))
        return {};
    const std::string t = v.is_string() ? std::string(semEspacos(v.get_ref<const std::string&>())) : std::string();
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: {
        const auto n = inteiro(v);
        if (!n)
            return naoAceita(coluna.nome);
        // The catalogue's width comes first because the kind alone does not single out a SMALLINT:
        // 40000 fits the four bytes assumed for Integer but is above 32767.
        const int bytes = coluna.bytesInteiro ? coluna.bytesInteiro : (kind == FieldKind::Integer ? 4 : 8);
        const int64_t maximo = bytes == 2 ? INT16_MAX : bytes == 4 ? INT32_MAX : INT64_MAX;
        const int64_t minimo = bytes == 2 ? INT16_MIN : bytes == 4 ? INT32_MIN : INT64_MIN;
        if (*n > maximo || *n < minimo)
            return naoAceita(coluna.nome);
        if (coluna.naoNegativo && *n < 0)
            return naoAceita(coluna.nome);
        return {};
    }
    case FieldKind::Bcd:
    case FieldKind::Money: {
        const auto c = decimal(v);
        if (!c)
            return naoAceita(coluna.nome);
        if (coluna.precisao > 0) {
            // The whole digits the column leaves, counted on the value as
            // the writer keeps it (four decimals).
            const int inteiros = coluna.precisao - coluna.escala;
            // limite starts at 10^4 and grows tenfold per whole digit: 14 digits give 10^18, while
            // 15 would overflow int64_t. Columns that leave 15 or more whole digits need no test,
            // since the fixed point itself ends near 9.22e14.
            if (inteiros < 15) {
                int64_t limite = trandor::Currency::kScale;
                for (int i = 0; i < inteiros; ++i)
                    limite *= 10;
                const int64_t bruto = c->raw();
                // A NUMERIC(9,2) leaves 7 whole digits, so limite is 10^11: 9999999,99 is kept as
                // 99999999900 and passes, while 10000000 is exactly 10^11 and is refused. The same
                // bound holds on the negative side.
                if (bruto >= limite || bruto <= -limite)
                    return naoAceita(coluna.nome);
            }
        }
        // Zero passes; only values below it are refused.
        if (coluna.naoNegativo && c->raw() < 0)
            return naoAceita(coluna.nome);
        return {};
    }
    case FieldKind::Float: {
        const auto d = real(v);
        if (!d || (coluna.naoNegativo && *d < 0))
            return naoAceita(coluna.nome);
        return {};
    }
    case FieldKind::Date:
        // Dates, times and moments must come as text. The number 0 has already returned above, so
        // any other number is refused here.
        return v.is_string() && trandor::Date::parseBr(t) ? std::string() : naoAceita(coluna.nome);
    case FieldKind::Time:
        return v.is_string() && trandor::Time::parse(t) ? std::string() : naoAceita(coluna.nome);
    case FieldKind::DateTime:
        return v.is_string() && trandor::DateTime::parseBr(t) ? std::string() : naoAceita(coluna.nome);
    // Text, blob, picture and Boolean columns never get this far; a kind not named above is
    // accepted unchecked.
    default:
        return {};
    }
}

// Fields are visited in the order of the row's definitions, not of the body, so that order decides
// which refusal is reported when several values are wrong. Names in the body that match no field
// of the row are ignored here.
void ConfereCorpo(Transaction& tx, const std::string& tabela, const std::string& chave, Dataset& linha,
                  const Json& corpo, std::string_view ligacao)
{
    // Returns before the catalogue is read, so an empty body costs no query.
    if (!corpo.is_object() || corpo.empty())
        return;
    const auto colunas = colunasDe(tx, tabela);
    // The optional separates "not asked yet" from "asked and not known" (an empty string), so a
    // row with several registrations looks its state up once, and a row with none does not look it
    // up at all.
    std::optional<std::string> uf;   // the state of the row's registration, asked once
    for (const auto& def : linha.fieldDefs()) {
        // Only what the writer takes from the body: not the key, the
        // protected columns (hidden) or the parent's key.
        if (!def.visible || mesmoNome(def.name, chave) || (!ligacao.empty() && def.name == ligacao))
            continue;
        // A null needs no check and is skipped with the absent names.
        auto par = corpo.find(def.name);
        if (par == corpo.end() || par->is_null())
            continue;
        ColunaConferida coluna;
        auto it = std::find_if(colunas->begin(), colunas->end(), [&](const ColunaConferida& c) { return c.nome == def.name; });
        // Works on a copy, because the cached entry is shared and the kind and size are
        // overwritten below. A column the catalogue lacks keeps the defaults: no document, no
        // known precision and no sign rule.
        if (it != colunas->end())
            coluna = *it;
        // The row's own shape decides the kind and sizes (a picture read
        // from Base64, a column the catalogue has not told of).
        coluna.nome = def.name;
        coluna.kind = def.kind;
        if (def.kind == FieldKind::String)
            coluna.tamanho = def.size;
        std::string ufColuna;
        if (coluna.documento == DocumentoColuna::InscricaoEstadual && par->is_string()) {
            const std::string_view s = semEspacos(par->get_ref<const std::string&>());
            // An empty registration or "ISENTO", in any case, has no state rule to follow, so the
            // lookup is spared. The value still goes through ConfereValor, with an empty state.
            if (!s.empty() && !mesmoNome(s, "ISENTO")) {
                if (!uf)
                    uf = ufDaInscricao(tx, tabela, chave, linha, corpo);
                ufColuna = *uf;
            }
        }
        // Throwing ends the check at the first refused field, and the later ones are not looked
        // at.
        if (std::string erro = ConfereValor(coluna, *par, ufColuna); !erro.empty())
            throw ErroValorRecusado(erro);
    }
}

} // namespace trandor::server
