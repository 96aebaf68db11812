/*
 * Feeds XML text to TLeitor and checks the typed values it returns. rExtrai cuts a group out of
 * the level above it and makes it the current Grupo, and the field and attribute reads search that
 * text, so a group must be extracted, or Grupo assigned directly, before anything is read.
 * Something absent gives an empty or zero value, while malformed dates and field kinds the reader
 * cannot convert throw. The round-trip test joins this reader to TGerador, so a change in either
 * one's format shows up there.
 */
#include "fiscal/core/fdlLeitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fiscal/core/FiscDFeException.h"
#include "fiscal/core/fdlGerador.h"

using namespace fisc;
using T = TdfeTipoCampo;

TEST(fdlLeitor, SiblingGroupsByItem)
{
    TLeitor l;
    l.Arquivo = "<r><a><b>1</b></a><a><b>2</b></a></r>";
    // The last argument picks the nth sibling, counted from 1. The extracted group becomes the
    // current one, so the next rCampo reads its "b" and not the first one in the text.
    EXPECT_EQ(l.rExtrai(1, "a", "", 2), "<a><b>2</b></a>");
    EXPECT_EQ(l.rCampo(T::tcInt, "b").AsInteger(), 2);
    // Level 1 is cut from Arquivo each time, so an earlier sibling can still be read after a later
    // one.
    EXPECT_EQ(l.rExtrai(1, "a"), "<a><b>1</b></a>");
    // Tag names match without regard to case.
    EXPECT_EQ(l.rCampo(T::tcInt, "B").AsInteger(), 1);
    // An item past the last one returns an empty string and also empties Grupo, so fields read
    // after an ignored failure would come back empty.
    EXPECT_EQ(l.rExtrai(1, "a", "", 3), "");
    EXPECT_EQ(l.Grupo, "");
    EXPECT_EQ(l.Nivel(1), "<a><b>1</b></a>");  // an absent group leaves the level as it was
    EXPECT_EQ(l.rExtrai(1, "zz"), "");
}

TEST(fdlLeitor, NestedLevelsAndGroupStack)
{
    TLeitor l;
    l.Arquivo =
        "<?xml version=\"1.0\"?><retConsReciCTe versao=\"4.00\"><cStat>104</cStat>"
        "<protCTe versao=\"4.00\"><infProt Id=\"ID1\"><chCTe>3526</chCTe><cStat>100</cStat>"
        "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></retConsReciCTe>\r\n";
    ASSERT_NE(l.rExtrai(1, "retConsReciCTe"), "");
    EXPECT_EQ(l.rAtributo("versao", "retConsReciCTe").AsString(), "4.00");
    // cStat occurs twice in this group; the first occurrence wins, giving 104 and not the 100
    // inside infProt.
    EXPECT_EQ(l.rCampo(T::tcInt, "cStat").AsInteger(), 104);
    // Saves the current group so that the outer fields can be read again after going deeper.
    l.GroupStore();
    // infProt lies inside protCTe, so the group searched for need not be a direct child of the
    // level above.
    ASSERT_NE(l.rExtrai(2, "infProt"), "");
    EXPECT_EQ(l.rCampo(T::tcInt, "cStat").AsInteger(), 100);
    EXPECT_EQ(l.rCampo(T::tcStr, "xMotivo").AsString(), "Autorizado o uso do CT-e");
    EXPECT_EQ(l.rAtributo("Id").AsString(), "ID1");
    l.GroupRestore();
    EXPECT_EQ(l.rCampo(T::tcInt, "cStat").AsInteger(), 104);
    l.GroupRestore();  // empty stack: the whole text
    EXPECT_EQ(l.Grupo, l.Arquivo);
}

