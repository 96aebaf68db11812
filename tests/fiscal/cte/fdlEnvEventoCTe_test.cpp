// CT-e event requests: every event type written, signed with a certificate of
// the test CA, checked by xmlsec1 and validated against the official event
// schemas (the envelope and the detEvento payload each against its own);
// identifier, authority and field rules; reading stored events back.
#include "fiscal/cte/fdlEnvEventoCTe.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscTimeZone.h"
#include "tests/support/TempDir.h"
#include "tests/fiscal/cte/AssinaturaTeste.h"
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fisc;
using namespace fisc::cte;
using trandor::Currency;

// Short form for the dates in the cases; without a time it gives midnight.
trandor::DateTime Data(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return trandor::DateTime{trandor::Date{a, m, d}, trandor::Time{h, mi, s}};
}

// Keys are built from their parts instead of typed in, so that they fit the schemas. The model is
// the last argument: 57 for the CT-e and 55 for the two NF-e, whose numbers differ so that a
// delivery event can list two distinct documents.
const std::string kChave = MontarChaveAcesso(35, "12345678000195", 1, Data(2024, 3, 10), 1234, 1, 20001234, 57);
const std::string kChaveNFe1 = MontarChaveAcesso(35, "11222333000181", 1, Data(2024, 3, 10), 101, 1, 10000101, 55);
const std::string kChaveNFe2 = MontarChaveAcesso(35, "11222333000181", 1, Data(2024, 3, 10), 102, 1, 10000102, 55);
const char* kHash = "q8JzHkE8fS3pZ3mQ9x8Yb0N8l1E=";

// The folder selects the layout (PL_CTe_400 or PL_CTe_300a), and the file name must carry the
// matching version.
std::string Schema(const std::string& pacote, const std::string& nome)
{
    return (trandor::test::schemasDir() / pacote / nome).string();
}

// Fills what the events have in common and leaves detEvento to the caller. The CNPJ is punctuated
// on purpose, since the written document must hold its digits only. No authority is set, so
// cOrgao() has to derive it from the key and the event type.
void Envelope(TInfEvento& ev, TdfeTpEvento tipo)
{
    ev.tpAmb = TdfeTipoAmbiente::taHomologacao;
    ev.CNPJ = "12.345.678/0001-95";
    ev.chCTe = kChave;
    ev.dhEvento = Data(2024, 3, 16, 9, 15, 0);
    ev.tpEvento = tipo;
    ev.nSeqEvento = 1;
}

struct TCasoEvento {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as googletest requires.
    std::string nome;
    TdfeTpEvento tipo;
    std::string grupo;  // detEvento group and schema base name
    // Fills only the detail; Envelope sets the event type and the common fields before it runs.
    std::function<void(TDetEvento&)> preencher;
};

// Found by googletest through the argument's type. Without it a failing case would be printed as
// raw bytes.
void PrintTo(const TCasoEvento& c, std::ostream* os) { *os << c.nome; }

