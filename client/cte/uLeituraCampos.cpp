/*
 * Reads typed values out of dataset rows and turns loose text into numbers, codes and keys. The
 * readers of the current row go through one lookup that answers null for anything unreadable, so
 * each has a single place to return its empty value. Text columns are parsed here, while other
 * kinds are converted by the field itself. DataHoraEmissao joins the date and time readers, and
 * TxtDaLinha takes a row index in place of the current row.
 */
#include "client/cte/uLeituraCampos.h"

#include "fiscal/core/FiscDFeUtil.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace trandor::client::cte_campos {

using platform::dataset::FieldKind;

namespace {
// Gives the field of the current row, or null when the dataset is closed, has no rows, lacks the
// field or holds NULL there. Callers need just one null test before converting.
platform::dataset::Field* Campo(Dataset& ds, std::string_view campo)
{
    if (!ds.active() || ds.recordCount() == 0)
        return nullptr;
    auto* f = ds.findField(campo);
    return f && !f->isNull() ? f : nullptr;
}
} // namespace

std::string Txt(Dataset& ds, std::string_view campo)
{
    auto* f = Campo(ds, campo);
    return f ? f->asString() : std::string();
}

int64_t Int(Dataset& ds, std::string_view campo)
{
    auto* f = Campo(ds, campo);
    if (!f)
        return 0;
    // Text must be a whole number from end to end: " 12 " gives 12, but "12,5" gives 0.
    if (f->kind() == FieldKind::String)
        return ParaInt(f->asString());
    try {
        return f->asInteger();
    } catch (...) {
        return 0;
    }
}

trandor::Currency Moeda(Dataset& ds, std::string_view campo)
{
    auto* f = Campo(ds, campo);
    if (!f)
        return {};
    if (f->kind() == FieldKind::String)
        return trandor::Currency::parse(f->asString()).value_or(trandor::Currency{});
    if (f->kind() == FieldKind::Float)
        return trandor::Currency::fromDouble(f->asFloat());
    return f->asCurrency();
}

std::optional<trandor::DateTime> Data(Dataset& ds, std::string_view campo)
{
    auto* f = Campo(ds, campo);
    if (!f)
        return std::nullopt;
    std::optional<trandor::DateTime> r;
    if (f->kind() == FieldKind::String) {
        // The Brazilian form is tried first, then ISO with time, and last the first ten characters
        // as a plain ISO date, which gets midnight as its time.
        const std::string s = Trim(f->asString());
        r = trandor::DateTime::parseBr(s);
        if (!r)
            r = trandor::DateTime::parseIso(s);
        if (!r)
            if (auto d = trandor::Date::parseIso(s.substr(0, 10)))
                r = trandor::DateTime{*d, {}};
    } else {
        try {
            r = f->asDateTime();
        } catch (...) {
        }
    }
    // Serial 0 is 30/12/1899, the date part that Hora gives its results, so a value holding just a
    // time does not pass as a date.
    if (!r || r->date.serial() <= 0)
        return std::nullopt;
    return r;
}

std::optional<trandor::DateTime> Hora(Dataset& ds, std::string_view campo)
{
    auto* f = Campo(ds, campo);
    if (!f)
        return std::nullopt;
    std::optional<trandor::Time> t;
    if (f->kind() == FieldKind::String) {
        std::string s = Trim(f->asString());
        // The size test comes first so that s[2] exists. The date and its space take 11
        // characters: "05/03/2024 14:30:00" leaves "14:30:00".
        if (s.size() > 8 && s[2] == '/')   // "dd/mm/yyyy hh:nn:ss"
            s = s.substr(11);
        t = trandor::Time::parse(s);
    } else {
        try {
            t = f->asDateTime().time;
        } catch (...) {
        }
    }
    // Midnight counts as no time, so a stored 00:00:00 makes DataHoraEmissao fall back to the time
    // of `agora`.
    if (!t || *t == trandor::Time{})
        return std::nullopt;
    return trandor::DateTime{trandor::Date::fromSerial(0), *t};
}

std::string Trim(std::string_view s)
{
    // The cast to unsigned char is required: isspace is undefined for negative values, which bytes
    // of accented UTF-8 letters can be where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

std::string Maiusculas(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string Primeiros(std::string_view s, std::size_t n)
{
    // `i` counts bytes and `cont` characters. Bytes of the form 10xxxxxx continue a character, so
    // the inner loop steps over them and the cut never splits one: two characters of "ção" take
    // four bytes and give "çã".
    std::size_t i = 0, cont = 0;
    while (i < s.size() && cont < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        ++cont;
    }
    return std::string(s.substr(0, i));
}

int ParaInt(std::string_view s)
{
    const std::string t = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Reading must stop exactly at the end, so "12x" gives 0, as do empty text and a number too
    // large for int.
    if (ec != std::errc{} || p != t.data() + t.size())
        return 0;
    return v;
}

int CodigoNumerico(const std::string& s)
{
    const std::string t = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The same strict reading as ParaInt, but a failure throws, which lets a caller tell a bad
    // code from a real 0.
    if (t.empty() || ec != std::errc{} || p != t.data() + t.size())
        throw std::invalid_argument("'" + s + "' is not a valid integer value");
    return v;
}

bool ChaveAcessoValida(std::string_view chave)
{
    if (chave.size() != 44)
        return false;
    for (char c : chave)
        if (c < '0' || c > '9')
            return false;
    int digito = -1;
    // The check digit is computed over the first 43 digits and compared with the 44th. The digit
    // loop above has already made sure that subtracting '0' gives 0 to 9.
    return fisc::CalcularDVChaveAcesso(chave.substr(0, 43), digito) && digito == chave[43] - '0';
}

int CodigoOuZero(const std::string& s)
{
    try {
        return CodigoNumerico(s);
    } catch (...) {
        return 0;
    }
}

trandor::DateTime DataHoraEmissao(Dataset& ds, std::string_view campoData, std::string_view campoHora,
                                  const trandor::DateTime& agora)
{
    const auto d = Data(ds, campoData);
    if (!d)
        return agora;
    // Without a stored time, `agora` lends just its time of day; the date remains the row's own.
    return trandor::DateTime{d->date, Hora(ds, campoHora).value_or(agora).time};
}

std::string TxtDaLinha(Dataset& ds, int linha, std::string_view campo)
{
    const int i = ds.fieldIndex(campo);
    // Both indexes are checked before the raw access, since a grid may ask for a row or column
    // that is not there.
    if (i < 0 || linha < 0 || linha >= ds.rawRowCount()) return {};
    const auto& v = ds.rawRow(linha)[static_cast<std::size_t>(i)];
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    return {};
}

} // namespace trandor::client::cte_campos
