/*
 * Validates the codes and documents found in Brazilian fiscal documents, builds and takes apart
 * the 44-character access key, computes SHA-1 hashes and cuts or inspects XML as plain text. Most
 * validators strip or check the shape of the input first and then leave the check digit to
 * TFiscCalcDigito or TFiscValidador. The access key has one layout, written by MontarChaveAcesso
 * and read back by position in the Extrair functions, so a change to one side must be made in the
 * other. ValidarChave joins both halves: it normalizes the text, recomputes the digit and then
 * validates the pieces it extracts. The XML helpers search strings and build no tree, so they work
 * on text that was never parsed.
 */
#include "fiscal/core/FiscDFeUtil.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "common/Cp1252.h"
#include "fiscal/core/FiscCifra.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscIBGE.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/core/fdlConversao.h"

namespace fisc {

namespace {

// Codes that ValidarCodigoMunicipio matches whole, without computing a check digit.
constexpr int kMunicipiosSemDV[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                    3152131, 4305871, 5203939, 5203962};

// Country codes accepted as they are (published codes, some of which break
// the check-digit rule).
constexpr int kPaises[] = {
    9946, 132, 7560, 175, 230, 370, 400, 418, 434, 477, 531, 590, 639, 647, 655, 698,
    728, 736, 779, 809, 9950, 817, 833, 850, 876, 884, 2291, 906, 973, 990, 981, 1015,
    1058, 1082, 1112, 310, 1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589,
    1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953,
    1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461, 2453, 2496, 2518, 7544,
    2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050,
    3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654,
    3727, 3697, 3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278,
    4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595,
    4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936, 930, 4995, 4901, 5053, 4944, 4952, 4979, 4985,
    5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 9970, 5665, 5738,
    5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238, 6254, 6289,
    6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980,
    6998, 699, 7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676,
    7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281,
    8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653, 8958,
};
// Catches an entry lost or added by accident. Change the count together with the list.
static_assert(std::size(kPaises) == 254);

// Service-list items: item number followed by the two-digit sub-item, as ranges.
struct Faixa { int de, ate; };
// Sub-item 7.02 is written 702. The gaps are deliberate refusals: 301, 714, 715, 1301 and 1707
// fall between ranges and are not accepted.
constexpr Faixa kListaServicos[] = {
    {101, 108}, {201, 201}, {302, 305}, {401, 423}, {501, 509}, {601, 605}, {701, 713},
    {716, 722}, {801, 802}, {901, 903}, {1001, 1010}, {1101, 1104}, {1201, 1217},
    {1302, 1305}, {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724},
    {1801, 1801}, {1901, 1901}, {2001, 2003}, {2101, 2101}, {2201, 2201}, {2301, 2301},
    {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701}, {2801, 2801}, {2901, 2901},
    {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401}, {3501, 3501},
    {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001}};

// A positive anoAtual replaces today's year, which lets a caller check against a fixed date; 2024
// gives 24.
int anoCorrente(int anoAtual)
{
    return (anoAtual > 0 ? anoAtual : trandor::Date::today().year) % 100;
}

// Two-digit years compared on the circle of a century (99 is one year before 00).
bool dentroDeAnos(int aa, int atual, int janela)
{
    // For 98 against 1 the plain difference is 97 and the way round the century is 3, so the
    // distance is 3: outside a window of 2.
    int d = std::abs(aa - atual);
    return std::min(d, 100 - d) <= janela;
}

int paraInteiro(std::string_view s, int padrao = 0)
{
    // Nine digits always fit in an int. A longer number gives padrao, so std::stoi can't overflow.
    if (!StrIsNumber(s) || s.size() > 9) return padrao;
    return std::stoi(std::string(s));
}

// Positions count from 1, as in the layout of the access key. A start past the end gives an empty
// text and a short tail is returned as it is, so the callers need no length check.
std::string subtexto(std::string_view s, std::size_t pos1, std::size_t n)
{
    if (pos1 == 0 || pos1 > s.size()) return {};
    return std::string(s.substr(pos1 - 1, n));
}

} // namespace

// --- validators ---------------------------------------------------------------

bool ValidarCodigoUF(int codigo)
{
    // 90 and 91 pass without a lookup in the state table, so ValidarChave also accepts keys that
    // begin with them.
    return codigo == 90 || codigo == 91 || !CUFtoUF(codigo).empty();
}

bool ValidarUF(std::string_view uf)
{
    return uf == "EX" || (uf.size() == 2 && UFtoCUF(uf) != 0);
}

bool ValidarCodigoMunicipio(int codigo)
{
    if (codigo == 9999999) return true;
    // A code sharing its first six digits with a listed one must equal it exactly. 2201918 is
    // refused here because the list holds 2201919, and the check-digit rule below is never asked.
    for (int c : kMunicipiosSemDV)
        if (codigo / 10 == c / 10) return codigo == c;
    if (codigo < 1000000 || codigo > 9999999) return false;
    std::string s = std::to_string(codigo);
    // The first two digits are the state and the next four the city, which can't be 0000. For
    // 3550308 the state is 35, the city 5030, and Modulo10 of 355030 must give the final 8.
    if (!ValidarCodigoUF(codigo / 100000)) return false;
    if (s.substr(2, 4) == "0000") return false;
    return TFiscCalcDigito::Modulo10(s.substr(0, 6)) == s[6] - '0';
}

bool ValidarCNPJ(std::string_view cnpj)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docCNPJ, cnpj).empty();
}