// One case per event type, used by the signed tests, by the 3.00 schema test and by position:
// RegrasDosCampos takes entry 6, the GTV. Inserting a case before that one would make the other
// test fill the wrong group, so add new cases at the end.
std::vector<TCasoEvento> CasosEventos()
{
    return {
        {"Cancelamento", TdfeTpEvento::teCancelamento, "evCancCTe",
         [](TDetEvento& d) {
             d.nProt = "135240000012345";
             d.xJust = "Cancelado por erro na digitação do valor";
         }},
        {"CartaCorrecao", TdfeTpEvento::teCCe, "evCCeCTe",
         [](TDetEvento& d) {
             auto& a = d.infCorrecao.New();
             a.grupoAlterado = "compl";
             a.campoAlterado = "xObs";
             // The ampersand and the angle brackets must come out escaped, or the document could
             // not be parsed again, and the accented letter must survive signing and reading.
             a.valorAlterado = "Entregar na doca 3 & portão <B>";
             auto& b = d.infCorrecao.New();
             b.grupoAlterado = "infQ";
             b.campoAlterado = "tpMed";
             b.valorAlterado = "PESO CUBADO";
             // Only this item has a number. The other keeps 0, so a single document covers the
             // element both written and left out.
             b.nroItemAlterado = 2;
             // The argument has no effect on the result: the fixed conditions text is stored
             // whatever is passed, as TextosDoTipo shows.
             d.SetxCondUso("qualquer");
         }},
        {"EPEC", TdfeTpEvento::teEPEC, "evEPECCTe",
         [](TDetEvento& d) {
             d.xJust = "Falha de comunicação com a SEFAZ autorizadora";
             d.vICMS = *Currency::parseDot("180.00");
             d.vTPrest = *Currency::parseDot("1500.00");
             d.vCarga = *Currency::parseDot("25000.00");
             d.toma = TcteTomador::tmRemetente;
             d.UF = "SP";
             d.CNPJCPF = "11222333000181";
             d.IE = "110.042.490.114";
             d.modal = TcteModal::mdRodoviario;
             d.UFIni = "SP";
             d.UFFim = "RJ";
             d.dhEmi = Data(2024, 3, 16, 9, 0, 0);
         }},
        {"RegistroMultimodal", TdfeTpEvento::teMultiModal, "evRegMultimodal",
         [](TDetEvento& d) {
             d.xRegistro = "Registro do multimodal trecho rodoviario";
             d.nDoc = "12345";
         }},
        {"PrestacaoEmDesacordo", TdfeTpEvento::tePrestDesacordo, "evPrestDesacordo",
         [](TDetEvento& d) { d.xOBS = "Servico nao foi prestado como contratado"; }},
        {"CancPrestacaoEmDesacordo", TdfeTpEvento::teCancPrestDesacordo, "evCancPrestDesacordo",
         [](TDetEvento& d) { d.nProt = "135240000012399"; }},
        {"GTV", TdfeTpEvento::teGTV, "evGTV",
         [](TDetEvento& d) {
             // Two groups, to prove that the list repeats. Their nDoc values differ in the last
             // character, '1' + i, which gives 1 and then 2.
             for (int i = 0; i < 2; ++i) {
                 auto& g = d.infGTV.New();
                 g.nDoc = std::string("0000000000000000000") + char('1' + i);
                 g.id = "ABCDEFGHIJ0123456789";
                 g.serie = "001";
                 g.dEmi = Data(2024, 3, 15);
                 g.nDV = 7;
                 g.qCarga = *Currency::parseDot("12.5");
                 auto& e = g.infEspecie.New();
                 e.tpEspecie = TEspecie::teNumerario;
                 e.vEspecie = *Currency::parseDot("50000.00");
                 g.rem.CNPJCPF = "11222333000181";
                 // The first sender is exempt and the second has a dotted registration, so both
                 // ways of writing IE occur in one document. RegrasDosCampos relies on this pair.
                 g.rem.IE = i == 0 ? "ISENTO" : "110.042.490.114";
                 g.rem.UF = "SP";
                 g.rem.xNome = "BANCO REMETENTE SA";
                 g.dest.CNPJCPF = "52998224725";
                 g.dest.UF = "RJ";
                 g.dest.xNome = "DESTINATARIO";
                 g.placa = "ABC1D23";
                 g.UF = "SP";
                 g.RNTRC = "12345678";
             }
         }},
        {"ComprovanteEntrega", TdfeTpEvento::teComprEntrega, "evCECTe",
         [](TDetEvento& d) {
             d.nProt = "135240000012345";
             d.UF = "SP";
             d.dhEntrega = Data(2024, 3, 17, 14, 0, 0);
             d.nDoc = "12345678909";
             d.xNome = "JOAO RECEBEDOR";
             d.latitude = -23.561414;
             d.longitude = -46.655881;
             d.hashEntrega = kHash;
             d.dhHashEntrega = Data(2024, 3, 17, 14, 1, 0);
             // New returns the added item, so each call appends one delivered document and sets
             // its key.
             d.infEntrega.New().chNFe = kChaveNFe1;
             d.infEntrega.New().chNFe = kChaveNFe2;
         }},
        {"CancComprovanteEntrega", TdfeTpEvento::teCancComprEntrega, "evCancCECTe",
         [](TDetEvento& d) {
             d.nProt = "135240000012345";
             d.nProtCE = "135240000054321";
         }},
        {"InsucessoEntrega", TdfeTpEvento::teInsucessoEntregaCTe, "evIECTe",
         [](TDetEvento& d) {
             d.nProt = "135240000012345";
             d.UF = "SP";
             d.dhTentativaEntrega = Data(2024, 3, 17, 10, 0, 0);
             d.nTentativa = 2;
             d.tpMotivo = TtpMotivo::tmOutro;
             d.xJustMotivo = "Estabelecimento fechado no horario";
             d.latitude = -23.5;
             d.longitude = -46.6;
             d.hashTentativaEntrega = kHash;
             d.dhHashTentativaEntrega = Data(2024, 3, 17, 10, 5, 0);
             d.infEntrega.New().chNFe = kChaveNFe1;
         }},
        {"CancInsucessoEntrega", TdfeTpEvento::teCancInsucessoEntregaCTe, "evCancIECTe",
         [](TDetEvento& d) {
             d.nProt = "135240000012345";
             d.nProtIE = "135240000054322";
         }},
    };
}

