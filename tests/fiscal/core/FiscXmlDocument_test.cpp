// The XML document model and the readers' helpers.
#include "fiscal/core/FiscXmlBase.h"
#include "fiscal/core/FiscXmlDocument.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace fisc;

// Find compares the whole name, prefix included, so "infCons" misses "ret:infCons"; FindAnyNs
// ignores the prefix and finds it. Code that must read both prefixed and plain documents needs the
// second.
TEST(FiscXmlDocument, PrefixoDeNamespaceSoSomeNaBuscaPorNomeLocal) {
    TFiscXmlDocument doc;
    doc.LoadFromXml("<ret:retConsCad xmlns:ret=\"http://www.portalfiscal.inf.br/nfe\" versao=\" 2.00 \">"
                    "<ret:infCons><ret:cStat>111</ret:cStat></ret:infCons></ret:retConsCad>");
    auto* raiz = doc.Root();
    EXPECT_EQ(raiz->Name(), "ret:retConsCad");
    EXPECT_EQ(raiz->LocalName(), "retConsCad");
    EXPECT_EQ(raiz->Childrens().Find("infCons"), nullptr);
    auto* inf = raiz->Childrens().FindAnyNs("infCons");
    ASSERT_NE(inf, nullptr);
    EXPECT_EQ(ComoInteiro(ConteudoDoNo(inf->Childrens().FindAnyNs("cStat"), 1)), 111);
    // The attribute was written as " 2.00 ": ConteudoDoAtributo drops the outer blanks. An absent
    // attribute reads as empty text instead of failing.
    EXPECT_EQ(ConteudoDoAtributo(raiz->Attributes()["versao"]), "2.00");
    EXPECT_EQ(ConteudoDoAtributo(raiz->Attributes()["falta"]), "");
    ASSERT_EQ(raiz->Namespaces().Count(), 1);
    EXPECT_EQ(raiz->Namespaces()[0]->Prefixo(), "ret");
}

TEST(FiscXmlDocument, FindAllNaOrdemEEnumeradorVoltaAoInicio) {
    TFiscXmlDocument doc;
    doc.LoadFromXml("<r><x>1</x><y/><x>2</x>texto<x>3</x></r>");
    auto todos = doc.Root()->Childrens().FindAll("x");
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0]->Content(), "1");
    EXPECT_EQ(todos[2]->Content(), "3");
    // The loose "texto" between the elements is not counted: one y and three x make 4.
    EXPECT_EQ(doc.Root()->Childrens().Count(), 4);
    // A null item means "start at the first child". At the end GetNextChild returns false and
    // leaves item null again, so the second pass needs no reset and "xyxx" comes out twice.
    TFiscXmlNode* item = nullptr;
    std::string visto;
    for (int volta = 0; volta < 2; ++volta)
        while (doc.Root()->GetNextChild(item))
            visto += item->Name();
    EXPECT_EQ(visto, "xyxxxyxx");
    EXPECT_EQ(item, nullptr);
}

