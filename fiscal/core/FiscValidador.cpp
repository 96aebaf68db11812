/*
 * Checks Brazilian document numbers and product codes by their length, characters, prefixes and
 * recomputed check digits. Validar answers blank input itself and hands the rest to the method for
 * its type, which cleans the text, tests it and returns an empty string when it passes or a
 * Portuguese message otherwise. State registrations go through kRegrasIE, which ties each state
 * code to its rule. Most rules index characters and subtract '0' without testing them, so cleaning
 * and length checks must come first. A pass means the number is well formed, not that it is
 * registered.
 */
#include "fiscal/core/FiscValidador.h"

#include <functional>
#include <vector>

#include "fiscal/core/FiscTextoUtil.h"

namespace fisc {

// Weights run from the rightmost digit, growing from pesoInicial to pesoFinal and starting over.
// Other characters are skipped without using up a weight. With weights 2 to 9, "123" sums 3*2 +
// 2*3 + 1*4 = 16, remainder 5, digit 6.
int TFiscCalcDigito::Modulo11(std::string_view numeros, int pesoInicial, int pesoFinal)
{
    int soma = 0, peso = pesoInicial;
    for (auto it = numeros.rbegin(); it != numeros.rend(); ++it) {
        if (*it < '0' || *it > '9') continue;
        soma += (*it - '0') * peso;
        peso = (peso >= pesoFinal) ? pesoInicial : peso + 1;
    }
    int r = soma % 11;
    return (r == 0 || r == 1) ? 0 : 11 - r;
}

// A character counts as its code minus that of '0', so 'A' is 17 and 'Z' is 42, while digits keep
// their value and a purely numeric text gives the Modulo11 result. Lower-case letters are skipped,
// so callers must raise the case first.
int TFiscCalcDigito::Modulo11Alfanumerico(std::string_view texto, int pesoInicial, int pesoFinal)
{
    int soma = 0, peso = pesoInicial;
    for (auto it = texto.rbegin(); it != texto.rend(); ++it) {
        const char c = *it;
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) continue;
        soma += (c - '0') * peso;
        peso = (peso >= pesoFinal) ? pesoInicial : peso + 1;
    }
    int r = soma % 11;
    return (r == 0 || r == 1) ? 0 : 11 - r;
}

std::string SomenteAlfanumericos(std::string_view s)
{
    std::string r;
    for (char c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) r += c;
    }
    return r;
}

