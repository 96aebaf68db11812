/*
 * Drives TGerador through group and field calls and compares the text it gathers, and the alerts
 * it gathers beside it, with exact expectations. Both pile up over the calls on one writer, so a
 * new writer is made where earlier output would disturb a check. A group is opened by name and
 * closed by the same name after a slash, and the groups still open form the path quoted in alerts.
 * Problems of length or of document number are reported as alerts while the text is still written,
 * whereas an unreadable date throws. Options act on the calls that follow, so they are set first.
 */
#include "fiscal/core/fdlGerador.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace fisc;
using T = TdfeTipoCampo;

namespace {
// Leaving out the time arguments gives midnight, which the optional time field in DatesAndTimes
// relies on.
trandor::DateTime dh(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    trandor::DateTime r;
    r.date = {y, mo, d};
    r.time = {h, mi, s, 0};
    return r;
}
} // namespace

TEST(fdlGerador, EmptyMandatoryAndOptionalText)
{
    TGerador g;
    g.wGrupo("ide", "#004");
    // After the kind, ID and tag come the minimum length, maximum length, occurrence, value and
    // description. Occurrence 1 makes the field mandatory, so an empty value still writes an
    // element and raises an alert; occurrence 0 drops it silently.
    g.wCampo(T::tcStr, "#008", "xNome", 1, 60, 1, "", "Razão social");
    g.wCampo(T::tcStr, "#009", "xFant", 1, 60, 0, "", "Nome fantasia");
    g.wGrupo("/ide");
    EXPECT_EQ(g.ArquivoFormatoXML, "<ide><xNome/></ide>");
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<ide> ID:#008/xNome(Razão social) - Nenhum valor informado.");
    EXPECT_EQ(g.TagNivel(), "");

    TGerador longa;
    // With this option off, an empty element is written as an opening and a closing tag instead of
    // the short form.
    longa.Opcoes.TagVaziaNoFormatoResumido = false;
    longa.wCampo(T::tcStr, "#1", "x", 1, 5, 1, "");
    EXPECT_EQ(longa.ArquivoFormatoXML, "<x></x>");
}

TEST(fdlGerador, DecimalFields)
{
    struct Caso { int ocorr; TVariante valor; int max; const char* xml; size_t alertas; };
    // The length is checked on the formatted text, with one character beyond max tolerated for the
    // decimal separator: 13 digits, a point and 2 decimals make 16 and pass, 14 digits make 17 and
    // raise an alert. As a double, 2.675 lies slightly below the tie, so plain binary rounding
    // would give 2.67. Ties go away from zero, as -1.005 shows. Currency raw values count
    // ten-thousandths.
    const Caso casos[] = {
        {0, 0.0, 15, "", 0},                                   // optional zero: nothing
        {1, 0.0, 15, "<v>0.00</v>", 0},                        // mandatory zero
        {1, 1234567890123.45, 15, "<v>1234567890123.45</v>", 0},  // 16 characters fit max 15
        {1, 12345678901234.5, 15, "<v>12345678901234.50</v>", 1}, // 17 do not
        {1, 2.675, 15, "<v>2.68</v>", 0},                      // the decimal form decides the tie
        {1, -1.005, 15, "<v>-1.01</v>", 0},
        {1, trandor::Currency::fromRaw(15), 15, "<v>0.00</v>", 0},  // 0.0015 → 0.00
        {1, trandor::Currency::fromRaw(50), 15, "<v>0.01</v>", 0},  // 0.0050 → 0.01
        {1, "abc", 15, "<v>0.00</v>", 0},                      // unreadable: 0.00
        {0, "abc", 15, "", 0},
        {1, "12,5", 15, "<v>12.50</v>", 0},
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wCampo(T::tcDe2, "#1", "v", 1, c.max, c.ocorr, c.valor, "Valor");
        EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.valor.AsString();
        EXPECT_EQ(g.ListaDeAlertas.size(), c.alertas) << c.valor.AsString();
    }
    TGerador g;
    // The number of decimals follows the kind, not the value: 3.5 gets four places, raw 12345 is
    // 1.2345 and gets six, and 0.05 rounds up to 0,1 with one.
    g.Opcoes.DecimalChar = ',';
    g.wCampo(T::tcDe4, "#1", "q", 1, 15, 1, 3.5);
    g.wCampo(T::tcDe6, "#1", "r", 1, 15, 1, trandor::Currency::fromRaw(12345));
    g.wCampo(T::tcDe1, "#1", "s", 1, 15, 1, 0.05);
    EXPECT_EQ(g.ArquivoFormatoXML, "<q>3,5000</q><r>1,234500</r><s>0,1</s>");
    TGerador sup;
    // Decimals are dropped only when they are all zero: 7.00 becomes 7, but 7.25 keeps both
    // places.
    sup.Opcoes.SuprimirDecimais = true;
    sup.wCampo(T::tcDe2, "#1", "a", 1, 15, 1, 7.0);
    sup.wCampo(T::tcDe2, "#1", "b", 1, 15, 1, 7.25);
    EXPECT_EQ(sup.ArquivoFormatoXML, "<a>7</a><b>7.25</b>");
}

