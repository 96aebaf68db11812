/*
 * Reads the status first and lets it decide which groups follow: the protocol, the cancellation,
 * then the events. One TCampos is moved from group to group, so each field is read from the group
 * last given to Em.
 */
#include "fiscal/cte/fdlRetConsSitCTe.h"

#include <exception>

#include "fiscal/cte/fdlLeituraGrupos.h"

namespace fisc::cte {

using namespace leitura;

bool TRetConsSitCTe::LerXml()
{
    // The three statuses are reset before anything can fail, so a false result does not leave the
    // status of an earlier answer.
    cStat = 0;
    protCTe.cStat = 0;
    retCancCTe.cStat = 0;
    try {
        TCampos c(Leitor);
        const std::string& texto = Leitor.Arquivo;
        const std::string g = Extrai(texto, "retConsSitCTe");
        if (g.empty()) return false;
        c.Em(g);
        versao = c.Atributo("versao", "retConsSitCTe");
        LerSituacaoRetorno(c, *this);

        switch (cStat) {
        case 100: case 101: case 104: case 110: case 129: case 301:
            if (auto prot = Extrai(texto, "protCTe"); !prot.empty()) {
                XMLprotCTe = prot;
                if (auto inf = Extrai(prot, "infProt"); !inf.empty()) {
                    c.Em(inf);
                    protCTe.Id = c.Atributo("Id", "infProt");
                    LerDadosProtocolo(c, protCTe);
                    chCTe = protCTe.chCTe;
                }
            }
            break;
        default:
            break;
        }

        if (cStat == 101) {
            if (auto inf = Extrai(texto, "infCanc"); !inf.empty()) {
                c.Em(inf);
                retCancCTe.Id = c.Atributo("Id", "infCanc");
                LerSituacaoRetorno(c, retCancCTe);
                retCancCTe.chCTe = c.Str("chCTe");
                retCancCTe.dhRecbto = c.DatHor("dhRecbto");
                retCancCTe.nProt = c.Str("nProt");
                // Read after the protocol, so for status 101 the cancellation's key replaces the
                // one taken from protCTe.
                chCTe = retCancCTe.chCTe;
            }
        }

        procEventoCTe = std::make_unique<TRetEventoCTeCollection>();
        for (const auto& ev : Ocorrencias(texto, "procEventoCTe")) {
            TRetEventoCTe& r = procEventoCTe->New().RetEventoCTe;
            // The text must be in the item's own Leitor before LerXml runs. An event that cannot
            // be read stays in the list with its XML.
            r.Leitor.Arquivo = ev;
            r.XML = ev;
            r.LerXml();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fisc::cte
