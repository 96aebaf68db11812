#include "common/NumeroDigitado.h"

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

} // namespace trandor