TEST(fdlGerador, LengthAlertsCarryTheValue)
{
    TGerador g;
    // Attributes are given as part of the group name, yet the closing call names the element
    // alone.
    g.wGrupo("infCte versao=\"4.00\" Id=\"CTe1\"");
    g.wGrupo("emit", "#097");
    // One character over the maximum of 60; the "A" below is one under the minimum of 2. Neither
    // value is cut or padded, and the alert repeats it in brackets.
    const std::string longo(61, 'x');
    g.wCampo(T::tcStr, "#100", "xNome", 2, 60, 1, longo, "Razão Social");
    g.wCampo(T::tcStr, "#101", "xFant", 2, 60, 1, "A", "Fantasia");
    g.wGrupo("/emit");
    g.wGrupo("/infCte");
    EXPECT_EQ(g.ArquivoFormatoXML, "<infCte versao=\"4.00\" Id=\"CTe1\"><emit><xNome>" + longo +
                                       "</xNome><xFant>A</xFant></emit></infCte>");
    ASSERT_EQ(g.ListaDeAlertas.size(), 2u);
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<infCte versao=\"4.00\" Id=\"CTe1\"><emit> ID:#100/xNome(Razão Social) - "
                                   "Tamanho maior que o máximo permitido [" + longo + "].");
    EXPECT_EQ(g.ListaDeAlertas[1], "TAG:<infCte versao=\"4.00\" Id=\"CTe1\"><emit> ID:#101/xFant(Fantasia) - "
                                   "Tamanho menor que o mínimo permitido [A].");
    // Accented letters count as one character each.
    TGerador a;
    // Five characters but seven bytes in UTF-8, so counting the bytes of this text would exceed
    // the maximum of 5.
    a.wCampo(T::tcStr, "#1", "x", 1, 5, 1, "Ação!");
    EXPECT_TRUE(a.ListaDeAlertas.empty());
}

