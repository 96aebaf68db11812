#include "fiscal/mdfe/fdlConsSitMDFe.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/mdfe/fdlProcMDFe.h"

namespace fisc::mdfe {

using T = TdfeTipoCampo;

bool TConsSitMDFe::GerarXML()
{
    Gerador.LimparArquivo();
    Gerador.wGrupo(RaizPedidoMDFe("consSitMDFe", EscaparTextoXml(Versao)));
    Gerador.wCampo(T::tcStr, "CP03", "tpAmb", 1, 1, 1, TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(T::tcStr, "CP04", "xServ", 9, 9, 1, "CONSULTAR");
    // A key keeps the letters of an alphanumeric CNPJ; separators are dropped.
    const std::string chave = NormalizarChaveAcesso(chMDFe);
    Gerador.wCampo(TemLetra(chave) ? T::tcStr : T::tcEsp, "CP05", "chMDFe", 44, 44, 1, chave, "Chave do DFe");
    if (!ValidarChave(chave)) Gerador.wAlerta("CP05", "chMDFe", "", "Chave do MDFe inválida");
    Gerador.wGrupo("/consSitMDFe");
    return Gerador.ListaDeAlertas.empty();
}

bool TConsMDFeNaoEnc::GerarXML()
{
    Gerador.LimparArquivo();
    Gerador.wGrupo(RaizPedidoMDFe("consMDFeNaoEnc", EscaparTextoXml(Versao)));
    Gerador.wCampo(T::tcStr, "CP03", "tpAmb", 1, 1, 1, TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(T::tcStr, "CP04", "xServ", 24, 24, 1, "CONSULTAR NÃO ENCERRADOS");
    Gerador.wCampoCNPJCPF("CP05", "CP05a", CNPJCPF, true, true);
    Gerador.wGrupo("/consMDFeNaoEnc");
    return Gerador.ListaDeAlertas.empty();
}

} // namespace fisc::mdfe
