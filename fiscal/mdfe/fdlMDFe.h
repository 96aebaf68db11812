// TMDFe: the in-memory MDF-e (model 58, layouts 1.00 and 3.00). A tree of
// plain groups named after the elements of the published layout; every
// group exists in every document, made by its owner and freed with it;
// repeated groups are owning lists (New/Add/Items/Count/Clear). The screens,
// the reader and the INI exchange fill it; the writer (TMDFeW) turns it into
// the document's XML; the DAMDFE prints read it.
//
// Value kinds: text std::string; integer int; money, weights and quantities
// trandor::Currency (four decimals); coordinates double; dates
// trandor::DateTime (30/12/1899 00:00 = not set); date-times with their UTC
// offset TDataHoraFuso (a document read keeps the offset it carried).
//
// Names differing from the layout: Ide.modelo is "mod"; procMDFe is the
// protMDFe of the processed document; signature is "Signature"; seg's aver
// is the list of "nAver". Every CNPJCPF holds a CNPJ or a CPF (element
// "CNPJ" or "CPF" by the number), disp's CNPJPg likewise ("CNPJPg" or
// "CPFPg"). In seg, respSeg and CNPJCPF are the infResp group, xSeg and
// CNPJ the infSeg group. rodo.RNTRC, rodo.CIOT and rodo.valePed are the
// places of layout 1.00; layout 3.00 keeps them in rodo.infANTT.
// indReentrega is text ("1" or empty).
#pragma once
#include "fiscal/core/fdlRespTec.h"
#include <memory>
#include <string>

#include "common/Currency.h"
#include "common/DateTime.h"
#include "fiscal/core/FiscDataHoraFuso.h"
#include "fiscal/core/FiscElementosLidos.h"
#include "fiscal/core/FiscObjectList.h"
#include "fiscal/core/fdlConversao.h"
#include "fiscal/core/fdlSignature.h"
#include "fiscal/mdfe/fdlConversaoMDFe.h"
#include "fiscal/mdfe/fdlProcMDFe.h"

