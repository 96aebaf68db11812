/*
 * Decides from a status letter whether a fiscal document may still change and builds the
 * Portuguese sentence that explains a refusal. Both public functions trim the letter first, and
 * the one giving the reason asks the other for the decision, so an empty reason and permission to
 * change always agree. No state is kept between calls.
 */
#include "common/uSituacaoDocumento.h"

namespace trandor {

namespace {

// The result is a view into the caller's text and must not outlive it. For " A " both positions
// are 1, giving length 1.
std::string_view apara(std::string_view s)
{
    const auto ini = s.find_first_not_of(" \t\r\n");
    // An all-blank text must leave here, since substr with npos as its start would throw.
    if (ini == std::string_view::npos)
        return {};
    const auto fim = s.find_last_not_of(" \t\r\n");
    return s.substr(ini, fim - ini + 1);
}

} // namespace

bool DocumentoAlteravel(std::string_view letra)
{
    const std::string_view l = apara(letra);
    return l.empty() || l == "D" || l == "N";
}

std::string MotivoDocumentoInalteravel(std::string_view siglaDoc, std::string_view letra)
{
    const std::string_view l = apara(letra);
    if (DocumentoAlteravel(l))
        return {};
    const std::string sigla(siglaDoc);
    const std::string enviado = ": o que foi enviado à SEFAZ não pode mais ser alterado";
    // Only the exact "CT-e" gets the hint about the correction letter; "CT-e OS" does not.
    if (l == "A")
        return "O " + sigla + " já foi autorizado" + enviado + (sigla == "CT-e" ? "; use a carta de correção" : "");
    if (l == "S")
        return "O " + sigla + " foi emitido em modo de simulação: não pode mais ser alterado";
    if (l == "C")
        return "O " + sigla + " foi cancelado" + enviado;
    if (l == "G")
        return "O uso do " + sigla + " foi denegado pela SEFAZ" + enviado;
    if (l == "E")
        return "O " + sigla + " já foi encerrado" + enviado;
    if (l == "I")
        return "O número do " + sigla + " foi inutilizado na SEFAZ: o " + sigla + " não pode mais ser alterado";
    if (l == "P")
        return "O " + sigla + " foi emitido em contingência: o que foi assinado não pode mais ser alterado; "
               "transmita-o à SEFAZ";
    if (l == "U")
        return "O número do " + sigla + " está reservado para um envio à SEFAZ em andamento: o " + sigla +
               " não pode ser alterado enquanto a emissão não terminar (se ela foi interrompida, use \"Consultar\" "
               "na lista de " + sigla + ")";
    if (l == "B")
        return "O número do " + sigla + " está bloqueado: o " + sigla + " não pode ser alterado";
    // Unlisted letters, a lowercase "d" included, are refused too and still get a non-empty
    // reason.
    return "O " + sigla + " não pode ser alterado na situação \"" + std::string(l) + "\" do seu número";
}

} // namespace trandor
