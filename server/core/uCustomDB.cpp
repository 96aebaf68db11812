/*
 * Fills the current row of a dataset from JSON. The object routine walks the dataset's columns
 * rather than the JSON's pairs, finds each visible column's pair by name and converts the value by
 * the column's kind, so pairs that match no column are ignored. The array routine hands each
 * object it meets, nested arrays included up to a depth limit, to the object routine, and they all
 * land in the same row. The dataset must already be in insert or edit state, otherwise nothing is
 * written.
 */
#include "server/core/uCustomDB.h"

#include "server/core/RecusaBanco.h"
#include "server/core/RegistroClasses.h"

#include "common/Base64.h"
#include "common/Currency.h"
#include "common/DateTime.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::FieldDef;
using platform::dataset::FieldKind;
using platform::dataset::State;
using platform::dataset::Value;
using Json = nlohmann::ordered_json;

namespace {

// The JSON value's text: a string's content, a number's or Boolean's literal.
std::string texto(const Json& v)
{
    if (v.is_string())
        return v.get_ref<const std::string&>();
    // A nested object or array comes out as its compact JSON; the replace handler keeps an invalid
    // UTF-8 byte inside it from throwing.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The view returned points into the caller's text, which must outlive it. Only spaces and tabs are
// trimmed, not line breaks.
std::string_view semEspacos(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Decimal integer; 0 when the text is not one.
int64_t inteiro(const Json& v)
{
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? 0 : static_cast<int64_t>(u);
    }
    // A fraction is not cut to its whole part: for 12.5 from_chars stops at the point and the end
    // check below gives 0.
    std::string t = texto(v);
    std::string_view s = semEspacos(t);
    // from_chars takes a leading minus but no plus, so "+15" needs this to give 15.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int64_t out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return 0;
    return out;
}

// Money and fixed-point: "1234,56", "1.234,56", "1234.56" or a JSON number; 0 otherwise.
trandor::Currency decimal(const Json& v)
{
    if (v.is_number()) {
        // The number's own text avoids binary rounding (1234.56 stays 1234.56).
        if (auto c = trandor::Currency::parseDot(v.dump()))
            return *c;
        // Fallback for a literal parseDot turns down; a magnitude of 9e14 or more never reaches
        // fromDouble.
        double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) < 9e14)
            return trandor::Currency::fromDouble(d);
        return {};
    }
    std::string t = texto(v);
    if (auto c = trandor::Currency::parse(semEspacos(t)))
        return *c;
    return {};
}

// Double from a JSON number or a text, 0 when neither gives a finite one. A comma marks the text
// as Brazilian: points are dropped and the comma becomes the point, so "1.234,5" reads as 1234.5.
// Without a comma the points stay, so "1.234" reads as 1.234.
double real(const Json& v)
{
    if (v.is_number()) {
        double d = v.get<double>();
        return std::isfinite(d) ? d : 0;
    }
    std::string t(semEspacos(texto(v)));
    if (t.find(',') != std::string::npos) {
        std::string u;
        for (char c : t)
            if (c != '.')
                u += c == ',' ? '.' : c;
        t = u;
    }
    double out = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text must be consumed, so "12kg" gives 0 and not 12. from_chars also accepts "inf"
    // and "nan", which the last test turns into 0.
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(out))
        return 0;
    return out;
}

std::optional<trandor::Time> hora(std::string_view s)
{
    s = semEspacos(s);
    return trandor::Time::parse(s);
}

bool ehInteiro(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::LargeInt || k == FieldKind::AutoInc;
}

