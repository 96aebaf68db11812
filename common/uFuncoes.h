// Common routines of the programs that need no screen: cleaning and filling
// of texts, money rounding, hour arithmetic on "hh:mm:ss" texts, filter-text
// building, lists of keys and imported events, and file routines.
// The routines over in-memory tables and grids live with those.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "common/uQuorvelTipos.h"

namespace trandor {

// ---- texts (lengths and positions count characters, not bytes)

// Without any of ( ) , - . / ; \ _ |
std::string RetiraMascara(std::string_view Texto);
// Only the digits 0-9, in order.
std::string SoNumeros(std::string_view Texto);
// Without the space character.
std::string RetiraEspacos(std::string_view Texto);
// The text without blanks, tabs and line breaks at either end.
std::string AparaTexto(std::string_view Texto);
// N copies of the character C (empty for N <= 0).
std::string RepeteCaractere(char C, int N);
std::string RepeteCaractere(std::string_view C, int N);
// `Preenchimento` written (Tamanho - length of Texto) times, then Texto; never cut.
std::string PreencheEsquerda(std::string_view Preenchimento, std::string_view Texto, int Tamanho);
// Accented letters of Portuguese and a few marks replaced by plain letters, "E" or a blank.
std::string RetiraAcentos(std::string_view Texto);
// Converte / Desconverte of the helper library; an empty text when they fail.
std::string ConverteTexto(std::string_view Texto);
std::string DesconverteTexto(std::string_view Texto);
bool BoolDeByte(uint8_t B);
bool BoolDeWord(uint16_t W);
// The program's version text: major + "." + minor + release, each part its last digit ("1.32").
std::string VersaoExe();
std::string VersaoExe(int major, int minor, int release);

// ---- numbers

// Two decimals, by the third decimal digit (5 or more rounds up; the fourth is ignored).
// A negative value is rounded the same way on its magnitude.
Currency ArredondaMoeda(Currency Valor);

// ---- hours and dates ("DD/MM/YYYY", "hh:mm:ss")

// Date and time joined; a blank or invalid date is today, a blank, invalid
// or midnight time is the current time.
DateTime StrToDataHora(std::string_view Data, std::string_view Hora);
// Whole seconds between the two date-times as "hh:mm:ss" (hours may pass 99);
// empty when one cannot be read.
std::string DiferencaHoras(std::string_view Data1, std::string_view Hora1, std::string_view Data2,
                           std::string_view Hora2);
// Sum of two "h:m:s" texts (blank = "00:00:00"); "00:00:00" when one cannot be read.
std::string SomaHoras(std::string_view Hora1, std::string_view Hora2);
// The whole number before the first ":" (or of the whole text); 0 when not a number.
int HorasDoTexto(std::string_view Texto);
// The text after its first ":"; unchanged without ":".
std::string RetiraAteDoisPontos(std::string_view Texto);

// ---- filter texts

// A text literal of a filter expression: between single quotes, quotes doubled.
std::string QuotedStr(std::string_view Texto);
void ColocaParenteses(std::string& Expressao, bool Balanceado);
void AdicionaFiltro(std::string& Filtro, std::string_view Condicao, std::string_view Operador, bool Parenteses);

// ---- lists

void AdicionaInteiro(TResultArray& Lista, int Valor, bool Limpar);
void AdicionaXmlEveImp(std::vector<TXmlEveImp>& Lista, std::string_view ID, std::string_view XML);
int IndiceXmlEveImp(const std::vector<TXmlEveImp>& Lista, std::string_view ID);

// ---- JSON and files

// [ "65, 66, 67", size, "name" ]: the file's bytes as decimal numbers, its size and its name.
// Throws std::runtime_error when the file cannot be read.
nlohmann::json ArquivoParaJSON(const std::filesystem::path& Arquivo);
// The same shape for bytes held in memory, sent under the given name.
nlohmann::json BytesParaJSON(const std::string& bytes, const std::string& nome);

// Raised by RetornoResultInteiro for a JSON value that is not an object.
struct EInvalidCast : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// First element of the array under "result" as an integer; 0 otherwise.
int RetornoResultInteiro(std::string_view Texto);

// Error boxes of the file routines go through this hook (the client sets its
// error box; without one, stderr).
void SetMensagemErroHandler(std::function<void(const std::string& texto)> handler);
void CriaDiretorio(const std::filesystem::path& Caminho);
void ExcluiArquivo(const std::filesystem::path& Arquivo);

} // namespace trandor