// The number given to ConteudoDoNo selects the conversion, and the Como helpers take the expected
// type out of its result. A null node gives "" with code 0 and 0 with code 1, so a missing tag
// needs no test before reading.
TEST(FiscXmlDocument, ConteudoPorCodigoDeCampo) {
    TFiscXmlDocument doc;
    doc.LoadFromXml("<r><t> a b </t><i>12-3x</i><g>9876543210</g><dh>2024-03-15T10:20:30-03:00</dh>"
                    "<d>2024/03/15</d><v>1.234,56</v><w>12345</w><h>10:20</h><hc>102030</hc><br>05/04/2024</br>"
                    "<us>05/04/2024</us><b>TRUE</b><x>abc</x></r>");
    auto no = [&](const char* n) { return doc.Root()->Childrens().Find(n); };
    EXPECT_EQ(ComoTexto(ConteudoDoNo(no("t"), 0)), "a b");
    EXPECT_EQ(ComoTexto(ConteudoDoNo(nullptr, 0)), "");
    EXPECT_EQ(ComoInteiro(ConteudoDoNo(nullptr, 1)), 0);
    // Characters that are not digits are dropped before converting, so "12-3x" gives 123.
    EXPECT_EQ(ComoInteiro(ConteudoDoNo(no("i"), 1)), 123);
    // 9876543210 exceeds the 32-bit maximum of 2147483647: code 1 then gives 0 rather than a
    // truncated number, while code 2 reads the same text as int64_t.
    EXPECT_EQ(ComoInteiro(ConteudoDoNo(no("g"), 1)), 0);
    EXPECT_EQ(std::get<int64_t>(ConteudoDoNo(no("g"), 2)), 9876543210LL);
    // The offset "-03:00" does not shift the result; the time stays 10:20:30 as written.
    auto dh = ComoDataHora(ConteudoDoNo(no("dh"), 4));
    EXPECT_EQ(dh.date, (trandor::Date{2024, 3, 15}));
    EXPECT_EQ(dh.time, (trandor::Time{10, 20, 30, 0}));
    EXPECT_EQ(ComoDataHora(ConteudoDoNo(no("d"), 3)).date, (trandor::Date{2024, 3, 15}));
    // The point is taken as thousands separator and the comma as decimal mark: "1.234,56" gives
    // 1234.56.
    EXPECT_DOUBLE_EQ(ComoDecimal(ConteudoDoNo(no("v"), 6)), 1234.56);
    EXPECT_DOUBLE_EQ(ComoDecimal(ConteudoDoNo(no("x"), 6)), 0);
    EXPECT_EQ(ComoDataHora(ConteudoDoNo(no("h"), 14)).time, (trandor::Time{10, 20, 0, 0}));
    EXPECT_EQ(ComoDataHora(ConteudoDoNo(no("hc"), 16)).time, (trandor::Time{10, 20, 30, 0}));
    // The same text, 05/04/2024, is read day first by code 17 (5 April) and month first by code 22
    // (4 May).
    EXPECT_EQ(ComoDataHora(ConteudoDoNo(no("br"), 17)).date, (trandor::Date{2024, 4, 5}));
    EXPECT_EQ(ComoDataHora(ConteudoDoNo(no("us"), 22)).date, (trandor::Date{2024, 5, 4}));
    EXPECT_TRUE(std::get<bool>(ConteudoDoNo(no("b"), 19)));
    EXPECT_EQ(ComoTexto(ConteudoDoNo(no("t"), 20)), "");
    // Code 6 turned this same "abc" into 0; code 23 rejects it, with the node's name and content
    // in the message.
    try {
        ConteudoDoNo(no("x"), 23);
        FAIL();
    } catch (const EFiscXmlException& e) {
        EXPECT_STREQ(e.what(), "Node <x> com conteúdo inválido. abc");
    }
    // With this flag, digits without a separator get implied decimals, and the code sets how many:
    // 12345 is divided by 100 for code 6 and by 10^10 for code 13.
    doc.Root()->Childrens().Find("w")->FloatIsIntString = true;
    EXPECT_DOUBLE_EQ(ComoDecimal(ConteudoDoNo(no("w"), 6)), 123.45);
    EXPECT_DOUBLE_EQ(ComoDecimal(ConteudoDoNo(no("w"), 13)), 0.0000012345);
}

TEST(FiscXmlDocument, TextosEEnumerados) {
    bool ok = true;
    EXPECT_EQ(TipoAmbienteDeTexto(ok, "3"), TFiscTipoAmbiente::taProducao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoAmbienteDeTexto(ok, "2"), TFiscTipoAmbiente::taHomologacao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TextoBooleano("tRuE"), "True");
    EXPECT_EQ(TextoBooleano("1"), "False");
    // Repeated texts: the last one wins.
    EXPECT_EQ((EnumeradoDeTexto<int>(ok, "A", {"a", "b", "A"}, {10, 20, 30})), 30);
    // With no match the first value of the list comes back, so only ok tells this 10 from a real
    // one.
    EXPECT_EQ((EnumeradoDeTexto<int>(ok, "z", {"a"}, {10})), 10);
    EXPECT_FALSE(ok);
}

