// TCTe: the in-memory CT-e (model 57), CT-e OS (model 67) or GTV-e (model
// 64). A tree of plain groups named after the elements of the published
// layout; every group of the three models exists in every document, made by
// its owner and freed with it; repeated groups are owning lists
// (New/Add/Items/Count/Clear). The screens, the reader and the INI exchange
// fill it; the writer (TCTeW) turns it into the document's XML.
//
// Value kinds: text std::string; integer int; decimal double; money,
// quantities, rates and percentages trandor::Currency (four decimals);
// date-time trandor::DateTime (30/12/1899 00:00 = not set).
//
// Names differing from the layout: CNPJCPF holds a CNPJ or a CPF (element
// "CNPJ" or "CPF" by the number); infCTe is "infCte"; ide.modelo, the
// modelo of an NF item and of refNF are "mod"; ide.refCTe is "refCTE";
// ide.toma03 is "toma03" (2.00), "toma3" (CT-e) or "toma" (GTV-e);
// ide.toma4 is "toma4" (CT-e) or "tomaTerceiro" (GTV-e); TToma03.Toma is
// "toma"; TVeicCollectionItem.Prop is "prop"; TNatCarga.cinfManu is the
// repeated "cInfManu"; TdetContCollectionItem.Lacre is "lacre";
// compl_ is "compl"; infCteAnu.chCTe is "chCte"; infCteComp.chave is "chave" (2.00) or "chCTe"
// (3.00); infCteComp10 is the 4.00 list of "infCteComp". TEntrega.TipoData,
// TEntrega.TipoHora and TICMS.SituTrib are no elements: they choose the
// group the document carries.
#pragma once
#include "fiscal/core/fdlRespTec.h"
#include <memory>
#include <string>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/FiscElementosLidos.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlSignature.h"
#include "fiscal/cte/fdlCTeColecao.h"
#include "fiscal/cte/fdlConversaoCTe.h"
#include "fiscal/cte/fdlProcCTe.h"

