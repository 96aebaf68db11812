// The INI exchange form of a CT-e: round trips of the representative
// documents (what the form does not carry is the only difference), the
// value forms, the older section names still read, the text form and the
// error texts; reading leaves the component's configuration as it was.
#include "tests/fiscal/cte/ComponenteTeste.h"
#include "tests/support/fiscal/ErroDFe.h"

#include "fiscal/cte/fdlCTeIni.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cte_teste;
using trandor::test::ErroDFe;

namespace {

// Only the two special roots are told apart; any other root, "CTe" included, counts as an ordinary
// CT-e, so a case with a new root needs its own branch here.
TModeloCTe ModeloDoCaso(const TCasoDocumento& c)
{
    return c.raiz == "CTeOS" ? TModeloCTe::moCTeOS : c.raiz == "GTVe" ? TModeloCTe::moGTVe : TModeloCTe::moCTe;
}

// Builds the component a case needs to write itself. The layout is 4.00 only when the case says
// exactly 4.0 and 3.00 for any other number; the model must be set before any XML is generated.
std::unique_ptr<ComponenteTeste> Componente(const TCasoDocumento& c)
{
    auto t = std::make_unique<ComponenteTeste>(c.versao == 4.0 ? TVersaoCTe::ve400 : TVersaoCTe::ve300);
    t->comp->Configuracoes().Geral().SetModeloDF(ModeloDoCaso(c));
    return t;
}

// Back to a freshly made group (the lists are not assignable).
template <class T>
void Zerar(T& x)
{
    // The object is ended and value-initialised again in the same storage, so T needs a default
    // constructor. A reference to x itself stays usable, but one to an element or string it held
    // before does not.
    std::destroy_at(&x);
    std::construct_at(&x);
}

// The empty second member leaves the time at midnight: 15/03/2024 10:30 becomes 15/03/2024 00:00.
DateTime SoData(const DateTime& d) { return DateTime{d.date, {}}; }

// What the INI form does not carry, taken out of a filled model.
void AplicarPerdas(TCTe& c, TModeloCTe modelo, double versao)
{
    // Works on the expected document, never on the one written to INI. Each line stands for one
    // loss, so when the form starts to carry a field its line has to go, or the round trip fails.
    auto& i = c.ide;
    i.dhEmi = SoData(i.dhEmi.Valor);
    i.dhCont = SoData(i.dhCont.Valor);
    i.dhSaidaOrig = SoData(i.dhSaidaOrig.Valor);
    i.dhChegadaDest = SoData(i.dhChegadaDest.Valor);
    i.toma4.toma = TcteTomador::tmRemetente;
    c.emit.IEST.clear();
    Zerar(c.compl_.fluxo);
    Zerar(c.rem.locColeta);
    Zerar(c.dest.locEnt);
    c.dest.ISUF.clear();
    c.exped.email.clear();
    c.receb.email.clear();
    c.dest.email.clear();
    // The separate payer group survives only for a CT-e OS; the other models lose it whole.
    if (modelo != TModeloCTe::moCTeOS) Zerar(c.toma);
    auto& n = c.infCTeNorm;
    Zerar(n.aereo);
    Zerar(n.aquav);
    Zerar(n.ferrov);
    Zerar(n.duto);
    Zerar(n.multimodal);
    Zerar(n.infGlobalizado);
    n.peri.Clear();
    n.rodo.CIOT.clear();
    n.rodo.valePed.Clear();
    n.rodo.veic.Clear();
    n.rodo.lacRodo.Clear();
    n.rodo.moto.Clear();
    // The reader skips the whole road group when RNTRC is empty, so the collection orders are lost
    // only then; see the case "Rodo sem RNTRC" in CasosDeLeitura.
    if (n.rodo.RNTRC.empty()) n.rodo.occ.Clear();
    n.infCteSub.refCteAnu.clear();
    Zerar(n.infCteSub.tomaNaoICMS);
    // These two groups depend on the document: tomaICMS comes back only in layout 3.00, and rodoOS
    // only when TAF is filled.
    if (versao != 3.0) Zerar(n.infCteSub.tomaICMS);
    if (n.rodoOS.TAF.empty()) Zerar(n.rodoOS);
    Zerar(c.infCteAnu);
    // The first complemented CT-e comes back as the 3.00 key too.
    if (c.infCteComp10.Count() > 0) c.infCteComp.chave = c.infCteComp10[0].chCTe;
}

// Cuts both texts around the first character that differs, since a whole CT-e is too long to read
// in a failure. With the difference at 500 each excerpt runs from 380 to 679. The start never
// passes the end of either text, so substr cannot throw.
std::string PrimeiraDiferenca(const std::string& a, const std::string& b)
{
    std::size_t p = 0;
    while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
    // The index is unsigned, so a difference before position 120 would wrap around if 120 were
    // subtracted; the excerpt then starts at 0.
    const std::size_t ini = p > 120 ? p - 120 : 0;
    return "\nesperado: ..." + a.substr(ini, 300) + "\nobtido:   ..." + b.substr(ini, 300);
}

class IdaEVolta : public ::testing::TestWithParam<TCasoDocumento> {};

} // namespace