// The payload of detEvento, alone, in the CT-e namespace.
std::string Payload(const std::string& xml, const std::string& grupo)
{
    // Takes the first opening and the first closing tag of the group. If either is missing the
    // result is empty, which the caller must check before validating.
    auto a = xml.find("<" + grupo);
    auto f = xml.find("</" + grupo + ">");
    if (a == std::string::npos || f == std::string::npos) return {};
    // The 3 counts the characters of the closing tag besides the name: the two that open it and
    // the one that ends it.
    std::string p = xml.substr(a, f + grupo.size() + 3 - a);
    // In the whole document the group inherits its namespace from an outer element. Cut out, it
    // would have none and match no schema declaration, so the namespace is declared again right
    // after the name: for evGTV, five letters, at position 6.
    p.insert(1 + grupo.size(), " xmlns=\"http://www.portalfiscal.inf.br/cte\"");
    return p;
}

// The first name is the element that receives the signature, the second the element that is signed
// and whose Id the signature refers to.
std::string Assinar(const std::string& xml) { return cte_teste::Assinador().Assinar(xml, "eventoCTe", "infEvento"); }
// A second opinion from the xmlsec1 tool, so that an error shared by the library's own signing and
// checking does not go unnoticed.
bool Xmlsec1(const std::string& xml) { return cte_teste::Assinador().Xmlsec1(xml, "infEvento"); }

// Holds no state; it only gives the parameterized test its case.
struct EventosAssinados : ::testing::TestWithParam<TCasoEvento> {};

