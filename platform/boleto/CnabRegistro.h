// Fixed-width records of the bank files (CNAB 240 and 400): a record is a
// table of fields, each a range of positions, a kind (numeric or text) and
// the name of the value it carries. The same table writes a line and reads it.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace trandor::boleto {

enum class TipoCampo { N, A };

// One field: positions `ini`..`fim` (1-based, inclusive), its kind and its value:
// a name looked up in the record's values, "'TEXT" for a fixed text, or ""
// for filler (zeros when numeric, blanks when text).
struct Campo {
    int ini;
    int fim;
    TipoCampo tipo;
    std::string_view valor;
};

using Valores = std::map<std::string, std::string, std::less<>>;

class LayoutRegistro {
public:
    LayoutRegistro() = default;
    LayoutRegistro(int tamanho, std::vector<Campo> campos);

    // The same record with some fields replaced by the bank's own; the fields of
    // the base that overlap any replacement go away.
    LayoutRegistro Substitui(std::vector<Campo> novos) const;

    int Tamanho() const { return tamanho_; }
    const std::vector<Campo>& Campos() const { return campos_; }

    // Throws std::logic_error unless the fields cover 1..Tamanho once, in order.
    void Verifica() const;

    // The line for these values. Numbers are right-aligned with zeros and must
    // fit (a number that does not fit is an error, never cut); texts are upper
    // case without accents, left-aligned with blanks and cut at the field's end.
    std::string Escreve(const Valores& valores) const;

    // The value of each named field of a line (texts without trailing blanks).
    Valores Le(std::string_view linha) const;

private:
    int tamanho_ = 0;
    std::vector<Campo> campos_;
};

// Text as the banks take it: ASCII upper case, no accents, nothing below a blank.
std::string TextoCnab(std::string_view texto);

} // namespace trandor::boleto
