/*
 * Turns three kinds of answer text into fields, with each LerXml taking the same path: cut out the
 * root group, read the common status through LerCabecalho, then read what belongs to that answer
 * alone. A missing root ends the read before a result field is assigned, and an exception while
 * reading is caught here and becomes false. The events of a consultation are not read here but
 * handed, text by text, to a TRetEventoMDFe each.
 */
#include "fiscal/mdfe/fdlRetConsSitMDFe.h"

#include <exception>

#include "fiscal/core/FiscLeituraGrupos.h"

namespace fisc::mdfe {

using namespace leitura;

namespace {

// The status every answer carries in its root group.
template <class R>
void LerCabecalho(TCampos& c, const std::string& raiz, R& r)
{
    r.versao = c.Em(raiz).Atributo("versao");
    LerSituacaoRetorno(c.Em(raiz), r);
}

} // namespace

bool TRetConsSitMDFe::LerXml()
{
    try {
        TCampos c(Leitor);
        const std::string raiz = Extrai(Leitor.Arquivo, "retConsSitMDFe");
        if (raiz.empty()) return false;
        LerCabecalho(c, raiz, *this);
        // Under another status protMDFe, XMLprotMDFe and procInfraSA stay as they were; the events
        // below are read whatever the status.
        if (cStat == 100 || cStat == 101 || cStat == 132) {
            if (auto prot = Extrai(raiz, "protMDFe"); !prot.empty()) {
                XMLprotMDFe = prot;
                if (auto inf = Extrai(prot, "infProt"); !inf.empty()) {
                    c.Em(inf);
                    LerDadosProtocolo(c, protMDFe, protMDFe.chMDFe, "chMDFe");
                    chMDFe = protMDFe.chMDFe;
                }
            }
            if (auto infra = Extrai(raiz, "procInfraSA"); !infra.empty()) {
                c.Em(infra);
                procInfraSA.nProtDTe = c.Str("nProtDTe");
                procInfraSA.dhProt = c.DatHorFuso("dhProt");
            }
        }
        procEventoMDFe.Clear();
        // Searched in the whole text and not in raiz, so events standing beside the root group are
        // found too.
        for (const auto& g : Ocorrencias(Leitor.Arquivo, "procEventoMDFe")) {
            TRetEventoMDFe& ev = procEventoMDFe.New().RetEventoMDFe;
            ev.Leitor.Arquivo = g;
            ev.XML = g;
            // The result is not tested: an event that cannot be read keeps its item, with its XML,
            // and does not fail the consultation.
            ev.LerXml();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsMDFeNaoEnc::LerXml()
{
    try {
        TCampos c(Leitor);
        const std::string raiz = Extrai(Leitor.Arquivo, "retConsMDFeNaoEnc");
        if (raiz.empty()) return false;
        LerCabecalho(c, raiz, *this);
        // Emptied only once the root is found, so a text without it leaves the previous list.
        InfMDFe.Clear();
        for (const auto& g : Ocorrencias(raiz, "infMDFe")) {
            c.Em(g);
            auto& i = InfMDFe.New();
            i.chMDFe = c.Str("chMDFe");
            i.nProt = c.Str("nProt");
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TretEnvMDFe::LerXml()
{
    try {
        TCampos c(Leitor);
        const std::string raiz = Extrai(Leitor.Arquivo, "retEnviMDFe");
        if (raiz.empty()) return false;
        LerCabecalho(c, raiz, *this);
        c.Em(raiz);
        infRec.nRec = c.Str("nRec");
        infRec.dhRecbto = c.DatHorFuso("dhRecbto");
        infRec.tMed = c.Int("tMed");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace fisc::mdfe
