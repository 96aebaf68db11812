// The document validator of the fiscal engines (CNPJ, CPF, state
// registration per state, GTIN and its GS1 prefix) and the modulo-11 check
// digit calculator the layouts' codes use. Pure functions, thread-safe.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace fisc {

// The characters of a typed CNPJ, CPF or access key without its punctuation:
// digits and letters (upper-cased), nothing else.
std::string SomenteAlfanumericos(std::string_view s);
// True when the text, without punctuation, holds a letter: an alphanumeric
// CNPJ (or a key that carries one), never a CPF.
bool TemLetra(std::string_view s);
// A typed CNPJ or CPF without its punctuation: its digits, and its letters
// too (upper-cased) when it is an alphanumeric CNPJ.
std::string DocumentoSemPontuacao(std::string_view s);

enum class TFiscValTipoDocto { docCNPJ, docCPF, docInscEst, docGTIN, docPrefixoGTIN };

class TFiscValidador {
public:
    // Checks a document of the given kind and returns the error text; the empty
    // text means valid. An empty document is an error. `complemento` is the
    // state abbreviation for docInscEst. The punctuation ". - / " of printed
    // numbers is ignored; any other non-digit makes the number invalid (the
    // IE of a São Paulo rural producer keeps its leading 'P'; "ISENTO" is a
    // valid IE of any state).
    static std::string Validar(TFiscValTipoDocto tipo, std::string_view documento,
                               std::string_view complemento = {});

    // A CNPJ of 14 digits, or an alphanumeric one (12 letters or digits and
    // 2 check digits, each character valued at its code minus 48).
    static std::string ValidarCNPJ(std::string_view documento);
    static std::string ValidarCPF(std::string_view documento);
    static std::string ValidarIE(std::string_view ie, std::string_view uf);
    static std::string ValidarGTIN(std::string_view gtin);
    static std::string ValidarPrefixoGTIN(std::string_view gtin);
};

// Modulo-11 check digits.
class TFiscCalcDigito {
public:
    // Digits weighted from the rightmost one with pesoInicial, pesoInicial+1, …
    // pesoFinal, then again from pesoInicial; r = sum mod 11; the digit is 0
    // when r is 0 or 1, otherwise 11 − r. Non-digits in `numeros` are skipped.
    static int Modulo11(std::string_view numeros, int pesoInicial = 2, int pesoFinal = 9);
    // The same over digits and upper-case letters, each valued at its
    // character code minus 48 ('0' = 0, 'A' = 17): the rule of the
    // alphanumeric CNPJ and of the access keys that carry one. Other
    // characters are skipped.
    static int Modulo11Alfanumerico(std::string_view texto, int pesoInicial = 2, int pesoFinal = 9);
    // Sum of the digits multiplied by the given weights, left to right.
    static int SomaPonderada(std::string_view digitos, std::initializer_list<int> pesos);
    // Modulo 10: weights 1, 2, 1, 2 … from the leftmost digit, the digits of
    // each product added up; the digit is what completes the next ten.
    static int Modulo10(std::string_view digitos);
};

} // namespace fisc