bool ValidarCPF(std::string_view cpf)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docCPF, cpf).empty();
}

bool ValidarCNPJouCPF(std::string_view documento)
{
    // The condition is the whole "letter or more than 11 digits" test. A letter settles it as a
    // CNPJ, since a CPF has none; 11 digits or fewer are checked as a CPF.
    return TemLetra(documento) || OnlyNumber(documento).size() > 11 ? ValidarCNPJ(documento)
                                                                      : ValidarCPF(documento);
}

bool ValidarIE(std::string_view ie, std::string_view uf)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docInscEst, ie, uf).empty();
}

bool ValidarISUF(std::string_view isuf)
{
    std::string s = OnlyNumber(isuf);
    if (s.size() < 9) return false;
    return TFiscCalcDigito::Modulo11(s.substr(0, 8)) == s[8] - '0';
}

bool ValidarGTIN(std::string_view gtin)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docGTIN, gtin).empty();
}

bool ValidarPrefixoGTIN(std::string_view gtin)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docPrefixoGTIN, gtin).empty();
}

bool ValidarNumeros(std::string_view s) { return StrIsNumber(s); }

// Year then month, two digits each. Every year passes and only the month is bounded, so 2412 is
// accepted and 2413 is not.
bool ValidarAAMM(std::string_view aamm)
{
    if (aamm.size() != 4 || !StrIsNumber(aamm)) return false;
    int mes = (aamm[2] - '0') * 10 + (aamm[3] - '0');
    return mes >= 1 && mes <= 12;
}

bool ValidarnRE(std::string_view nre, int anoAtual)
{
    // An empty number and twelve zeros both count as valid, ahead of the format test.
    if (nre.empty() || nre == "000000000000") return true;
    if (nre.size() != 12 || !StrIsNumber(nre)) return false;
    int aa = (nre[0] - '0') * 10 + (nre[1] - '0');
    // The leading two digits are a year that may be at most one away from the current one: in
    // 2024, 23 to 25 pass. The last three are a sequence, where 000 is refused.
    if (!dentroDeAnos(aa, anoCorrente(anoAtual), 1)) return false;
    int seq = std::stoi(std::string(nre.substr(9, 3)));
    return seq >= 1 && seq <= 999;
}

bool ValidarnDraw(std::string_view ndraw, int anoAtual)
{
    std::string s = OnlyNumber(ndraw);
    // With eleven digits the first two are dropped, and the remaining nine are the year, the
    // sequence and the check digit.
    if (s.size() == 11) s = s.substr(2);
    if (s.size() != 9) return false;
    int aa = (s[0] - '0') * 10 + (s[1] - '0');
    if (!dentroDeAnos(aa, anoCorrente(anoAtual), 2)) return false;
    return TFiscCalcDigito::Modulo11(s.substr(0, 8)) == s[8] - '0';
}

bool ValidarRECOPI(std::string_view recopi)
{
    std::string s = OnlyNumber(recopi);
    if (s.size() != 20) return false;
    // The first check digit covers the 18 digits before it. The second covers 19, the first check
    // digit included, so the two can't be tested over the same text.
    if (TFiscCalcDigito::Modulo11(s.substr(0, 18), 1, 18) != s[18] - '0') return false;
    return TFiscCalcDigito::Modulo11(s.substr(0, 19), 1, 19) == s[19] - '0';
}

