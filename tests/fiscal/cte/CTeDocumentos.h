// Representative CT-e, CT-e OS and GTV-e documents built in code, shared by
// the writer tests and the benchmark: a normal road CT-e with NF-e, every
// modal, complement, annulment, substitute, CT-e OS and GTV-e, in layouts
// 4.00 and 3.00, with and without their optional groups.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/cte/fdlCTe.h"

namespace cte_teste {

using namespace fisc;
using namespace fisc::cte;
using trandor::Currency;

// Arguments run from year down to second, and the time defaults to midnight, so a call with three
// numbers gives a plain day, as the due dates use.
inline trandor::DateTime Data(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return trandor::DateTime{trandor::Date{a, m, d}, trandor::Time{h, mi, s}};
}

// Dereferences the parse result without testing it, so the text must be a well-formed number with
// a dot as decimal separator, such as "1200.5". It also serves rates and quantities, not just
// money.
inline Currency Valor(const char* texto) { return *Currency::parseDot(texto); }

// A valid NF-e access key of São Paulo with that number.
inline std::string ChaveNFe(int numero)
{
    // The code part of the key is derived from the number (101 gives 10000101), so the same number
    // gives the same key on each call. That lets one filler refer to an NF-e that another has
    // listed. Numbers up to 89999999 keep the code at eight digits.
    return MontarChaveAcesso(35, "11222333000181", 1, Data(2024, 3, 10), numero, 1, 10000000 + numero, 55);
}

// A valid CT-e access key with that number.
inline std::string ChaveCTe(int numero, int modelo = 57)
{
    // The CNPJ is the issuer's from PreencherBase, and the code starts from 20000000, so 77 gives
    // 20000077. The date is fixed in February, before the March documents that refer to these
    // keys.
    return MontarChaveAcesso(35, "12345678000195", 1, Data(2024, 2, 10), numero, 1, 20000000 + numero, modelo);
}

// Fills the address in place. CEP is a number, so 01310-100 is written 1310100; a leading zero
// would turn the literal into an octal one. The first two digits of cMun are the state's code, 35
// for SP, and must agree with UF.
inline void EnderecoSP(TEndereco& e)
{
    e.xLgr = "AVENIDA PAULISTA";
    e.nro = "1000";
    e.xBairro = "BELA VISTA";
    e.cMun = 3550308;
    e.xMun = "SAO PAULO";
    e.CEP = 1310100;
    e.UF = "SP";
    e.cPais = 1058;
    e.xPais = "BRASIL";
}

// Unlike EnderecoSP this leaves the country fields alone, so an address filled by both would keep
// the country set by the first.
inline void EnderecoRJ(TEndereco& e)
{
    e.xLgr = "RUA DO OUVIDOR";
    e.nro = "50";
    e.xBairro = "CENTRO";
    e.cMun = 3304557;
    e.xMun = "RIO DE JANEIRO";
    e.CEP = 20040030;
    e.UF = "RJ";
}

// Identification, issuer and the parts every model has.
inline void PreencherBase(TCTe& cte, double versao, int modelo)
{
    // The fillers that take a version reach this first, directly or through
    // PreencherRodoviarioNormal, and then overwrite what differs. Called after them it would put
    // back the normal type and the road modal.
    cte.infCTe.versao = versao;
    TIde& ide = cte.ide;
    ide.cUF = 35;
    // Fixed code and number, so documents filled here without further changes share them. MontaCTe
    // replaces both with values taken from its own number to get distinct keys.
    ide.cCT = 10203040;
    ide.CFOP = 6353;
    ide.natOp = "PRESTACAO DE SERVICO DE TRANSPORTE";
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nCT = 1234;
    ide.dhEmi = Data(2024, 3, 15, 10, 30, 0);
    ide.tpImp = TdfeTipoImpressao::tiRetrato;
    ide.tpEmis = TdfeTipoEmissao::teNormal;
    // The homologation environment, which is the tpAmb 2 that the protocol and event texts of the
    // processed-file helpers also carry.
    ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
    ide.tpCTe = TcteTipoCTe::tcNormal;
    ide.procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
    ide.verProc = "TRANDOR 1.0";
    ide.cMunEnv = 3550308;
    ide.xMunEnv = "SAO PAULO";
    ide.UFEnv = "SP";
    ide.modal = TcteModal::mdRodoviario;
    ide.tpServ = TcteTipoServico::tsNormal;
    ide.cMunIni = 3550308;
    ide.xMunIni = "SAO PAULO";
    ide.UFIni = "SP";
    ide.cMunFim = 3304557;
    ide.xMunFim = "RIO DE JANEIRO";
    ide.UFFim = "RJ";
    ide.retira = TcteRetira::rtNao;
    ide.indIEToma = TpcnindIEDest::inContribuinte;
    // The payer is given as one of the parties, the sender. PreencherOpcionais fills toma4 later
    // and does not reset this field.
    ide.toma03.Toma = TcteTomador::tmRemetente;

    TEmit& e = cte.emit;
    // The same CNPJ that ChaveCTe and the default test certificate use as bare digits, so issuer
    // and signer agree. Change them together. Here the CNPJ, the IE and the phone carry
    // punctuation, so these documents also exercise masked input.
    e.CNPJ = "12.345.678/0001-95";
    e.IE = "111.222.333.444";
    e.xNome = "TRANSPORTADORA TRANDOR LTDA";
    e.enderEmit.xLgr = "RUA DAS FLORES";
    e.enderEmit.nro = "100";
    e.enderEmit.xBairro = "CENTRO";
    e.enderEmit.cMun = 3550308;
    e.enderEmit.xMun = "SAO PAULO";
    e.enderEmit.CEP = 1001000;
    e.enderEmit.UF = "SP";
    e.enderEmit.fone = "(11) 3333-4444";
    e.CRT = TCRT::crtRegimeNormal;
}

// The figures have to agree with one another: 1200.00 + 300.00 = 1500.00, which is the total, the
// amount receivable and the ICMS base, and 12% of it is 180.00. Components are appended, so a
// second call on the same document would list four of them.
inline void PreencherValores(TCTe& cte)
{
    cte.vPrest.vTPrest = Valor("1500.00");
    cte.vPrest.vRec = Valor("1500.00");
    auto& c1 = cte.vPrest.Comp.New();
    c1.xNome = "FRETE PESO";
    c1.vComp = Valor("1200.00");
    auto& c2 = cte.vPrest.Comp.New();
    c2.xNome = "PEDAGIO";
    c2.vComp = Valor("300.00");
    // The tax situation is held twice, in the ICMS group as a whole and inside the ICMS00 group.
    // Another situation needs both changed, along with the group that holds the amounts.
    cte.imp.ICMS.SituTrib = TdfeCSTIcms::cst00;
    cte.imp.ICMS.ICMS00.CST = TdfeCSTIcms::cst00;
    cte.imp.ICMS.ICMS00.vBC = Valor("1500.00");
    cte.imp.ICMS.ICMS00.pICMS = Valor("12.00");
    cte.imp.ICMS.ICMS00.vICMS = Valor("180.00");
}

// Sender in SP and recipient in RJ, matching the start and end of the route in PreencherBase. The
// sender's CNPJ is also the issuer in the ChaveNFe keys and the first autXML entry of
// PreencherOpcionais, so it can't be changed here alone.
inline void PreencherPartes(TCTe& cte)
{
    cte.rem.CNPJCPF = "11222333000181";
    cte.rem.IE = "123456789012";
    cte.rem.xNome = "REMETENTE INDUSTRIA LTDA";
    EnderecoSP(cte.rem.enderReme);
    cte.dest.CNPJCPF = "33000167000101";
    cte.dest.IE = "12345678";
    cte.dest.xNome = "DESTINATARIO COMERCIO SA";
    EnderecoRJ(cte.dest.enderDest);
}

// The normal road CT-e with two NF-e, its parties and taxes.
inline void PreencherRodoviarioNormal(TCTe& cte, double versao)
{
    // The base goes first because the later steps build on it. Lists grow through New(), so this
    // expects a fresh document; a second call would double the NF-e and the components.
    PreencherBase(cte, versao, 57);
    PreencherPartes(cte);
    PreencherValores(cte);
    TInfCTeNorm& n = cte.infCTeNorm;
    n.infCarga.vCarga = Valor("25000.00");
    n.infCarga.proPred = "ELETRONICOS";
    auto& q = n.infCarga.infQ.New();
    q.cUnid = TUnidMed::uKG;
    q.tpMed = "PESO BRUTO";
    q.qCarga = Valor("1200.5");
    // The order counts: PreencherOpcionais reaches these two entries by index, and
    // PreencherAquaviario repeats key 101 inside its container.
    n.infDoc.infNFe.New().chave = ChaveNFe(101);
    n.infDoc.infNFe.New().chave = ChaveNFe(102);
    n.rodo.RNTRC = "12345678";
}

// Every optional group of a normal road CT-e.
inline void PreencherOpcionais(TCTe& cte)
{
    // Needs PreencherRodoviarioNormal to have run on the same document, since it changes the NF-e
    // at indexes 0 and 1 and adds to groups already begun there.
    cte.emit.IEST = "123456789";
    cte.emit.xFant = "TRANDOR";
    TCompl& c = cte.compl_;
    c.xCaracAd = "CARGA FRAGIL";
    c.xCaracSer = "ENTREGA EXPRESSA";
    c.xEmi = "JOSE";
    c.fluxo.xOrig = "SAO";
    c.fluxo.pass.New().xPass = "CPQ";
    c.fluxo.pass.New().xPass = "SJC";
    c.fluxo.xDest = "RIO";
    c.fluxo.xRota = "R1";
    // The kind of delivery date is set on the delivery group and again inside the period group,
    // and the kind of time likewise below. Each pair must name the same kind as the subgroup that
    // is filled.
    c.Entrega.TipoData = TcteTipoDataPeriodo::tdNoPeriodo;
    c.Entrega.noPeriodo.tpPer = TcteTipoDataPeriodo::tdNoPeriodo;
    c.Entrega.noPeriodo.dIni = Data(2024, 3, 16);
    c.Entrega.noPeriodo.dFim = Data(2024, 3, 18);
    c.Entrega.TipoHora = TcteTipoHorarioIntervalo::thNoIntervalo;
    c.Entrega.noInter.tpHor = TcteTipoHorarioIntervalo::thNoIntervalo;
    // Hours travel as full date-times; the day is 1899-12-30, day zero of Delphi's TDateTime, and
    // carries no meaning of its own.
    c.Entrega.noInter.hIni = Data(1899, 12, 30, 8, 0, 0);
    c.Entrega.noInter.hFim = Data(1899, 12, 30, 17, 30, 0);
    c.origCalc = "SAO PAULO";
    c.destCalc = "RIO DE JANEIRO";
    // Holds the characters that XML reserves, so a writer that fails to escape them gives a
    // malformed or altered text.
    c.xObs = "Observacao com <sinais> & \"aspas\"";
    auto& oc = c.ObsCont.New();
    // In the CT-e layout xCampo is an attribute, so here the quotes need escaping as well as the
    // ampersand and the angle brackets.
    oc.xCampo = "Pedido \"A&B\" <1>";
    oc.xTexto = "4500012345";
    auto& of = c.ObsFisco.New();
    of.xCampo = "Regime";
    of.xTexto = "Especial";

    TToma4& t = cte.ide.toma4;
    t.toma = TcteTomador::tmOutros;
    // Without punctuation it has 11 digits, against 14 for a CNPJ. The check digits hold: 1x10 +
    // 9x9 + 1x8 = 99 and 1x11 + 9x10 + 1x9 = 110, both multiples of 11, which gives 0 and 0.
    t.CNPJCPF = "191.000.000-00";  // a CPF
    t.xNome = "TOMADOR PESSOA FISICA";
    t.fone = "21988887777";
    EnderecoRJ(t.enderToma);
    t.email = "tomador@example.com";

    cte.rem.xFant = "REMETENTE";
    cte.rem.fone = "1144445555";
    cte.rem.email = "rem@example.com";
    cte.exped.CNPJCPF = "11444777000161";
    cte.exped.IE = "ISENTO";
    cte.exped.xNome = "EXPEDIDOR LTDA";
    EnderecoSP(cte.exped.enderExped);
    // An 11-digit CPF, so this party is a person and, unlike the dispatcher above, gets no IE.
    cte.receb.CNPJCPF = "52998224725";
    cte.receb.xNome = "RECEBEDOR";
    EnderecoRJ(cte.receb.enderReceb);
    cte.dest.ISUF = "123456789";

    cte.imp.vTotTrib = Valor("250.00");
    cte.imp.infAdFisco = "Informacao ao fisco";

    TInfCTeNorm& n = cte.infCTeNorm;
    n.infCarga.xOutCat = "CAIXAS";
    n.infCarga.vCargaAverb = Valor("25000.00");
    auto& nfe = n.infDoc.infNFe.Items(0);
    nfe.PIN = "123456789";
    nfe.dPrev = Data(2024, 3, 17);
    // Load units or transport units: the layout takes one kind per document.
    auto& uc = n.infDoc.infNFe.Items(1).infUnidCarga.New();
    // The load unit belongs to the second NF-e, while the transport unit below goes to the first,
    // which keeps the two kinds on separate invoices.
    uc.tpUnidCarga = TdfeUnidCarga::ucPallet;
    uc.idUnidCarga = "PAL01";
    uc.lacUnidCarga.New().nLacre = "LC1";
    uc.qtdRat = 1.5;
    auto& ut = nfe.infUnidTransp.New();
    ut.tpUnidTransp = TdfeUnidTransp::utRodoTracao;
    ut.idUnidTransp = "ABC1D23";
    ut.lacUnidTransp.New().nLacre = "LT1";
    // A load unit nested in the transport unit, one level deeper than the pallet. The quantities
    // 1.5, 2.25 and 3 have one, two and no decimals, so number formatting is exercised too.
    auto& utc = ut.infUnidCarga.New();
    utc.tpUnidCarga = TdfeUnidCarga::ucContainer;
    utc.idUnidCarga = "CONT01";
    utc.qtdRat = 2.25;
    ut.qtdRat = 3;

    auto& emi = n.docAnt.emiDocAnt.New();
    emi.CNPJCPF = "11444777000161";
    emi.IE = "123.456.789.012";
    emi.UF = "SP";
    emi.xNome = "TRANSPORTADORA ANTERIOR";
    // One earlier carrier with two document groups: the first holds a paper document, the second,
    // added further down, an electronic one known by its key alone.
    auto& id = emi.idDocAnt.New();
    auto& pap = id.idDocAntPap.New();
    pap.tpDoc = TcteTipoDocumentoAnterior::daDTA;
    pap.serie = "1";
    pap.nDoc = "554";
    pap.dEmi = Data(2024, 3, 1);
    emi.idDocAnt.New().idDocAntEle.New().chCTe = ChaveCTe(77);
    auto& vn = n.veicNovos.New();
    vn.chassi = "9BWZZZ377VT004251";
    vn.cCor = "01";
    vn.xCor = "BRANCO";
    vn.cMod = "123456";
    vn.vUnit = Valor("80000.00");
    vn.vFrete = Valor("500.00");
    // Invoice and its single instalment both equal the 1500.00 service total of PreencherValores.
    n.cobr.fat.nFat = "FAT-1";
    n.cobr.fat.vOrig = Valor("1500.00");
    n.cobr.fat.vLiq = Valor("1500.00");
    auto& dup = n.cobr.dup.New();
    dup.nDup = "001";
    dup.dVenc = Data(2024, 4, 15);
    dup.vDup = Valor("1500.00");
    auto& occ = n.rodo.occ.New();
    occ.serie = "1";
    occ.nOcc = 123;
    occ.dEmi = Data(2024, 3, 14);
    occ.emiOcc.CNPJ = "11222333000181";
    occ.emiOcc.IE = "123456789012";
    occ.emiOcc.UF = "SP";

    // Must stay equal to rem.CNPJCPF from PreencherPartes, or it would no longer stand for the
    // sender. The next entry belongs to none of the parties filled here.
    cte.autXML.New().CNPJCPF = "11222333000181";   // the sender: dropped
    cte.autXML.New().CNPJCPF = "60701190000104";
    cte.infRespTec.CNPJ = "12345678000195";
    cte.infRespTec.xContato = "SUPORTE TRANDOR";
    cte.infRespTec.email = "suporte@example.com";
    cte.infRespTec.fone = "1130001000";
}

inline void PreencherComplemento(TCTe& cte, double versao)
{
    PreencherBase(cte, versao, 57);
    PreencherPartes(cte);
    PreencherValores(cte);
    cte.ide.tpCTe = TcteTipoCTe::tcComplemento;
    // Both the single reference and the list are filled whatever the version, since one filler
    // serves both layouts. The list begins with the same key as the single reference.
    cte.infCteComp.chave = ChaveCTe(1);
    cte.infCteComp10.New().chCTe = ChaveCTe(1);
    cte.infCteComp10.New().chCTe = ChaveCTe(2);
}

inline void PreencherAnulacao(TCTe& cte, double versao)
{
    PreencherBase(cte, versao, 57);
    PreencherPartes(cte);
    PreencherValores(cte);
    // Set after PreencherBase, which marks the document as normal. The annulled CT-e is dated one
    // day before this one's issue date of 15 March.
    cte.ide.tpCTe = TcteTipoCTe::tcAnulacao;
    cte.infCteAnu.chCTe = ChaveCTe(5);
    cte.infCteAnu.dEmi = Data(2024, 3, 14);
}

inline void PreencherSubstituto(TCTe& cte, double versao)
{
    // A substitute is a complete normal CT-e plus the group that names the replaced one, hence the
    // full road filler first.
    PreencherRodoviarioNormal(cte, versao);
    cte.ide.tpCTe = TcteTipoCTe::tcSubstituto;
    TInfCteSub& s = cte.infCTeNorm.infCteSub;
    s.chCte = ChaveCTe(9);
    s.tomaICMS.refNFe = ChaveNFe(900);
    s.indAlteraToma = TIndicador::tiSim;
}

inline void PreencherAereo(TCTe& cte, double versao)
{
    // The other modals also start from the road CT-e for its cargo, NF-e and parties. Switching
    // the modal does not clear the road data, so RNTRC stays in the object.
    PreencherRodoviarioNormal(cte, versao);
    cte.ide.modal = TcteModal::mdAereo;
    TAereo& a = cte.infCTeNorm.aereo;
    a.nMinu = 123456789;
    a.nOCA = "12345678901";
    a.dPrevAereo = Data(2024, 3, 16);
    a.natCarga.xDime = "1234X1234X1234";
    a.natCarga.cinfManu.New().nInfManu = TpInfManu::imCEEAV;
    a.natCarga.cinfManu.New().nInfManu = TpInfManu::imPI965;
    a.tarifa.CL = "G";
    a.tarifa.cTar = "1234";
    a.tarifa.vTar = Valor("150.00");
    auto& p = cte.infCTeNorm.peri.New();
    p.nONU = "1234";
    p.qTotEmb = "10";
    p.qTotProd = "100";
    p.uniAP = TpUniMed::umKG;
}

inline void PreencherAquaviario(TCTe& cte, double versao)
{
    PreencherRodoviarioNormal(cte, versao);
    cte.ide.modal = TcteModal::mdAquaviario;
    TAquav& a = cte.infCTeNorm.aquav;
    a.vPrest = Valor("1000.00");
    a.vAFRMM = Valor("250.00");
    a.xNavio = "NAVIO TESTE";
    a.balsa.New().xBalsa = "BALSA 1";
    a.nViag = "123";
    a.direc = TcteDirecao::drSul;
    a.irin = "PPXX";
    a.tpNav = TTipoNavegacao::tnCabotagem;
    auto& c = a.detCont.New();
    c.nCont = "ABCU1234567";
    c.Lacre.New().nLacre = "L1";
    // Repeats the key of the document's first NF-e, tying the invoice to this container; the two
    // calls must keep the same number.
    auto& nfe = c.infDoc.infNFe.New();
    nfe.chave = ChaveNFe(101);
    nfe.unidRat = 2;
}

inline void PreencherFerroviario(TCTe& cte, double versao)
{
    PreencherRodoviarioNormal(cte, versao);
    cte.ide.modal = TcteModal::mdFerroviario;
    TFerrov& f = cte.infCTeNorm.ferrov;
    // Mutual traffic is the case that goes with the trafMut group, so the two are filled together.
    f.tpTraf = TcteTipoTrafego::ttMutuo;
    f.trafMut.respFat = TcteTrafegoMutuo::tmOrigem;
    f.trafMut.ferrEmi = TcteTrafegoMutuo::tmOrigem;
    f.trafMut.chCTeFerroOrigem = ChaveCTe(33);
    f.vFrete = Valor("5000.00");
    f.fluxo = "FLUXO01";
    auto& e = f.ferroEnv.New();
    e.CNPJ = "60701190000104";
    e.cInt = "FERRO1";
    e.IE = "123456789";
    e.xNome = "FERROVIA PARCEIRA SA";
    e.enderFerro.xLgr = "RUA DOS TRILHOS";
    e.enderFerro.nro = "1";
    e.enderFerro.xBairro = "CENTRO";
    e.enderFerro.cMun = 3304557;
    e.enderFerro.xMun = "RIO DE JANEIRO";
    e.enderFerro.CEP = 20040030;
    e.enderFerro.UF = "RJ";
    f.ferroEnv.New();  // neither CNPJ nor name: skipped
}

inline void PreencherDutoviario(TCTe& cte, double versao)
{
    PreencherRodoviarioNormal(cte, versao);
    cte.ide.modal = TcteModal::mdDutoviario;
    // The one amount in these fillers with four decimals; a writer that cut it to two would show
    // 1.23.
    cte.infCTeNorm.duto.vTar = Valor("1.2345");
    cte.infCTeNorm.duto.dIni = Data(2024, 3, 15);
    cte.infCTeNorm.duto.dFim = Data(2024, 3, 20);
}

inline void PreencherMultimodal(TCTe& cte, double versao)
{
    PreencherRodoviarioNormal(cte, versao);
    cte.ide.modal = TcteModal::mdMultimodal;
    TMultimodal& m = cte.infCTeNorm.multimodal;
    m.COTM = "COTM123";
    m.indNegociavel = TpcnindNegociavel::inNegociavel;
    m.xSeg = "SEGURADORA X";
    m.CNPJ = "60701190000104";
    m.nApol = "APOL1";
    m.nAver = "AVER1";
}

// A CT-e OS of passengers by road, chartered, with federal taxes.
inline void PreencherCTeOS(TCTe& cte, double versao)
{
    // PreencherPartes is left out: the contracting customer goes in toma instead of a sender and a
    // recipient.
    PreencherBase(cte, versao, 67);
    PreencherValores(cte);
    TIde& ide = cte.ide;
    ide.CFOP = 5357;
    ide.tpServ = TcteTipoServico::tsTranspPessoas;
    ide.infPercurso.New().UFPer = "MG";
    cte.toma.CNPJCPF = "11222333000181";
    cte.toma.IE = "123456789012";
    cte.toma.xNome = "EMPRESA CONTRATANTE LTDA";
    EnderecoSP(cte.toma.enderToma);
    cte.imp.infTribFed.vPIS = Valor("9.75");
    TInfCTeNorm& n = cte.infCTeNorm;
    n.infServico.xDescServ = "TRANSPORTE DE PASSAGEIROS";
    n.infServico.qCarga = Valor("40");
    auto& ref = n.infDocRef.New();
    ref.nDoc = "12345";
    ref.serie = "1";
    ref.dEmi = Data(2024, 3, 10);
    ref.vDoc = Valor("100.00");
    auto& s = n.seg.New();
    s.respSeg = TcteRspSeg::rsEmitenteCTe;
    s.xSeg = "SEGURADORA Y";
    s.nApol = "AP123";
    n.rodoOS.TAF = "123456789012";
    n.rodoOS.veic.placa = "ABC1D23";
    n.rodoOS.veic.RENAVAM = "123456789";
    n.rodoOS.veic.prop.CNPJCPF = "11444777000161";
    n.rodoOS.veic.prop.TAF = "210987654321";
    n.rodoOS.veic.prop.xNome = "LOCADORA DE ONIBUS LTDA";
    n.rodoOS.veic.prop.IE = "ISENTO";
    n.rodoOS.veic.prop.UF = "SP";
    n.rodoOS.veic.prop.tpProp = TcteProp::tpOutros;
    n.rodoOS.veic.UF = "SP";
    // An occasional charter is tied to one trip, so the trip's date and time are given with it.
    n.rodoOS.infFretamento.tpFretamento = TtpFretamento::tfEventual;
    n.rodoOS.infFretamento.dhViagem = Data(2024, 3, 20, 7, 0, 0);
}

// A GTV-e: valuables from a bank branch to another.
inline void PreencherGTVe(TCTe& cte, double versao)
{
    // PreencherValores is not called, so a GTV-e has no service amounts or ICMS. The tax regime
    // set by the base is taken back below with crtNenhum.
    PreencherBase(cte, versao, 64);
    PreencherPartes(cte);
    TIde& ide = cte.ide;
    ide.CFOP = 5353;
    ide.tpCTe = TcteTipoCTe::tcGTVe;
    ide.tpServ = TcteTipoServico::tsGTV;
    // Departure and arrival follow the 10:30 issue time of the base on the same day, which keeps
    // the journey in order.
    ide.dhSaidaOrig = Data(2024, 3, 15, 11, 0, 0);
    ide.dhChegadaDest = Data(2024, 3, 15, 16, 0, 0);
    cte.emit.CRT = TCRT::crtNenhum;
    cte.origem.xLgr = "RUA DA AGENCIA";
    cte.origem.nro = "10";
    cte.origem.xBairro = "CENTRO";
    cte.origem.cMun = 3550308;
    cte.origem.xMun = "SAO PAULO";
    cte.origem.UF = "SP";
    cte.destino.xLgr = "RUA DO COFRE";
    cte.destino.nro = "20";
    cte.destino.xBairro = "CENTRO";
    cte.destino.cMun = 3304557;
    cte.destino.xMun = "RIO DE JANEIRO";
    cte.destino.UF = "RJ";
    auto& e = cte.detGTV.infEspecie.New();
    e.tpEspecie = TEspecie::teNumerario;
    e.vEspecie = 50000;
    e.tpNumerario = TtpNumerario::tnNacional;
    // The second kind is foreign money, so it also names its currency, which the national one
    // above leaves out.
    auto& e2 = cte.detGTV.infEspecie.New();
    e2.tpEspecie = TEspecie::teMoeda;
    e2.vEspecie = 1200.5;
    e2.tpNumerario = TtpNumerario::tnEstrangeiro;
    e2.xMoedaEstr = "DOLAR";
    cte.detGTV.qCarga = 10.5;
    auto& v = cte.detGTV.infVeiculo.New();
    v.placa = "ABC1D23";
    v.UF = "SP";
    v.RNTRC = "12345678";
}

// One row of the document table: how to fill an empty TCTe, and which schemas and root element the
// resulting XML answers to.
struct TCasoDocumento {
    // The base name plus the layout suffix, such as Aereo400 and Aereo300, so that the same
    // document in two layouts keeps distinct test names.
    std::string nome;
    double versao;
    std::function<void(TCTe&)> preencher;
    std::string schema;       // main schema file name in the package folder
    std::string raiz;         // CTe, CTeOS, GTVe
    std::string schemaModal;  // empty when the document has no infModal
    std::string schemaProc;   // processed wrapper
};

// The case's name stands for it in test names and in the test list.
inline void PrintTo(const TCasoDocumento& c, std::ostream* os) { *os << c.nome; }

// The table of representative documents, in both layouts the system issues.
inline std::vector<TCasoDocumento> CasosDocumentos()
{
    std::vector<TCasoDocumento> casos;
    // Comparing doubles with == is exact here, because v takes its value from these same literals.
    for (double v : {4.0, 3.0}) {
        const std::string s = v == 4.0 ? "_v4.00.xsd" : "_v3.00.xsd";
        const std::string sufixo = v == 4.0 ? "400" : "300";
        // Captures the suffixes by reference, which is fine as it runs within this pass of the
        // loop only. The fillers handed to it are stored and run after the loop has ended, so they
        // must capture v by value.
        auto add = [&](const std::string& nome, std::function<void(TCTe&)> f, const std::string& schema,
                       const std::string& raiz, const std::string& modal, const std::string& proc) {
            // An empty modal must stay empty: adding the suffix to it would give "_v4.00.xsd",
            // which no longer reads as having no modal. For "cteModalAereo" in 4.00 the result is
            // "cteModalAereo_v4.00.xsd".
            casos.push_back({nome + sufixo, v, std::move(f), schema + s, raiz, modal.empty() ? "" : modal + s,
                             proc + s});
        };
        add("RodoviarioMinimo", [v](TCTe& c) { PreencherRodoviarioNormal(c, v); }, "cte", "CTe",
            "cteModalRodoviario", "procCTe");
        // The order inside the filler matters, as PreencherOpcionais indexes the NF-e that the
        // first call adds.
        add("RodoviarioCompleto", [v](TCTe& c) { PreencherRodoviarioNormal(c, v); PreencherOpcionais(c); }, "cte",
            "CTe", "cteModalRodoviario", "procCTe");
        add("Complemento", [v](TCTe& c) { PreencherComplemento(c, v); }, "cte", "CTe", "", "procCTe");
        // Added for layout 3.00 alone, so that layout has twelve cases and 4.00 has eleven.
        if (v == 3.0) add("Anulacao", [v](TCTe& c) { PreencherAnulacao(c, v); }, "cte", "CTe", "", "procCTe");
        add("Substituto", [v](TCTe& c) { PreencherSubstituto(c, v); }, "cte", "CTe", "cteModalRodoviario",
            "procCTe");
        add("Aereo", [v](TCTe& c) { PreencherAereo(c, v); }, "cte", "CTe", "cteModalAereo", "procCTe");
        add("Aquaviario", [v](TCTe& c) { PreencherAquaviario(c, v); }, "cte", "CTe", "cteModalAquaviario",
            "procCTe");
        add("Ferroviario", [v](TCTe& c) { PreencherFerroviario(c, v); }, "cte", "CTe", "cteModalFerroviario",
            "procCTe");
        add("Dutoviario", [v](TCTe& c) { PreencherDutoviario(c, v); }, "cte", "CTe", "cteModalDutoviario",
            "procCTe");
        // This modal schema is named cteMultiModal, without the cteModal prefix that the others
        // share.
        add("Multimodal", [v](TCTe& c) { PreencherMultimodal(c, v); }, "cte", "CTe", "cteMultiModal", "procCTe");
        add("CTeOS", [v](TCTe& c) { PreencherCTeOS(c, v); }, "cteOS", "CTeOS", "cteModalRodoviarioOS",
            "procCTeOS");
        add("GTVe", [v](TCTe& c) { PreencherGTVe(c, v); }, "GTVe", "GTVe", "", "procGTVe");
    }
    return casos;
}

} // namespace cte_teste
