/*
 * Turns a map of named values into a fixed-width bank line and back, driven by a table of fields.
 * The constructor puts the table in position order, and Verifica relies on that order when it
 * walks the fields looking for gaps and overlaps. Escreve fills a blank line field by field,
 * passing texts through TextoCnab, while Le cuts the named fields out of a line.
 */
#include "platform/boleto/CnabRegistro.h"

#include <algorithm>
#include <stdexcept>

#include "common/uFuncoes.h"

namespace trandor::boleto {

LayoutRegistro::LayoutRegistro(int tamanho, std::vector<Campo> campos) : tamanho_(tamanho), campos_(std::move(campos)) {
    std::sort(campos_.begin(), campos_.end(), [](const Campo& a, const Campo& b) { return a.ini < b.ini; });
}

LayoutRegistro LayoutRegistro::Substitui(std::vector<Campo> novos) const {
    std::vector<Campo> campos;
    for (const Campo& c : campos_) {
        // A base field that overlaps a replacement is dropped whole, so novos must cover all of
        // its positions: replacing 10..20 with only 15..20 leaves 10..14 without a field, and
        // Verifica then throws.
        bool sobreposto = std::any_of(novos.begin(), novos.end(),
                                      [&](const Campo& n) { return n.ini <= c.fim && c.ini <= n.fim; });
        if (!sobreposto) campos.push_back(c);
    }
    campos.insert(campos.end(), novos.begin(), novos.end());
    return LayoutRegistro(tamanho_, std::move(campos));
}

void LayoutRegistro::Verifica() const {
    int proxima = 1;
    for (const Campo& c : campos_) {
        // proxima is the next free position: after a field 1..3 it is 4, so a field starting at 5
        // is a gap and one starting at 3 an overlap.
        if (c.ini != proxima || c.fim < c.ini)
            throw std::logic_error("Registro CNAB com campos fora de ordem na posição " + std::to_string(c.ini));
        proxima = c.fim + 1;
    }
    if (proxima != tamanho_ + 1)
        throw std::logic_error("Registro CNAB de " + std::to_string(proxima - 1) + " posições em vez de " +
                               std::to_string(tamanho_));
}

std::string TextoCnab(std::string_view texto) {
    // Accented letters become plain ones; the ASCII marks stay as they are.
    std::string limpo;
    for (size_t i = 0; i < texto.size();) {
        size_t j = i;
        while (j < texto.size() && static_cast<unsigned char>(texto[j]) >= 0x80) ++j;
        // The whole run of non-ASCII bytes goes to RetiraAcentos at once, so a multi-byte letter
        // is never split.
        if (j > i) {
            limpo += RetiraAcentos(texto.substr(i, j - i));
            i = j;
        } else {
            limpo += texto[i++];
        }
    }
    std::string r;
    r.reserve(limpo.size());
    for (unsigned char ch : limpo) {
        if (ch < 0x20 || ch > 0x7E) r += ' ';
        else r += static_cast<char>(std::toupper(ch));
    }
    return r;
}

std::string LayoutRegistro::Escreve(const Valores& valores) const {
    std::string linha(static_cast<size_t>(tamanho_), ' ');
    for (const Campo& c : campos_) {
        const size_t tam = static_cast<size_t>(c.fim - c.ini + 1);
        std::string v;
        if (c.valor.starts_with('\'')) {
            v = std::string(c.valor.substr(1));
        } else if (!c.valor.empty()) {
            auto it = valores.find(c.valor);
            // A name missing from valores is not an error: the field is written as filler.
            if (it != valores.end()) v = it->second;
        }
        std::string campo;
        if (c.tipo == TipoCampo::N) {
            for (char ch : v)
                if (ch < '0' || ch > '9')
                    throw std::invalid_argument("Valor não numérico no campo " + std::string(c.valor) + ": " + v);
            if (v.size() > tam)
                throw std::invalid_argument("Valor maior que o campo " + std::string(c.valor) + " (" +
                                            std::to_string(tam) + " posições): " + v);
            campo = std::string(tam - v.size(), '0') + v;
        } else {
            // Cleaning comes before the cut because TextoCnab leaves only ASCII, so one byte is
            // one position when resize counts.
            campo = TextoCnab(v);
            if (campo.size() > tam) campo.resize(tam);
            campo.append(tam - campo.size(), ' ');
        }
        linha.replace(static_cast<size_t>(c.ini - 1), tam, campo);
    }
    return linha;
}

Valores LayoutRegistro::Le(std::string_view linha) const {
    Valores r;
    for (const Campo& c : campos_) {
        if (c.valor.empty() || c.valor.starts_with('\'')) continue;
        const size_t ini = static_cast<size_t>(c.ini - 1);
        // A field that starts past the end of a short line reads as empty; without the test substr
        // could throw.
        std::string v = ini < linha.size() ? std::string(linha.substr(ini, static_cast<size_t>(c.fim - c.ini + 1))) : "";
        while (!v.empty() && v.back() == ' ') v.pop_back();
        r[std::string(c.valor)] = v;
    }
    return r;
}

} // namespace trandor::boleto