// Two letters of either case followed by four digits, such as AB0001.
bool ValidarNVE(std::string_view nve)
{
    if (nve.size() != 6) return false;
    auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return letra(nve[0]) && letra(nve[1]) && StrIsNumber(nve.substr(2));
}

// Model 2 is accepted from layout version 4.0 on; earlier versions take model 1 alone.
bool ValidarModNF(int modelo, double versao)
{
    if (versao >= 4.0) return modelo == 1 || modelo == 2;
    return modelo == 1;
}

bool ValidarListaServicos(int codigo)
{
    for (const auto& f : kListaServicos)
        if (codigo >= f.de && codigo <= f.ate) return true;
    return false;
}

// Gives 1 for a listed code, 0 for an unlisted one whose check digit is right, and -1 for a wrong
// one. Don't test the result as a bool, because -1 would count as true and 0 as false.
int ValidarCodigoPais(int codigo)
{
    if (std::find(std::begin(kPaises), std::end(kPaises), codigo) != std::end(kPaises)) return 1;
    if (codigo < 0 || codigo > 9999) return -1;
    // Short codes are padded so that the check digit is at index 3: 132 becomes 0132, with 013 as
    // its base.
    std::string s = PoemZeros(codigo, 4);
    return TFiscCalcDigito::Modulo11(s.substr(0, 3)) == s[3] - '0' ? 0 : -1;
}

// --- city lookups -------------------------------------------------------------

std::string ObterNomeMunicipio(int codigo, std::string& xUF, std::string_view /*pasta*/,
                               bool levantarExcecao)
{
    // Cleared before anything can return, so a failed lookup doesn't leave the caller with the
    // state of an earlier city.
    xUF.clear();
    if (!ValidarCodigoUF(codigo / 100000) || codigo < 1000000) return {};
    try {
        auto cidade = TFiscIBGE::Instancia().BuscarPorCodigo(codigo);
        if (!cidade) return {};
        xUF = cidade->UF;
        return cidade->Municipio;
    } catch (const std::exception& e) {
        // Lookup failures become an empty name unless the caller asked for the exception. An
        // unknown code gives an empty name in both cases.
        if (levantarExcecao) throw EFiscDFeException(e.what());
        return {};
    }
}

// Takes the first match, and gives 0 when there is none. Pass the state where cities may share a
// name.
int ObterCodigoMunicipio(std::string_view nome, std::string_view uf, std::string_view /*pasta*/)
{
    auto cidades = TFiscIBGE::Instancia().BuscarPorNome(nome, uf, false);
    return cidades.empty() ? 0 : cidades.front().CodMunicipio;
}

// --- access key -------------------------------------------------------------

namespace {

// The forbidden 7- and 8-digit codes: one repeated digit, and the ascending
// runs of the cycle 1234567890.
bool codigoProibido(int codigo, int tamanho)
{
    // The cycle is written twice so that a run can wrap past 0. With 8 digits, d = 3 gives
    // 45678901, and d = 9 gives 01234567, which compares as 1234567. The repeated digit for d = 0
    // makes code 0 forbidden too.
    static constexpr std::string_view kCiclo = "12345678901234567890";
    for (int d = 0; d <= 9; ++d) {
        std::string repetido(static_cast<std::size_t>(tamanho), static_cast<char>('0' + d));
        if (std::stoi(repetido) == codigo) return true;
        std::string seq(kCiclo.substr(static_cast<std::size_t>(d), static_cast<std::size_t>(tamanho)));
        if (std::stoi(seq) == codigo) return true;
    }
    return false;
}

uint64_t aleatorio64()
{
    uint64_t v = 0;
    // RAND_bytes returns 1 on success only. Any other result throws, so a zero left in v is not
    // taken for a random number.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1)
        throw EFiscDFeException("Falha ao obter número aleatório");
    return v;
}

} // namespace

bool ValidarCodigoDFe(int codigo, int numero, int tamanho)
{
    // The length test also protects codigoProibido, whose std::stoi would overflow on a long row
    // of nines.
    if (tamanho != 7 && tamanho != 8) return false;
    return codigo != numero && !codigoProibido(codigo, tamanho);
}

int GerarCodigoDFe(int numero, int tamanho)
{
    if (tamanho != 7 && tamanho != 8)
        throw EFiscDFeException("Tamanho do código numérico não suportado: " + std::to_string(tamanho));
    const uint64_t limite = tamanho == 8 ? 99999999u : 9999999u;  // exclusive
    // Rejection sampling keeps the draw uniform.
    const uint64_t teto = UINT64_MAX - UINT64_MAX % limite;
    for (;;) {
        uint64_t v = aleatorio64();
        if (v >= teto) continue;
        int codigo = static_cast<int>(v % limite);
        if (ValidarCodigoDFe(codigo, numero, tamanho)) return codigo;
    }
}

