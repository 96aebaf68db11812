/*
 * Turns the XML text of an MDF-e into the TMDFe model. LerXml demands Id and versao, then cuts out
 * each group with Extrai and reads it in place or through a helper. TCampos reads single fields
 * from the group Em last pointed it at; nested reads move it, so a group's own fields come before
 * its children or after another Em. LerItens rebuilds repeated groups as lists. An absent single
 * group leaves its part of the model, with the lists inside it, as it was, so values from an
 * earlier reading survive there.
 */
#include "fiscal/mdfe/fdlMDFeR.h"

#include <cmath>
#include <stdexcept>

#include "fiscal/core/FiscLeituraGrupos.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlAuxiliar.h"

namespace fisc::mdfe {

using namespace leitura;

namespace {

// Every occurrence of the group `tag` of `texto` into a list emptied first;
// an item whose reading raises is taken out again before the error goes on.
template <class L, class F>
void LerItens(std::string_view texto, std::string_view tag, L& lista, F ler)
{
    // Reading into a used model replaces the list instead of appending to it. With no occurrence
    // of the tag the list ends up empty.
    lista.Clear();
    for (const auto& g : Ocorrencias(texto, tag)) {
        auto& item = lista.New();
        // With nested lists the clean-up works outwards: a failing infCTe is removed from its
        // municipality, then that municipality from infMunDescarga. Items finished earlier stay,
        // so an error in the second municipality leaves the first one in the list.
        try {
            ler(g, item);
        } catch (...) {
            // Count() - 1 is the item just added only because ler fills its own item and does not
            // add to this same list; a callback that did so would get the wrong entry removed.
            lista.Delete(static_cast<std::size_t>(lista.Count() - 1));
            throw;
        }
    }
}

// Shared by the seals of transport units, load units, the road modal and the document, which
// differ only in tag. After at least one seal, c points at the last of them, so a caller reads its
// own remaining fields first or calls Em again.
void LerLacres(TCampos& c, std::string_view texto, std::string_view tag, TlacresCollection& lista)
{
    LerItens(texto, tag, lista, [&](const std::string& g, TlacresCollectionItem& l) { l.nLacre = c.Em(g).Str("nLacre"); });
}

// The owner is optional: without a prop group p keeps its values and c stays where it was. With
// one, c is left on the owner's text, no longer on the vehicle's.
void LerProp(TCampos& c, const std::string& veiculo, Tprop& p)
{
    const std::string g = Extrai(veiculo, "prop");
    if (g.empty()) return;
    c.Em(g);
    p.CNPJCPF = c.CNPJCPF();
    p.RNTRC = c.Str("RNTRC");
    p.xNome = c.Str("xNome");
    p.IE = c.Str("IE");
    p.UF = c.Str("UF");
    p.tpProp = Conv(StrToTpProp, c.Str("tpProp"));
}

// The vehicle's own UF: with an owner group in the vehicle, only a UF after
// the owner group is the vehicle's (the owner's UF is inside prop; the
// vehicle's comes after tpCar, blanks and line breaks between them or not).
template <class V>
void LerUFVeiculo(TCampos& c, const std::string& g, V& v)
{
    // With an owner UF of SP inside prop and a UF of PR after tpCar, the result is PR; taking the
    // first UF in the text would give SP.
    const std::size_t prop = g.find("<prop>");
    if (prop == std::string::npos) {
        v.UF = c.Em(g).Str("UF");
        return;
    }
    const std::size_t fimProp = g.find("</prop>", prop);
    // The search starts behind the owner group, or at its opening when no closing tag is found.
    // Without a tpCar from there on, v.UF is left unchanged rather than filled with the owner's
    // state.
    const std::size_t tpCar = g.find("</tpCar>", fimProp == std::string::npos ? prop : fimProp);
    if (tpCar == std::string::npos) return;
    // 8 is the length of the closing tpCar tag. Blanks are skipped, and the next thing must be the
    // UF tag itself; another element in between means v.UF is not set.
    const std::size_t uf = g.find_first_not_of(" \t\r\n", tpCar + 8);
    // The comparison has matched the four characters of the opening tag, so uf + 4 is still within
    // g. Exactly two characters are taken as the state code, without going through c.
    if (uf != std::string::npos && g.compare(uf, 4, "<UF>") == 0) v.UF = g.substr(uf + 4, 2);
}

// The fields a tractor and a trailer share, their UF and their owner.
template <class V>
void LerVeiculo(TCampos& c, const std::string& g, V& v)
{
    // The plain fields are read while c is on the vehicle. LerProp may leave it on the owner, so a
    // caller that wants more of the vehicle, as LerRodo does with tpRod, has to call Em again.
    c.Em(g);
    v.cInt = c.Str("cInt");
    v.placa = c.Str("placa");
    v.RENAVAM = c.Str("RENAVAM");
    v.tara = c.Int("tara");
    v.capKG = c.Int("capKG");
    v.capM3 = c.Int("capM3");
    v.tpCar = Conv(StrToTpCar, c.Str("tpCar"));
    LerUFVeiculo(c, g, v);
    LerProp(c, g, v.prop);
}

// The transport unit's own qtdRat: the last one of the group, when it comes
// after the last load unit.
Currency QtdRatUnidade(const std::string& g)
{
    // Load units carry a qtdRat of their own inside the transport unit. With 1.50 in a load unit
    // and 3.00 after it, the last closing qtdRat lies behind the last infUnidCarga and 3.00 is
    // returned. With only the 1.50, the load unit closes after it and the result is an empty
    // Currency, so the load unit's share is not taken for the transport unit's.
    const auto fimCarga = g.rfind("</infUnidCarga>");
    const auto ini = g.rfind("<qtdRat>");
    const auto fim = g.rfind("</qtdRat>");
    if (ini == std::string::npos || fim == std::string::npos || fim < ini) return {};
    if (fimCarga != std::string::npos && fimCarga > fim) return {};
    // 8 is the length of the opening qtdRat tag, so the cut holds just the number's text.
    const double v = TextoParaNumero(g.substr(ini + 8, fim - ini - 8), 0);
    // Rounds to four decimal places before the conversion: 12.34567 becomes 123456.7, rounds to
    // 123457 and gives 12.3457.
    return Currency::fromDouble(std::round(v * 10000) / 10000);
}

// Serves each document kind of a municipality, doc being the text of one document. Units nest two
// deep, and the seals of the two levels have different tags, lacUnidTransp and lacUnidCarga, so
// searching the whole transport unit for its seals does not pick up those of its load units.
void LerUnidades(TCampos& c, const std::string& doc, TinfUnidTranspCTeCollection& lista)
{
    LerItens(doc, "infUnidTransp", lista, [&](const std::string& g, TinfUnidTranspCollectionItem& u) {
        c.Em(g);
        u.tpUnidTransp = Conv(StrToTpUnidTransp, c.Str("tpUnidTransp"));
        u.idUnidTransp = c.Str("idUnidTransp");
        // Works on g directly instead of through c, because the field's position relative to the
        // load units decides whose it is.
        u.qtdRat = QtdRatUnidade(g);
        LerLacres(c, g, "lacUnidTransp", u.lacUnidTransp);
        LerItens(g, "infUnidCarga", u.infUnidCarga, [&](const std::string& gc, TinfUnidCargaCollectionItem& uc) {
            c.Em(gc);
            uc.tpUnidCarga = Conv(StrToTpUnidCarga, c.Str("tpUnidCarga"));
            uc.idUnidCarga = c.Str("idUnidCarga");
            // Read before the seals: LerLacres moves c off the load unit.
            uc.qtdRat = c.Cur("qtdRat");
            LerLacres(c, gc, "lacUnidCarga", uc.lacUnidCarga);
        });
    });
}

// Dangerous goods of one document. The quantities qTotProd and qVolTipo stay text, so they are
// kept as written and not converted to numbers.
void LerPeri(TCampos& c, const std::string& doc, TPeriCTeCollection& lista)
{
    LerItens(doc, "peri", lista, [&](const std::string& g, TPeriCollectionItem& p) {
        c.Em(g);
        p.nONU = c.Str("nONU");
        p.xNomeAE = c.Str("xNomeAE");
        p.xClaRisco = c.Str("xClaRisco");
        p.grEmb = c.Str("grEmb");
        p.qTotProd = c.Str("qTotProd");
        p.qVolTipo = c.Str("qVolTipo");
    });
}

// The identity shared by payers in infPag and by contracting parties in infContratante. A foreign
// identification wins: when idEstrangeiro is filled, CNPJCPF is not read, and the item ends with
// at most one of the two set here.
template <class P>
void LerParte(TCampos& c, const std::string& g, P& p)
{
    c.Em(g);
    p.xNome = c.Str("xNome");
    p.idEstrangeiro = c.Str("idEstrangeiro");
    if (p.idEstrangeiro.empty()) p.CNPJCPF = c.CNPJCPF();
}

} // namespace

// Takes whatever text encloses the infPag groups and the reader to use, so it does not depend on a
// TMDFeR; LerInfANTT passes it the infANTT group. The list is emptied first, unlike in
// LerInfPagIni, which adds to it.
void LerGruposInfPag(TLeitor& leitor, const std::string& texto, TinfPagCollection& lista)
{
    TCampos c(leitor);
    LerItens(texto, "infPag", lista, [&](const std::string& g, TinfPagCollectionItem& p) {
        LerParte(c, g, p);
        c.Em(g);
        p.vContrato = c.Cur("vContrato");
        p.indAltoDesemp = Conv(StrToIndicadorMDFe, c.Str("indAltoDesemp"));
        p.indPag = Conv(StrToIndPagMDFe, c.Str("indPag"));
        p.vAdiant = c.Cur("vAdiant");
        const std::string antecipa = c.Str("indAntecipaAdiant");
        // An absent element keeps the value a new item starts with, instead of sending an empty
        // text through the conversion.
        if (!antecipa.empty()) p.indAntecipaAdiant = Conv(StrToTIndicador, antecipa);
        p.tpAntecip = Conv(StrToTpAntecip, c.Str("tpAntecip"));
        LerItens(g, "Comp", p.Comp, [&](const std::string& gc, TCompCollectionItem& comp) {
            c.Em(gc);
            comp.tpComp = Conv(StrToTpCompMDFe, c.Str("tpComp"));
            comp.vComp = c.Cur("vComp");
            comp.xComp = c.Str("xComp");
        });
        // Instalments are read only for a payment in instalments, so indPag must be set before
        // this point. With another indPag, infPrazo groups in the text are ignored and the item's
        // list stays as created.
        if (p.indPag == TIndPag::ipPrazo)
            LerItens(g, "infPrazo", p.infPrazo, [&](const std::string& gp, TInfPrazoCollectionItem& pr) {
                c.Em(gp);
                pr.nParcela = c.Int("nParcela");
                pr.dVenc = c.Dat("dVenc");
                pr.vParcela = c.Cur("vParcela");
            });
        const std::string banc = Extrai(g, "infBanc");
        if (!banc.empty()) {
            c.Em(banc);
            p.infBanc.PIX = c.Str("PIX");
            // The bank data are alternatives in a fixed order: PIX, then CNPJIPEF, then bank and
            // branch. If a group carries both a PIX key and a codBanco, only the key reaches the
            // model; codBanco and codAgencia are read only when the first two are empty.
            if (p.infBanc.PIX.empty()) p.infBanc.CNPJIPEF = c.Str("CNPJIPEF");
            if (p.infBanc.PIX.empty() && p.infBanc.CNPJIPEF.empty()) {
                p.infBanc.codBanco = c.Str("codBanco");
                p.infBanc.codAgencia = c.Str("codAgencia");
            }
        }
    });
}

// The entry point. Failures leave as exceptions, and the model then keeps what was read up to that
// point; a normal end returns true.
bool TMDFeR::LerXml()
{
    TMDFe& m = *FMDFe;
    TCampos c(Leitor);
    const std::string& texto = Leitor.Arquivo;
    c.Em(texto);
    // Set on each reading, so with GuardarElementosLidos off an element record from an earlier
    // reading is dropped.
    m.ElementosLidos = GuardarElementosLidos ? TElementosLidos::Ler(texto, {"infMDFe", "infMDFeSupl"}) : nullptr;

    m.infMDFe.Id = c.Atributo("Id", "infMDFe");
    // The test asks only for at least one digit in Id; neither the length nor the check digit of
    // the key is verified here.
    if (OnlyNumber(m.infMDFe.Id).empty()) throw std::runtime_error("Não encontrei o atributo: Id");
    // -1 stands for a version that is absent or cannot be read as a number. It is settled here,
    // before the first v300() branch below.
    m.infMDFe.versao = TextoParaNumero(c.Em(texto).Atributo("versao", "infMDFe"), -1);
    if (m.infMDFe.versao == -1) throw std::runtime_error("Não encontrei o atributo: versao");

    const std::string inf = Extrai(texto, "infMDFe");
    // When no infMDFe group can be cut out, the whole text is searched instead. LerSeg and
    // LerFechamento apply the same fallback for themselves, as they take no group.
    const std::string base = inf.empty() ? texto : inf;
    if (auto g = Extrai(base, "ide"); !g.empty()) LerIde(g);
    if (auto g = Extrai(base, "emit"); !g.empty()) LerEmit(g);
    // The groups present decide which transport data are read, not ide.modal. Each is tested on
    // its own, so a text with both rodo and aereo fills both.
    if (auto modal = Extrai(base, "infModal"); !modal.empty()) {
        if (auto g = Extrai(modal, "rodo"); !g.empty()) LerRodo(g);
        if (auto g = Extrai(modal, "aereo"); !g.empty()) {
            c.Em(g);
            m.aereo.nac = c.Str("nac");
            m.aereo.matr = c.Str("matr");
            m.aereo.nVoo = c.Str("nVoo");
            m.aereo.cAerEmb = c.Str("cAerEmb");
            m.aereo.cAerDes = c.Str("cAerDes");
            m.aereo.dVoo = c.Dat("dVoo");
        }
        if (auto g = Extrai(modal, "aquav"); !g.empty()) LerAquav(g);
        if (auto g = Extrai(modal, "ferrov"); !g.empty()) LerFerrov(g);
    }
    if (auto g = Extrai(base, "infDoc"); !g.empty()) LerInfDoc(g);
    if (v300()) LerSeg();
    LerFechamento();

    // Signature, supplement and protocol are looked up in the whole text, not in base, because
    // they stand beside infMDFe and not inside it.
    LerGrupoAssinatura(c, texto, m.signature);

    if (auto g = Extrai(texto, "infMDFeSupl"); !g.empty()) {
        std::string qr = c.Em(g).Str("qrCodMDFe");
        // The QR code text may come wrapped in a CDATA section. The opening mark is nine
        // characters and the closing one three; each is removed only if found, so an unwrapped
        // text passes unchanged.
        if (auto p = qr.find("<![CDATA["); p != std::string::npos) qr.erase(p, 9);
        if (auto p = qr.find("]]>"); p != std::string::npos) qr.erase(p, 3);
        m.infMDFeSupl.qrCodMDFe = qr;
    }
    if (auto g = Extrai(texto, "protMDFe"); !g.empty()) {
        c.Em(g);
        LerDadosProtocolo(c, m.procMDFe, m.procMDFe.chMDFe, "chMDFe");
        // The protocol's own Id, written back when the document is written.
        m.procMDFe.Id = TextoEntre(TextoEntre(g, "<infProt", ">"), "Id=\"", "\"");
    }
    return true;
}

void TMDFeR::LerIde(const std::string& g)
{
    TIde& ide = FMDFe->Ide;
    TCampos c(Leitor);
    c.Em(g);
    ide.cUF = c.Int("cUF");
    ide.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
    ide.tpEmit = Conv(StrToTpEmitenteMDFe, c.Str("tpEmit"));
    // Left at its present value for layouts where v300() is false, as are the two indicators
    // further down.
    if (v300()) ide.tpTransp = Conv(StrToTransportadorMDFe, c.Str("tpTransp"));
    ide.modelo = c.Str("mod");
    ide.serie = c.Int("serie");
    ide.nMDF = c.Int("nMDF");
    ide.cMDF = TextoParaInteiro(c.Str("cMDF"));
    ide.cDV = c.Int("cDV");
    ide.modal = Conv(StrToModalMDFe, c.Str("modal"));
    ide.dhEmi = c.DatHorFuso("dhEmi");
    ide.tpEmis = Conv(StrToTpEmis, c.Str("tpEmis"));
    ide.procEmi = Conv(StrToprocEmi, c.Str("procEmi"));
    ide.verProc = c.Str("verProc");
    ide.UFIni = c.Str("UFIni");
    ide.UFFim = c.Str("UFFim");
    ide.dhIniViagem = c.DatHorFuso("dhIniViagem");
    if (v300()) {
        // Only the exact text 1 means yes; an absent element, 0 or anything else becomes tiNao.
        // This differs from indAntecipaAdiant, where absence keeps the default.
        ide.indCanalVerde = c.Str("indCanalVerde") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
        ide.indCarregaPosterior = c.Str("indCarregaPosterior") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
    }
    // The two lists come last because their callbacks point c at the list items, and fields of ide
    // read after that would be looked for in the wrong text.
    LerItens(g, "infMunCarrega", ide.infMunCarrega, [&](const std::string& gm, TinfMunCarregaCollectionItem& i) {
        c.Em(gm);
        i.cMunCarrega = c.Int("cMunCarrega");
        i.xMunCarrega = c.Str("xMunCarrega");
    });
    LerItens(g, "infPercurso", ide.infPercurso,
             [&](const std::string& gp, TinfPercursoCollectionItem& i) { i.UFPer = c.Em(gp).Str("UFPer"); });
}

void TMDFeR::LerEmit(const std::string& g)
{
    Temit& e = FMDFe->emit;
    TCampos c(Leitor);
    c.Em(g);
    e.CNPJCPF = c.CNPJCPF();
    e.IE = c.Str("IE");
    e.xNome = c.Str("xNome");
    e.xFant = c.Str("xFant");
    // From here c is on the address, so the emitter's own fields must be read above. Without an
    // enderEmit group the address in the model is not touched.
    if (auto en = Extrai(g, "enderEmit"); !en.empty()) {
        TenderEmit& d = e.enderEmit;
        c.Em(en);
        d.xLgr = c.Str("xLgr");
        d.nro = c.Str("nro");
        d.xCpl = c.Str("xCpl");
        d.xBairro = c.Str("xBairro");
        d.cMun = c.Int("cMun");
        d.xMun = c.Str("xMun");
        d.CEP = c.Int("CEP");
        d.UF = c.Str("UF");
        d.fone = c.Str("fone");
        d.email = c.Str("email");
    }
}

void TMDFeR::LerRodo(const std::string& g)
{
    Trodo& r = FMDFe->rodo;
    TCampos c(Leitor);
    c.Em(g);
    r.RNTRC = c.Str("RNTRC", "prop");
    r.CIOT = c.Str("CIOT");
    r.codAgPorto = c.Str("codAgPorto");
    // In v300() layouts the road modal's regulatory data sit in infANTT; the older place of the
    // toll vouchers, directly in rodo, is read at the end of this method for the other layouts.
    if (v300())
        if (auto a = Extrai(g, "infANTT"); !a.empty()) LerInfANTT(a);

    std::string veic = Extrai(g, "veicTracao");
    // The tractor may also come under the tag veicPrincipal. It is tried only when veicTracao
    // yields nothing, and both fill the same veicTracao object.
    if (veic.empty()) veic = Extrai(g, "veicPrincipal");
    if (!veic.empty()) {
        TveicTracao& v = r.veicTracao;
        LerVeiculo(c, veic, v);
        // Em is needed again: for a vehicle with an owner, LerVeiculo returns with c on the prop
        // group, which is not where tpRod is looked for.
        v.tpRod = Conv(StrToTpRod, c.Em(veic).Str("tpRod"));
        LerItens(veic, "condutor", v.condutor, [&](const std::string& gc, TcondutorCollectionItem& d) {
            c.Em(gc);
            d.xNome = c.Str("xNome");
            d.CPF = c.Str("CPF");
        });
    }
    // Trailers share LerVeiculo with the tractor, including the handling of the owner's UF, but
    // have no tpRod and no drivers.
    LerItens(g, "veicReboque", r.veicReboque,
             [&](const std::string& gr, TveicReboqueCollectionItem& v) { LerVeiculo(c, gr, v); });
    // The road modal's seals: read too, or a document read and written
    // again would lose them.
    LerLacres(c, g, "lacRodo", r.lacRodo);
    if (!v300())
        if (auto vp = Extrai(g, "valePed"); !vp.empty())
            LerItens(vp, "disp", r.valePed.disp, [&](const std::string& gd, TdispCollectionItem& d) {
                c.Em(gd);
                d.CNPJForn = c.Str("CNPJForn");
                d.CNPJPg = c.Str("CNPJPg");
                d.nCompra = c.Str("nCompra");
            });
}

// Called by LerRodo for v300() layouts only. Its lists are searched in the whole infANTT group;
// the toll vouchers are the exception and are searched within valePed.
void TMDFeR::LerInfANTT(const std::string& g)
{
    TinfANTT& a = FMDFe->rodo.infANTT;
    TCampos c(Leitor);
    a.RNTRC = c.Em(g).Str("RNTRC");
    LerItens(g, "infCIOT", a.infCIOT, [&](const std::string& gc, TinfCIOTCollectionItem& i) {
        c.Em(gc);
        i.CIOT = c.Str("CIOT");
        i.CNPJCPF = c.CNPJCPF();
    });
    if (auto vp = Extrai(g, "valePed"); !vp.empty()) {
        a.valePed.categCombVeic = Conv(StrToCategCombVeic, c.Em(vp).Str("categCombVeic"));
        LerItens(vp, "disp", a.valePed.disp, [&](const std::string& gd, TdispCollectionItem& d) {
            c.Em(gd);
            d.CNPJForn = c.Str("CNPJForn");
            d.CNPJPg = c.Str("CNPJPg");
            // The payer of a voucher is a company or a person, and both land in CNPJPg. With only
            // CPFPg in the text, CNPJPg therefore holds an 11-digit CPF, so code using the field
            // has to tell them apart by length.
            if (d.CNPJPg.empty()) d.CNPJPg = c.Str("CPFPg");
            d.nCompra = c.Str("nCompra");
            d.vValePed = c.Cur("vValePed");
            d.tpValePed = Conv(StrToTpValePed, c.Str("tpValePed"));
        });
    }
    LerItens(g, "infContratante", a.infContratante, [&](const std::string& gc, TinfContratanteCollectionItem& i) {
        LerParte(c, gc, i);
        // The contract's two fields are read straight from the contracting party's text, without
        // cutting out a contract group; when absent they do not affect the party itself.
        c.Em(gc);
        i.infContrato.NroContrato = c.Str("NroContrato");
        i.infContrato.vContratoGlobal = c.Cur("vContratoGlobal");
    });
    LerGruposInfPag(Leitor, g, a.infPag);
}

// Single fields first, then five lists searched in the whole aquav group. Empty units use the same
// type conversions as the loaded ones in LerUnidades, so a change to those conversions affects
// both.
void TMDFeR::LerAquav(const std::string& g)
{
    Taquav& a = FMDFe->aquav;
    TCampos c(Leitor);
    c.Em(g);
    a.CNPJAgeNav = c.Str("CNPJAgeNav");
    a.irin = c.Str("irin");
    a.tpEmb = c.Str("tpEmb");
    a.cEmbar = c.Str("cEmbar");
    a.xEmbar = c.Str("xEmbar");
    a.nViagem = c.Str("nViag");
    a.cPrtEmb = c.Str("cPrtEmb");
    a.cPrtDest = c.Str("cPrtDest");
    a.prtTrans = c.Str("prtTrans");
    a.tpNav = Conv(StrToTpNavegacao, c.Str("tpNav"));
    LerItens(g, "infTermCarreg", a.infTermCarreg, [&](const std::string& gi, TinfTermCarregCollectionItem& i) {
        c.Em(gi);
        i.cTermCarreg = c.Str("cTermCarreg");
        i.xTermCarreg = c.Str("xTermCarreg");
    });
    LerItens(g, "infTermDescarreg", a.infTermDescarreg,
             [&](const std::string& gi, TinfTermDescarregCollectionItem& i) {
                 c.Em(gi);
                 i.cTermDescarreg = c.Str("cTermDescarreg");
                 i.xTermDescarreg = c.Str("xTermDescarreg");
             });
    LerItens(g, "infEmbComb", a.infEmbComb, [&](const std::string& gi, TinfEmbCombCollectionItem& i) {
        c.Em(gi);
        i.cEmbComb = c.Str("cEmbComb");
        i.xBalsa = c.Str("xBalsa");
    });
    LerItens(g, "infUnidCargaVazia", a.infUnidCargaVazia,
             [&](const std::string& gi, TinfUnidCargaVaziaCollectionItem& i) {
                 c.Em(gi);
                 i.idUnidCargaVazia = c.Str("idUnidCargaVazia");
                 i.tpUnidCargaVazia = Conv(StrToTpUnidCarga, c.Str("tpUnidCargaVazia"));
             });
    LerItens(g, "infUnidTranspVazia", a.infUnidTranspVazia,
             [&](const std::string& gi, TinfUnidTranspVaziaCollectionItem& i) {
                 c.Em(gi);
                 i.idUnidTranspVazia = c.Str("idUnidTranspVazia");
                 i.tpUnidTranspVazia = Conv(StrToTpUnidTransp, c.Str("tpUnidTranspVazia"));
             });
}

void TMDFeR::LerFerrov(const std::string& g)
{
    Tferrov& f = FMDFe->ferrov;
    TCampos c(Leitor);
    // The train's data are optional, while the wagon list below is rebuilt whether or not trem is
    // present. qVag is the number stated in the text and is not compared with the wagons read.
    if (auto t = Extrai(g, "trem"); !t.empty()) {
        c.Em(t);
        f.xPref = c.Str("xPref");
        f.dhTrem = c.DatHorFuso("dhTrem");
        f.xOri = c.Str("xOri");
        f.xDest = c.Str("xDest");
        f.qVag = c.Int("qVag");
    }
    LerItens(g, "vag", f.vag, [&](const std::string& gv, TvagCollectionItem& v) {
        c.Em(gv);
        // Weights and TU are read as tcDe3 instead of Cur's default field kind; the money fields
        // elsewhere rely on that default.
        v.pesoBC = c.Cur("pesoBC", TdfeTipoCampo::tcDe3);
        v.pesoR = c.Cur("pesoR", TdfeTipoCampo::tcDe3);
        v.tpVag = c.Str("tpVag");
        v.serie = c.Str("serie");
        v.nVag = c.Int("nVag");
        v.nSeq = c.Int("nSeq");
        v.TU = c.Cur("TU", TdfeTipoCampo::tcDe3);
    });
}

void TMDFeR::LerInfDoc(const std::string& g)
{
    TCampos c(Leitor);
    // Evaluated once and captured by the callbacks, so all documents of one reading follow the
    // same layout.
    const bool v3 = v300();
    LerItens(g, "infMunDescarga", FMDFe->infDoc.infMunDescarga,
             [&](const std::string& gm, TinfMunDescargaCollectionItem& mun) {
                 c.Em(gm);
                 mun.cMunDescarga = c.Int("cMunDescarga");
                 mun.xMunDescarga = c.Str("xMunDescarga");
                 // infCT is also the beginning of infCTe, and infNF of infNFe. The lists stay
                 // apart only as long as Ocorrencias matches complete tag names.
                 LerItens(gm, "infCTe", mun.infCTe, [&](const std::string& gd, TinfCTeCollectionItem& d) {
                     c.Em(gd);
                     d.chCTe = c.Str("chCTe");
                     d.SegCodBarra = c.Str("SegCodBarra");
                     if (v3) d.indReentrega = c.Str("indReentrega");
                     // The CT-e's own fields must be read by now, since units and their seals move
                     // c. LerPeri and the partial delivery below set their own position again.
                     LerUnidades(c, gd, d.infUnidTransp);
                     if (v3) {
                         LerPeri(c, gd, d.peri);
                         if (auto ep = Extrai(gd, "infEntregaParcial"); !ep.empty()) {
                             c.Em(ep);
                             d.infEntregaParcial.qtdTotal = c.Cur("qtdTotal", TdfeTipoCampo::tcDe4);
                             d.infEntregaParcial.qtdParcial = c.Cur("qtdParcial", TdfeTipoCampo::tcDe4);
                         }
                     }
                 });
                 // The paper documents, infCT here and infNF below, are read without a layout
                 // test. They have transport units but no redelivery mark or dangerous goods.
                 LerItens(gm, "infCT", mun.infCT, [&](const std::string& gd, TinfCTCollectionItem& d) {
                     c.Em(gd);
                     d.nCT = c.Str("nCT");
                     d.serie = c.Int("serie");
                     d.subser = c.Int("subser");
                     d.dEmi = c.Dat("dEmi");
                     d.vCarga = c.Cur("vCarga");
                     LerUnidades(c, gd, d.infUnidTransp);
                 });
                 LerItens(gm, "infNFe", mun.infNFe, [&](const std::string& gd, TinfNFeCollectionItem& d) {
                     c.Em(gd);
                     d.chNFe = c.Str("chNFe");
                     d.SegCodBarra = c.Str("SegCodBarra");
                     if (v3) d.indReentrega = c.Str("indReentrega");
                     LerUnidades(c, gd, d.infUnidTransp);
                     if (v3) LerPeri(c, gd, d.peri);
                 });
                 LerItens(gm, "infNF", mun.infNF, [&](const std::string& gd, TinfNFCollectionItem& d) {
                     c.Em(gd);
                     d.CNPJ = c.Str("CNPJ");
                     d.UF = c.Str("UF");
                     d.nNF = TextoParaInteiro(c.Str("nNF"));
                     d.serie = c.Int("serie");
                     d.dEmi = c.Dat("dEmi");
                     d.vNF = c.Cur("vNF");
                     d.PIN = c.Int("PIN");
                     LerUnidades(c, gd, d.infUnidTransp);
                 });
                 LerItens(gm, "infMDFeTransp", mun.infMDFeTransp,
                          [&](const std::string& gd, TinfMDFeTranspCollectionItem& d) {
                              c.Em(gd);
                              d.chMDFe = c.Str("chMDFe");
                              if (v3) d.indReentrega = c.Str("indReentrega");
                              LerUnidades(c, gd, d.infUnidTransp);
                              if (v3) LerPeri(c, gd, d.peri);
                          });
             });
}

// Takes no group, so it cuts out infMDFe itself. LerXml calls it only when v300() holds; otherwise
// FMDFe->seg is left alone, not emptied.
void TMDFeR::LerSeg()
{
    TCampos c(Leitor);
    const std::string base = Extrai(Leitor.Arquivo, "infMDFe");
    LerItens(base.empty() ? Leitor.Arquivo : base, "seg", FMDFe->seg,
             [&](const std::string& g, TSegCollectionItem& s) {
                 s.nApol = c.Em(g).Str("nApol");
                 // nAver is the element itself, repeated directly in seg.
                 s.aver.Clear();
                 // Walks the raw text because each nAver is a value, not a group with fields.
                 // Resuming at de + 1 finds the next opening tag, and an unclosed element ends the
                 // walk with the numbers found so far kept.
                 for (std::size_t de = g.find("<nAver>"); de != std::string::npos; de = g.find("<nAver>", de + 1)) {
                     const auto fim = g.find("</nAver>", de);
                     if (fim == std::string::npos) break;
                     // 7 is the length of the opening tag. Since this value bypasses c, trimming
                     // and the decoding of XML entities are done here.
                     s.aver.New().nAver = DecodificarTextoXml(Trim(g.substr(de + 7, fim - de - 7)));
                 }
                 if (auto r = Extrai(g, "infResp"); !r.empty()) {
                     // The responsible party and the insurer are read from separate groups, which
                     // keeps their numbers apart: CNPJCPF is the responsible party's, CNPJ the
                     // insurer's.
                     c.Em(r);
                     s.respSeg = Conv(StrToRspSegMDFe, c.Str("respSeg"));
                     s.CNPJCPF = c.CNPJCPF();
                 }
                 if (auto i = Extrai(g, "infSeg"); !i.empty()) {
                     c.Em(i);
                     s.xSeg = c.Str("xSeg");
                     s.CNPJ = c.Str("CNPJ");
                 }
             });
}

// Reads what follows the insurance data: main product, totals, seals, authorised parties,
// additional information and technical contact. Only the main product depends on v300().
void TMDFeR::LerFechamento()
{
    TMDFe& m = *FMDFe;
    TCampos c(Leitor);
    const std::string inf = Extrai(Leitor.Arquivo, "infMDFe");
    // base is a reference, so inf has to remain a named local that lives as long as base is used.
    const std::string& base = inf.empty() ? Leitor.Arquivo : inf;
    if (v300())
        if (auto g = Extrai(base, "prodPred"); !g.empty()) {
            TprodPred& p = m.prodPred;
            c.Em(g);
            p.tpCarga = Conv(StrToTpCargaMDFe, c.Str("tpCarga"));
            p.xProd = c.Str("xProd");
            p.cEAN = c.Str("cEAN");
            p.NCM = c.Str("NCM");
            if (auto l = Extrai(g, "infLotacao"); !l.empty()) {
                // Loading and unloading places use the same field names. Cutting out each place
                // first keeps the coordinates of one from filling the other, and an absent place
                // is left unchanged.
                auto local = [&](const char* tag, TinfLocal& d) {
                    if (auto gl = Extrai(l, tag); !gl.empty()) {
                        c.Em(gl);
                        d.CEP = c.Int("CEP");
                        d.latitude = c.Dbl("latitude", TdfeTipoCampo::tcDe6);
                        d.longitude = c.Dbl("longitude", TdfeTipoCampo::tcDe6);
                    }
                };
                local("infLocalCarrega", p.infLocalCarrega);
                local("infLocalDescarrega", p.infLocalDescarrega);
            }
        }
    if (auto g = Extrai(base, "tot"); !g.empty()) {
        Ttot& t = m.tot;
        c.Em(g);
        // The document counts are taken as stated in the text. They are not recounted from the
        // lists LerInfDoc filled, so the two can differ.
        t.qCTe = c.Int("qCTe");
        t.qCT = c.Int("qCT");
        t.qNFe = c.Int("qNFe");
        t.qNF = c.Int("qNF");
        t.qMDFe = c.Int("qMDFe");
        t.vCarga = c.Cur("vCarga");
        t.cUnid = Conv(StrToUnidMed, c.Str("cUnid"));
        t.qCarga = c.Cur("qCarga", TdfeTipoCampo::tcDe4);
    }
    // These two lists have no enclosing group to test, so they are emptied on each reading even
    // when the text has no seals or authorised parties.
    LerLacres(c, base, "lacres", m.lacres);
    LerItens(base, "autXML", m.autXML,
             [&](const std::string& g, TautXMLCollectionItem& a) { a.CNPJCPF = c.Em(g).CNPJCPF(); });
    if (auto g = Extrai(base, "infAdic"); !g.empty()) {
        c.Em(g);
        m.infAdic.infAdFisco = c.Str("infAdFisco");
        m.infAdic.infCpl = c.Str("infCpl");
    }
    if (auto g = Extrai(base, "infRespTec"); !g.empty()) {
        TinfRespTec& r = m.infRespTec;
        c.Em(g);
        r.CNPJ = c.Str("CNPJ");
        r.xContato = c.Str("xContato");
        r.email = c.Str("email");
        r.fone = c.Str("fone");
        r.idCSRT = c.Int("idCSRT");
        r.hashCSRT = c.Str("hashCSRT");
    }
}

} // namespace fisc::mdfe