TEST(fdlGerador, IntegerSpecialAndSuppressedFields)
{
    TGerador g;
    // The minimum length pads with zeros on the left: 5 with a minimum of 2 becomes 05, and the
    // tcNumStr value 7 with a minimum of 3 becomes 007.
    g.wCampo(T::tcInt, "#1", "a", 2, 2, 1, 5);
    g.wCampo(T::tcInt, "#2", "b", 1, 9, 0, 0);          // optional zero: nothing
    g.wCampo(T::tcInt, "#3", "c", 1, 9, 1, "x");        // unreadable: 0
    g.wCampo(T::tcInt64, "#4", "d", 1, 20, 1, int64_t{12345678901234});
    g.wCampo(T::tcNumStr, "#5", "e", 3, 3, 1, "7");
    g.wCampo(T::tcStr, "#6", "f", 1, 9, -1, "qualquer");  // suppressed
    // tcEsp raises an alert on empty content even when the field is optional, although no element
    // is written. With "12a" the element is written and the alert is raised as well.
    g.wCampo(T::tcEsp, "#7", "g", 0, 9, 0, "");          // optional, empty
    g.wCampo(T::tcEsp, "#8", "h", 1, 9, 1, "12a");
    g.wCampo(T::tcBoolStr, "#9", "i", 1, 5, 1, true);
    // The blanks around the value are gone from the output even for this kind.
    g.wCampo(T::tcStrOrig, "#10", "j", 1, 9, 1, " a ");
    EXPECT_EQ(g.ArquivoFormatoXML, "<a>05</a><c>0</c><d>12345678901234</d><e>007</e><h>12a</h><i>true</i><j>a</j>");
    // Alerts keep the order of the calls. The unreadable integer in "c" became 0 without adding
    // one.
    ASSERT_EQ(g.ListaDeAlertas.size(), 2u);
    EXPECT_NE(g.ListaDeAlertas[0].find("ID:#7/g() - Conteúdo inválido."), std::string::npos);
    EXPECT_NE(g.ListaDeAlertas[1].find("ID:#8/h() - Conteúdo inválido."), std::string::npos);
}

TEST(fdlGerador, DatesAndTimes)
{
    TGerador g;
    // The same moment goes through each kind, so the differences in the output come from the kind
    // alone.
    const auto v = dh(2026, 3, 7, 9, 5, 1);
    g.wCampo(T::tcDat, "", "a", 10, 10, 1, v);
    g.wCampo(T::tcDatHor, "", "b", 19, 19, 1, v);
    g.wCampo(T::tcHor, "", "c", 8, 8, 1, v);
    g.wCampo(T::tcDatVcto, "", "d", 10, 10, 1, v);
    g.wCampo(T::tcDatCFe, "", "e", 8, 8, 1, v);
    g.wCampo(T::tcHorCFe, "", "f", 6, 6, 1, v);
    g.wCampo(T::tcDatHorCFe, "", "g", 14, 14, 1, v);
    g.wCampo(T::tcDat, "", "h", 10, 10, 0, trandor::DateTime{});  // zero date, optional
    // For a time kind only the time part decides whether the value is empty: midnight counts as
    // empty although the date is set.
    g.wCampo(T::tcHor, "", "i", 8, 8, 0, dh(2026, 1, 1));         // midnight, optional
    // A date given as text is accepted too; text that is no date throws, as the last check shows,
    // and leaves no alert.
    g.wCampo(T::tcDat, "", "j", 10, 10, 1, "2026-12-31");
    EXPECT_EQ(g.ArquivoFormatoXML,
              "<a>2026-03-07</a><b>2026-03-07T09:05:01</b><c>09:05:01</c><d>07/03/2026</d>"
              "<e>20260307</e><f>090501</f><g>20260307090501</g><j>2026-12-31</j>");
    EXPECT_TRUE(g.ListaDeAlertas.empty());
    EXPECT_THROW(g.wCampo(T::tcDat, "", "k", 10, 10, 1, "não é data"), std::invalid_argument);
}