namespace fisc::cte {

using trandor::Currency;
using trandor::DateTime;

// --- root, identification and parties ----------------------------------------

struct TInfCTe {
    // 47 characters in all. The XML signature refers to the signed element by this value, so it
    // must not change after signing.
    std::string Id;        // "CTe" + the 44-digit access key
    // Whole versions such as 3 and 4 are exact in a double, so comparing with them is reliable.
    double versao = 0;     // 2.00, 3.00, 4.00
    // versao="4.00": the attribute text, "2.00" when versao is 0 or less.
    std::string VersaoStr() const;
};

// Carries the country but no telephone; TEnderEmit is the reverse. The parties that use this type
// keep their telephone beside the address.
struct TEndereco {
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    // As a number the postal code loses its leading zeros: 01234567 is held as 1234567, so it has
    // to be padded to eight digits when written or printed.
    int CEP = 0;
    std::string UF;
    int cPais = 0;
    std::string xPais;
};

// Besides the issuer's address, this type also serves the origin and destination of a GTV-e in
// TCTe.
struct TEnderEmit {
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF;
    std::string fone;
};

// Names the service taker by role only; the taker's own data is in the group of that party.
struct TToma03 {
    TcteTomador Toma = TcteTomador::tmRemetente;
};

// For a taker who is none of the parties already in the document, so it brings its own identity
// and address.
struct TToma4 {
    // Has the same initial value as TToma03, so it does not tell whether this group is in use; set
    // it when filling the group.
    TcteTomador toma = TcteTomador::tmRemetente;
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderToma;
    std::string email;
};

struct TinfPercursoCollectionItem {
    std::string UFPer;
};
using TinfPercursoCollection = TFiscObjectList<TinfPercursoCollectionItem>;

// Serves all three models at once, so some fields have a meaning in only one of them. Which are
// written depends on the model and the layout version.
struct TIde {
    int cUF = 0;
    // Held without leading zeros: 00012345 is 12345 here and needs its eight digits again inside
    // the access key.
    int cCT = 0;
    int CFOP = 0;
    std::string natOp;
    TcteFormaPagamento forPag = TcteFormaPagamento::fpPago;
    // forPag was given: read from a document that carries it (layout 2.00,
    // an INI naming it) or set by the issuer from the form its clerk chose.
    // Layouts from 3.00 on do not carry it, and a print shows no payment
    // form the document was not given (never the default's "Pago").
    bool forPagInformado = false;
    // 0 is none of the three models, so this must be set before any code chooses groups by model.
    int modelo = 0;
    int serie = 0;
    int nCT = 0;
    TDataHoraFuso dhEmi;
    TdfeTipoImpressao tpImp = TdfeTipoImpressao::tiSemGeracao;
    TdfeTipoEmissao tpEmis = TdfeTipoEmissao::teNormal;
    // Last digit of the access key, whose 44 digits are state 2, year and month 4, issuer 14,
    // model 2, series 3, number 9, emission type 1, cCT 8 and this one. Changing any of those
    // fields makes the key in infCTe.Id out of date.
    int cDV = 0;
    // Starts as production, while the answer fields of the web service classes start as
    // homologation. Sending refuses a document whose environment is not the configured one, so set
    // this explicitly.
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    TcteTipoCTe tpCTe = TcteTipoCTe::tcNormal;
    TdfeProcessoEmissao procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
    std::string verProc;
    TIndicador indGlobalizado = TIndicador::tiNao;
    std::string refCTe;
    // Three sets of municipality code, name and state follow: where the document is sent from,
    // where the service begins and where it ends. They are independent, and no code here checks a
    // code against its name.
    int cMunEnv = 0;
    std::string xMunEnv, UFEnv;
    TcteModal modal = TcteModal::mdRodoviario;
    TcteTipoServico tpServ = TcteTipoServico::tsNormal;
    int cMunIni = 0;
    std::string xMunIni, UFIni;
    int cMunFim = 0;
    std::string xMunFim, UFFim;
    TcteRetira retira = TcteRetira::rtSim;
    std::string xDetRetira;
    TpcnindIEDest indIEToma = TpcnindIEDest::inContribuinte;
    // This and dhChegadaDest are the departure and arrival times of a GTV-e.
    TDataHoraFuso dhSaidaOrig;
    TDataHoraFuso dhChegadaDest;
    // Both taker groups are present in memory, but a document carries only one. A CT-e OS uses
    // neither and takes TCTe::toma instead.
    TToma03 toma03;
    TToma4 toma4;
    TinfPercursoCollection infPercurso;
    // Time and reason of entry into contingency; they go with a tpEmis other than normal.
    TDataHoraFuso dhCont;
    std::string xJust;
};

// The taker of a CT-e OS. It has the contents of TToma4 without the role, since no other party can
// stand in for it.
struct TToma {
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderToma;
    std::string email;
};

struct TPassCollectionItem {
    std::string xPass;
};
using TPassCollection = TFiscObjectList<TPassCollectionItem>;

// The items of pass are the points between xOrig and xDest, so their order in the list is part of
// the route.
struct TFluxo {
    std::string xOrig;
    TPassCollection pass;
    std::string xDest;
    std::string xRota;
};

// One item type serves two lists in TCompl: the taxpayer's remarks in ObsCont and those for the
// tax authority in ObsFisco.
struct TObsContCollectionItem {
    std::string xCampo;
    std::string xTexto;
};
using TObsContCollection = TFiscObjectList<TObsContCollectionItem>;

struct TSemData {
    TcteTipoDataPeriodo tpPer = TcteTipoDataPeriodo::tdSemData;
};
struct TComData {
    // Still says "no date" when the group is created, although this group exists to give one;
    // whoever fills dProg must set it too.
    TcteTipoDataPeriodo tpPer = TcteTipoDataPeriodo::tdSemData;
    // Filling this date alone does not put it in the document: TEntrega.TipoData must also choose
    // this group.
    DateTime dProg;
};
struct TNoPeriodo {
    TcteTipoDataPeriodo tpPer = TcteTipoDataPeriodo::tdSemData;
    DateTime dIni;
    DateTime dFim;
};
struct TSemHora {
    TcteTipoHorarioIntervalo tpHor = TcteTipoHorarioIntervalo::thSemHorario;
};
struct TComHora {
    TcteTipoHorarioIntervalo tpHor = TcteTipoHorarioIntervalo::thSemHorario;
    // A time of day held in a date-time. With a zero date part, midnight is the same value as "not
    // set", 30/12/1899 00:00.
    DateTime hProg;
};
struct TNoInter {
    TcteTipoHorarioIntervalo tpHor = TcteTipoHorarioIntervalo::thSemHorario;
    DateTime hIni;
    DateTime hFim;
};

// All six groups exist together, and the document takes one for the date and one for the time.
// With the initial TipoData and TipoHora these are semData and semHora, and what the other four
// hold is ignored.
struct TEntrega {
    TcteTipoDataPeriodo TipoData = TcteTipoDataPeriodo::tdSemData;
    TcteTipoHorarioIntervalo TipoHora = TcteTipoHorarioIntervalo::thSemHorario;
    TSemData semData;
    TComData comData;
    TNoPeriodo noPeriodo;
    TSemHora semHora;
    TComHora comHora;
    TNoInter noInter;
};

// The remarks and delivery terms of the document; TCTe holds this group under the name compl_.
struct TCompl {
    std::string xCaracAd, xCaracSer, xEmi;
    TFluxo fluxo;
    TEntrega Entrega;
    std::string origCalc, destCalc, xObs;
    TObsContCollection ObsCont;
    TObsContCollection ObsFisco;
};

// Identified by CNPJ alone, while the other parties have a field that takes a CNPJ or a CPF. Both
// are kept as text so that leading zeros survive.
struct TEmit {
    std::string CNPJ, IE, IEST, xNome, xFant;
    TEnderEmit enderEmit;
    // Starts with the enumerator for none, so a regime that was not given can be told from a real
    // one.
    TCRT CRT = TCRT::crtNenhum;
};

struct TLocColeta {
    std::string CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun, UF;
};

// Of sender, dispatcher, receiver and recipient, only the sender has a trade name field. Code that
// treats the four alike must allow for that.
struct TRem {
    std::string CNPJCPF, IE, xNome, xFant, fone;
    TEndereco enderReme;
    std::string email;
    // A collection place apart from the sender's address; TLocEnt is its counterpart at the
    // recipient.
    TLocColeta locColeta;
};

struct TExped {
    std::string CNPJCPF, IE, xNome, fone;
    TEndereco enderExped;
    std::string email;
};

struct TReceb {
    std::string CNPJCPF, IE, xNome, fone;
    TEndereco enderReceb;
    std::string email;
};

struct TLocEnt {
    std::string CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun, UF;
};

struct TDest {
    // ISUF is the recipient's SUFRAMA registration and has no equivalent in the other parties.
    std::string CNPJCPF, IE, xNome, fone, ISUF;
    TEndereco enderDest;
    std::string email;
    TLocEnt locEnt;
};

// --- values and taxes -------------------------------------------------------------

struct TCompCollectionItem {
    std::string xNome;
    Currency vComp;
};
using TCompCollection = TFiscObjectList<TCompCollectionItem>;

// The totals are plain fields that no code here derives from Comp: items of 100.00 and 20.00 do
// not make vTPrest 120.00 by themselves.
struct TVPrest {
    Currency vTPrest;
    Currency vRec;
    TCompCollection Comp;
};

struct TCST00 {
    // This and the other ICMS groups all start with cst00, even those meant for another code, so
    // CST must be set along with the amounts.
    TdfeCSTIcms CST = TdfeCSTIcms::cst00;
    // Rates are percentages, not fractions: 12% is held as 12, and a base of 1000.00 gives a tax
    // of 120.00.
    Currency vBC, pICMS, vICMS;
};
struct TCST20 {
    TdfeCSTIcms CST = TdfeCSTIcms::cst00;
    // vBC is the base after the reduction: 1000.00 with pRedBC 20 leaves 800.00, and at 12% the
    // tax is 96.00.
    Currency pRedBC, vBC, pICMS, vICMS;
};
struct TCST45 {
    // This group serves several codes without tax due (40, 41 and 51), so the code itself is the
    // information it carries.
    TdfeCSTIcms CST = TdfeCSTIcms::cst00;
};
struct TCST60 {
    TdfeCSTIcms CST = TdfeCSTIcms::cst00;
    // Tax already withheld under substitution; these amounts are not a new charge on this
    // document.
    Currency vBCSTRet, vICMSSTRet, pICMSSTRet, vCred;
};
struct TCST90 {
    TdfeCSTIcms CST = TdfeCSTIcms::cst00;
    Currency pRedBC, vBC, pICMS, vICMS, vCred;
};
// For tax owed to a state other than the issuer's; the fields repeat those of the reduced-base
// group with their own element names.
struct TICMSOutraUF {
    TdfeCSTIcms CST = TdfeCSTIcms::cst00;
    Currency pRedBCOutraUF, vBCOutraUF, pICMSOutraUF, vICMSOutraUF;
};
struct TICMSSN {
    TdfeCSTIcms CST = TdfeCSTIcms::cst00;
    int indSN = 0;
};

// All seven groups are present whatever the taxation. SituTrib picks the one written, and the CST
// inside that group is a separate field, so the two must be set to agree.
struct TICMS {
    TdfeCSTIcms SituTrib = TdfeCSTIcms::cst00;
    TCST00 ICMS00;
    TCST20 ICMS20;
    TCST45 ICMS45;
    TCST60 ICMS60;
    TCST90 ICMS90;
    TICMSOutraUF ICMSOutraUF;
    TICMSSN ICMSSN;
};

// Splits the difference between internal and interstate tax between the states where the service
// ends and begins. With pICMSInterPart at 60, a difference of 50.00 gives 30.00 to vICMSUFFim and
// 20.00 to vICMSUFIni.
struct TICMSUFFim {
    Currency vBCUFFim, pFCPUFFim, pICMSUFFim, pICMSInter, pICMSInterPart, vFCPUFFim, vICMSUFFim,
        vICMSUFIni;
};

// Federal taxes, a group of the CT-e OS.
struct TinfTribFed {
    Currency vPIS, vCOFINS, vIR, vINSS, vCSLL;
};

struct TImp {
    TICMS ICMS;
    // The approximate tax burden shown to the consumer; it is informative and not a tax to
    // collect.
    Currency vTotTrib;
    std::string infAdFisco;
    TICMSUFFim ICMSUFFim;
    TinfTribFed infTribFed;
};

// --- normal-document content ----------------------------------------------------

struct TInfQCollectionItem {
    TUnidMed cUnid = TUnidMed::uM3;
    std::string tpMed;
    Currency qCarga;
};
using TInfQCollection = TFiscObjectList<TInfQCollectionItem>;

struct TInfCarga {
    Currency vCarga;
    std::string proPred, xOutCat;
    TInfQCollection infQ;
    // The cargo value for insurance, kept apart from vCarga because the two may differ.
    Currency vCargaAverb;
};

// Shared by every list of seals in the model: cargo units, transport units, the road group and
// containers.
struct TLacreCollectionItem {
    std::string nLacre;
};
using TLacreCollection = TFiscObjectList<TLacreCollectionItem>;

struct TinfUnidCargaCollectionItem {
    TdfeUnidCarga tpUnidCarga = TdfeUnidCarga::ucContainer;
    std::string idUnidCarga;
    TLacreCollection lacUnidCarga;
    // The apportioned quantity is a double, so the four-decimal rounding of Currency does not
    // apply to it.
    double qtdRat = 0;
};
using TinfUnidCargaCollection = TFiscObjectList<TinfUnidCargaCollectionItem>;

struct TinfUnidTranspCollectionItem {
    TdfeUnidTransp tpUnidTransp = TdfeUnidTransp::utRodoTracao;
    std::string idUnidTransp;
    TLacreCollection lacUnidTransp;
    // Cargo units sit inside the transport unit that carries them. The invoice items also have a
    // list of their own for cargo units without one.
    TinfUnidCargaCollection infUnidCarga;
    double qtdRat = 0;
};
using TinfUnidTranspNFCollection = TFiscObjectList<TinfUnidTranspCollectionItem>;
using TinfUnidTranspOutrosCollection = TFiscObjectList<TinfUnidTranspCollectionItem>;

// A paper invoice has no access key to look up, so its model, number, date and values must all be
// given here; TInfNFeCollectionItem needs only the key.
struct TInfNFCollectionItem {
    std::string nRoma, nPed;
    TcteModeloNF modelo = TcteModeloNF::moNF011AAvulsa;
    std::string serie, nDoc;
    DateTime dEmi;
    Currency vBC, vICMS, vBCST, vST, vProd, vNF;
    int nCFOP = 0;
    Currency nPeso;
    std::string PIN;
    DateTime dPrev;
    TinfUnidTranspNFCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfNFCollection = TFiscObjectList<TInfNFCollectionItem>;

struct TInfNFeCollectionItem {
    // The 44-digit key is text because no built-in integer type of the usual sizes can hold it.
    std::string chave, PIN;
    DateTime dPrev;
    TinfUnidTranspNFCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfNFeCollection = TFiscObjectList<TInfNFeCollectionItem>;

struct TInfOutrosCollectionItem {
    TcteTipoDocumento tpDoc = TcteTipoDocumento::tdDeclaracao;
    std::string descOutros, nDoc;
    DateTime dEmi;
    Currency vDocFisc;
    DateTime dPrev;
    TinfUnidTranspOutrosCollection infUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
};
using TInfOutrosCollection = TFiscObjectList<TInfOutrosCollectionItem>;

// All three lists exist, but the layout lets a document name its cargo papers by one kind only:
// paper invoices, electronic invoices or other documents.
struct TInfDoc {
    TInfNFCollection infNF;
    TInfNFeCollection infNFe;
    TInfOutrosCollection infOutros;
};

struct TIdDocAntPapCollectionItem {
    TcteTipoDocumentoAnterior tpDoc = TcteTipoDocumentoAnterior::daCTRC;
    std::string serie, subser, nDoc;
    DateTime dEmi;
};
using TIdDocAntPapCollection = TFiscObjectList<TIdDocAntPapCollectionItem>;

struct TIdDocAntEleCollectionItem {
    // The two key fields are not kept in step: a document moved from layout 2.00 to 3.00 needs
    // chCTe filled, even if chave already holds the key.
    std::string chave;  // layout 2.00
    std::string chCTe;  // from layout 3.00
};
using TIdDocAntEleCollection = TFiscObjectList<TIdDocAntEleCollectionItem>;

// Paper and electronic documents of the same issuer are kept in separate lists, since a paper one
// is named by series and number and an electronic one by its key.
struct TIdDocAntCollectionItem {
    TIdDocAntPapCollection idDocAntPap;
    TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = TFiscObjectList<TIdDocAntCollectionItem>;

// Top of three levels: an issuer, its groups of documents, and within each the paper and
// electronic ones.
struct TEmiDocAntCollectionItem {
    std::string CNPJCPF, IE, UF, xNome;
    TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = TFiscObjectList<TEmiDocAntCollectionItem>;

struct TDocAnt {
    TEmiDocAntCollection emiDocAnt;
};

struct TSegCollectionItem {
    // Starts as the sender, so set it whenever another party is responsible for the insurance.
    TcteRspSeg respSeg = TcteRspSeg::rsRemetente;
    std::string xSeg, nApol, nAver;
    Currency vCarga;
};
using TSegCollection = TFiscObjectList<TSegCollectionItem>;

struct TPeriCollectionItem {
    // The quantities are text here, unlike the Currency amounts elsewhere; they cannot be added up
    // without parsing.
    std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo, pontoFulgor, qTotEmb;
    TpUniMed uniAP = TpUniMed::umKG;
};
using TPeriCollection = TFiscObjectList<TPeriCollectionItem>;

struct TVeicNovosCollectionItem {
    std::string chassi, cCor, xCor, cMod;
    Currency vUnit, vFrete;
};
using TVeicNovosCollection = TFiscObjectList<TVeicNovosCollectionItem>;

struct TFat {
    std::string nFat;
    // The net amount is not calculated here. An invoice of 1000.00 with a discount of 50.00 needs
    // vLiq set to 950.00 by whoever fills it.
    Currency vOrig, vDesc, vLiq;
};

struct TDupCollectionItem {
    std::string nDup;
    DateTime dVenc;
    Currency vDup;
};
using TDupCollection = TFiscObjectList<TDupCollectionItem>;

struct TCobr {
    TFat fat;
    TDupCollection dup;
};

// Series and number are integers and the model is text here, whereas TInfNFCollectionItem has text
// numbers and an enumerated model. Copying between the two needs conversion both ways.
struct TRefNF {
    std::string CNPJCPF;
    std::string modelo;  // the element "mod"
    int serie = 0, subserie = 0, nro = 0;
    Currency valor;
    DateTime dEmi;
};

// Three ways to name the document a taker liable to ICMS has issued; only one applies at a time.
struct TTomaICMS {
    std::string refNFe;
    TRefNF refNF;
    std::string refCte;
};

struct TTomaNaoICMS {
    std::string refCteAnu;
};

// Of the two taker groups, tomaICMS is for a taker who pays ICMS and issues a document of its own,
// tomaNaoICMS for one who does not.
struct TInfCteSub {
    std::string chCte, refCteAnu;
    TTomaICMS tomaICMS;
    TTomaNaoICMS tomaNaoICMS;
    TIndicador indAlteraToma = TIndicador::tiNao;
};

// The remark that goes with ide.indGlobalizado, which starts as no; the indicator and this text
// are set separately.
struct TinfGlobalizado {
    std::string xObs;
};

struct TinfCTeMultimodalCollectionItem {
    std::string chCTeMultimodal;
};
using TinfCTeMultimodalCollection = TFiscObjectList<TinfCTeMultimodalCollectionItem>;

struct TinfServVinc {
    TinfCTeMultimodalCollection infCTeMultimodal;
};

struct TinfServico {
    std::string xDescServ;
    Currency qCarga;
};

struct TinfDocRefCollectionItem {
    std::string nDoc, serie, subserie;
    DateTime dEmi;
    Currency vDoc;
    // The key of an electronic ticket stands in place of number, series, date and value, which
    // identify a document without a key.
    std::string chBPe;
};
using TinfDocRefCollection = TFiscObjectList<TinfDocRefCollectionItem>;

struct TinfGTVeCompCollectionItem {
    TtpComp tpComp = TtpComp::tcCustodia;
    Currency vComp;
    std::string xComp;
};
using TinfGTVeCompCollection = TFiscObjectList<TinfGTVeCompCollectionItem>;

// A GTV-e is referred to by its key, followed by the price components it contributes.
struct TinfGTVeCollectionItem {
    std::string chCTe;
    TinfGTVeCompCollection Comp;
};
using TinfGTVeCollection = TFiscObjectList<TinfGTVeCollectionItem>;

// --- modal groups ----------------------------------------------------------------

struct TEmiOCC {
    std::string CNPJ, cInt, IE, UF, fone;
};

struct TOccCollectionItem {
    std::string serie;
    int nOcc = 0;
    DateTime dEmi;
    TEmiOCC emiOcc;
};
using TOccCollection = TFiscObjectList<TOccCollectionItem>;

struct TValePedCollectionItem {
    // Three text fields identify a toll voucher: supplier, purchase receipt and the party that
    // paid for it.
    std::string CNPJForn, nCompra, CNPJPg;
    Currency vValePed;
};
using TValePedCollection = TFiscObjectList<TValePedCollectionItem>;

struct TProp {
    std::string CNPJCPF, RNTRC, xNome, IE, UF;
    TcteProp tpProp = TcteProp::tpTACAgregado;
};

struct TVeicCollectionItem {
    std::string cInt, RENAVAM, placa;
    // Whole numbers: tare and capacity in kilograms, then capacity in cubic metres.
    int tara = 0, capKG = 0, capM3 = 0;
    // Tells whether the vehicle is the carrier's own or a third party's. Prop.tpProp has the same
    // name but another type and classes the owner, so the two are not interchangeable.
    TcteTipoPropriedade tpProp = TcteTipoPropriedade::tpProprio;
    TcteTipoVeiculo tpVeic = TcteTipoVeiculo::tvTracao;
    TcteTipoRodado tpRod = TcteTipoRodado::trNaoAplicavel;
    TcteTipoCarroceria tpCar = TcteTipoCarroceria::tcNaoAplicavel;
    std::string UF;
    // Present for an own vehicle too; its contents matter only when the vehicle belongs to
    // somebody else.
    TProp Prop;
};
using TVeicCollection = TFiscObjectList<TVeicCollectionItem>;

struct TMotoCollectionItem {
    std::string xNome, CPF;
};
using TMotoCollection = TFiscObjectList<TMotoCollectionItem>;

struct TRodo {
    std::string RNTRC;
    DateTime dPrev;
    TcteLotacao lota = TcteLotacao::ltNao;
    std::string CIOT;
    TOccCollection occ;
    TValePedCollection valePed;
    TVeicCollection veic;
    TLacreCollection lacRodo;
    TMotoCollection moto;
};

struct TPropOS {
    // TAF and the state registration number are alternatives: an operator has one or the other.
    // TRodoOS has the same pair for the carrier.
    std::string CNPJCPF, TAF, NroRegEstadual, xNome, IE, UF;
    TcteProp tpProp = TcteProp::tpTACAgregado;
};

struct TVeicOS {
    std::string placa, RENAVAM;
    TPropOS prop;
    std::string UF;
};

struct TinfFretamento {
    // Starts with the enumerator for none, so a charter that was not given can be told from a real
    // kind.
    TtpFretamento tpFretamento = TtpFretamento::tfNenhum;
    TDataHoraFuso dhViagem;
};

struct TRodoOS {
    std::string TAF, NroRegEstadual;
    TVeicOS veic;
    TinfFretamento infFretamento;
};

struct TTarifa {
    std::string CL, cTar;
    Currency vTar;
};

// The enumeration is wrapped in a structure so that the list can own it like any other repeated
// group.
struct TpInfManuCollectionItem {
    TpInfManu nInfManu = TpInfManu::imCEEAV;
};
using TpInfManuCollection = TFiscObjectList<TpInfManuCollectionItem>;

struct TNatCarga {
    std::string xDime;
    TpInfManuCollection cinfManu;
    std::string cIMP;
};

struct TAereo {
    // A nine-digit number at most fits an int, while the eleven digits of nOCA would not, so that
    // one is text.
    int nMinu = 0;
    std::string nOCA;
    DateTime dPrevAereo;
    std::string xLAgEmi, IdT;
    TTarifa tarifa;
    TNatCarga natCarga;
};

struct TBalsaCollectionItem {
    std::string xBalsa;
};
using TBalsaCollection = TFiscObjectList<TBalsaCollectionItem>;

struct TInfNFAquavCollectionItem {
    std::string serie, nDoc;
    // The apportioned share is a double here too, like qtdRat in the cargo units.
    double unidRat = 0;
};
using TInfNFAquavCollection = TFiscObjectList<TInfNFAquavCollectionItem>;

struct TInfNFeAquavCollectionItem {
    std::string chave;
    double unidRat = 0;
};
using TInfNFeAquavCollection = TFiscObjectList<TInfNFeAquavCollectionItem>;

struct TInfDocAquav {
    TInfNFAquavCollection infNF;
    TInfNFeAquavCollection infNFe;
};

// Each container has its own seals and its own list of invoices, so the documents can be traced to
// the container they travel in.
struct TdetContCollectionItem {
    std::string nCont;
    TLacreCollection Lacre;
    TInfDocAquav infDoc;
};
using TdetContCollection = TFiscObjectList<TdetContCollectionItem>;

struct TAquav {
    // vPrest is the base on which the freight surcharge vAFRMM is charged; the second is stored,
    // not calculated from the first.
    Currency vPrest, vAFRMM;
    std::string nBooking, nCtrl, xNavio;
    TBalsaCollection balsa;
    std::string nViag;
    TcteDirecao direc = TcteDirecao::drNorte;
    std::string prtEmb, prtTrans, prtDest;
    TTipoNavegacao tpNav = TTipoNavegacao::tnInterior;
    std::string irin;
    TdetContCollection detCont;
};

struct TTrafMut {
    // Both fields start with the origin railway, whether or not there is mutual traffic; tpTraf in
    // TFerrov tells if this group counts.
    TcteTrafegoMutuo respFat = TcteTrafegoMutuo::tmOrigem;
    TcteTrafegoMutuo ferrEmi = TcteTrafegoMutuo::tmOrigem;
    std::string chCTeFerroOrigem;
};

struct TEnderFerro {
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF;
};

struct TFerroEnvCollectionItem {
    std::string CNPJ, cInt, IE, xNome;
    TEnderFerro enderFerro;
};
using TFerroEnvCollection = TFiscObjectList<TFerroEnvCollectionItem>;

struct TDetVagCollectionItem {
    int nVag = 0;
    Currency cap;
    std::string tpVag;
    // pesoR is the real weight and pesoBC the weight used to charge the freight, so they may
    // differ for the same wagon.
    Currency pesoR, pesoBC;
};
using TDetVagCollection = TFiscObjectList<TDetVagCollectionItem>;

struct TFerrov {
    TcteTipoTrafego tpTraf = TcteTipoTrafego::ttProprio;
    TTrafMut trafMut;
    std::string fluxo, idTrem;
    Currency vFrete;
    TFerroEnvCollection ferroEnv;
    TDetVagCollection detVag;
};

struct TDuto {
    Currency vTar;
    // The period during which the pipeline service is provided.
    DateTime dIni;
    DateTime dFim;
};

struct TMultimodal {
    std::string COTM;
    TpcnindNegociavel indNegociavel = TpcnindNegociavel::inNaoNegociavel;
    std::string xSeg, CNPJ, nApol, nAver;
};

// Used by ordinary and substitute documents; complements and annulments have their own groups in
// TCTe. Every modal group is present, so consult ide.modal, not the existence of a group, to know
// which applies.
struct TInfCTeNorm {
    TInfCarga infCarga;
    TInfDoc infDoc;
    TDocAnt docAnt;
    TSegCollection seg;
    TRodo rodo;
    // Road transport has two groups: rodo for model 57 and this one for model 67. The modal alone
    // does not decide between them.
    TRodoOS rodoOS;
    TAereo aereo;
    TAquav aquav;
    TFerrov ferrov;
    TDuto duto;
    TMultimodal multimodal;
    TPeriCollection peri;
    TVeicNovosCollection veicNovos;
    TCobr cobr;
    TInfCteSub infCteSub;
    TinfGlobalizado infGlobalizado;
    TinfServVinc infServVinc;
    TinfDocRefCollection infDocRef;
    TinfServico infServico;
    std::string refCTeCanc;
    TinfGTVeCollection infGTVe;
};

// --- complement, annulment, downloaders, technical responsible, GTV-e ----------

struct TInfCteComp {
    // Holds one complemented key only. Layout 4.00 allows several and uses TCTe::infCteComp10, and
    // nothing here copies from one to the other.
    std::string chave;
};

struct TInfCteCompCollectionItem {
    std::string chCTe;
};
using TInfCteCompCollection = TFiscObjectList<TInfCteCompCollectionItem>;

struct TInfCteAnu {
    std::string chCTe;  // the element "chCte"
    DateTime dEmi;
};

struct TautXMLCollectionItem {
    // One item for each person or firm allowed to download the document, besides the parties named
    // in it.
    std::string CNPJCPF;
};
using TautXMLCollection = TFiscObjectList<TautXMLCollectionItem>;

using TinfRespTec = fisc::TinfRespTec;

struct TinfCTeSupl {
    // Stands beside the signed element in the XML, not inside it, so the signature does not cover
    // this text.
    std::string qrCodCTe;
};

struct TinfEspecieCollectionItem {
    TEspecie tpEspecie = TEspecie::teNumerario;
    // A double, not the Currency used for other money in the model; mind the rounding when
    // comparing or adding the two.
    double vEspecie = 0;
    TtpNumerario tpNumerario = TtpNumerario::tnNacional;
    // Names the currency when tpNumerario is foreign; the initial national value needs no name.
    std::string xMoedaEstr;
};
using TinfEspecieCollection = TFiscObjectList<TinfEspecieCollectionItem>;

struct TinfVeiculoCollectionItem {
    std::string placa, UF, RNTRC;
};
using TinfVeiculoCollection = TFiscObjectList<TinfVeiculoCollectionItem>;

struct TdetGTV {
    TinfEspecieCollection infEspecie;
    double qCarga = 0;
    TinfVeiculoCollection infVeiculo;
};

// --- the document ----------------------------------------------------------------

class TCTe {
public:
    TCTe() = default;
    // Copying is disabled because the repeated groups are lists that own their items. Pass a
    // document by reference, and fill a new one when a second is needed.
    TCTe(const TCTe&) = delete;
    TCTe& operator=(const TCTe&) = delete;

    TInfCTe infCTe;
    TIde ide;
    TCompl compl_;  // "compl" (the word is an operator name in C++)
    TEmit emit;
    // The taker of a CT-e OS; for the ordinary CT-e look at ide.toma03 and ide.toma4.
    TToma toma;
    TRem rem;
    TExped exped;
    TReceb receb;
    TDest dest;
    TVPrest vPrest;
    TImp imp;
    TInfCTeNorm infCTeNorm;
    TInfCteComp infCteComp;
    TInfCteCompCollection infCteComp10;
    TInfCteAnu infCteAnu;
    TautXMLCollection autXML;
    TinfRespTec infRespTec;
    TinfCTeSupl infCTeSupl;
    // This, destino and detGTV belong to the GTV-e and stay empty in the other two models.
    TEnderEmit origem;
    TEnderEmit destino;
    TdetGTV detGTV;
    // The authorisation protocol, which comes from the authority's answer and is not part of the
    // signed text.
    TProcCTe procCTe;
    TSignature signature;
    // The document the model was last read from (TCTeR), so that writing it
    // again keeps what the document holds; none for a model the program filled.
    std::shared_ptr<const TElementosLidos> ElementosLidos;
};

} // namespace fisc::cte