bool TemLetra(std::string_view s)
{
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// One letter is enough to keep letters and digits, in upper case: "12.ab-3" gives "12AB3".
std::string DocumentoSemPontuacao(std::string_view s)
{
    if (TemLetra(s)) return SomenteAlfanumericos(s);
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// Weights apply from the left and the sum stops at the shorter of the two lists. The state rules
// rely on this: they pass the whole number, and the count of weights decides how many leading
// digits enter. The characters must already be digits.
int TFiscCalcDigito::SomaPonderada(std::string_view digitos, std::initializer_list<int> pesos)
{
    int soma = 0;
    std::size_t i = 0;
    for (int p : pesos) {
        if (i >= digitos.size()) break;
        soma += (digitos[i++] - '0') * p;
    }
    return soma;
}

// Weights 1 and 2 alternate from the left, and a two-digit product adds its digits: 8*2 = 16 adds
// 7. The outer % 10 turns a result of 10 into 0.
int TFiscCalcDigito::Modulo10(std::string_view digitos)
{
    int soma = 0;
    for (std::size_t i = 0; i < digitos.size(); ++i) {
        int p = (digitos[i] - '0') * (i % 2 == 0 ? 1 : 2);
        soma += p / 10 + p % 10;
    }
    return (10 - soma % 10) % 10;
}

namespace {

// Removes the punctuation of printed numbers; nullopt-like empty result with
// `ok` false when another non-digit is present.
std::string semPontuacao(std::string_view s, bool& ok)
{
    ok = true;
    std::string r;
    for (char c : s) {
        if (c >= '0' && c <= '9') r += c;
        else if (c == '.' || c == '-' || c == '/' || c == ' ') continue;
        else ok = false;
    }
    return r;
}

// Repeated digits need their own test because they can satisfy the check digits: CPF 11111111111
// does. An empty text counts as all equal.
bool todosIguais(std::string_view s)
{
    for (char c : s)
        if (c != s.front()) return false;
    return true;
}

int dig(std::string_view s, std::size_t i) { return s[i] - '0'; }

// 11 − (sum mod 11), with 10 and 11 giving 0 (remainders 0 and 1 give 0):
// the most common state rule.
int dv11(int soma)
{
    int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

// Weights n+1 … 2 over the first n digits.
int somaDecrescente(std::string_view s, std::size_t n)
{
    int soma = 0;
    for (std::size_t i = 0; i < n; ++i) soma += dig(s, i) * static_cast<int>(n + 1 - i);
    return soma;
}

// Modulo 11, weights 9..2 over the first 8 digits, remainders 0 and 1 give 0:
// the rule of several states with nine-digit registrations.
bool nove11(std::string_view s) { return dv11(somaDecrescente(s, 8)) == dig(s, 8); }

// Nine digits under that rule, nothing else checked (CE, ES, PB, PI, SC, SE).
bool ieNove11(std::string_view s) { return s.size() == 9 && nove11(s); }

bool prefixo(std::string_view s, std::initializer_list<std::string_view> ps)
{
    // substr shortens to what is there, so a text shorter than the prefix just fails to match.
    for (auto p : ps)
        if (s.substr(0, p.size()) == p) return true;
    return false;
}

// --- the states -------------------------------------------------------------

// Thirteen digits with two check digits (AC, DF).
bool treze11(std::string_view s)
{
    if (s.size() != 13) return false;
    int d1 = dv11(TFiscCalcDigito::SomaPonderada(s, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (d1 != dig(s, 11)) return false;
    // The twelfth weight takes in the first check digit, which the line above has already
    // confirmed.
    int d2 = dv11(TFiscCalcDigito::SomaPonderada(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d2 == dig(s, 12);
}

bool ieAC(std::string_view s) { return prefixo(s, {"01"}) && treze11(s); }

bool ieAL(std::string_view s)
{
    if (s.size() != 9 || !prefixo(s, {"24"})) return false;
    char tipo = s[2];  // kind of company: 0 normal, 3 rural producer, 5 substitute, 7 micro, 8 special
    if (tipo != '0' && tipo != '3' && tipo != '5' && tipo != '7' && tipo != '8') return false;
    // Ten times the sum modulo 11 equals 11 minus the remainder: a sum of 25 gives 250 % 11 = 8,
    // as does 11 - 3. Only 10 needs mapping, to 0.
    int d = (somaDecrescente(s, 8) * 10) % 11;
    if (d == 10) d = 0;
    return d == dig(s, 8);
}

bool ieAP(std::string_view s)
{
    if (s.size() != 9 || !prefixo(s, {"03"})) return false;
    long n = std::stol(std::string(s.substr(0, 8)));
    // p is added to the sum and d is the digit used when the result is 11; both depend on the
    // number's range. For 03017001 the sum is 67, plus 9 is 76, remainder 10, so the check digit
    // is 1.
    int p = 0, d = 0;
    if (n >= 3000001 && n <= 3017000) { p = 5; d = 0; }
    else if (n >= 3017001 && n <= 3019022) { p = 9; d = 1; }
    int r = 11 - (p + somaDecrescente(s, 8)) % 11;
    if (r == 10) r = 0;
    else if (r == 11) r = d;
    return r == dig(s, 8);
}

bool ieAM(std::string_view s)
{
    if (s.size() != 9) return false;
    int soma = somaDecrescente(s, 8);
    // The separate branch matters only for a sum of 0: it gives 11, which no digit equals, so nine
    // zeros are refused where dv11 would accept them.
    return (soma < 11 ? 11 - soma : dv11(soma)) == dig(s, 8);
}

bool ieBA(std::string_view s)
{
    if (s.size() != 8 && s.size() != 9) return false;
    std::size_t n = s.size() - 2;                 // digits before the two check digits
    char chave = s.size() == 8 ? s[0] : s[1];     // decides modulo 10 or 11
    bool mod10 = chave == '0' || chave == '1' || chave == '2' || chave == '3' || chave == '4' ||
                 chave == '5' || chave == '8';
    auto calc = [&](int soma) {
        if (mod10) { int r = soma % 10; return r == 0 ? 0 : 10 - r; }
        return dv11(soma);
    };
    // The second check digit comes first, over the base digits.
    int d2 = calc(somaDecrescente(s, n));
    if (d2 != dig(s, n + 1)) return false;
    // The first check digit covers the base plus the second one, though it is printed before it.
    // For base 123456 (modulo 10) the sum 77 gives 3; then 1234563 sums 104 and gives 6, so the
    // number is 12345663.
    std::string base(s.substr(0, n));
    base += static_cast<char>('0' + d2);
    int d1 = calc(somaDecrescente(base, n + 1));
    return d1 == dig(s, n);
}

bool ieDF(std::string_view s) { return prefixo(s, {"07", "08"}) && treze11(s); }

bool ieGO(std::string_view s)
{
    if (s.size() != 9) return false;
    int p = (s[0] - '0') * 10 + (s[1] - '0');
    if (p != 10 && p != 11 && p != 15 && !(p >= 20 && p <= 29)) return false;
    long n = std::stol(std::string(s.substr(0, 8)));
    int r = somaDecrescente(s, 8) % 11;
    int d;
    // This one number is accepted with either check digit, so it must be handled before the
    // general rule.
    if (n == 11094402) return dig(s, 8) == 0 || dig(s, 8) == 1;
    if (r == 0) d = 0;
    else if (r == 1) d = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    else d = 11 - r;
    return d == dig(s, 8);
}

bool ieMA(std::string_view s) { return s.size() == 9 && prefixo(s, {"12"}) && nove11(s); }

bool ieMT(std::string_view s)
{
    if (s.size() > 11 || s.size() < 9) return false;
    // Leading zeros add nothing to the sum; padding only lines shorter numbers up with the
    // weights. The length test above keeps PoemZeros from cutting digits.
    std::string t = PoemZeros(s, 11);
    return dv11(TFiscCalcDigito::SomaPonderada(t, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(t, 10);
}

bool ieMS(std::string_view s)
{
    return s.size() == 9 && prefixo(s, {"28", "50"}) && nove11(s);
}

// The inserted 0 shifts the weights of the digits after it. Base 10010000000 becomes 100010000000,
// whose sum is 1 + 1 = 2 and digit 8; without the 0 the second 1 would weigh 2. The second check
// digit uses the number as printed, including the first one.
bool ieMG(std::string_view s)
{
    if (s.size() != 13) return false;
    // First digit: modulo 10 with a 0 after the municipality code.
    std::string t = std::string(s.substr(0, 3)) + "0" + std::string(s.substr(3, 8));
    if (TFiscCalcDigito::Modulo10(t) != dig(s, 11)) return false;
    return dv11(TFiscCalcDigito::SomaPonderada(s, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(s, 12);
}

bool iePA(std::string_view s) { return s.size() == 9 && prefixo(s, {"15"}) && nove11(s); }

bool iePR(std::string_view s)
{
    if (s.size() != 10) return false;
    if (dv11(TFiscCalcDigito::SomaPonderada(s, {3, 2, 7, 6, 5, 4, 3, 2})) != dig(s, 8)) return false;
    return dv11(TFiscCalcDigito::SomaPonderada(s, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == dig(s, 9);
}

bool iePE(std::string_view s)
{
    if (s.size() == 9) {  // e-Fisco
        // The eighth digit checks the first seven, then nove11 checks the ninth over all eight.
        return dv11(somaDecrescente(s, 7)) == dig(s, 7) && nove11(s);
    }
    if (s.size() == 14) {  // former CACEPE numbers
        int soma = TFiscCalcDigito::SomaPonderada(s, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2});
        int d = 11 - soma % 11;
        // Here 10 becomes 0 but 11 becomes 1, unlike dv11, which gives 0 for both.
        if (d > 9) d -= 10;
        return d == dig(s, 13);
    }
    return false;
}

bool ieRJ(std::string_view s)
{
    if (s.size() != 8) return false;
    return dv11(TFiscCalcDigito::SomaPonderada(s, {2, 7, 6, 5, 4, 3, 2})) == dig(s, 7);
}

bool ieRN(std::string_view s)
{
    if ((s.size() != 9 && s.size() != 10) || !prefixo(s, {"20"})) return false;
    // The first weight follows the length: 9 for nine digits, 10 for ten.
    std::size_t n = s.size() - 1;
    int d = (somaDecrescente(s, n) * 10) % 11;
    if (d == 10) d = 0;
    return d == dig(s, n);
}

bool ieRS(std::string_view s)
{
    if (s.size() != 10) return false;
    int d = dv11(TFiscCalcDigito::SomaPonderada(s, {2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d == dig(s, 9);
}

bool ieRO(std::string_view s)
{
    int soma;
    char ultimo;
    if (s.size() == 14) {
        soma = TFiscCalcDigito::SomaPonderada(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
        ultimo = s[13];
    } else if (s.size() == 9) {  // before 2000: municipality (3) + company (5) + digit
        // The municipality digits are left out of the sum; only the five company digits are
        // weighted.
        soma = TFiscCalcDigito::SomaPonderada(s.substr(3), {6, 5, 4, 3, 2});
        ultimo = s[8];
    } else {
        return false;
    }
    int d = 11 - soma % 11;
    // As in the older PE form, 11 becomes 1 and not 0.
    if (d >= 10) d -= 10;
    return d == ultimo - '0';
}

bool ieRR(std::string_view s)
{
    if (s.size() != 9 || !prefixo(s, {"24"})) return false;
    // The remainder modulo 9 is itself the digit, with no subtraction: 24000002 sums 2 + 8 + 16 =
    // 26, remainder 8.
    int d = TFiscCalcDigito::SomaPonderada(s, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
    return d == dig(s, 8);
}

int dvSP(std::string_view s, std::initializer_list<int> pesos)
{
    // The remainder is used directly, and the second modulo turns 10 into 0.
    return (TFiscCalcDigito::SomaPonderada(s, pesos) % 11) % 10;
}

bool ieSP(std::string_view s)
{
    if (s.size() != 12) return false;
    // The first check digit sits in the ninth place, inside the number. The second, at the end,
    // covers the eleven digits before it, that one included.
    if (dvSP(s, {1, 3, 4, 5, 6, 7, 8, 10}) != dig(s, 8)) return false;
    return dvSP(s, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == dig(s, 11);
}

// Rural producer of São Paulo: P + 8 digits + check digit + 3 digits.
bool ieSPProdutor(std::string_view s)
{
    // The caller has already removed the leading P; the last three digits are not checked.
    return s.size() == 12 && dvSP(s, {1, 3, 4, 5, 6, 7, 8, 10}) == dig(s, 8);
}

bool ieTO(std::string_view s)
{
    if (s.size() == 9) return nove11(s);
    if (s.size() != 11) return false;
    std::string_view tipo = s.substr(2, 2);  // 01 rural producer, 02 trade, 03 Prodeplan, 99 other
    if (tipo != "01" && tipo != "02" && tipo != "03" && tipo != "99") return false;
    // The two type digits take no part in the sum, so removing them leaves the nine-digit form.
    std::string t = std::string(s.substr(0, 2)) + std::string(s.substr(4));
    return nove11(t);
}

struct RegraIE {
    std::string_view uf;
    bool (*valida)(std::string_view digitos);
};

// Each rule receives digits only and tests the length itself. A state code absent from this table
// is reported as "UF inválida".
constexpr RegraIE kRegrasIE[] = {
    {"AC", ieAC}, {"AL", ieAL}, {"AP", ieAP}, {"AM", ieAM}, {"BA", ieBA}, {"CE", ieNove11},
    {"DF", ieDF}, {"ES", ieNove11}, {"GO", ieGO}, {"MA", ieMA}, {"MT", ieMT}, {"MS", ieMS},
    {"MG", ieMG}, {"PA", iePA}, {"PB", ieNove11}, {"PR", iePR}, {"PE", iePE}, {"PI", ieNove11},
    {"RJ", ieRJ}, {"RN", ieRN}, {"RS", ieRS}, {"RO", ieRO}, {"RR", ieRR}, {"SC", ieNove11},
    {"SP", ieSP}, {"SE", ieNove11}, {"TO", ieTO}};

bool digitosGTINValidos(std::string_view s)
{
    // Weights 3 and 1 alternating from the digit before the check digit.
    int soma = 0;
    int peso = 3;
    // Starts just left of the check digit, so one loop serves all four lengths. 1234567 sums 21 +
    // 6 + 15 + 4 + 9 + 2 + 3 = 60, giving digit 0. The text must not be empty, or size() - 1 would
    // wrap around.
    for (std::size_t i = s.size() - 1; i-- > 0;) {
        soma += dig(s, i) * peso;
        peso = peso == 3 ? 1 : 3;
    }
    int d = (10 - soma % 10) % 10;
    return d == dig(s, s.size() - 1);
}

// GS1 prefixes assigned to member organisations (first three digits of the
// GTIN-13 form); restricted-circulation, coupon and refund ranges are not here.
struct FaixaPrefixo { int de, ate; };
// Both ends of a range are included; a prefix is compared as a number, so "001" is 1.
constexpr FaixaPrefixo kPrefixosGS1[] = {
    {0, 19}, {30, 39}, {60, 139}, {300, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390},
    {400, 440}, {450, 471}, {474, 489}, {490, 509}, {520, 521}, {528, 531}, {535, 535},
    {539, 549}, {560, 560}, {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 609},
    {611, 611}, {613, 613}, {615, 631}, {640, 649}, {680, 681}, {690, 709}, {729, 746},
    {750, 750}, {754, 755}, {759, 771}, {773, 773}, {775, 775}, {777, 780}, {784, 784},
    {786, 786}, {789, 790}, {800, 850}, {858, 860}, {865, 865}, {867, 869}, {870, 881},
    {883, 885}, {888, 888}, {890, 890}, {893, 894}, {896, 896}, {899, 919}, {930, 950},
    {955, 955}, {958, 958}, {960, 969}, {977, 979}};

} // namespace

std::string TFiscValidador::ValidarCNPJ(std::string_view documento)
{
    // Printed punctuation aside, the first twelve places take digits or
    // letters (either case), the last two only digits.
    std::string s;
    for (char c : documento) {
        if (c == '.' || c == '-' || c == '/' || c == ' ') continue;
        // Raised here because Modulo11Alfanumerico would skip a lower-case letter.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool digito = c >= '0' && c <= '9';
        const bool letra = c >= 'A' && c <= 'Z';
        // s.size() counts only accepted characters, so punctuation does not move the limit of
        // twelve.
        if (!digito && !(letra && s.size() < 12)) return "CNPJ inválido";
        s += c;
    }
    if (s.size() != 14 || todosIguais(s)) return "CNPJ inválido";
    int d1 = TFiscCalcDigito::Modulo11Alfanumerico(s.substr(0, 12));
    int d2 = TFiscCalcDigito::Modulo11Alfanumerico(s.substr(0, 13));
    if (d1 != dig(s, 12) || d2 != dig(s, 13)) return "CNPJ inválido";
    return {};
}

std::string TFiscValidador::ValidarCPF(std::string_view documento)
{
    bool ok;
    std::string s = semPontuacao(documento, ok);
    if (!ok || s.size() != 11 || todosIguais(s)) return "CPF inválido";
    // The upper limits 10 and 11 give every digit its own weight, with no restart. For 123456789
    // the sum is 210, remainder 1, digit 0; with that 0 appended it is 255, remainder 2, digit 9,
    // so 12345678909 passes.
    int d1 = TFiscCalcDigito::Modulo11(s.substr(0, 9), 2, 10);
    int d2 = TFiscCalcDigito::Modulo11(s.substr(0, 10), 2, 11);
    if (d1 != dig(s, 9) || d2 != dig(s, 10)) return "CPF inválido";
    return {};
}

std::string TFiscValidador::ValidarIE(std::string_view ie, std::string_view uf)
{
    static const std::string kErro = "Inscrição Estadual inválida";
    std::string t = UpperAscii(Trim(ie));
    if (t.empty()) return kErro;
    // Exemption is accepted before the state is looked at, whatever uf holds.
    if (t == "ISENTO") return {};
    std::string sigla = UpperAscii(Trim(uf));
    // Must precede the general path, where semPontuacao would reject the letter P.
    if (sigla == "SP" && t.front() == 'P') {
        bool ok;
        std::string s = semPontuacao(std::string_view(t).substr(1), ok);
        return ok && ieSPProdutor(s) ? std::string() : kErro;
    }
    bool ok;
    std::string s = semPontuacao(t, ok);
    // A malformed number is reported before an unknown state is.
    if (!ok || s.empty()) return kErro;
    for (const auto& regra : kRegrasIE)
        if (regra.uf == sigla) return regra.valida(s) ? std::string() : kErro;
    return "UF inválida";
}

std::string TFiscValidador::ValidarGTIN(std::string_view gtin)
{
    std::string s = Trim(gtin);
    // Unlike the other documents, a GTIN may carry no punctuation, only blanks around it.
    if (!StrIsNumber(s) || (s.size() != 8 && s.size() != 12 && s.size() != 13 && s.size() != 14))
        return "GTIN inválido";
    if (!digitosGTINValidos(s)) return "GTIN inválido";
    return {};
}

std::string TFiscValidador::ValidarPrefixoGTIN(std::string_view gtin)
{
    std::string s = Trim(gtin);
    if (!StrIsNumber(s) || (s.size() != 8 && s.size() != 12 && s.size() != 13 && s.size() != 14))
        return "Prefixo do GTIN inválido";
    // The GS1 prefix: GTIN-14 without its indicator digit, GTIN-12 read as
    // GTIN-13 with a leading 0, GTIN-8 from its own first digits.
    std::string g13 = s.size() == 14 ? s.substr(1) : s.size() == 12 ? "0" + s : s;
    // "17891234567890" loses its first digit and gives 789; "012345678905" gains a 0 and gives 1.
    // The check digit is not tested here.
    int prefixo = std::stoi(g13.substr(0, 3));
    // Has to come before the table: a GTIN-8 starting with "01" would otherwise match the range 0
    // to 19.
    if (s.size() == 8 && (s[0] == '0' || s[0] == '2')) return "Prefixo do GTIN inválido";
    for (const auto& f : kPrefixosGS1)
        if (prefixo >= f.de && prefixo <= f.ate) return {};
    return "Prefixo do GTIN inválido";
}

std::string TFiscValidador::Validar(TFiscValTipoDocto tipo, std::string_view documento,
                                    std::string_view complemento)
{
    if (Trim(documento).empty()) {
        switch (tipo) {
        case TFiscValTipoDocto::docCNPJ: return "CNPJ não informado";
        case TFiscValTipoDocto::docCPF: return "CPF não informado";
        case TFiscValTipoDocto::docInscEst: return "Inscrição Estadual não informada";
        default: return "GTIN não informado";
        }
    }
    switch (tipo) {
    case TFiscValTipoDocto::docCNPJ: return ValidarCNPJ(documento);
    case TFiscValTipoDocto::docCPF: return ValidarCPF(documento);
    // complemento is used only here, as the state code.
    case TFiscValTipoDocto::docInscEst: return ValidarIE(documento, complemento);
    case TFiscValTipoDocto::docGTIN: return ValidarGTIN(documento);
    case TFiscValTipoDocto::docPrefixoGTIN: return ValidarPrefixoGTIN(documento);
    }
    return "Documento inválido";
}

} // namespace fisc