TEST(fdlLeitor, FieldsWithAttributesStopTagsAndAbsence)
{
    TLeitor l;
    // Assigning Grupo directly skips the extraction step and makes this text the one that is
    // searched.
    l.Grupo = "<g><vTPrest moeda=\"BRL\">150.00</vTPrest><ide><cUF>35</cUF></ide><xObs>fim</xObs></g>";
    // An opening tag with attributes is still matched by its bare name.
    EXPECT_DOUBLE_EQ(l.rCampo(T::tcDe2, "vTPrest").AsFloat(), 150.0);
    EXPECT_EQ(l.rCampo(T::tcInt, "cUF", "ide").AsInteger(), 0);    // the stop tag comes first
    EXPECT_EQ(l.rCampo(T::tcInt, "cUF", "xObs").AsInteger(), 35);  // the stop tag comes after
    // A stop tag that does not occur sets no limit to the search.
    EXPECT_EQ(l.rCampo(T::tcInt, "cUF", "ausente").AsInteger(), 35);
    EXPECT_EQ(l.rCampo(T::tcStr, "nada").AsString(), "");
    EXPECT_EQ(l.rCampo(T::tcStr, "nada", "xObs").AsString(), "");
    EXPECT_EQ(l.rCampo(T::tcInt, "nada").AsInteger(), 0);
}

TEST(fdlLeitor, ConversionsByKind)
{
    struct Caso { T tipo; const char* texto; double numero; };
    // When a comma is present it is the decimal mark and the dots are thousands separators:
    // 1.234,56 gives 1234.56. Without a comma the dot is the decimal mark. Empty or unreadable
    // text gives 0.
    const Caso decimais[] = {
        {T::tcDe2, "1.234,56", 1234.56}, {T::tcDe2, "12,5", 12.5}, {T::tcDe2, "1.234.567,8", 1234567.8},
        {T::tcDe4, "0.0001", 0.0001},    {T::tcDe2, "", 0},        {T::tcDe2, "abc", 0},
        {T::tcDe3, "-3.5", -3.5},
    };
    TLeitor l;
    for (const auto& c : decimais) {
        l.Grupo = std::string("<v>") + c.texto + "</v>";
        EXPECT_DOUBLE_EQ(l.rCampo(c.tipo, "v").AsFloat(), c.numero) << c.texto;
    }
    // In this mode the text holds digits only and the kind sets the decimal places: 12345 as tcDe2
    // is 123.45, and 5 as tcDe3 is 0.005.
    l.FloatIsIntString = true;
    l.Grupo = "<v>12345</v><w>5</w>";
    EXPECT_DOUBLE_EQ(l.rCampo(T::tcDe2, "v").AsFloat(), 123.45);
    EXPECT_DOUBLE_EQ(l.rCampo(T::tcDe3, "w").AsFloat(), 0.005);
    // The implied-decimal mode is stricter: bad text throws here, whereas "abc" gave 0 in the
    // normal mode.
    l.Grupo = "<v>12a45</v>";
    EXPECT_THROW(l.rCampo(T::tcDe2, "v"), std::invalid_argument);
    l.FloatIsIntString = false;

    l.Grupo = "<i>-0012</i><j>99999999999</j><k>99999999999</k><s>Jo&#xE3;o &amp; Cia</s><e> a&amp;b </e>";
    EXPECT_EQ(l.rCampo(T::tcInt, "i").AsInt64(), 12);          // minus sign dropped
    EXPECT_EQ(l.rCampo(T::tcInt, "j").AsInt64(), 0);           // out of 32-bit range
    EXPECT_EQ(l.rCampo(T::tcInt64, "k").AsInt64(), 99999999999);
    // tcStr decodes numeric and named entities. tcEsp, on the next line, trims the blanks but
    // leaves the entity as it stands.
    EXPECT_EQ(l.rCampo(T::tcStr, "s").AsString(), "João & Cia");
    EXPECT_EQ(l.rCampo(T::tcEsp, "e").AsString(), "a&amp;b");
}

