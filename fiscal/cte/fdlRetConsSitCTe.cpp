#include "fiscal/cte/fdlRetConsSitCTe.h"

#include <exception>

#include "fiscal/cte/fdlLeituraGrupos.h"

namespace fisc::cte {

using namespace leitura;

namespace {

TdfeTipoAmbiente Ambiente(const std::string& s)
{
    bool ok = false;
    return StrToTpAmb(ok, s);
}

} // namespace

bool TRetConsSitCTe::LerXml()
{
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
        tpAmb = Ambiente(c.Str("tpAmb"));
        verAplic = c.Str("verAplic");
        cStat = c.Int("cStat");
        xMotivo = c.Str("xMotivo");
        cUF = c.Int("cUF");

        switch (cStat) {
        case 100: case 101: case 104: case 110: case 129: case 301:
            if (auto prot = Extrai(texto, "protCTe"); !prot.empty()) {
                XMLprotCTe = prot;
                if (auto inf = Extrai(prot, "infProt"); !inf.empty()) {
                    c.Em(inf);
                    protCTe.Id = c.Atributo("Id", "infProt");
                    protCTe.tpAmb = Ambiente(c.Str("tpAmb"));
                    protCTe.verAplic = c.Str("verAplic");
                    protCTe.chCTe = c.Str("chCTe");
                    protCTe.dhRecbto = c.DatHor("dhRecbto");
                    protCTe.nProt = c.Str("nProt");
                    protCTe.digVal = c.Str("digVal");
                    protCTe.cStat = c.Int("cStat");
                    protCTe.xMotivo = c.Str("xMotivo");
                    protCTe.cMsg = c.Int("cMsg");
                    protCTe.xMsg = c.Str("xMsg");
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
                retCancCTe.tpAmb = Ambiente(c.Str("tpAmb"));
                retCancCTe.verAplic = c.Str("verAplic");
                retCancCTe.cStat = c.Int("cStat");
                retCancCTe.xMotivo = c.Str("xMotivo");
                retCancCTe.cUF = c.Int("cUF");
                retCancCTe.chCTe = c.Str("chCTe");
                retCancCTe.dhRecbto = c.DatHor("dhRecbto");
                retCancCTe.nProt = c.Str("nProt");
                chCTe = retCancCTe.chCTe;
            }
        }

        procEventoCTe = std::make_unique<TRetEventoCTeCollection>();
        for (const auto& ev : Ocorrencias(texto, "procEventoCTe")) {
            TRetEventoCTe& r = procEventoCTe->New().RetEventoCTe;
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