// Takes each case through its whole life: filled, written, signed, checked twice, validated,
// altered, read back and written again. The order matters, because the unsigned text kept in xml
// is what the last step is compared with.
TEST_P(EventosAssinados, AssinadoConferidoEValidoNosSchemas)
{
    cte_teste::FusoDoEstado fuso;
    const auto& caso = GetParam();
    TEventoCTe e;
    e.Versao = "4.00";
    auto& item = e.Evento.New();
    Envelope(item.InfEvento, caso.tipo);
    caso.preencher(item.InfEvento.detEvento);
    // The alerts are printed on failure, since they say which field was refused.
    EXPECT_TRUE(e.GerarXML()) << ::testing::PrintToString(e.Gerador.ListaDeAlertas);
    const std::string xml = e.Gerador.ArquivoFormatoXML;
    // GerarXML sets the Id, so it can be read only after that call. In 4.00 it is "ID", the
    // six-digit type, the key and a three-digit sequence.
    EXPECT_EQ(item.InfEvento.Id, "ID" + item.InfEvento.TipoEvento() + kChave + "001");

    const std::string assinado = Assinar(xml);
    std::string msg;
    EXPECT_TRUE(VerificarAssinaturaXml(assinado, msg, "infEvento")) << msg;
    EXPECT_TRUE(Xmlsec1(assinado));
    EXPECT_TRUE(ValidarXmlSchema(assinado, Schema("PL_CTe_400", "eventoCTe_v4.00.xsd"), msg)) << msg << assinado;
    const std::string payload = Payload(assinado, caso.grupo);
    // Stops here if the group is absent, because validating an empty text would give a misleading
    // message.
    ASSERT_FALSE(payload.empty());
    EXPECT_TRUE(ValidarXmlSchema(payload, Schema("PL_CTe_400", caso.grupo + "_v4.00.xsd"), msg)) << msg << payload;

    // A tampered signed document fails both checks.
    std::string adulterado = assinado;
    // Changes a single digit inside the signed element. The replaced text is 16 characters long, 7
    // + 1 + 8, and is present because Envelope chose the test environment, written as 2.
    adulterado.replace(adulterado.find("<tpAmb>2</tpAmb>"), 16, "<tpAmb>1</tpAmb>");
    EXPECT_FALSE(VerificarAssinaturaXml(adulterado, msg, "infEvento"));
    EXPECT_FALSE(Xmlsec1(adulterado));

    // Read back: the same event, signed.
    TEventoCTe lido;
    ASSERT_TRUE(lido.LerXMLFromString(assinado));
    // Must stop the test on failure, since the first item is used from here on.
    ASSERT_EQ(lido.Evento.Count(), 1);
    const auto& r = lido.Evento[0];
    EXPECT_EQ(r.InfEvento.Id, item.InfEvento.Id);
    EXPECT_EQ(r.InfEvento.tpEvento, caso.tipo);
    EXPECT_EQ(r.InfEvento.chCTe, kChave);
    // Envelope gave this number with punctuation; the document holds and returns the bare digits.
    EXPECT_EQ(r.InfEvento.CNPJ, "12345678000195");
    EXPECT_EQ(r.InfEvento.dhEvento.Valor, Data(2024, 3, 16, 9, 15, 0));
    // Compared with the written event and not with 35, because the EPEC goes to another authority
    // than the one in the key.
    EXPECT_EQ(r.InfEvento.cOrgao(), item.InfEvento.cOrgao());
    EXPECT_EQ(r.InfEvento.versaoEvento, "4.00");
    // The reference must name the Id of this very event, or the signature would cover nothing in
    // it.
    EXPECT_EQ(r.signature.URI, "#" + item.InfEvento.Id);
    EXPECT_FALSE(r.signature.SignatureValue.empty());
    EXPECT_FALSE(r.signature.X509Certificate.empty());

    // Written again from what was read (with its signature values), the
    // request is the same up to the signature element.
    TEventoCTe de_novo;
    de_novo.Versao = "4.00";
    // Copies the events that were read, signature values included, into a request with a version
    // of its own.
    de_novo.AssignEvento(lido.Evento);
    // The text to compare with was kept before signing, so the copied signature has to go.
    de_novo.Evento[0].signature.Clear();
    // Not carried back by the reading: the EPEC's emission time and the
    // registration text are not read, and the state of the delivery events
    // (which gives the offset of their times) is not in the document.
    auto& dn = de_novo.Evento[0].InfEvento.detEvento;
    dn.dhEmi = item.InfEvento.detEvento.dhEmi;
    dn.xRegistro = item.InfEvento.detEvento.xRegistro;
    dn.UF = item.InfEvento.detEvento.UF;
    de_novo.GerarXML();
    // Compares the whole text, so a field lost in reading or copying, or an element out of order,
    // shows up here.
    EXPECT_EQ(de_novo.Gerador.ArquivoFormatoXML, xml);
}

// Names each run after its case instead of its index, so a failure points at the event type.
INSTANTIATE_TEST_SUITE_P(Tipos, EventosAssinados, ::testing::ValuesIn(CasosEventos()),
                         [](const auto& info) { return info.param.nome; });

TEST(EventoCTe, Layout300ValidaNosSchemas300)
{
    cte_teste::FusoDoEstado fuso;
    for (const auto& caso : CasosEventos()) {
        // Leaves out three of the eleven cases, so eight are validated here. A case added to the
        // list takes part in this test too unless its group is named on this line.
        if (caso.grupo == "evIECTe" || caso.grupo == "evCancIECTe" || caso.grupo == "evCancPrestDesacordo") continue;
        // The cases run in one loop, so this is what tells which of them failed.
        SCOPED_TRACE(caso.nome);
        TEventoCTe e;
        e.Versao = "3.00";
        auto& item = e.Evento.New();
        Envelope(item.InfEvento, caso.tipo);
        caso.preencher(item.InfEvento.detEvento);
        e.GerarXML();
        // Layout 3.00 writes the sequence with two digits, so the Id is one character shorter than
        // in 4.00.
        EXPECT_EQ(item.InfEvento.Id, "ID" + item.InfEvento.TipoEvento() + kChave + "01");
        std::string msg;
        const std::string assinado = Assinar(e.Gerador.ArquivoFormatoXML);
        EXPECT_TRUE(Xmlsec1(assinado));
        EXPECT_TRUE(ValidarXmlSchema(assinado, Schema("PL_CTe_300a", "eventoCTe_v3.00.xsd"), msg)) << msg;
        EXPECT_TRUE(ValidarXmlSchema(Payload(e.Gerador.ArquivoFormatoXML, caso.grupo),
                                     Schema("PL_CTe_300a", caso.grupo + "_v3.00.xsd"), msg))
            << msg;
    }
}

