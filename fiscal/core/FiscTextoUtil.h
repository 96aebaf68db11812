// Text helpers of the fiscal engines: digits-only, zero padding, trimming,
// character counting over UTF-8, Windows-1252 round trips and accent removal.
// Texts are UTF-8 inside the program; the code-page steps exist because the
// published layouts and digests are defined over the Windows ANSI code page.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fisc {

// Only the characters 0-9 of the text.
std::string OnlyNumber(std::string_view s);
// Left-pads with '0' to `tamanho` characters; a longer text is cut to its
// leftmost `tamanho` characters.
std::string PoemZeros(std::string_view s, std::size_t tamanho);
std::string PoemZeros(int64_t valor, std::size_t tamanho);
// Trims blanks and control characters (bytes <= 0x20) on both ends.
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
// ASCII upper/lower case (byte positions are kept).
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);
bool StrIsNumber(std::string_view s);  // non-empty, digits 0-9 only
// Number of characters (code points) of a UTF-8 text.
std::size_t ComprimentoTexto(std::string_view s);
// Every occurrence of `de` replaced by `para`.
std::string SubstituirTodos(std::string s, std::string_view de, std::string_view para);

// UTF-8 → Windows-1252 bytes (characters the code page cannot hold become '?'),
// and back.
std::string Utf8ParaAnsi(std::string_view utf8);
std::string AnsiParaUtf8(std::string_view ansi);
// The UTF-8 text through the ANSI code page and back.
std::string NormalizarAnsi(std::string_view utf8);

// Removes accents: the text taken in Windows-1252; every accented Latin
// letter becomes its base letter (case kept; ç → c, ñ → n); every character
// outside printable ASCII other than backspace, LF and CR becomes a blank.
std::string TiraAcentos(std::string_view utf8);

// The text after the first `ini` up to the first `fim` after it (to the end
// when `fim` is absent); empty when `ini` is absent.
std::string TextoEntre(std::string_view texto, std::string_view ini, std::string_view fim);
// A text from outside (the authority's answers, a user's field) as XML text
// or attribute value: the five special characters escaped, nothing else
// changed; with `quebrasComoReferencias` the line breaks and tabs go as
// character references too, so they come back as they were once parsed (a
// parser turns a bare CR LF into LF).
std::string EscaparTextoXml(std::string_view texto, bool quebrasComoReferencias = false);

// The whole content of a file, byte for byte; nullopt when it cannot be opened.
std::optional<std::string> LerArquivoInteiro(const std::filesystem::path& arquivo);
// The whole content of a named regular file into texto; false (texto
// untouched) for an empty name or when no such file exists.
bool LerArquivoExistente(const std::string& caminho, std::string& texto);

} // namespace fisc
