// Windows-1252 <-> UTF-8. Text is UTF-8 everywhere inside the programs; the
// few file formats that are 8-bit (accounting export, bank files, some
// hashes, settings files written on Windows) go through these two calls.
#pragma once
#include <string>
#include <string_view>

namespace trandor {

// Every byte maps to one code point; the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
std::string cp1252ToUtf8(std::string_view text);

// Characters that Windows-1252 cannot hold (and bytes that are not valid
// UTF-8) become `replacement`.
std::string utf8ToCp1252(std::string_view text, char replacement = '?');

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

// Decodes one code point at `pos` and advances it; an invalid sequence gives
// U+FFFD and advances one byte.
char32_t decodeUtf8(std::string_view text, size_t& pos);
void appendUtf8(std::string& out, char32_t cp);

} // namespace trandor