// Needs exactly 43 characters that SomenteAlfanumericos leaves unchanged. On false, digito is not
// written, so look at the result before using it.
bool CalcularDVChaveAcesso(std::string_view chave43, int& digito)
{
    if (chave43.size() != 43 || SomenteAlfanumericos(chave43) != chave43) return false;
    digito = TFiscCalcDigito::Modulo11Alfanumerico(chave43, 2, 9);
    return true;
}

std::string MontarChaveAcesso(int cUF, std::string_view cnpjCpf, int serie,
                              const trandor::DateTime& dataEmissao, int numero, int tpEmis,
                              int codigo, int modelo)
{
    // Both -1 and 0 ask for a random code. Anything below -1 is the way to get eight literal
    // zeros: -2 becomes 0 after the draw has been skipped.
    if (codigo == -1) codigo = 0;
    if (codigo == 0) codigo = GerarCodigoDFe(numero, 8);
    else if (codigo < -1) codigo = 0;

    // The widths add up to the 43 characters the check digit is computed over: 2 state, 4 year and
    // month, 14 issuer, 2 model, 3 series, 9 number, 1 emission type and 8 code.
    auto zeros = [](int64_t v, std::size_t n) { return PoemZeros(Trim(std::to_string(v)), n); };
    std::string chave;
    chave += zeros(cUF, 2);
    chave += zeros(dataEmissao.date.year % 100, 2);
    chave += zeros(dataEmissao.date.month, 2);
    std::string doc = SomenteAlfanumericos(cnpjCpf);
    // A CPF has 11 digits and gets three zeros in front. ExtrairCNPJCPFChaveAcesso counts on this
    // when it reads the CPF from position 10.
    chave += doc.size() >= 14 ? doc.substr(0, 14) : std::string(14 - doc.size(), '0') + doc;
    chave += zeros(modelo, 2);
    chave += zeros(serie, 3);
    chave += zeros(numero, 9);
    chave += zeros(tpEmis, 1);
    chave += zeros(codigo, 8);
    int dv = 0;
    CalcularDVChaveAcesso(chave, dv);
    chave += static_cast<char>('0' + dv);
    return chave;
}

// Also removes a prefix of capital letters, such as the one an XML Id puts before the key. The
// loop stops at the first other character, so letters further on, in the issuer's places, survive.
std::string NormalizarChaveAcesso(std::string_view chave)
{
    std::string s = SomenteAlfanumericos(chave);
    std::size_t i = 0;
    while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') ++i;
    return s.substr(i);
}

std::string NomeDoModelo(int modelo)
{
    switch (modelo) {
    case 55: return "NF-e";
    case 57: return "CT-e";
    case 58: return "MDF-e";
    case 65: return "NFC-e";
    case 67: return "CT-e OS";
    default: return "modelo " + std::to_string(modelo);
    }
}

// Gives the reason a typed key is refused, or an empty text when it passes. The tests go from
// coarse to fine so the message names the first thing to correct: missing, length, characters,
// model, check digit. Unlike ValidarChave it removes no letter prefix and does not look into the
// state, the month or the issuer's document.
std::string ConfereChaveAcesso(std::string_view chave, std::initializer_list<int> modelos)
{
    // What was typed, without the blanks, dots and dashes a key is often written with.
    std::string s;
    for (char c : chave)
        if (c != ' ' && c != '.' && c != '-' && c != '/' && c != '\t')
            s += c;
    if (s.empty())
        return "chave de acesso não informada";
    if (s.size() != 44)
        return "a chave de acesso deve ter 44 dígitos e tem " + std::to_string(s.size());
    // Digits, but for the issuer's places, which may hold an alphanumeric CNPJ.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool digito = c >= '0' && c <= '9';
        const bool letraDoCnpj = i >= 6 && i < 20 && c >= 'A' && c <= 'Z';
        if (!digito && !letraDoCnpj)
            return "a chave de acesso tem caracteres que não são números";
    }
    // Safe to compute only after the loop above, which has shown that both places hold digits.
    const int modelo = (s[20] - '0') * 10 + (s[21] - '0');
    // "NF-e (modelo 55)", or "modelo 33" for a number no document has.
    auto documento = [](int m) {
        const std::string n = NomeDoModelo(m), numero = "modelo " + std::to_string(m);
        return n == numero ? n : n + " (" + numero + ")";
    };
    if (std::find(modelos.begin(), modelos.end(), modelo) == modelos.end()) {
        std::string esperados;
        std::size_t i = 0;
        for (int m : modelos) {
            // The last name is joined with " ou " and those before it with a comma. For models 55
            // and 65 this gives "NF-e (modelo 55) ou NFC-e (modelo 65)". With an empty list no
            // model matches, so every key is refused.
            if (i > 0)
                esperados += i + 1 == modelos.size() ? " ou " : ", ";
            esperados += documento(m);
            ++i;
        }
        return "a chave de acesso é de " + documento(modelo) + ", não de " + esperados;
    }
    int dv = 0;
    if (!CalcularDVChaveAcesso(s.substr(0, 43), dv))
        return "a chave de acesso tem caracteres que não são números";
    if (dv != s[43] - '0')
        return "o dígito verificador da chave de acesso não confere: o último dígito seria " + std::to_string(dv) +
               ", não " + std::string(1, s[43]);
    return {};
}