// Three components take part: one writes the INI, one reads it, and one fills the same case afresh
// and applies the losses. The XML of the last two must be equal character by character.
TEST_P(IdaEVolta, SoOQueOFormatoNaoLevaSePerde)
{
    const auto& caso = GetParam();
    const TModeloCTe modelo = ModeloDoCaso(caso);

    auto origem = Componente(caso);
    Conhecimento& a = *origem->comp->Conhecimentos().Add();
    caso.preencher(a.CTe());
    // The XML comes first because it gives the document its key, and GerarCTeIni refuses a
    // document without a valid one (see MensagensDeErro).
    a.GerarXML();
    const std::string ini = origem->comp->Conhecimentos().GerarIni();
    ASSERT_FALSE(ini.empty());

    // The layout is not written: the reader's configured one is taken. A
    // component set up for another model reads it and keeps its settings.
    auto destino = std::make_unique<ComponenteTeste>(caso.versao == 4.0 ? TVersaoCTe::ve400 : TVersaoCTe::ve300);
    auto& geral = destino->comp->Configuracoes().Geral();
    // The reader is set to a model that is never the case's own: GTVe for a CT-e, CT-e for the
    // rest. With the same model, the checks below could not tell kept settings from overwritten
    // ones.
    geral.SetModeloDF(modelo == TModeloCTe::moCTe ? TModeloCTe::moGTVe : TModeloCTe::moCTe);
    const auto modeloAntes = geral.ModeloDF();
    const auto versaoAntes = geral.VersaoDF();
    ASSERT_TRUE(destino->comp->Conhecimentos().LoadFromIni(ini));
    EXPECT_EQ(geral.ModeloDF(), modeloAntes);
    EXPECT_EQ(geral.VersaoDF(), versaoAntes);
    // Loading also leaves the generated XML in the document, so it is compared without calling
    // GerarXML on this side.
    const std::string lido = destino->comp->Conhecimentos().Items(0)->XMLOriginal();

    auto esperado = Componente(caso);
    Conhecimento& c = *esperado->comp->Conhecimentos().Add();
    caso.preencher(c.CTe());
    AplicarPerdas(c.CTe(), modelo, caso.versao);
    const std::string xmlEsperado = c.GerarXML();
    // The excerpt is only built when the comparison fails, as GoogleTest evaluates the streamed
    // part on failure alone.
    EXPECT_EQ(xmlEsperado, lido) << PrimeiraDiferenca(xmlEsperado, lido);
}

// The case name becomes part of the test name, so in the table it has to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Documentos, IdaEVolta, ::testing::ValuesIn(CasosDocumentos()),
                         [](const auto& info) { return info.param.nome; });

namespace {

// Each test gets its own component, set to model CT-e and layout 4.00 unless the test changes it.
struct Ini : ::testing::Test {
    ComponenteTeste t;
    Conhecimento& Novo() { return *t.comp->Conhecimentos().Add(); }
    // The INI of the minimal road CT-e with the key changed by f.
    std::string IniBase()
    {
        // Adds a document, writes it and then empties the whole list. Documents a test added
        // earlier go too, so a reference from Novo must not be used after this call; in return
        // Items(0) is the next document loaded.
        Conhecimento& d = Novo();
        PreencherRodoviarioNormal(d.CTe(), 4.0);
        d.GerarXML();
        const std::string r = d.GerarCTeIni();
        t.comp->Conhecimentos().Clear();
        return r;
    }
    // Changes the first occurrence only. A text that is not found is reported as a failure but
    // returned unchanged, so the test goes on and later checks may fail as well.
    static std::string Trocar(std::string s, const std::string& de, const std::string& para)
    {
        const auto p = s.find(de);
        EXPECT_NE(p, std::string::npos) << de;
        if (p != std::string::npos) s.replace(p, de.size(), para);
        return s;
    }
};

} // namespace

