// Small ciphers of the fiscal settings: the repeating-key scramble that keeps
// a password out of plain sight in memory, and the AES-256-GCM envelope
// (key from PBKDF2) under which secrets are written to INI files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fisc {

// XOR of the text with the key repeated; applying it twice gives the text back.
std::string EmbaralharTexto(const std::string& texto, const std::string& chave);
// A fresh random key for EmbaralharTexto.
std::string NovaChaveEmbaralhamento();

// Base64 of salt(16) | nonce(12) | AES-256-GCM(texto) | tag(16); the key is
// PBKDF2-HMAC-SHA256 of the pass phrase and the salt, 100000 rounds.
std::string CifrarTextoIni(const std::string& texto, const std::string& fraseChave);
// The text back; nullopt when the value is damaged or the pass phrase differs.
std::optional<std::string> DecifrarTextoIni(const std::string& base64, const std::string& fraseChave);

std::string CodificarBase64(std::string_view dados);
// Decodes Base64 (blanks and line breaks ignored); nullopt when not Base64.
std::optional<std::string> DecodificarBase64(std::string_view texto);

} // namespace fisc
