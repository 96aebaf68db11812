/*
 * Takes the identifier from the request when there is one and from the answer otherwise, then the
 * status, the voided range and the justification.
 */
#include "fiscal/cte/fdlRetInutCTe.h"

#include <exception>

#include "fiscal/cte/fdlLeituraGrupos.h"

namespace fisc::cte {

using namespace leitura;

bool TRetInutCTe::LerXml()
{
    try {
        TCampos c(Leitor);
        const std::string& texto = Leitor.Arquivo;
        const std::string pedido = Extrai(texto, "inutCTe");
        if (!pedido.empty()) Id = c.Em(pedido).Atributo("Id", "infInut");

        std::string g = Extrai(texto, "retInutCTe");
        if (g.empty()) g = Extrai(texto, "infInut");
        if (g.empty()) return false;
        // An answer alone carries the identifier on its own infInut.
        if (pedido.empty()) Id = c.Em(g).Atributo("Id", "infInut");
        // Needed again because c may still stand in the request, where the attribute above was
        // read.
        c.Em(g);
        versao = c.Atributo("versao", "retInutCTe");
        LerSituacaoRetorno(c, *this);
        if (cStat == 102) {
            ano = c.Int("ano");
            CNPJ = c.Str("CNPJ");
            Modelo = c.Int("mod");
            Serie = c.Int("serie");
            nCTIni = c.Int("nCTIni");
            nCTFin = c.Int("nCTFin");
            dhRecbto = c.DatHor("dhRecbto");
            nProt = c.Str("nProt");
        }
        // Comes last because it moves c out of the answer. The search covers the whole text, so a
        // stored file can supply the justification from its request.
        if (auto inf = Extrai(texto, "infInut"); !inf.empty()) xJust = c.Em(inf).Str("xJust");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fisc::cte