TEST_F(Ini, TextoEmCRLFSemLinhasEmBranco)
{
    const std::string ini = IniBase();
    EXPECT_EQ(ini.find("\r\n\r\n"), std::string::npos);
    // A search backwards from position 0 can only match at the start, so this says that the text
    // begins with [ide] and cCT.
    EXPECT_EQ(ini.rfind("[ide]\r\ncCT=10203040\r\n", 0), 0u);
    for (std::size_t p = ini.find('\n'); p != std::string::npos; p = ini.find('\n', p + 1))
        ASSERT_EQ(ini[p - 1], '\r');
    // dhEmi had 10:30: only the date is written.
    EXPECT_NE(ini.find("dhEmi=15/03/2024\r\n"), std::string::npos);
    // Values use a decimal comma, no thousands separator and no trailing zeros: 1500.00 is written
    // as 1500 and 1200.5000 as 1200,5.
    EXPECT_NE(ini.find("[vPrest]\r\nvTPrest=1500\r\nvRec=1500\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[infQ001]\r\ncUnid=01\r\ntpMed=PESO BRUTO\r\nqCarga=1200,5\r\n"), std::string::npos);
    // With no [infCTe] section the text says nothing of its layout, which is why a reader falls
    // back on its configuration.
    EXPECT_EQ(ini.find("[infCTe]"), std::string::npos);
}

TEST_F(Ini, FormasDoValorDecimal)
{
    const std::string base = IniBase();
    // With both signs present the dot groups thousands; alone, as in 1234.56, it is the decimal
    // sign. Outer blanks and a trailing zero change nothing, so all four give 1234.56.
    for (const std::string v : {"1.234,56", "1234.56", "1234,56", " 1234,560 "}) {
        ASSERT_TRUE(t.comp->Conhecimentos().LoadFromIni(Trocar(base, "vTPrest=1500", "vTPrest=" + v)));
        EXPECT_EQ(t.comp->Conhecimentos().Items(0)->CTe().vPrest.vTPrest, Valor("1234.56")) << v;
        t.comp->Conhecimentos().Clear();
    }
    // An amount that cannot be converted becomes zero and the document is still loaded, unlike a
    // bad date or wagon number, which stops the reading.
    for (const std::string v : {"", "abc", "1,2,3x"}) {
        ASSERT_TRUE(t.comp->Conhecimentos().LoadFromIni(Trocar(base, "vTPrest=1500", "vTPrest=" + v)));
        EXPECT_EQ(t.comp->Conhecimentos().Items(0)->CTe().vPrest.vTPrest, Valor("0")) << v;
        t.comp->Conhecimentos().Clear();
    }
}

