/*
 * Writes the infRespTec group through the generator, with either the code pair the document was
 * read with, a newly computed pair, or none.
 */
#include "fiscal/core/fdlRespTec.h"

#include "fiscal/core/FiscDFeUtil.h"

namespace fisc {

void GerarInfRespTec(TGerador& g, const TinfRespTec& r, int idCSRT, const std::string& csrt, const std::string& chave)
{
    using T = TdfeTipoCampo;
    // Leaving before the group is opened keeps opening and closing tags balanced.
    if (r.CNPJ.empty()) return;
    g.wGrupo("infRespTec", "#081");
    g.wCampoCNPJ("#82", r.CNPJ, 1058, true);
    g.wCampo(T::tcStr, "#083", "xContato", 2, 60, 1, r.xContato, "Nome da pessoa a ser contatada");
    g.wCampo(T::tcStr, "#084", "email", 6, 60, 1, r.email, "Endereço de E-mail");
    g.wCampo(T::tcStr, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // The stored pair wins only during a rewrite of a read document, and only when both halves are
    // present; otherwise the caller's id and CSRT are tried.
    if (g.ElementosLidos && r.idCSRT != 0 && !r.hashCSRT.empty()) {
        // A document read again keeps its own technical responsible's code.
        g.wCampo(T::tcInt, "#086", "idCSRT", 3, 3, 1, r.idCSRT, "Identificador do código de segurança do responsável técnico");
        g.wCampo(T::tcStr, "#087", "hashCSRT", 28, 28, 1, r.hashCSRT,
                 "Hash do token do código de segurança do responsável técnico");
    } else if (idCSRT != 0 && !csrt.empty()) {
        g.wCampo(T::tcInt, "#086", "idCSRT", 3, 3, 1, idCSRT, "Identificador do código de segurança do responsável técnico");
        // The hash depends on chave, so the access key must be final before this call.
        g.wCampo(T::tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(csrt, chave),
                 "Hash do token do código de segurança do responsável técnico");
    }
    g.wGrupo("/infRespTec");
}

} // namespace fisc