bool ValidarChave(std::string_view chave)
{
    // The helpers and std::stoi can throw on odd input; for a yes-or-no question that counts as an
    // invalid key.
    try {
        // Digits only, but for the issuer's places, which may hold an
        // alphanumeric CNPJ.
        std::string s = NormalizarChaveAcesso(chave);
        if (s.size() != 44) return false;
        // Indexes 6 to 17 may hold letters. Indexes 18 and 19, the CNPJ's own check digits, must
        // be numeric.
        for (std::size_t i = 0; i < s.size(); ++i)
            if ((i < 6 || i >= 18) && (s[i] < '0' || s[i] > '9')) return false;
        int dv = 0;
        if (!CalcularDVChaveAcesso(s.substr(0, 43), dv) || dv != s[43] - '0') return false;
        if (!ValidarCodigoUF(std::stoi(s.substr(0, 2)))) return false;
        if (!ValidarAAMM(s.substr(2, 4))) return false;
        // The length tells the two documents apart: the extractor returns 11 characters for a CPF
        // and 14 for a CNPJ.
        std::string doc = ExtrairCNPJCPFChaveAcesso(s);
        return doc.size() == 11 ? ValidarCPF(doc) : ValidarCNPJ(doc);
    } catch (const std::exception&) {
        return false;
    }
}

// A full key becomes eleven groups of four. TrimRight removes the space the loop adds after the
// last one.
std::string FormatarChaveAcessoGrupos(std::string_view chave)
{
    std::string s = NormalizarChaveAcesso(chave);
    std::string r;
    for (std::size_t i = 0; i < s.size(); i += 4) {
        r += s.substr(i, 4);
        r += ' ';
    }
    return TrimRight(r);
}

std::string FormatarNumeroDocumento(std::string_view numero)
{
    // Padding to nine makes the three cuts below possible: 1234 becomes 000001234 and then
    // 000.001.234.
    std::string s = PoemZeros(Trim(numero), 9);
    return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 3);
}

int ExtrairUFChaveAcesso(std::string_view chave)
{
    return paraInteiro(subtexto(NormalizarChaveAcesso(chave), 1, 2));
}

std::string ExtrairModeloChaveAcesso(std::string_view chave) { return subtexto(chave, 21, 2); }

int ExtrairSerieChaveAcesso(std::string_view chave)
{
    std::string s = NormalizarChaveAcesso(chave);
    // Model 59 has a series of nine digits where the others have three, both starting at position
    // 23.
    return paraInteiro(subtexto(s, 23, ExtrairModeloChaveAcesso(chave) == "59" ? 9 : 3));
}

int ExtrairTipoEmissaoChaveAcesso(std::string_view chave)
{
    // Model 59 has no emission type at position 35, so 0 is returned for it.
    if (ExtrairModeloChaveAcesso(chave) == "59") return 0;
    return paraInteiro(subtexto(NormalizarChaveAcesso(chave), 35, 1));
}

