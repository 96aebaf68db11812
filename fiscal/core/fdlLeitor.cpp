/*
 * Turns XML text into typed values by searching strings. The text goes into Arquivo, rExtrai cuts
 * a group out of the level above it into its own level and into Grupo, and rCampo and rAtributo
 * then look only inside Grupo, so a group must be cut before its fields are read and each new cut
 * changes what later reads see. Raw field text goes first to the AoLerCampo hook, when one is set,
 * and otherwise to converter, which parses by field kind and throws on malformed dates. A cut at a
 * valid level that finds nothing leaves Grupo empty, and fields then read as empty or zero.
 */
#include "fiscal/core/fdlLeitor.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "common/Cp1252.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlAuxiliar.h"

namespace fisc {

std::atomic<TAoLerCampo> AoLerCampo{nullptr};

namespace {

// Substring of a 1-based position and length (empty outside the text).
std::string copia(std::string_view s, std::size_t pos1, std::size_t n)
{
    // Position 0 would wrap around in the subtraction and a start past the end would make substr
    // throw, so both give an empty string; a length that runs past the end is just cut short.
    if (pos1 == 0 || pos1 > s.size()) return {};
    return std::string(s.substr(pos1 - 1, n));
}

// The whole trimmed text must be one integer: from_chars has to consume every character, so "12a",
// "+5" and a blank text throw while "-5" is read.
int inteiroEstrito(const std::string& s)
{
    std::string t = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size())
        throw std::invalid_argument("'" + s + "' não é um valor inteiro válido");
    return v;
}

// The date kinds in converter all build their date here, so an impossible date such as day 31 of
// month 2 surfaces as an exception, not as an empty value.
trandor::Date data(int ano, int mes, int dia)
{
    auto d = trandor::Date::make(ano, mes, dia);
    if (!d) throw std::invalid_argument("Data inválida: " + std::to_string(dia) + "/" +
                                        std::to_string(mes) + "/" + std::to_string(ano));
    return *d;
}

trandor::Time hora(int h, int m, int s)
{
    if (!trandor::Time::valid(h, m, s)) throw std::invalid_argument("Hora inválida");
    return trandor::Time{h, m, s, 0};
}

// Used for the seconds of tcDatHor only: a text that stops after the minutes, such as
// "2024-03-15T10:30", reads as second 0, where the other time kinds throw.
int segundos(const std::string& s)
{
    try {
        return inteiroEstrito(s);
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

// True only when the whole text is one finite number. The leading plus goes because from_chars
// refuses it, and isfinite is needed because from_chars accepts "inf" and "nan". On false, out may
// hold a partial value ("12abc" leaves 12) and must be ignored.
bool lerDouble(std::string t, double& out)
{
    if (t.empty()) return false;
    if (t[0] == '+') t.erase(0, 1);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

// "." and "," are both decimal separators; while more than one remains the
// first is dropped, so thousands separators vanish.
double decimalTolerante(const std::string& texto)
{
    std::string t = Trim(texto);
    for (char& c : t)
        if (c == ',') c = '.';
    for (;;) {
        std::size_t primeiro = t.find('.');
        if (primeiro == std::string::npos || t.find('.', primeiro + 1) == std::string::npos) break;
        t.erase(primeiro, 1);
    }
    double d = 0;
    return lerDouble(t, d) ? d : 0;
}

// Dates and times are cut at fixed 1-based positions, so the separator characters between the
// parts are not checked and text after the last part is ignored. An empty date or time gives a
// default DateTime instead of throwing.
TVariante converter(TdfeTipoCampo tipo, const std::string& tag, const std::string& conteudo, bool floatIsInt)
{
    using T = TdfeTipoCampo;
    const bool vazio = conteudo.empty();
    switch (tipo) {
    case T::tcStr:
        return DecodificarTextoXml(conteudo);
    case T::tcEsp:
        return conteudo;
    case T::tcInt:
    case T::tcInt64: {
        std::string d = OnlyNumber(conteudo);
        if (d.empty()) return int64_t{0};
        int64_t v = 0;
        // A number too large for 64 bits, or above 2147483647 for tcInt, reads as 0 and raises no
        // error.
        auto [p, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
        if (ec != std::errc() || p != d.data() + d.size()) return int64_t{0};
        if (tipo == T::tcInt && v > std::numeric_limits<int32_t>::max()) return int64_t{0};
        return v;
    }
    case T::tcDat:
        if (vazio) return trandor::DateTime{};
        return trandor::DateTime{data(inteiroEstrito(copia(conteudo, 1, 4)), inteiroEstrito(copia(conteudo, 6, 2)),
                                     inteiroEstrito(copia(conteudo, 9, 2))),
                                 {}};
    case T::tcDatHor: {
        if (vazio) return trandor::DateTime{};
        trandor::DateTime r;
        // A slash anywhere selects the day-first form "15/03/2024 10:30:00"; without one the text
        // is read as "2024-03-15T10:30:00". An offset after the seconds is dropped in both, which
        // is why rCampoDataHoraFuso reads the text a second time.
        if (conteudo.find('/') != std::string::npos) {
            r.date = data(inteiroEstrito(copia(conteudo, 7, 4)), inteiroEstrito(copia(conteudo, 4, 2)),
                          inteiroEstrito(copia(conteudo, 1, 2)));
            std::string sep = copia(conteudo, 11, 1);
            // The hour starts at position 12 after a "T" or a space, and at 11 when it follows the
            // year directly, as in "15/03/202410:30:00".
            std::size_t h = (sep == "T" || sep == " ") ? 12 : 11;
            r.time = hora(inteiroEstrito(copia(conteudo, h, 2)), inteiroEstrito(copia(conteudo, h + 3, 2)),
                          segundos(copia(conteudo, h + 6, 2)));
        } else {
            r.date = data(inteiroEstrito(copia(conteudo, 1, 4)), inteiroEstrito(copia(conteudo, 6, 2)),
                          inteiroEstrito(copia(conteudo, 9, 2)));
            r.time = hora(inteiroEstrito(copia(conteudo, 12, 2)), inteiroEstrito(copia(conteudo, 15, 2)),
                          segundos(copia(conteudo, 18, 2)));
        }
        return r;
    }
    case T::tcHor:
        if (vazio) return trandor::DateTime{};
        return trandor::DateTime{trandor::Date{}, hora(inteiroEstrito(copia(conteudo, 1, 2)),
                                                      inteiroEstrito(copia(conteudo, 4, 2)),
                                                      inteiroEstrito(copia(conteudo, 7, 2)))};
    case T::tcDatCFe:
        if (vazio) return trandor::DateTime{};
        // Compact form without separators: "20240315" is 15 March 2024.
        return trandor::DateTime{data(inteiroEstrito(copia(conteudo, 1, 4)), inteiroEstrito(copia(conteudo, 5, 2)),
                                     inteiroEstrito(copia(conteudo, 7, 2))),
                                 {}};
    case T::tcHorCFe:
        if (vazio) return trandor::DateTime{};
        return trandor::DateTime{trandor::Date{}, hora(inteiroEstrito(copia(conteudo, 1, 2)),
                                                      inteiroEstrito(copia(conteudo, 3, 2)),
                                                      inteiroEstrito(copia(conteudo, 5, 2)))};
    case T::tcDatVcto:
        if (vazio) return trandor::DateTime{};
        // Day-first form with separators, "15/03/2024".
        return trandor::DateTime{data(inteiroEstrito(copia(conteudo, 7, 4)), inteiroEstrito(copia(conteudo, 4, 2)),
                                     inteiroEstrito(copia(conteudo, 1, 2))),
                                 {}};
    case T::tcDatHorCFe:
        if (vazio) return trandor::DateTime{};
        return trandor::DateTime{
            data(inteiroEstrito(copia(conteudo, 1, 4)), inteiroEstrito(copia(conteudo, 5, 2)),
                 inteiroEstrito(copia(conteudo, 7, 2))),
            hora(inteiroEstrito(copia(conteudo, 9, 2)), inteiroEstrito(copia(conteudo, 11, 2)),
                 inteiroEstrito(copia(conteudo, 13, 2)))};
    case T::tcDatBol:
        if (vazio) return trandor::DateTime{};
        // Day-first form without separators, "15032024".
        return trandor::DateTime{data(inteiroEstrito(copia(conteudo, 5, 4)), inteiroEstrito(copia(conteudo, 3, 2)),
                                     inteiroEstrito(copia(conteudo, 1, 2))),
                                 {}};
    case T::tcDe2: case T::tcDe3: case T::tcDe4: case T::tcDe5:
    case T::tcDe6: case T::tcDe7: case T::tcDe8: case T::tcDe10: {
        // With FloatIsIntString set, the content is a whole number with implied decimals. For
        // tcDe2, "12345" becomes "123.45", and "5" is first padded to "05" and then becomes ".05".
        if (!floatIsInt) return decimalTolerante(conteudo);
        const std::size_t n = static_cast<std::size_t>(CasasDecimais(tipo));
        std::string t = conteudo;
        if (t.size() < n) t = std::string(n - t.size(), '0') + t;
        t.insert(t.size() - n, ".");
        double d = 0;
        // A text that already has a point gets a second one ("12.34" turns into "12..34") and
        // throws. The character test also refuses exponents such as "1e5", which from_chars would
        // accept.
        if (!lerDouble(t, d) || t.find_first_not_of("0123456789.-") != std::string::npos)
            throw std::invalid_argument("'" + conteudo + "' não é um valor numérico válido");
        return d;
    }
    // These kinds have no reading rule, so they fall through to the exception below, even for
    // empty content.
    case T::tcBoolStr:
    case T::tcStrOrig:
    case T::tcNumStr:
    case T::tcDe1:
        break;
    }
    throw EFiscException("Tag <" + tag + "> com conteúdo inválido. " + conteudo);
}

} // namespace

bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo)
{
    // A file that yields no content becomes an empty Arquivo and the result is still true, so a
    // caller notices it only when rExtrai finds nothing.
    std::string bruto = LerArquivoInteiro(CaminhoArquivo).value_or("");
    // A byte-order mark settles the encoding, so only text without one is tested and, if needed,
    // converted.
    if (bruto.compare(0, 3, "\xEF\xBB\xBF") == 0) bruto.erase(0, 3);
    else if (!trandor::isValidUtf8(bruto)) bruto = trandor::cp1252ToUtf8(bruto);
    std::string texto;
    texto.reserve(bruto.size() + bruto.size() / 16 + 2);
    for (std::size_t i = 0; i < bruto.size(); ++i) {
        char c = bruto[i];
        if (c == '\r') {
            // The LF of a CR LF pair is skipped here, otherwise the pair would count as two
            // breaks. A lone CR or LF becomes one CR LF.
            if (i + 1 < bruto.size() && bruto[i + 1] == '\n') ++i;
            texto += "\r\n";
        } else if (c == '\n') {
            texto += "\r\n";
        } else {
            texto += c;
        }
    }
    // Empty text stays empty: the final break is added only when there is content that does not
    // already end in one.
    if (!bruto.empty() && (texto.size() < 2 || texto.compare(texto.size() - 2, 2, "\r\n") != 0)) texto += "\r\n";
    Arquivo = std::move(texto);
    return true;
}

bool TLeitor::CarregarArquivo(std::istream& Stream)
{
    Arquivo.assign((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
    return true;
}

// Cut from the outside inward: a level is searched in whatever the level above last stored. A cut
// replaces only its own level, so sibling groups can be cut one after another at the same number.
// A failed cut clears Grupo but leaves the stored level as it was, so go deeper only after a
// successful cut. Names here are matched with exact letter case, unlike in rCampo.
std::string TLeitor::rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim, int item)
{
    if (nivel < 1 || nivel > 10) return {};
    // Level 0 is refreshed on every call, so text assigned straight to Arquivo is seen by the next
    // cut at level 1.
    fNivel_[0] = Arquivo;
    const std::string inicio = Trim(TagInicio);
    std::string fim = Trim(TagFim);
    if (fim.empty()) fim = inicio;
    Grupo.clear();
    // This view points into the level above; the result is stored in a different level, so the
    // view stays valid throughout.
    std::string_view texto = fNivel_[static_cast<std::size_t>(nivel - 1)];

    const std::string fecha = "</" + fim + ">";
    // Items are counted by closing tags: item 3 starts after the second one. An item of 1 or less
    // takes the first group.
    for (int i = 1; i < item; ++i) {
        std::size_t p = texto.find(fecha);
        if (p == std::string_view::npos) return {};
        texto = texto.substr(p + fecha.size());
    }
    // The text ends with the first closing tag.
    std::size_t f = texto.find(fecha);
    std::size_t tamFecha = fecha.size();
    // The fallback accepts a closing name followed by a colon and ends the cut right after it; the
    // 3 counts "</" and ":".
    if (f == std::string_view::npos) {
        f = texto.find("</" + fim + ":");
        tamFecha = fim.size() + 3;
    }
    if (f == std::string_view::npos) return {};
    texto = texto.substr(0, f + tamFecha);

    // The name must be followed by ">", a space or ":", so looking for "prot" does not stop at
    // "<protCTe>". The text already ends at the closing tag, so an opening tag that comes later is
    // not found.
    std::size_t a = texto.find("<" + inicio + ">");
    if (a == std::string_view::npos) a = texto.find("<" + inicio + " ");
    if (a == std::string_view::npos) a = texto.find("<" + inicio + ":");
    if (a == std::string_view::npos) return {};

    std::string resultado = TrimRight(texto.substr(a));
    fNivel_[static_cast<std::size_t>(nivel)] = resultado;
    Grupo = resultado;
    return resultado;
}

TVariante TLeitor::rCampo(TdfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada)
{
    const std::string tag = UpperAscii(Trim(TAG));
    // Positions are found in this upper-cased copy and then used to cut Grupo itself, which keeps
    // the content's own letter case. This holds only while UpperAscii keeps the byte length.
    const std::string alto = UpperAscii(Grupo);
    const std::string abre = "<" + tag + ">";
    const std::string fecha = "</" + tag + ">";
    std::size_t a = alto.find(abre);
    std::size_t e;
    const std::string parada = UpperAscii(Trim(TAGparada));
    if (!parada.empty()) {
        e = alto.find("<" + parada + ">");
        // A stop tag that is absent must not block the field, so its position is set equal to the
        // field's.
        if (e == std::string::npos) e = a;
    } else {
        e = alto.find(fecha);
    }
    // Positions as 1-based numbers with 0 for "absent", as the rule is stated.
    auto pos1 = [](std::size_t p) { return p == std::string::npos ? std::size_t{0} : p + 1; };
    std::string conteudo;
    // A stop tag at position 11 before a field at 41 leaves the content empty. An absent opening
    // tag counts as 0, so it passes this test and reaches the search below.
    if (!(pos1(e) < pos1(a))) {
        std::size_t ini = std::string::npos;
        if (a != std::string::npos) {
            ini = a + abre.size();
        } else if (e != std::string::npos && e > 0) {
            // With no bare opening tag but a closing one, the opening tag carries attributes, so
            // the content starts after the last ">" before the closing tag.
            std::size_t gt = alto.rfind('>', e - 1);
            if (gt != std::string::npos) ini = gt + 1;
        }
        if (ini != std::string::npos) {
            std::size_t fimConteudo = alto.find(fecha, ini);
            if (fimConteudo != std::string::npos) conteudo = Trim(std::string_view(Grupo).substr(ini, fimConteudo - ini));
        }
    }

    // The pointer is loaded once so that the null test and the call use the same hook. The hook
    // also runs for a field that was not found, with empty content.
    if (TAoLerCampo gancho = AoLerCampo.load()) {
        bool tratado = false;
        TVariante resultado;
        gancho(Tipo, tag, conteudo, tratado, resultado);
        if (tratado) return resultado;
    }
    return converter(Tipo, tag, conteudo, FloatIsIntString);
}

std::string TLeitor::rCampoCNPJCPF(std::string_view TAGparada)
{
    std::string r = rCampo(TdfeTipoCampo::tcStr, "CNPJ", TAGparada).AsString();
    if (Trim(r).empty()) r = rCampo(TdfeTipoCampo::tcStr, "CPF", TAGparada).AsString();
    return r;
}

TDataHoraFuso TLeitor::rCampoDataHoraFuso(std::string_view TAG, std::string_view TAGparada)
{
    TDataHoraFuso r;
    r.Valor = rCampo(TdfeTipoCampo::tcDatHor, TAG, TAGparada).AsDateTime();
    const std::string texto = Trim(rCampo(TdfeTipoCampo::tcStr, TAG, TAGparada).AsString());
    // In "2024-03-15T10:30:00-03:00" the sign is at index 19 and the offset's colon at 22, so
    // "-03:00" is kept. Other shapes, apart from the 20-character "Z" form, leave Fuso at its
    // default.
    if (texto.size() == 25 && (texto[19] == '-' || texto[19] == '+') && texto[22] == ':')
        r.Fuso = texto.substr(19);
    else if (texto.size() == 20 && texto[19] == 'Z')
        r.Fuso = "+00:00";
    return r;
}

// The name is searched as plain text from the start of Grupo. If that hit lies before Tag, the
// search is repeated from Tag onward; when Tag is blank or absent, the first hit counts.
TVariante TLeitor::rAtributo(std::string_view Atributo, std::string_view Tag)
{
    std::string nome = Trim(Atributo);
    if (nome.empty()) return std::string();
    const std::string tag = Trim(Tag);
    std::size_t t = tag.empty() ? std::string::npos : Grupo.find(tag);

    auto procurar = [&](std::size_t de) -> std::pair<std::size_t, std::size_t> {
        if (!nome.empty() && nome.back() == '=') {
            std::size_t p = Grupo.find(nome, de);
            return {p, nome.size()};
        }
        std::size_t p = Grupo.find(nome + "=", de);
        // Covers a space between the name and the equals sign. The sign then stays in the
        // remaining text and is passed over by the search for the quote.
        if (p == std::string::npos) p = Grupo.find(nome + " ", de);
        return {p, nome.size()};
    };
    auto [p, tamNome] = procurar(0);
    if (t != std::string::npos && p != std::string::npos && p < t) std::tie(p, tamNome) = procurar(t);
    if (p == std::string::npos) return std::string();

    std::string resto = Trim(std::string_view(Grupo).substr(p + tamNome));
    std::size_t aspas = resto.find('"');
    std::size_t apostrofo = resto.find('\'');
    char q;
    // Whichever quote comes first delimits the value, so the other kind may appear inside it:
    // "d'agua" in double quotes is read whole.
    if (aspas != std::string::npos && (apostrofo == std::string::npos || aspas < apostrofo)) q = '"';
    else if (apostrofo != std::string::npos) q = '\'';
    else return std::string();
    std::size_t a1 = resto.find(q);
    std::size_t a2 = resto.find(q, a1 + 1);
    if (a2 == std::string::npos) return std::string();
    return DecodificarTextoXml(resto.substr(a1 + 1, a2 - a1 - 1));
}

int TLeitor::PosLast(std::string_view SubStr, std::string_view S) const
{
    if (SubStr.empty()) return 0;
    std::size_t p = S.rfind(SubStr);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

void TLeitor::GroupStore() { fGroup_.push_back(Grupo); }

// Only Grupo is brought back; the numbered levels stay as they are, so later cuts are unaffected.
// With nothing stored, Grupo becomes the whole text. Passing false keeps the entry for another
// restore.
void TLeitor::GroupRestore(bool ARemoveLast)
{
    if (fGroup_.empty()) {
        Grupo = Arquivo;
        return;
    }
    Grupo = fGroup_.back();
    if (ARemoveLast) fGroup_.pop_back();
}

} // namespace fisc
