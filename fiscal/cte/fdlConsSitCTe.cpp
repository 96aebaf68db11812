/*
 * Builds the status request in one pass, from the root group to its closing tag; an invalid key
 * adds an alert but the XML is still completed.
 */
#include "fiscal/cte/fdlConsSitCTe.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/fdlProcCTe.h"

namespace fisc::cte {

bool TConsSitCTe::GerarXML()
{
    using T = TdfeTipoCampo;
    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo(RaizPedidoCTe("consSitCTe", Versao));
    Gerador.wCampo(T::tcStr, "EP03", "tpAmb", 1, 1, 1, TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(T::tcStr, "EP04", "xServ", 9, 9, 1, "CONSULTAR");
    const std::string chave = OnlyNumber(chCTe);
    Gerador.wCampo(T::tcEsp, "EP05", "chCTe", 44, 44, 1, chave, "Chave do DFe");
    if (!ValidarChave(chave)) Gerador.wAlerta("EP05", "chCTe", "", "Chave do CTe inválida");
    Gerador.wGrupo("/consSitCTe");
    // Alerts left by an earlier call on this object also make this false.
    return Gerador.ListaDeAlertas.empty();
}

} // namespace fisc::cte