// The value an optional field takes from `v`; nullopt leaves the field as it is.
std::optional<Value> converte(const FieldDef& def, const Json& v)
{
    const FieldKind kind = def.kind;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Blob:
        return Value{texto(v)};
    case FieldKind::Integer:
    case FieldKind::LargeInt:
    case FieldKind::AutoInc: {
        int64_t n = inteiro(v);
        if (kind == FieldKind::Integer && (n > INT32_MAX || n < INT32_MIN))
            n = 0;
        // 0, -3 and "abc" all clear an optional field. 3000000000 does too in an Integer column,
        // where the range check made it 0, while a LargeInt keeps it.
        return n < 1 ? Value{} : Value{n};
    }
    case FieldKind::Boolean:
        if (v.is_boolean())
            return Value{v.get<bool>()};
        // Texts and numbers are not taken as Booleans. nullopt keeps the field, where an empty
        // Value would clear it.
        return std::nullopt;
    case FieldKind::Float:
        return Value{real(v)};
    case FieldKind::Bcd:
    case FieldKind::Money:
        return Value{decimal(v)};
    case FieldKind::Date: {
        // The temporary text lives until the end of this full expression, so the view is valid
        // while parseBr reads it; keeping the view in a variable would leave it dangling.
        auto d = trandor::Date::parseBr(semEspacos(texto(v)));
        if (!d || d->serial() <= 0)
            return Value{};
        return Value{*d};
    }
    case FieldKind::Time: {
        auto t = hora(texto(v));
        // Midnight counts as no time, so "00:00:00" clears an optional field.
        if (!t || (t->hour == 0 && t->minute == 0 && t->second == 0 && t->msec == 0))
            return Value{};
        return Value{*t};
    }
    case FieldKind::DateTime: {
        auto dt = trandor::DateTime::parseBr(semEspacos(texto(v)));
        if (!dt || dt->serial() <= 0)
            return Value{};
        return Value{*dt};
    }
    case FieldKind::Graphic: {
        // A picture that does not decode is refused whole, never stored half-read.
        std::string bytes;
        if (!trandor::base64Decode(texto(v), bytes))
            throw ErroRequisicao("O campo " + NomeCampo(def.name) + " não traz uma imagem válida (Base64).");
        return Value{std::move(bytes)};
    }
    }
    return std::nullopt;
}

// The outer list is depth 0, so arrays down to depth 64 are read and deeper ones are skipped
// without an error.
constexpr int kProfundidadeMaxima = 64;

} // namespace

void TCustomDB::JSONObjectToDataSet(const Json& objeto, std::string_view chaveEstrangeira, int64_t valorEstrangeiro)
{
    if (!ds_ || !objeto.is_object() || objeto.empty())
        return;
    const State st = ds_->state();
    if (st != State::Insert && st != State::Edit)
        return;
    const int n = ds_->fieldCount();
    for (int i = 0; i < n; ++i) {
        const auto& def = ds_->fieldDefs()[static_cast<size_t>(i)];
        // A column that is not visible cannot be written from the JSON, even when a pair bears its
        // name.
        if (!def.visible)
            continue;
        auto par = objeto.find(def.name);   // exact, case-sensitive
        if (par == objeto.end())
            continue;
        auto& campo = ds_->field(i);
        const Json& v = *par;
        // Tested ahead of the foreign key and required rules, so a null pair clears the field
        // whichever column it names.
        if (v.is_null()) {
            campo.clear();
            continue;
        }
        // The master's id replaces whatever the element sent under this key. A missing pair was
        // skipped above, so the id is written only when the object carries the key.
        if (!chaveEstrangeira.empty() && def.name == chaveEstrangeira) {
            campo.setValue(Value{valorEstrangeiro});
            continue;
        }
        if (def.required) {
            if (def.kind == FieldKind::String) {
                campo.setValue(Value{texto(v)});
            } else if (ehInteiro(def.kind)) {
                // Not left to converte, which would turn 0 and negatives into NULL; a required
                // column stores them as they are.
                int64_t x = inteiro(v);
                if (def.kind == FieldKind::Integer && (x > INT32_MAX || x < INT32_MIN))
                    x = 0;
                campo.setValue(Value{x});
            } else {
                // Written like an optional field, except that a NOT NULL
                // column is never cleared by a value that does not convert.
                auto valor = converte(def, v);
                if (valor && !std::holds_alternative<std::monostate>(*valor))
                    campo.setValue(std::move(*valor));
            }
            continue;
        }
        // Three outcomes: nullopt keeps the field, an empty Value clears it, anything else is
        // stored.
        auto valor = converte(def, v);
        if (!valor)
            continue;
        if (std::holds_alternative<std::monostate>(*valor))
            campo.clear();
        else
            campo.setValue(std::move(*valor));
    }
}

void TCustomDB::JSONArrayToDataSet(const Json& lista, std::string_view chaveEstrangeira, int64_t valorEstrangeiro)
{
    arrayRecursivo(lista, chaveEstrangeira, valorEstrangeiro, 0);
}

// The same key and id go down every level. Elements that are neither object nor array are passed
// over.
void TCustomDB::arrayRecursivo(const Json& lista, std::string_view chave, int64_t valor, int profundidade)
{
    if (!lista.is_array() || profundidade > kProfundidadeMaxima)
        return;
    for (const auto& e : lista) {
        if (e.is_object())
            JSONObjectToDataSet(e, chave, valor);
        else if (e.is_array())
            arrayRecursivo(e, chave, valor, profundidade + 1);
    }
}

} // namespace trandor::server
