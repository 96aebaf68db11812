// TANe: one endorsement request: the credentials at the insurer, the carrier
// and the authorised XML of the document to endorse (or, for the mail-back
// registration, the mail data).
#pragma once
#include <string>

namespace fisc::ane {

struct TANe {
    std::string usuario, senha, codatm, NomeArq, CNPJ, xmlDFe;
    std::string aplicacao, assunto, remetentes, destinatarios, corpo, chave, chaveresp;
};

} // namespace fisc::ane