TEST(fdlLeitor, DatesAndTimes)
{
    TLeitor l;
    // Each tag holds one layout: ISO, day first, with and without separators, and three that are
    // empty or malformed.
    l.Grupo =
        "<a>2026-03-07</a><b>2026-03-07T09:05:01-03:00</b><c>07/03/2026T09:05:01</c><d>07/03/2026 09:05</d>"
        "<e>07/03/202609:05:01</e><f>09:05:01</f><g>20260307</g><h>090501</h><i>07/03/2026</i>"
        "<j>20260307090501</j><k>07032026</k><z></z><m>2026-13-07</m><n>2026-xx-07</n>";
    auto dt = [&](T t, const char* tag) { return l.rCampo(t, tag).AsDateTime(); };
    const trandor::Date d{2026, 3, 7};
    const trandor::Time h{9, 5, 1, 0};
    EXPECT_EQ(dt(T::tcDat, "a"), (trandor::DateTime{d, {}}));
    EXPECT_EQ(dt(T::tcDatHor, "b"), (trandor::DateTime{d, h}));  // the offset is ignored
    EXPECT_EQ(dt(T::tcDatHor, "c"), (trandor::DateTime{d, h}));
    EXPECT_EQ(dt(T::tcDatHor, "d"), (trandor::DateTime{d, {9, 5, 0, 0}}));  // seconds not numeric: 0
    // Date and time run together without a separator, so the time is found by its position after
    // the ten characters of the date.
    EXPECT_EQ(dt(T::tcDatHor, "e"), (trandor::DateTime{d, h}));
    // A time kind leaves the date at its default value, just as a date kind leaves the time at
    // zero.
    EXPECT_EQ(dt(T::tcHor, "f"), (trandor::DateTime{trandor::Date{}, h}));
    EXPECT_EQ(dt(T::tcDatCFe, "g"), (trandor::DateTime{d, {}}));
    EXPECT_EQ(dt(T::tcHorCFe, "h"), (trandor::DateTime{trandor::Date{}, h}));
    EXPECT_EQ(dt(T::tcDatVcto, "i"), (trandor::DateTime{d, {}}));
    EXPECT_EQ(dt(T::tcDatHorCFe, "j"), (trandor::DateTime{d, h}));
    EXPECT_EQ(dt(T::tcDatBol, "k"), (trandor::DateTime{d, {}}));
    // An empty tag and an absent one give the same default DateTime. Only text that is present but
    // malformed throws, as month 13 and the letters in the month do below.
    EXPECT_EQ(dt(T::tcDat, "z"), trandor::DateTime{});
    EXPECT_EQ(dt(T::tcDatHor, "ausente"), trandor::DateTime{});
    EXPECT_THROW(dt(T::tcDat, "m"), std::invalid_argument);
    EXPECT_THROW(dt(T::tcDat, "n"), std::invalid_argument);
}

TEST(fdlLeitor, UnreadableKindsRaise)
{
    TLeitor l;
    l.Grupo = "<serie>001</serie>";
    // These kinds can be written by TGerador but not read back: rCampo throws even though the
    // content is plain digits. The message gives the tag in upper case, followed by the content.
    for (T t : {T::tcNumStr, T::tcBoolStr, T::tcStrOrig, T::tcDe1}) {
        try {
            l.rCampo(t, "serie");
            FAIL();
        } catch (const EFiscException& e) {
            EXPECT_STREQ(e.what(), "Tag <SERIE> com conteúdo inválido. 001");
        }
    }
}

TEST(fdlLeitor, Attributes)
{
    TLeitor l;
    // Covers double quotes, single quotes, an empty element and blanks around the equals sign.
    l.Grupo = "<infCte versao=\"4.00\" Id='CTe35&amp;1'><det nItem=\"2\"/><x versao = \"3.00\"/></infCte>";
    EXPECT_EQ(l.rAtributo("versao").AsString(), "4.00");
    EXPECT_EQ(l.rAtributo("Id").AsString(), "CTe35&1");
    // The attribute name may be given with its equals sign.
    EXPECT_EQ(l.rAtributo("nItem=").AsString(), "2");
    // Without the second argument the search would stop at the first versao and return 4.00.
    EXPECT_EQ(l.rAtributo("versao", "<x").AsString(), "3.00");  // searched again from the tag
    EXPECT_EQ(l.rAtributo("nada").AsString(), "");
    EXPECT_EQ(l.rAtributo("").AsString(), "");
    // The quote is never closed, so the value has no end and the result is empty.
    l.Grupo = "<a b=\"sem fim></a>";
    EXPECT_EQ(l.rAtributo("b").AsString(), "");
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(l.PosLast("a", "banana"), 6);
    EXPECT_EQ(l.PosLast("x", "banana"), 0);
}