TEST(fdlGerador, TextIsCleanedAndEscaped)
{
    TGerador g;
    // By default accents are removed, runs of blanks shrink to one and a line break vanishes
    // without a blank in its place, which is why "linha" follows the closing tag directly. The
    // markup characters come out as entities.
    g.wCampo(T::tcStr, "#1", "xObs", 1, 200, 1, "Ação  &  <b>\"frágil\"</b>\r\nlinha 'dois'");
    EXPECT_EQ(g.ArquivoFormatoXML,
              "<xObs>Acao &amp; &lt;b&gt;&quot;fragil&quot;&lt;/b&gt;linha &#39;dois&#39;</xObs>");
    TGerador q;
    // With these options changed, accents and double blanks survive and the CR LF pair becomes a
    // single semicolon.
    q.Opcoes.RetirarAcentos = false;
    q.Opcoes.RetirarEspacos = false;
    q.Opcoes.QuebraLinha = ";";
    q.wCampo(T::tcStr, "#1", "x", 1, 200, 1, "São  Paulo\r\nSP");
    EXPECT_EQ(q.ArquivoFormatoXML, "<x>São  Paulo;SP</x>");
    TGerador cru;
    // The false argument writes the value raw: markup is not escaped and the accent stays,
    // although accent removal is on by default.
    cru.wCampo(T::tcStr, "#1", "x", 1, 200, 1, "<a>já</a>", "", false);
    EXPECT_EQ(cru.ArquivoFormatoXML, "<x><a>já</a></x>");
    TGerador attr;
    // The attribute text is trimmed and then separated from the tag name by one blank.
    attr.wCampo(T::tcStr, "#1", "x", 1, 9, 1, "v", "", true, "  a=\"1\" ");
    EXPECT_EQ(attr.ArquivoFormatoXML, "<x a=\"1\">v</x>");
}