TEST_F(Ini, NomesAntigosLidosComoOsNovos)
{
    // There is no cUF here, so the 35 checked below can only come from UF=SP in [emit].
    const std::string cab = "[ide]\r\nmod=57\r\n[emit]\r\nUF=SP\r\n";
    const std::string novo = cab +
                             "[emiDocAnt001]\r\nCNPJCPF=11222333000181\r\nxNome=EMISSOR\r\n"
                             "[idDocAntPap001001]\r\ntpDoc=07\r\nserie=1\r\nnDoc=55\r\ndEmi=01-02-2024\r\n"
                             "[seg001]\r\nrespSeg=4\r\nxSeg=SEG\r\n"
                             "[infCteComp01]\r\nchave=X1\r\n[autXML01]\r\nCNPJCPF=1\r\n"
                             "[ObsCont001]\r\nxCampo=A\r\nxTexto=T\r\n";
    // Differs from the new form in section names, key names, the digits of the autXML index and
    // the date separator. In ObsCont both Campo and xCampo are present, and Campo has to win.
    const std::string antigo = cab +
                               "[DocAnt001]\r\nCNPJCPF=11222333000181\r\nxNome=EMISSOR\r\n"
                               "[idDocAnt001001]\r\ntpDoc=07\r\nserie=1\r\nnDoc=55\r\ndEmi=01.02.2024\r\n"
                               "[Seg001]\r\nrespSeg=4\r\nxSeg=SEG\r\n"
                               "[InfCteComp01]\r\nchCte=X1\r\n[autXML001]\r\nCNPJCPF=1\r\n"
                               "[ObsCont001]\r\nCampo=A\r\nxCampo=ignorado\r\nTexto=T\r\n";
    std::vector<std::string> ini;
    for (const auto& texto : {novo, antigo}) {
        Conhecimento& d = Novo();
        d.LerArqIni(texto);
        const TCTe& c = d.CTe();
        // The counts are asserted fatally before each index, so an unread section ends the test
        // instead of reaching into an empty list.
        ASSERT_EQ(c.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
        const auto& e = c.infCTeNorm.docAnt.emiDocAnt[0];
        ASSERT_EQ(e.idDocAnt.Count(), 1);
        ASSERT_EQ(e.idDocAnt[0].idDocAntPap.Count(), 1);
        EXPECT_EQ(e.idDocAnt[0].idDocAntPap[0].tpDoc, TcteTipoDocumentoAnterior::daATRE);
        // Day comes first with either separator: 01-02-2024 and 01.02.2024 are both 1 February.
        EXPECT_EQ(e.idDocAnt[0].idDocAntPap[0].dEmi, Data(2024, 2, 1));
        ASSERT_EQ(c.infCTeNorm.seg.Count(), 1);
        EXPECT_EQ(c.infCTeNorm.seg[0].respSeg, TcteRspSeg::rsEmitenteCTe);
        EXPECT_EQ(c.infCteComp.chave, "X1");
        ASSERT_EQ(c.autXML.Count(), 1);
        EXPECT_EQ(c.compl_.ObsCont[0].xCampo, "A");
        EXPECT_EQ(c.ide.cUF, 35);  // from [emit] UF
        EXPECT_EQ(c.ide.verProc, "FiscCTe");
    }
}

TEST_F(Ini, MensagensDeErro)
{
    Conhecimento& d = Novo();
    PreencherRodoviarioNormal(d.CTe(), 4.0);
    // No XML was generated for this document, so it has no key yet and the INI is refused.
    EXPECT_EQ(ErroDFe([&] { d.GerarCTeIni(); }), "CTe Inconsistente para gerar INI. Chave Inválida.");
    // Turns the exception into its text. When nothing is thrown the fixed answer matches no
    // expected message, so the comparison fails by itself.
    auto erro = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nenhum erro)";
    };
    // A text is never taken for a file name, whatever it looks like.
    const auto arquivo = t.prog.path() / "doc.ini";
    // The file holds a good INI, so passing its path as text would load a document if the path
    // were opened. IniBase also empties the list here, which the zero count below relies on.
    trandor::test::writeFile(arquivo, IniBase());
    for (const std::string& texto : std::vector<std::string>{"", "sem formato", arquivo.string(), "<xml>"})
        EXPECT_EQ(erro([&] { t.comp->Conhecimentos().LoadFromIni(texto); }), "String INI informada não é válida.")
            << texto;
    EXPECT_EQ(t.comp->Conhecimentos().Count(), 0);
    const std::string falta = (t.prog.path() / "falta.ini").string();
    EXPECT_EQ(erro([&] { t.comp->Conhecimentos().LoadFromIniFile(falta); }), "Arquivo: " + falta + " não encontrado.");
    EXPECT_EQ(t.comp->Conhecimentos().Count(), 0);
    ASSERT_TRUE(t.comp->Conhecimentos().LoadFromIniFile(arquivo.string()));
    EXPECT_EQ(t.comp->Conhecimentos().Items(0)->CTe().vPrest.vTPrest, Valor("1500"));
    // A date that is no date stops the reading: no document is kept.
    t.comp->Conhecimentos().Clear();
    EXPECT_NE(erro([&] { t.comp->Conhecimentos().LoadFromIni(Trocar(IniBase(), "dhEmi=15/03/2024", "dhEmi=ontem")); })
                  .find("não é uma data válida"),
              std::string::npos);
    EXPECT_EQ(t.comp->Conhecimentos().Count(), 0);
    // An empty list gives an empty text, not an error.
    EXPECT_EQ(t.comp->Conhecimentos().GerarIni(), "");
}