int ExtrairCodigoChaveAcesso(std::string_view chave)
{
    std::string modeloTxt = ExtrairModeloChaveAcesso(chave);
    // A model that isn't numeric throws here, while the neighbouring extractors fall back to 0.
    if (!StrIsNumber(modeloTxt))
        throw std::invalid_argument("'" + modeloTxt + "' não é um valor inteiro válido");
    int modelo = std::stoi(modeloTxt);
    std::string s = NormalizarChaveAcesso(chave);
    // The code ends at position 43 in each layout, just before the check digit, but its length
    // varies: 6 places from 38 for model 59, 7 from 37 for 62, 66 and 99, and 8 from 36 for the
    // rest.
    if (modelo == 59) return paraInteiro(subtexto(s, 38, 6));
    if (modelo == 62 || modelo == 66 || modelo == 99) return paraInteiro(subtexto(s, 37, 7));
    return paraInteiro(subtexto(s, 36, 8));
}

int ExtrairDigitoChaveAcesso(std::string_view chave)
{
    std::string s = NormalizarChaveAcesso(chave);
    return s.empty() ? 0 : s.back() - '0';
}

// The key has no flag for a CPF, so it is inferred from the model, series and emission type. A
// model 55 key of series 920 with normal emission yields positions 10 to 20; series 1 yields all
// 14 places from position 7.
std::string ExtrairCNPJCPFChaveAcesso(std::string_view chave)
{
    std::string s = NormalizarChaveAcesso(chave);
    int modelo = paraInteiro(ExtrairModeloChaveAcesso(chave));
    int serie = ExtrairSerieChaveAcesso(chave);
    int tpEmis = ExtrairTipoEmissaoChaveAcesso(chave);
    std::string c30 = subtexto(s, 30, 1);
    bool cpf = false;
    if (modelo == 55 || modelo == 65)
        cpf = tpEmis == 3 ? c30 == "2" : (serie >= 910 && serie <= 969);
    else if (modelo == 57)
        cpf = tpEmis == 3;
    else if (modelo == 58)
        cpf = serie >= 920 && serie <= 969;
    // A CPF is numeric, so a letter in the issuer's places overrules the choice made above.
    if (TemLetra(subtexto(s, 7, 14))) cpf = false;
    return cpf ? subtexto(s, 10, 11) : subtexto(s, 7, 14);
}

// --- digests ------------------------------------------------------------------

namespace {

// Returns the 20 raw bytes, not hexadecimal text. The callers encode them in Base64, which gives
// 28 characters.
std::string sha1(std::string_view bytes)
{
    unsigned char md[SHA_DIGEST_LENGTH];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha1(), nullptr);
    return std::string(reinterpret_cast<char*>(md), n);
}

} // namespace

std::string CalcularHashCSRT(std::string_view csrt, std::string_view chave)
{
    // The order of the parts matters to the hash: the CSRT first and the key after it. Both are
    // converted from UTF-8 before hashing, as accented letters would otherwise give different
    // bytes.
    std::string texto = Utf8ParaAnsi(std::string(csrt) + std::string(chave));
    return CodificarBase64(sha1(texto));
}

std::string CalcularHashDados(std::string_view dados, std::string_view chave)
{
    if (dados.empty()) throw EFiscDFeException("Dados não especificados");
    // The hash is taken over the key followed by the Base64 text of the data, not over the data
    // itself.
    return CodificarBase64(sha1(Utf8ParaAnsi(chave) + CodificarBase64(dados)));
}

std::string CalcularHashDados(std::istream& dados, std::string_view chave)
{
    // A stream already read to its end carries a fail state in which seekg does nothing, so the
    // state is cleared before rewinding.
    dados.clear();
    dados.seekg(0, std::ios::beg);
    std::string bytes((std::istreambuf_iterator<char>(dados)), std::istreambuf_iterator<char>());
    return CalcularHashDados(std::string_view(bytes), chave);
}

std::string CalcularHashArquivo(const std::string& caminho, std::string_view chave)
{
    if (caminho.empty()) throw EFiscDFeException("Path Arquivo não especificados");
    std::error_code ec;
    // The overload with an error code doesn't throw, so a missing path and a folder both end in
    // the same message.
    if (!std::filesystem::is_regular_file(caminho, ec))
        throw EFiscDFeException("Arquivo:  " + caminho + "não encontrado");
    auto dados = LerArquivoInteiro(caminho);
    if (!dados) throw EFiscDFeException("Arquivo:  " + caminho + "não encontrado");
    return CalcularHashDados(std::string_view(*dados), chave);
}

// --- XML helpers ----------------------------------------------------------------

bool XmlPossuiAssinatura(std::string_view xml)
{
    return LowerAscii(xml).find("<signature") != std::string::npos;
}