TEST(FiscXmlDocument, MontarSalvarCdataERemover) {
    TFiscXmlDocument doc("raiz", "p", "urn:teste");
    auto* a = doc.Root()->AddChild("a");
    a->SetContent("<![CDATA[primeiro]]>");
    // The second SetContent replaces the first. Text inside the CDATA markers is written
    // untouched, unlike the plain text of b, whose < and & are escaped on saving.
    a->SetContent("<![CDATA[segundo & <b>]]>");
    auto* b = doc.Root()->AddChild("b");
    b->SetContent("x < y & z");
    b->SetAttribute("Id", "1");
    b->SetAttribute("Id", "2");
    EXPECT_EQ(b->Attributes().Count(), 1);
    // The fragment has two sibling elements and no single root, and both become children of the
    // root.
    doc.Root()->ImportXml("<c>1</c><d><e/></d>");
    doc.SaveOptions = 32;
    std::string xml = doc.Xml();
    EXPECT_NE(xml.find("<p:raiz xmlns:p=\"urn:teste\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<a><![CDATA[segundo & <b>]]></a>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("primeiro"), std::string::npos);
    EXPECT_NE(xml.find("<b Id=\"2\">x &lt; y &amp; z</b>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c>1</c><d><e/></d>"), std::string::npos) << xml;

    auto* d = doc.Root()->Childrens().Find("d");
    doc.Root()->Childrens().Remove(d);
    EXPECT_EQ(doc.Xml().find("<d>"), std::string::npos);
    // Remove accepts only a node that is in that list; this element was created by another
    // document and never added here.
    TFiscXmlDocument outro("x");
    auto solto = outro.CreateElement("y");
    EXPECT_THROW(doc.Root()->Childrens().Remove(solto.get()), EFiscXmlException);
    b->Attributes().Remove(b->Attributes()["Id"]);
    EXPECT_EQ(doc.Xml().find("Id="), std::string::npos);
    doc.Root()->Namespaces().Remove(doc.Root()->Namespaces()[0]);
    EXPECT_EQ(doc.Xml().find("urn:teste"), std::string::npos);
}

TEST(FiscXmlDocument, StreamsEArquivos) {
    std::istringstream in("<r><a>1</a></r>");
    TFiscXmlDocument doc;
    doc.LoadFromStream(in);
    EXPECT_EQ(doc.Name(), "r");
    doc.SaveOptions = 32;
    std::ostringstream out;
    doc.SaveToStream(out);
    EXPECT_NE(out.str().find("<r><a>1</a></r>"), std::string::npos) << out.str();
    EXPECT_THROW(doc.LoadFromFile("/nao/existe.xml"), EFiscXmlException);
}

TEST(FiscXmlDocument, ErrosDoModelo) {
    TFiscXmlDocument doc("r");
    EXPECT_THROW(doc.Root()->AddChild(""), EFiscXmlException);
    EXPECT_THROW(doc.Root()->SetAttribute("", "x"), EFiscXmlException);
    EXPECT_THROW(doc.Root()->SetNamespace("  "), EFiscXmlException);
    EXPECT_THROW(doc.LoadFromXml("<a>"), EFiscXmlException);
    EXPECT_THROW(doc.LoadFromXml("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"), EFiscXmlException);
    EXPECT_THROW(TFiscXmlNode(nullptr, nullptr), EFiscXmlException);
    // The two failed loads above left the earlier tree in place, so a document stays usable after
    // a rejected load.
    EXPECT_EQ(doc.Root()->Name(), "r");
    auto n = doc.CreateElement("n");
    // An element without content throws here, whereas ComoInteiro over a null node gives 0.
    EXPECT_THROW(n->AsInteger(), EFiscXmlException);
    n->SetContent("2024-01-02 03:04:05");
    // In the pattern "nn" is the minutes, since "MM" is the month.
    auto dt = n->AsDateTime("YYYY-MM-DD hh:nn:ss");
    EXPECT_EQ(dt.date, (trandor::Date{2024, 1, 2}));
    EXPECT_EQ(dt.time.second, 5);
}
