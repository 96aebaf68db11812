// The message a screen shows when the database refuses a write for the
// user's data (a code already in use, a text longer than its field, a
// required value missing, a reference to a row that does not exist or a row
// others still refer to). The field is named in words: its caption from the
// register's declaration when there is one, else a readable form of the
// column ("DESCRICAO" → "Descrição"). The engine's own text is never part of
// it; callers log that.
#pragma once
#include "platform/firebird/FirebirdError.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace trandor::server {

// Captions of a register's columns, by column name.
using LegendasCampos = std::map<std::string, std::string, std::less<>>;

// The field's name as the user knows it.
std::string NomeCampo(std::string_view coluna, const LegendasCampos* legendas = nullptr);

// The message for a refusal of the user's data; nullopt for any other failure.
std::optional<std::string> MensagemRecusa(const platform::firebird::FirebirdError& erro,
                                          const LegendasCampos* legendas = nullptr);

// The message for a failure of the database engine or its files (a full
// disk, an I/O error, a lost connection, the engine stopped); nullopt for a
// failure of the statement. Neither the file's path nor the engine's text is
// part of it.
std::optional<std::string> MensagemFalhaMotor(platform::firebird::EngineFault falha);

// `texto` with every occurrence of the database's path (or its file name)
// replaced by "banco de dados".
std::string SemCaminhoDoBanco(std::string texto, const std::string& banco);

// The characters of a UTF-8 text (a column's length counts them, not bytes).
size_t CaracteresUtf8(std::string_view s);

} // namespace trandor::server
