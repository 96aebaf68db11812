/*
 * Cuts groups out of XML text by searching for their tags, and turns field text into typed values.
 * UmGrupo does the cutting: the single reads call it once from the start, while ParaCadaOcorrencia
 * calls it again from the position it hands back. TCampos reads through a TLeitor held by
 * reference, so Em has to set the group first, and that group stays current until it is replaced.
 * Signatures get a second attempt with the namespace prefix stripped, and the converters at the
 * end work on plain text without the reader.
 */
#include "fiscal/core/FiscLeituraGrupos.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlSignature.h"

namespace fisc::leitura {

namespace {

// The group that ends at the first closing tag found from `de` on; `proximo`
// receives the position after that closing tag (npos when there is none).
std::string_view UmGrupo(std::string_view texto, const std::string& inicio, std::size_t de, std::size_t& proximo)
{
    proximo = std::string_view::npos;
    if (de > texto.size()) return {};
    std::string_view resto = texto.substr(de);
    const std::string fecha = "</" + inicio + ">";
    // With inicio "a" and two groups of 8 characters back to back, the first closing tag is at 4,
    // so proximo becomes 0 + 4 + 4 = 8 and the view covers the first 8 characters. The next call
    // starts at 8, and the one from 16 finds no closing tag.
    std::size_t f = resto.find(fecha);
    std::size_t tamFecha = fecha.size();
    if (f == std::string_view::npos) {
        f = resto.find("</" + inicio + ":");
        tamFecha = inicio.size() + 3;
    }
    if (f == std::string_view::npos) return {};
    proximo = de + f + fecha.size();
    std::string_view corte = resto.substr(0, f + tamFecha);
    // The plain opening tag is looked for in the whole slice before the forms with attributes or a
    // colon, and the match nearest the start of the slice is taken.
    std::size_t a = corte.find("<" + inicio + ">");
    if (a == std::string_view::npos) a = corte.find("<" + inicio + " ");
    if (a == std::string_view::npos) a = corte.find("<" + inicio + ":");
    if (a == std::string_view::npos) return {};
    std::string_view g = corte.substr(a);
    while (!g.empty() && static_cast<unsigned char>(g.back()) <= 0x20)   // as TrimRight
        g.remove_suffix(1);
    return g;
}

} // namespace

std::string Extrai(std::string_view texto, std::string_view tag)
{
    return std::string(ExtraiVista(texto, tag));
}

std::string_view ExtraiVista(std::string_view texto, std::string_view tag)
{
    std::size_t proximo = 0;
    // The view points into texto, not into the trimmed tag, so it lasts as long as the buffer
    // behind texto.
    return UmGrupo(texto, Trim(tag), 0, proximo);
}

void ParaCadaOcorrencia(std::string_view texto, std::string_view tag, const std::function<void(std::string)>& f)
{
    const std::string inicio = Trim(tag);
    std::size_t de = 0;
    for (;;) {
        std::size_t proximo = 0;
        const std::string_view g = UmGrupo(texto, inicio, de, proximo);
        if (g.empty()) break;
        f(std::string(g));
        // proximo lies past a closing tag, so it is greater than de after every group and the loop
        // is sure to end.
        de = proximo;
    }
}

std::vector<std::string> Ocorrencias(std::string_view texto, std::string_view tag)
{
    std::vector<std::string> r;
    ParaCadaOcorrencia(texto, tag, [&](std::string g) { r.push_back(std::move(g)); });
    return r;
}

std::string TCampos::Str(std::string_view tag, std::string_view parada)
{
    return L.rCampo(TdfeTipoCampo::tcStr, tag, parada).AsString();
}

std::string TCampos::Esp(std::string_view tag) { return L.rCampo(TdfeTipoCampo::tcEsp, tag).AsString(); }

int TCampos::Int(std::string_view tag) { return static_cast<int>(L.rCampo(TdfeTipoCampo::tcInt, tag).AsInt64()); }

int64_t TCampos::Int64(std::string_view tag) { return L.rCampo(TdfeTipoCampo::tcInt64, tag).AsInt64(); }

double TCampos::Dbl(std::string_view tag, TdfeTipoCampo tipo) { return L.rCampo(tipo, tag).AsFloat(); }

trandor::Currency TCampos::Cur(std::string_view tag, TdfeTipoCampo tipo)
{
    const double valor = Dbl(tag, tipo);
    // Only the money conversion is inside the try; whatever Dbl throws passes through unchanged.
    // The tag goes into the message so the failing field can be found.
    try {
        return trandor::Currency::fromDouble(valor);
    } catch (const std::out_of_range&) {
        throw std::invalid_argument("Valor fora da faixa em <" + std::string(tag) + ">");
    }
}

trandor::DateTime TCampos::Dat(std::string_view tag) { return L.rCampo(TdfeTipoCampo::tcDat, tag).AsDateTime(); }

trandor::DateTime TCampos::DatHor(std::string_view tag)
{
    return L.rCampo(TdfeTipoCampo::tcDatHor, tag).AsDateTime();
}

namespace {

// The signature's tags without the prefix some programs write them with
// (<ds:Signature xmlns:ds="…">).
std::string SemPrefixoAssinatura(const std::string& g)
{
    const auto p = g.find(":Signature");
    const auto lt = p == std::string::npos ? std::string::npos : g.rfind('<', p);
    if (lt == std::string::npos)
        return g;
    const std::string prefixo = g.substr(lt + 1, p - lt - 1);
    // A blank, slash, quote or bracket between the "<" and the colon means the match was not an
    // opening tag's prefix, and the text is returned as it came.
    if (prefixo.empty() || prefixo.find_first_of(" \t\r\n/<>\"'=") != std::string::npos)
        return g;
    return SubstituirTodos(SubstituirTodos(g, "<" + prefixo + ":", "<"), "</" + prefixo + ":", "</");
}

} // namespace

std::string ExtraiAssinatura(std::string_view texto)
{
    std::string g = Extrai(texto, "Signature");
    if (!g.empty())
        return g;
    const std::string semPrefixo = SemPrefixoAssinatura(std::string(texto));
    // Stripping can only shorten the text, so an equal size means nothing was stripped and a
    // second search would repeat the first.
    return semPrefixo.size() == texto.size() ? std::string() : Extrai(semPrefixo, "Signature");
}

void LerGrupoAssinatura(TCampos& c, const std::string& g, TSignature& s)
{
    // Replaces the reader's current group: after this call c still stands on the signature, and
    // the caller must call Em again before reading other fields.
    c.Em(SemPrefixoAssinatura(g));
    s.URI = c.Atributo("URI", "Reference");
    s.DigestValue = c.Str("DigestValue");
    s.SignatureValue = c.Str("SignatureValue");
    s.X509Certificate = c.Str("X509Certificate");
}

int TextoParaInteiro(const std::string& texto)
{
    std::string t = Trim(texto);
    int v = 0;
    const char* ini = t.data();
    // std::from_chars accepts "-" but not "+", so the plus sign is stepped over by hand.
    if (!t.empty() && t[0] == '+') ++ini;
    auto [p, ec] = std::from_chars(ini, t.data() + t.size(), v);
    // Comparing p with the end rejects trailing text such as "12a"; a number too large for int
    // arrives through ec.
    if (t.empty() || ec != std::errc() || p != t.data() + t.size())
        throw std::invalid_argument("'" + texto + "' não é um valor inteiro válido");
    return v;
}

trandor::DateTime TextoParaHora(const std::string& texto)
{
    std::string t = Trim(texto);
    auto parte = [&](std::size_t pos) {
        if (pos + 2 > t.size() || !std::isdigit(static_cast<unsigned char>(t[pos])) ||
            !std::isdigit(static_cast<unsigned char>(t[pos + 1])))
            throw std::invalid_argument("'" + texto + "' não é um horário válido");
        return (t[pos] - '0') * 10 + (t[pos + 1] - '0');
    };
    // The length is tested first, which keeps t[2] and t[5] inside the text. "08:30" gives 8, 30
    // and 0 seconds.
    if ((t.size() != 5 && t.size() != 8) || t[2] != ':' || (t.size() == 8 && t[5] != ':'))
        throw std::invalid_argument("'" + texto + "' não é um horário válido");
    int h = parte(0), m = parte(3), s = t.size() == 8 ? parte(6) : 0;
    if (!trandor::Time::valid(h, m, s)) throw std::invalid_argument("'" + texto + "' não é um horário válido");
    return trandor::DateTime{trandor::Date{}, trandor::Time{h, m, s, 0}};
}

double TextoParaNumero(const std::string& texto, double padrao)
{
    std::string t = Trim(texto);
    // Every comma becomes a point: "12,5" reads as 12.5, but "1.234,56" becomes "1.234.56",
    // parsing stops at the second point and padrao is returned.
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty()) return padrao;
    const char* ini = t.data();
    if (t[0] == '+') ++ini;
    double d = 0;
    auto [p, ec] = std::from_chars(ini, t.data() + t.size(), d);
    // std::from_chars also accepts "inf" and "nan", hence the test for a finite value.
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d)) return padrao;
    return d;
}

} // namespace fisc::leitura