TEST(EventoCTe, IdentificadorPorVersaoEChaveSoComDigitos)
{
    struct Caso {
        std::string versao, chave, idEsperado;
        bool alertaId;
    };
    // The same key split into groups. The Id is built from its digits only and stays valid, while
    // the chCTe element keeps the text as it was given.
    const std::string agrupada = FormatarChaveAcessoGrupos(kChave);
    const Caso casos[] = {
        {"4.00", kChave, "ID110111" + kChave + "001", false},
        {"3.00", kChave, "ID110111" + kChave + "01", false},
        {"4.00", agrupada, "ID110111" + kChave + "001", false},
        {"4.00", "123", "ID110111123001", true},
    };
    for (const auto& c : casos) {
        TEventoCTe e;
        e.Versao = c.versao;
        auto& ev = e.Evento.New().InfEvento;
        Envelope(ev, TdfeTpEvento::teCancelamento);
        ev.chCTe = c.chave;
        ev.detEvento.nProt = "135240000012345";
        ev.detEvento.xJust = "Justificativa com mais de quinze";
        e.GerarXML();
        // For the key "123" the parts are joined without padding: ID, 110111, 123 and 001. The
        // result is too short, which raises the alert checked below.
        EXPECT_EQ(ev.Id, c.idEsperado);
        const std::string& xml = e.Gerador.ArquivoFormatoXML;
        EXPECT_NE(xml.find("<chCTe>" + c.chave + "</chCTe>"), std::string::npos) << xml;
        bool temAlertaId = false;
        for (const auto& a : e.Gerador.ListaDeAlertas) temAlertaId = temAlertaId || a.find("ID de Evento inválido") != std::string::npos;
        EXPECT_EQ(temAlertaId, c.alertaId);
        // Here the Id is right, yet the grouped text in chCTe must still raise an alert of its
        // own.
        if (c.chave == agrupada) {
            EXPECT_FALSE(e.Gerador.ListaDeAlertas.empty());
        }
    }
}

TEST(EventoCTe, OrgaoRecebedor)
{
    struct Caso {
        TdfeTpEvento tipo;
        std::string uf;
        int informado, esperado;
    };
    // For an EPEC the value set by the caller is ignored and the key's state picks the other
    // authority: 35 and 26 give 43, 41 gives 35, and an unknown state such as 99 gives 0. For a
    // cancellation a value that was set wins, as with 90; otherwise the first two digits of the
    // key are used, and letters there give 0.
    const Caso casos[] = {
        {TdfeTpEvento::teEPEC, "35", 41, 43}, {TdfeTpEvento::teEPEC, "41", 0, 35}, {TdfeTpEvento::teEPEC, "99", 35, 0},
        {TdfeTpEvento::teEPEC, "26", 0, 43},  {TdfeTpEvento::teCancelamento, "41", 0, 41},
        {TdfeTpEvento::teCancelamento, "41", 90, 90}, {TdfeTpEvento::teCancelamento, "XX", 0, 0},
    };
    for (const auto& c : casos) {
        TInfEvento ev;
        ev.tpEvento = c.tipo;
        // Only the state digits are exchanged; the rest of the key, check digit included, stays as
        // it was.
        ev.chCTe = c.uf + kChave.substr(2);
        ev.SetcOrgao(c.informado);
        EXPECT_EQ(ev.cOrgao(), c.esperado) << c.uf;
    }
}