TEST(fdlGerador, CNPJCPFFields)
{
    // tags lists the tag named in each expected alert, in order; an empty list means that no alert
    // may appear.
    struct Caso { const char* doc; bool zeros; const char* xml; std::vector<std::string> tags; };
    // Punctuation is dropped first, then the length chooses the element: ten digits are padded to
    // a CPF of 11, twelve to a CNPJ of 14. Without padding, twelve digits raise a second alert
    // under CNPJ-CPF. A mandatory empty value becomes fourteen zeros, which fail the check. In the
    // last row a letter forces CNPJ despite the 11 characters, and no zeros are added.
    const Caso casos[] = {
        {"1114447773", true, "<CPF>01114447773</CPF>", {"CPF"}},       // 10 digits → CPF of 11 (bad digit)
        {"111.444.777-35", true, "<CPF>11144477735</CPF>", {}},
        {"112223330001", true, "<CNPJ>00112223330001</CNPJ>", {"CNPJ"}}, // 12 → 14 (only the digit alerts)
        {"112223330001", false, "<CNPJ>112223330001</CNPJ>", {"CNPJ", "CNPJ-CPF"}},
        {"11.222.333/0001-81", true, "<CNPJ>11222333000181</CNPJ>", {}},
        {"", true, "<CNPJ>00000000000000</CNPJ>", {"CNPJ"}},
        // An alphanumeric CNPJ keeps its letters and is never taken for a CPF.
        {"12.ABC.345/01DE-35", true, "<CNPJ>12ABC34501DE35</CNPJ>", {}},
        {"12ABC34501DE36", true, "<CNPJ>12ABC34501DE36</CNPJ>", {"CNPJ"}},
        {"1A345678901", true, "<CNPJ>1A345678901</CNPJ>", {"CNPJ"}},
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wCampoCNPJCPF("#1", "#2", c.doc, true, c.zeros);
        EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.doc;
        // Fatal on purpose, because the loop below indexes the alerts by the number of expected
        // tags.
        ASSERT_EQ(g.ListaDeAlertas.size(), c.tags.size()) << c.doc;
        for (size_t i = 0; i < c.tags.size(); ++i)
            EXPECT_NE(g.ListaDeAlertas[i].find("/" + c.tags[i] + "("), std::string::npos) << g.ListaDeAlertas[i];
    }
    // A document whose schemas take digits only: written unaltered, refused by an alert.
    for (bool soCNPJ : {false, true}) {
        TGerador recusa;
        // The same number passes without an alert in the table above, so this option alone causes
        // the refusal, through either method.
        recusa.Opcoes.AceitaCNPJAlfanumerico = false;
        if (soCNPJ)
            recusa.wCampoCNPJ("#1", "12.ABC.345/01DE-35", 1058, true);
        else
            recusa.wCampoCNPJCPF("#1", "#2", "12.ABC.345/01DE-35");
        EXPECT_EQ(recusa.ArquivoFormatoXML, "<CNPJ>12ABC34501DE35</CNPJ>");
        ASSERT_EQ(recusa.ListaDeAlertas.size(), 1u);
        EXPECT_NE(recusa.ListaDeAlertas[0].find(kCNPJAlfanumericoRecusado), std::string::npos);
    }
    TGerador opc;
    // Zero padding is on, but an optional empty document still writes nothing instead of a row of
    // zeros.
    opc.wCampoCNPJCPF("#1", "#2", "", false, true);
    EXPECT_EQ(opc.ArquivoFormatoXML, "");
    EXPECT_TRUE(opc.ListaDeAlertas.empty());

    TGerador br;
    // With 1058 the number is checked, and its last digit is wrong: 81 passes in the table above,
    // 82 does not. No group is open, so the path after TAG: is empty.
    br.wCampoCNPJ("#3", "11.222.333/0001-82", 1058, true);
    EXPECT_EQ(br.ArquivoFormatoXML, "<CNPJ>11222333000182</CNPJ>");
    ASSERT_EQ(br.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(br.ListaDeAlertas[0], "TAG: ID:#3/CNPJ(CNPJ(MF)) - Conteúdo inválido.");
    TGerador ext;
    // With 1600 the given number is neither checked nor written: both elements come out empty and
    // without an alert.
    ext.wCampoCNPJ("#3", "123", 1600, true);
    ext.wCampoCPF("#4", "123", 1600, true);
    EXPECT_EQ(ext.ArquivoFormatoXML, "<CNPJ/><CPF/>");
    EXPECT_TRUE(ext.ListaDeAlertas.empty());
}

TEST(fdlGerador, LevelPathIndentationAndPrefix)
{
    TGerador g;
    // Groups that match an entry between the bars are left out of the alert path. They still count
    // for indentation, as the expected text shows.
    g.FIgnorarTagNivel = "|?xml version|CTe xmlns|infCte versao|ObsCont|ObsFisco|";
    g.Opcoes.IdentarXML = true;
    g.wGrupo("CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"");
    g.wGrupo("infCte versao=\"4.00\" Id=\"CTe1\"");
    g.wGrupo("det nItem=\"1\"");
    g.wGrupo("prod");
    EXPECT_EQ(g.TagNivel(), "<det nItem=\"1\"><prod>");
    g.wCampo(T::tcStr, "#9", "x", 1, 2, 1, "");
    g.wGrupo("/prod");
    g.wGrupo("/det");
    // The path is already empty here although infCte and CTe are still open, because both are on
    // the list.
    EXPECT_EQ(g.TagNivel(), "");
    g.wGrupo("/infCte");
    g.wGrupo("/CTe");
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<det nItem=\"1\"><prod> ID:#9/x() - Nenhum valor informado.");
    EXPECT_EQ(g.ArquivoFormatoXML,
              "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">\r\n"
              "   <infCte versao=\"4.00\" Id=\"CTe1\">\r\n"
              "      <det nItem=\"1\">\r\n"
              "         <prod>\r\n"
              "            <x/>\r\n"
              "         </prod>\r\n"
              "      </det>\r\n"
              "   </infCte>\r\n"
              "</CTe>\r\n");
    // Each closing call took back the level its opening call added; a leftover would indent
    // whatever is written next.
    EXPECT_EQ(g.Opcoes.NivelIdentacao(), 0);

    TGerador p;
    // The prefix goes on opening tags, closing tags and fields alike, while the callers keep using
    // bare names.
    p.Prefixo = "ns:";
    p.wGrupo("a");
    p.wCampo(T::tcStr, "", "b", 0, 9, 1, "1");
    p.wGrupo("/a");
    EXPECT_EQ(p.ArquivoFormatoXML, "<ns:a><ns:b>1</ns:b></ns:a>");
}

// Empty elements open a level like any opening tag; a writer that uses them
// lists them (and the closing tags after them) in FIgnorarTagIdentacao, as
// the signature writer does, to keep the indentation.
TEST(fdlGerador, EmptyElementsAndIgnoredIndentation)
{
    TGerador g;
    g.Opcoes.IdentarXML = true;
    g.Opcoes.TamanhoIdentacao = 1;
    // Traced by level: A is written at 0, X at 1 and the level rises to 2, Y is brought back to 1,
    // and the closing A to 0. Without the list the level would not return to zero.
    g.FIgnorarTagIdentacao = "Y/|/A";
    g.wGrupo("A");
    g.wGrupo("X/");  // written inside A; the level rises after it
    g.wGrupo("Y/");  // listed: one level up, back inside A
    g.wGrupo("/A");  // listed: one more level down
    EXPECT_EQ(g.ArquivoFormatoXML, "<A>\r\n <X/>\r\n <Y/>\r\n</A>\r\n");
    EXPECT_EQ(g.Opcoes.NivelIdentacao(), 0);
}

TEST(fdlGerador, OnlyValidateAndCustomAlertTemplate)
{
    TGerador g;
    // The field is still checked and its alert recorded, but no XML is produced.
    g.Opcoes.SomenteValidar = true;
    // The placeholders may stand in any order. The description arrives trimmed, and the final full
    // stop of the default alerts is absent because it belongs to the default template.
    g.Opcoes.FormatoAlerta = "%ID%|%TAG%|%DESCRICAO%|%MSG%";
    g.wCampo(T::tcStr, "#1", "x", 1, 2, 1, "abc", "  Desc  ");
    EXPECT_EQ(g.ArquivoFormatoXML, "");
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0], "#1|x|Desc|Tamanho maior que o máximo permitido [abc]");
    // A message made only of blanks adds no alert, so the count stays at one.
    g.wAlerta("#2", "y", "d", "   ");
    EXPECT_EQ(g.ListaDeAlertas.size(), 1u);
}

