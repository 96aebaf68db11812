// The schema validator's refusal of a document said to the clerk: each
// element the validator names ("/CTe/infCte/rem/xNome: Element ... has a
// length of '0' ...") becomes the field of the edit screen it is typed in,
// with its tab and group ("Dados › Remetente: Nome não informado."), in
// Portuguese. The writer's alerts and the validator's English texts stay in
// the document's own error text, for the log.
#pragma once
#include <cstddef>
#include <string>

namespace trandor::client {

enum class TTelaDocumento { CTe, CTeOS, MDFe };

// The user's text for the validation failure `mensagens` (ErroValidacaoCompleto)
// of a document of the screen `tela` ("CT-e", "CT-e OS", "MDF-e" in `sigla`):
// a first line and one line per field, at most `maximo` of them (then how
// many more). A failure that names no element (a schema not found) is given
// as it came.
std::string ErrosSchemaParaUsuario(const std::string& mensagens, TTelaDocumento tela, const std::string& sigla,
                                   std::size_t maximo = 12);

} // namespace trandor::client
