/*
 * Reads an event's request, its answer, or both out of one text. The request half fills InfEvento
 * and signature; the answer half appends to retEvento and copies its status to the object's own
 * fields. The halves do not depend on each other, but they share one TCampos, whose current group
 * has to be moved with Em before the fields of another group are read. An exception in either half
 * ends the whole read.
 */
#include "fiscal/mdfe/fdlRetEnvEventoMDFe.h"

#include <exception>

#include "fiscal/core/FiscLeituraGrupos.h"
#include "fiscal/mdfe/fdlMDFeR.h"

namespace fisc::mdfe {

using namespace leitura;

bool TRetEventoMDFe::LerXml()
{
    bool achou = false;
    try {
        TCampos c(Leitor);
        const std::string texto = Leitor.Arquivo;
        if (auto ev = Extrai(texto, "eventoMDFe"); !ev.empty()) {
            achou = true;
            const std::string inf = Extrai(ev, "infEvento");
            c.Em(inf);
            InfEvento.Id = c.Atributo("Id", "infEvento");
            InfEvento.SetcOrgao(c.Int("cOrgao"));
            InfEvento.tpAmbiente = Conv(StrToTpAmb, c.Str("tpAmb"));
            // The author: the CNPJ or CPF before the details (a payee or a
            // driver of the details has its own).
            InfEvento.CNPJCPF = c.Em(inf.substr(0, inf.find("<detEvento"))).CNPJCPF();
            // Back to the whole infEvento: the search for the author narrowed the current group to
            // the text before the details, where the fields below need not be.
            c.Em(inf);
            InfEvento.Chave = c.Str("chMDFe");
            InfEvento.DataEvento = c.DatHorFuso("dhEvento");
            InfEvento.TpEvento = Conv(StrToTpEventoMDFe, c.Str("tpEvento"));
            InfEvento.nSeqEvento = c.Int("nSeqEvento");
            if (auto det = Extrai(inf, "detEvento"); !det.empty()) {
                TDetEvento& d = InfEvento.DetEvento;
                c.Em(det);
                InfEvento.VersaoEvento = c.Atributo("versaoEvento", "detEvento");
                c.Em(det);
                d.descEvento = c.Str("descEvento");
                d.nProt = c.Str("nProt");
                d.dtEnc = c.Dat("dtEnc");
                d.cUF = c.Int("cUF");
                d.cMun = c.Int("cMun");
                d.xJust = c.Str("xJust");
                d.xNome = c.Str("xNome");
                d.CPF = c.Str("CPF");
                d.cMunCarrega = c.Int("cMunCarrega");
                d.xMunCarrega = c.Str("xMunCarrega");
                if (auto v = Extrai(det, "infViagens"); !v.empty()) {
                    c.Em(v);
                    d.infViagens.qtdViagens = c.Int("qtdViagens");
                    d.infViagens.nroViagem = c.Int("nroViagem");
                }
                // Emptied first, so that a second read replaces the documents instead of adding to
                // them.
                d.infDoc.Clear();
                for (const auto& g : Ocorrencias(det, "infDoc")) {
                    c.Em(g);
                    auto& i = d.infDoc.New();
                    i.cMunDescarga = c.Int("cMunDescarga");
                    i.xMunDescarga = c.Str("xMunDescarga");
                    i.chNFe = c.Str("chNFe");
                }
                LerGruposInfPag(Leitor, det, d.infPag);
            }
            LerGrupoAssinatura(c, ExtraiAssinatura(ev), signature);
        }
        std::string ret = Extrai(texto, "retEnvEvento");
        // The single answer is looked for only when there is no batch, so both forms go through
        // the same loop below.
        if (ret.empty()) ret = Extrai(texto, "retEventoMDFe");
        if (!ret.empty()) {
            achou = true;
            versao = c.Em(ret).Atributo("versao");
            const auto infos = Ocorrencias(ret, "infEvento");
            for (const auto& g : infos) {
                TRetInfEvento& r = retEvento.New().RetInfEvento;
                c.Em(g);
                r.XML = g;
                r.Id = c.Atributo("Id", "infEvento");
                c.Em(g);
                r.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
                r.verAplic = c.Str("verAplic");
                r.cOrgao = c.Int("cOrgao");
                r.cStat = c.Int("cStat");
                r.xMotivo = c.Str("xMotivo");
                r.chMDFe = c.Str("chMDFe");
                r.tpEvento = Conv(StrToTpEventoMDFe, c.Str("tpEvento"));
                r.xEvento = c.Str("xEvento");
                r.nSeqEvento = c.Int("nSeqEvento");
                r.dhRegEvento = c.DatHorFuso("dhRegEvento");
                r.nProt = c.Str("nProt");
                // The object's own status follows each answer read, so after a batch it is that of
                // the last infEvento: answers with cStat 135 and then 136 leave 136.
                tpAmb = r.tpAmb;
                cStat = r.cStat;
                xMotivo = r.xMotivo;
            }
            // An answer without any infEvento still gets one blank item, so retEvento is not empty
            // once an answer was found.
            if (infos.empty()) retEvento.New();
        }
    } catch (const std::exception&) {
        return false;
    }
    return achou;
}

} // namespace fisc::mdfe
