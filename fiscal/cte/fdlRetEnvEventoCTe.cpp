/*
 * Reads an event text in two independent passes: first the request part into InfEvento and
 * signature, then the answer part into retEvento. Either part may be absent, and lido remembers
 * whether the first was found. One TCampos serves both passes and is moved from group to group
 * with Em, so a group's own fields must be read before the code enters one of its children.
 */
#include "fiscal/cte/fdlRetEnvEventoCTe.h"

#include <exception>

#include "fiscal/cte/fdlLeituraGrupos.h"

namespace fisc::cte {

using namespace leitura;

namespace {

TdfeTpEvento TipoEventoCTe(const std::string& s) { return Conv(StrToTpEventoCTe, s); }

// Reads detEvento with one list of fields for all event types, without looking at tpEvento. The
// plain fields come first because the loops below move c into the child groups.
void LerDetEvento(TCampos& c, const std::string& g, TInfEvento& ev)
{
    TDetEvento& d = ev.detEvento;
    c.Em(g);
    ev.versaoEvento = c.Atributo("versaoEvento", "detEvento");
    d.descEvento = c.Str("descEvento");
    d.nProt = c.Str("nProt");
    // The cancellation of a service disagreement carries its protocol as nProtEvPrestDes.
    if (d.nProt.empty()) d.nProt = c.Str("nProtEvPrestDes");
    d.xJust = c.Str("xJust");
    d.vICMS = c.Cur("vICMS");
    d.vICMSST = c.Cur("vICMSST");
    d.vTPrest = c.Cur("vTPrest");
    d.vCarga = c.Cur("vCarga");
    d.toma = Conv(StrToTomador, c.Str("toma"));
    d.UF = c.Str("UF");
    d.CNPJCPF = c.CNPJCPF();
    d.IE = c.Str("IE");
    d.modal = Conv(StrToTpModal, c.Str("modal"));
    d.UFIni = c.Str("UFIni");
    d.UFFim = c.Str("UFFim");
    d.SetxCondUso("");
    d.xOBS = c.Str("xOBS");
    d.dhEntrega = c.DatHor("dhEntrega");
    d.nDoc = c.Str("nDoc");
    d.xNome = c.Str("xNome");
    d.latitude = c.Dbl("latitude", TdfeTipoCampo::tcDe6);
    d.longitude = c.Dbl("longitude", TdfeTipoCampo::tcDe6);
    d.hashEntrega = c.Str("hashEntrega");
    d.dhHashEntrega = c.DatHor("dhHashEntrega");
    d.nProtCE = c.Str("nProtCE");
    d.dhTentativaEntrega = c.DatHor("dhTentativaEntrega");
    d.nTentativa = c.Int("nTentativa");
    d.tpMotivo = Conv(StrTotpMotivo, c.Str("tpMotivo"));
    d.xJustMotivo = c.Str("xJustMotivo");
    d.hashTentativaEntrega = c.Str("hashTentativaEntrega");
    d.dhHashTentativaEntrega = c.DatHor("dhHashTentativaEntrega");
    d.nProtIE = c.Str("nProtIE");
    d.chMDFe = c.Str("chMDFe");

    // The lists are emptied before filling, so a second reading does not add to the corrections,
    // GTV groups and deliveries of the first.
    d.infCorrecao.Clear();
    for (const auto& x : Ocorrencias(g, "infCorrecao")) {
        auto& i = d.infCorrecao.New();
        c.Em(x);
        i.grupoAlterado = c.Str("grupoAlterado");
        i.campoAlterado = c.Str("campoAlterado");
        i.valorAlterado = c.Str("valorAlterado");
        i.nroItemAlterado = c.Int("nroItemAlterado");
    }
    d.infGTV.Clear();
    for (const auto& x : Ocorrencias(g, "infGTV")) {
        auto& i = d.infGTV.New();
        c.Em(x);
        i.nDoc = c.Str("nDoc");
        i.id = c.Str("id");
        i.serie = c.Str("serie");
        i.subserie = c.Str("subserie");
        i.dEmi = c.Dat("dEmi");
        i.nDV = c.Int("nDV");
        i.qCarga = c.Cur("qCarga", TdfeTipoCampo::tcDe4);
        i.placa = c.Str("placa");
        i.UF = c.Str("UF");
        i.RNTRC = c.Str("RNTRC");
        // From here on c leaves the infGTV group, so its own fields are read above. The especies
        // are searched in x, which limits them to this GTV.
        for (const auto& e : Ocorrencias(x, "infEspecie")) {
            auto& esp = i.infEspecie.New();
            c.Em(e);
            esp.tpEspecie = Conv(StrToEspecie, c.Str("tpEspecie"));
            esp.vEspecie = c.Cur("vEspecie");
        }
        // Searches in x rather than in the current group, so it works wherever c was left by the
        // especies or by the previous call. An absent group leaves p with its default values.
        auto parte = [&](const char* tag, TInfRemDest& p) {
            std::string t = Extrai(x, tag);
            if (t.empty()) return;
            c.Em(t);
            p.CNPJCPF = c.CNPJCPF();
            p.IE = c.Str("IE");
            p.UF = c.Str("UF");
            p.xNome = c.Str("xNome");
        };
        parte("rem", i.rem);
        parte("dest", i.dest);
    }
    d.infEntrega.Clear();
    for (const auto& x : Ocorrencias(g, "infEntrega")) d.infEntrega.New().chNFe = c.Em(x).Str("chNFe");
}

} // namespace

bool TRetEventoCTe::LerXml()
{
    TCampos c(Leitor);
    bool lido = false;
    try {
        const std::string& texto = Leitor.Arquivo;
        std::string evento = Extrai(texto, "eventoCTe");
        if (evento.empty()) evento = Extrai(texto, "evento");
        if (!evento.empty()) {
            if (auto inf = Extrai(evento, "infEvento"); !inf.empty()) {
                TInfEvento& ev = InfEvento;
                c.Em(inf);
                ev.Id = c.Atributo("Id", "infEvento");
                ev.SetcOrgao(c.Int("cOrgao"));
                ev.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
                ev.CNPJ = c.CNPJCPF();
                ev.chCTe = c.Str("chCTe");
                ev.dhEvento = c.DatHorFuso("dhEvento");
                ev.tpEvento = TipoEventoCTe(c.Str("tpEvento"));
                ev.nSeqEvento = c.Int("nSeqEvento");
                // LerDetEvento moves c into detEvento, so it runs after the last infEvento field
                // has been read.
                if (auto det = Extrai(inf, "detEvento"); !det.empty()) LerDetEvento(c, det, ev);
            }
            // The signature is looked for in the whole event, not in infEvento, because it stands
            // beside the signed group.
            if (auto sig = ExtraiAssinatura(evento); !sig.empty()) LerGrupoAssinatura(c, sig, signature);
            lido = true;
        }

        std::string ret;
        // The first root found wins and gives versao. The batch envelope is tried before the
        // single answers, so that all the infEvento groups inside it are reached by the loop
        // below.
        for (const char* raiz : {"retEnvEvento", "retEventoCTe", "retEvento"}) {
            ret = Extrai(texto, raiz);
            if (!ret.empty()) {
                versao = c.Em(ret).Atributo("versao", raiz);
                break;
            }
        }
        // Without an answer part the result depends on the request alone: true for a bare
        // eventoCTe, false for a text holding neither.
        if (ret.empty()) return lido;

        bool algum = false;
        for (const auto& inf : Ocorrencias(ret, "infEvento")) {
            algum = true;
            auto& r = retEvento.New().RetInfEvento;
            r.XML = inf;
            c.Em(inf);
            r.Id = c.Atributo("Id", "infEvento");
            r.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
            r.verAplic = c.Str("verAplic");
            r.cOrgao = c.Int("cOrgao");
            r.cStat = c.Int("cStat");
            r.xMotivo = c.Str("xMotivo");
            r.chCTe = c.Str("chCTe");
            r.tpEvento = TipoEventoCTe(c.Str("tpEvento"));
            r.xEvento = c.Str("xEvento");
            r.nSeqEvento = c.Int("nSeqEvento");
            r.dhRegEvento = c.DatHorFuso("dhRegEvento");
            r.nProt = c.Str("nProt");
            // Each answer overwrites these three, so the object ends with the values of the last
            // infEvento. With statuses 135 and then 573, cStat is 573 while both stay available in
            // retEvento.
            tpAmb = r.tpAmb;
            cStat = r.cStat;
            xMotivo = r.xMotivo;
        }
        // An answer without infEvento still gets one item with default values, so retEvento is not
        // empty after a true result that read an answer.
        if (!algum) retEvento.New();
        return true;
    } catch (const std::exception&) {
        // Also reached when the request part was already read. The fields filled up to that point
        // keep their values.
        return false;
    }
}

} // namespace fisc::cte
