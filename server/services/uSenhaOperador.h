// The operators' passwords as the server keeps them: a salted PBKDF2-HMAC-
// SHA256 hash of the password the operator types, in one text
// ("pbkdf2-sha256$<iterations>$<salt>$<hash>", Base64 parts). The password
// itself is never stored, answered or logged.
#pragma once
#include <string>
#include <string_view>

namespace trandor::server {

// The password as it is compared: without leading and trailing blanks and
// control characters.
std::string LimpaSenha(std::string_view senha);

// A new hash (new salt) of the cleaned password.
std::string GeraHashSenha(std::string_view senha);

// True when `armazenada` is a hash made by GeraHashSenha.
bool EhHashSenha(std::string_view armazenada);

// Checks the cleaned password against a stored hash, in constant time. A
// stored value that is not a hash (a database from before the hashes) is
// compared as the cleaned password itself.
bool ConfereSenha(std::string_view senha, std::string_view armazenada);

} // namespace trandor::server
