/*
 * Reads the batch answer's status and receipt from one root group, giving false when the group is
 * absent or the reading raises.
 */
#include "fiscal/cte/fdlRetEnvCTe.h"

#include <exception>

#include "fiscal/cte/fdlLeituraGrupos.h"

namespace fisc::cte {

using namespace leitura;

bool TretEnvCTe::LerXml()
{
    try {
        TCampos c(Leitor);
        // The root is accepted in two spellings, and raiz keeps the one that matched because the
        // versao attribute is looked up by tag name.
        std::string raiz = "retEnviCte";
        std::string g = Extrai(Leitor.Arquivo, raiz);
        if (g.empty()) {
            raiz = "retEnviCTe";
            g = Extrai(Leitor.Arquivo, raiz);
        }
        if (g.empty()) return false;
        c.Em(g);
        versao = c.Atributo("versao", raiz);
        LerSituacaoRetorno(c, *this);
        infRec.nRec = c.Str("nRec");
        infRec.dhRecbto = c.DatHor("dhRecbto");
        infRec.tMed = c.Int("tMed");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fisc::cte