TEST(EventoCTe, RegrasDosCampos)
{
    cte_teste::FusoDoEstado fuso;
    // Writes one event and returns a copy of its text. The function passed in runs after Envelope,
    // so it can override the common fields as well as fill the detail. The result of GerarXML is
    // not looked at, because these inputs are only as complete as each rule needs.
    auto gerar = [](const std::string& versao, TdfeTpEvento tipo, const std::function<void(TInfEvento&)>& f) {
        TEventoCTe e;
        e.Versao = versao;
        auto& ev = e.Evento.New().InfEvento;
        Envelope(ev, tipo);
        f(ev);
        e.GerarXML();
        return e.Gerador.ArquivoFormatoXML;
    };
    // A 13-digit author writes neither CNPJ nor CPF.
    std::string x = gerar("4.00", TdfeTpEvento::teCancelamento, [](TInfEvento& ev) { ev.CNPJ = "1234567800019"; });
    // The number of digits selects the element: 14 give CNPJ and 11 give CPF, so 13 fit neither.
    EXPECT_EQ(x.find("<CNPJ>"), std::string::npos);
    EXPECT_EQ(x.find("<CPF>"), std::string::npos);
    // A CPF author.
    x = gerar("4.00", TdfeTpEvento::teCancelamento, [](TInfEvento& ev) { ev.CNPJ = "529.982.247-25"; });
    EXPECT_NE(x.find("<CPF>52998224725</CPF>"), std::string::npos);
    // Correction items: 3 written as 03, 0 left out.
    x = gerar("4.00", TdfeTpEvento::teCCe, [](TInfEvento& ev) {
        auto& a = ev.detEvento.infCorrecao.New();
        a.grupoAlterado = "ide";
        a.campoAlterado = "natOp";
        a.valorAlterado = "X";
        a.nroItemAlterado = 3;
        auto& b = ev.detEvento.infCorrecao.New();
        b.grupoAlterado = "ide";
        b.campoAlterado = "natOp";
        b.valorAlterado = "Y";
    });
    EXPECT_NE(x.find("<nroItemAlterado>03</nroItemAlterado>"), std::string::npos);
    EXPECT_EQ(x.find("<nroItemAlterado>00"), std::string::npos);
    // EPEC in layout 2.00: toma04, no tpCTe or dhEmi, no offset in dhEvento.
    auto epec = [](TInfEvento& ev) {
        // Only what the two layouts are compared on; the same detail is written as 2.00 and then
        // as 4.00.
        ev.detEvento.UF = "SP";
        ev.detEvento.CNPJCPF = "11222333000181";
        ev.detEvento.dhEmi = Data(2024, 3, 16, 9, 0, 0);
    };
    x = gerar("2.00", TdfeTpEvento::teEPEC, epec);
    // The payer group changes its name with the layout: toma04 here, toma4 in 4.00.
    EXPECT_NE(x.find("<toma04>"), std::string::npos);
    EXPECT_EQ(x.find("<tpCTe>"), std::string::npos);
    EXPECT_NE(x.find("<dhEvento>2024-03-16T09:15:00</dhEvento>"), std::string::npos);
    x = gerar("4.00", TdfeTpEvento::teEPEC, epec);
    EXPECT_NE(x.find("<toma4>"), std::string::npos);
    // Searched as one text, so it also proves that dhEmi follows tpCTe directly. The offset -03:00
    // was not given with the date and is added in writing.
    EXPECT_NE(x.find("<tpCTe>0</tpCTe><dhEmi>2024-03-16T09:00:00-03:00</dhEmi>"), std::string::npos);
    EXPECT_NE(x.find("<dhEvento>2024-03-16T09:15:00-03:00</dhEvento>"), std::string::npos);
    // An event without a detail group writes an empty detEvento.
    x = gerar("4.00", TdfeTpEvento::teEncerramento, [](TInfEvento&) {});
    // The element is kept, with its version attribute and a separate closing tag.
    EXPECT_NE(x.find("<detEvento versaoEvento=\"4.00\"></detEvento>"), std::string::npos) << x;
    // The GTV parties: ISENTO as written, a registration with dots by its digits.
    x = gerar("4.00", TdfeTpEvento::teGTV, [](TInfEvento& ev) { CasosEventos()[6].preencher(ev.detEvento); });
    // Both values are in the same document, one from each GTV of the case.
    EXPECT_NE(x.find("<IE>ISENTO</IE>"), std::string::npos);
    EXPECT_NE(x.find("<IE>110042490114</IE>"), std::string::npos);
}

TEST(EventoCTe, SoOPrimeiroEventoEEscrito)
{
    TEventoCTe e;
    e.Versao = "4.00";
    // The list accepts several events but a request carries only the first. A caller with three
    // events needs three requests.
    for (int i = 1; i <= 3; ++i) {
        auto& ev = e.Evento.New().InfEvento;
        Envelope(ev, TdfeTpEvento::teCancelamento);
        ev.nSeqEvento = i;
    }
    e.GerarXML();
    const std::string& x = e.Gerador.ArquivoFormatoXML;
    // Looks for a second infEvento starting one character after the first.
    EXPECT_EQ(x.find("<infEvento", x.find("<infEvento") + 1), std::string::npos);
    // Skips the 52 characters before the sequence: 2 of "ID", 6 of the event type and 44 of the
    // key.
    EXPECT_EQ(e.Evento[0].InfEvento.Id.substr(52), "001");
    // The Id is set while an event is written, so the ones passed over have none.
    EXPECT_TRUE(e.Evento[1].InfEvento.Id.empty());
}

