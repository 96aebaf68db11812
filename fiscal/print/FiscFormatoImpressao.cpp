/*
 * Formats documents, phones, dates, amounts and key parts as Brazilian printed text, independent
 * of the machine's settings. Most document functions first reduce their input to digits, then fill
 * it to a fixed width and cut it at fixed positions. Missing values such as an empty document or
 * an unset date generally give an empty text, so the field prints blank.
 */
#include "fiscal/print/FiscFormatoImpressao.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"

#include <cstdio>

namespace fisc::impressao {

std::string Digitos(std::string_view s) { return fisc::OnlyNumber(s); }

std::string ChaveEmGrupos(std::string_view chave) { return fisc::FormatarChaveAcessoGrupos(chave); }

std::string FormatarCNPJ(std::string_view doc)
{
    // The cuts below rely on the text being filled to 14 characters; substr throws when it starts
    // past the end.
    const std::string d = PoemZeros(Digitos(doc), 14);
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
}

std::string FormatarCPF(std::string_view doc)
{
    const std::string d = PoemZeros(Digitos(doc), 11);
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string FormatarCNPJouCPF(std::string_view doc)
{
    const std::string d = Digitos(doc);
    if (d.empty()) return {};
    // Exactly 14 digits take the CNPJ layout; any other non-empty count takes the CPF one.
    return d.size() == 14 ? FormatarCNPJ(d) : FormatarCPF(d);
}

std::string FormatarCEP(int cep, bool zeroComoCodigo)
{
    // Zero means no code unless zeroComoCodigo is set, which prints "00000-000". The fill restores
    // lost leading zeros: 1234567 gives "01234-567".
    if (cep <= 0 && !zeroComoCodigo) return {};
    const std::string d = PoemZeros(cep < 0 ? 0 : cep, 8);
    return d.substr(0, 5) + "-" + d.substr(5, 3);
}

namespace {
// Keeps the last character even if it is zero, so "000" gives "0" and an empty text stays empty.
std::string SemZerosAEsquerda(const std::string& s)
{
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    return s.substr(i);
}

// Fills the asterisks from right to left, so missing digits become zeros on the left: "1234567" in
// "****-****" gives "0123-4567".
std::string AplicarMascara(const std::string& digitos, const std::string& mascara)
{
    std::string r = mascara;
    int d = static_cast<int>(digitos.size()) - 1;
    for (int i = static_cast<int>(r.size()) - 1; i >= 0; --i)
        if (r[static_cast<size_t>(i)] == '*') r[static_cast<size_t>(i)] = d >= 0 ? digitos[static_cast<size_t>(d--)] : '0';
    return r;
}
} // namespace

std::string FormatarFone(std::string_view fone)
{
    std::string d = Digitos(fone);
    // Remembered before the zeros are removed, because the ten-digit case needs it to recognise
    // 0800-style numbers.
    const bool zeroInicial = !d.empty() && d[0] == '0';
    d = SemZerosAEsquerda(d);
    if (d.empty() || d == "0") return {};
    // Drops the trunk zero after a country code: "55011987654321" becomes "5511987654321" and
    // prints as "+55(11)98765-4321".
    if (d.size() > 12) d = d.substr(0, 2) + SemZerosAEsquerda(d.substr(2));
    switch (d.size()) {
    case 9: return AplicarMascara(d, "*****-****");
    case 10:
        // "08001234567" loses its zero and has ten digits with "00" after the first; the
        // eleven-place mask puts the zero back, giving "0800-123-4567".
        return AplicarMascara(d, zeroInicial && d.substr(1, 2) == "00" ? "****-***-****" : "(**)****-****");
    case 11: return AplicarMascara(d, "(**)*****-****");
    case 12: return AplicarMascara(d, "+**(**)****-****");
    default: return AplicarMascara(d, d.size() > 12 ? "+**(**)*****-****" : "****-****");
    }
}

std::string FormatarNumeroDocumento(long long numero) { return fisc::FormatarNumeroDocumento(std::to_string(numero)); }

// ASCII letters become capitals; digits, spaces and hyphens stay, and other ASCII characters are
// dropped. A character beyond ASCII gives its base letter or, when it has none here, a space: "São
// João" gives "SAO JOAO".
std::string RemoverAcentosMaiusculas(std::string_view s)
{
    std::string r;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z')) r += static_cast<char>(c - 32);
            else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-') r += static_cast<char>(c);
            ++i;
            continue;
        }
        // One UTF-8 sequence: its code point.
        int len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        // The mask keeps the payload bits of the lead byte. For "é", bytes C3 A9, this gives 3,
        // and the next byte completes E9, which is then raised to C9 and printed as E.
        unsigned cp = len == 1 ? c : (c & (0xFF >> (len + 1)));
        for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(len);
        const unsigned b = cp >= 0xE0 && cp <= 0xFF ? cp - 0x20 : cp;   // lower Latin-1 to upper
        char out = ' ';
        if (b >= 0xC0 && b <= 0xC5) out = 'A';
        else if (b == 0xC7) out = 'C';
        else if (b >= 0xC8 && b <= 0xCB) out = 'E';
        else if (b >= 0xCC && b <= 0xCF) out = 'I';
        else if (b == 0xD1) out = 'N';
        else if (b >= 0xD2 && b <= 0xD6) out = 'O';
        else if (b >= 0xD9 && b <= 0xDC) out = 'U';
        else if (b == 0xDD || cp == 0xFF) out = 'Y';
        r += out;
    }
    return r;
}

// A serial of zero or below counts as not set; the date formatters and Linha::dh rely on this.
bool DataVazia(const trandor::DateTime& d) { return d.serial() <= 0; }

std::string FormatarData(const trandor::DateTime& d) { return DataVazia(d) ? std::string() : d.date.formatBr(); }

std::string FormatarDataHora(const trandor::DateTime& d) { return DataVazia(d) ? std::string() : d.formatBr(); }

std::string FormatarValor(trandor::Currency v) { return v.format(2, ',', '.'); }

// Ends a line at each semicolon outside double quotes; the quotes themselves are removed. Thus
// a;"b;c" gives the lines a and b;c. Blank input gives an empty text.
std::string QuebrarLinhas(std::string_view texto, bool aparar)
{
    if (Trim(texto).empty()) return {};
    std::string r, peca;
    bool aspas = false;
    auto fecha = [&] {
        r += (aparar ? Trim(peca) : peca) + "\r\n";
        peca.clear();
    };
    for (char c : texto) {
        if (c == '"') aspas = !aspas;
        else if (c == ';' && !aspas) fecha();
        else peca += c;
    }
    // The last piece has no semicolon to close it.
    fecha();
    return r;
}

// Positions count from 1 over the digits alone. A start outside the key gives an empty text, and a
// part running past the end is shortened.
std::string ParteChave(std::string_view chave, int inicio, int tamanho)
{
    const std::string d = Digitos(chave);
    if (inicio < 1 || static_cast<size_t>(inicio) > d.size()) return {};
    return d.substr(static_cast<size_t>(inicio - 1), static_cast<size_t>(tamanho));
}

} // namespace fisc::impressao
