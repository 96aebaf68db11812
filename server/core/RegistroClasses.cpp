/*
 * Finds the function behind a class and method name, whatever the case of the letters, and
 * converts arguments and results between text and C++ values. Registrations take the lock alone
 * while lookups share it, and what lookups return are copies that stay good after the lock is
 * released. A method missing from a class is sought through its chain of bases. The argument
 * converters either accept the whole text or throw ErroRequisicao; the paraJson overloads give
 * JSON text.
 */
#include "server/core/RegistroClasses.h"

#include "platform/dataset/JsonCodec.h"
#include "platform/rest/Envelope.h"

#include <charconv>
#include <cmath>

namespace trandor::server {

RegistroClasses& RegistroClasses::instancia()
{
    // Built on first use, so registrations made during static initialisation find it ready.
    static RegistroClasses r;
    return r;
}

std::string RegistroClasses::dobra(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void RegistroClasses::registraClasse(std::string nome, std::string base, FabricaClasse fabrica, bool provisoria)
{
    std::unique_lock lk(mutex_);
    InfoClasse& c = classes_[dobra(nome)];
    // A provisional registration never replaces a full one, whichever comes first. An entry made
    // only by registraMetodo has no factory yet, so either kind may fill it.
    if (c.criar && !c.provisoria && provisoria)
        return;   // the class's own registration already took the place
    // The methods are left alone: those registered before the class, or under its provisional
    // form, stay.
    c.nome = std::move(nome);
    c.base = std::move(base);
    c.criar = std::move(fabrica);
    c.provisoria = provisoria;
}

void RegistroClasses::registraMetodo(std::string classe, std::string metodo, FuncaoMetodo funcao, bool somenteLeitura,
                                     bool imediato)
{
    std::unique_lock lk(mutex_);
    InfoClasse& c = classes_[dobra(classe)];
    // A method may arrive before its class; the entry then stays unpublished until registraClasse
    // gives it a factory.
    if (c.nome.empty())
        c.nome = classe;
    // The key is taken before the name is moved away below. Registering the same method again
    // replaces the earlier one.
    std::string chave = dobra(metodo);
    c.metodos[chave] = InfoMetodo{std::move(metodo), std::move(funcao), somenteLeitura, imediato};
}

std::optional<RegistroClasses::Resolucao> RegistroClasses::resolve(std::string_view classe, std::string_view metodo) const
{
    std::shared_lock lk(mutex_);
    auto it = classes_.find(dobra(classe));
    // A class without a factory cannot be asked for directly, though the walk below may still use
    // it as a base.
    if (it == classes_.end() || !it->second.criar)
        return std::nullopt;
    const InfoClasse& pedida = it->second;
    const std::string chave = dobra(metodo);
    const InfoClasse* c = &pedida;
    // The nearest class wins, and the level limit ends a circular chain of bases. If A inherits
    // Listar from B, the result is "A.Listar", with A's factory and B's function.
    for (int nivel = 0; c && nivel < 16; ++nivel) {
        auto m = c->metodos.find(chave);
        if (m != c->metodos.end())
            return Resolucao{pedida.nome, m->second.nome, pedida.nome + "." + m->second.nome, pedida.criar,
                             m->second.chamar, m->second.somenteLeitura, m->second.imediato};
        if (c->base.empty())
            break;
        // A base that was never registered ends the search as if the method did not exist.
        auto b = classes_.find(dobra(c->base));
        c = b == classes_.end() ? nullptr : &b->second;
    }
    return std::nullopt;
}

// Follows the same walk as resolve() without copying the functions; a change to one walk must be
// made in both, or the flag may come from a different method than the one run.
bool RegistroClasses::imediato(std::string_view classe, std::string_view metodo) const
{
    std::shared_lock lk(mutex_);
    auto it = classes_.find(dobra(classe));
    if (it == classes_.end() || !it->second.criar)
        return false;
    const std::string chave = dobra(metodo);
    const InfoClasse* c = &it->second;
    for (int nivel = 0; c && nivel < 16; ++nivel) {
        auto m = c->metodos.find(chave);
        if (m != c->metodos.end())
            return m->second.imediato;
        if (c->base.empty())
            break;
        auto b = classes_.find(dobra(c->base));
        c = b == classes_.end() ? nullptr : &b->second;
    }
    return false;
}

std::vector<std::string> RegistroClasses::classes() const
{
    std::shared_lock lk(mutex_);
    std::vector<std::string> out;
    for (const auto& [k, c] : classes_)
        if (c.criar)
            out.push_back(c.nome);
    return out;
}

std::vector<InfoMetodo> RegistroClasses::metodos(std::string_view classe) const
{
    // Lists only the class's own methods, not inherited ones, and answers for unpublished classes
    // too.
    std::shared_lock lk(mutex_);
    std::vector<InfoMetodo> out;
    auto it = classes_.find(dobra(classe));
    if (it != classes_.end())
        for (const auto& [k, m] : it->second.metodos)
            out.push_back(m);
    return out;
}

bool RegistroClasses::publicada(std::string_view classe) const
{
    std::shared_lock lk(mutex_);
    auto it = classes_.find(dobra(classe));
    return it != classes_.end() && it->second.criar;
}

namespace detail {

// Always throws, which is why argBooleano can end on a call to it. Positions count from 0 here and
// from 1 in the message.
void argumentoInvalido(std::size_t posicao, const std::string& texto, const char* tipo)
{
    std::string t = texto.size() > 64 ? texto.substr(0, 64) + "…" : texto;
    throw ErroRequisicao("Parâmetro " + std::to_string(posicao + 1) + " inválido (" + tipo + "): '" + t + "'");
}

int64_t argInteiro(const std::string& s, std::size_t pos)
{
    std::string_view v = s;
    // from_chars does not take a leading plus sign, so it is removed first.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    int64_t out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // Text left over is refused: "12a" stops at the "a", short of the end. A number too large for
    // 64 bits is refused through ec.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size())
        argumentoInvalido(pos, s, "inteiro");
    return out;
}

bool argBooleano(const std::string& s, std::size_t pos)
{
    std::string l;
    for (char c : s)
        l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l == "true" || l == "1")
        return true;
    if (l == "false" || l == "0")
        return false;
    argumentoInvalido(pos, s, "booleano");
}

double argReal(const std::string& s, std::size_t pos)
{
    std::string t = s;
    if (t.find(',') != std::string::npos) {   // Brazilian form: "1.234,5"
        // With a comma present, dots are thousands marks: "1.234,5" becomes "1234.5". Without one
        // the dot is the decimal point, so "1.234" stays just over one.
        std::string u;
        for (char c : t)
            if (c != '.')
                u += c == ',' ? '.' : c;
        t = u;
    }
    double out = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars also reads "inf" and "nan", hence the check for a finite value.
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(out))
        argumentoInvalido(pos, s, "número");
    return out;
}

trandor::Currency argMoeda(const std::string& s, std::size_t pos)
{
    auto c = trandor::Currency::parse(s);
    if (!c)
        argumentoInvalido(pos, s, "valor");
    return *c;
}

trandor::Date argData(const std::string& s, std::size_t pos)
{
    if (s.find('/') != std::string::npos) {
        if (auto d = trandor::Date::parseBr(s))
            return *d;
        argumentoInvalido(pos, s, "data");
    }
    double serial = argReal(s, pos);
    // Bounds the value before the cast below, which is undefined for a double that does not fit
    // the integer.
    if (std::fabs(serial) > 3e6)
        argumentoInvalido(pos, s, "data");
    // The time of day is dropped by rounding down: 45000.75 gives day 45000, and -1.5 gives -2.
    return trandor::Date::fromSerial(static_cast<int64_t>(std::floor(serial)));
}

trandor::DateTime argDataHora(const std::string& s, std::size_t pos)
{
    if (s.find('/') != std::string::npos) {
        if (auto d = trandor::DateTime::parseBr(s))
            return *d;
        argumentoInvalido(pos, s, "data e hora");
    }
    double serial = argReal(s, pos);
    if (std::fabs(serial) > 3e6)
        argumentoInvalido(pos, s, "data e hora");
    // Here the fraction is kept, as it carries the time of day.
    return trandor::DateTime::fromSerial(serial);
}

std::string paraJson(const std::string& v) { return platform::rest::jsonString(v); }
// A null pointer gives an empty JSON string, not null.
std::string paraJson(const char* v) { return platform::rest::jsonString(v ? v : ""); }
std::string paraJson(bool v) { return v ? "true" : "false"; }
std::string paraJson(int64_t v) { return std::to_string(v); }
// JSON has no form for infinity or NaN, so they go out as null.
std::string paraJson(double v) { return std::isfinite(v) ? nlohmann::json(v).dump() : "null"; }
// The text goes out as it stands, so it must already be valid JSON.
std::string paraJson(const JsonText& v) { return v.text.empty() ? "null" : v.text; }
std::string paraJson(JsonText&& v) { return v.text.empty() ? "null" : std::move(v.text); }
std::string paraJson(const nlohmann::json& v)
{
    // One line, with non-ASCII characters escaped; invalid UTF-8 is replaced instead of making
    // dump() throw.
    return v.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}
std::string paraJson(const nlohmann::ordered_json& v)
{
    return v.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}
std::string paraJson(platform::dataset::Dataset& v) { return platform::dataset::toJson(v); }
std::string paraJson(platform::dataset::Dataset&& v)
{
    platform::dataset::Dataset linhas(std::move(v));
    return platform::dataset::toJson(linhas);
}

} // namespace detail

} // namespace trandor::server