TEST(EventoCTe, TextosDoTipo)
{
    TInfEvento ev;
    ev.tpEvento = TdfeTpEvento::teCCe;
    // Two texts for one type: the first is the unaccented one of the event itself, the second a
    // description with accents.
    EXPECT_EQ(ev.DescEvento(), "Carta de Correcao");
    EXPECT_EQ(ev.TipoEvento(), "110110");
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(TdfeTpEvento::teCCe), "CARTA DE CORREÇÃO ELETRÔNICA");
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(TdfeTpEvento::tePrestDesacordo), "Prestação do Serviço em Desacordo");
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(TdfeTpEvento::tePedProrrog1), "Não Definido");
    ev.tpEvento = TdfeTpEvento::tePedProrrog1;
    // A type that is not known here gives an empty text in one function and "Não Definido" in the
    // other.
    EXPECT_EQ(ev.DescEvento(), "");
    TDetEvento d;
    // Empty until the setter runs, which then stores the fixed text of 572 characters and not its
    // argument.
    EXPECT_EQ(d.xCondUso(), "");
    d.SetxCondUso("outro texto");
    EXPECT_EQ(d.xCondUso().size(), 572u);
    EXPECT_EQ(d.xCondUso().substr(0, 27), "A Carta de Correcao e disci");
}

TEST(EventoCTe, NomeDoArquivo)
{
    TEventoCTe e;
    e.idLote = 42;
    e.Evento.New().InfEvento.chCTe = kChave;
    // The correction letter is named after the batch number; the cancellation and the EPEC use the
    // key of the first event, so an event must be present for them.
    EXPECT_EQ(e.ObterNomeArquivo(TdfeTpEvento::teCCe), "42-cce.xml");
    EXPECT_EQ(e.ObterNomeArquivo(TdfeTpEvento::teCancelamento), kChave + "-can-eve.xml");
    EXPECT_EQ(e.ObterNomeArquivo(TdfeTpEvento::teEPEC), kChave + "-ped-epec.xml");
    try {
        e.ObterNomeArquivo(TdfeTpEvento::teComprEntrega);
        // Reached only if no exception came. Types without a file name must throw instead of
        // returning an empty or shared name.
        ADD_FAILURE();
    } catch (const EventoCTeException& ex) {
        EXPECT_STREQ(ex.what(), "Obter nome do arquivo de Evento não Implementado!");
    }
}

}  // namespace

