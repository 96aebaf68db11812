// MDF-e models built in code for the tests: one per kind of manifest the
// carrier issues or reads (road with trailers, CIOT, toll vouchers and the
// payment of the operation; a carrier of its own cargo with NF-e and
// dangerous goods; air; waterway; rail), each with documents per unloading
// city, insurance, totals, seals, authorised downloaders and the technical
// responsible.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/mdfe/fdlMDFe.h"
#include "tests/support/TempDir.h"

namespace mdfe_teste {

using namespace fisc;
using namespace fisc::mdfe;
using trandor::Currency;

// The time defaults to midnight, which suits fields that hold only a date, such as a due date.
inline trandor::DateTime Data(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return trandor::DateTime{trandor::Date{a, m, d}, trandor::Time{h, mi, s, 0}};
}

// The result of parseDot is dereferenced at once, so the text must be a number with a decimal
// point, such as 12500.1234. Going through text keeps the decimals exact.
inline Currency Valor(const char* texto) { return *Currency::parseDot(texto); }

// The project's copy of the MDF-e schema package.
inline std::string Pacote() { return (trandor::test::schemasDir() / "PL_MDFe_300b").string(); }

// A generator's alerts, one per line, for failure messages.
inline std::string Juntar(const std::vector<std::string>& linhas)
{
    std::string r;
    for (const auto& l : linhas) r += l + "\n";
    return r;
}

// Builds a key for São Paulo, series 1, November 2026 and emission type 1. The random code follows
// from the number, 10000011 for 11, so different numbers give different keys and the same
// arguments give the same key in every test.
inline std::string Chave(int modelo, int numero, const char* cnpj = "11222333000181")
{
    return MontarChaveAcesso(35, cnpj, 1, Data(2026, 11, 2), numero, 1, 10000000 + numero, modelo);
}

// What every manifest has: identification, issuer, one unloading city, totals.
inline void PreencherBase(TMDFe& m, TModalMDFe modal)
{
    // Expects an empty model: New appends, so a second call would double the cities and the route.
    // The document counts in tot are left to the callers, which know how many documents they add.
    m.infMDFe.versao = 3.0;
    TIde& ide = m.Ide;
    ide.cUF = 35;
    // RegrasDeNegocio configures its component for this same environment; a manifest of another
    // one breaks rule 252.
    ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
    ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
    ide.modelo = "58";
    ide.serie = 1;
    ide.nMDF = 4321;
    ide.cMDF = 12345678;
    ide.modal = modal;
    ide.dhEmi = Data(2026, 11, 2, 8, 15, 0);
    ide.verProc = "Trandor 1.0";
    ide.UFIni = "SP";
    ide.UFFim = "MG";
    auto& carrega = ide.infMunCarrega.New();
    carrega.cMunCarrega = 3550308;
    carrega.xMunCarrega = "SAO PAULO";
    ide.infPercurso.New().UFPer = "RJ";
    Temit& e = m.emit;
    // The CNPJ, the state registration and the phone carry punctuation, as a user would type them.
    // Chave uses the same CNPJ bare, so key and issuer agree only once the mask is removed.
    e.CNPJCPF = "11.222.333/0001-81";
    e.IE = "110.042.490.114";
    e.xNome = "TRANSPORTADORA MODELO LTDA";
    e.xFant = "MODELO";
    e.enderEmit.xLgr = "RUA DAS FLORES";
    e.enderEmit.nro = "100";
    e.enderEmit.xBairro = "CENTRO";
    e.enderEmit.cMun = 3550308;
    e.enderEmit.xMun = "SAO PAULO";
    // The postal code is held as a number, which drops the leading zero of 01001000.
    e.enderEmit.CEP = 1001000;
    e.enderEmit.UF = "SP";
    e.enderEmit.fone = "(11) 3333-4444";
    e.enderEmit.email = "fiscal@modelo.com.br";
    // This city is left without documents. The fillers fetch it again as Items(0) and hang their
    // CT-e, NF-e or MDF-e on it.
    auto& mun = m.infDoc.infMunDescarga.New();
    mun.cMunDescarga = 3106200;
    mun.xMunDescarga = "BELO HORIZONTE";
    m.tot.vCarga = Valor("15300.50");
    m.tot.cUnid = TUnidMed::uKG;
    m.tot.qCarga = Valor("12500.1234");
}

// The payment of a transport operation to the vehicle owner, in one instalment.
inline void Pagamento(TinfPagCollection& lista)
{
    // Appends to the list, so a second call leaves two payments, which the event tests use.
    // Component, contract and single instalment are all 1200.00, so the figures agree with each
    // other.
    auto& p = lista.New();
    p.xNome = "PROPRIETARIO DO VEICULO";
    p.CNPJCPF = "11144477735";
    auto& c = p.Comp.New();
    c.tpComp = TComp::tcOutros;
    c.vComp = Valor("1200.00");
    c.xComp = "Frete";
    p.vContrato = Valor("1200.00");
    p.indPag = TIndPag::ipPrazo;
    auto& z = p.infPrazo.New();
    z.nParcela = 1;
    z.dVenc = Data(2026, 12, 10);
    z.vParcela = Valor("1200.00");
    p.tpAntecip = TtpAntecip::taNaoPermiteAntecipar;
    // The payee is reached by PIX alone, with no bank or branch; PreencherRodoviario covers the
    // other form.
    p.infBanc.PIX = "pix@exemplo.com.br";
}

// Adds one CT-e with a transport unit that holds a cargo unit, each with its own seal and
// apportioned quantity. numero goes into the key, so it must not repeat within a manifest: the
// road model uses 11, 12 and 13.
inline void CTeComUnidades(TinfMunDescargaCollectionItem& mun, int numero, bool perigosa)
{
    auto& cte = mun.infCTe.New();
    cte.chCTe = Chave(57, numero);
    auto& u = cte.infUnidTransp.New();
    u.tpUnidTransp = TdfeUnidTransp::utRodoReboque;
    u.idUnidTransp = "ABC1D23";
    u.lacUnidTransp.New().nLacre = "L-100";
    auto& uc = u.infUnidCarga.New();
    uc.tpUnidCarga = TdfeUnidCarga::ucContainer;
    uc.idUnidCarga = "CONT123";
    uc.lacUnidCarga.New().nLacre = "LC-1";
    uc.qtdRat = Valor("3.5");
    u.qtdRat = Valor("12.25");
    // Without dangerous goods the list stays empty, so a model can hold CT-e of both shapes.
    if (perigosa) {
        auto& p = cte.peri.New();
        p.nONU = "1203";
        p.xNomeAE = "GASOLINA";
        p.xClaRisco = "3";
        p.grEmb = "II";
        p.qTotProd = "1000 L";
        p.qVolTipo = "5 tambores";
    }
}

inline void SegurosEFechamento(TMDFe& m)
{
    auto& s = m.seg.New();
    // With the service taker as the responsible party, its own document goes in CNPJCPF.
    // PreencherCargaPropria names the issuer as responsible and leaves that field out.
    s.respSeg = TRspSegMDFe::rsTomadorServico;
    s.CNPJCPF = "33000167000101";
    s.xSeg = "SEGURADORA EXEMPLO";
    s.CNPJ = "00000000000191";
    s.nApol = "APOL-2026-1";
    s.aver.New().nAver = "AV0001";
    s.aver.New().nAver = "AV0002";
    m.lacres.New().nLacre = "LACRE-9";
    // One 14-digit CNPJ and one 11-digit CPF, so both kinds of authorised downloader are present.
    m.autXML.New().CNPJCPF = "33000167000101";
    m.autXML.New().CNPJCPF = "11144477735";
    m.infAdic.infAdFisco = "Info ao fisco";
    // The angle brackets and the ampersand are markup in XML, so this text survives only if the
    // writer escapes it.
    m.infAdic.infCpl = "Carga com <cuidado> & atencao";
    m.infRespTec.CNPJ = "11222333000181";
    m.infRespTec.xContato = "SUPORTE TRANDOR";
    m.infRespTec.email = "suporte@trandor.com.br";
    m.infRespTec.fone = "1133334444";
}

// The fullest model: base first, then the road groups, then the documents, and the shared closing
// last. RegrasDeNegocio starts from it and expects it to break no rule as it stands.
inline void PreencherRodoviario(TMDFe& m)
{
    PreencherBase(m, TModalMDFe::moRodoviario);
    m.Ide.tpTransp = TTransportadorMDFe::ttETC;
    m.Ide.dhIniViagem = Data(2026, 11, 2, 9, 0, 0);
    m.Ide.indCanalVerde = TIndicador::tiSim;
    TinfANTT& a = m.rodo.infANTT;
    a.RNTRC = "12345678";
    auto& ciot = a.infCIOT.New();
    ciot.CIOT = "123456789012";
    ciot.CNPJCPF = "11144477735";
    auto& disp = a.valePed.disp.New();
    disp.CNPJForn = "33000167000101";
    disp.CNPJPg = "11222333000181";
    disp.nCompra = "770077";
    disp.vValePed = Valor("150.75");
    disp.tpValePed = TtpValePed::tvpTAG;
    a.valePed.categCombVeic = TcategCombVeic::tcVeicCom5Eixos;
    auto& contr = a.infContratante.New();
    contr.xNome = "CONTRATANTE SA";
    contr.CNPJCPF = "33000167000101";
    contr.infContrato.NroContrato = "CT-55";
    contr.infContrato.vContratoGlobal = Valor("90000.00");
    auto& pag = a.infPag.New();
    pag.xNome = "TRANSPORTADORA MODELO LTDA";
    pag.CNPJCPF = "11222333000181";
    auto& comp = pag.Comp.New();
    comp.tpComp = TComp::tcValePedagio;
    comp.vComp = Valor("150.75");
    auto& outro = pag.Comp.New();
    outro.tpComp = TComp::tcOutros;
    outro.vComp = Valor("49.25");
    // The component of type tcOutros carries a description of its own; the toll voucher above it
    // is identified by its type.
    outro.xComp = "Chapa";
    pag.vContrato = Valor("5200.00");
    pag.indPag = TIndPag::ipPrazo;
    // The advance and the two instalments make up the contract: 1000.00 + 2 x 2100.00 = 5200.00.
    pag.vAdiant = Valor("1000.00");
    pag.indAntecipaAdiant = TIndicador::tiSim;
    for (int i = 1; i <= 2; ++i) {
        auto& p = pag.infPrazo.New();
        p.nParcela = i;
        // The due dates come out as 12 and 22 December.
        p.dVenc = Data(2026, 12, 2 + i * 10);
        p.vParcela = Valor("2100.00");
    }
    pag.tpAntecip = TtpAntecip::taPermiteAntecipar;
    pag.infBanc.codBanco = "001";
    pag.infBanc.codAgencia = "1234";

    TveicTracao& v = m.rodo.veicTracao;
    v.cInt = "V01";
    v.placa = "ABC1D23";
    v.RENAVAM = "123456789";
    v.tara = 8000;
    v.capKG = 30000;
    v.capM3 = 90;
    // The vehicle belongs to someone other than the issuer, which is why the owner group is
    // filled.
    v.prop.CNPJCPF = "11144477735";
    v.prop.RNTRC = "87654321";
    v.prop.xNome = "JOSE PROPRIETARIO";
    v.prop.IE = "ISENTO";
    v.prop.UF = "MG";
    v.prop.tpProp = TcteProp::tpTACIndependente;
    auto& cond = v.condutor.New();
    cond.xNome = "MARIA MOTORISTA";
    cond.CPF = "52998224725";
    v.tpRod = TcteTipoRodado::trCavaloMecanico;
    v.tpCar = TcteTipoCarroceria::tcFechada;
    v.UF = "SP";
    // Only the second trailer has an owner, so the model covers a trailer with the owner group and
    // one without.
    for (int i = 0; i < 2; ++i) {
        auto& r = m.rodo.veicReboque.New();
        r.placa = i == 0 ? "REB1A11" : "REB2B22";
        r.tara = 5000;
        r.capKG = 25000;
        r.capM3 = 60;
        r.tpCar = TcteTipoCarroceria::tcGraneleira;
        r.UF = "PR";
        if (i == 1) {
            r.prop.CNPJCPF = "33000167000101";
            r.prop.RNTRC = "11223344";
            r.prop.xNome = "LOCADORA DE REBOQUES";
            r.prop.IE = "110042490114";
            r.prop.UF = "SP";
            r.prop.tpProp = TcteProp::tpOutros;
        }
    }
    m.rodo.codAgPorto = "AG-PORTO-1";
    m.rodo.lacRodo.New().nLacre = "LR-1";

    auto& mun = m.infDoc.infMunDescarga.Items(0);
    CTeComUnidades(mun, 11, true);
    CTeComUnidades(mun, 12, false);
    auto& mun2 = m.infDoc.infMunDescarga.New();
    mun2.cMunDescarga = 3304557;
    mun2.xMunDescarga = "RIO DE JANEIRO";
    CTeComUnidades(mun2, 13, false);
    // Must equal the number of CT-e added above: 11 and 12 in Belo Horizonte plus 13 in Rio de
    // Janeiro.
    m.tot.qCTe = 3;
    m.prodPred.tpCarga = TCarga::tcCargaGeral;
    m.prodPred.xProd = "PECAS AUTOMOTIVAS";
    m.prodPred.NCM = "87089990";
    // The loading place is given by postal code and the unloading place by coordinates, so both
    // ways of locating it are used.
    m.prodPred.infLocalCarrega.CEP = 1001000;
    m.prodPred.infLocalDescarrega.latitude = -19.916681;
    m.prodPred.infLocalDescarrega.longitude = -43.934493;
    SegurosEFechamento(m);
}

// The issuer carries its own goods, so the documents are NF-e, and neither tpTransp nor a vehicle
// owner is set. It skips SegurosEFechamento and adds its own insurance, leaving out seals,
// authorised downloaders and the technical responsible.
inline void PreencherCargaPropria(TMDFe& m)
{
    PreencherBase(m, TModalMDFe::moRodoviario);
    m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
    m.rodo.infANTT.RNTRC = "12345678";
    TveicTracao& v = m.rodo.veicTracao;
    v.placa = "XYZ9K88";
    v.tara = 6000;
    v.tpRod = TcteTipoRodado::trTruck;
    v.tpCar = TcteTipoCarroceria::tcAberta;
    auto& cond = v.condutor.New();
    cond.xNome = "JOAO MOTORISTA";
    cond.CPF = "11144477735";
    auto& mun = m.infDoc.infMunDescarga.Items(0);
    auto& nfe = mun.infNFe.New();
    nfe.chNFe = Chave(55, 501);
    nfe.indReentrega = "1";
    auto& p = nfe.peri.New();
    // The packing group and the volume type are left out here, while CTeComUnidades fills both.
    p.nONU = "1830";
    p.xNomeAE = "ACIDO SULFURICO";
    p.xClaRisco = "8";
    p.qTotProd = "200 KG";
    m.tot.qNFe = 1;
    auto& s = m.seg.New();
    s.respSeg = TRspSegMDFe::rsEmitente;
    s.xSeg = "SEGURADORA EXEMPLO";
    s.CNPJ = "00000000000191";
    s.nApol = "APOL-1";
    s.aver.New().nAver = "AV-9";
    m.prodPred.tpCarga = TCarga::tcPerigosaCargaGeral;
    m.prodPred.xProd = "PRODUTOS QUIMICOS";
}

inline void PreencherAereo(TMDFe& m)
{
    PreencherBase(m, TModalMDFe::moAereo);
    m.aereo.nac = "PR";
    m.aereo.matr = "GTX";
    m.aereo.nVoo = "AB1234";
    m.aereo.cAerEmb = "GRU";
    m.aereo.cAerDes = "CNF";
    m.aereo.dVoo = Data(2026, 11, 3);
    auto& mun = m.infDoc.infMunDescarga.Items(0);
    CTeComUnidades(mun, 21, false);
    // The base city starts with no documents, so the CT-e just added is item 0. It delivers 4.5 of
    // a total of 10.
    mun.infCTe.Items(0).infEntregaParcial.qtdTotal = Valor("10");
    mun.infCTe.Items(0).infEntregaParcial.qtdParcial = Valor("4.5");
    m.tot.qCTe = 1;
    SegurosEFechamento(m);
}

inline void PreencherAquaviario(TMDFe& m)
{
    PreencherBase(m, TModalMDFe::moAquaviario);
    Taquav& a = m.aquav;
    a.irin = "PPXX";
    a.tpEmb = "01";
    a.cEmbar = "EMB01";
    a.xEmbar = "NAVIO ESPERANCA";
    a.nViagem = "2026";
    a.cPrtEmb = "BRSSZ";
    a.cPrtDest = "BRRIO";
    a.prtTrans = "Porto de Vitoria";
    a.tpNav = TTipoNavegacao::tnCabotagem;
    auto& tc = a.infTermCarreg.New();
    tc.cTermCarreg = "T01";
    tc.xTermCarreg = "TERMINAL SANTOS";
    auto& td = a.infTermDescarreg.New();
    td.cTermDescarreg = "T02";
    td.xTermDescarreg = "TERMINAL RIO";
    auto& ec = a.infEmbComb.New();
    ec.cEmbComb = "COMB1";
    ec.xBalsa = "BALSA 1";
    auto& cv = a.infUnidCargaVazia.New();
    cv.idUnidCargaVazia = "CONTVAZ1";
    cv.tpUnidCargaVazia = TdfeUnidCarga::ucContainer;
    auto& tv = a.infUnidTranspVazia.New();
    tv.idUnidTranspVazia = "REBVAZ1";
    tv.tpUnidTranspVazia = TdfeUnidTransp::utRodoReboque;
    auto& mun = m.infDoc.infMunDescarga.Items(0);
    CTeComUnidades(mun, 31, false);
    // A waterway manifest can list other manifests besides CT-e. Number 32 keeps this key apart
    // from the manifest's own 4321, and the two kinds are counted separately in qCTe and qMDFe.
    auto& mt = mun.infMDFeTransp.New();
    mt.chMDFe = Chave(58, 32);
    auto& u = mt.infUnidTransp.New();
    u.tpUnidTransp = TdfeUnidTransp::utRodoTracao;
    u.idUnidTransp = "DEF4G56";
    m.tot.qCTe = 1;
    m.tot.qMDFe = 1;
    SegurosEFechamento(m);
}

inline void PreencherFerroviario(TMDFe& m)
{
    PreencherBase(m, TModalMDFe::moFerroviario);
    Tferrov& f = m.ferrov;
    f.xPref = "TREM01";
    f.dhTrem = Data(2026, 11, 2, 22, 30, 0);
    f.xOri = "SPO";
    f.xDest = "BHZ";
    // Has to match the number of wagons the loop adds, which are numbered 1001 and 1002 with
    // sequences 1 and 2.
    f.qVag = 2;
    for (int i = 1; i <= 2; ++i) {
        auto& v = f.vag.New();
        v.pesoBC = Valor("60.5");
        v.pesoR = Valor("58.25");
        v.tpVag = "HFE";
        v.serie = "ABC";
        v.nVag = 1000 + i;
        v.nSeq = i;
        v.TU = Valor("55.125");
    }
    auto& mun = m.infDoc.infMunDescarga.Items(0);
    CTeComUnidades(mun, 41, true);
    m.tot.qCTe = 1;
    SegurosEFechamento(m);
}

// A plain function pointer is enough because the fillers are free functions that keep no state;
// schemaModal is a file name inside Pacote().
struct TCasoMDFe {
    std::string nome;
    void (*preencher)(TMDFe&);
    std::string schemaModal;
};

// Five models over four modal schemas, since the carrier and the carrier of its own cargo share
// the road one. GoogleTest accepts only unique names of letters, digits and underscores in test
// names, which these respect.
inline std::vector<TCasoMDFe> CasosMDFe()
{
    return {
        {"Rodoviario", PreencherRodoviario, "mdfeModalRodoviario_v3.00.xsd"},
        {"CargaPropria", PreencherCargaPropria, "mdfeModalRodoviario_v3.00.xsd"},
        {"Aereo", PreencherAereo, "mdfeModalAereo_v3.00.xsd"},
        {"Aquaviario", PreencherAquaviario, "mdfeModalAquaviario_v3.00.xsd"},
        {"Ferroviario", PreencherFerroviario, "mdfeModalFerroviario_v3.00.xsd"},
    };
}

// The case's name stands for it in test names and messages.
inline void PrintTo(const TCasoMDFe& c, std::ostream* os) { *os << c.nome; }

} // namespace mdfe_teste