TEST(fdlGerador, RawTextAndSaving)
{
    TGerador g;
    g.wGrupo("a");
    // wTexto inserts the text as it is: the entity in it is not escaped a second time.
    g.wTexto("<Signature>x&amp;</Signature>");
    g.wGrupo("/a");
    auto arq = std::filesystem::temp_directory_path() / "fiscal1_gerador.xml";
    ASSERT_TRUE(g.SalvarArquivo(arq.string()));
    // Binary mode keeps the platform from translating line ends, so the CR LF that closes the
    // saved file can be compared exactly.
    std::ifstream f(arq, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(), "<a><Signature>x&amp;</Signature></a>\r\n");
    std::filesystem::remove(arq);
}

TEST(fdlGerador, DelimitedTextOutput)
{
    TGerador g;
    // The name in angle brackets links a layout line to the ID passed to wGrupo. The bytes C2 A8
    // mark the end of a column name that a value of the same name replaces.
    g.LayoutArquivoTXT = {"<A01>A|versao\xC2\xA8|Id\xC2\xA8|", "<B01>B|cUF\xC2\xA8|cNF\xC2\xA8|",
                          "<Z01>Z|nada\xC2\xA8|"};
    g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe1\"", "A01");
    g.wGrupo("ide", "B01");
    g.wCampo(T::tcInt, "B02", "cUF", 2, 2, 1, 35);
    g.wGrupo("/ide");
    g.wGrupo("/infNFe");
    // Called after the last group is closed and before the text is read. The identifier passed
    // here does not appear in the result: its column is empty. So is cNF, which was never written,
    // and the Z record, never opened, has no line. Records end in a lone CR.
    g.gtAjustarRegistros("NFe1");
    EXPECT_EQ(g.ArquivoFormatoTXT, "A|4.00||\rB|35||\r");
}