bool XmlDeclaraUtf8(std::string_view xml)
{
    // Looks at the first 50 characters only, where the declaration stands, so the same words
    // deeper in the document don't count.
    const std::string inicio = LowerAscii(xml.substr(0, 50));
    return inicio.find("encoding=\"utf-8\"") != std::string::npos ||
           inicio.find("encoding='utf-8'") != std::string::npos;
}

// Tells whether the bytes may be stored unchanged: they must be valid UTF-8, and the declaration
// must not say otherwise. Text without a declaration, or with one that names no encoding, passes
// because XML then defaults to UTF-8. A declared ISO-8859-1 fails even over valid UTF-8 bytes,
// since a reader would decode them by the declaration.
bool XmlGuardavelComoRecebido(std::string_view xml)
{
    if (!trandor::isValidUtf8(xml))
        return false;
    std::string_view t = xml;
    if (t.substr(0, 3) == "\xEF\xBB\xBF")
        t.remove_prefix(3);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    if (t.substr(0, 5) != "<?xml")
        return true;
    const std::string declaracao = LowerAscii(std::string(t.substr(0, t.find("?>"))));
    return declaracao.find("encoding") == std::string::npos || XmlDeclaraUtf8(t);
}

// Builds an empty signature template; digest, signature value and certificate are left blank to be
// filled in. A digest other than SHA-256 gives the SHA-1 algorithms.
std::string SignatureElement(std::string_view uri, bool addX509Data, std::string_view idSignature,
                             std::string_view idSignatureValue, TSSLDgst digest)
{
    static constexpr std::string_view kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    std::string_view metodo = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
    std::string_view resumo = "http://www.w3.org/2000/09/xmldsig#sha1";
    if (digest == TSSLDgst::dgstSHA256) {
        metodo = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
        resumo = "http://www.w3.org/2001/04/xmlenc#sha256";
    }
    std::string r;
    r += "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"";
    // Inserted right after a closing quote, so the caller passes a complete attribute with its
    // leading space. idSignatureValue below follows the same rule.
    r += idSignature;
    r += "><SignedInfo><CanonicalizationMethod Algorithm=\"";
    r += kC14N;
    r += "\" /><SignatureMethod Algorithm=\"";
    r += metodo;
    r += "\" /><Reference URI=\"";
    // An empty uri leaves URI="", which in XMLDSig refers to the whole document.
    if (!uri.empty()) { r += "#"; r += uri; }
    r += "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
         "<Transform Algorithm=\"";
    r += kC14N;
    r += "\" /></Transforms><DigestMethod Algorithm=\"";
    r += resumo;
    r += "\" /><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue";
    r += idSignatureValue;
    r += "></SignatureValue><KeyInfo>";
    if (addX509Data) r += "<X509Data><X509Certificate></X509Certificate></X509Data>";
    r += "</KeyInfo></Signature>";
    return r;
}

std::string ExtraiURI(std::string_view xml, std::string_view docElement, std::string_view idAttr)
{
    if (idAttr.empty()) idAttr = "Id";
    std::size_t ini = 0;
    if (!docElement.empty()) {
        ini = xml.find("<" + std::string(docElement));
        if (ini == std::string_view::npos) return {};
    }
    // Takes the first match at or after docElement, which needn't be in that element's own tag. No
    // match gives an empty text, whereas an attribute without its double quotes throws.
    std::size_t p = xml.find(std::string(idAttr) + "=", ini);
    if (p == std::string_view::npos) return {};
    std::size_t a = xml.find('"', p + 2);
    if (a == std::string_view::npos) throw EFiscDFeException("Não encontrei inicio do URI: aspas inicial");
    std::size_t b = xml.find('"', a + 1);
    if (b == std::string_view::npos) throw EFiscDFeException("Não encontrei inicio do URI: aspas final");
    return std::string(xml.substr(a + 1, b - a - 1));
}

