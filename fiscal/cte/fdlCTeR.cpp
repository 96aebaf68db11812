/*
 * Fills the model FCTe from the XML text in Leitor.Arquivo by cutting groups out as strings,
 * without building a tree. LerXml drives it: it checks infCte's attributes, sets VersaoDF, then
 * calls one reader per group, so the version must be known before any of them runs. Each reader
 * cuts a group with Extrai or Ocorrencias, points a TCampos at it with Em and copies fields. Tags
 * are found at any depth, so a name used in several places has to be sought inside its parent's
 * text. Em moves the position, so a group's own fields are read before its subgroups. Groups
 * missing from the text mostly leave the model as it was.
 */
#include "fiscal/cte/fdlCTeR.h"

#include <cmath>
#include <stdexcept>

#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/fdlLeituraGrupos.h"

namespace fisc::cte {

using namespace leitura;

namespace {

// The fields every address has, from street to state, in the group g.
template <class E>
void LerLogradouro(TCampos& c, const std::string& g, E& e)
{
    // The position stays on g when this returns, and the callers count on that: LerEndereco goes
    // on to read the country and LerEnderEmit the phone from the same group without another Em.
    c.Em(g);
    e.xLgr = c.Str("xLgr");
    e.nro = c.Str("nro");
    e.xCpl = c.Str("xCpl");
    e.xBairro = c.Str("xBairro");
    e.cMun = c.Int("cMun");
    e.xMun = c.Str("xMun");
    e.CEP = c.Int("CEP");
    e.UF = c.Str("UF");
}

// Adds the country to the shared street-to-state fields. The parties' addresses come through here,
// while the issuer's, the GTV-e places' and the rail companies' addresses do not.
void LerEndereco(TCampos& c, const std::string& g, TEndereco& e)
{
    LerLogradouro(c, g, e);
    e.cPais = c.Int("cPais");
    e.xPais = c.Str("xPais");
}

// Addresses without country (issuer, GTV-e origin and destination).
void LerEnderEmit(TCampos& c, const std::string& g, TEnderEmit& e, bool comFone)
{
    LerLogradouro(c, g, e);
    // With comFone false the phone is not touched at all, so fone keeps the value the model
    // already had. LerGTVe passes false, LerEmit passes true.
    if (comFone) e.fone = c.Str("fone");
}

// Reads a pickup or delivery place: who is there and the street, with no postal code, country or
// phone. It works for whatever type has these members, and LerPartes uses it for both locColeta
// and locEnt.
template <class L>
void LerLocal(TCampos& c, const std::string& g, L& l)
{
    c.Em(g);
    l.CNPJCPF = c.CNPJCPF();
    l.xNome = c.Str("xNome");
    l.xLgr = c.Str("xLgr");
    l.nro = c.Str("nro");
    l.xCpl = c.Str("xCpl");
    l.xBairro = c.Str("xBairro");
    l.cMun = c.Int("cMun");
    l.xMun = c.Str("xMun");
    l.UF = c.Str("UF");
}

// The fields a party shares (toma4, toma, rem, exped, receb, dest), then its
// address; the name is read only up to paradaNome, the party's own place
// group, whose name belongs to that place.
template <class P>
void LerParte(TCampos& c, const std::string& g, P& p, std::string_view tagEnder, TEndereco& ender,
              std::string_view paradaNome = {})
{
    c.Em(g);
    p.CNPJCPF = c.CNPJCPF();
    p.IE = c.Str("IE");
    // With an empty paradaNome there is no stop tag. With one, a sender that has no xNome of its
    // own but has a named locColeta does not take over that place's name.
    p.xNome = c.Str("xNome", paradaNome);
    // Decided at compile time: a party type without this member simply skips the read, and the
    // same goes for ISUF below. Giving a type one of these members is enough to have it read here.
    if constexpr (requires { p.xFant; }) p.xFant = c.Str("xFant");
    p.fone = c.Str("fone");
    if constexpr (requires { p.ISUF; }) p.ISUF = c.Str("ISUF");
    p.email = c.Str("email");
    // The address goes last because LerEndereco moves c onto it. A field read after this line
    // would be looked for inside the address and no longer in the party.
    if (auto e = Extrai(g, tagEnder); !e.empty()) LerEndereco(c, e, ender);
}

// Replaces the list with the nLacre of each tag group found in pai, so without seals it ends
// empty. When there are seals, c is left on the last one, so callers read their own fields first
// or set the position again.
void LerLacres(TCampos& c, const std::string& pai, std::string_view tag, TLacreCollection& lista)
{
    lista.Clear();
    for (const auto& g : Ocorrencias(pai, tag)) lista.New().nLacre = c.Em(g).Str("nLacre");
}

// The apportioned quantity of a transport unit: its own qtdRat comes after
// its cargo units, which may carry one of their own, so it is looked for
// only after the last cargo unit's closing tag.
double QtdRatUnidTransp(const std::string& g)
{
    // Example: a transport unit holds one cargo unit with qtdRat 10 and then its own qtdRat 25.
    // The search starts after the cargo unit closes and finds 25. If the unit has none of its own,
    // the result is 0 and not the cargo unit's 10.
    const std::size_t fimCargas = g.rfind("</infUnidCarga>");
    // The 15 is the length of the closing tag searched for above, and the 8 used below is the
    // length of the opening qtdRat tag. These numbers must change together with the tag texts.
    // Without cargo units the search covers the whole group from position 0.
    const std::size_t de = fimCargas == std::string::npos ? 0 : fimCargas + 15;
    const std::size_t a = g.find("<qtdRat>", de);
    if (a == std::string::npos) return 0;
    const std::size_t b = g.find("</qtdRat>", a + 8);
    if (b == std::string::npos) return 0;
    // Text that is not a number falls back to 0. The rounding then works on the scaled value:
    // 12.34567 becomes 123456.7, rounds to 123457 and is returned as 12.3457.
    double d = TextoParaNumero(g.substr(a + 8, b - a - 8), 0);
    // Four decimals, ties to even.
    double r = std::nearbyint(d * 10000.0) / 10000.0;
    // A value so large that scaling it overflows gives infinity, which is turned into 0 here so
    // that it never reaches the model.
    return std::isfinite(r) ? r : 0;
}

// Used for cargo units inside a transport unit and for those hanging directly on a document;
// LerUnidades decides which list receives the item.
void LerUnidCarga(TCampos& c, const std::string& g, TinfUnidCargaCollectionItem& u)
{
    c.Em(g);
    u.tpUnidCarga = Conv(StrToTpUnidCarga, c.Str("tpUnidCarga"));
    u.idUnidCarga = c.Str("idUnidCarga");
    // No further units are read below a cargo unit, so a plain read is enough here, without the
    // search that QtdRatUnidTransp makes.
    u.qtdRat = c.Dbl("qtdRat");
    LerLacres(c, g, "lacUnidCarga", u.lacUnidCarga);
}

// Turns the numeric cUnid into the enum by its ordinal, so the order of TUnidMed's values is part
// of the file format, and uMMBTU must stay the last one accepted. A code outside the range, such
// as -1, raises an exception and ends the whole reading.
TUnidMed UnidMedDeCodigo(int codigo)
{
    if (codigo < 0 || codigo > static_cast<int>(TUnidMed::uMMBTU))
        throw EFiscDFeException("Código de unidade de medida inválido: " + std::to_string(codigo));
    return static_cast<TUnidMed>(codigo);
}

} // namespace

// Returns true whenever it returns; failures come out as exceptions. The model is filled in place,
// so an exception halfway leaves it partly filled. No list or field of an earlier document is
// cleared here as a whole, so a model used before can keep old values in groups the new text
// lacks.
bool TCTeR::LerXml()
{
    TCTe& cte = *FCTe;
    TCampos c(Leitor);
    const std::string& texto = Leitor.Arquivo;
    // Assigned on each reading: when GuardarElementosLidos is off, the null pointer drops what an
    // earlier reading had kept.
    cte.ElementosLidos = GuardarElementosLidos ? TElementosLidos::Ler(texto, {"infCte", "infCTeSupl"}) : nullptr;

    c.Em(Extrai(texto, "infCte"));
    cte.infCTe.Id = c.Atributo("Id", "infCte");
    // This refuses an Id without a single digit. The length of the key and its check digit are not
    // examined here.
    if (OnlyNumber(cte.infCTe.Id).empty()) throw EFiscDFeException("Não encontrei o atributo: Id");
    // The -1 is the fallback for a missing or unreadable number, and the next line takes it as the
    // sign that versao is not there.
    cte.infCTe.versao = TextoParaNumero(c.Atributo("versao", "infCte"), -1);
    if (cte.infCTe.versao == -1) throw EFiscDFeException("Não encontrei o atributo: versao");
    bool ok = false;
    VersaoDF = DblToVersaoCTe(ok, cte.infCTe.versao);
    // A versao that DblToVersaoCTe does not know is not refused: the document is read by the rules
    // of layout 2.00, which decides for instance whether LerIde reads forPag and which tag
    // LerOutrosGrupos expects for the complemented key.
    if (!ok) VersaoDF = TVersaoCTe::ve200;

    if (auto g = Extrai(texto, "ide"); !g.empty()) LerIde(g);
    if (auto g = Extrai(texto, "compl"); !g.empty()) LerCompl(g);
    if (auto g = Extrai(texto, "emit"); !g.empty()) LerEmit(g);
    // The parties, the GTV-e groups and the service values are called without a group, since these
    // readers cut what they need from the whole text themselves.
    LerPartes();
    LerGTVe();
    LerValores();
    if (auto g = Extrai(texto, "imp"); !g.empty()) LerImp(g);
    if (auto g = Extrai(texto, "infCTeNorm"); !g.empty()) LerInfCTeNorm(g);
    LerOutrosGrupos();
    LerAssinatura();

    if (auto g = Extrai(texto, "infCTeSupl"); !g.empty()) {
        std::string qr = c.Em(g).Str("qrCodCTe");
        // The QR code's text can come wrapped in a CDATA section. Both marks are removed so that
        // the model holds the bare address text; without the marks the replacements change
        // nothing.
        qr = SubstituirTodos(qr, "<![CDATA[", "");
        cte.infCTeSupl.qrCodCTe = SubstituirTodos(qr, "]]>", "");
    }
    LerProtocolo();
    return true;
}

// Reads the identification group. Several fields depend on the layout, so VersaoDF must already be
// set when this runs.
void TCTeR::LerIde(const std::string& g)
{
    TIde& ide = FCTe->ide;
    TCampos c(Leitor);
    c.Em(g);
    ide.cUF = c.Int("cUF");
    // Held as a number, so leading zeros are not kept: 00001234 is stored as 1234, and whoever
    // needs the fixed width has to pad it again.
    ide.cCT = TextoParaInteiro(c.Str("cCT"));
    ide.CFOP = TextoParaInteiro(c.Str("CFOP"));
    ide.natOp = c.Str("natOp");
    // forPag is read for layout 2.00 alone and only when it has a value. forPagInformado records
    // that it was there, since the enum's value by itself can't tell a code that was read from a
    // default.
    if (VersaoDF == TVersaoCTe::ve200 && !c.Str("forPag").empty()) {
        ide.forPag = Conv(StrToFormaPagamento, c.Str("forPag"));
        ide.forPagInformado = true;
    }
    ide.modelo = TextoParaInteiro(c.Str("mod"));
    ide.serie = c.Int("serie");
    ide.nCT = c.Int("nCT");
    ide.dhEmi = c.DatHorFuso("dhEmi");
    ide.tpImp = Conv(StrToTpImp, c.Str("tpImp"));
    ide.tpEmis = Conv(StrToTpEmis, c.Str("tpEmis"));
    ide.cDV = c.Int("cDV");
    ide.tpAmb = Conv(StrToTpAmb, c.Str("tpAmb"));
    ide.tpCTe = Conv(StrToTipoCTe, c.Str("tpCTe"));
    ide.procEmi = Conv(StrToprocEmi, c.Str("procEmi"));
    ide.verProc = c.Str("verProc");
    // Anything but the text 1, an absent element included, means tiNao. In layouts where v300() is
    // false the field is left alone.
    if (v300()) ide.indGlobalizado = c.Str("indGlobalizado") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
    ide.refCTe = c.Str("refCTE");
    ide.cMunEnv = c.Int("cMunEnv");
    ide.xMunEnv = c.Str("xMunEnv");
    ide.UFEnv = c.Str("UFEnv");
    ide.modal = Conv(StrToTpModal, c.Str("modal"));
    ide.tpServ = Conv(StrToTipoServico, c.Str("tpServ"));
    ide.cMunIni = c.Int("cMunIni");
    ide.xMunIni = c.Str("xMunIni");
    ide.UFIni = c.Str("UFIni");
    ide.cMunFim = c.Int("cMunFim");
    ide.xMunFim = c.Str("xMunFim");
    ide.UFFim = c.Str("UFFim");
    ide.retira = Conv(StrToRetira, c.Str("retira"));
    ide.xDetRetira = c.Str("xDetRetira");
    ide.dhCont = c.DatHorFuso("dhCont");
    ide.xJust = c.Str("xJust");
    if (v300()) ide.indIEToma = Conv(StrToindIEDest, c.Str("indIEToma"));
    ide.dhSaidaOrig = c.DatHorFuso("dhSaidaOrig");
    ide.dhChegadaDest = c.DatHorFuso("dhChegadaDest");

    ide.infPercurso.Clear();
    for (const auto& p : Ocorrencias(g, "infPercurso")) ide.infPercurso.New().UFPer = c.Em(p).Str("UFPer");

    // The taker's code stands under different group names. They are tried in this order and the
    // first one present wins. The bare toma comes last because the more specific groups contain an
    // element of that same name.
    for (const char* tag : {"toma03", "toma3", "toma"}) {
        std::string t = Extrai(g, tag);
        if (t.empty()) continue;
        ide.toma03.Toma = Conv(StrToTomador, c.Em(t).Str("toma"));
        break;
    }

    std::string t4 = Extrai(g, "toma4");
    // tomaTerceiro is a second name for the same group and is looked for only when toma4 is
    // missing; both end up in ide.toma4.
    if (t4.empty()) t4 = Extrai(g, "tomaTerceiro");
    if (!t4.empty()) {
        TToma4& t = ide.toma4;
        c.Em(t4);
        t.toma = Conv(StrToTomador, c.Str("toma"));
        // The code is copied so that toma03.Toma tells who the taker is whichever group the
        // document used. This overrides what the loop above may have found.
        ide.toma03.Toma = t.toma;
        LerParte(c, t4, t, "enderToma", t.enderToma);
    }
}

// Reads the complementary data. The fields of compl itself are taken first, as c then moves
// through the flow, the delivery groups and the observations.
void TCTeR::LerCompl(const std::string& g)
{
    TCompl& cp = FCTe->compl_;
    TCampos c(Leitor);
    c.Em(g);
    cp.xCaracAd = c.Str("xCaracAd");
    cp.xCaracSer = c.Str("xCaracSer");
    cp.xEmi = c.Str("xEmi");
    cp.origCalc = c.Str("origCalc");
    cp.destCalc = c.Str("destCalc");
    cp.xObs = c.Str("xObs");

    if (auto f = Extrai(g, "fluxo"); !f.empty()) {
        c.Em(f);
        cp.fluxo.xOrig = c.Str("xOrig");
        cp.fluxo.xDest = c.Str("xDest");
        cp.fluxo.xRota = c.Str("xRota");
        cp.fluxo.pass.Clear();
        for (const auto& p : Ocorrencias(f, "pass")) cp.fluxo.pass.New().xPass = c.Em(p).Str("xPass");
    }

    TEntrega& e = cp.Entrega;
    // Both kinds are reset before looking for Entrega, so a document without it, or with only a
    // date or only a time, does not keep the kind of an earlier reading.
    e.TipoData = TcteTipoDataPeriodo::tdNaoInformado;
    e.TipoHora = TcteTipoHorarioIntervalo::thNaoInformado;
    if (auto en = Extrai(g, "Entrega"); !en.empty()) {
        // The date kind is not an element of its own: it follows from which of semData, comData
        // and noPeriodo is present. They are tested one after another without else, so if several
        // were there the last one tested would set TipoData. Example: a noPeriodo group gives
        // tdNoPeriodo with dIni and dFim filled.
        if (auto s = Extrai(en, "semData"); !s.empty()) {
            e.TipoData = TcteTipoDataPeriodo::tdSemData;
            e.semData.tpPer = Conv(StrToTipoDataPeriodo, c.Em(s).Str("tpPer"));
        }
        if (auto s = Extrai(en, "comData"); !s.empty()) {
            e.TipoData = TcteTipoDataPeriodo::tdNaData;
            c.Em(s);
            e.comData.tpPer = Conv(StrToTipoDataPeriodo, c.Str("tpPer"));
            e.comData.dProg = c.Dat("dProg");
        }
        if (auto s = Extrai(en, "noPeriodo"); !s.empty()) {
            e.TipoData = TcteTipoDataPeriodo::tdNoPeriodo;
            c.Em(s);
            e.noPeriodo.tpPer = Conv(StrToTipoDataPeriodo, c.Str("tpPer"));
            e.noPeriodo.dIni = c.Dat("dIni");
            e.noPeriodo.dFim = c.Dat("dFim");
        }
        // The time kind is derived the same way from semHora, comHora and noInter, independently
        // of the date kind, so a programmed date can go with no fixed time.
        if (auto s = Extrai(en, "semHora"); !s.empty()) {
            e.TipoHora = TcteTipoHorarioIntervalo::thSemHorario;
            e.semHora.tpHor = Conv(StrToTipoHorarioIntervalo, c.Em(s).Str("tpHor"));
        }
        if (auto s = Extrai(en, "comHora"); !s.empty()) {
            e.TipoHora = TcteTipoHorarioIntervalo::thNoHorario;
            c.Em(s);
            e.comHora.tpHor = Conv(StrToTipoHorarioIntervalo, c.Str("tpHor"));
            e.comHora.hProg = TextoParaHora(c.Str("hProg"));
        }
        if (auto s = Extrai(en, "noInter"); !s.empty()) {
            e.TipoHora = TcteTipoHorarioIntervalo::thNoIntervalo;
            c.Em(s);
            e.noInter.tpHor = Conv(StrToTipoHorarioIntervalo, c.Str("tpHor"));
            e.noInter.hIni = TextoParaHora(c.Str("hIni"));
            e.noInter.hFim = TextoParaHora(c.Str("hFim"));
        }
    }

    // ObsCont and ObsFisco have the same shape, so one lambda reads both: the field name is an
    // attribute of the group's tag and the text is a child element. Each list is cleared even when
    // the group is absent.
    auto lerObs = [&](std::string_view tag, TObsContCollection& lista) {
        lista.Clear();
        for (const auto& o : Ocorrencias(g, tag)) {
            auto& item = lista.New();
            c.Em(o);
            item.xCampo = c.Atributo("xCampo");
            item.xTexto = c.Str("xTexto");
        }
    };
    lerObs("ObsCont", cp.ObsCont);
    lerObs("ObsFisco", cp.ObsFisco);
}

// Reads the issuer. Its address has a phone but no country, so it goes through LerEnderEmit.
void TCTeR::LerEmit(const std::string& g)
{
    TEmit& e = FCTe->emit;
    TCampos c(Leitor);
    c.Em(g);
    e.CNPJ = c.Str("CNPJ");
    e.IE = c.Str("IE");
    e.IEST = c.Str("IEST");
    e.xNome = c.Str("xNome");
    e.xFant = c.Str("xFant");
    e.CRT = Conv(StrToCRT, c.Str("CRT"));
    if (auto en = Extrai(g, "enderEmit"); !en.empty()) LerEnderEmit(c, en, e.enderEmit, true);
}

// Each party is cut from the whole document and handled by LerParte. A party that is missing
// leaves its part of the model untouched.
void TCTeR::LerPartes()
{
    TCTe& cte = *FCTe;
    TCampos c(Leitor);
    const std::string& texto = Leitor.Arquivo;

    if (v300()) {
        // This taker is a party of its own in cte.toma, separate from ide.toma4, which LerIde
        // fills from the identification group.
        if (auto g = Extrai(texto, "toma"); !g.empty()) LerParte(c, g, cte.toma, "enderToma", cte.toma.enderToma);
    }
    if (auto g = Extrai(texto, "rem"); !g.empty()) {
        // locColeta lies inside rem, so it is named as the stop for the sender's name and then cut
        // from the sender's text. The recipient and locEnt follow the same pattern below.
        LerParte(c, g, cte.rem, "enderReme", cte.rem.enderReme, "locColeta");
        if (auto l = Extrai(g, "locColeta"); !l.empty()) LerLocal(c, l, cte.rem.locColeta);
    }
    if (auto g = Extrai(texto, "exped"); !g.empty()) LerParte(c, g, cte.exped, "enderExped", cte.exped.enderExped);
    if (auto g = Extrai(texto, "receb"); !g.empty()) LerParte(c, g, cte.receb, "enderReceb", cte.receb.enderReceb);
    if (auto g = Extrai(texto, "dest"); !g.empty()) {
        LerParte(c, g, cte.dest, "enderDest", cte.dest.enderDest, "locEnt");
        if (auto l = Extrai(g, "locEnt"); !l.empty()) LerLocal(c, l, cte.dest.locEnt);
    }
}

// Called for each document whatever its model. The origem, destino and detGTV groups are what
// decides: where they are absent nothing is changed.
void TCTeR::LerGTVe()
{
    TCTe& cte = *FCTe;
    TCampos c(Leitor);
    const std::string& texto = Leitor.Arquivo;
    if (auto g = Extrai(texto, "origem"); !g.empty()) LerEnderEmit(c, g, cte.origem, false);
    if (auto g = Extrai(texto, "destino"); !g.empty()) LerEnderEmit(c, g, cte.destino, false);
    if (auto g = Extrai(texto, "detGTV"); !g.empty()) {
        // qCarga is read before the loops, which move c to the kinds of valuables and then to the
        // vehicles.
        cte.detGTV.qCarga = c.Em(g).Dbl("qCarga", TdfeTipoCampo::tcDe4);
        cte.detGTV.infEspecie.Clear();
        for (const auto& e : Ocorrencias(g, "infEspecie")) {
            auto& item = cte.detGTV.infEspecie.New();
            c.Em(e);
            item.tpEspecie = Conv(StrToEspecie, c.Str("tpEspecie"));
            item.vEspecie = c.Dbl("vEspecie");
            item.tpNumerario = Conv(StrTotpNumerario, c.Str("tpNumerario"));
            item.xMoedaEstr = c.Str("xMoedaEstr");
        }
        cte.detGTV.infVeiculo.Clear();
        for (const auto& v : Ocorrencias(g, "infVeiculo")) {
            auto& item = cte.detGTV.infVeiculo.New();
            c.Em(v);
            item.placa = c.Str("placa");
            item.UF = c.Str("UF");
            item.RNTRC = c.Str("RNTRC");
        }
    }
}

// Reads the totals of the service and the components that make them up. The sum of the components
// is not compared with vTPrest.
void TCTeR::LerValores()
{
    TCTe& cte = *FCTe;
    TCampos c(Leitor);
    auto g = Extrai(Leitor.Arquivo, "vPrest");
    if (g.empty()) return;
    c.Em(g);
    cte.vPrest.vTPrest = c.Cur("vTPrest");
    cte.vPrest.vRec = c.Cur("vRec");
    cte.vPrest.Comp.Clear();
    // The components are sought inside vPrest and not in the whole text, since the infGTVe groups
    // read by LerInfCTeNorm also contain elements named Comp, with other fields.
    for (const auto& p : Ocorrencias(g, "Comp")) {
        auto& item = cte.vPrest.Comp.New();
        c.Em(p);
        item.xNome = c.Str("xNome");
        item.vComp = c.Cur("vComp");
    }
}

// Reads the taxes. SituTrib tells later code which of the ICMS subgroups was filled, so each
// branch sets it together with that subgroup's values.
void TCTeR::LerImp(const std::string& g)
{
    TImp& imp = FCTe->imp;
    TCampos c(Leitor);
    c.Em(g);
    imp.vTotTrib = c.Cur("vTotTrib");
    imp.infAdFisco = c.Str("infAdFisco");

    if (auto icms = Extrai(g, "ICMS"); !icms.empty()) {
        TICMS& s = imp.ICMS;
        // This has a side effect the branches below rely on: it moves c to the given group. The
        // reads that follow a matching CST therefore need no Em of their own, and taking the
        // lambda out of a condition would leave them reading the previous group.
        auto cst = [&](const std::string& grupo) { return c.Em(grupo).Str("CST"); };
        // The group counts only if its CST agrees with its name: an ICMS00 group carrying CST 20
        // is skipped and SituTrib stays as it was. The empty test comes first, so c is not moved
        // for an absent group.
        if (auto x = Extrai(icms, "ICMS00"); !x.empty() && cst(x) == "00") {
            s.SituTrib = TdfeCSTIcms::cst00;
            s.ICMS00.CST = Conv(StrToCSTICMS, c.Str("CST"));
            s.ICMS00.vBC = c.Cur("vBC");
            s.ICMS00.pICMS = c.Cur("pICMS");
            s.ICMS00.vICMS = c.Cur("vICMS");
        }
        if (auto x = Extrai(icms, "ICMS20"); !x.empty() && cst(x) == "20") {
            s.SituTrib = TdfeCSTIcms::cst20;
            s.ICMS20.CST = Conv(StrToCSTICMS, c.Str("CST"));
            s.ICMS20.pRedBC = c.Cur("pRedBC");
            s.ICMS20.vBC = c.Cur("vBC");
            s.ICMS20.pICMS = c.Cur("pICMS");
            s.ICMS20.vICMS = c.Cur("vICMS");
        }
        // One group serves three codes, so the CST and not the group name picks SituTrib: 41 gives
        // cst41. A code other than 40, 41 or 51 sets nothing.
        if (auto x = Extrai(icms, "ICMS45"); !x.empty()) {
            const std::string v = cst(x);
            if (v == "40" || v == "41" || v == "51") {
                s.SituTrib = v == "40" ? TdfeCSTIcms::cst40 : v == "41" ? TdfeCSTIcms::cst41 : TdfeCSTIcms::cst51;
                s.ICMS45.CST = Conv(StrToCSTICMS, v);
            }
        }
        if (auto x = Extrai(icms, "ICMS60"); !x.empty() && cst(x) == "60") {
            s.SituTrib = TdfeCSTIcms::cst60;
            s.ICMS60.CST = Conv(StrToCSTICMS, c.Str("CST"));
            s.ICMS60.vBCSTRet = c.Cur("vBCSTRet");
            s.ICMS60.vICMSSTRet = c.Cur("vICMSSTRet");
            s.ICMS60.pICMSSTRet = c.Cur("pICMSSTRet");
            s.ICMS60.vCred = c.Cur("vCred");
        }
        if (auto x = Extrai(icms, "ICMS90"); !x.empty() && cst(x) == "90") {
            s.SituTrib = TdfeCSTIcms::cst90;
            s.ICMS90.CST = Conv(StrToCSTICMS, c.Str("CST"));
            s.ICMS90.pRedBC = c.Cur("pRedBC");
            s.ICMS90.vBC = c.Cur("vBC");
            s.ICMS90.pICMS = c.Cur("pICMS");
            s.ICMS90.vICMS = c.Cur("vICMS");
            s.ICMS90.vCred = c.Cur("vCred");
        }
        // The CST here is 90, the same as in ICMS90, so the group's name is what separates the
        // two. SituTrib gets cstICMSOutraUF while the CST field still holds the converted 90.
        if (auto x = Extrai(icms, "ICMSOutraUF"); !x.empty() && cst(x) == "90") {
            s.SituTrib = TdfeCSTIcms::cstICMSOutraUF;
            s.ICMSOutraUF.CST = Conv(StrToCSTICMS, c.Str("CST"));
            s.ICMSOutraUF.pRedBCOutraUF = c.Cur("pRedBCOutraUF");
            s.ICMSOutraUF.vBCOutraUF = c.Cur("vBCOutraUF");
            s.ICMSOutraUF.pICMSOutraUF = c.Cur("pICMSOutraUF");
            s.ICMSOutraUF.vICMSOutraUF = c.Cur("vICMSOutraUF");
        }
        // There is no CST to match here: the group's presence alone decides. As this test is the
        // last one, it also overrides a SituTrib set by a branch above.
        if (auto x = Extrai(icms, "ICMSSN"); !x.empty()) {
            s.SituTrib = TdfeCSTIcms::cstICMSSN;
            c.Em(x);
            if (v300()) s.ICMSSN.CST = Conv(StrToCSTICMS, c.Str("CST"));
            s.ICMSSN.indSN = c.Int("indSN");
        }
    }

    // This group and infTribFed are cut from imp itself, beside ICMS and not within it, so they
    // are read even when there is no ICMS group.
    if (auto x = Extrai(g, "ICMSUFFim"); !x.empty()) {
        TICMSUFFim& u = imp.ICMSUFFim;
        c.Em(x);
        u.vBCUFFim = c.Cur("vBCUFFim");
        u.pFCPUFFim = c.Cur("pFCPUFFim");
        u.pICMSUFFim = c.Cur("pICMSUFFim");
        u.pICMSInter = c.Cur("pICMSInter");
        u.pICMSInterPart = c.Cur("pICMSInterPart");
        u.vFCPUFFim = c.Cur("vFCPUFFim");
        u.vICMSUFFim = c.Cur("vICMSUFFim");
        u.vICMSUFIni = c.Cur("vICMSUFIni");
    }
    if (auto x = Extrai(g, "infTribFed"); !x.empty()) {
        TinfTribFed& f = imp.infTribFed;
        c.Em(x);
        f.vPIS = c.Cur("vPIS");
        f.vCOFINS = c.Cur("vCOFINS");
        f.vIR = c.Cur("vIR");
        f.vINSS = c.Cur("vINSS");
        f.vCSLL = c.Cur("vCSLL");
    }
}

// Fills the units of one document, paper invoice, NF-e or other. Cargo units end up either inside
// their transport unit or directly in cargas, never in both.
void TCTeR::LerUnidades(const std::string& doc, TinfUnidTranspNFCollection& transps,
                        TinfUnidCargaCollection& cargas)
{
    TCampos c(Leitor);
    auto unidTransp = Ocorrencias(doc, "infUnidTransp");
    transps.Clear();
    for (const auto& t : unidTransp) {
        auto& item = transps.New();
        c.Em(t);
        item.tpUnidTransp = Conv(StrToTpUnidTransp, c.Str("tpUnidTransp"));
        item.idUnidTransp = c.Str("idUnidTransp");
        // Takes the group's text and not c, because a plain read of qtdRat could return the value
        // of a cargo unit nested in this one.
        item.qtdRat = QtdRatUnidTransp(t);
        LerLacres(c, t, "lacUnidTransp", item.lacUnidTransp);
        item.infUnidCarga.Clear();
        for (const auto& u : Ocorrencias(t, "infUnidCarga")) LerUnidCarga(c, u, item.infUnidCarga.New());
    }
    // Ocorrencias also finds nested groups. With one transport unit holding two cargo units, this
    // search would list those two again as belonging directly to the document, so it runs only
    // when there are no transport units.
    if (unidTransp.empty()) {
        cargas.Clear();
        for (const auto& u : Ocorrencias(doc, "infUnidCarga")) LerUnidCarga(c, u, cargas.New());
    }
}

// Reads the contents of a normal CT-e: the service, cargo and documents here, and the larger
// groups through readers of their own. All of them get the text of infCTeNorm, so equal names
// elsewhere in the document are not picked up.
void TCTeR::LerInfCTeNorm(const std::string& g)
{
    TInfCTeNorm& n = FCTe->infCTeNorm;
    TCampos c(Leitor);
    n.refCTeCanc = c.Em(g).Str("refCTeCanc");

    if (auto x = Extrai(g, "infServico"); !x.empty()) {
        c.Em(x);
        n.infServico.xDescServ = c.Str("xDescServ");
        n.infServico.qCarga = c.Cur("qCarga", TdfeTipoCampo::tcDe4);
    }
    n.infDocRef.Clear();
    for (const auto& r : Ocorrencias(g, "infDocRef")) {
        auto& item = n.infDocRef.New();
        c.Em(r);
        item.nDoc = c.Esp("nDoc");
        item.serie = c.Str("serie");
        item.subserie = c.Str("subserie");
        item.dEmi = c.Dat("dEmi");
        item.vDoc = c.Cur("vDoc");
        item.chBPe = c.Str("chBPe");
    }
    if (auto x = Extrai(g, "infCarga"); !x.empty()) {
        TInfCarga& ic = n.infCarga;
        c.Em(x);
        ic.vCarga = c.Cur("vCarga");
        ic.proPred = c.Str("proPred");
        ic.xOutCat = c.Str("xOutCat");
        ic.vCargaAverb = c.Cur("vCargaAverb");
        ic.infQ.Clear();
        for (const auto& q : Ocorrencias(x, "infQ")) {
            auto& item = ic.infQ.New();
            c.Em(q);
            // The text is made a number before the range check: 01 becomes 1 and is then used as
            // the ordinal of TUnidMed. An invalid code raises an exception here.
            item.cUnid = UnidMedDeCodigo(TextoParaInteiro(c.Str("cUnid")));
            item.tpMed = c.Str("tpMed");
            item.qCarga = c.Cur("qCarga", TdfeTipoCampo::tcDe4);
        }
    }
    // The documents of a large CT-e are many: their group is read where it
    // lies, each document as it is cut out.
    if (auto x = ExtraiVista(g, "infDoc"); !x.empty()) {
        // x refers to text inside g and is not a copy, so g has to stay alive and unchanged until
        // the last of the three loops is done.
        TInfDoc& d = n.infDoc;
        d.infNF.Clear();
        // Each document arrives as a string of its own, valid for that call, and its values are
        // copied into the new item. The units come last, after the document's own fields have been
        // read.
        ParaCadaOcorrencia(x, "infNF", [&](const std::string& nf) {
            auto& item = d.infNF.New();
            c.Em(nf);
            item.nRoma = c.Str("nRoma");
            item.nPed = c.Str("nPed");
            item.modelo = Conv(StrToModeloNF, c.Str("mod"));
            item.serie = c.Str("serie");
            item.nDoc = c.Esp("nDoc");
            item.dEmi = c.Dat("dEmi");
            item.vBC = c.Cur("vBC");
            item.vICMS = c.Cur("vICMS");
            item.vBCST = c.Cur("vBCST");
            item.vST = c.Cur("vST");
            item.vProd = c.Cur("vProd");
            item.vNF = c.Cur("vNF");
            item.nCFOP = c.Int("nCFOP");
            item.nPeso = c.Cur("nPeso", TdfeTipoCampo::tcDe3);
            item.PIN = c.Str("PIN");
            item.dPrev = c.Dat("dPrev");
            LerUnidades(nf, item.infUnidTransp, item.infUnidCarga);
        });
        // The three lists are cleared one by one just before they are filled, and only when infDoc
        // exists; without it the lists from an earlier reading remain.
        d.infNFe.Clear();
        ParaCadaOcorrencia(x, "infNFe", [&](const std::string& nfe) {
            auto& item = d.infNFe.New();
            c.Em(nfe);
            item.chave = c.Str("chave");
            item.PIN = c.Str("PIN");
            item.dPrev = c.Dat("dPrev");
            LerUnidades(nfe, item.infUnidTransp, item.infUnidCarga);
        });
        d.infOutros.Clear();
        ParaCadaOcorrencia(x, "infOutros", [&](const std::string& o) {
            auto& item = d.infOutros.New();
            c.Em(o);
            item.tpDoc = Conv(StrToTipoDocumento, c.Str("tpDoc"));
            item.descOutros = c.Str("descOutros");
            item.nDoc = c.Str("nDoc");
            item.dEmi = c.Dat("dEmi");
            item.vDocFisc = c.Cur("vDocFisc");
            item.dPrev = c.Dat("dPrev");
            LerUnidades(o, item.infUnidTransp, item.infUnidCarga);
        });
    }
    LerDocAnt(g);

    n.seg.Clear();
    for (const auto& s : Ocorrencias(g, "seg")) {
        auto& item = n.seg.New();
        c.Em(s);
        item.respSeg = Conv(StrToRspSeg, c.Str("respSeg"));
        item.xSeg = c.Str("xSeg");
        item.nApol = c.Str("nApol");
        item.nAver = c.Str("nAver");
        item.vCarga = c.Cur("vCarga");
    }
    // The readers of the modals are called one after another without consulting ide.modal. Each
    // looks for its own group and returns at once if it is missing, so the group in the text
    // decides which modal is filled.
    LerRodo(g);
    LerRodoOS(g);
    LerAereo(g);
    LerAquav(g);
    LerFerrov(g);
    if (auto x = Extrai(g, "duto"); !x.empty()) {
        c.Em(x);
        n.duto.vTar = c.Cur("vTar", TdfeTipoCampo::tcDe6);
        n.duto.dIni = c.Dat("dIni");
        n.duto.dFim = c.Dat("dFim");
    }
    if (auto x = Extrai(g, "multimodal"); !x.empty()) {
        TMultimodal& m = n.multimodal;
        c.Em(x);
        m.COTM = c.Str("COTM");
        m.indNegociavel = Conv(StrToindNegociavel, c.Str("indNegociavel"));
        m.xSeg = c.Str("xSeg");
        m.CNPJ = c.Str("CNPJ");
        m.nApol = c.Str("nApol");
        m.nAver = c.Str("nAver");
    }
    n.peri.Clear();
    for (const auto& p : Ocorrencias(g, "peri")) {
        auto& item = n.peri.New();
        c.Em(p);
        item.nONU = c.Str("nONU");
        item.xNomeAE = c.Str("xNomeAE");
        item.xClaRisco = c.Str("xClaRisco");
        item.grEmb = c.Str("grEmb");
        item.qTotProd = c.Str("qTotProd");
        item.qVolTipo = c.Str("qVolTipo");
        item.pontoFulgor = c.Str("pontoFulgor");
        item.qTotEmb = c.Str("qTotEmb");
        item.uniAP = Conv(StrToUniMed, c.Str("uniAP"));
    }
    n.veicNovos.Clear();
    for (const auto& v : Ocorrencias(g, "veicNovos")) {
        auto& item = n.veicNovos.New();
        c.Em(v);
        item.chassi = c.Str("chassi");
        item.cCor = c.Str("cCor");
        item.xCor = c.Str("xCor");
        item.cMod = c.Str("cMod");
        item.vUnit = c.Cur("vUnit");
        item.vFrete = c.Cur("vFrete");
    }
    LerCobr(g);
    n.infGTVe.Clear();
    for (const auto& x : Ocorrencias(g, "infGTVe")) {
        auto& item = n.infGTVe.New();
        item.chCTe = c.Em(x).Str("chCTe");
        // These components belong to one GTV-e and are cut from its group x. They carry a type
        // code and a description, unlike the name and value pairs of vPrest. The item is new, so
        // its list needs no Clear.
        for (const auto& cp : Ocorrencias(x, "Comp")) {
            auto& comp = item.Comp.New();
            c.Em(cp);
            comp.tpComp = Conv(StrTotpComp, c.Str("tpComp"));
            comp.vComp = c.Cur("vComp");
            comp.xComp = c.Str("xComp");
        }
    }
    LerInfCteSub(g);
    if (auto x = Extrai(g, "infGlobalizado"); !x.empty()) n.infGlobalizado.xObs = c.Em(x).Str("xObs");
    if (auto x = Extrai(g, "infServVinc"); !x.empty()) {
        n.infServVinc.infCTeMultimodal.Clear();
        for (const auto& m : Ocorrencias(x, "infCTeMultimodal"))
            n.infServVinc.infCTeMultimodal.New().chCTeMultimodal = c.Em(m).Str("chCTeMultimodal");
    }
}

// Reads the previous documents on three levels: the issuer, its idDocAnt groups, and in each of
// them the paper and the electronic documents. Only the outer list is cleared, since the inner
// ones belong to items just created.
void TCTeR::LerDocAnt(const std::string& norm)
{
    auto g = Extrai(norm, "docAnt");
    if (g.empty()) return;
    TCampos c(Leitor);
    auto& lista = FCTe->infCTeNorm.docAnt.emiDocAnt;
    lista.Clear();
    for (const auto& e : Ocorrencias(g, "emiDocAnt")) {
        auto& emi = lista.New();
        c.Em(e);
        emi.CNPJCPF = c.CNPJCPF();
        emi.IE = c.Str("IE");
        emi.UF = c.Str("UF");
        emi.xNome = c.Str("xNome");
        for (const auto& id : Ocorrencias(e, "idDocAnt")) {
            auto& doc = emi.idDocAnt.New();
            for (const auto& p : Ocorrencias(id, "idDocAntPap")) {
                auto& pap = doc.idDocAntPap.New();
                c.Em(p);
                pap.tpDoc = Conv(StrToTipoDocumentoAnterior, c.Str("tpDoc"));
                pap.serie = c.Str("serie");
                pap.subser = c.Str("subser");
                pap.nDoc = c.Str("nDoc");
                pap.dEmi = c.Dat("dEmi");
            }
            for (const auto& el : Ocorrencias(id, "idDocAntEle")) {
                auto& ele = doc.idDocAntEle.New();
                c.Em(el);
                // The key's element has another name depending on the layout and is kept in a
                // separate field for each, so code that uses the key has to look at the field of
                // the document's layout.
                if (v300()) ele.chCTe = c.Str("chCTe");
                else ele.chave = c.Str("chave");
            }
        }
    }
}

// Reads the road modal. The group's own fields come first, then each list is cleared and filled; a
// document without rodo changes none of them.
void TCTeR::LerRodo(const std::string& norm)
{
    auto g = Extrai(norm, "rodo");
    if (g.empty()) return;
    TRodo& r = FCTe->infCTeNorm.rodo;
    TCampos c(Leitor);
    c.Em(g);
    r.RNTRC = c.Str("RNTRC");
    r.dPrev = c.Dat("dPrev");
    r.lota = Conv(StrToLotacao, c.Str("lota"));
    r.CIOT = c.Str("CIOT");

    r.occ.Clear();
    for (const auto& o : Ocorrencias(g, "occ")) {
        auto& item = r.occ.New();
        c.Em(o);
        item.serie = c.Str("serie");
        item.nOcc = c.Int("nOcc");
        item.dEmi = c.Dat("dEmi");
        // The collection order's issuer is optional and lies inside the order, so it is cut from
        // o. The order's series, number and date are already read when c moves on to it.
        if (auto e = Extrai(o, "emiOcc"); !e.empty()) {
            c.Em(e);
            item.emiOcc.CNPJ = c.Str("CNPJ");
            item.emiOcc.cInt = c.Str("cInt");
            item.emiOcc.IE = c.Str("IE");
            item.emiOcc.UF = c.Str("UF");
            item.emiOcc.fone = c.Str("fone");
        }
    }
    r.valePed.Clear();
    for (const auto& v : Ocorrencias(g, "valePed")) {
        auto& item = r.valePed.New();
        c.Em(v);
        item.CNPJForn = c.Str("CNPJForn");
        item.nCompra = c.Str("nCompra");
        item.CNPJPg = c.Str("CNPJPg");
        item.vValePed = c.Cur("vValePed");
    }
    r.veic.Clear();
    for (const auto& v : Ocorrencias(g, "veic")) {
        auto& item = r.veic.New();
        c.Em(v);
        item.cInt = c.Str("cInt");
        item.RENAVAM = c.Str("RENAVAM");
        item.placa = c.Str("placa");
        item.tara = c.Int("tara");
        item.capKG = c.Int("capKG");
        item.capM3 = c.Int("capM3");
        // The tag tpProp occurs twice with different code tables: here it is the vehicle's
        // ownership, and inside prop below it is the kind of owner, converted by StrToTpProp. The
        // two conversions are not interchangeable.
        item.tpProp = Conv(StrToTipoPropriedade, c.Str("tpProp"));
        item.tpVeic = Conv(StrToTipoVeiculo, c.Str("tpVeic"));
        item.tpRod = Conv(StrToTpRod, c.Str("tpRod"));
        item.tpCar = Conv(StrToTpCar, c.Str("tpCar"));
        item.UF = c.Str("UF");
        if (auto p = Extrai(v, "prop"); !p.empty()) {
            c.Em(p);
            item.Prop.CNPJCPF = c.CNPJCPF();
            item.Prop.RNTRC = c.Str("RNTRC");
            item.Prop.xNome = c.Str("xNome");
            item.Prop.IE = c.Str("IE");
            item.Prop.UF = c.Str("UF");
            item.Prop.tpProp = Conv(StrToTpProp, c.Str("tpProp"));
        }
    }
    LerLacres(c, g, "lacRodo", r.lacRodo);
    r.moto.Clear();
    for (const auto& m : Ocorrencias(g, "moto")) {
        auto& item = r.moto.New();
        c.Em(m);
        item.xNome = c.Str("xNome");
        item.CPF = c.Str("CPF");
    }
}

// The CT-e OS form of the road modal: one vehicle instead of a list, without seals, drivers or
// collection orders.
void TCTeR::LerRodoOS(const std::string& norm)
{
    auto g = Extrai(norm, "rodoOS");
    if (g.empty()) return;
    TRodoOS& r = FCTe->infCTeNorm.rodoOS;
    TCampos c(Leitor);
    c.Em(g);
    r.TAF = c.Str("TAF");
    r.NroRegEstadual = c.Str("NroRegEstadual");
    if (auto v = Extrai(g, "veic"); !v.empty()) {
        c.Em(v);
        r.veic.placa = c.Str("placa");
        r.veic.RENAVAM = c.Str("RENAVAM");
        r.veic.UF = c.Str("UF");
        if (auto p = Extrai(v, "prop"); !p.empty()) {
            // The owner repeats the names TAF and NroRegEstadual of the company. The company's
            // pair was read from g before, and this pair is read from the owner's group, so the
            // two stay apart.
            TPropOS& pr = r.veic.prop;
            c.Em(p);
            pr.CNPJCPF = c.CNPJCPF();
            pr.TAF = c.Str("TAF");
            pr.NroRegEstadual = c.Str("NroRegEstadual");
            pr.xNome = c.Str("xNome");
            pr.IE = c.Str("IE");
            pr.UF = c.Str("UF");
            pr.tpProp = Conv(StrToTpProp, c.Str("tpProp"));
        }
    }
    if (auto f = Extrai(g, "infFretamento"); !f.empty()) {
        c.Em(f);
        r.infFretamento.tpFretamento = Conv(StrTotpFretamento, c.Str("tpFretamento"));
        r.infFretamento.dhViagem = c.DatHorFuso("dhViagem");
    }
}

// Reads the air modal: its own fields, then the tariff and the nature of the cargo, each of which
// may be missing by itself.
void TCTeR::LerAereo(const std::string& norm)
{
    auto g = Extrai(norm, "aereo");
    if (g.empty()) return;
    TAereo& a = FCTe->infCTeNorm.aereo;
    TCampos c(Leitor);
    c.Em(g);
    a.nMinu = c.Int("nMinu");
    a.nOCA = c.Str("nOCA");
    a.dPrevAereo = c.Dat("dPrevAereo");
    a.xLAgEmi = c.Str("xLAgEmi");
    a.IdT = c.Str("IdT");
    if (auto t = Extrai(g, "tarifa"); !t.empty()) {
        c.Em(t);
        a.tarifa.CL = c.Str("CL");
        a.tarifa.cTar = c.Str("cTar");
        a.tarifa.vTar = c.Cur("vTar");
    }
    if (auto nc = Extrai(g, "natCarga"); !nc.empty()) {
        c.Em(nc);
        a.natCarga.xDime = c.Str("xDime");
        a.natCarga.cIMP = c.Str("cIMP");
        a.natCarga.cinfManu.Clear();
        // The repeated element is the code itself, with no children, so the same name is used to
        // find the occurrences and then to read the value.
        for (const auto& m : Ocorrencias(nc, "cInfManu")) {
            c.Em(m);
            const std::string codigo = c.Str("cInfManu");
            // The handling codes have one table for layout 2.00 and another for the newer layouts,
            // so the same text may stand for different values and must go through the table of its
            // own layout.
            a.natCarga.cinfManu.New().nInfManu =
                v300() ? Conv(StrToTpInfManu, codigo) : Conv(StrToTpInfManuV2, codigo);
        }
    }
}

// Reads the water modal with its barges and containers. vPrest is a plain amount here, although
// the group that LerValores reads has the same name.
void TCTeR::LerAquav(const std::string& norm)
{
    auto g = Extrai(norm, "aquav");
    if (g.empty()) return;
    TAquav& a = FCTe->infCTeNorm.aquav;
    TCampos c(Leitor);
    c.Em(g);
    a.vPrest = c.Cur("vPrest");
    a.vAFRMM = c.Cur("vAFRMM");
    a.nBooking = c.Str("nBooking");
    a.nCtrl = c.Str("nCtrl");
    a.xNavio = c.Str("xNavio");
    a.nViag = c.Str("nViag");
    a.direc = Conv(StrToDirecao, c.Str("direc"));
    a.prtEmb = c.Str("prtEmb");
    a.prtTrans = c.Str("prtTrans");
    a.prtDest = c.Str("prtDest");
    a.tpNav = Conv(StrToTpNavegacao, c.Str("tpNav"));
    a.irin = c.Str("irin");
    a.balsa.Clear();
    for (const auto& b : Ocorrencias(g, "balsa")) a.balsa.New().xBalsa = c.Em(b).Str("xBalsa");
    a.detCont.Clear();
    for (const auto& d : Ocorrencias(g, "detCont")) {
        auto& item = a.detCont.New();
        item.nCont = c.Em(d).Str("nCont");
        LerLacres(c, d, "lacre", item.Lacre);
        // The documents of a container are short references, with a number or key and the
        // apportioned quantity. They go to the container's own lists, not to infCTeNorm.infDoc,
        // and carry no transport or cargo units.
        if (auto doc = Extrai(d, "infDoc"); !doc.empty()) {
            item.infDoc.infNF.Clear();
            for (const auto& nf : Ocorrencias(doc, "infNF")) {
                auto& x = item.infDoc.infNF.New();
                c.Em(nf);
                x.serie = c.Str("serie");
                x.nDoc = c.Str("nDoc");
                x.unidRat = c.Dbl("unidRat");
            }
            item.infDoc.infNFe.Clear();
            for (const auto& nfe : Ocorrencias(doc, "infNFe")) {
                auto& x = item.infDoc.infNFe.New();
                c.Em(nfe);
                x.chave = c.Str("chave");
                x.unidRat = c.Dbl("unidRat");
            }
        }
    }
}

// Reads the rail modal, whose layout changed: the freight and the railways involved lie inside
// trafMut in the newer form and directly in ferrov in the older one.
void TCTeR::LerFerrov(const std::string& norm)
{
    auto g = Extrai(norm, "ferrov");
    if (g.empty()) return;
    TFerrov& f = FCTe->infCTeNorm.ferrov;
    TCampos c(Leitor);
    c.Em(g);
    f.tpTraf = Conv(StrToTipoTrafego, c.Str("tpTraf"));
    f.fluxo = c.Str("fluxo");
    f.idTrem = c.Str("idTrem");

    // The parent is a parameter because the railways are found in trafMut or in ferrov depending
    // on the layout. The list is cleared on each call, so it holds the railways of the last parent
    // given.
    auto lerFerroEnv = [&](const std::string& pai) {
        f.ferroEnv.Clear();
        for (const auto& e : Ocorrencias(pai, "ferroEnv")) {
            auto& item = f.ferroEnv.New();
            c.Em(e);
            item.CNPJ = c.Str("CNPJ");
            item.cInt = c.Str("cInt");
            item.IE = c.Str("IE");
            item.xNome = c.Str("xNome");
            // A railway's address has no country here, so the shared street-to-state reader is
            // used directly.
            if (auto en = Extrai(e, "enderFerro"); !en.empty()) LerLogradouro(c, en, item.enderFerro);
        }
    };

    if (v300()) {
        if (auto t = Extrai(g, "trafMut"); !t.empty()) {
            c.Em(t);
            f.trafMut.respFat = Conv(StrToTrafegoMutuo, c.Str("respFat"));
            f.trafMut.ferrEmi = Conv(StrToTrafegoMutuo, c.Str("ferrEmi"));
            // c is on trafMut at this point, so the freight is taken from there. Without a trafMut
            // group neither the freight nor the railways are touched.
            f.vFrete = c.Cur("vFrete");
            f.trafMut.chCTeFerroOrigem = c.Str("chCTeFerroOrigem");
            lerFerroEnv(t);
        }
    } else {
        f.vFrete = c.Em(g).Cur("vFrete");
        if (auto t = Extrai(g, "trafMut"); !t.empty()) {
            c.Em(t);
            f.trafMut.respFat = Conv(StrToTrafegoMutuo, c.Str("respFat"));
            f.trafMut.ferrEmi = Conv(StrToTrafegoMutuo, c.Str("ferrEmi"));
        }
        // The wagons are read in this older form only; in the newer one detVag keeps whatever it
        // had.
        lerFerroEnv(g);
        f.detVag.Clear();
        for (const auto& v : Ocorrencias(g, "detVag")) {
            auto& item = f.detVag.New();
            c.Em(v);
            item.nVag = c.Int("nVag");
            item.cap = c.Cur("cap");
            item.tpVag = c.Str("tpVag");
            item.pesoR = c.Cur("pesoR");
            item.pesoBC = c.Cur("pesoBC");
        }
    }
}

// Reads the invoice and its instalments. The sum of the instalments is not compared with the net
// value.
void TCTeR::LerCobr(const std::string& norm)
{
    auto g = Extrai(norm, "cobr");
    if (g.empty()) return;
    TCobr& cb = FCTe->infCTeNorm.cobr;
    TCampos c(Leitor);
    c.Em(g);
    // The invoice's fields are read from the whole of cobr without cutting fat out, which works
    // because the instalments use other element names.
    cb.fat.nFat = c.Str("nFat");
    cb.fat.vOrig = c.Cur("vOrig");
    cb.fat.vDesc = c.Cur("vDesc");
    cb.fat.vLiq = c.Cur("vLiq");
    cb.dup.Clear();
    for (const auto& d : Ocorrencias(g, "dup")) {
        auto& item = cb.dup.New();
        c.Em(d);
        item.nDup = c.Str("nDup");
        item.dVenc = c.Dat("dVenc");
        item.vDup = c.Cur("vDup");
    }
}

// Reads the data of a substitution CT-e. The taker's document is either in tomaICMS, as an NF-e, a
// CT-e or a paper invoice, or in tomaNaoICMS.
void TCTeR::LerInfCteSub(const std::string& norm)
{
    auto g = Extrai(norm, "infCteSub");
    if (g.empty()) return;
    TInfCteSub& s = FCTe->infCTeNorm.infCteSub;
    TCampos c(Leitor);
    c.Em(g);
    s.chCte = c.Str("chCte");
    if (v300()) s.refCteAnu = c.Str("refCteAnu");
    // Assigned only when the element has a value, so an absent one keeps the model's default and
    // no empty text goes into the conversion.
    if (std::string ind = c.Str("indAlteraToma"); !ind.empty()) s.indAlteraToma = Conv(StrToTIndicador, ind);
    if (auto t = Extrai(g, "tomaICMS"); !t.empty()) {
        c.Em(t);
        s.tomaICMS.refNFe = c.Str("refNFe");
        s.tomaICMS.refCte = c.Str("refCte");
        if (auto r = Extrai(t, "refNF"); !r.empty()) {
            TRefNF& nf = s.tomaICMS.refNF;
            c.Em(r);
            nf.CNPJCPF = c.CNPJCPF();
            nf.modelo = c.Str("mod");
            nf.serie = c.Int("serie");
            nf.subserie = c.Int("subserie");
            nf.nro = c.Int("nro");
            nf.valor = c.Cur("valor");
            nf.dEmi = c.Dat("dEmi");
        }
    }
    // The same tag can also stand directly in infCteSub. This one is stored under tomaNaoICMS,
    // apart from the field filled above.
    if (auto t = Extrai(g, "tomaNaoICMS"); !t.empty()) s.tomaNaoICMS.refCteAnu = c.Em(t).Str("refCteAnu");
}

void TCTeR::LerOutrosGrupos()
{
    TCTe& cte = *FCTe;
    TCampos c(Leitor);
    const std::string& texto = Leitor.Arquivo;

    // Layout 4.00 may complement several CT-e, so the keys go to the list infCteComp10 and
    // infCteComp stays untouched. Earlier layouts have a single one in infCteComp, in the element
    // chCTe for 3.00 and chave otherwise. Example: two infCteComp groups in a 4.00 document give
    // two entries in the list.
    if (VersaoDF == TVersaoCTe::ve400) {
        cte.infCteComp10.Clear();
        for (const auto& g : Ocorrencias(texto, "infCteComp")) cte.infCteComp10.New().chCTe = c.Em(g).Str("chCTe");
    } else if (auto g = Extrai(texto, "infCteComp"); !g.empty()) {
        cte.infCteComp.chave = c.Em(g).Str(VersaoDF == TVersaoCTe::ve300 ? "chCTe" : "chave");
    }
    if (auto g = Extrai(texto, "infCteAnu"); !g.empty()) {
        c.Em(g);
        cte.infCteAnu.chCTe = c.Str("chCte");
        cte.infCteAnu.dEmi = c.Dat("dEmi");
    }
    // The authorized readers are replaced as a whole, each identified by either a CNPJ or a CPF,
    // so a document without autXML leaves the list empty.
    cte.autXML.Clear();
    for (const auto& g : Ocorrencias(texto, "autXML")) cte.autXML.New().CNPJCPF = c.Em(g).CNPJCPF();
    if (auto g = Extrai(texto, "infRespTec"); !g.empty()) {
        TinfRespTec& r = cte.infRespTec;
        c.Em(g);
        r.CNPJ = c.Str("CNPJ");
        r.xContato = c.Str("xContato");
        r.email = c.Str("email");
        r.fone = c.Str("fone");
        r.idCSRT = c.Int("idCSRT");
        r.hashCSRT = c.Str("hashCSRT");
    }
}

void TCTeR::LerAssinatura()
{
    TCampos c(Leitor);
    LerGrupoAssinatura(c, Leitor.Arquivo, FCTe->signature);
}

// The authorization protocol is present once the document has been joined with its answer. Without
// protCTe nothing is changed, so procCTe keeps its earlier contents.
void TCTeR::LerProtocolo()
{
    auto g = Extrai(Leitor.Arquivo, "protCTe");
    if (g.empty()) return;
    TCampos c(Leitor);
    c.Em(g);
    LerDadosProtocolo(c, FCTe->procCTe);
    // The protocol's own Id, written back when the document is written.
    const std::string infProt = TextoEntre(g, "<infProt", ">");
    // The first cut gives the attributes of infProt's opening tag and the second the text between
    // the quotes: an Id of ID123 in double quotes gives ID123. Single quotes are not matched.
    // Searching the tag's text first keeps an Id further on in the protocol from being taken.
    FCTe->procCTe.Id = TextoEntre(infProt, "Id=\"", "\"");
}

} // namespace fisc::cte