TEST_F(Ini, ModeloDoINIParaOXMLSemMudarAConfiguracao)
{
    auto& geral = t.comp->Configuracoes().Geral();
    Conhecimento& d = Novo();
    // Model and layout given in the text win over the configured CT-e 4.00, for this document
    // only: the XML has the root CTeOS while the configuration stays as it was.
    d.LerArqIni("[ide]\r\nmod=67\r\n[infCTe]\r\nversao=3.00\r\n[emit]\r\nUF=RJ\r\n");
    EXPECT_EQ(d.CTe().ide.modelo, 67);
    EXPECT_EQ(d.CTe().ide.cUF, 33);
    EXPECT_DOUBLE_EQ(d.CTe().infCTe.versao, 3.0);
    EXPECT_NE(d.XMLOriginal().find("<CTeOS"), std::string::npos);
    EXPECT_EQ(geral.ModeloDF(), TModeloCTe::moCTe);
    EXPECT_EQ(geral.VersaoDF(), TVersaoCTe::ve400);
    // An unknown model number keeps its number and counts as a CT-e.
    Conhecimento& e = Novo();
    e.LerArqIni("[ide]\r\nmod=55\r\n");
    EXPECT_EQ(e.CTe().ide.modelo, 55);
    // This text names no layout, so the configured 4.00 is used.
    EXPECT_DOUBLE_EQ(e.CTe().infCTe.versao, 4.0);
}

TEST_F(Ini, GTVeSemSecoesDoCTeNormal)
{
    t.comp->Configuracoes().Geral().SetModeloDF(TModeloCTe::moGTVe);
    Conhecimento& d = Novo();
    PreencherGTVe(d.CTe(), 4.0);
    d.GerarXML();
    const std::string ini = d.GerarCTeIni();
    for (const char* s : {"[origem]", "[destino]", "[detGTV]", "[infEspecie001]"})
        EXPECT_NE(ini.find(s), std::string::npos) << s;
    // These sections belong to the normal CT-e and must not appear even empty.
    for (const char* s : {"[Exped]", "[Receb]", "[vPrest]", "[Imp]", "[ICMS00]", "[ICMSUFFim]", "[infCarga]"})
        EXPECT_EQ(ini.find(s), std::string::npos) << s;
}

TEST_F(Ini, UnidadesCompartilhadasEListasQueParamNoVazio)
{
    Conhecimento& d = Novo();
    PreencherRodoviarioNormal(d.CTe(), 4.0);
    auto& docs = d.CTe().infCTeNorm.infDoc;
    // The NF and the NF-e each get a cargo unit, and both would be section [infUnidCarga001001]:
    // first document, first unit. The form has one such section, and the NF's unit takes it.
    auto& nf = docs.infNF.New();
    nf.nDoc = "1";
    auto& u1 = nf.infUnidCarga.New();
    u1.idUnidCarga = "CONT-NF";
    u1.lacUnidCarga.New().nLacre = "L1";
    auto& u2 = docs.infNFe[0].infUnidCarga.New();
    u2.idUnidCarga = "CONT-NFE";
    d.GerarXML();
    const std::string ini = d.GerarCTeIni();
    EXPECT_NE(ini.find("[infUnidCarga001001]\r\ntpUnidCarga=1\r\nidUnidCarga=CONT-NF\r\n"), std::string::npos);
    EXPECT_EQ(ini.find("CONT-NFE"), std::string::npos);
    Conhecimento& e = Novo();
    e.LerArqIni(ini);
    const auto& l = e.CTe().infCTeNorm.infDoc;
    ASSERT_EQ(l.infNF.Count(), 1);
    ASSERT_EQ(l.infNF[0].infUnidCarga.Count(), 1);
    EXPECT_EQ(l.infNF[0].infUnidCarga[0].lacUnidCarga[0].nLacre, "L1");
    ASSERT_EQ(l.infNFe[0].infUnidCarga.Count(), 1);
    // The NF-e comes back with the unit of the NF, since both lists read the same section;
    // CONT-NFE is lost.
    EXPECT_EQ(l.infNFe[0].infUnidCarga[0].idUnidCarga, "CONT-NF");
}