TEST(fdlLeitor, CNPJOrCPF)
{
    TLeitor l;
    l.Grupo = "<emit><CPF>11144477735</CPF></emit>";
    EXPECT_EQ(l.rCampoCNPJCPF(), "11144477735");
    // With both elements present the CNPJ is returned, whatever the CPF holds.
    l.Grupo = "<emit><CNPJ>11222333000181</CNPJ><CPF>1</CPF></emit>";
    EXPECT_EQ(l.rCampoCNPJCPF(), "11222333000181");
}

TEST(fdlLeitor, LoadingFiles)
{
    auto dir = std::filesystem::temp_directory_path();
    auto arq = dir / "fiscal1_leitor.xml";
    {
        std::ofstream f(arq, std::ios::binary);
        // Starts with a UTF-8 byte order mark and mixes line ends. Loading drops the mark, turns
        // the lone LF into CR LF and ends the text with CR LF.
        f << "\xEF\xBB\xBF<a>\n<b>Jo\xC3\xA3o</b>\r\n</a>";
    }
    TLeitor l;
    ASSERT_TRUE(l.CarregarArquivo(arq.string()));
    EXPECT_EQ(l.Arquivo, "<a>\r\n<b>João</b>\r\n</a>\r\n");
    {
        std::ofstream f(arq, std::ios::binary);
        // The single byte E3 followed by "o" is not valid UTF-8, so the text has to be read as
        // Windows-1252 for the name to come out right.
        f << "<b>Jo\xE3o</b>";  // Windows-1252
    }
    ASSERT_TRUE(l.CarregarArquivo(arq.string()));
    // Loading fills Arquivo, but rCampo searches Grupo, so the element is extracted first.
    l.rExtrai(1, "b");
    EXPECT_EQ(l.rCampo(T::tcStr, "b").AsString(), "João");
    std::filesystem::remove(arq);

    // Loading from a stream keeps the text as it is: the lone LF stays and no line end is added.
    std::istringstream s("<a>\n1</a>");
    ASSERT_TRUE(l.CarregarArquivo(s));
    EXPECT_EQ(l.Arquivo, "<a>\n1</a>");
}

TEST(fdlLeitor, HookTakesOverConversion)
{
    // AoLerCampo is shared by all readers, not set on one. It gets the tag in upper case, hence
    // the comparison with "X" for a field asked for as "x", and takes over the conversion only
    // when it sets tratado.
    AoLerCampo = [](TdfeTipoCampo, const std::string& tag, const std::string& conteudo, bool& tratado,
                    TVariante& resultado) {
        if (tag == "X") {
            tratado = true;
            resultado = "hook:" + conteudo;
        }
    };
    TLeitor l;
    l.Grupo = "<x>1</x><y>2</y>";
    // tcNumStr would throw without the hook, so this also shows that the hook runs before the kind
    // is refused.
    EXPECT_EQ(l.rCampo(T::tcNumStr, "x").AsString(), "hook:1");
    EXPECT_EQ(l.rCampo(T::tcInt, "y").AsInteger(), 2);
    // Must be cleared, or the hook would act on fields named x in the tests that run after this
    // one.
    AoLerCampo = nullptr;
}