std::string ExtrairDFeXML(std::string_view xml, std::string_view grupo, std::string_view nameSpace)
{
    std::string declaracao;
    std::size_t d1 = xml.find("<?");
    if (d1 != std::string_view::npos) {
        std::size_t d2 = xml.find("?>", d1);
        if (d2 != std::string_view::npos) declaracao = std::string(xml.substr(d1, d2 + 2 - d1));
    }
    const std::string g(grupo);
    const std::string fim = "</" + g + ">";
    // The group already declares its namespace: take it as written.
    std::size_t p = xml.find("<" + g + " xmlns");
    if (p != std::string_view::npos) {
        std::size_t q = xml.find(fim, p);
        if (q == std::string_view::npos) return {};
        return declaracao + std::string(xml.substr(p, q + fim.size() - p));
    }
    // Otherwise the inner content of the first element named so (any prefix,
    // letter case ignored), wrapped in a start tag that carries the namespace.
    std::string baixo = LowerAscii(xml);
    std::string gb = LowerAscii(g);
    // The name must end here, so that a search for infNFe doesn't stop at infNFeSupl.
    auto nomeTerminado = [&](std::size_t pos) {
        return pos < baixo.size() && (baixo[pos] == '>' || baixo[pos] == ' ' || baixo[pos] == '/' ||
                                      baixo[pos] == '\t' || baixo[pos] == '\r' || baixo[pos] == '\n');
    };
    std::size_t abre = std::string::npos, fimAbertura = std::string::npos;
    std::string prefixo;
    for (std::size_t i = baixo.find('<'); i != std::string::npos; i = baixo.find('<', i + 1)) {
        std::size_t n = i + 1;
        if (n < baixo.size() && (baixo[n] == '/' || baixo[n] == '?' || baixo[n] == '!')) continue;
        std::size_t fimNome = n;
        while (fimNome < baixo.size() && !nomeTerminado(fimNome)) ++fimNome;
        std::string nome = baixo.substr(n, fimNome - n);
        std::size_t dois = nome.find(':');
        std::string local = dois == std::string::npos ? nome : nome.substr(dois + 1);
        if (local == gb) {
            abre = i;
            // Keeps the colon, so the closing tag can be sought with the same prefix. With group
            // NFe, an element ns2:NFe is closed by ns2:NFe and comes out as a plain NFe with
            // nameSpace; other attributes of its start tag are not carried over.
            prefixo = dois == std::string::npos ? "" : nome.substr(0, dois + 1);
            fimAbertura = baixo.find('>', fimNome);
            break;
        }
    }
    if (abre == std::string::npos || fimAbertura == std::string::npos) return {};
    std::size_t fecha = baixo.find("</" + prefixo + gb + ">", fimAbertura);
    if (fecha == std::string::npos) return {};
    std::string interno(xml.substr(fimAbertura + 1, fecha - fimAbertura - 1));
    return declaracao + "<" + g + " xmlns=\"" + std::string(nameSpace) + "\">" + interno + fim;
}

// Keeping only the digits of the ISO date and time leaves no colon or dash in the file name.
std::string PrefixoArquivoAgora() { return OnlyNumber(trandor::DateTime::now().formatIso()); }

bool PastaDentroDe(const std::string& pasta, const std::string& raiz) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made absolute and cleared of dot-dot parts and links before comparing. The
    // comparison goes part by part, not by text, so /dados/ab is not taken to be inside /dados/a;
    // the root itself counts as inside.
    const fs::path p = fs::weakly_canonical(fs::absolute(pasta, ec), ec);
    const fs::path r = fs::weakly_canonical(fs::absolute(raiz, ec), ec);
    auto ip = p.begin();
    for (auto ir = r.begin(); ir != r.end(); ++ir, ++ip) {
        if (ir->empty())
            continue;
        if (ip == p.end() || *ip != *ir)
            return false;
    }
    return true;
}

std::string VersaoDaRaiz(const std::string& xml) {
    std::size_t p = 0;
    // Steps over the XML declaration, comments and a DOCTYPE, which start with <? or <!, to reach
    // the first real element.
    while ((p = xml.find('<', p)) != std::string::npos && (xml.compare(p, 2, "<?") == 0 || xml.compare(p, 2, "<!") == 0))
        ++p;
    if (p == std::string::npos)
        return {};
    const std::size_t fim = xml.find('>', p);
    const std::string raiz = xml.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
    for (const char aspa : {'"', '\''}) {
        // The leading space keeps a longer attribute name ending in versao from matching. Only the
        // root's start tag is searched, so a versao on an inner element is not returned in its
        // place.
        const std::string marca = std::string(" versao=") + aspa;
        if (const auto a = raiz.find(marca); a != std::string::npos) {
            const auto b = raiz.find(aspa, a + marca.size());
            return b == std::string::npos ? std::string() : raiz.substr(a + marca.size(), b - a - marca.size());
        }
    }
    return {};
}

} // namespace fisc