TEST_F(Ini, CasosDeLeitura)
{
    // Each case is a small text and a check of the model it gives.
    struct Caso {
        std::string nome, ini;
        std::function<void(const TCTe&)> conferir;
    };
    const std::vector<Caso> casos = {
        {"toma4 sem xNome", "[ide]\r\nmod=57\r\n[toma4]\r\ntoma=4\r\nCNPJCPF=1\r\n",
         [](const TCTe& c) { EXPECT_TRUE(c.ide.toma4.CNPJCPF.empty()); }},
        {"Rodo sem RNTRC", "[ide]\r\nmod=57\r\n[Rodo]\r\nRNTRC=\r\n[Occ001]\r\nnOcc=1\r\n[moto001]\r\nxNome=X\r\n",
         [](const TCTe& c) {
             // An empty RNTRC ends the road group, so its order and driver sections are not read
             // though they are present.
             EXPECT_EQ(c.infCTeNorm.rodo.occ.Count(), 0);
             EXPECT_EQ(c.infCTeNorm.rodo.moto.Count(), 0);
         }},
        {"proprietario no veic", "[ide]\r\nmod=57\r\n[Rodo]\r\nRNTRC=1\r\n[veic001]\r\nRENAVAM=9\r\nUF=SP\r\ntpProp=T\r\n"
                                 "CNPJ=11222333000181\r\nProptpProp=1\r\n",
         [](const TCTe& c) {
             ASSERT_EQ(c.infCTeNorm.rodo.veic.Count(), 1);
             const auto& p = c.infCTeNorm.rodo.veic[0].Prop;
             EXPECT_EQ(p.CNPJCPF, "11222333000181");
             EXPECT_EQ(p.UF, "SP");
             EXPECT_EQ(p.tpProp, TcteProp::tpTACIndependente);
         }},
        {"vagoes so em 2.00", "[infCTe]\r\nversao=3.00\r\n[ide]\r\nmod=57\r\n[ferrov]\r\ntpTraf=0\r\n[detVag001]\r\nnVag=5\r\n",
         [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.ferrov.detVag.Count(), 0); }},
        {"vagoes em 2.00", "[infCTe]\r\nversao=2.00\r\n[ide]\r\nmod=57\r\n[ferrov]\r\ntpTraf=0\r\n[detVag001]\r\nnVag=5\r\ncap=1,5\r\n",
         [](const TCTe& c) {
             ASSERT_EQ(c.infCTeNorm.ferrov.detVag.Count(), 1);
             EXPECT_EQ(c.infCTeNorm.ferrov.detVag[0].nVag, 5);
         }},
        {"dois complementados", "[ide]\r\nmod=57\r\n[InfCteComp01]\r\nchCTe=A\r\n[InfCteComp02]\r\nchCTe=B\r\n[InfCteComp03]\r\nchCTe=\r\n",
         [](const TCTe& c) {
             // The third section has an empty key and ends the list, leaving two. The first key,
             // A, is also copied to the single 3.00 field.
             ASSERT_EQ(c.infCteComp10.Count(), 2);
             EXPECT_EQ(c.infCteComp10[1].chCTe, "B");
             EXPECT_EQ(c.infCteComp.chave, "A");
         }},
        {"BP-e referenciado", "[ide]\r\nmod=67\r\n[infDocRef001]\r\nnDoc=\r\nchBPe=BPE1\r\n[infDocRef002]\r\nnDoc=7\r\nvDoc=2,5\r\n",
         [](const TCTe& c) {
             // An empty nDoc does not end this list as long as chBPe is filled.
             ASSERT_EQ(c.infCTeNorm.infDocRef.Count(), 2);
             EXPECT_EQ(c.infCTeNorm.infDocRef[0].chBPe, "BPE1");
             EXPECT_EQ(c.infCTeNorm.infDocRef[1].vDoc, Valor("2.5"));
         }},
        {"infNF para so em FIM", "[ide]\r\nmod=57\r\n[infNF001]\r\nmod=\r\nnDoc=1\r\n[infNF002]\r\nnDoc=2\r\n",
         [](const TCTe& c) { EXPECT_EQ(c.infCTeNorm.infDoc.infNF.Count(), 1); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        t.comp->Conhecimentos().Clear();
        Conhecimento& d = Novo();
        d.LerArqIni(caso.ini);
        caso.conferir(d.CTe());
    }
    // A wagon number that is no number stops the reading.
    EXPECT_THROW(Novo().LerArqIni("[infCTe]\r\nversao=2.00\r\n[ide]\r\nmod=57\r\n[ferrov]\r\ntpTraf=0\r\n[detVag001]\r\nnVag=x\r\n"),
                 std::invalid_argument);
}
