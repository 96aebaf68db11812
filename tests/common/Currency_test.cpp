#include "common/Currency.h"

#include <gtest/gtest.h>

#include <stdexcept>

using trandor::Currency;

namespace {

// The raw value is compared only where ok is true; in rejected rows it is a filler 0.
struct ParseCase {
    const char* text;
    bool ok;
    int64_t raw;
};

TEST(Currency, ParsesBrazilianAndDotForms)
{
    const ParseCase cases[] = {
        {"1.234,56", true, 12345600},
        {"1234,56", true, 12345600},
        {"1234.56", true, 12345600},
        {"-0,5", true, -5000},
        {"12", true, 120000},
        {"  7,25  ", true, 72500},
        {"1.234.567,89", true, 12345678900},
        {"-1.234,5", true, -12345000},
        {"+3,1", true, 31000},
        {",5", true, 5000},
        {"0,00005", true, 1},        // fifth decimal rounds half away from zero
        {"-0,00005", true, -1},
        {"0,00004", true, 0},
        {"1,23456", true, 12346},
        {"0", true, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {"1,2,3", false, 0},
        {"1.2.3", false, 0},         // no comma: dot is the decimal point, twice
        {"1.23,4", false, 0},        // thousands groups have three digits
        {"1234.567,8", false, 0},
        {"12a", false, 0},
        {"1,5e3", false, 0},
        {"99999999999999999999", false, 0},
        {"922337203685477,5807", true, INT64_MAX},
        {"922337203685477,5808", false, 0},
    };
    for (const auto& c : cases) {
        auto v = Currency::parse(c.text);
        // Ends the test on a mismatch, so the dereference below never meets an empty result.
        ASSERT_EQ(v.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v->raw(), c.raw) << c.text;
        }
    }
}

TEST(Currency, ParseDotRejectsComma)
{
    EXPECT_FALSE(Currency::parseDot("1,5"));
    EXPECT_EQ(Currency::parseDot("1234.5678")->raw(), 12345678);
    EXPECT_EQ(Currency::parseDot("-0.1")->raw(), -1000);
}

// A thou of 0 means no grouping. Raw 12345600 is 1234,5600, which two decimals and a dot for
// thousands turn into 1.234,56.
struct FormatCase {
    int64_t raw;
    int decimals;
    char dec;
    char thou;
    const char* expected;
};

TEST(Currency, Formats)
{
    const FormatCase cases[] = {
        {12345600, 2, ',', '.', "1.234,56"},
        {12345600, 2, ',', 0, "1234,56"},
        {12345600, 2, '.', 0, "1234.56"},
        {-12345600, 2, ',', '.', "-1.234,56"},
        {12345678900, 2, ',', '.', "1.234.567,89"},
        {1000000, 2, ',', '.', "100,00"},
        {10000000, 0, ',', '.', "1.000"},
        {125, 2, ',', 0, "0,01"},      // 0,0125 -> 0,01
        {150, 2, ',', 0, "0,02"},      // 0,0150 -> 0,02 (half away from zero)
        {-150, 2, ',', 0, "-0,02"},
        {-49, 2, ',', 0, "0,00"},      // no "-0,00"
        {12345, 4, ',', 0, "1,2345"},
        {12345, 3, ',', 0, "1,235"},
        {5000, 0, ',', 0, "1"},
        {-5000, 0, ',', 0, "-1"},
        {0, 2, ',', 0, "0,00"},
        {INT64_MIN, 4, ',', 0, "-922337203685477,5808"},
    };
    // The INT64_MIN row is there because that value has no positive counterpart in int64_t:
    // formatting cannot just negate the raw value and print it.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).format(c.decimals, c.dec, c.thou), c.expected) << c.raw;
    EXPECT_EQ(Currency::fromRaw(12345600).format2(), "1234,56");
    // Raw -5 is -0,0005; it rounds to zero at two decimals and loses its sign too.
    EXPECT_EQ(Currency::fromRaw(-5).format2(), "0,00");
}

TEST(Currency, DotStringDropsTrailingZeros)
{
    EXPECT_EQ(Currency::fromRaw(125000).toDotString(), "12.5");
    EXPECT_EQ(Currency::fromInt(3).toDotString(), "3");
    EXPECT_EQ(Currency::fromRaw(-1).toDotString(), "-0.0001");
    EXPECT_EQ(Currency::fromRaw(0).toDotString(), "0");
}

TEST(Currency, RoundTripsThroughText)
{
    // The trip is exact only with all four decimals: raw 99999 is 9,9999, which two decimals would
    // turn into 10,00.
    for (int64_t raw : {0LL, 1LL, -1LL, 99999LL, 123456789LL, -987654321LL}) {
        Currency c = Currency::fromRaw(raw);
        EXPECT_EQ(Currency::parse(c.format(4, ',', '.')), c);
        EXPECT_EQ(Currency::parseDot(c.toDotString()), c);
    }
}

TEST(Currency, ArithmeticRoundsHalfAwayFromZero)
{
    auto c = [](const char* s) { return *Currency::parse(s); };
    EXPECT_EQ(c("1,5") + c("2,25"), c("3,75"));
    EXPECT_EQ(c("1,5") - c("2,25"), c("-0,75"));
    // In raw units, 1 times 5000 is 5000; divided by the scale of 10000 that is 0.5, a tie that
    // goes to 1.
    EXPECT_EQ(c("0,0001") * c("0,5"), c("0,0001"));     // 0,00005 -> 0,0001
    EXPECT_EQ(c("-0,0001") * c("0,5"), c("-0,0001"));
    EXPECT_EQ(c("0,0001") * c("0,4"), c("0"));
    EXPECT_EQ(c("12,34") * c("3"), c("37,02"));
    EXPECT_EQ(c("10") / c("3"), c("3,3333"));
    // The exact raw quotient is 66666.67, so the last digit goes up; cutting it off would give
    // 6,6666.
    EXPECT_EQ(c("20") / c("3"), c("6,6667"));
    EXPECT_EQ(c("-20") / c("3"), c("-6,6667"));
    EXPECT_EQ(c("20") / c("-3"), c("-6,6667"));
    EXPECT_EQ(c("1") / c("8"), c("0,125"));
    EXPECT_EQ(c("2,5") * int64_t(4), c("10"));
    EXPECT_THROW(c("1") / c("0"), std::domain_error);
    // The left operand still fits, as raw 9e18, but the product needs raw 9e20, above the int64_t
    // limit of about 9.22e18. It must throw, not wrap.
    EXPECT_THROW(c("900000000000000") * c("100"), std::overflow_error);
}

TEST(Currency, RoundToIsBankers)
{
    // 1,005 is 100.5 hundredths, a tie that stays at the even 100; 1,015 is 101.5 and goes up to
    // 102. 1,0051 is past the tie, so it goes up to 1,01.
    struct { const char* in; int dec; const char* out; } cases[] = {
        {"1,005", 2, "1,00"}, {"1,015", 2, "1,02"}, {"1,025", 2, "1,02"},
        {"-1,005", 2, "-1,00"}, {"-1,015", 2, "-1,02"}, {"1,0051", 2, "1,01"},
        {"2,5", 0, "2"}, {"3,5", 0, "4"}, {"-2,5", 0, "-2"}, {"1,23456", 3, "1,235"},
        {"1,2345", 4, "1,2345"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Currency::parse(k.in)->roundTo(k.dec), *Currency::parse(k.out)) << k.in << " " << k.dec;
}

TEST(Currency, FromDoubleTiesAwayFromZero)
{
    EXPECT_EQ(Currency::fromDouble(1.5).raw(), 15000);
    // Times 10000 this is half a raw unit, which goes to 1 and not to 0.
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 1);
    EXPECT_EQ(Currency::fromDouble(-0.00005).raw(), -1);
    EXPECT_EQ(Currency::fromDouble(1234.56).raw(), 12345600);
    EXPECT_THROW(Currency::fromDouble(1e300), std::out_of_range);
}

} // namespace