// Model → XML → model: what the writer writes, the reader reads back.
TEST(fdlLeitor, RoundTripWithTheWriter)
{
    TGerador g;
    // Accent removal is on by default and loses information, so the name could not be read back as
    // written.
    g.Opcoes.RetirarAcentos = false;
    trandor::DateTime quando{{2026, 12, 17}, {18, 45, 30, 0}};
    g.wGrupo("infCte versao=\"4.00\" Id=\"CTe35261211222333000181570010000001231000000014\"");
    g.wGrupo("emit");
    g.wCampoCNPJCPF("#1", "#2", "11222333000181");
    g.wCampo(T::tcStr, "#3", "xNome", 2, 60, 1, "Transportes Ação & Cia <Ltda> \"Ó\"");
    g.wCampo(T::tcStr, "#4", "xFant", 2, 60, 0, "");  // empty optional: absent
    g.wGrupo("/emit");
    g.wGrupo("vPrest");
    // Raw 12345678 is 1234.5678 and is written with two decimals, which is why the reader is
    // expected to return 1234.57 further down.
    g.wCampo(T::tcDe2, "#5", "vTPrest", 1, 15, 1, trandor::Currency::fromRaw(12345678));
    g.wCampo(T::tcDe4, "#6", "qCarga", 1, 15, 1, 0.5);
    g.wCampo(T::tcInt, "#7", "cUF", 2, 2, 1, 35);
    g.wCampo(T::tcDatHor, "#8", "dhEmi", 19, 19, 1, quando);
    g.wCampo(T::tcDat, "#9", "dPrev", 10, 10, 1, quando.date);
    g.wCampo(T::tcHor, "#10", "hPrev", 8, 8, 1, quando.time);
    g.wGrupo("/vPrest");
    g.wGrupo("/infCte");
    // Fatal, because with alerts present the text below would not be a fair sample. front() runs
    // only on failure, when the list has at least one entry.
    ASSERT_TRUE(g.ListaDeAlertas.empty()) << g.ListaDeAlertas.front();

    TLeitor l;
    l.Arquivo = g.ArquivoFormatoXML;
    ASSERT_NE(l.rExtrai(1, "infCte"), "");
    EXPECT_EQ(l.rAtributo("Id", "infCte").AsString(), "CTe35261211222333000181570010000001231000000014");
    ASSERT_NE(l.rExtrai(2, "emit"), "");
    EXPECT_EQ(l.rCampoCNPJCPF(), "11222333000181");
    EXPECT_EQ(l.rCampo(T::tcStr, "xNome").AsString(), "Transportes Ação & Cia <Ltda> \"Ó\"");
    EXPECT_EQ(l.rCampo(T::tcStr, "xFant").AsString(), "");
    // Level 2 is cut from infCte again, so the sibling of emit can be reached without going back
    // to level 1.
    ASSERT_NE(l.rExtrai(2, "vPrest"), "");
    EXPECT_DOUBLE_EQ(l.rCampo(T::tcDe2, "vTPrest").AsFloat(), 1234.57);
    EXPECT_DOUBLE_EQ(l.rCampo(T::tcDe4, "qCarga").AsFloat(), 0.5);
    EXPECT_EQ(l.rCampo(T::tcInt, "cUF").AsInteger(), 35);
    EXPECT_EQ(l.rCampo(T::tcDatHor, "dhEmi").AsDateTime(), quando);
    // Each narrower kind loses the other half of the moment: the date comes back with a zero time,
    // the time with a default date.
    EXPECT_EQ(l.rCampo(T::tcDat, "dPrev").AsDateTime(), (trandor::DateTime{quando.date, {}}));
    EXPECT_EQ(l.rCampo(T::tcHor, "hPrev").AsDateTime(), (trandor::DateTime{trandor::Date{}, quando.time}));

    // With accent removal on (the default) the text comes back without accents.
    TGerador semAcento;
    semAcento.wCampo(T::tcStr, "#3", "xNome", 2, 60, 1, "Ação");
    l.Grupo = semAcento.ArquivoFormatoXML;
    EXPECT_EQ(l.rCampo(T::tcStr, "xNome").AsString(), "Acao");
}
