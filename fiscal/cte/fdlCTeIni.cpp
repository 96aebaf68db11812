/*
 * Converts a CT-e model to INI text and fills a model back from an INI file. GerarCTeIni checks
 * the access key, passes one TEscritaIni through the Escrever helpers and returns its text;
 * LerCTeIni wraps the file in one TLeituraIni and passes it through the Ler helpers in a fixed
 * order. Repeated groups become numbered sections such as dup001, and a nested group appends its
 * own position to the digits of its parent. Section and key names are literals repeated in both
 * halves, so a name changed in one half must be changed in the other as well.
 */
#include "fiscal/cte/fdlCTeIni.h"

#include <cstdio>

#include "fiscal/core/FiscIniValores.h"
#include "fiscal/core/FiscLeituraGrupos.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlAuxiliar.h"
#include "fiscal/cte/FiscCTe.h"

namespace fisc::cte {

using ini::Numero;
using ini::TEscritaIni;
using ini::TLeituraIni;
using leitura::Conv;
using trandor::DateTime;

namespace {

// ===================================================================== writing

template <class E>
void Endereco(TEscritaIni& w, const std::string& sec, const E& e)
{
    // Address keys go straight into the section of the party that owns the address, with no
    // section of their own. Being a template, this serves address types that share these field
    // names but not a base type, such as the issuer's and the recipient's. The phone is left to
    // the caller, because for some parties it belongs to the party and not to the address.
    w.S(sec, "xLgr", e.xLgr);
    w.S(sec, "nro", e.nro);
    w.S(sec, "xCpl", e.xCpl);
    w.S(sec, "xBairro", e.xBairro);
    w.I(sec, "cMun", e.cMun);
    w.S(sec, "xMun", e.xMun);
    w.I(sec, "CEP", e.CEP);
    w.S(sec, "UF", e.UF);
}

// Adds the country to the common address keys. It takes TEndereco and not a template parameter
// because the issuer's address is written through Endereco alone, without country keys.
void EnderecoPais(TEscritaIni& w, const std::string& sec, const TEndereco& e)
{
    Endereco(w, sec, e);
    w.I(sec, "cPais", e.cPais);
    w.S(sec, "xPais", e.xPais);
}

// Writes one party and its address into a single section. The address is a separate argument
// because each party type names that member differently (enderDest, enderExped, enderReceb), so
// the template can't reach it through the party itself.
template <class P>
void Parte(TEscritaIni& w, const std::string& sec, const P& p, const TEndereco& e)
{
    w.S(sec, "CNPJCPF", p.CNPJCPF);
    w.S(sec, "IE", p.IE);
    w.S(sec, "xNome", p.xNome);
    w.S(sec, "fone", p.fone);
    EnderecoPais(w, sec, e);
}

// Enumerated fields are written as their fiscal codes through the ToStr functions, and LerIde
// turns them back with the matching StrTo functions. The model argument, not the modelo field
// inside ide, decides which model-specific keys go out, so the caller has to pass a model that
// agrees with the data.
void EscreverIde(TEscritaIni& w, const TCTe& c, TModeloCTe modelo)
{
    const auto& i = c.ide;
    const std::string s = "ide";
    w.I(s, "cCT", i.cCT);
    w.I(s, "cUF", i.cUF);
    w.I(s, "CFOP", i.CFOP);
    w.S(s, "natOp", i.natOp);
    w.S(s, "forPag", FormaPagamentoToStr(i.forPag));
    w.I(s, "mod", i.modelo);
    w.I(s, "serie", i.serie);
    w.I(s, "nCT", i.nCT);
    w.Dt(s, "dhEmi", i.dhEmi);
    w.S(s, "tpImp", TpImpToStr(i.tpImp));
    w.S(s, "tpemis", TpEmisToStr(i.tpEmis));
    w.S(s, "tpAmb", TpAmbToStr(i.tpAmb));
    w.S(s, "tpCTe", TipoCTeToStr(i.tpCTe));
    w.S(s, "procEmi", procEmiToStr(i.procEmi));
    w.S(s, "verProc", i.verProc);
    w.S(s, "refCTe", i.refCTe);
    w.I(s, "cMunEnv", i.cMunEnv);
    w.S(s, "xMunEnv", i.xMunEnv);
    w.S(s, "UFEnv", i.UFEnv);
    w.S(s, "modal", TpModalToStr(i.modal));
    w.S(s, "tpServ", TipoServicoToStr(i.tpServ));
    w.I(s, "cMunIni", i.cMunIni);
    w.S(s, "xMunIni", i.xMunIni);
    w.S(s, "UFIni", i.UFIni);
    w.I(s, "cMunFim", i.cMunFim);
    w.S(s, "xMunFim", i.xMunFim);
    w.S(s, "UFFim", i.UFFim);
    w.S(s, "retira", RetiraToStr(i.retira));
    w.S(s, "xDetRetira", i.xDetRetira);
    w.Dt(s, "dhCont", i.dhCont);
    w.S(s, "xJust", i.xJust);
    w.S(s, "indGlobalizado", TIndicadorToStr(i.indGlobalizado));
    w.S(s, "indIEToma", indIEDestToStr(i.indIEToma));
    // The departure and arrival times are written just for the GTV-e. LerIde asks for them
    // whatever the model is, so on other models it simply finds no such keys.
    if (modelo == TModeloCTe::moGTVe) {
        w.Dt(s, "dhSaidaOrig", i.dhSaidaOrig);
        w.Dt(s, "dhChegadaDest", i.dhChegadaDest);
    }
    // Each state on the route gets a section of its own, counted from 1: two entries give
    // infPercurso001 and infPercurso002. The reader stops at the first number that is absent or
    // blank, so the numbering must have no gaps.
    if (modelo == TModeloCTe::moCTeOS)
        for (int k = 0; k < i.infPercurso.Count(); ++k)
            w.S("infPercurso" + Numero(k + 1), "UFPer", i.infPercurso[k].UFPer);
}

// Up to three sections describe who pays for the service: toma3 holds just the role code, toma4 a
// fully described payer, and toma the payer of the CT-e OS. The first two are written for each
// model; the reader decides from their content whether they count.
void EscreverTomadores(TEscritaIni& w, const TCTe& c, TModeloCTe modelo)
{
    w.S("toma3", "toma", TomadorToStr(c.ide.toma03.Toma));
    const auto& t4 = c.ide.toma4;
    const std::string s = "toma4";
    // Party and address share this one section, so the address keys sit beside the name and tax
    // number without a prefix. LerTomadoresCompl treats the section as absent when xNome is empty,
    // so a payer without a name doesn't come back.
    w.S(s, "CNPJCPF", t4.CNPJCPF);
    w.S(s, "IE", t4.IE);
    w.S(s, "xNome", t4.xNome);
    w.S(s, "xFant", t4.xFant);
    w.S(s, "fone", t4.fone);
    w.S(s, "email", t4.email);
    w.S(s, "xLgr", t4.enderToma.xLgr);
    w.S(s, "nro", t4.enderToma.nro);
    w.S(s, "xCpl", t4.enderToma.xCpl);
    w.S(s, "xBairro", t4.enderToma.xBairro);
    w.I(s, "cMun", t4.enderToma.cMun);
    w.S(s, "xMun", t4.enderToma.xMun);
    w.I(s, "CEP", t4.enderToma.CEP);
    w.S(s, "UF", t4.enderToma.UF);
    w.I(s, "cPais", t4.enderToma.cPais);
    w.S(s, "xPais", t4.enderToma.xPais);
    if (modelo == TModeloCTe::moCTeOS) {
        const auto& t = c.toma;
        w.S("toma", "CNPJCPF", t.CNPJCPF);
        w.S("toma", "IE", t.IE);
        w.S("toma", "xNome", t.xNome);
        w.S("toma", "xFant", t.xFant);
        w.S("toma", "fone", t.fone);
        EnderecoPais(w, "toma", t.enderToma);
    }
}

// The delivery date and the delivery time are each a choice between several records in the model,
// but the INI flattens each choice into one section. TipoData and TipoHora are the selectors that
// let the reader pick the right record again, which is why they are written along with the values.
void EscreverCompl(TEscritaIni& w, const TCTe& c)
{
    const auto& k = c.compl_;
    const auto& e = k.Entrega;
    const std::string s = "compl";
    w.S(s, "xCaracAd", k.xCaracAd);
    w.S(s, "xCaracSer", k.xCaracSer);
    w.S(s, "xEmi", k.xEmi);
    w.S(s, "TipoData", TipoDataPeriodoToStr(e.TipoData));
    // Each kind of period keeps its own tpPer in the model while the INI has one key for it, so
    // the switch takes the value from the record that TipoData makes current. With tdNoPeriodo,
    // for example, noPeriodo.tpPer is written and the tpPer of comData is ignored.
    switch (e.TipoData) {
    case TcteTipoDataPeriodo::tdSemData: w.S(s, "tpPer", TipoDataPeriodoToStr(e.semData.tpPer)); break;
    case TcteTipoDataPeriodo::tdNaData:
    case TcteTipoDataPeriodo::tdAteData:
    case TcteTipoDataPeriodo::tdApartirData: w.S(s, "tpPer", TipoDataPeriodoToStr(e.comData.tpPer)); break;
    case TcteTipoDataPeriodo::tdNoPeriodo: w.S(s, "tpPer", TipoDataPeriodoToStr(e.noPeriodo.tpPer)); break;
    default: break;
    }
    // The dates of both records are written whatever TipoData says. That does no harm on the way
    // back, because LerTomadoresCompl reads dProg just for the single-date kinds and dIni and dFim
    // just for tdNoPeriodo.
    w.Dt(s, "dProg", e.comData.dProg);
    w.DT(s, "dIni", e.noPeriodo.dIni);
    w.DT(s, "dFim", e.noPeriodo.dFim);
    w.S(s, "TipoHora", TipoHorarioIntervaloToStr(e.TipoHora));
    // Same scheme as for the date: one tpHor key, taken from the record that TipoHora selects. The
    // on, until and from kinds share comHora, since they differ in meaning but need the same
    // single time.
    switch (e.TipoHora) {
    case TcteTipoHorarioIntervalo::thSemHorario: w.S(s, "tpHor", TipoHorarioIntervaloToStr(e.semHora.tpHor)); break;
    case TcteTipoHorarioIntervalo::thNoHorario:
    case TcteTipoHorarioIntervalo::thAteHorario:
    case TcteTipoHorarioIntervalo::thApartirHorario:
        w.S(s, "tpHor", TipoHorarioIntervaloToStr(e.comHora.tpHor));
        break;
    case TcteTipoHorarioIntervalo::thNoIntervalo: w.S(s, "tpHor", TipoHorarioIntervaloToStr(e.noInter.tpHor)); break;
    default: break;
    }
    w.H(s, "hProg", e.comHora.hProg);
    w.H(s, "hIni", e.noInter.hIni);
    w.H(s, "hFim", e.noInter.hFim);
    w.S(s, "origCalc", k.origCalc);
    w.S(s, "destCalc", k.destCalc);
    w.S(s, "xObs", k.xObs);
    // The two kinds of notes are numbered independently, each from 1, because their section
    // prefixes differ. The reader also accepts Campo and Texto as key names, but xCampo and xTexto
    // are the ones produced here.
    for (int n = 0; n < k.ObsCont.Count(); ++n) {
        w.S("ObsCont" + Numero(n + 1), "xCampo", k.ObsCont[n].xCampo);
        w.S("ObsCont" + Numero(n + 1), "xTexto", k.ObsCont[n].xTexto);
    }
    for (int n = 0; n < k.ObsFisco.Count(); ++n) {
        w.S("ObsFisco" + Numero(n + 1), "xCampo", k.ObsFisco[n].xCampo);
        w.S("ObsFisco" + Numero(n + 1), "xTexto", k.ObsFisco[n].xTexto);
    }
}

// The issuer is written by hand because its keys differ from those of Parte: it has CNPJ in place
// of CNPJCPF and its phone is stored in the address. The sender is also spelled out, as it carries
// a trade name and an e-mail that Parte doesn't write.
void EscreverEmitRemDest(TEscritaIni& w, const TCTe& c)
{
    const auto& e = c.emit;
    w.S("emit", "CNPJ", e.CNPJ);
    w.S("emit", "IE", e.IE);
    w.S("emit", "xNome", e.xNome);
    w.S("emit", "xFant", e.xFant);
    w.S("emit", "CRT", CRTToStr(e.CRT));
    Endereco(w, "emit", e.enderEmit);
    w.S("emit", "fone", e.enderEmit.fone);

    const auto& r = c.rem;
    w.S("rem", "CNPJCPF", r.CNPJCPF);
    w.S("rem", "IE", r.IE);
    w.S("rem", "xNome", r.xNome);
    w.S("rem", "xFant", r.xFant);
    w.S("rem", "fone", r.fone);
    w.S("rem", "email", r.email);
    EnderecoPais(w, "rem", r.enderReme);
    Parte(w, "Dest", c.dest, c.dest.enderDest);
}

// Each tax group is tested on its own CST and not on SituTrib, so a group left at its default is
// skipped. The reader decides by the presence of a CST key, so writing that key for an unused
// group would bring the group to life again on reading.
void EscreverICMS(TEscritaIni& w, const TImp& imp)
{
    using C = TdfeCSTIcms;
    const auto& i = imp.ICMS;
    if (i.ICMS00.CST == C::cst00) {
        w.S("ICMS00", "CST", CSTICMSToStr(i.ICMS00.CST));
        w.D("ICMS00", "vBC", i.ICMS00.vBC);
        w.D("ICMS00", "pICMS", i.ICMS00.pICMS);
        w.D("ICMS00", "vICMS", i.ICMS00.vICMS);
    }
    if (i.ICMS20.CST == C::cst20) {
        w.S("ICMS20", "CST", CSTICMSToStr(i.ICMS20.CST));
        w.D("ICMS20", "pRedBC", i.ICMS20.pRedBC);
        w.D("ICMS20", "vBC", i.ICMS20.vBC);
        w.D("ICMS20", "pICMS", i.ICMS20.pICMS);
        w.D("ICMS20", "vICMS", i.ICMS20.vICMS);
    }
    if (i.ICMS45.CST == C::cst45) w.S("ICMS45", "CST", CSTICMSToStr(i.ICMS45.CST));
    if (i.ICMS60.CST == C::cst60) {
        w.S("ICMS60", "CST", CSTICMSToStr(i.ICMS60.CST));
        w.D("ICMS60", "vBCSTRet", i.ICMS60.vBCSTRet);
        w.D("ICMS60", "vICMSSTRet", i.ICMS60.vICMSSTRet);
        w.D("ICMS60", "pICMSSTRet", i.ICMS60.pICMSSTRet);
        w.D("ICMS60", "vCred", i.ICMS60.vCred);
    }
    if (i.ICMS90.CST == C::cst90) {
        w.S("ICMS90", "CST", CSTICMSToStr(i.ICMS90.CST));
        w.D("ICMS90", "pRedBC", i.ICMS90.pRedBC);
        w.D("ICMS90", "vBC", i.ICMS90.vBC);
        w.D("ICMS90", "pICMS", i.ICMS90.pICMS);
        w.D("ICMS90", "vICMS", i.ICMS90.vICMS);
        w.D("ICMS90", "vCred", i.ICMS90.vCred);
    }
    if (i.ICMSOutraUF.CST == C::cstICMSOutraUF) {
        // The other-state group carries the situation 90.
        w.S("ICMSOutraUF", "CST", "90");
        w.D("ICMSOutraUF", "pRedBCOutraUF", i.ICMSOutraUF.pRedBCOutraUF);
        w.D("ICMSOutraUF", "vBCOutraUF", i.ICMSOutraUF.vBCOutraUF);
        w.D("ICMSOutraUF", "pICMSOutraUF", i.ICMSOutraUF.pICMSOutraUF);
        w.D("ICMSOutraUF", "vICMSOutraUF", i.ICMSOutraUF.vICMSOutraUF);
    }
    // The simplified regime needs both conditions: the indicator set to 1 and SituTrib naming this
    // regime. The indicator alone isn't enough, so a leftover 1 on a document taxed in another way
    // produces no section.
    if (i.ICMSSN.indSN == 1 && i.SituTrib == C::cstICMSSN) w.I("ICMSSN", "indSN", 1);
    // The group for the split with the destination state has no selector, so its values are
    // written unconditionally. When they are all zero, LerValoresImpostos recognises that and
    // leaves the model's group as it was.
    const auto& f = imp.ICMSUFFim;
    w.D("ICMSUFFim", "vBCUFFim", f.vBCUFFim);
    w.D("ICMSUFFim", "pFCPUFFim", f.pFCPUFFim);
    w.D("ICMSUFFim", "pICMSUFFim", f.pICMSUFFim);
    w.D("ICMSUFFim", "pICMSInter", f.pICMSInter);
    w.D("ICMSUFFim", "pICMSInterPart", f.pICMSInterPart);
    w.D("ICMSUFFim", "vFCPUFFim", f.vFCPUFFim);
    w.D("ICMSUFFim", "vICMSUFFim", f.vICMSUFFim);
    w.D("ICMSUFFim", "vICMSUFIni", f.vICMSUFIni);
}

// Writes the cargo units that belong to one parent, where base is the parent's digits already
// joined together. For document 1, transport unit 2 and cargo unit 3, base is 001002, the section
// is infUnidCarga001002003 and the first seal goes to lacUnidCarga001002003001. A unit hanging
// directly from the document has six digits instead of nine, so the two kinds can't collide.
void EscreverCargas(TEscritaIni& w, const std::string& base, const TinfUnidCargaCollection& l)
{
    for (int j = 0; j < l.Count(); ++j) {
        const std::string nj = base + Numero(j + 1);
        const std::string s = "infUnidCarga" + nj;
        w.S(s, "tpUnidCarga", TpUnidCargaToStr(l[j].tpUnidCarga));
        w.S(s, "idUnidCarga", l[j].idUnidCarga);
        w.F(s, "qtdRat", l[j].qtdRat);
        for (int k = 0; k < l[j].lacUnidCarga.Count(); ++k)
            w.S("lacUnidCarga" + nj + Numero(k + 1), "nLacre", l[j].lacUnidCarga[k].nLacre);
    }
}

// The units of the i-th document of a list; a name already written by an
// earlier list is kept.
template <class D>
void EscreverUnidades(TEscritaIni& w, const std::string& ni, const D& doc)
{
    // Transport units are numbered below the position of their document, so the second unit of
    // document 1 is infUnidTransp001002. The name doesn't say which list the document came from,
    // and invoices, NF-e and other documents each count from 1.
    for (int j = 0; j < doc.infUnidTransp.Count(); ++j) {
        const auto& u = doc.infUnidTransp[j];
        const std::string nj = ni + Numero(j + 1);
        const std::string s = "infUnidTransp" + nj;
        // Both infNF001 and infNFe001 would use infUnidTransp001001. The first list to write it
        // wins, and the skip drops the later unit as a whole, with its seals and nested cargo
        // units, so the contents of two units are never mixed in one section. Callers therefore
        // fix the priority by their order: infNF, infNFe, infOutros.
        if (w.Existe(s)) continue;
        w.S(s, "tpUnidTransp", TpUnidTranspToStr(u.tpUnidTransp));
        w.S(s, "idUnidTransp", u.idUnidTransp);
        w.F(s, "qtdRat", u.qtdRat);
        for (int k = 0; k < u.lacUnidTransp.Count(); ++k)
            w.S("lacUnidTransp" + nj + Numero(k + 1), "nLacre", u.lacUnidTransp[k].nLacre);
        EscreverCargas(w, nj, u.infUnidCarga);
    }
    for (int j = 0; j < doc.infUnidCarga.Count(); ++j) {
        // Same precedence for cargo units that hang directly from the document. The test must come
        // before the first write to the section, or the unit would find its own section and skip
        // itself.
        if (w.Existe("infUnidCarga" + ni + Numero(j + 1))) continue;
        const std::string s = "infUnidCarga" + ni + Numero(j + 1);
        w.S(s, "tpUnidCarga", TpUnidCargaToStr(doc.infUnidCarga[j].tpUnidCarga));
        w.S(s, "idUnidCarga", doc.infUnidCarga[j].idUnidCarga);
        w.F(s, "qtdRat", doc.infUnidCarga[j].qtdRat);
        for (int k = 0; k < doc.infUnidCarga[j].lacUnidCarga.Count(); ++k)
            w.S("lacUnidCarga" + ni + Numero(j + 1) + Numero(k + 1), "nLacre",
                doc.infUnidCarga[j].lacUnidCarga[k].nLacre);
    }
}

// Writes the cargo, documents, insurance, road and billing data of a CT-e or CT-e OS; GerarCTeIni
// doesn't call it for a GTV-e. The model selects the OS-specific sections, while the layout
// version matters just for the substitution data near the end.
void EscreverNormal(TEscritaIni& w, const TCTe& c, TModeloCTe modelo, TVersaoCTe versao)
{
    const auto& n = c.infCTeNorm;
    const bool os = modelo == TModeloCTe::moCTeOS;
    w.S("infCTeNorm", "refCTeCanc", n.refCTeCanc);
    w.D("infCarga", "vCarga", n.infCarga.vCarga);
    w.S("infCarga", "proPred", n.infCarga.proPred);
    w.S("infCarga", "xOutCat", n.infCarga.xOutCat);
    w.D("infCarga", "vCargaAverb", n.infCarga.vCargaAverb);
    // The federal taxes live in c.imp and not in the normal-document group, but they are written
    // here because they depend on the model being a CT-e OS. EscreverICMS isn't told the model.
    if (os) {
        const auto& t = c.imp.infTribFed;
        w.D("infTribFed", "vPIS", t.vPIS);
        w.D("infTribFed", "vCOFINS", t.vCOFINS);
        w.D("infTribFed", "vIR", t.vIR);
        w.D("infTribFed", "vINSS", t.vINSS);
        w.D("infTribFed", "vCSLL", t.vCSLL);
    }
    for (int i = 0; i < n.infCarga.infQ.Count(); ++i) {
        const std::string s = "infQ" + Numero(i + 1);
        w.S(s, "cUnid", UnidMedToStr(n.infCarga.infQ[i].cUnid));
        w.S(s, "tpMed", n.infCarga.infQ[i].tpMed);
        w.D(s, "qCarga", n.infCarga.infQ[i].qCarga);
    }
    // Two numbers identify an earlier document: its issuer and its position within that issuer.
    // The third paper document of issuer 2 is idDocAntPap002003. Paper and electronic documents
    // use different prefixes, so each kind counts from 1 on its own.
    for (int g = 0; g < n.docAnt.emiDocAnt.Count(); ++g) {
        const auto& e = n.docAnt.emiDocAnt[g];
        const std::string ng = Numero(g + 1);
        w.S("emiDocAnt" + ng, "CNPJCPF", e.CNPJCPF);
        w.S("emiDocAnt" + ng, "IE", e.IE);
        w.S("emiDocAnt" + ng, "UF", e.UF);
        w.S("emiDocAnt" + ng, "xNome", e.xNome);
        for (int a = 0; a < e.idDocAnt.Count(); ++a) {
            const auto& id = e.idDocAnt[a];
            for (int k = 0; k < id.idDocAntPap.Count(); ++k) {
                const auto& p = id.idDocAntPap[k];
                const std::string s = "idDocAntPap" + ng + Numero(k + 1);
                w.S(s, "tpDoc", TipoDocumentoAnteriorToStr(p.tpDoc));
                w.S(s, "serie", p.serie);
                w.S(s, "subser", p.subser);
                w.S(s, "nDoc", p.nDoc);
                w.Dt(s, "dEmi", p.dEmi);
            }
            for (int k = 0; k < id.idDocAntEle.Count(); ++k)
                w.S("idDocAntEle" + ng + Numero(k + 1), "chCTe", id.idDocAntEle[k].chCTe);
        }
    }
    // Sections that belong to the CT-e OS: the service, the referenced documents, the insurance as
    // Seg and the passenger road data. Insurance for the other model is written further down with
    // more keys.
    if (os) {
        w.S("infServico", "xDescServ", n.infServico.xDescServ);
        w.D("infServico", "qCarga", n.infServico.qCarga);
        for (int i = 0; i < n.infDocRef.Count(); ++i) {
            const auto& r = n.infDocRef[i];
            const std::string s = "infDocRef" + Numero(i + 1);
            w.S(s, "nDoc", r.nDoc);
            w.S(s, "serie", r.serie);
            w.S(s, "subserie", r.subserie);
            w.Dt(s, "dEmi", r.dEmi);
            w.D(s, "vDoc", r.vDoc);
            w.S(s, "chBPe", r.chBPe);
        }
        for (int i = 0; i < n.seg.Count(); ++i) {
            const std::string s = "Seg" + Numero(i + 1);
            w.S(s, "respSeg", RspSegToStr(n.seg[i].respSeg));
            w.S(s, "xSeg", n.seg[i].xSeg);
            w.S(s, "nApol", n.seg[i].nApol);
        }
        const auto& r = n.rodoOS;
        // LerNormal needs TAF or the state registration to accept this group; the writer goes by
        // TAF alone. The chartering data sits inside the same condition because it is part of the
        // OS road group.
        if (!r.TAF.empty()) {
            w.S("RodoOS", "TAF", r.TAF);
            w.S("RodoOS", "NroRegEstadual", r.NroRegEstadual);
            // The OS road group holds one vehicle, not a list, so the number 001 is fixed. It must
            // still be there, since the reader looks for vehicles under numbered names. Vehicle
            // and owner get separate sections because both have a UF and a TAF-like registration
            // of their own, and in one section the owner's UF would replace the vehicle's.
            if (!r.veic.placa.empty()) {
                w.S("veic001", "placa", r.veic.placa);
                w.S("veic001", "RENAVAM", r.veic.RENAVAM);
                w.S("veic001", "UF", r.veic.UF);
                const auto& p = r.veic.prop;
                w.S("prop001", "CNPJCPF", p.CNPJCPF);
                w.S("prop001", "TAF", p.TAF);
                w.S("prop001", "NroRegEstadual", p.NroRegEstadual);
                w.S("prop001", "xNome", p.xNome);
                w.S("prop001", "IE", p.IE);
                w.S("prop001", "UF", p.UF);
                w.S("prop001", "tpProp", TpPropToStr(p.tpProp));
            }
            w.S("infFretamento", "tpFretamento", tpFretamentoToStr(r.infFretamento.tpFretamento));
            w.DT("infFretamento", "dhViagem", r.infFretamento.dhViagem);
        }
    }
    for (int i = 0; i < n.rodo.occ.Count(); ++i) {
        const auto& o = n.rodo.occ[i];
        const std::string s = "occ" + Numero(i + 1);
        w.S(s, "serie", o.serie);
        w.I(s, "nOcc", o.nOcc);
        w.Dt(s, "dEmi", o.dEmi);
        w.S(s, "CNPJ", o.emiOcc.CNPJ);
        w.S(s, "cInt", o.emiOcc.cInt);
        w.S(s, "IE", o.emiOcc.IE);
        w.S(s, "UF", o.emiOcc.UF);
        w.S(s, "fone", o.emiOcc.fone);
    }
    // The three document lists must stay in this order, as EscreverUnidades lets the earlier list
    // keep a unit name that a later one also wants. The same ni serves the document's section and
    // its units, which ties infNF002 to infUnidTransp002001.
    for (int i = 0; i < n.infDoc.infNF.Count(); ++i) {
        const auto& d = n.infDoc.infNF[i];
        const std::string ni = Numero(i + 1), s = "infNF" + ni;
        w.S(s, "nRoma", d.nRoma);
        w.S(s, "nPed", d.nPed);
        w.S(s, "mod", ModeloNFToStr(d.modelo));
        w.S(s, "serie", d.serie);
        w.S(s, "nDoc", d.nDoc);
        w.Dt(s, "dEmi", d.dEmi);
        w.D(s, "vBC", d.vBC);
        w.D(s, "vICMS", d.vICMS);
        w.D(s, "vBCST", d.vBCST);
        w.D(s, "vST", d.vST);
        w.D(s, "vProd", d.vProd);
        w.D(s, "vNF", d.vNF);
        w.I(s, "nCFOP", d.nCFOP);
        w.D(s, "nPeso", d.nPeso);
        w.S(s, "PIN", d.PIN);
        EscreverUnidades(w, ni, d);
    }
    for (int i = 0; i < n.infDoc.infNFe.Count(); ++i) {
        const auto& d = n.infDoc.infNFe[i];
        const std::string ni = Numero(i + 1), s = "infNFe" + ni;
        w.S(s, "chave", d.chave);
        w.S(s, "PIN", d.PIN);
        w.Dt(s, "dPrev", d.dPrev);
        EscreverUnidades(w, ni, d);
    }
    for (int i = 0; i < n.infDoc.infOutros.Count(); ++i) {
        const auto& d = n.infDoc.infOutros[i];
        const std::string ni = Numero(i + 1), s = "infOutros" + ni;
        w.S(s, "tpDoc", TipoDocumentoToStr(d.tpDoc));
        w.S(s, "descOutros", d.descOutros);
        w.S(s, "nDoc", d.nDoc);
        w.Dt(s, "dEmi", d.dEmi);
        w.D(s, "vDocFisc", d.vDocFisc);
        w.Dt(s, "dPrev", d.dPrev);
        EscreverUnidades(w, ni, d);
    }
    // The CT-e OS's insurance went as [Seg###] above: written twice it would
    // come back twice.
    if (!os)
        for (int i = 0; i < n.seg.Count(); ++i) {
            const auto& g = n.seg[i];
            const std::string s = "infSeg" + Numero(i + 1);
            w.S(s, "respSeg", RspSegToStr(g.respSeg));
            w.S(s, "xSeg", g.xSeg);
            w.S(s, "nApol", g.nApol);
            w.S(s, "nAver", g.nAver);
            w.D(s, "vCarga", g.vCarga);
        }
    // RNTRC acts as the marker of the road group. Without it the section isn't written, and the
    // reader in turn ignores the whole group when the key is empty.
    if (!n.rodo.RNTRC.empty()) {
        w.S("Rodo", "RNTRC", n.rodo.RNTRC);
        w.Dt("Rodo", "dPrev", n.rodo.dPrev);
        w.S("Rodo", "lota", LotacaoToStr(n.rodo.lota));
    }
    for (int i = 0; i < n.veicNovos.Count(); ++i) {
        const auto& v = n.veicNovos[i];
        const std::string s = "veicNovos" + Numero(i + 1);
        w.S(s, "chassi", v.chassi);
        w.S(s, "cCor", v.cCor);
        w.S(s, "xCor", v.xCor);
        w.S(s, "cMod", v.cMod);
        w.D(s, "vUnit", v.vUnit);
        w.D(s, "vFrete", v.vFrete);
    }
    // The invoice is a single record and is written even when empty; the instalments follow as
    // numbered dup sections. Both halves keep the invoice in cobr, so its number and totals aren't
    // repeated in each instalment.
    w.S("cobr", "nFat", n.cobr.fat.nFat);
    w.D("cobr", "vOrig", n.cobr.fat.vOrig);
    w.D("cobr", "vDesc", n.cobr.fat.vDesc);
    w.D("cobr", "vLiq", n.cobr.fat.vLiq);
    for (int i = 0; i < n.infServVinc.infCTeMultimodal.Count(); ++i)
        w.S("infCTeMultimodal" + Numero(i + 1), "chCTeMultimodal",
            n.infServVinc.infCTeMultimodal[i].chCTeMultimodal);
    // Components are numbered below their GTV-e: the second component of the first one is
    // infGTVeComp001002. A GTV-e without components still gets its infGTVe section with the key.
    for (int i = 0; i < n.infGTVe.Count(); ++i) {
        const auto& g = n.infGTVe[i];
        const std::string ni = Numero(i + 1);
        w.S("infGTVe" + ni, "chCTe", g.chCTe);
        for (int j = 0; j < g.Comp.Count(); ++j) {
            const std::string s = "infGTVeComp" + ni + Numero(j + 1);
            w.S(s, "tpComp", tpCompToStr(g.Comp[j].tpComp));
            w.D(s, "vComp", g.Comp[j].vComp);
            w.S(s, "xComp", g.Comp[j].xComp);
        }
    }
    for (int i = 0; i < n.cobr.dup.Count(); ++i) {
        const auto& d = n.cobr.dup[i];
        const std::string s = "dup" + Numero(i + 1);
        w.S(s, "nDup", d.nDup);
        w.Dt(s, "dVenc", d.dVenc);
        w.D(s, "vDup", d.vDup);
    }
    // Substitution data is written just when the key of the replaced document is present. The
    // payer's document details in tomaICMS go out for layout 3.00 alone; with any other version
    // the key and the payer-change indicator are all that is written.
    const auto& sub = n.infCteSub;
    if (!sub.chCte.empty()) {
        w.S("infCTeSub", "chCTe", sub.chCte);
        w.S("infCTeSub", "indAlteraToma", TIndicadorToStr(sub.indAlteraToma));
        if (versao == TVersaoCTe::ve300) {
            const auto& t = sub.tomaICMS;
            w.S("tomaICMS", "refNFe", t.refNFe);
            w.S("tomaICMS", "CNPJ", t.refNF.CNPJCPF);
            w.S("tomaICMS", "mod", t.refNF.modelo);
            w.I("tomaICMS", "serie", t.refNF.serie);
            w.I("tomaICMS", "subserie", t.refNF.subserie);
            w.I("tomaICMS", "nro", t.refNF.nro);
            w.D("tomaICMS", "valor", t.refNF.valor);
            w.DT("tomaICMS", "dEmi", t.refNF.dEmi);
            w.S("tomaICMS", "refCte", t.refCte);
        }
    }
}

// Writes what sets the GTV-e apart: the pick-up and delivery addresses, the quantities by kind and
// the vehicles. It replaces EscreverNormal for that model, so cargo, insurance and billing
// sections don't appear in its INI.
void EscreverGTVe(TEscritaIni& w, const TCTe& c)
{
    // The loop runs over pairs of section name and pointer, so both addresses are written by the
    // same statements and neither address is copied. The pair type is spelled out because a list
    // of plain braces gives the compiler nothing to deduce it from.
    for (const auto& [sec, e] : {std::pair<const char*, const TEnderEmit*>{"origem", &c.origem}, {"destino", &c.destino}}) {
        Endereco(w, sec, *e);
        w.S(sec, "fone", e->fone);
    }
    w.F("detGTV", "qCarga", c.detGTV.qCarga);
    for (int i = 0; i < c.detGTV.infEspecie.Count(); ++i) {
        const auto& e = c.detGTV.infEspecie[i];
        const std::string s = "infEspecie" + Numero(i + 1);
        w.S(s, "tpEspecie", EspecieToStr(e.tpEspecie));
        w.F(s, "vEspecie", e.vEspecie);
        w.S(s, "tpNumerario", tpNumerarioToStr(e.tpNumerario));
        w.S(s, "xMoedaEstr", e.xMoedaEstr);
    }
    for (int i = 0; i < c.detGTV.infVeiculo.Count(); ++i) {
        const auto& v = c.detGTV.infVeiculo[i];
        const std::string s = "infVeiculo" + Numero(i + 1);
        w.S(s, "placa", v.placa);
        w.S(s, "UF", v.UF);
        w.S(s, "RNTRC", v.RNTRC);
    }
}

// ===================================================================== reading

template <class E>
void LerEndereco(const TLeituraIni& r, const std::string& sec, E& e)
{
    // Counterpart of Endereco: the same eight keys, read from the section of the party. It assigns
    // each field without a condition, so whatever the address held before the call is replaced.
    e.xLgr = r.S(sec, "xLgr");
    e.nro = r.S(sec, "nro");
    e.xCpl = r.S(sec, "xCpl");
    e.xBairro = r.S(sec, "xBairro");
    e.cMun = r.I(sec, "cMun");
    e.xMun = r.S(sec, "xMun");
    e.CEP = r.I(sec, "CEP");
    e.UF = r.S(sec, "UF");
}

// Adds the country to LerEndereco. The country code falls back to 1058 for each caller, whereas
// the fallback for the name is chosen by the caller: LerParte passes BRASIL, and the OS payer
// passes an empty text so that a missing name stays missing.
void LerEnderecoPais(const TLeituraIni& r, const std::string& sec, TEndereco& e, const char* xPaisPadrao)
{
    LerEndereco(r, sec, e);
    e.cPais = r.I(sec, "cPais", 1058);
    e.xPais = r.S(sec, "xPais", xPaisPadrao);
}

template <class P>
void LerParte(const TLeituraIni& r, const std::string& sec, P& p, TEndereco& e)
{
    // Counterpart of Parte, used for sender, dispatcher, receiver and recipient. Fields that just
    // one of them has, such as the sender's trade name or the recipient's ISUF, are read by
    // LerPartes after this call.
    p.CNPJCPF = r.S(sec, "CNPJCPF");
    p.IE = r.S(sec, "IE");
    p.xNome = r.S(sec, "xNome");
    p.fone = r.S(sec, "fone");
    p.email = r.S(sec, "email");
    LerEnderecoPais(r, sec, e, "BRASIL");
}

template <class L>
void LerLocal(const TLeituraIni& r, const std::string& sec, L& l)
{
    // Collection and delivery places have neither postal code nor country, so LerEndereco can't
    // serve them: it assigns CEP, a member these types needn't have.
    l.CNPJCPF = r.S(sec, "CNPJCPF");
    l.xNome = r.S(sec, "xNome");
    l.xLgr = r.S(sec, "xLgr");
    l.nro = r.S(sec, "nro");
    l.xCpl = r.S(sec, "xCpl");
    l.xBairro = r.S(sec, "xBairro");
    l.xMun = r.S(sec, "xMun");
    l.UF = r.S(sec, "UF");
    l.cMun = r.I(sec, "cMun");
}

// Positions 1, 2, ... of a list until the end key gives "FIM" (or, when
// paraNoVazio, an empty value).
template <class F>
void ParaCada(const TLeituraIni& r, const std::string& prefixo, const char* chaveFim, bool paraNoVazio, F f,
              int digitos = 3)
{
    // Builds prefix001, prefix002 and so on, and hands each section name and its position to the
    // callback. The walk ends at the first number that fails the test, so a file with 001, 002 and
    // 004 yields two items. With paraNoVazio false, a section whose end key is present but blank
    // still counts as an item. The position is passed along because nested groups need it to build
    // their own names.
    for (int i = 1;; ++i) {
        const std::string sec = prefixo + Numero(i, digitos);
        const std::string v = r.Fim(sec, chaveFim);
        if (v == "FIM" || (paraNoVazio && v.empty())) break;
        f(sec, i);
    }
}

// Reads the cargo units below one parent, with base built exactly as in EscreverCargas. The list
// isn't cleared first, so the units are added to whatever it already holds.
void LerCargas(const TLeituraIni& r, const std::string& base, TinfUnidCargaCollection& l)
{
    ParaCada(r, "infUnidCarga" + base, "idUnidCarga", false, [&](const std::string& s, int j) {
        // The reference to the new unit is used while the seals below it are read. Those go into
        // the unit's own list, so nothing is added to the outer list until this callback has
        // finished with the reference.
        auto& u = l.New();
        u.tpUnidCarga = Conv(StrToTpUnidCarga, r.S(s, "tpUnidCarga", "1"));
        u.idUnidCarga = r.S(s, "idUnidCarga");
        u.qtdRat = r.F(s, "qtdRat");
        ParaCada(r, "lacUnidCarga" + base + Numero(j), "nLacre", false,
                 [&](const std::string& sl, int) { u.lacUnidCarga.New().nLacre = r.S(sl, "nLacre"); });
    });
}

template <class D>
void LerUnidades(const TLeituraIni& r, const std::string& ni, D& doc)
{
    // Reads the transport units of a document, each with its seals and nested cargo units, and
    // then the cargo units that hang directly from the document. The names carry the document's
    // position but not its list, so infNF001 and infNFe001 both read infUnidTransp001001.
    ParaCada(r, "infUnidTransp" + ni, "idUnidTransp", false, [&](const std::string& s, int j) {
        auto& u = doc.infUnidTransp.New();
        u.tpUnidTransp = Conv(StrToTpUnidTransp, r.S(s, "tpUnidTransp", "1"));
        u.idUnidTransp = r.S(s, "idUnidTransp");
        u.qtdRat = r.F(s, "qtdRat");
        const std::string nj = ni + Numero(j);
        ParaCada(r, "lacUnidTransp" + nj, "nLacre", false,
                 [&](const std::string& sl, int) { u.lacUnidTransp.New().nLacre = r.S(sl, "nLacre"); });
        // Here the base has the digits of document and transport unit, 001002 for the second unit
        // of document 1. The call after the loop passes the document's digits alone, and that
        // difference keeps nested cargo units out of the document's own list.
        LerCargas(r, nj, u.infUnidCarga);
    });
    LerCargas(r, ni, doc.infUnidCarga);
}

// Maps the model number of the ide group to the enumeration that drives the rest of the code.
// Numbers other than 67 and 64 count as an ordinary CT-e, including 57, which LerIde uses when the
// file gives none.
TModeloCTe ModeloDoCodigo(int mod)
{
    switch (mod) {
    case 67: return TModeloCTe::moCTeOS;
    case 64: return TModeloCTe::moGTVe;
    default: return TModeloCTe::moCTe;
    }
}

// Compares the version as text with two decimals, so the small error of a binary fraction can't
// spoil the match: 2.999999 is printed as 3.00 and gives ve300. Zero, negative and unknown numbers
// end as ve200. A huge value is cut off by snprintf at the buffer's size and then matches neither
// text.
TVersaoCTe VersaoDoNumero(double v)
{
    if (v <= 0) return TVersaoCTe::ve200;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    const std::string t = buf;
    if (t == "3.00") return TVersaoCTe::ve300;
    if (t == "4.00") return TVersaoCTe::ve400;
    return TVersaoCTe::ve200;
}

void LerIde(const TLeituraIni& r, TCTe& c, TConfIniCTe& conf)
{
    auto& i = c.ide;
    const std::string s = "ide";
    i.cCT = r.I(s, "cCT");
    // When the file gives no cUF, the state code is derived from the issuer's state abbreviation.
    // It is read straight from the file because the issuer hasn't been loaded into the model yet:
    // LerPartes runs after this.
    i.cUF = r.I(s, "cUF", UFtoCUF(r.S("emit", "UF")));
    i.CFOP = r.I(s, "CFOP");
    i.natOp = r.S(s, "natOp");
    i.forPag = Conv(StrToFormaPagamento, r.S(s, "forPag", "0"));
    // The line above can't tell a payment form of 0 from a missing one, as both give 0. This
    // second read uses an empty default, so the flag is true just when the file really has a
    // value.
    i.forPagInformado = !r.S(s, "forPag", "").empty();
    i.modelo = r.I(s, "mod", 57);
    // The model comes from the number just read, so the file overrides whatever the caller had put
    // in conf. The version is taken from infCTe, where LerCTeIni stored either the file's value or
    // the caller's.
    conf.modelo = ModeloDoCodigo(i.modelo);
    conf.versao = VersaoDoNumero(c.infCTe.versao);
    i.serie = r.I(s, "serie", 1);
    i.nCT = r.I(s, "nCT");
    i.dhEmi = r.DT(s, "dhEmi");
    i.tpImp = Conv(StrToTpImp, r.S(s, "tpImp", "1"));
    // The configured values are turned into their codes first, because the default takes the place
    // of the text in the file and goes through the same conversion. A file that names no emission
    // type or environment thus keeps the caller's choice.
    i.tpEmis = Conv(StrToTpEmis, r.S(s, "tpemis", TpEmisToStr(conf.tpEmis)));
    i.tpAmb = Conv(StrToTpAmb, r.S(s, "tpAmb", TpAmbToStr(conf.tpAmb)));
    i.tpCTe = Conv(StrToTipoCTe, r.S(s, "tpCTe", "0"));
    i.procEmi = Conv(StrToprocEmi, r.S(s, "procEmi", "0"));
    i.verProc = r.S(s, "verProc", "FiscCTe");
    i.refCTe = r.S(s, "refCTe");
    i.cMunEnv = r.I(s, "cMunEnv");
    i.xMunEnv = r.S(s, "xMunEnv");
    i.UFEnv = r.S(s, "UFEnv");
    i.modal = Conv(StrToTpModal, r.S(s, "modal", "01"));
    i.tpServ = Conv(StrToTipoServico, r.S(s, "tpServ", "0"));
    i.cMunIni = r.I(s, "cMunIni");
    i.xMunIni = r.S(s, "xMunIni");
    i.UFIni = r.S(s, "UFIni");
    i.cMunFim = r.I(s, "cMunFim");
    i.xMunFim = r.S(s, "xMunFim");
    i.UFFim = r.S(s, "UFFim");
    i.retira = Conv(StrToRetira, r.S(s, "retira", "0"));
    // Assigned just when there is text, so an absent key doesn't erase what the model already has.
    // Most neighbouring fields are overwritten without that condition.
    if (const std::string x = r.S(s, "xDetRetira"); !x.empty()) i.xDetRetira = x;
    i.dhCont = r.DT(s, "dhCont");
    i.xJust = r.S(s, "xJust");
    i.indGlobalizado = Conv(StrToTIndicador, r.S(s, "indGlobalizado", "0"));
    i.indIEToma = Conv(StrToindIEDest, r.S(s, "indIEToma", "1"));
    i.dhSaidaOrig = r.DT(s, "dhSaidaOrig");
    i.dhChegadaDest = r.DT(s, "dhChegadaDest");
    // A blank state also ends the route, unlike in most lists here, because the state is the sole
    // content of an item and a blank one would add an empty entry.
    ParaCada(r, "infPercurso", "UFPer", true,
             [&](const std::string& sec, int) { i.infPercurso.New().UFPer = r.S(sec, "UFPer"); });
}

// Reads the payers and then the complementary data, including the delivery schedule and the free
// notes. The two payer sections are optional and leave their records untouched when their marker
// key is empty: xNome for toma4, CNPJCPF for toma.
void LerTomadoresCompl(const TLeituraIni& r, TCTe& c)
{
    c.ide.toma03.Toma = Conv(StrToTomador, r.S("toma3", "toma", "0"));
    if (!r.S("toma4", "xNome").empty()) {
        auto& t = c.ide.toma4;
        const std::string s = "toma4";
        t.toma = Conv(StrToTomador, r.S(s, "toma", "0"));
        t.CNPJCPF = r.S(s, "CNPJCPF");
        t.IE = r.S(s, "IE");
        t.xNome = r.S(s, "xNome");
        t.xFant = r.S(s, "xFant");
        t.fone = r.S(s, "fone");
        t.email = r.S(s, "email");
        auto& e = t.enderToma;
        e.xLgr = r.S(s, "xLgr");
        e.nro = r.S(s, "nro");
        e.xCpl = r.S(s, "xCpl");
        e.xBairro = r.S(s, "xBairro");
        e.cMun = r.I(s, "cMun");
        e.xMun = r.S(s, "xMun");
        e.CEP = r.I(s, "CEP");
        e.UF = r.S(s, "UF");
        e.cPais = r.I(s, "cPais");
        e.xPais = r.S(s, "xPais");
    }
    if (!r.S("toma", "CNPJCPF").empty()) {
        auto& t = c.toma;
        t.CNPJCPF = r.S("toma", "CNPJCPF");
        t.IE = r.S("toma", "IE");
        t.xNome = r.S("toma", "xNome");
        t.xFant = r.S("toma", "xFant");
        t.fone = r.S("toma", "fone");
        t.email = r.S("toma", "email");
        // The country name gets an empty default here, while the code still falls back to 1058.
        // For the toma4 payer above, neither has a default.
        LerEnderecoPais(r, "toma", t.enderToma, "");
    }

    auto& k = c.compl_;
    auto& e = k.Entrega;
    const std::string s = "compl";
    k.xCaracAd = r.S(s, "xCaracAd");
    k.xCaracSer = r.S(s, "xCaracSer");
    k.xEmi = r.S(s, "xEmi");
    k.fluxo.xOrig = r.S(s, "xOrig");
    k.fluxo.xDest = r.S(s, "xDest");
    k.fluxo.xRota = r.S(s, "xRota");
    ParaCada(r, "PASS", "xPass", true,
             [&](const std::string& sec, int) { k.fluxo.pass.New().xPass = r.S(sec, "xPass"); });
    e.TipoData = Conv(StrToTipoDataPeriodo, r.S(s, "TipoData", "0"));
    // There is one tpPer key for all kinds of period, so it is converted once before the switch,
    // which then stores it in the record that TipoData selects. The records of the other kinds
    // keep their previous content, even if the file has dates for them.
    const auto tpPer = Conv(StrToTipoDataPeriodo, r.S(s, "tpPer", "0"));
    switch (e.TipoData) {
    case TcteTipoDataPeriodo::tdSemData: e.semData.tpPer = tpPer; break;
    case TcteTipoDataPeriodo::tdNaData:
    case TcteTipoDataPeriodo::tdAteData:
    case TcteTipoDataPeriodo::tdApartirData:
        e.comData.tpPer = tpPer;
        e.comData.dProg = r.DT(s, "dProg");
        break;
    case TcteTipoDataPeriodo::tdNoPeriodo:
        e.noPeriodo.tpPer = tpPer;
        e.noPeriodo.dIni = r.DT(s, "dIni");
        e.noPeriodo.dFim = r.DT(s, "dFim");
        break;
    default: break;
    }
    e.TipoHora = Conv(StrToTipoHorarioIntervalo, r.S(s, "TipoHora", "0"));
    // Works like the period above: one converted value, stored in the record chosen by TipoHora.
    // For a fixed time hProg is read, for an interval hIni and hFim, and without a time none of
    // them.
    const auto tpHor = Conv(StrToTipoHorarioIntervalo, r.S(s, "tpHor", "0"));
    switch (e.TipoHora) {
    case TcteTipoHorarioIntervalo::thSemHorario: e.semHora.tpHor = tpHor; break;
    case TcteTipoHorarioIntervalo::thNoHorario:
    case TcteTipoHorarioIntervalo::thAteHorario:
    case TcteTipoHorarioIntervalo::thApartirHorario:
        e.comHora.tpHor = tpHor;
        e.comHora.hProg = r.H(s, "hProg");
        break;
    case TcteTipoHorarioIntervalo::thNoIntervalo:
        e.noInter.tpHor = tpHor;
        e.noInter.hIni = r.H(s, "hIni");
        e.noInter.hFim = r.H(s, "hFim");
        break;
    default: break;
    }
    k.origCalc = r.S(s, "origCalc");
    k.destCalc = r.S(s, "destCalc");
    k.xObs = r.S(s, "xObs");
    // Both note lists follow the same rules, so one loop body handles them through a pointer to
    // the list. This works as long as the two lists have the same type, since the elements of the
    // braced list must all be of one type.
    for (auto [prefixo, lista] : {std::pair{"ObsCont", &k.ObsCont}, std::pair{"ObsFisco", &k.ObsFisco}}) {
        for (int i = 1;; ++i) {
            const std::string sec = prefixo + Numero(i);
            // The note's name is looked for under Campo and then under xCampo. FIM serves as the
            // default to reveal a missing key, so the list ends when neither key exists or when
            // the name found is blank. It also means that a note literally named FIM ends the
            // list.
            std::string campo = r.S(sec, "Campo", "FIM");
            if (campo == "FIM") campo = r.S(sec, "xCampo", "FIM");
            if (campo == "FIM" || campo.empty()) break;
            auto& o = lista->New();
            o.xCampo = campo;
            // The text is chosen independently of the name: Texto is used when the key exists,
            // otherwise xTexto. A section may therefore mix the two spellings.
            o.xTexto = r.Tem(sec, "Texto") ? r.S(sec, "Texto") : r.S(sec, "xTexto");
        }
    }
}

// Fills the parties from sections with fixed names. None of them has a marker key, so a party
// missing from the file ends up with empty texts and the country defaults of LerParte rather than
// keeping its previous data.
void LerPartes(const TLeituraIni& r, TCTe& c)
{
    auto& e = c.emit;
    e.CNPJ = r.S("emit", "CNPJ");
    e.IE = r.S("emit", "IE");
    e.xNome = r.S("emit", "xNome");
    e.xFant = r.S("emit", "xFant");
    e.CRT = Conv(StrToCRT, r.S("emit", "CRT"));
    LerEndereco(r, "emit", e.enderEmit);
    e.enderEmit.fone = r.S("emit", "fone");

    LerParte(r, "rem", c.rem, c.rem.enderReme);
    c.rem.xFant = r.S("rem", "xFant");
    LerLocal(r, "locColeta", c.rem.locColeta);
    LerParte(r, "Exped", c.exped, c.exped.enderExped);
    LerParte(r, "Receb", c.receb, c.receb.enderReceb);
    LerParte(r, "Dest", c.dest, c.dest.enderDest);
    c.dest.ISUF = r.S("Dest", "ISUF");
    LerLocal(r, "locEnt", c.dest.locEnt);
    // The pick-up and delivery addresses are read for each model, although the writer produces
    // them just for a GTV-e. The pointers let the loop fill the model's own members in place. The
    // phone is read here because LerEndereco leaves it out.
    for (const auto& [sec, end] : {std::pair<const char*, TEnderEmit*>{"origem", &c.origem}, {"destino", &c.destino}}) {
        LerEndereco(r, sec, *end);
        end->fone = r.S(sec, "fone");
    }
}

// Reads the service values, the price components and the taxes. A tax group is taken as present
// when its section has a CST; the simplified regime is the exception and goes by its indicator.
void LerValoresImpostos(const TLeituraIni& r, TCTe& c)
{
    c.vPrest.vTPrest = r.D("vPrest", "vTPrest");
    c.vPrest.vRec = r.D("vPrest", "vRec");
    ParaCada(r, "Comp", "xNome", false, [&](const std::string& s, int) {
        auto& p = c.vPrest.Comp.New();
        p.xNome = r.S(s, "xNome");
        p.vComp = r.D(s, "vComp");
    });
    auto& imp = c.imp;
    // The total tax and the tax authority note may stand in Imp or in ICMS. Each key is looked up
    // on its own, so a file can have one of them in Imp and the other in ICMS.
    const char* secImp = r.Tem("Imp", "vTotTrib") ? "Imp" : "ICMS";
    imp.vTotTrib = r.D(secImp, "vTotTrib");
    imp.infAdFisco = r.S(r.Tem("Imp", "infAdFisco") ? "Imp" : "ICMS", "infAdFisco");

    auto& i = imp.ICMS;
    auto cst = [&](const char* sec) { return r.S(sec, "CST"); };
    bool ok = false;
    // Each group found sets SituTrib along with its own CST, and the groups are tested in a fixed
    // order, so the last one present decides. A file with CST keys in both ICMS00 and ICMS90 keeps
    // the values of both, but SituTrib ends as the ICMS90 one.
    if (!cst("ICMS00").empty()) {
        i.SituTrib = i.ICMS00.CST = StrToCSTICMS(ok, cst("ICMS00"));
        i.ICMS00.vBC = r.D("ICMS00", "vBC");
        i.ICMS00.pICMS = r.D("ICMS00", "pICMS");
        i.ICMS00.vICMS = r.D("ICMS00", "vICMS");
    }
    if (!cst("ICMS20").empty()) {
        i.SituTrib = i.ICMS20.CST = StrToCSTICMS(ok, cst("ICMS20"));
        i.ICMS20.pRedBC = r.D("ICMS20", "pRedBC");
        i.ICMS20.vBC = r.D("ICMS20", "vBC");
        i.ICMS20.pICMS = r.D("ICMS20", "pICMS");
        i.ICMS20.vICMS = r.D("ICMS20", "vICMS");
    }
    if (!cst("ICMS45").empty()) i.SituTrib = i.ICMS45.CST = StrToCSTICMS(ok, cst("ICMS45"));
    if (!cst("ICMS60").empty()) {
        i.SituTrib = i.ICMS60.CST = StrToCSTICMS(ok, cst("ICMS60"));
        i.ICMS60.vBCSTRet = r.D("ICMS60", "vBCSTRet");
        i.ICMS60.vICMSSTRet = r.D("ICMS60", "vICMSSTRet");
        i.ICMS60.pICMSSTRet = r.D("ICMS60", "pICMSSTRet");
        i.ICMS60.vCred = r.D("ICMS60", "vCred");
    }
    if (!cst("ICMS90").empty()) {
        i.SituTrib = i.ICMS90.CST = StrToCSTICMS(ok, cst("ICMS90"));
        i.ICMS90.pRedBC = r.D("ICMS90", "pRedBC");
        i.ICMS90.vBC = r.D("ICMS90", "vBC");
        i.ICMS90.pICMS = r.D("ICMS90", "pICMS");
        i.ICMS90.vICMS = r.D("ICMS90", "vICMS");
        i.ICMS90.vCred = r.D("ICMS90", "vCred");
    }
    if (!cst("ICMSOutraUF").empty()) {
        // The enumeration is set directly and not converted from the text. The writer stores 90 in
        // this section, which is also the code of the ICMS90 group, so the text alone couldn't
        // tell the two apart; the section name does.
        i.SituTrib = i.ICMSOutraUF.CST = TdfeCSTIcms::cstICMSOutraUF;
        i.ICMSOutraUF.pRedBCOutraUF = r.D("ICMSOutraUF", "pRedBCOutraUF");
        i.ICMSOutraUF.vBCOutraUF = r.D("ICMSOutraUF", "vBCOutraUF");
        i.ICMSOutraUF.pICMSOutraUF = r.D("ICMSOutraUF", "pICMSOutraUF");
        i.ICMSOutraUF.vICMSOutraUF = r.D("ICMSOutraUF", "vICMSOutraUF");
    }
    // Tested last, so an indicator of 1 overrides the situation set by any group above.
    // EscreverICMS asks for both the indicator and SituTrib, which is why both are set here.
    if (r.I("ICMSSN", "indSN") == 1) {
        i.SituTrib = TdfeCSTIcms::cstICMSSN;
        i.ICMSSN.indSN = 1;
    }
    // The values are gathered in a local record first and copied to the model if at least one
    // isn't zero. A file without this section, or with zeros throughout, leaves the model's group
    // unchanged. A new field in this group must be added to the test as well, or a file that fills
    // just that field would lose it.
    TICMSUFFim f;
    f.vBCUFFim = r.D("ICMSUFFim", "vBCUFFim");
    f.pFCPUFFim = r.D("ICMSUFFim", "pFCPUFFim");
    f.pICMSUFFim = r.D("ICMSUFFim", "pICMSUFFim");
    f.pICMSInter = r.D("ICMSUFFim", "pICMSInter");
    f.pICMSInterPart = r.D("ICMSUFFim", "pICMSInterPart");
    f.vFCPUFFim = r.D("ICMSUFFim", "vFCPUFFim");
    f.vICMSUFFim = r.D("ICMSUFFim", "vICMSUFFim");
    f.vICMSUFIni = r.D("ICMSUFFim", "vICMSUFIni");
    const trandor::Currency z{};
    if (f.vBCUFFim != z || f.pFCPUFFim != z || f.pICMSUFFim != z || f.pICMSInter != z || f.pICMSInterPart != z ||
        f.vFCPUFFim != z || f.vICMSUFFim != z || f.vICMSUFIni != z)
        imp.ICMSUFFim = f;
    auto& t = imp.infTribFed;
    t.vPIS = r.D("infTribFed", "vPIS");
    t.vCOFINS = r.D("infTribFed", "vCOFINS");
    t.vIR = r.D("infTribFed", "vIR");
    t.vINSS = r.D("infTribFed", "vINSS");
    t.vCSLL = r.D("infTribFed", "vCSLL");
}

// Reads the body of the document: cargo, documents, insurance, the data of each transport mode and
// billing. Optional groups are recognised by one marker key each, and without it the group stays
// as it was. From conf it uses just the version, which LerIde must have set beforehand, to choose
// the rail layout.
void LerNormal(const TLeituraIni& r, TCTe& c, const TConfIniCTe& conf)
{
    auto& n = c.infCTeNorm;
    n.refCTeCanc = r.S("infCTeNorm", "refCTeCanc");
    n.infCarga.vCarga = r.D("infCarga", "vCarga");
    n.infCarga.proPred = r.S("infCarga", "proPred");
    n.infCarga.xOutCat = r.S("infCarga", "xOutCat");
    n.infCarga.vCargaAverb = r.D("infCarga", "vCargaAverb");
    ParaCada(r, "infQ", "cUnid", false, [&](const std::string& s, int) {
        auto& q = n.infCarga.infQ.New();
        q.cUnid = Conv(StrToUnidMed, r.S(s, "cUnid"));
        q.tpMed = r.S(s, "tpMed");
        q.qCarga = r.D(s, "qCarga");
    });
    // Each document list has its own end key: mod for invoices, chave for NF-e and tpDoc for the
    // others. A section without that key ends the list even if its other keys are filled in.
    ParaCada(r, "infNF", "mod", false, [&](const std::string& s, int i) {
        auto& d = n.infDoc.infNF.New();
        d.nRoma = r.S(s, "nRoma");
        d.nPed = r.S(s, "nPed");
        d.modelo = Conv(StrToModeloNF, r.S(s, "mod", "01"));
        d.serie = r.S(s, "serie");
        d.nDoc = r.S(s, "nDoc");
        d.dEmi = r.DT(s, "dEmi");
        d.vBC = r.D(s, "vBC");
        d.vICMS = r.D(s, "vICMS");
        d.vBCST = r.D(s, "vBCST");
        d.vST = r.D(s, "vST");
        d.vProd = r.D(s, "vProd");
        d.vNF = r.D(s, "vNF");
        d.nCFOP = r.I(s, "nCFOP");
        d.nPeso = r.D(s, "nPeso");
        d.PIN = r.S(s, "PIN");
        d.dPrev = r.DT(s, "dPrev");
        LerUnidades(r, Numero(i), d);
    });
    ParaCada(r, "infNFe", "chave", false, [&](const std::string& s, int i) {
        auto& d = n.infDoc.infNFe.New();
        d.chave = r.S(s, "chave");
        d.PIN = r.S(s, "PIN");
        d.dPrev = r.DT(s, "dPrev");
        LerUnidades(r, Numero(i), d);
    });
    ParaCada(r, "infOutros", "tpDoc", false, [&](const std::string& s, int i) {
        auto& d = n.infDoc.infOutros.New();
        d.tpDoc = Conv(StrToTipoDocumento, r.S(s, "tpDoc"));
        d.descOutros = r.S(s, "descOutros");
        d.nDoc = r.S(s, "nDoc");
        d.dEmi = r.DT(s, "dEmi");
        d.vDocFisc = r.D(s, "vDocFisc");
        d.dPrev = r.DT(s, "dPrev");
        LerUnidades(r, Numero(i), d);
    });

    // Previous documents; DocAnt and idDocAnt are the older names.
    for (int g = 1;; ++g) {
        const std::string ng = Numero(g);
        // The name is chosen anew for each position, so a file may use emiDocAnt001 and DocAnt002
        // together. When neither section exists, the missing xNome ends the loop.
        const std::string sec = r.Existe("emiDocAnt" + ng) ? "emiDocAnt" + ng : "DocAnt" + ng;
        const std::string xNome = r.Fim(sec, "xNome");
        if (xNome == "FIM") break;
        auto& e = n.docAnt.emiDocAnt.New();
        e.CNPJCPF = r.S(sec, "CNPJCPF");
        e.IE = r.S(sec, "IE");
        e.UF = r.S(sec, "UF");
        e.xNome = xNome;
        // The prefix for the paper documents is decided by whether their first section exists and
        // then holds for the whole list of this issuer. Names can thus differ between issuers but
        // not within one issuer's list.
        const std::string prefixoPap = r.Existe("idDocAntPap" + ng + "001") ? "idDocAntPap" : "idDocAnt";
        // The group is created after checking that its first document has a number, so an issuer
        // without paper documents gets no empty group. Electronic documents go into a separate
        // group below; an issuer with both kinds ends up with two entries in idDocAnt.
        if (!r.S(prefixoPap + ng + "001", "nDoc").empty()) {
            auto& id = e.idDocAnt.New();
            ParaCada(r, prefixoPap + ng, "nDoc", false, [&](const std::string& s, int) {
                auto& p = id.idDocAntPap.New();
                p.tpDoc = Conv(StrToTipoDocumentoAnterior, r.S(s, "tpDoc"));
                p.serie = r.S(s, "serie");
                p.subser = r.S(s, "subser");
                p.nDoc = r.S(s, "nDoc");
                p.dEmi = r.DT(s, "dEmi");
            });
        }
        if (r.Fim("idDocAntEle" + ng + "001", "chCTe") != "FIM") {
            auto& id = e.idDocAnt.New();
            ParaCada(r, "idDocAntEle" + ng, "chCTe", false,
                     [&](const std::string& s, int) { id.idDocAntEle.New().chCTe = r.S(s, "chCTe"); });
        }
    }

    // Both insurance layouts feed the same list, first seg and then infSeg. An insurance present
    // under both names would be added twice, so the writer picks one name according to the model.
    // The second layout also brings the endorsement number and the cargo value.
    ParaCada(r, "seg", "respSeg", false, [&](const std::string& s, int) {
        auto& g = n.seg.New();
        g.respSeg = Conv(StrToRspSeg, r.S(s, "respSeg"));
        g.xSeg = r.S(s, "xSeg");
        g.nApol = r.S(s, "nApol");
    });
    ParaCada(r, "infSeg", "respSeg", false, [&](const std::string& s, int) {
        auto& g = n.seg.New();
        g.respSeg = Conv(StrToRspSeg, r.S(s, "respSeg"));
        g.xSeg = r.S(s, "xSeg");
        g.nApol = r.S(s, "nApol");
        g.nAver = r.S(s, "nAver");
        g.vCarga = r.D(s, "vCarga");
    });

    n.infServico.xDescServ = r.S("infServico", "xDescServ");
    n.infServico.qCarga = r.D("infServico", "qCarga");
    // This loop can't use ParaCada because an item may be identified by either of two keys. It
    // stops when nDoc and chBPe are both blank.
    for (int i = 1;; ++i) {
        const std::string s = "infDocRef" + Numero(i);
        const std::string nDoc = r.S(s, "nDoc"), chBPe = r.S(s, "chBPe");
        if (nDoc.empty() && chBPe.empty()) break;
        auto& d = n.infDocRef.New();
        // A reference by electronic key needs nothing else, so the remaining keys of the section
        // are ignored even if they are filled. When both keys are present, chBPe takes precedence
        // over the number.
        if (!chBPe.empty()) {
            d.chBPe = chBPe;
            continue;
        }
        d.nDoc = nDoc;
        d.serie = r.S(s, "serie");
        d.subserie = r.S(s, "subserie");
        d.dEmi = r.DT(s, "dEmi");
        d.vDoc = r.D(s, "vDoc");
    }
    // Serves just as the test for the OS road group: either registration is enough to accept it,
    // and both are then stored in their own fields. If the TAF key exists, its value decides, and
    // the state registration is consulted when that key is absent.
    const std::string taf = r.Tem("RodoOS", "TAF") ? r.S("RodoOS", "TAF") : r.S("RodoOS", "NroRegEstadual");
    if (!taf.empty()) {
        auto& o = n.rodoOS;
        o.TAF = r.S("RodoOS", "TAF");
        o.NroRegEstadual = r.S("RodoOS", "NroRegEstadual");
        // The model keeps one vehicle here, so with several numbered sections each one overwrites
        // the one before and the last stays. The same veic sections also feed the cargo vehicles
        // further down; whether they count for one or the other depends on the marker keys in
        // RodoOS and Rodo.
        ParaCada(r, "veic", "placa", false, [&](const std::string& s, int i) {
            o.veic.placa = r.S(s, "placa");
            o.veic.RENAVAM = r.S(s, "RENAVAM");
            o.veic.UF = r.S(s, "UF");
            // The owner may have a section of its own with the vehicle's number or share the
            // vehicle's section. With veic001 and no prop001, the owner's keys are looked up in
            // veic001.
            const std::string sp = r.Existe("prop" + Numero(i)) ? "prop" + Numero(i) : s;
            auto& p = o.veic.prop;
            p.CNPJCPF = r.S(sp, "CNPJCPF");
            p.TAF = r.S(sp, "TAF");
            p.NroRegEstadual = r.S(sp, "NroRegEstadual");
            p.xNome = r.S(sp, "xNome");
            p.IE = r.S(sp, "IE");
            // In a shared section UF already means the vehicle's state, so propUF is the way to
            // give the owner another one. Without propUF the plain key is used, which in a shared
            // section gives the owner the vehicle's state. ProptpProp on the next line follows the
            // same idea.
            p.UF = r.Tem(sp, "propUF") ? r.S(sp, "propUF") : r.S(sp, "UF");
            p.tpProp = Conv(StrToTpProp, r.Tem(sp, "ProptpProp") ? r.S(sp, "ProptpProp") : r.S(sp, "tpProp"));
        });
        if (r.Existe("infFretamento")) {
            o.infFretamento.tpFretamento = Conv(StrTotpFretamento, r.S("infFretamento", "tpFretamento", "1"));
            o.infFretamento.dhViagem = r.DT("infFretamento", "dhViagem");
        }
    }

    auto& rodo = n.rodo;
    // The road group is read as a whole or not at all. The collection orders, toll vouchers,
    // vehicles, seals and drivers below are all inside this condition, so they are ignored when
    // RNTRC is missing, however complete their sections are.
    if (const std::string rntrc = r.S("Rodo", "RNTRC"); !rntrc.empty()) {
        rodo.RNTRC = rntrc;
        rodo.dPrev = r.DT("Rodo", "dPrev");
        rodo.lota = Conv(StrToLotacao, r.S("Rodo", "lota"));
        rodo.CIOT = r.S("Rodo", "CIOT");
        ParaCada(r, "Occ", "nOcc", false, [&](const std::string& s, int) {
            auto& o = rodo.occ.New();
            o.serie = r.S(s, "serie");
            o.nOcc = r.I(s, "nOcc");
            o.dEmi = r.DT(s, "dEmi");
            o.emiOcc.CNPJ = r.S(s, "CNPJ");
            o.emiOcc.cInt = r.S(s, "cInt");
            o.emiOcc.IE = r.S(s, "IE");
            o.emiOcc.UF = r.S(s, "UF");
            o.emiOcc.fone = r.S(s, "fone");
        });
        ParaCada(r, "valePed", "CNPJForn", false, [&](const std::string& s, int) {
            auto& v = rodo.valePed.New();
            v.CNPJForn = r.S(s, "CNPJForn");
            v.nCompra = r.S(s, "nCompra");
            v.CNPJPg = r.S(s, "CNPJPg");
        });
        // Here the vehicles form a list and RENAVAM is the end key, whereas the OS vehicle is
        // found by its plate. A vehicle section with a plate but no RENAVAM key therefore ends
        // this list.
        ParaCada(r, "veic", "RENAVAM", false, [&](const std::string& s, int i) {
            auto& v = rodo.veic.New();
            v.cInt = r.S(s, "cInt");
            v.RENAVAM = r.S(s, "RENAVAM");
            v.placa = r.S(s, "placa");
            v.tara = r.I(s, "tara");
            v.capKG = r.I(s, "capKG");
            v.capM3 = r.I(s, "capM3");
            v.tpProp = Conv(StrToTipoPropriedade, r.S(s, "tpProp"));
            v.tpVeic = Conv(StrToTipoVeiculo, r.S(s, "tpVeic"));
            v.tpRod = Conv(StrToTpRod, r.S(s, "tpRod"));
            v.tpCar = Conv(StrToTpCar, r.S(s, "tpCar"));
            v.UF = r.S(s, "UF");
            const std::string sp = r.Existe("prop" + Numero(i)) ? "prop" + Numero(i) : s;
            v.Prop.CNPJCPF = r.S(sp, "CNPJ");
            v.Prop.RNTRC = r.S(sp, "RNTRC");
            v.Prop.xNome = r.S(sp, "xNome");
            v.Prop.IE = r.S(sp, "IE");
            // The owner's state defaults to the vehicle's, already read a few lines above; moving
            // this line ahead of that assignment would lose the default.
            v.Prop.UF = r.S(sp, "PropUF", v.UF);
            v.Prop.tpProp = Conv(StrToTpProp, r.S(sp, "ProptpProp", r.S(s, "tpProp")));
        });
        ParaCada(r, "lacre", "nLacre", false,
                 [&](const std::string& s, int) { rodo.lacRodo.New().nLacre = r.S(s, "nLacre"); });
        ParaCada(r, "moto", "xNome", false, [&](const std::string& s, int) {
            auto& m = rodo.moto.New();
            m.xNome = r.S(s, "xNome");
            m.CPF = r.S(s, "CPF");
        });
    }

    // The air group is recognised by its tariff class key. The handling codes aren't sections but
    // numbered keys inside aereo, cInfManu001, cInfManu002 and so on, so they have a loop of their
    // own that ends at the first missing key.
    if (!r.S("aereo", "CL").empty()) {
        auto& a = n.aereo;
        a.nMinu = r.I("aereo", "nMinu");
        a.nOCA = r.S("aereo", "nOCA");
        a.dPrevAereo = r.DT("aereo", "dPrevAereo");
        a.xLAgEmi = r.S("aereo", "xLAgEmi");
        a.IdT = r.S("aereo", "IdT");
        a.tarifa.CL = r.S("aereo", "CL");
        a.tarifa.cTar = r.S("aereo", "cTar");
        a.tarifa.vTar = r.D("aereo", "vTar");
        a.natCarga.xDime = r.S("aereo", "xDime");
        a.natCarga.cIMP = r.S("aereo", "cIMP");
        for (int i = 1; r.Tem("aereo", "cInfManu" + Numero(i)); ++i)
            a.natCarga.cinfManu.New().nInfManu = Conv(StrToTpInfManu, r.S("aereo", "cInfManu" + Numero(i)));
    }
    // The ship's name marks the water group; the barges are read just when it is given.
    if (!r.S("aquav", "xNavio").empty()) {
        auto& a = n.aquav;
        a.vPrest = r.D("aquav", "vPrest");
        a.vAFRMM = r.D("aquav", "vAFRMM");
        a.nBooking = r.S("aquav", "nBooking", "0");
        a.nCtrl = r.S("aquav", "nCtrl");
        a.xNavio = r.S("aquav", "xNavio");
        a.nViag = r.S("aquav", "nViag");
        a.direc = Conv(StrToDirecao, r.S("aquav", "direc"));
        a.prtEmb = r.S("aquav", "prtEmb");
        a.prtTrans = r.S("aquav", "prtTrans");
        a.prtDest = r.S("aquav", "prtDest");
        a.tpNav = Conv(StrToTpNavegacao, r.S("aquav", "tpNav"));
        a.irin = r.S("aquav", "irin");
        ParaCada(r, "balsa", "xBalsa", false,
                 [&](const std::string& s, int) { a.balsa.New().xBalsa = r.S(s, "xBalsa"); });
    }
    if (!r.S("ferrov", "tpTraf").empty()) {
        auto& f = n.ferrov;
        f.tpTraf = Conv(StrToTipoTrafego, r.S("ferrov", "tpTraf"));
        f.fluxo = r.S("ferrov", "fluxo", "0");
        f.vFrete = r.D("ferrov", "vFrete");
        f.trafMut.respFat = Conv(StrToTrafegoMutuo, r.S("ferrov", "respFat"));
        f.trafMut.ferrEmi = Conv(StrToTrafegoMutuo, r.S("ferrov", "ferrEmi"));
        // The rail group differs by layout: 2.00 has a train identifier and a list of wagons, the
        // later ones the key of the origin railway's CT-e. The version used is the one LerIde
        // derived from the file, so wagon sections in a 3.00 or 4.00 file are ignored.
        const bool v200 = conf.versao == TVersaoCTe::ve200;
        if (!v200) f.trafMut.chCTeFerroOrigem = r.S("ferrov", "chCTeFerroOrigem");
        else f.idTrem = r.S("ferrov", "idTrem", "0");
        ParaCada(r, "ferroEnv", "CNPJ", false, [&](const std::string& s, int) {
            auto& e = f.ferroEnv.New();
            e.CNPJ = r.S(s, "CNPJ");
            e.IE = r.S(s, "IE");
            e.xNome = r.S(s, "xNome");
            LerEndereco(r, s, e.enderFerro);
        });
        if (v200)
            ParaCada(r, "detVag", "nVag", false, [&](const std::string& s, int) {
                auto& d = f.detVag.New();
                const std::string nVag = Trim(r.S(s, "nVag"));
                // The wagon number is checked before the conversion so that bad input fails with a
                // message quoting the value. Nine digits at most give 999999999, which fits a
                // 32-bit int, so std::stoi can't go out of range here. The exception leaves
                // LerCTeIni, and the model keeps what had been read up to that point.
                if (!StrIsNumber(nVag) || nVag.size() > 9)
                    throw std::invalid_argument("'" + nVag + "' não é um valor inteiro válido");
                d.nVag = std::stoi(nVag);
                d.cap = r.D(s, "cap");
                d.tpVag = r.S(s, "tpVag");
                d.pesoR = r.D(s, "pesoR");
                d.pesoBC = r.D(s, "pesoBC");
            });
    }
    if (!r.S("duto", "dIni").empty()) {
        n.duto.vTar = r.D("duto", "pesoRat");
        n.duto.dIni = r.DT("duto", "dIni");
        n.duto.dFim = r.DT("duto", "dFim");
    }
    ParaCada(r, "peri", "nONU", false, [&](const std::string& s, int) {
        auto& p = n.peri.New();
        p.nONU = r.S(s, "nONU");
        p.xNomeAE = r.S(s, "xNomeAE");
        p.xClaRisco = r.S(s, "xClaRisco");
        p.grEmb = r.S(s, "grEmb");
        p.qTotProd = r.S(s, "qTotProd");
        p.qVolTipo = r.S(s, "qVolTipo");
        p.pontoFulgor = r.S(s, "pontoFulgor");
    });

    ParaCada(r, "veicNovos", "chassi", false, [&](const std::string& s, int) {
        auto& v = n.veicNovos.New();
        v.chassi = r.S(s, "chassi");
        v.cCor = r.S(s, "cCor");
        v.xCor = r.S(s, "xCor");
        v.cMod = r.S(s, "cMod");
        v.vUnit = r.D(s, "vUnit");
        v.vFrete = r.D(s, "vFrete");
    });
    n.cobr.fat.nFat = r.S("cobr", "nFat");
    n.cobr.fat.vOrig = r.D("cobr", "vOrig");
    n.cobr.fat.vDesc = r.D("cobr", "vDesc");
    n.cobr.fat.vLiq = r.D("cobr", "vLiq");
    // Instalments end at the first blank number, as do the multimodal keys below. An instalment
    // with a due date and value but no number isn't read, and neither are those after it.
    ParaCada(r, "dup", "nDup", true, [&](const std::string& s, int) {
        auto& d = n.cobr.dup.New();
        d.nDup = r.S(s, "nDup");
        d.dVenc = r.DT(s, "dVenc");
        d.vDup = r.D(s, "vDup");
    });
    ParaCada(r, "infCTeMultimodal", "chCTeMultimodal", true, [&](const std::string& s, int) {
        n.infServVinc.infCTeMultimodal.New().chCTeMultimodal = r.S(s, "chCTeMultimodal");
    });
    // The position of the GTV-e is passed on to build the component names, so the components of
    // the second one start at infGTVeComp002001. They are counted by vComp: a component without
    // that key ends the list, even if it has a description.
    ParaCada(r, "infGTVe", "chCTe", false, [&](const std::string& s, int i) {
        auto& g = n.infGTVe.New();
        g.chCTe = r.S(s, "chCTe");
        ParaCada(r, "infGTVeComp" + Numero(i), "vComp", false, [&](const std::string& sc, int) {
            auto& p = g.Comp.New();
            p.tpComp = Conv(StrTotpComp, r.S(sc, "tpComp", "0"));
            p.vComp = r.D(sc, "vComp");
            p.xComp = r.S(sc, "xComp");
        });
    });

    if (const std::string ch = r.S("infCteSub", "chCte"); !ch.empty()) {
        auto& sub = n.infCteSub;
        sub.chCte = ch;
        sub.indAlteraToma = Conv(StrToTIndicador, r.S("infCteSub", "indAlteraToma", "0"));
        // The payer's document can stand in its own section or beside the key of the replaced
        // document. The choice is made once, so the keys below all come from the same section and
        // aren't combined from both.
        const std::string s = r.Existe("tomaICMS") ? "tomaICMS" : "infCteSub";
        auto& t = sub.tomaICMS;
        t.refNFe = r.S(s, "refNFe");
        t.refNF.CNPJCPF = r.S(s, "CNPJ");
        t.refNF.modelo = r.S(s, "mod");
        t.refNF.serie = r.I(s, "serie");
        t.refNF.subserie = r.I(s, "subserie");
        t.refNF.nro = r.I(s, "nro");
        t.refNF.valor = r.D(s, "valor");
        t.refNF.dEmi = r.DT(s, "dEmi");
        t.refCte = r.S(s, "refCte");
        sub.tomaNaoICMS.refCteAnu = r.S(s, "refCteAnu");
        // The model has two places for the annulment key, and both receive the same value, so code
        // that looks at either one finds it.
        sub.refCteAnu = sub.tomaNaoICMS.refCteAnu;
    }
}

// Reads what remains after the body: the GTV-e quantities and vehicles, complemented and annulled
// documents, authorised readers, the technical contact and the authorisation protocol. The GTV-e
// sections are read without asking for the model, since other documents have none and the lists
// then stay empty.
void LerFinais(const TLeituraIni& r, TCTe& c)
{
    c.detGTV.qCarga = r.F("detGTV", "qCarga");
    ParaCada(r, "infEspecie", "vEspecie", false, [&](const std::string& s, int) {
        auto& e = c.detGTV.infEspecie.New();
        e.tpEspecie = Conv(StrToEspecie, r.S(s, "tpEspecie", "0"));
        e.vEspecie = r.F(s, "vEspecie");
        e.tpNumerario = Conv(StrTotpNumerario, r.S(s, "tpNumerario", "0"));
        e.xMoedaEstr = r.S(s, "xMoedaEstr");
    });
    ParaCada(r, "infVeiculo", "placa", false, [&](const std::string& s, int) {
        auto& v = c.detGTV.infVeiculo.New();
        v.placa = r.S(s, "placa");
        v.UF = r.S(s, "UF");
        v.RNTRC = r.S(s, "RNTRC");
    });

    if (r.Existe("infCteComp01"))
        c.infCteComp.chave = r.Tem("infCteComp01", "chCte") ? r.S("infCteComp01", "chCte") : r.S("infCteComp01", "chave");
    // The complemented documents are numbered with two digits, from InfCteComp01 on, unlike most
    // lists here. The key is accepted under chCte or chave, and a blank one ends the list.
    for (int i = 1;; ++i) {
        const std::string s = "InfCteComp" + Numero(i, 2);
        const std::string ch = r.Tem(s, "chCte") ? r.S(s, "chCte") : r.Fim(s, "chave");
        if (ch == "FIM" || ch.empty()) break;
        c.infCteComp10.New().chCTe = ch;
    }
    if (const std::string ch = r.S("infCteAnu", "chCte"); !ch.empty()) {
        c.infCteAnu.chCTe = ch;
        c.infCteAnu.dEmi = r.DT("infCteAnu", "dEmi");
    }
    for (int i = 1;; ++i) {
        // Each position is tried with two digits and, if that gives nothing, with three: autXML01
        // and then autXML001. The choice is made per position, so both widths can occur in one
        // file. The list ends when neither has a value.
        std::string v = r.Fim("autXML" + Numero(i, 2), "CNPJCPF");
        if (v == "FIM" || v.empty()) v = r.Fim("autXML" + Numero(i, 3), "CNPJCPF");
        if (v == "FIM" || v.empty()) break;
        c.autXML.New().CNPJCPF = v;
    }
    if (r.Existe("infRespTec")) {
        c.infRespTec.CNPJ = r.S("infRespTec", "CNPJ");
        c.infRespTec.xContato = r.S("infRespTec", "xContato");
        c.infRespTec.email = r.S("infRespTec", "email");
        c.infRespTec.fone = r.S("infRespTec", "fone");
    }
    // The protocol is read if its section exists, even with a status of zero, while the writer
    // produces the section just for a status other than zero.
    if (r.Existe("procCTe")) {
        auto& p = c.procCTe;
        p.tpAmb = Conv(StrToTpAmb, r.S("procCTe", "tpAmb"));
        p.verAplic = r.S("procCTe", "verAplic");
        p.chCTe = r.S("procCTe", "chCTe");
        p.dhRecbto = r.ini.ReadDateTime("procCTe", "dhRecbto");
        p.nProt = r.S("procCTe", "nProt");
        p.digVal = r.S("procCTe", "digVal");
        p.cStat = r.I("procCTe", "cStat");
        p.xMotivo = r.S("procCTe", "xMotivo");
    }
}

} // namespace

// Returns the whole document as INI text, or throws EFiscCTeException before anything is written
// when the access key is not valid. The model and version come from the caller and aren't compared
// with the document's own fields; they decide which groups are written and in what form.
std::string GerarCTeIni(const TCTe& c, TModeloCTe modelo, TVersaoCTe versao)
{
    const std::string& id = c.infCTe.Id;
    // The Id may carry a text prefix, so the last 44 characters are the ones validated: with CTe
    // in front the Id has 47, and the first three are dropped. The digit count runs over the
    // complete Id, so it also refuses a shorter key and a prefix that itself contains digits.
    if (!ChaveAcessoValida(id.size() > 44 ? id.substr(id.size() - 44) : id) || OnlyNumber(id).size() != 44)
        throw EFiscCTeException("CTe Inconsistente para gerar INI. Chave Inválida.");
    TEscritaIni w;
    const bool gtve = modelo == TModeloCTe::moGTVe;
    EscreverIde(w, c, modelo);
    EscreverTomadores(w, c, modelo);
    EscreverCompl(w, c);
    EscreverEmitRemDest(w, c);
    // A GTV-e has neither the parties and values written here nor a normal-document body, so it
    // takes the other branch. The groups before and after this choice are common to the models.
    if (!gtve) {
        Parte(w, "Exped", c.exped, c.exped.enderExped);
        Parte(w, "Receb", c.receb, c.receb.enderReceb);
        w.D("vPrest", "vTPrest", c.vPrest.vTPrest);
        w.D("vPrest", "vRec", c.vPrest.vRec);
        w.D("Imp", "vTotTrib", c.imp.vTotTrib);
        w.S("Imp", "infAdFisco", c.imp.infAdFisco);
        for (int i = 0; i < c.vPrest.Comp.Count(); ++i) {
            w.S("Comp" + Numero(i + 1), "xNome", c.vPrest.Comp[i].xNome);
            w.D("Comp" + Numero(i + 1), "vComp", c.vPrest.Comp[i].vComp);
        }
        EscreverICMS(w, c.imp);
        EscreverNormal(w, c, modelo, versao);
    } else {
        EscreverGTVe(w, c);
    }
    // Both lists are written with two-digit numbers, matching the width LerFinais tries first.
    // Three digits would still work for autXML, which has that fallback, but not for InfCteComp.
    for (int i = 0; i < c.infCteComp10.Count(); ++i)
        w.S("InfCteComp" + Numero(i + 1, 2), "chCTe", c.infCteComp10[i].chCTe);
    for (int i = 0; i < c.autXML.Count(); ++i) w.S("autXML" + Numero(i + 1, 2), "CNPJCPF", c.autXML[i].CNPJCPF);
    w.S("infRespTec", "CNPJ", c.infRespTec.CNPJ);
    w.S("infRespTec", "xContato", c.infRespTec.xContato);
    w.S("infRespTec", "email", c.infRespTec.email);
    w.S("infRespTec", "fone", c.infRespTec.fone);
    // A status of zero stands for a document without a protocol, so no section is written and the
    // reader, which tests for the section, leaves procCTe untouched.
    if (c.procCTe.cStat != 0) {
        const auto& p = c.procCTe;
        w.S("procCTe", "tpAmb", TpAmbToStr(p.tpAmb));
        w.S("procCTe", "verAplic", p.verAplic);
        w.S("procCTe", "chCTe", p.chCTe);
        w.DT("procCTe", "dhRecbto", p.dhRecbto);
        w.S("procCTe", "nProt", p.nProt);
        w.S("procCTe", "digVal", p.digVal);
        w.I("procCTe", "cStat", p.cStat);
        w.S("procCTe", "xMotivo", p.xMotivo);
    }
    return w.Texto();
}

// Fills c from the file. It expects a new model: list items are appended, and optional groups
// missing from the file keep their old content, so reading twice into one model would double the
// lists. On entry conf supplies the default version, emission type and environment; on return it
// holds the model and version derived from the file.
void LerCTeIni(TCTe& c, const trandor::IniFile& ini, TConfIniCTe& conf)
{
    const TLeituraIni r{ini};
    // Must come before LerIde, which turns this number back into conf.versao. If the file has no
    // version, the caller's is converted to a number and back, so a configured ve300 or ve400
    // survives the round trip as long as its number is 3.00 or 4.00.
    c.infCTe.versao = r.Tem("infCTe", "versao") ? r.F("infCTe", "versao") : VersaoCTeToDbl(conf.versao);
    LerIde(r, c, conf);
    LerTomadoresCompl(r, c);
    LerPartes(r, c);
    LerValoresImpostos(r, c);
    LerNormal(r, c, conf);
    LerFinais(r, c);
}

} // namespace fisc::cte
