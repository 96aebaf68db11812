// Free functions shared by the XML writer, the XML reader and the
// distribution request: the filter that turns a field value into XML element
// text, the reverse decoding of element and attribute text, and the checks
// of a 44-digit access key and of its parts. Pure; positions are 1-based.
#pragma once
#include <string>
#include <string_view>

namespace fisc {

// Element text from a field value: accents removed (optional), through the
// ANSI code page, the five XML special characters escaped, runs of blanks
// collapsed (optional), line breaks normalised to quebraLinha (optional),
// trimmed.
std::string LimparTextoXml(bool retirarEspacos, std::string_view texto, bool retirarAcentos = true,
                           std::string_view quebraLinha = {}, bool trocarQuebra = true);

// Element or attribute text back to plain text: a CDATA section is unwrapped
// (nothing inside decoded); otherwise the five entities and the character
// references are replaced: a hexadecimal one of two digits as a byte of the
// ANSI code page, the others ("&#xA;", "&#10;": a line break) as the
// character of that number. Trimmed.
std::string DecodificarTextoXml(std::string_view texto);

// The decimal text of the value, zero-filled on the left, its rightmost
// `tamanho` characters (12345 at 3 gives "345").
std::string InteiroComZeros(long long valor, int tamanho);

// Check digit of a key's first 43 digits (the text is reduced to digits;
// false unless exactly 43 remain).
bool DigitoChaveAcesso(std::string_view texto, int& digito);
bool ChaveAcessoValida(std::string_view chave);
bool AnoMesValido(std::string_view texto);
bool CodigoUFValido(int codigo);
bool CNPJValido(std::string_view documento);
bool CPFValido(std::string_view documento);
bool TextoNumerico(std::string_view texto);
// Substring search from a 1-based start; 0 when absent or the start is past
// the last possible match.
int PosicaoDesde(std::string_view subTexto, std::string_view texto, int inicio);

// Parts of a key (reduced to its digits first).
int ModeloDaChave(std::string_view chave);
int SerieDaChave(std::string_view chave);
int TipoEmissaoDaChave(std::string_view chave);
std::string DocumentoDaChave(std::string_view chave);

} // namespace fisc
