/*
 * Checks the text conversions of the REST layer against fixed expectations: URL paths and queries,
 * the Basic authorization header and its account, and the JSON text of results. The tests share no
 * state, so their order does not matter. The larger ones walk a table of cases and print the
 * failing input, so a new case is one more row. Characters outside ASCII are written as UTF-8 byte
 * escapes, which keeps the expectations independent of the source file's encoding.
 */
#include "platform/rest/BasicAuth.h"
#include "platform/rest/Envelope.h"
#include "platform/rest/UrlCodec.h"

#include <gtest/gtest.h>

using namespace platform::rest;

// Decoding first would cut "/a/b%2Fc/d" into four segments instead of three. The leading slash
// adds no segment, while a trailing one adds an empty last segment.
TEST(UrlCodec, SplitsBeforeDecoding)
{
    struct Case {
        std::string raw;
        std::vector<std::string> want;
    } cases[] = {
        {"/datasnap/rest/C/M", {"datasnap", "rest", "C", "M"}},
        {"/a/b%2Fc/d", {"a", "b/c", "d"}},                      // escaped slash stays in its segment
        {"/a/ol%C3%A1", {"a", "ol\xC3\xA1"}},
        {"/a/%3CcteProc%20versao%3D%224.00%22%3E", {"a", "<cteProc versao=\"4.00\">"}},
        {"/a/x+y", {"a", "x+y"}},                               // '+' is literal in a path
        {"/a/", {"a", ""}},
        {"/a/%zz%4", {"a", "%zz%4"}},                           // broken escapes kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitPath(c.raw), c.want) << c.raw;
}

TEST(UrlCodec, QueryFieldsKeepOrderAndDecode)
{
    // Seven pieces between the ampersands, of which the two empty ones at the end are dropped,
    // leaving five fields.
    auto f = queryFields("z=1&a=b+c&m=%C3%A9&flag&=v&&");
    // Fatal on a wrong count, because the checks below index up to f[4].
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0], (std::pair<std::string, std::string>{"z", "1"}));
    // In a query '+' decodes to a blank, unlike in a path.
    EXPECT_EQ(f[1], (std::pair<std::string, std::string>{"a", "b c"}));
    EXPECT_EQ(f[2], (std::pair<std::string, std::string>{"m", "\xC3\xA9"}));
    // A name without '=' is kept with an empty value, and a value without a name is kept under an
    // empty name.
    EXPECT_EQ(f[3], (std::pair<std::string, std::string>{"flag", ""}));
    EXPECT_EQ(f[4], (std::pair<std::string, std::string>{"", "v"}));
    EXPECT_TRUE(queryFields("").empty());
}

TEST(BasicAuth, ParsesHeader)
{
    struct Case {
        std::string header;
        bool ok;
        std::string user, pass;
    } cases[] = {
        {"Basic " + base64Encode("user:pa:ss"), true, "user", "pa:ss"},   // first colon splits
        {"basic " + base64Encode("u:"), true, "u", ""},
        {"Basic " + base64Encode("ol\xC3\xA1:x"), true, "ol\xC3\xA1", "x"},
        {"Bearer abc", false, "", ""},
        {"Basic !!!", false, "", ""},
        {"Basic " + base64Encode("nocolon"), false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        auto r = parseBasicAuthorization(c.header);
        // Must stop the test on a mismatch: r is dereferenced below whenever the case expects a
        // result.
        ASSERT_EQ(r.has_value(), c.ok) << c.header;
        if (c.ok) {
            EXPECT_EQ(r->user, c.user);
            EXPECT_EQ(r->password, c.pass);
        }
    }
}

TEST(BasicAuth, Base64RoundTrip)
{
    // Lengths 0 to 4 cover each padding remainder. The last text starts with a NUL byte, so its
    // length is given explicitly; without it the string would be empty.
    for (const std::string& s : std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)})
        EXPECT_EQ(base64Decode(base64Encode(s)).value(), s);
    // A fixed value catches a mistake that encoder and decoder share, which the round trip would
    // hide. Two bytes give three characters and one '='.
    EXPECT_EQ(base64Encode("hi"), "aGk=");
}

