// The maker's helper routines that both programs call: error reporting
// (`TrataErro`), number reading (`StrToFloatDef`), fixed-width fields
// (`AlignText`) and the reversible text encoding of remembered values
// (`Converte` / `Desconverte`).
//
// `TrataErro` hands the message and the exception's text to a handler that
// each program sets once at start (the client: its error dialog; the server:
// its log). Without a handler the report goes to stderr. It never throws.
//
// `Converte` is an encoding, not encryption: it keeps a stored value from
// being read at a glance and gives printable text without line breaks, but
// anyone with this code reads it back.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "common/Currency.h"

namespace trandor {

// Receives the message and the exception's text (empty when none was given).
using TrataErroHandler = std::function<void(const std::string& mensagem, const std::string& detalhe)>;

// Installs the program's handler (an empty function restores the default).
void SetTrataErroHandler(TrataErroHandler handler);

// Marks an exception (a std::exception as well) that tells of an expected
// outage: the server or an outside service out of reach. Its what() is the
// whole message for the user, saying what happened and what to do.
// TrataErro hands such an exception to the outage handler, with that text
// alone, instead of the error report (with no outage handler it is reported
// as any other).
class TIndisponivel {
public:
    virtual ~TIndisponivel() = default;
};
using AvisoIndisponivelHandler = std::function<void(const std::string& texto)>;
void SetAvisoIndisponivelHandler(AvisoIndisponivelHandler handler);

void TrataErro(std::string_view mensagem);
void TrataErro(std::string_view mensagem, const std::exception& e);
// For `catch (...)`: TrataErro("…", std::current_exception()).
void TrataErro(std::string_view mensagem, std::exception_ptr e);

// The text of an exception object ("Exceção desconhecida" for a non-standard one).
std::string TextoDaExcecao(std::exception_ptr e);

// The number written in the text, "1.234,56", "1234,56" or "1234.56" (blanks
// around ignored), as Currency; `padrao` when the text is not a number.
Currency StrToFloatDef(std::string_view texto, double padrao = 0);

// The text filled up to `largura` characters with `preenchimento` (a blank
// when empty): side "L" fills after the text, "R" before it. A text longer
// than the width is cut to its first `largura` characters, so a fixed-width
// record never grows.
std::string AlignText(std::string_view texto, int largura, std::string_view preenchimento, std::string_view lado);

// Encodes the first `tamanho` characters of the text (all of it when
// `tamanho` is negative or larger than the text).
std::string Converte(std::string_view texto, int tamanho = -1);
// Decodes what Converte made; throws std::invalid_argument for a text that
// Converte could not have made.
std::string Desconverte(std::string_view texto, int tamanho = -1);

} // namespace trandor