namespace fisc::mdfe {

using trandor::Currency;
using trandor::DateTime;

// --- root and identification ---------------------------------------------------

struct TinfMDFe {
    std::string Id;     // "MDFe" + the 44-digit access key
    double versao = 0;  // 1.00, 3.00
    // versao="3.00": the attribute text, "1.00" when versao is 0 or less.
    std::string VersaoStr() const;
};

struct TinfMunCarregaCollectionItem {
    int cMunCarrega = 0;
    std::string xMunCarrega;
};
using TinfMunCarregaCollection = TFiscObjectList<TinfMunCarregaCollectionItem>;

struct TinfPercursoCollectionItem {
    std::string UFPer;
};
using TinfPercursoCollection = TFiscObjectList<TinfPercursoCollectionItem>;

struct TIde {
    int cUF = 0;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
    TTpEmitenteMDFe tpEmit = TTpEmitenteMDFe::teTransportadora;
    TTransportadorMDFe tpTransp = TTransportadorMDFe::ttNenhum;
    std::string modelo;  // "mod"
    int serie = 0;
    int nMDF = 0;
    int cMDF = 0;
    int cDV = 0;
    TModalMDFe modal = TModalMDFe::moRodoviario;
    TDataHoraFuso dhEmi;
    TdfeTipoEmissao tpEmis = TdfeTipoEmissao::teNormal;
    TdfeProcessoEmissao procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
    std::string verProc;
    std::string UFIni;
    std::string UFFim;
    TinfMunCarregaCollection infMunCarrega;
    TinfPercursoCollection infPercurso;
    TDataHoraFuso dhIniViagem;
    TIndicador indCanalVerde = TIndicador::tiNao;
    TIndicador indCarregaPosterior = TIndicador::tiNao;
};

struct TenderEmit {
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    int CEP = 0;
    std::string UF, fone, email;
};

struct Temit {
    std::string CNPJCPF, IE, xNome, xFant;
    TenderEmit enderEmit;
};

// --- road modal ------------------------------------------------------------------

struct TlacresCollectionItem {
    std::string nLacre;
};
using TlacresCollection = TFiscObjectList<TlacresCollectionItem>;

struct TinfCIOTCollectionItem {
    std::string CIOT, CNPJCPF;
};
using TinfCIOTCollection = TFiscObjectList<TinfCIOTCollectionItem>;

struct TdispCollectionItem {
    std::string CNPJForn;
    std::string CNPJPg;  // "CNPJPg" or "CPFPg"
    std::string nCompra;
    Currency vValePed;
    TtpValePed tpValePed = TtpValePed::tvpNenhum;
};
using TdispCollection = TFiscObjectList<TdispCollectionItem>;

struct TvalePed {
    TdispCollection disp;
    TcategCombVeic categCombVeic = TcategCombVeic::tcNenhum;
};

struct TinfContrato {
    std::string NroContrato;
    Currency vContratoGlobal;
};

struct TinfContratanteCollectionItem {
    std::string xNome, CNPJCPF, idEstrangeiro;
    TinfContrato infContrato;
};
using TinfContratanteCollection = TFiscObjectList<TinfContratanteCollectionItem>;

struct TCompCollectionItem {
    TComp tpComp = TComp::tcValePedagio;
    Currency vComp;
    std::string xComp;
};
using TCompCollection = TFiscObjectList<TCompCollectionItem>;

struct TInfPrazoCollectionItem {
    int nParcela = 0;
    DateTime dVenc;
    Currency vParcela;
};
using TInfPrazoCollection = TFiscObjectList<TInfPrazoCollectionItem>;

struct TinfBanc {
    std::string codBanco, codAgencia, CNPJIPEF, PIX;
};

struct TinfPagCollectionItem {
    std::string xNome, CNPJCPF, idEstrangeiro;
    TCompCollection Comp;
    Currency vContrato;
    // A high-performance operation is declared only when someone chose it.
    TIndicador indAltoDesemp = TIndicador::tiNao;
    TIndPag indPag = TIndPag::ipVista;
    Currency vAdiant;
    TIndicador indAntecipaAdiant = TIndicador::tiNao;
    TInfPrazoCollection infPrazo;
    TtpAntecip tpAntecip = TtpAntecip::taNenhum;
    TinfBanc infBanc;
};
using TinfPagCollection = TFiscObjectList<TinfPagCollectionItem>;

struct TinfANTT {
    std::string RNTRC;
    TinfCIOTCollection infCIOT;
    TinfContratanteCollection infContratante;
    TvalePed valePed;
    TinfPagCollection infPag;
};

struct Tprop {
    std::string CNPJCPF, RNTRC, xNome, IE, UF;
    TcteProp tpProp = TcteProp::tpTACAgregado;
};

struct TcondutorCollectionItem {
    std::string xNome, CPF;
};
using TcondutorCollection = TFiscObjectList<TcondutorCollectionItem>;

struct TveicTracao {
    std::string cInt, placa, RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    TcondutorCollection condutor;
    TcteTipoRodado tpRod = TcteTipoRodado::trNaoAplicavel;
    TcteTipoCarroceria tpCar = TcteTipoCarroceria::tcNaoAplicavel;
    std::string UF;
};

struct TveicReboqueCollectionItem {
    std::string cInt, placa, RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    TcteTipoCarroceria tpCar = TcteTipoCarroceria::tcNaoAplicavel;
    std::string UF;
};
using TveicReboqueCollection = TFiscObjectList<TveicReboqueCollectionItem>;

struct Trodo {
    std::string RNTRC;  // layout 1.00
    std::string CIOT;   // layout 1.00
    TinfANTT infANTT;
    TveicTracao veicTracao;
    TveicReboqueCollection veicReboque;
    TvalePed valePed;   // layout 1.00
    std::string codAgPorto;
    TlacresCollection lacRodo;
};

// --- air, waterway and rail modals ---------------------------------------------------

struct Taereo {
    std::string nac, matr, nVoo, cAerEmb, cAerDes;
    DateTime dVoo;
};

struct TinfTermCarregCollectionItem {
    std::string cTermCarreg, xTermCarreg;
};
using TinfTermCarregCollection = TFiscObjectList<TinfTermCarregCollectionItem>;

struct TinfTermDescarregCollectionItem {
    std::string cTermDescarreg, xTermDescarreg;
};
using TinfTermDescarregCollection = TFiscObjectList<TinfTermDescarregCollectionItem>;

struct TinfEmbCombCollectionItem {
    std::string cEmbComb, xBalsa;
};
using TinfEmbCombCollection = TFiscObjectList<TinfEmbCombCollectionItem>;

struct TinfUnidCargaVaziaCollectionItem {
    std::string idUnidCargaVazia;
    TdfeUnidCarga tpUnidCargaVazia = TdfeUnidCarga::ucContainer;
};
using TinfUnidCargaVaziaCollection = TFiscObjectList<TinfUnidCargaVaziaCollectionItem>;

struct TinfUnidTranspVaziaCollectionItem {
    std::string idUnidTranspVazia;
    TdfeUnidTransp tpUnidTranspVazia = TdfeUnidTransp::utRodoTracao;
};
using TinfUnidTranspVaziaCollection = TFiscObjectList<TinfUnidTranspVaziaCollectionItem>;

struct Taquav {
    std::string CNPJAgeNav, irin, tpEmb, cEmbar, xEmbar, nViagem, cPrtEmb, cPrtDest, prtTrans;
    TTipoNavegacao tpNav = TTipoNavegacao::tnInterior;
    TinfTermCarregCollection infTermCarreg;
    TinfTermDescarregCollection infTermDescarreg;
    TinfEmbCombCollection infEmbComb;
    TinfUnidCargaVaziaCollection infUnidCargaVazia;
    TinfUnidTranspVaziaCollection infUnidTranspVazia;
};

struct TvagCollectionItem {
    Currency pesoBC, pesoR;
    std::string tpVag, serie;
    int nVag = 0;
    int nSeq = 0;
    Currency TU;
};
using TvagCollection = TFiscObjectList<TvagCollectionItem>;

struct Tferrov {
    std::string xPref;
    TDataHoraFuso dhTrem;
    std::string xOri, xDest;
    int qVag = 0;
    TvagCollection vag;
};

// --- documents ---------------------------------------------------------------------

struct TinfUnidCargaCollectionItem {
    TdfeUnidCarga tpUnidCarga = TdfeUnidCarga::ucContainer;
    std::string idUnidCarga;
    TlacresCollection lacUnidCarga;
    Currency qtdRat;
};
using TinfUnidCargaCollection = TFiscObjectList<TinfUnidCargaCollectionItem>;

struct TinfUnidTranspCollectionItem {
    TdfeUnidTransp tpUnidTransp = TdfeUnidTransp::utRodoTracao;
    std::string idUnidTransp;
    TlacresCollection lacUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
    Currency qtdRat;
};
using TinfUnidTranspCTeCollection = TFiscObjectList<TinfUnidTranspCollectionItem>;

struct TPeriCollectionItem {
    std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo;
};
using TPeriCTeCollection = TFiscObjectList<TPeriCollectionItem>;

struct TinfEntregaParcial {
    Currency qtdTotal, qtdParcial;
};

struct TinfCTeCollectionItem {
    std::string chCTe, SegCodBarra, indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    TinfEntregaParcial infEntregaParcial;
};
using TinfCTeCollection = TFiscObjectList<TinfCTeCollectionItem>;

struct TinfCTCollectionItem {
    std::string nCT;
    int serie = 0;
    int subser = 0;
    DateTime dEmi;
    Currency vCarga;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfCTCollection = TFiscObjectList<TinfCTCollectionItem>;

struct TinfNFeCollectionItem {
    std::string chNFe, SegCodBarra, indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfNFeCollection = TFiscObjectList<TinfNFeCollectionItem>;

struct TinfNFCollectionItem {
    std::string CNPJ, UF;
    int nNF = 0;
    int serie = 0;
    DateTime dEmi;
    Currency vNF;
    int PIN = 0;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfNFCollection = TFiscObjectList<TinfNFCollectionItem>;

struct TinfMDFeTranspCollectionItem {
    std::string chMDFe, indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfMDFeTranspCollection = TFiscObjectList<TinfMDFeTranspCollectionItem>;

struct TinfMunDescargaCollectionItem {
    int cMunDescarga = 0;
    std::string xMunDescarga;
    TinfCTeCollection infCTe;
    TinfCTCollection infCT;
    TinfNFeCollection infNFe;
    TinfNFCollection infNF;
    TinfMDFeTranspCollection infMDFeTransp;
};
using TinfMunDescargaCollection = TFiscObjectList<TinfMunDescargaCollectionItem>;

struct TinfDoc {
    TinfMunDescargaCollection infMunDescarga;
};

// --- insurance, predominant product, totals and closing groups ------------------------

struct TAverCollectionItem {
    std::string nAver;
};
using TAverCollection = TFiscObjectList<TAverCollectionItem>;

struct TSegCollectionItem {
    TRspSegMDFe respSeg = TRspSegMDFe::rsEmitente;
    std::string CNPJCPF;  // infResp
    std::string xSeg;     // infSeg
    std::string CNPJ;     // infSeg
    std::string nApol;
    TAverCollection aver;
};
using TSegCollection = TFiscObjectList<TSegCollectionItem>;

struct TinfLocal {
    int CEP = 0;
    double latitude = 0;
    double longitude = 0;
};

struct TprodPred {
    TCarga tpCarga = TCarga::tcGranelSolido;
    std::string xProd, cEAN, NCM;
    TinfLocal infLocalCarrega;
    TinfLocal infLocalDescarrega;
};

struct Ttot {
    int qCTe = 0;
    int qCT = 0;
    int qNFe = 0;
    int qNF = 0;
    int qMDFe = 0;
    Currency vCarga;
    TUnidMed cUnid = TUnidMed::uM3;
    Currency qCarga;
};

struct TautXMLCollectionItem {
    std::string CNPJCPF;
};
using TautXMLCollection = TFiscObjectList<TautXMLCollectionItem>;

struct TinfAdic {
    std::string infAdFisco, infCpl;
};

using TinfRespTec = fisc::TinfRespTec;

struct TinfMDFeSupl {
    std::string qrCodMDFe;
};

// --- the document ----------------------------------------------------------------

class TMDFe {
public:
    TMDFe() = default;
    TMDFe(const TMDFe&) = delete;
    TMDFe& operator=(const TMDFe&) = delete;

    TinfMDFe infMDFe;
    TIde Ide;
    Temit emit;
    Trodo rodo;
    Taereo aereo;
    Taquav aquav;
    Tferrov ferrov;
    TinfDoc infDoc;
    TSegCollection seg;
    Ttot tot;
    TlacresCollection lacres;
    TautXMLCollection autXML;
    TinfAdic infAdic;
    TinfRespTec infRespTec;
    TinfMDFeSupl infMDFeSupl;
    TprodPred prodPred;
    TProcMDFe procMDFe;
    TSignature signature;
    // The document the model was last read from (TMDFeR), so that writing it
    // again keeps what the document holds; none for a model the program filled.
    std::shared_ptr<const TElementosLidos> ElementosLidos;
};

} // namespace fisc::mdfe
