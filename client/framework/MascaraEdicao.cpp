/*
 * Takes masks written as "mask;keep literals;blank" and either rewrites them for a Qt line edit or
 * lays a stored value into them. Both uses start from partes, whose first section is the mask body
 * with its backslashes still in place.
 */
#include "client/framework/MascaraEdicao.h"

#include <vector>

namespace trandor::client {
namespace {

// The result has one to three sections, so p[0] exists even for an empty mask. Backslashes are
// kept in the body because the callers still need them to tell literals from markers.
std::vector<std::string> partes(std::string_view m)
{
    // Sections are split at ';' not escaped by '\'.
    std::vector<std::string> r(1);
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i] == '\\' && i + 1 < m.size() && r.size() == 1) {
            r.back() += m[i];
            r.back() += m[++i];
        } else if (m[i] == ';' && r.size() < 3) {
            r.emplace_back();
        } else {
            r.back() += m[i];
        }
    }
    return r;
}

bool marcadorOriginal(char c)
{
    return c == '0' || c == '9' || c == 'L' || c == 'l' || c == 'A' || c == 'a' || c == 'C' || c == 'c' || c == '#';
}

} // namespace

MascaraQt ConverteMascara(std::string_view original)
{
    auto p = partes(original);
    MascaraQt r;
    // A mask with no second section keeps the default, which is to keep literals.
    if (p.size() > 1) r.guardaLiterais = p[1] != "0";
    const QString especiaisQt = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    QString q;
    const std::string& m = p[0];
    QString corpo = QString::fromUtf8(m.data(), static_cast<int>(m.size()));
    for (int i = 0; i < corpo.size(); ++i) {
        QChar c = corpo[i];
        if (c == '\\' && i + 1 < corpo.size()) {
            QChar lit = corpo[++i];
            // A literal such as '0' or '#' would become an input position in Qt unless it is
            // escaped.
            if (especiaisQt.contains(lit)) q += '\\';
            q += lit;
            continue;
        }
        switch (c.unicode()) {
        case '0': q += '9'; break;
        case '9': q += '0'; break;
        case 'L': q += 'A'; break;
        case 'l': q += 'a'; break;
        case 'A': q += 'N'; break;
        case 'a': q += 'n'; break;
        case 'C': q += 'X'; break;
        case 'c': q += 'x'; break;
        case '#': q += '#'; break;
        case '>': q += '>'; break;
        case '!': break;
        case '<':
            // The pair "<>" ends case conversion, which Qt writes as '!'; both characters are
            // consumed together.
            if (i + 1 < corpo.size() && corpo[i + 1] == '>') { q += '!'; ++i; }
            else q += '<';
            break;
        default:
            if (especiaisQt.contains(c)) q += '\\';
            q += c;
        }
    }
    QChar branco = ' ';
    if (p.size() > 2 && !p[2].empty()) branco = QString::fromUtf8(p[2].data(), static_cast<int>(p[2].size()))[0];
    r.mascara = q + ';' + branco;
    return r;
}

// Literals are written only while characters remain, so "0100" through the postal-code mask gives
// "01.00" with no trailing dash. Characters are not checked against their marker's class.
QString AplicaMascara(std::string_view original, const QString& valor)
{
    if (valor.isEmpty()) return {};
    auto p = partes(original);
    QString corpo = QString::fromUtf8(p[0].data(), static_cast<int>(p[0].size()));
    QString r;
    int v = 0;
    for (int i = 0; i < corpo.size(); ++i) {
        QChar c = corpo[i];
        if (c == '\\' && i + 1 < corpo.size()) {
            // The escaped character is skipped even when it is not written, or the next turn could
            // read it as a marker.
            if (v < valor.size()) r += corpo[++i];
            else ++i;
            continue;
        }
        if (c == '!' || c == '>' || c == '<') continue;
        if (marcadorOriginal(c.toLatin1())) {
            if (v < valor.size()) r += valor[v++];
            continue;
        }
        if (v < valor.size()) r += c;
    }
    if (v < valor.size()) r += valor.mid(v);
    return r;
}

} // namespace trandor::client
