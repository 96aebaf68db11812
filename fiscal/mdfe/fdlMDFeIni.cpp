/*
 * Turns an MDF-e document object into flat INI text and fills such an object back from INI text or
 * an INI file. Nested lists become numbered sections whose suffix joins the positions of the
 * enclosing items, so the writing and reading halves must agree on prefixes, digit widths and key
 * names. Reading has no item counts to rely on: a list is walked from 1 until the key or section
 * that marks an item is absent. The reading entry points fill the caller's object in place and add
 * to its lists without clearing them, so they expect a freshly created document.
 */
#include "fiscal/mdfe/fdlMDFeIni.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "common/IniFile.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscIniValores.h"
#include "fiscal/core/FiscLeituraGrupos.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlVariante.h"
#include "fiscal/mdfe/FiscMDFeException.h"

namespace fisc::mdfe {

using leitura::Conv;
using trandor::IniFile;

namespace {

using ini::Numero;
// The width is part of the section name: Num(1, 3) gives the "001" of "infPag001". Writer and
// reader must pass the same width for a prefix, or the list is not found on the way back. The
// width is 1 for the two terminal lists, 2 for reboque, infEmbComb and autXML, and 3 elsewhere.
std::string Num(int n, int digitos) { return Numero(n, digitos); }

// The writer and the reader of the value forms (shared with the CT-e's INI).
struct TEscrita : ini::TEscritaIni {};

struct TLeitura : ini::TLeituraIni {
    // A missing date reaches LerDataHora as the text "0" rather than as an empty string, unless
    // the caller gives another default.
    trandor::DateTime Dt(const std::string& sec, const char* chave, const std::string& padrao = "0") const
    {
        return ini::LerDataHora(S(sec, chave, padrao));
    }
    // The key of a numbered group: "FIM" when missing.
    std::string Chave(const std::string& sec, const char* chave) const { return Fim(sec, chave); }
};

// --- writing ------------------------------------------------------------------------

void EscreverProp(TEscrita& w, const std::string& sec, const Tprop& p);

// The keys a tractor and a trailer share, their UF and their owner; tpRod
// (the tractor's) comes between capM3 and tpCar.
template <class V>
void EscreverVeiculo(TEscrita& w, const std::string& sec, const V& v, const std::string* tpRod)
{
    // V may be the tractor or the trailer type, as just the members they have in common are
    // touched here. What belongs to the tractor alone comes in through tpRod or is written by the
    // caller, as the drivers are.
    w.S(sec, "cInt", v.cInt);
    w.S(sec, "placa", v.placa);
    w.S(sec, "RENAVAM", v.RENAVAM);
    w.I(sec, "tara", v.tara);
    w.I(sec, "capKG", v.capKG);
    w.I(sec, "capM3", v.capM3);
    // A null pointer marks a trailer, whose section then has no tpRod key at all.
    if (tpRod) w.S(sec, "tpRod", *tpRod);
    w.S(sec, "tpCar", TpCarToStr(v.tpCar));
    w.S(sec, "UF", v.UF);
    EscreverProp(w, sec, v.prop);
}

// The owner has no section of its own: these keys go into the vehicle's section. That is why the
// owner's state is stored as UFProp, since the key UF there already holds the vehicle's state.
// LerProp relies on the same two names.
void EscreverProp(TEscrita& w, const std::string& sec, const Tprop& p)
{
    w.S(sec, "CNPJCPF", p.CNPJCPF);
    w.S(sec, "RNTRC", p.RNTRC);
    w.S(sec, "xNome", p.xNome);
    w.S(sec, "IE", p.IE);
    w.S(sec, "UFProp", p.UF);
    w.S(sec, "tpProp", TpPropToStr(p.tpProp));
}

// Writes the transport units of one fiscal document, with their seals and cargo units. The base is
// the document's own suffix and a level adds three digits: for base "001002" the first unit is
// infUnidTransp001002001, its second seal lacUnidTransp001002001002, its first cargo unit
// infUnidCarga001002001001, and that cargo unit's first seal lacUnidCarga001002001001001.
// LerUnidades rebuilds the same names.
void EscreverUnidades(TEscrita& w, const std::string& base, const TinfUnidTranspCTeCollection& lista)
{
    int k = 0;
    for (const auto& u : lista) {
        const std::string nk = base + Num(++k, 3);
        const std::string sec = "infUnidTransp" + nk;
        w.S(sec, "idUnidTransp", u.idUnidTransp);
        w.D(sec, "qtdRat", u.qtdRat);
        w.S(sec, "tpUnidTransp", TpUnidTranspToStr(u.tpUnidTransp));
        int p = 0;
        for (const auto& l : u.lacUnidTransp) w.S("lacUnidTransp" + nk + Num(++p, 3), "nLacre", l.nLacre);
        // Cargo units are counted apart from the seals, so the counter starts over. Without this
        // reset a unit with two seals would number its first cargo unit 003, and the reader, which
        // starts at 001, would find none.
        p = 0;
        for (const auto& c : u.infUnidCarga) {
            const std::string np = nk + Num(++p, 3);
            w.S("infUnidCarga" + np, "idUnidCarga", c.idUnidCarga);
            w.D("infUnidCarga" + np, "qtdRat", c.qtdRat);
            w.S("infUnidCarga" + np, "tpUnidCarga", TpUnidCargaToStr(c.tpUnidCarga));
            int q = 0;
            for (const auto& l : c.lacUnidCarga) w.S("lacUnidCarga" + np + Num(++q, 3), "nLacre", l.nLacre);
        }
    }
}

// Quantities are written as the text the document holds, with no numeric conversion, and LerPeri
// takes them back as text too.
void EscreverPeri(TEscrita& w, const std::string& base, const TPeriCTeCollection& lista)
{
    int k = 0;
    for (const auto& p : lista) {
        const std::string sec = "peri" + base + Num(++k, 3);
        w.S(sec, "nONU", p.nONU);
        w.S(sec, "xNomeAE", p.xNomeAE);
        w.S(sec, "xClaRisco", p.xClaRisco);
        w.S(sec, "grEmb", p.grEmb);
        w.S(sec, "qTotProd", p.qTotProd);
        w.S(sec, "qVolTipo", p.qVolTipo);
    }
}

// Writes the road part. The regulatory data comes first, spread over infANTT and numbered sections
// beside it, followed by the tractor, drivers, trailers and seals. The counter i is shared by the
// lists that follow one another, so it has to return to 0 before each of them.
void EscreverRodo(TEscrita& w, const Trodo& r)
{
    w.S("Rodo", "codAgPorto", r.codAgPorto);
    const TinfANTT& a = r.infANTT;
    w.S("infANTT", "RNTRC", a.RNTRC);
    int i = 0;
    for (const auto& c : a.infCIOT) {
        const std::string sec = "infCIOT" + Num(++i, 3);
        w.S(sec, "CIOT", c.CIOT);
        w.S(sec, "CNPJCPF", c.CNPJCPF);
    }
    // The unnumbered valePed section carries the vehicle category alone. The vouchers themselves
    // go to disp001, disp002 and so on, which LerInfANTT looks up first.
    w.S("valePed", "categCombVeic", CategCombVeicToStr(a.valePed.categCombVeic));
    i = 0;
    for (const auto& d : a.valePed.disp) {
        const std::string sec = "disp" + Num(++i, 3);
        w.S(sec, "CNPJForn", d.CNPJForn);
        w.S(sec, "CNPJPg", d.CNPJPg);
        w.S(sec, "nCompra", d.nCompra);
        w.D(sec, "vValePed", d.vValePed);
        w.S(sec, "tpValePed", TpValePedToStr(d.tpValePed));
    }
    i = 0;
    for (const auto& c : a.infContratante) {
        const std::string sec = "infContratante" + Num(++i, 3);
        w.S(sec, "CNPJCPF", c.CNPJCPF);
        w.S(sec, "idEstrangeiro", c.idEstrangeiro);
        w.S(sec, "xNome", c.xNome);
        // The contract is written as a pair: a number with a zero value, or a value with no
        // number, leaves both keys out. LerInfANTT reads the two keys without such a test.
        if (!c.infContrato.NroContrato.empty() && c.infContrato.vContratoGlobal != Currency{}) {
            w.S(sec, "NroContrato", c.infContrato.NroContrato);
            w.D(sec, "vContratoGlobal", c.infContrato.vContratoGlobal);
        }
    }
    i = 0;
    for (const auto& p : a.infPag) {
        // The payment's number is kept because its child sections build on it: components of
        // payment 2 are Comp002001, Comp002002, its instalments infPrazo002001, and its single
        // bank section infBanc002.
        const std::string n = Num(++i, 3);
        const std::string sec = "infPag" + n;
        w.S(sec, "xNome", p.xNome);
        w.S(sec, "idEstrangeiro", p.idEstrangeiro);
        w.S(sec, "CNPJCPF", p.CNPJCPF);
        w.D(sec, "vContrato", p.vContrato);
        w.S(sec, "indAltoDesemp", IndicadorMDFeToStr(p.indAltoDesemp));
        w.S(sec, "indPag", IndPagMDFeToStr(p.indPag));
        w.D(sec, "vAdiant", p.vAdiant);
        w.S(sec, "indAntecipaAdiant", TIndicadorToStr(p.indAntecipaAdiant));
        w.S(sec, "tpAntecip", TpAntecipToStr(p.tpAntecip));
        int j = 0;
        for (const auto& c : p.Comp) {
            const std::string sc = "Comp" + n + Num(++j, 3);
            w.S(sc, "tpComp", TpCompMDFeToStr(c.tpComp));
            w.D(sc, "vComp", c.vComp);
            w.S(sc, "xComp", c.xComp);
        }
        j = 0;
        // Instalments are written whatever indPag says, but LerInfPagIni reads them just for a
        // payment in instalments (ipPrazo).
        for (const auto& z : p.infPrazo) {
            const std::string sz = "infPrazo" + n + Num(++j, 3);
            w.I(sz, "nParcela", z.nParcela);
            w.Dt(sz, "dVenc", z.dVenc);
            w.D(sz, "vParcela", z.vParcela);
        }
        const std::string sb = "infBanc" + n;
        w.S(sb, "PIX", p.infBanc.PIX);
        w.S(sb, "CNPJIPEF", p.infBanc.CNPJIPEF);
        w.S(sb, "codBanco", p.infBanc.codBanco);
        w.S(sb, "codAgencia", p.infBanc.codAgencia);
    }
    const TveicTracao& v = r.veicTracao;
    // The plate decides whether there is a tractor. Without it neither the vehicle nor its owner
    // is written, while the drivers below are written in either case, in moto sections of their
    // own.
    if (!v.placa.empty()) {
        const std::string tpRod = TpRodToStr(v.tpRod);
        EscreverVeiculo(w, "veicTracao", v, &tpRod);
    }
    i = 0;
    for (const auto& c : v.condutor) {
        const std::string sec = "moto" + Num(++i, 3);
        w.S(sec, "CPF", c.CPF);
        w.S(sec, "xNome", c.xNome);
    }
    i = 0;
    for (const auto& rb : r.veicReboque) EscreverVeiculo(w, "reboque" + Num(++i, 2), rb, nullptr);
    i = 0;
    for (const auto& l : r.lacRodo) w.S("lacRodo" + Num(++i, 3), "nLacre", l.nLacre);
}

// Writes the waterway part: one aquav section for the voyage, then five numbered lists. The
// terminals use one digit (infTermCarreg1), the barges two (infEmbComb01) and the empty units
// three, and LerModaisNaoRodoviarios expects exactly these widths.
void EscreverAquav(TEscrita& w, const Taquav& a)
{
    w.S("aquav", "CNPJAgeNav", a.CNPJAgeNav);
    w.S("aquav", "irin", a.irin);
    w.S("aquav", "tpEmb", a.tpEmb);
    w.S("aquav", "cEmbar", a.cEmbar);
    w.S("aquav", "xEmbar", a.xEmbar);
    // The key is nViag although the member is nViagem. The reader uses the short key as well, so
    // renaming one side alone would lose the value.
    w.S("aquav", "nViag", a.nViagem);
    w.S("aquav", "cPrtEmb", a.cPrtEmb);
    w.S("aquav", "cPrtDest", a.cPrtDest);
    w.S("aquav", "prtTrans", a.prtTrans);
    w.S("aquav", "tpNav", TpNavegacaoToStr(a.tpNav));
    int i = 0;
    for (const auto& t : a.infTermCarreg) {
        const std::string sec = "infTermCarreg" + Num(++i, 1);
        w.S(sec, "cTermCarreg", t.cTermCarreg);
        w.S(sec, "xTermCarreg", t.xTermCarreg);
    }
    i = 0;
    for (const auto& t : a.infTermDescarreg) {
        const std::string sec = "infTermDescarreg" + Num(++i, 1);
        w.S(sec, "cTermDescarreg", t.cTermDescarreg);
        w.S(sec, "xTermDescarreg", t.xTermDescarreg);
    }
    i = 0;
    for (const auto& e : a.infEmbComb) {
        const std::string sec = "infEmbComb" + Num(++i, 2);
        w.S(sec, "cEmbComb", e.cEmbComb);
        w.S(sec, "xBalsa", e.xBalsa);
    }
    i = 0;
    for (const auto& u : a.infUnidCargaVazia) {
        const std::string sec = "infUnidCargaVazia" + Num(++i, 3);
        w.S(sec, "idUnidCargaVazia", u.idUnidCargaVazia);
        w.S(sec, "tpUnidCargaVazia", TpUnidCargaToStr(u.tpUnidCargaVazia));
    }
    i = 0;
    for (const auto& u : a.infUnidTranspVazia) {
        const std::string sec = "infUnidTranspVazia" + Num(++i, 3);
        w.S(sec, "idUnidTranspVazia", u.idUnidTranspVazia);
        w.S(sec, "tpUnidTranspVazia", TpUnidTranspToStr(u.tpUnidTranspVazia));
    }
}

// Writes the unloading municipalities and the documents delivered in them. Municipality 2 is
// DESC002, and its third NF-e is infNFe002003; that six-digit suffix is also the base handed to
// EscreverPeri and EscreverUnidades for what hangs from the document.
void EscreverDocumentos(TEscrita& w, const TinfDoc& doc)
{
    int n = 0;
    for (const auto& mun : doc.infMunDescarga) {
        const std::string nn = Num(++n, 3);
        w.I("DESC" + nn, "cMunDescarga", mun.cMunDescarga);
        w.S("DESC" + nn, "xMunDescarga", mun.xMunDescarga);
        int m = 0;
        for (const auto& c : mun.infCTe) {
            const std::string nm = nn + Num(++m, 3);
            w.S("infCTe" + nm, "chCTe", c.chCTe);
            w.S("infCTe" + nm, "SegCodBarra", c.SegCodBarra);
            w.S("infCTe" + nm, "indReentrega", c.indReentrega);
            EscreverPeri(w, nm, c.peri);
            w.D("infEntregaParcial" + nm, "qtdTotal", c.infEntregaParcial.qtdTotal);
            w.D("infEntregaParcial" + nm, "qtdParcial", c.infEntregaParcial.qtdParcial);
            EscreverUnidades(w, nm, c.infUnidTransp);
        }
        // Numbering restarts for each kind of document, so the first CT-e and the first NF-e of
        // municipality 1 are infCTe001001 and infNFe001001. The reader also starts each kind at
        // 001.
        m = 0;
        for (const auto& d : mun.infNFe) {
            const std::string nm = nn + Num(++m, 3);
            w.S("infNFe" + nm, "chNFe", d.chNFe);
            w.S("infNFe" + nm, "SegCodBarra", d.SegCodBarra);
            w.S("infNFe" + nm, "indReentrega", d.indReentrega);
            EscreverPeri(w, nm, d.peri);
            EscreverUnidades(w, nm, d.infUnidTransp);
        }
        m = 0;
        for (const auto& d : mun.infMDFeTransp) {
            const std::string nm = nn + Num(++m, 3);
            w.S("infMDFeTransp" + nm, "chMDFe", d.chMDFe);
            w.S("infMDFeTransp" + nm, "indReentrega", d.indReentrega);
            EscreverPeri(w, nm, d.peri);
            EscreverUnidades(w, nm, d.infUnidTransp);
        }
    }
}

// --- reading ------------------------------------------------------------------------

// For n = 1, 2, …: the numbered section's key ends the list at "FIM" (and at
// an empty value when vazioTermina); otherwise ler(section, value).
template <class F>
void LerLista(const TLeitura& r, const std::string& prefixo, int digitos, const char* chave, bool vazioTermina, F ler)
{
    // The first gap ends the list: with DESC001 and DESC003 present, just the first is read. A
    // value that is literally "FIM" ends it too, since it cannot be told from a missing key. The
    // upper bound merely keeps the loop finite.
    for (int n = 1; n <= 99999; ++n) {
        const std::string sec = prefixo + Num(n, digitos);
        const std::string v = r.Chave(sec, chave);
        if (v == "FIM" || (vazioTermina && v.empty())) break;
        // The padded number goes along as the third argument so that a callback can name the child
        // sections of the item it is reading.
        ler(sec, v, Num(n, digitos));
    }
}

// The CNPJ or CPF decides whether there is an owner. When it is empty the function leaves at once
// and the other fields of p keep what they had. When it is there but IE is missing, iePadrao is
// used: callers pass "ISENTO" for the tractor and an empty text for a trailer.
void LerProp(const TLeitura& r, const std::string& sec, Tprop& p, const char* iePadrao)
{
    p.CNPJCPF = r.S(sec, "CNPJCPF");
    if (p.CNPJCPF.empty()) return;
    p.RNTRC = r.S(sec, "RNTRC");
    p.xNome = r.S(sec, "xNome");
    p.IE = r.S(sec, "IE", iePadrao);
    p.UF = r.S(sec, "UFProp");
    p.tpProp = Conv(StrToTpProp, r.S(sec, "tpProp", "0"));
}

// Mirror of EscreverUnidades. A unit exists as long as its idUnidTransp key does, and an empty id
// still makes an item because vazioTermina is false. The nested calls run to their end inside the
// callback, so the captured references to the current unit and cargo unit are used only while that
// item is being filled.
void LerUnidades(const TLeitura& r, const std::string& base, TinfUnidTranspCTeCollection& lista)
{
    LerLista(r, "infUnidTransp" + base, 3, "idUnidTransp", false,
             [&](const std::string& sec, const std::string& id, const std::string& nk) {
                 auto& u = lista.New();
                 u.idUnidTransp = id;
                 u.qtdRat = r.D(sec, "qtdRat");
                 u.tpUnidTransp = Conv(StrToTpUnidTransp, r.S(sec, "tpUnidTransp", "1"));
                 // Suffix of the current unit: base "001002" and nk "001" give "001002001". Both
                 // its seals and its cargo units are looked up under this suffix, and the seals of
                 // a cargo unit add that one's number to it.
                 const std::string k = base + nk;
                 LerLista(r, "lacUnidTransp" + k, 3, "nLacre", false,
                          [&](const std::string&, const std::string& v, const std::string&) {
                              u.lacUnidTransp.New().nLacre = v;
                          });
                 LerLista(r, "infUnidCarga" + k, 3, "idUnidCarga", false,
                          [&](const std::string& sc, const std::string& idc, const std::string& np) {
                              auto& c = u.infUnidCarga.New();
                              c.idUnidCarga = idc;
                              c.qtdRat = r.D(sc, "qtdRat");
                              c.tpUnidCarga = Conv(StrToTpUnidCarga, r.S(sc, "tpUnidCarga", "1"));
                              LerLista(r, "lacUnidCarga" + k + np, 3, "nLacre", false,
                                       [&](const std::string&, const std::string& v, const std::string&) {
                                           c.lacUnidCarga.New().nLacre = v;
                                       });
                          });
             });
}

// The nONU key marks an item, so a section without it ends the list even if its other keys are
// filled.
void LerPeri(const TLeitura& r, const std::string& base, TPeriCTeCollection& lista)
{
    LerLista(r, "peri" + base, 3, "nONU", false, [&](const std::string& sec, const std::string& v, const std::string&) {
        auto& p = lista.New();
        p.nONU = v;
        p.xNomeAE = r.S(sec, "xNomeAE");
        p.xClaRisco = r.S(sec, "xClaRisco");
        p.grEmb = r.S(sec, "grEmb");
        p.qTotProd = r.S(sec, "qTotProd");
        p.qVolTipo = r.S(sec, "qVolTipo");
    });
}

// A party of a numbered list (contracting party, payee): the list ends at
// a section with neither CNPJ/CPF nor a foreign id.
bool ExisteParte(const TLeitura& r, const std::string& sec)
{
    return r.Chave(sec, "CNPJCPF") != "FIM" || r.Chave(sec, "idEstrangeiro") != "FIM";
}

template <class P>
void LerParte(const TLeitura& r, const std::string& sec, P& p)
{
    // Works for a P that has these three members, here the contracting party and the payee. The
    // foreign id takes precedence: when it is filled, a CNPJCPF in the same section is not read
    // and the member stays as it was.
    p.xNome = r.S(sec, "xNome");
    p.idEstrangeiro = r.S(sec, "idEstrangeiro");
    if (p.idEstrangeiro.empty()) p.CNPJCPF = r.S(sec, "CNPJCPF");
}

} // namespace

// Reads the payments on their own, straight from an INI, so it can be used without the rest of the
// document; LerInfANTT calls it for the full reading. Up to 999 payments are appended to the list,
// ending at the first section that ExisteParte rejects. Components and instalments are found
// through the payment's own number.
void LerInfPagIni(const IniFile& ini, TinfPagCollection& lista)
{
    const TLeitura r{ini};
    for (int n = 1; n <= 999 && ExisteParte(r, "infPag" + Num(n, 3)); ++n) {
        const std::string num = Num(n, 3);
        const std::string sec = "infPag" + num;
        auto& p = lista.New();
        LerParte(r, sec, p);
        p.vContrato = r.D(sec, "vContrato");
        p.indAltoDesemp = Conv(StrToIndicadorMDFe, r.S(sec, "indAltoDesemp"));
        p.indPag = Conv(StrToIndPagMDFe, r.S(sec, "indPag", "0"));
        p.vAdiant = r.D(sec, "vAdiant");
        p.indAntecipaAdiant = Conv(StrToTIndicador, r.S(sec, "indAntecipaAdiant", "0"));
        p.tpAntecip = Conv(StrToTpAntecip, r.S(sec, "tpAntecip"));
        // The value key marks a component, so one that has a type and a description but no vComp
        // key ends the list.
        LerLista(r, "Comp" + num, 3, "vComp", false, [&](const std::string& sc, const std::string&, const std::string&) {
            auto& c = p.Comp.New();
            c.tpComp = Conv(StrToTpCompMDFe, r.S(sc, "tpComp", "01"));
            c.vComp = r.D(sc, "vComp");
            c.xComp = r.S(sc, "xComp");
        });
        // Depends on indPag having been read above. A missing indPag counts as code "0", and for a
        // kind of payment other than ipPrazo any infPrazo sections are left unread.
        if (p.indPag == TIndPag::ipPrazo)
            LerLista(r, "infPrazo" + num, 3, "vParcela", false,
                     [&](const std::string& sz, const std::string&, const std::string&) {
                         auto& z = p.infPrazo.New();
                         z.nParcela = r.I(sz, "nParcela", 1);
                         z.dVenc = r.Dt(sz, "dVenc");
                         z.vParcela = r.D(sz, "vParcela");
                     });
        const std::string sb = "infBanc" + num;
        if (r.Existe(sb)) {
            // One way of paying is kept, in this order: PIX, then CNPJIPEF, then bank and branch.
            // With PIX and codBanco both filled, for example, just PIX is taken. The writer puts
            // out all four keys, so the choice is made here.
            p.infBanc.PIX = r.S(sb, "PIX");
            if (p.infBanc.PIX.empty()) p.infBanc.CNPJIPEF = r.S(sb, "CNPJIPEF");
            if (p.infBanc.PIX.empty() && p.infBanc.CNPJIPEF.empty()) {
                p.infBanc.codBanco = r.S(sb, "codBanco");
                p.infBanc.codAgencia = r.S(sb, "codAgencia");
            }
        }
    }
}

namespace {

// Reads the regulatory part: carrier registration, CIOT entries, vouchers, contracting parties and
// payments. LerRodo decides whether it is called at all.
void LerInfANTT(const TLeitura& r, TinfANTT& a)
{
    a.RNTRC = r.S("infANTT", "RNTRC");
    // The list follows the CNPJCPF key and not the CIOT one, so an entry without CNPJCPF ends it.
    LerLista(r, "infCIOT", 3, "CNPJCPF", false, [&](const std::string& sec, const std::string& v, const std::string&) {
        auto& c = a.infCIOT.New();
        c.CIOT = r.S(sec, "CIOT");
        c.CNPJCPF = v;
    });
    a.valePed.categCombVeic = Conv(StrToCategCombVeic, r.S("valePed", "categCombVeic"));
    for (int n = 1; n <= 999; ++n) {
        std::string sec = "disp" + Num(n, 3);
        // Both section names are accepted, and the choice is made anew for every number: if
        // disp001 exists and disp002 does not, valePed002 is tried for the second voucher. A disp
        // section wins when both exist. The list ends when the chosen section has no CNPJForn.
        if (!r.Existe(sec)) sec = "valePed" + Num(n, 3);
        const std::string forn = r.Chave(sec, "CNPJForn");
        if (forn == "FIM") break;
        auto& d = a.valePed.disp.New();
        d.CNPJForn = forn;
        d.CNPJPg = r.S(sec, "CNPJPg");
        d.nCompra = r.S(sec, "nCompra");
        d.vValePed = r.D(sec, "vValePed");
        d.tpValePed = Conv(StrToTpValePed, r.S(sec, "tpValePed"));
    }
    for (int n = 1; n <= 999 && ExisteParte(r, "infContratante" + Num(n, 3)); ++n) {
        const std::string sec = "infContratante" + Num(n, 3);
        auto& c = a.infContratante.New();
        LerParte(r, sec, c);
        c.infContrato.NroContrato = r.S(sec, "NroContrato");
        c.infContrato.vContratoGlobal = r.D(sec, "vContratoGlobal");
    }
    if (r.Existe("infPag001")) LerInfPagIni(r.ini, a.infPag);
}

// The keys a tractor and a trailer share (not their owner).
template <class V>
void LerVeiculo(const TLeitura& r, const std::string& sec, V& v)
{
    // Leaves out tpRod, which only the tractor has, and the owner, because the two callers differ
    // in the default for the owner's IE. Both are read by LerRodo.
    v.cInt = r.S(sec, "cInt");
    v.placa = r.S(sec, "placa");
    v.RENAVAM = r.S(sec, "RENAVAM");
    v.tara = r.I(sec, "tara");
    v.capKG = r.I(sec, "capKG");
    v.capM3 = r.I(sec, "capM3");
    v.tpCar = Conv(StrToTpCar, r.S(sec, "tpCar", "00"));
    v.UF = r.S(sec, "UF");
}

// Reads the road part of the document. It runs whatever the modal is, so what gets filled depends
// only on the sections and keys the text contains.
void LerRodo(const TLeitura& r, Trodo& rodo)
{
    rodo.codAgPorto = r.S("Rodo", "codAgPorto");
    // The toll vouchers are written in an unnumbered valePed section and the
    // payments may stand alone: either opens the regulatory part too, so that
    // a document written here is read back whole.
    if (!r.S("infANTT", "RNTRC").empty() || r.Existe("infCIOT001") || r.Existe("valePed001") ||
        r.Existe("infContratante001") || r.Existe("disp001") || r.Existe("infPag001"))
        LerInfANTT(r, rodo.infANTT);
    TveicTracao& v = rodo.veicTracao;
    const std::string placa = r.S("veicTracao", "placa");
    // Without a plate the tractor's own fields keep their earlier values, just as the writer
    // leaves the section out. The owner and the drivers are read outside this test.
    if (!placa.empty()) {
        LerVeiculo(r, "veicTracao", v);
        v.tpRod = Conv(StrToTpRod, r.S("veicTracao", "tpRod", "01"));
    }
    LerProp(r, "veicTracao", v.prop, "ISENTO");
    // Drivers are listed by name: a moto section with a CPF but no xNome key ends the list.
    LerLista(r, "moto", 3, "xNome", false, [&](const std::string& sec, const std::string& nome, const std::string&) {
        auto& c = v.condutor.New();
        c.xNome = nome;
        c.CPF = r.S(sec, "CPF");
    });
    LerLista(r, "reboque", 2, "placa", false, [&](const std::string& sec, const std::string&, const std::string&) {
        auto& rb = rodo.veicReboque.New();
        LerVeiculo(r, sec, rb);
        LerProp(r, sec, rb.prop, "");
    });
    LerLista(r, "lacRodo", 3, "nLacre", false, [&](const std::string&, const std::string& v2, const std::string&) {
        rodo.lacRodo.New().nLacre = v2;
    });
}

// Reads the air, waterway and rail parts one after the other, without looking at ide.modal. Each
// has a key that must be filled for the rest to be read: nac for air, CNPJAgeNav or irin for
// waterway, xPref for rail. When that key is empty, the other keys and lists of that part are
// skipped even if the text has them.
void LerModaisNaoRodoviarios(const TLeitura& r, TMDFe& m)
{
    Taereo& ae = m.aereo;
    ae.nac = r.S("aereo", "nac");
    if (!ae.nac.empty()) {
        ae.matr = r.S("aereo", "matr");
        ae.nVoo = r.S("aereo", "nVoo");
        ae.cAerEmb = r.S("aereo", "cAerEmb");
        ae.cAerDes = r.S("aereo", "cAerDes");
        ae.dVoo = r.Dt("aereo", "dVoo");
    }
    Taquav& aq = m.aquav;
    aq.CNPJAgeNav = r.S("aquav", "CNPJAgeNav");
    aq.irin = r.S("aquav", "irin");
    // Either of the two identifiers is enough. The lists of terminals, barges and empty units lie
    // inside this test as well, so they need one of them too.
    if (!aq.CNPJAgeNav.empty() || !aq.irin.empty()) {
        aq.tpEmb = r.S("aquav", "tpEmb");
        aq.cEmbar = r.S("aquav", "cEmbar");
        aq.xEmbar = r.S("aquav", "xEmbar");
        aq.nViagem = r.S("aquav", "nViag");
        aq.cPrtEmb = r.S("aquav", "cPrtEmb");
        aq.cPrtDest = r.S("aquav", "cPrtDest");
        aq.prtTrans = r.S("aquav", "prtTrans");
        aq.tpNav = Conv(StrToTpNavegacao, r.S("aquav", "tpNav", "0"));
        LerLista(r, "infTermCarreg", 1, "cTermCarreg", false,
                 [&](const std::string& sec, const std::string& v, const std::string&) {
                     auto& t = aq.infTermCarreg.New();
                     t.cTermCarreg = v;
                     t.xTermCarreg = r.S(sec, "xTermCarreg");
                 });
        LerLista(r, "infTermDescarreg", 1, "cTermDescarreg", false,
                 [&](const std::string& sec, const std::string& v, const std::string&) {
                     auto& t = aq.infTermDescarreg.New();
                     t.cTermDescarreg = v;
                     t.xTermDescarreg = r.S(sec, "xTermDescarreg");
                 });
        LerLista(r, "infEmbComb", 2, "cEmbComb", false,
                 [&](const std::string& sec, const std::string& v, const std::string&) {
                     auto& e = aq.infEmbComb.New();
                     e.cEmbComb = v;
                     e.xBalsa = r.S(sec, "xBalsa");
                 });
        LerLista(r, "infUnidCargaVazia", 3, "idUnidCargaVazia", false,
                 [&](const std::string& sec, const std::string& v, const std::string&) {
                     auto& u = aq.infUnidCargaVazia.New();
                     u.idUnidCargaVazia = v;
                     u.tpUnidCargaVazia = Conv(StrToTpUnidCarga, r.S(sec, "tpUnidCargaVazia", "1"));
                 });
        LerLista(r, "infUnidTranspVazia", 3, "idUnidTranspVazia", false,
                 [&](const std::string& sec, const std::string& v, const std::string&) {
                     auto& u = aq.infUnidTranspVazia.New();
                     u.idUnidTranspVazia = v;
                     u.tpUnidTranspVazia = Conv(StrToTpUnidTransp, r.S(sec, "tpUnidTranspVazia", "1"));
                 });
    }
    Tferrov& f = m.ferrov;
    f.xPref = r.S("ferrov", "xPref");
    if (!f.xPref.empty()) {
        f.dhTrem = r.Dt("ferrov", "dhTrem");
        f.xOri = r.S("ferrov", "xOri");
        f.xDest = r.S("ferrov", "xDest");
        f.qVag = r.I("ferrov", "qVag");
        // Wagons follow the serie key. qVag is read as its own number above and is not compared
        // with how many wagon sections are found.
        LerLista(r, "vag", 3, "serie", false, [&](const std::string& sec, const std::string& v, const std::string&) {
            auto& g = f.vag.New();
            g.serie = v;
            g.tpVag = r.S(sec, "tpVag");
            g.nVag = r.I(sec, "nVag");
            g.nSeq = r.I(sec, "nSeq");
            g.TU = r.D(sec, "TU");
            g.pesoBC = r.D(sec, "pesoBC");
            g.pesoR = r.D(sec, "pesoR");
        });
    }
}

// Mirror of EscreverDocumentos. Municipalities end at a missing or an empty xMunDescarga, whereas
// documents end only where the key of their access number is missing. The joined nn + nm, such as
// "002003", is the six-digit base the writer used for dangerous goods and transport units.
void LerDocumentos(const TLeitura& r, TinfDoc& doc)
{
    LerLista(r, "DESC", 3, "xMunDescarga", true, [&](const std::string& sec, const std::string& x, const std::string& nn) {
        auto& mun = doc.infMunDescarga.New();
        mun.cMunDescarga = r.I(sec, "cMunDescarga");
        mun.xMunDescarga = x;
        LerLista(r, "infCTe" + nn, 3, "chCTe", false,
                 [&](const std::string& sc, const std::string& ch, const std::string& nm) {
                     auto& c = mun.infCTe.New();
                     c.chCTe = ch;
                     c.SegCodBarra = r.S(sc, "SegCodBarra");
                     c.indReentrega = r.S(sc, "indReentrega");
                     LerPeri(r, nn + nm, c.peri);
                     // The quantities are touched only when the section exists; otherwise the
                     // members of the new item stay at their initial values.
                     if (r.Existe("infEntregaParcial" + nn + nm)) {
                         c.infEntregaParcial.qtdTotal = r.D("infEntregaParcial" + nn + nm, "qtdTotal");
                         c.infEntregaParcial.qtdParcial = r.D("infEntregaParcial" + nn + nm, "qtdParcial");
                     }
                     LerUnidades(r, nn + nm, c.infUnidTransp);
                 });
        LerLista(r, "infNFe" + nn, 3, "chNFe", false,
                 [&](const std::string& sc, const std::string& ch, const std::string& nm) {
                     auto& d = mun.infNFe.New();
                     d.chNFe = ch;
                     d.SegCodBarra = r.S(sc, "SegCodBarra");
                     d.indReentrega = r.S(sc, "indReentrega");
                     LerPeri(r, nn + nm, d.peri);
                     LerUnidades(r, nn + nm, d.infUnidTransp);
                 });
        LerLista(r, "infMDFeTransp" + nn, 3, "chMDFe", false,
                 [&](const std::string& sc, const std::string& ch, const std::string& nm) {
                     auto& d = mun.infMDFeTransp.New();
                     d.chMDFe = ch;
                     d.indReentrega = r.S(sc, "indReentrega");
                     LerPeri(r, nn + nm, d.peri);
                     LerUnidades(r, nn + nm, d.infUnidTransp);
                 });
    });
}

// "\x41" in an INI text stands for the character of that code.
std::string DecodificarEscapes(const std::string& texto)
{
    // Makes a single pass and never looks again at a character it has produced. A backslash that
    // does not start a full "\x" plus two hex digits is copied as it is. Each escape yields one
    // byte, so a character that takes two bytes in UTF-8 needs two escapes.
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // The bound makes sure both digits exist before they are looked at: in "\x41" alone, i is
        // 0 and 3 < 4 holds, while "\x4" fails and stays as text. The casts are needed because
        // isxdigit is undefined for negative char values. With two hex digits ensured, stoi below
        // cannot throw.
        if (texto[i] == '\\' && i + 3 < texto.size() && texto[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(texto[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(texto[i + 3]))) {
            r += static_cast<char>(std::stoi(texto.substr(i + 2, 2), nullptr, 16));
            // Skips "x" and the two digits; the loop's own increment then steps past the
            // backslash.
            i += 3;
        } else {
            r += texto[i];
        }
    }
    return r;
}

} // namespace

// Builds the whole text in memory and returns it. An access key that ValidarChave rejects raises
// EFiscMDFeException before anything is written. The layout version has no key here, so
// LerMDFeIniTexto falls back on the version its caller passes.
std::string GerarMDFeIni(const TMDFe& m)
{
    if (!ValidarChave(m.infMDFe.Id)) throw EFiscMDFeException("MDFe Inconsistente para gerar INI. Chave Inválida.");
    TEscrita w;
    const TIde& ide = m.Ide;
    w.I("ide", "cUF", ide.cUF);
    w.S("ide", "tpEmit", TpEmitenteMDFeToStr(ide.tpEmit));
    w.S("ide", "tpTransp", TransportadorMDFeToStr(ide.tpTransp));
    w.S("ide", "mod", ide.modelo);
    w.I("ide", "serie", ide.serie);
    w.I("ide", "nMDF", ide.nMDF);
    w.I("ide", "cMDF", ide.cMDF);
    w.S("ide", "modal", ModalMDFeToStr(ide.modal));
    w.Dt("ide", "dhEmi", ide.dhEmi.Valor);
    w.S("ide", "tpEmis", TpEmisToStr(ide.tpEmis));
    w.S("ide", "procEmi", procEmiToStr(ide.procEmi));
    w.S("ide", "verProc", ide.verProc);
    w.S("ide", "UFIni", ide.UFIni);
    w.S("ide", "UFFim", ide.UFFim);
    w.Dt("ide", "dhIniViagem", ide.dhIniViagem.Valor);
    w.S("ide", "indCanalVerde", TIndicadorToStr(ide.indCanalVerde));
    w.S("ide", "indCarregaPosterior", TIndicadorToStr(ide.indCarregaPosterior));
    int i = 0;
    for (const auto& c : ide.infMunCarrega) {
        const std::string sec = "CARR" + Num(++i, 3);
        w.I(sec, "cMunCarrega", c.cMunCarrega);
        w.S(sec, "xMunCarrega", c.xMunCarrega);
    }
    i = 0;
    for (const auto& p : ide.infPercurso) w.S("PERC" + Num(++i, 3), "UFPer", p.UFPer);

    const Temit& e = m.emit;
    // The emitter's number is written under CNPJ even when it is a CPF. The reader tries CNPJCPF
    // first and then this key.
    w.S("emit", "CNPJ", e.CNPJCPF);
    w.S("emit", "IE", e.IE);
    w.S("emit", "xNome", e.xNome);
    w.S("emit", "xFant", e.xFant);
    w.S("emit", "xLgr", e.enderEmit.xLgr);
    w.S("emit", "nro", e.enderEmit.nro);
    w.S("emit", "xCpl", e.enderEmit.xCpl);
    w.S("emit", "xBairro", e.enderEmit.xBairro);
    w.I("emit", "cMun", e.enderEmit.cMun);
    w.S("emit", "xMun", e.enderEmit.xMun);
    w.I("emit", "CEP", e.enderEmit.CEP);
    w.S("emit", "UF", e.enderEmit.UF);
    w.S("emit", "fone", e.enderEmit.fone);
    w.S("emit", "email", e.enderEmit.email);

    // Only the part of the chosen modal is written; data the object holds for another modal does
    // not reach the text. A value without a case here writes no modal section. The reader does not
    // depend on the modal and goes by the keys it finds.
    switch (ide.modal) {
    case TModalMDFe::moRodoviario: EscreverRodo(w, m.rodo); break;
    case TModalMDFe::moAereo:
        w.S("aereo", "nac", m.aereo.nac);
        w.S("aereo", "matr", m.aereo.matr);
        w.S("aereo", "nVoo", m.aereo.nVoo);
        w.S("aereo", "cAerEmb", m.aereo.cAerEmb);
        w.S("aereo", "cAerDes", m.aereo.cAerDes);
        w.Dt("aereo", "dVoo", m.aereo.dVoo);
        break;
    case TModalMDFe::moAquaviario: EscreverAquav(w, m.aquav); break;
    case TModalMDFe::moFerroviario: {
        const Tferrov& f = m.ferrov;
        w.S("ferrov", "xPref", f.xPref);
        w.Dt("ferrov", "dhTrem", f.dhTrem.Valor);
        w.S("ferrov", "xOri", f.xOri);
        w.S("ferrov", "xDest", f.xDest);
        w.I("ferrov", "qVag", f.qVag);
        i = 0;
        for (const auto& v : f.vag) {
            const std::string sec = "vag" + Num(++i, 3);
            w.S(sec, "serie", v.serie);
            w.S(sec, "tpVag", v.tpVag);
            w.I(sec, "nVag", v.nVag);
            w.I(sec, "nSeq", v.nSeq);
            w.D(sec, "TU", v.TU);
            w.D(sec, "pesoBC", v.pesoBC);
            w.D(sec, "pesoR", v.pesoR);
        }
        break;
    }
    }
    EscreverDocumentos(w, m.infDoc);

    i = 0;
    for (const auto& s : m.seg) {
        const std::string n = Num(++i, 3);
        w.S("seg" + n, "respSeg", RspSegMDFeToStr(s.respSeg));
        w.S("seg" + n, "CNPJCPF", s.CNPJCPF);
        w.S("seg" + n, "xSeg", s.xSeg);
        w.S("seg" + n, "CNPJ", s.CNPJ);
        w.S("seg" + n, "nApol", s.nApol);
        int j = 0;
        // Endorsements carry the policy's number first: the second one of policy 1 is aver001002.
        for (const auto& a : s.aver) w.S("aver" + n + Num(++j, 3), "nAver", a.nAver);
    }
    const TprodPred& p = m.prodPred;
    w.S("prodPred", "tpCarga", TpCargaMDFeToStr(p.tpCarga));
    w.S("prodPred", "xProd", p.xProd);
    w.S("prodPred", "cEAN", p.cEAN);
    w.S("prodPred", "NCM", p.NCM);
    // Both places have the same keys, so one loop serves them. The pair type is spelled out on the
    // first element because the second, being plain braces, could not supply it for deduction.
    for (const auto& [sec, l] : {std::pair<const char*, const TinfLocal*>{"infLocalCarrega", &p.infLocalCarrega},
                                 {"infLocalDescarrega", &p.infLocalDescarrega}}) {
        w.I(sec, "CEP", l->CEP);
        w.F(sec, "latitude", l->latitude);
        w.F(sec, "longitude", l->longitude);
    }
    const Ttot& t = m.tot;
    // The reader also accepts qCT and qNF in this section, which are not written here.
    w.I("tot", "qCTe", t.qCTe);
    w.I("tot", "qNFe", t.qNFe);
    w.I("tot", "qMDFe", t.qMDFe);
    w.D("tot", "vCarga", t.vCarga);
    w.S("tot", "cUnid", UnidMedToStr(t.cUnid));
    w.D("tot", "qCarga", t.qCarga);
    i = 0;
    for (const auto& l : m.lacres) w.S("lacres" + Num(++i, 3), "nLacre", l.nLacre);
    i = 0;
    for (const auto& a : m.autXML) w.S("autXML" + Num(++i, 2), "CNPJCPF", a.CNPJCPF);
    w.S("infAdic", "infAdFisco", m.infAdic.infAdFisco);
    w.S("infAdic", "infCpl", m.infAdic.infCpl);
    w.S("infRespTec", "CNPJ", m.infRespTec.CNPJ);
    w.S("infRespTec", "xContato", m.infRespTec.xContato);
    w.S("infRespTec", "email", m.infRespTec.email);
    w.S("infRespTec", "fone", m.infRespTec.fone);
    // The protocol data is written for whoever uses the text; LerMDFeIniTexto does not read this
    // section back.
    const TProcMDFe& pr = m.procMDFe;
    w.S("procMDFe", "tpAmb", TpAmbToStr(pr.tpAmb));
    w.S("procMDFe", "verAplic", pr.verAplic);
    w.S("procMDFe", "chMDFe", pr.chMDFe);
    w.S("procMDFe", "dhRecbto", pr.dhRecbto.Valor.formatBr());
    w.S("procMDFe", "nProt", pr.nProt);
    w.S("procMDFe", "digVal", pr.digVal);
    w.I("procMDFe", "cStat", pr.cStat);
    w.S("procMDFe", "xMotivo", pr.xMotivo);
    return w.ini.toText();
}

// Fills m from INI text. Most values have a default, so a short text still gives a usable
// identification block: serie 1, model "58" and the caller's emission type, for instance. Sections
// are looked up by name, so their order in the text is irrelevant, but the order of some reading
// steps below is not.
void LerMDFeIniTexto(TMDFe& m, const std::string& texto, double versaoPadrao, TdfeTipoEmissao tpEmisPadrao)
{
    // A rough test that the text is INI at all: the three characters must occur somewhere, in
    // whatever order. It looks at the text before the escapes are decoded, so they must be there
    // literally.
    if (texto.find('[') == std::string::npos || texto.find(']') == std::string::npos ||
        texto.find('=') == std::string::npos)
        throw std::invalid_argument("String INI informada não é válida.");
    // Decoding comes before parsing, so a decoded character counts as INI syntax: "\x0A" inside a
    // value becomes a line break and ends that line.
    const IniFile ini = IniFile::fromText(DecodificarEscapes(texto));
    const TLeitura r{ini};

    // The default version is turned into text first, so that it takes the same conversion as a
    // version found in the file. A text that is not a number yields 0.
    m.infMDFe.versao = leitura::TextoParaNumero(r.S("infMDFe", "versao", FormatarDecimal(versaoPadrao, 2, '.')), 0);
    TIde& ide = m.Ide;
    ide.tpEmit = Conv(StrToTpEmitenteMDFe, r.S("ide", "tpEmit", "1"));
    ide.modelo = r.S("ide", "mod", "58");
    ide.serie = r.I("ide", "serie", 1);
    ide.nMDF = r.I("ide", "nMDF");
    ide.cMDF = r.I("ide", "cMDF");
    ide.modal = Conv(StrToModalMDFe, r.S("ide", "modal", "1"));
    ide.dhEmi = r.Dt("ide", "dhEmi");
    ide.tpEmis = Conv(StrToTpEmis, r.S("ide", "tpEmis", TpEmisToStr(tpEmisPadrao)));
    ide.procEmi = Conv(StrToprocEmi, r.S("ide", "procEmi", "0"));
    ide.verProc = r.S("ide", "verProc", "FiscMDFe");
    ide.UFIni = r.S("ide", "UFIni");
    ide.UFFim = r.S("ide", "UFFim");
    ide.tpTransp = Conv(StrToTransportadorMDFe, r.S("ide", "tpTransp", "1"));
    LerLista(r, "CARR", 3, "xMunCarrega", true, [&](const std::string& sec, const std::string& x, const std::string&) {
        auto& c = ide.infMunCarrega.New();
        c.cMunCarrega = r.I(sec, "cMunCarrega");
        c.xMunCarrega = x;
    });
    LerLista(r, "PERC", 3, "UFPer", true, [&](const std::string&, const std::string& uf, const std::string&) {
        ide.infPercurso.New().UFPer = uf;
    });
    ide.dhIniViagem = r.Dt("ide", "dhIniViagem");
    ide.indCanalVerde = Conv(StrToTIndicador, r.S("ide", "indCanalVerde", "0"));
    ide.indCarregaPosterior = Conv(StrToTIndicador, r.S("ide", "indCarregaPosterior", "0"));

    Temit& e = m.emit;
    // CNPJCPF wins, and CNPJ, the key GerarMDFeIni writes, is the default when it is missing.
    e.CNPJCPF = r.S("emit", "CNPJCPF", r.S("emit", "CNPJ"));
    e.IE = r.S("emit", "IE");
    e.xNome = r.S("emit", "xNome");
    e.xFant = r.S("emit", "xFant");
    e.enderEmit.xLgr = r.S("emit", "xLgr");
    e.enderEmit.nro = r.S("emit", "nro");
    e.enderEmit.xCpl = r.S("emit", "xCpl");
    e.enderEmit.xBairro = r.S("emit", "xBairro");
    e.enderEmit.cMun = r.I("emit", "cMun");
    e.enderEmit.xMun = r.S("emit", "xMun");
    e.enderEmit.CEP = r.I("emit", "CEP");
    e.enderEmit.UF = r.S("emit", "UF");
    e.enderEmit.fone = r.S("emit", "fone");
    e.enderEmit.email = r.S("emit", "email");
    // Has to come after the emitter's address: when the text gives no cUF, the code is derived
    // from the emitter's UF, which would still be unset if this line stood with the other ide
    // keys.
    ide.cUF = r.I("ide", "cUF", UFtoCUF(e.enderEmit.UF));

    // All modals are tried, whatever ide.modal says; each function decides by its own keys whether
    // there is something to read.
    LerRodo(r, m.rodo);
    LerModaisNaoRodoviarios(r, m);
    LerDocumentos(r, m.infDoc);

    for (int n = 1; n <= 999; ++n) {
        const std::string nn = Num(n, 3);
        const std::string sec = "seg" + nn;
        // No single key marks an insurance entry. It counts when it has an insurer's name, a
        // policy number or at least a first endorsement section, such as aver001001 for entry 1.
        // An entry with just respSeg, CNPJCPF or CNPJ ends the list.
        if (r.S(sec, "xSeg").empty() && r.S(sec, "nApol").empty() && !r.Existe("aver" + nn + "001")) break;
        auto& s = m.seg.New();
        s.respSeg = Conv(StrToRspSegMDFe, r.S(sec, "respSeg", "1"));
        s.CNPJCPF = r.S(sec, "CNPJCPF");
        s.xSeg = r.S(sec, "xSeg");
        s.CNPJ = r.S(sec, "CNPJ");
        s.nApol = r.S(sec, "nApol");
        LerLista(r, "aver" + nn, 3, "nAver", false, [&](const std::string&, const std::string& v, const std::string&) {
            s.aver.New().nAver = v;
        });
    }
    // The two places hang on this section: without prodPred, infLocalCarrega and
    // infLocalDescarrega are not read even if they are present.
    if (r.Existe("prodPred")) {
        TprodPred& p = m.prodPred;
        p.tpCarga = Conv(StrToTpCargaMDFe, r.S("prodPred", "tpCarga", "01"));
        p.xProd = r.S("prodPred", "xProd");
        p.cEAN = r.S("prodPred", "cEAN");
        p.NCM = r.S("prodPred", "NCM");
        for (const auto& [sec, l] : {std::pair<const char*, TinfLocal*>{"infLocalCarrega", &p.infLocalCarrega},
                                     {"infLocalDescarrega", &p.infLocalDescarrega}})
            if (r.Existe(sec)) {
                l->CEP = r.I(sec, "CEP");
                l->latitude = r.F(sec, "latitude");
                l->longitude = r.F(sec, "longitude");
            }
    }
    Ttot& t = m.tot;
    t.qCTe = r.I("tot", "qCTe");
    t.qCT = r.I("tot", "qCT");
    t.qNFe = r.I("tot", "qNFe");
    t.qNF = r.I("tot", "qNF");
    t.qMDFe = r.I("tot", "qMDFe");
    t.vCarga = r.D("tot", "vCarga");
    t.cUnid = Conv(StrToUnidMed, r.S("tot", "cUnid", "01"));
    t.qCarga = r.D("tot", "qCarga");
    LerLista(r, "lacres", 3, "nLacre", false, [&](const std::string&, const std::string& v, const std::string&) {
        m.lacres.New().nLacre = v;
    });
    for (int n = 1; n <= 999; ++n) {
        // Two and three digits are both accepted, tried anew for every number: autXML01 first,
        // then autXML001. The writer uses two digits. An empty CNPJCPF under both names ends the
        // list, as does the text "FIM".
        std::string v = r.S("autXML" + Num(n, 2), "CNPJCPF");
        if (v.empty()) v = r.S("autXML" + Num(n, 3), "CNPJCPF");
        if (v.empty() || v == "FIM") break;
        m.autXML.New().CNPJCPF = v;
    }
    m.infAdic.infCpl = r.S("infAdic", "infCpl");
    m.infAdic.infAdFisco = r.S("infAdic", "infAdFisco");
    if (r.Existe("infRespTec")) {
        m.infRespTec.CNPJ = r.S("infRespTec", "CNPJ");
        m.infRespTec.xContato = r.S("infRespTec", "xContato");
        m.infRespTec.email = r.S("infRespTec", "email");
        m.infRespTec.fone = r.S("infRespTec", "fone");
    }
}

// Reads the file whole and leaves the rest to LerMDFeIniTexto, so the same defaults and the same
// additions to m's lists apply.
void LerMDFeIniArquivo(TMDFe& m, const std::string& caminho, double versaoPadrao, TdfeTipoEmissao tpEmisPadrao)
{
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported just like a missing file. A directory is refused here too, as it is not a regular
    // file.
    if (!std::filesystem::is_regular_file(caminho, ec))
        throw std::invalid_argument("Arquivo: " + caminho + " não encontrado.");
    // When LerArquivoInteiro returns no content, an empty text is passed on. It has no "[" in it,
    // so the caller gets the invalid INI exception rather than a document filled with defaults.
    LerMDFeIniTexto(m, LerArquivoInteiro(caminho).value_or(std::string()), versaoPadrao, tpEmisPadrao);
}

} // namespace fisc::mdfe
