/*
 * Checks calendar dates, times of day and the two joined, together with the day-number serial in
 * which 30/12/1899 is day 0 and the fraction is the time. Bad text has two outcomes: the parse
 * functions give an empty result, while fromBr and fromText throw std::invalid_argument. Serials
 * are converted in both directions, and those outside 01/01/0001 to 31/12/9999 throw
 * std::out_of_range.
 */
#include "common/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using trandor::Date;
using trandor::DateTime;
using trandor::Time;

namespace {

TEST(Date, SerialsAround1899And1900)
{
    // The last two rows are the ends of the supported range, the same limits that
    // DateTime::fromSerial enforces further down.
    struct { int64_t serial; int y, m, d; } cases[] = {
        {-1, 1899, 12, 29}, {0, 1899, 12, 30}, {1, 1899, 12, 31}, {2, 1900, 1, 1},
        {31, 1900, 1, 30}, {60, 1900, 2, 28}, {61, 1900, 3, 1},   // no 29/02/1900
        {36526, 2000, 1, 1}, {36585, 2000, 2, 29}, {45351, 2024, 2, 29}, {45352, 2024, 3, 1},
        {-693593, 1, 1, 1}, {2958465, 9999, 12, 31},
    };
    for (const auto& c : cases) {
        Date d = Date::fromSerial(c.serial);
        EXPECT_EQ(d, (Date{c.y, c.m, c.d})) << c.serial;
        EXPECT_EQ((Date{c.y, c.m, c.d}).serial(), c.serial) << d.formatBr();
    }
}

TEST(Date, SerialIsContinuousOverCenturies)
{
    Date prev = Date::fromSerial(-1000);
    // Starts one past the serial in prev, so the first pass already has a neighbour to compare
    // with. The range reaches both sides of day 0 and takes in 1900 and 2100, century years
    // without a leap day.
    for (int64_t s = -999; s < 80000; ++s) {
        Date d = Date::fromSerial(s);
        ASSERT_TRUE(Date::valid(d.year, d.month, d.day)) << s;
        // Strict order shows that no two serials share a date; the check after it shows that the
        // way back gives the same number.
        ASSERT_LT(prev, d) << s;
        ASSERT_EQ(d.serial(), s);
        prev = d;
    }
}

TEST(Date, LeapYearsAndValidity)
{
    EXPECT_TRUE(Date::isLeap(2000));
    EXPECT_FALSE(Date::isLeap(2100));
    EXPECT_FALSE(Date::isLeap(1900));
    EXPECT_TRUE(Date::isLeap(2024));
    EXPECT_FALSE(Date::isLeap(2023));
    EXPECT_TRUE(Date::valid(2000, 2, 29));
    EXPECT_FALSE(Date::valid(2100, 2, 29));
    EXPECT_FALSE(Date::valid(1900, 2, 29));
    EXPECT_TRUE(Date::valid(2024, 2, 29));
    EXPECT_FALSE(Date::valid(2024, 4, 31));
    EXPECT_FALSE(Date::valid(2024, 13, 1));
    EXPECT_FALSE(Date::valid(2024, 0, 1));
    EXPECT_FALSE(Date::valid(0, 1, 1));
    EXPECT_EQ(Date::daysInMonth(2100, 2), 28);
    EXPECT_EQ(Date::daysInMonth(2000, 2), 29);
}

TEST(Date, ParsesAndRejects)
{
    // Day and month may have a single digit and outer blanks are dropped, but the year needs four
    // digits and nothing may follow it.
    struct { const char* text; bool ok; int y, m, d; } cases[] = {
        {"17/12/2026", true, 2026, 12, 17},
        {"1/2/2024", true, 2024, 2, 1},
        {" 29/02/2024 ", true, 2024, 2, 29},
        {"31/02/2024", false, 0, 0, 0},
        {"29/02/2023", false, 0, 0, 0},
        {"29/02/2100", false, 0, 0, 0},
        {"00/01/2024", false, 0, 0, 0},
        {"01/13/2024", false, 0, 0, 0},
        {"01/01/24", false, 0, 0, 0},
        {"01/01/2024x", false, 0, 0, 0},
        {"01-01-2024", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto d = Date::parseBr(c.text);
        ASSERT_EQ(d.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*d, (Date{c.y, c.m, c.d})) << c.text;
        }
    }
    EXPECT_EQ(Date::parseIso("2024-02-29"), (Date{2024, 2, 29}));
    EXPECT_FALSE(Date::parseIso("2024-02-30"));
    // The ISO form is stricter than the Brazilian one: month and day need both digits, though
    // parseBr takes 1/2/2024.
    EXPECT_FALSE(Date::parseIso("2024-2-3"));
}

TEST(Date, FormatsAndCalendarSteps)
{
    EXPECT_EQ((Date{2024, 3, 5}).formatBr(), "05/03/2024");
    EXPECT_EQ((Date{2024, 3, 5}).formatIso(), "2024-03-05");
    EXPECT_EQ((Date{1899, 12, 30}).dayOfWeek(), 7);   // Saturday
    EXPECT_EQ((Date{1899, 12, 31}).dayOfWeek(), 1);   // Sunday
    EXPECT_EQ((Date{2026, 12, 17}).dayOfWeek(), 5);   // Thursday
    // The serial here is -1. The C++ remainder of a negative number is zero or negative, so a
    // weekday taken straight from it would leave the range 1 to 7.
    EXPECT_EQ((Date{1899, 12, 29}).dayOfWeek(), 6);
    // When the target month is shorter, the day becomes its last one, so 31/01 gives 29/02 in a
    // leap year and 28/02 otherwise.
    EXPECT_EQ((Date{2024, 1, 31}).addMonths(1), (Date{2024, 2, 29}));
    EXPECT_EQ((Date{2023, 1, 31}).addMonths(1), (Date{2023, 2, 28}));
    EXPECT_EQ((Date{2024, 3, 31}).addMonths(-1), (Date{2024, 2, 29}));
    // Crosses two year ends: one month back is December 2023, twelve more are December 2022.
    EXPECT_EQ((Date{2024, 1, 15}).addMonths(-13), (Date{2022, 12, 15}));
    EXPECT_EQ((Date{2024, 12, 15}).addMonths(1), (Date{2025, 1, 15}));
    EXPECT_EQ((Date{2024, 2, 28}).addDays(2), (Date{2024, 3, 1}));
}

TEST(Time, ParsesAndFormats)
{
    EXPECT_EQ(Time::parse("08:05"), (Time{8, 5, 0, 0}));
    EXPECT_EQ(Time::parse("23:59:59"), (Time{23, 59, 59, 0}));
    // The digits after the dot are a decimal fraction, so .5 is 500 milliseconds and not 5.
    EXPECT_EQ(Time::parse("23:59:59.5"), (Time{23, 59, 59, 500}));
    EXPECT_FALSE(Time::parse("24:00:00"));
    EXPECT_FALSE(Time::parse("12:60"));
    EXPECT_FALSE(Time::parse("12:30:61"));
    EXPECT_FALSE(Time::parse("12"));
    EXPECT_EQ((Time{7, 3, 9, 0}).format(), "07:03:09");
}

TEST(DateTime, SerialWithFraction)
{
    // For -1.25 the day is -1, 29/12/1899, and 0.25 of a day is 06:00; rounding down to day -2
    // would give 18:00 on the day before. The last row is under 0.1 ms short of midnight, so it
    // has to carry into the next date and not show 24:00:00.
    struct { double serial; const char* text; } cases[] = {
        {0.0, "30/12/1899 00:00:00"},
        {0.5, "30/12/1899 12:00:00"},
        {2.25, "01/01/1900 06:00:00"},
        {-1.25, "29/12/1899 06:00:00"},     // the fraction is the time, whatever the sign
        {45351.75, "29/02/2024 18:00:00"},
        {45351.999999999, "01/03/2024 00:00:00"},
    };
    for (const auto& c : cases) {
        DateTime dt = DateTime::fromSerial(c.serial);
        EXPECT_EQ(dt.formatBr(), c.text) << c.serial;
    }
    // Quarter days are exact in binary, so the way back can be held to the same number, negative
    // serials included.
    for (double s : {0.0, 0.5, 2.25, -1.25, -700.75, 45351.75}) {
        EXPECT_DOUBLE_EQ(DateTime::fromSerial(s).serial(), s);
    }
}

TEST(DateTime, ParsesWireForms)
{
    auto dt = DateTime::parseBr("17/12/2026 19:05:47");
    ASSERT_TRUE(dt);
    EXPECT_EQ(dt->formatBr(), "17/12/2026 19:05:47");
    EXPECT_EQ(dt->formatIso(), "2026-12-17T19:05:47");
    EXPECT_EQ(DateTime::parseBr("17/12/2026")->formatBr(), "17/12/2026 00:00:00");
    EXPECT_EQ(DateTime::parseBr("17/12/2026 9:05")->formatBr(), "17/12/2026 09:05:00");
    EXPECT_FALSE(DateTime::parseBr("31/02/2024 10:00:00"));
    EXPECT_FALSE(DateTime::parseBr("17/12/2026 25:00:00"));
    EXPECT_FALSE(DateTime::parseBr("17/12/202610:00"));
    EXPECT_EQ(DateTime::parseIso("2026-12-17T19:05:47")->formatBr(), "17/12/2026 19:05:47");
    // Either a T or a blank may separate date and time; another letter is refused below.
    EXPECT_EQ(DateTime::parseIso("2026-12-17 19:05:47.123")->time.msec, 123);
    EXPECT_FALSE(DateTime::parseIso("2026-12-17X19:05:47"));
}

TEST(DateTime, BadTextIsAClearError)
{
    try {
        Date::fromBr("31/02/2024");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Data inválida: \"31/02/2024\"");
    }
    EXPECT_EQ(Date::fromBr("29/02/2024"), (Date{2024, 2, 29}));
    EXPECT_THROW(Time::fromText("10:61"), std::invalid_argument);
    EXPECT_EQ(Time::fromText("10:30"), (Time{10, 30, 0, 0}));
    EXPECT_THROW(DateTime::fromBr("17/13/2026 10:00:00"), std::invalid_argument);
    EXPECT_EQ(DateTime::fromBr("17/12/2026 10:00").formatBr(), "17/12/2026 10:00:00");
}

TEST(DateTime, SerialOutOfRangeIsAnError)
{
    // Casting a double that does not fit to an integer is undefined in C++, so 1e300 and NaN have
    // to be refused before such a cast.
    EXPECT_THROW(DateTime::fromSerial(1e300), std::out_of_range);
    EXPECT_THROW(DateTime::fromSerial(std::nan("")), std::out_of_range);
    // One day before 01/01/0001, the first date accepted below.
    EXPECT_THROW(DateTime::fromSerial(-693594.0), std::out_of_range);
    EXPECT_EQ(DateTime::fromSerial(2958465.5).formatBr(), "31/12/9999 12:00:00");
    EXPECT_EQ(DateTime::fromSerial(-693593.0).formatBr(), "01/01/0001 00:00:00");
}

TEST(DateTime, NowIsSane)
{
    DateTime n = DateTime::now();
    EXPECT_TRUE(Date::valid(n.date.year, n.date.month, n.date.day));
    EXPECT_TRUE(Time::valid(n.time.hour, n.time.minute, n.time.second, n.time.msec));
    // today() is read after now(), so midnight may pass between the two; equality would then fail.
    EXPECT_GE(Date::today(), n.date);
}

} // namespace