// An alphanumeric CNPJ of the event's author (the authority's example
// 12.ABC.345/01DE-35) is written as it is, never cut to its digits, and the
// request is refused: the CT-e schemas take a CNPJ of digits only.
TEST(EventoCTe, AutorComCNPJAlfanumericoEscritoERecusado)
{
    cte_teste::FusoDoEstado fuso;
    TEventoCTe e;
    e.Versao = "4.00";
    auto& ev = e.Evento.New().InfEvento;
    Envelope(ev, TdfeTpEvento::teCancelamento);
    ev.CNPJ = "12.ABC.345/01DE-35";
    // False means refused, but the text has been written all the same, so a caller must look at
    // the result before sending it.
    EXPECT_FALSE(e.GerarXML());
    // Only the punctuation is dropped: 12.ABC.345/01DE-35 becomes 14 characters with the letters
    // kept.
    EXPECT_NE(e.Gerador.ArquivoFormatoXML.find("<CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos);
    std::string alertas;
    for (const auto& a : e.Gerador.ListaDeAlertas) alertas += a + "\n";
    EXPECT_NE(alertas.find(kCNPJAlfanumericoRecusado), std::string::npos) << alertas;
}

TEST(EventoCTe, AssinaturaComPrefixoEFusosDoEventoLidos)
{
    // A registered cancellation as another program writes it: the
    // signature's tags with the ds: prefix, date-times of another offset.
    cte_teste::FusoDoEstado fuso;
    std::string xml = cte_teste::Cancelamento(cte_teste::ChaveCTe(4321));
    // Taken before the text is changed, to compare with the digest that is read later.
    const std::string digest = cte_teste::digestDe(xml);
    // Matches the offset only before a closing tag that begins with dh, so both the event's time
    // and its registration time change. The signed content no longer fits its digest, and reading
    // succeeds all the same: it does not check the signature.
    xml = SubstituirTodos(xml, "-03:00</dh", "-04:00</dh");
    const auto ini = xml.find("<Signature");
    // The 12 is the length of the closing tag, so that the cut includes it.
    const auto fim = xml.find("</Signature>") + 12;
    std::string sig = xml.substr(ini, fim - ini);
    // The default namespace becomes a declaration of the ds prefix; without it the prefixed tags
    // below would be bound to nothing.
    sig = SubstituirTodos(sig, " xmlns=\"http://www.w3.org/2000/09/xmldsig#\"",
                          " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");
    // Closing tags are first hidden behind a control character. Otherwise the second replacement
    // would also hit their opening bracket and put the prefix before the slash. The next line
    // brings them back with the prefix in its place.
    sig = SubstituirTodos(SubstituirTodos(sig, "</", "\x01"), "<", "<ds:");
    sig = SubstituirTodos(sig, "\x01", "</ds:");
    xml.replace(ini, fim - ini, sig);
    // Makes sure the rewriting took place, or the test would pass on an unprefixed signature.
    ASSERT_NE(xml.find("<ds:DigestValue>"), std::string::npos);

    fisc::cte::TEventoCTe e;
    ASSERT_TRUE(e.LerXMLFromString(xml));
    const auto& item = e.Evento.Items(0);
    EXPECT_EQ(item.signature.DigestValue, digest);
    EXPECT_FALSE(item.signature.X509Certificate.empty());
    // The clock time stays 09:15:00 and the offset is kept beside it; reading does not convert one
    // into the other.
    EXPECT_EQ(item.InfEvento.dhEvento.Valor, cte_teste::Data(2024, 3, 16, 9, 15, 0));
    EXPECT_EQ(item.InfEvento.dhEvento.Fuso, "-04:00");
    EXPECT_EQ(item.RetInfEvento.dhRegEvento.Valor, cte_teste::Data(2024, 3, 16, 9, 0, 5));
    EXPECT_EQ(item.RetInfEvento.dhRegEvento.Fuso, "-04:00");
    // Written again with the offset it was read with.
    fisc::cte::TEventoCTe outro;
    outro.Versao = "4.00";
    auto& novo = outro.Evento.New();
    // Copies the event's data without the signature, and with the offset it was read with.
    novo.InfEvento.Assign(item.InfEvento);
    outro.GerarXML();
    // The offset kept with the value wins over the state's own, which would have been written as
    // -03:00.
    EXPECT_NE(outro.Gerador.ArquivoFormatoXML.find("<dhEvento>2024-03-16T09:15:00-04:00</dhEvento>"), std::string::npos)
        << outro.Gerador.ArquivoFormatoXML;
}

TEST(EventoCTe, EventoDoMDFeGuardaAChaveDoMDFe)
{
    // The authority's "MDF-e Autorizado" event on a CT-e: the MDF-e's key
    // is kept, with the event's own key, type and registration.
    cte_teste::FusoDoEstado fuso;
    // Model 58 and another issuer, so the MDF-e's key cannot be mistaken for the CT-e's in the
    // checks below.
    const std::string chMDFe = MontarChaveAcesso(35, "11222333000181", 1, Data(2024, 3, 16), 77, 1, 10000077, 58);
    fisc::cte::TEventoCTe e;
    ASSERT_TRUE(e.LerXMLFromString(cte_teste::EventoMDFeAutorizado(kChave, chMDFe)));
    ASSERT_EQ(e.Evento.Count(), 1);
    const auto& item = e.Evento.Items(0);
    // The type whose code is 310610 in the CT-e event table.
    EXPECT_EQ(item.InfEvento.tpEvento, TdfeTpEvento::teMDFeAutorizado2);
    EXPECT_EQ(item.InfEvento.chCTe, kChave);
    EXPECT_EQ(item.InfEvento.detEvento.chMDFe, chMDFe);
    EXPECT_EQ(item.InfEvento.detEvento.descEvento, "MDF-e Autorizado");
    EXPECT_EQ(item.RetInfEvento.nProt, "135240000000077");
    fisc::cte::TInfEvento copia;
    // Assign must carry the MDF-e's key too, since a field missing from the copy would be lost
    // without any error.
    copia.Assign(item.InfEvento);
    EXPECT_EQ(copia.detEvento.chMDFe, chMDFe);
}

