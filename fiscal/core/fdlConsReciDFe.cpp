#include "fiscal/core/fdlConsReciDFe.h"
#include "fiscal/core/FiscTextoUtil.h"

namespace fisc {

TConsReciDFe::TConsReciDFe(const std::string& aVersao, const std::string& aNameSpace, const std::string& atagGrupoMsg)
    : versao_(aVersao), nameSpace_(aNameSpace), tagGrupoMsg_(atagGrupoMsg) {}

bool TConsReciDFe::GerarXML() {
    Gerador.LimparArquivo();
    Gerador.wGrupo("consReci" + tagGrupoMsg_ + " " + nameSpace_ + " versao=\"" + versao_ + "\"");
    Gerador.wCampo(TdfeTipoCampo::tcStr, "BP03", "tpAmb", 1, 1, 1, TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.wCampo(TdfeTipoCampo::tcEsp, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
    Gerador.wGrupo("/consReci" + tagGrupoMsg_);
    return Gerador.ListaDeAlertas.empty();
}

std::string TConsReciDFe::ObterNomeArquivo() const { return OnlyNumber(nRec) + "-ped-rec.xml"; }

} // namespace fisc
