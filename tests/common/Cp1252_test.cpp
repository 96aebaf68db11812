/*
 * Converts text between UTF-8 and Windows code page 1252, and tells valid UTF-8 from broken. The
 * table runs each pair in both directions; the later tests cover the full byte range, then input
 * with no counterpart or with a bad form.
 */
#include "common/Cp1252.h"

#include <gtest/gtest.h>

using namespace trandor;

namespace {

TEST(Cp1252, ConvertsBothWays)
{
    struct { const char* utf8; const char* cp; } cases[] = {
        {"abc", "abc"},
        {"ação", "a\xE7\xE3o"},
        {"São Paulo – R$ 1.234,56 €", "S\xE3o Paulo \x96 R$ 1.234,56 \x80"},
        {"“aspas” ‘simples’ … ™ Œ œ Ÿ Š ž", "\x93" "aspas\x94 \x91simples\x92 \x85 \x99 \x8C \x9C \x9F \x8A \x9E"},
        {"ÀÁÂÃÄÇÉÊÍÓÔÕÚÜ ºª§", "\xC0\xC1\xC2\xC3\xC4\xC7\xC9\xCA\xCD\xD3\xD4\xD5\xDA\xDC \xBA\xAA\xA7"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp) << c.utf8;
        EXPECT_EQ(cp1252ToUtf8(c.cp), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Code page 1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D, yet these too must
    // give valid UTF-8 and come back unchanged.
    std::string utf8 = cp1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToCp1252(utf8), all);
}

TEST(Cp1252, UnmappableAndInvalidBecomeReplacement)
{
    // One replacement per character, not per byte: each of these two takes three bytes in UTF-8.
    EXPECT_EQ(utf8ToCp1252("日本"), "??");
    EXPECT_EQ(utf8ToCp1252("a😀b", '_'), "a_b");
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");            // truncated sequence
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");          // overlong form
}

TEST(Cp1252, Utf8Validation)
{
    EXPECT_TRUE(isValidUtf8("ação €"));
    EXPECT_FALSE(isValidUtf8("a\xE7\xE3o"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));          // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));      // above U+10FFFF
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
}

} // namespace