TEST(BasicAuth, AccountComparesExactly)
{
    RestAccount acc("trandor", "S3nha");
    EXPECT_TRUE(acc.accepts({"trandor", "S3nha"}));
    EXPECT_FALSE(acc.accepts({"Trandor", "S3nha"}));   // case-sensitive
    EXPECT_FALSE(acc.accepts({"trandor", "S3nh"}));    // prefix
    EXPECT_FALSE(acc.accepts({"trandor", "S3nhaa"}));
    EXPECT_FALSE(acc.accepts({"trandor", ""}));
    EXPECT_FALSE(RestAccount().accepts({"", ""}));     // no account configured: nobody
    // Equal empty texts match, so this comparison alone would not refuse empty credentials on an
    // account holding empty ones.
    EXPECT_TRUE(constantTimeEquals("", ""));
    EXPECT_FALSE(constantTimeEquals("a", ""));
}

// Two things lead to the {"result":[...]} wrapping in these cases: the value, as with true, false,
// 0 or 5, or the exact command name, whatever the value. So -1 from RetornaX stays bare, while -3
// from Retorna_MaxCodInterno is wrapped. Bare output carries just the first value.
TEST(Envelope, FormatterRules)
{
    struct Case {
        std::string command;
        std::vector<std::string> values;
        std::string want;
    } cases[] = {
        {"TfSMClientes.Ativar", {"true"}, R"({"result":[true]})"},
        {"TfSMClientes.Ativar", {"false"}, R"({"result":[false]})"},
        {"TfServerMethods.RetornaX", {"0"}, R"({"result":[0]})"},
        {"TfServerMethods.RetornaX", {"5"}, R"({"result":[5]})"},
        {"TfServerMethods.RetornaX", {"-1"}, "-1"},
        {"TfServerMethods.EchoString", {"\"abc\""}, "\"abc\""},
        {"TfServerMethods.EchoString", {"\"5\""}, "\"5\""},                  // a text of digits is still a text
        {"TfSMPrecos.UpdatePrecos", {"null"}, "null"},
        {"TfSMPrecos.Precos", {R"([{"A":1}])"}, R"([{"A":1}])"},
        {"TfSMPrecos.Precos", {"1.5"}, "1.5"},
        {"TfSMX.M", {"true", "\"out\""}, "true"},                           // [true,"out"] is not [true]
        {"TfServerMethods.Retorna_ItemComboCaption", {"\"Cliente\""}, R"({"result":["Cliente"]})"},
        {"TfSMEmpresas.Retorna_ItemComboCaption", {"\"Cliente\""}, "\"Cliente\""},
        {"TfServerMethods.Backup_Geracao_Msg", {"\"x\""}, R"({"result":["x"]})"},
        {"TfServerMethods.Backup_Geracao", {"true"}, R"({"result":[true]})"},
        {"TfServerMethods.Backup_FoiGerado", {"\"x\""}, R"({"result":["x"]})"},
        {"TfServerMethods.Retorna_MaxCodInterno", {"-3"}, R"({"result":[-3]})"},
        {"TfServerMethods.RetornaAmbiente", {"null"}, R"({"result":[null]})"},
        {"DSAdmin.GetPlatformName", {"\"Linux\""}, R"({"result":["Linux"]})"},
        {"tfservermethods.RetornaAmbiente", {"\"x\""}, "\"x\""},              // exact command text only
    };
    // Every case needs at least one value, since the failure message reads values[0].
    for (const auto& c : cases)
        EXPECT_EQ(formatResult(c.command, c.values), c.want) << c.command << " " << c.values[0];
}

TEST(Envelope, JsonStringIsAscii)
{
    EXPECT_EQ(jsonString("ol\xC3\xA1"), "\"ol\\u00e1\"");
    EXPECT_EQ(jsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
    // A character above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, whose
    // upper ten bits 0x3D give d83d and lower ten bits 0x200 give de00.
    EXPECT_EQ(jsonString("\xF0\x9F\x98\x80"), "\"\\ud83d\\ude00\"");
    EXPECT_EQ(jsonString("x\xFFy"), "\"x\\ufffdy\"");   // invalid UTF-8 never throws
}
