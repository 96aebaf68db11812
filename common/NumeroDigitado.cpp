#include "common/NumeroDigitado.h"

#include <algorithm>
#include <cstdint>

namespace trandor {

std::string TNumeroDigitado::FormaPonto() const
{
    std::string r = negativo ? "-" : "";
    r += inteiros.empty() ? std::string("0") : inteiros;
    if (!decimais.empty()) r += "." + decimais;
    return r;
}

std::optional<TNumeroDigitado> LeNumeroDigitado(std::string_view Texto)
{
    std::string s;
    for (char c : Texto)
        if (c != ' ' && c != '\t') s += c;
    // a non-breaking space pasted from a spreadsheet or a web page
    for (size_t p; (p = s.find("\xC2\xA0")) != std::string::npos;) s.erase(p, 2);
    TNumeroDigitado n;
    std::string_view t = s;
    auto sinal = [&] {
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
            if (n.negativo) return false;
            n.negativo = t.front() == '-';
            t.remove_prefix(1);
        }
        return true;
    };
    if (!sinal()) return std::nullopt;
    if (t.size() >= 2 && (t[0] == 'R' || t[0] == 'r') && t[1] == '$') {
        t.remove_prefix(2);
        if (!sinal()) return std::nullopt;
    }
    if (!t.empty() && t.back() == '%') t.remove_suffix(1);
    char anterior = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            (n.virgula ? n.decimais : n.inteiros) += c;
        } else if (c == '.') {
            // a thousands mark: only between digits of the whole part
            if (n.virgula || n.inteiros.empty() || anterior == '.') return std::nullopt;
        } else if (c == ',') {
            if (n.virgula || anterior == '.') return std::nullopt;
            n.virgula = true;
        } else {
            return std::nullopt;
        }
        anterior = c;
    }
    n.pontoNoFim = anterior == '.';
    return n;
}

std::optional<Currency> ValorDigitado(std::string_view Texto)
{
    auto n = LeNumeroDigitado(Texto);
    if (!n || n->Vazio()) return std::nullopt;
    return Currency::parseDot(n->FormaPonto());
}

namespace {

int64_t potencia10(int n)
{
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

} // namespace

std::optional<Currency> ValorDigitadoComCasas(std::string_view Texto, int Casas)
{
    auto n = LeNumeroDigitado(Texto);
    if (!n || n->Vazio()) return std::nullopt;
    Casas = std::clamp(Casas, 0, 4);
    std::string inteiros = n->inteiros;
    inteiros.erase(0, std::min(inteiros.find_first_not_of('0'), inteiros.size()));
    // 18 digits at most before the decimals: beyond that no Currency holds it
    if (inteiros.size() > 14) return std::nullopt;
    int64_t bruto = 0;
    for (char c : inteiros) bruto = bruto * 10 + (c - '0');
    for (int i = 0; i < Casas; ++i)
        bruto = bruto * 10 + (i < static_cast<int>(n->decimais.size()) ? n->decimais[static_cast<size_t>(i)] - '0' : 0);
    if (static_cast<int>(n->decimais.size()) > Casas && n->decimais[static_cast<size_t>(Casas)] >= '5') ++bruto;
    bruto *= potencia10(4 - Casas);
    if (bruto > INT64_MAX / 2) return std::nullopt;
    return Currency::fromRaw(n->negativo ? -bruto : bruto);
}

std::optional<std::string> TextoDigitadoComCasas(std::string_view Texto, int Casas)
{
    auto n = LeNumeroDigitado(Texto);
    if (!n || n->Vazio()) return std::nullopt;
    Casas = std::max(Casas, 0);
    std::string digitos = n->inteiros.empty() ? std::string("0") : n->inteiros;
    std::string decimais = n->decimais.substr(0, std::min(n->decimais.size(), static_cast<size_t>(Casas)));
    decimais.resize(static_cast<size_t>(Casas), '0');
    digitos += decimais;
    if (static_cast<int>(n->decimais.size()) > Casas && n->decimais[static_cast<size_t>(Casas)] >= '5') {
        // one more in the last place kept, carried to the left
        int i = static_cast<int>(digitos.size()) - 1;
        for (; i >= 0 && digitos[static_cast<size_t>(i)] == '9'; --i) digitos[static_cast<size_t>(i)] = '0';
        if (i < 0) digitos.insert(digitos.begin(), '1');
        else ++digitos[static_cast<size_t>(i)];
    }
    std::string inteiros = digitos.substr(0, digitos.size() - static_cast<size_t>(Casas));
    inteiros.erase(0, std::min(inteiros.find_first_not_of('0'), inteiros.size() - 1));
    std::string r = inteiros;
    if (Casas > 0) r += "." + digitos.substr(digitos.size() - static_cast<size_t>(Casas));
    if (n->negativo && r.find_first_not_of("0.") != std::string::npos) r.insert(r.begin(), '-');
    return r;
}

Currency ArredondaCasas(Currency Valor, int Casas)
{
    Casas = std::clamp(Casas, 0, 4);
    const int64_t passo = potencia10(4 - Casas);
    const int64_t raw = Valor.raw();
    const int64_t mag = raw < 0 ? -raw : raw;
    int64_t cut = mag - mag % passo;
    if (passo > 1 && (mag % passo) * 2 >= passo) cut += passo;
    return Currency::fromRaw(raw < 0 ? -cut : cut);
}

} // namespace trandor
