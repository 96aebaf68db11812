// Civil date, time and date-time with the day serial from 30/12/1899.
#include "common/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace trandor {

namespace {

// Days since 01/01/1970 of a proleptic Gregorian civil date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February are counted as months 10 and 11 of the previous year, so the shifted
    // year starts on 1 March and a leap day falls on its last day.
    y -= m <= 2;
    // Integer division truncates toward zero; subtracting 399 first makes it round down for
    // negative years, so yoe below stays in 0..399. Year -1 gives era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the shifted year, with 1 March as 0. For 30 December the month index is 9, (153 * 9 +
    // 2) / 5 = 275 days precede the month, and the result is 275 + 30 - 1 = 304.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 is the distance from 01/03/0000 to 01/01/1970.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: it goes from day to era, year of the era, day of the shifted year and
// then month, and must use the same constants.
void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year 0..399. On the era's last
    // day, 146096 - 100 + 4 - 1 = 145999, which gives 399; without the last term it would spill
    // into year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index with March as 0, so 10 and 11 are January and February. They belong to the next
    // civil year, which is why y gains one below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Days from 01/01/1970 back to 30/12/1899.
const int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

// The result is a view into the caller's text, not a copy.
std::string_view trim(std::string_view s)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads between minDigits and maxDigits decimal digits at the front of s.
bool readNumber(std::string_view& s, int minDigits, int maxDigits, int& out)
{
    // Digits beyond maxDigits stay in s, so the caller's next separator or end-of-text check
    // rejects them: "01/01/20245" reads 2024 and leaves "5". On failure neither s nor out changes.
    int n = 0, v = 0;
    while (n < maxDigits && n < int(s.size()) && s[n] >= '0' && s[n] <= '9') {
        v = v * 10 + (s[n] - '0');
        ++n;
    }
    if (n < minDigits) return false;
    s.remove_prefix(n);
    out = v;
    return true;
}

bool expect(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

// Seconds and milliseconds come from one clock reading, so both belong to the same instant.
std::tm localNow(int& msec)
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    msec = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Reads "hh:nn[:ss[.zzz]]" from the front of s.
bool readTime(std::string_view& s, Time& t)
{
    // Seconds and milliseconds are optional and stay 0 when absent. On failure s may be partly
    // consumed, but t is written only after the range check passes.
    int h, m, sec = 0, ms = 0;
    if (!readNumber(s, 1, 2, h) || !expect(s, ':') || !readNumber(s, 2, 2, m)) return false;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!readNumber(s, 2, 2, sec)) return false;
        if (!s.empty() && (s.front() == '.' || s.front() == ',')) {
            s.remove_prefix(1);
            int digits = 0, frac = 0;
            while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
                // Only the first three digits count; later ones are consumed and dropped, so
                // ".1239" gives 123 ms.
                if (digits < 3) { frac = frac * 10 + (s.front() - '0'); ++digits; }
                s.remove_prefix(1);
            }
            if (digits == 0) return false;
            // Pads short fractions to milliseconds: ".5" becomes 500 and ".05" becomes 50.
            while (digits < 3) { frac *= 10; ++digits; }
            ms = frac;
        }
    }
    if (!Time::valid(h, m, sec, ms)) return false;
    t = Time{h, m, sec, ms};
    return true;
}

// Day and month may have one digit ("1/2/2024"), but the year needs four. Text after the date
// stays in s for the caller to judge.
bool readDateBr(std::string_view& s, Date& d)
{
    int day, month, year;
    if (!readNumber(s, 1, 2, day) || !expect(s, '/') || !readNumber(s, 1, 2, month) || !expect(s, '/')
        || !readNumber(s, 4, 4, year))
        return false;
    // The digits alone don't make a date; make refuses days the month lacks, such as 31/02/2024.
    auto made = Date::make(year, month, day);
    if (!made) return false;
    d = *made;
    return true;
}

// Field widths are fixed here, unlike in readDateBr: "2024-1-05" is refused because the month
// needs two digits.
bool readDateIso(std::string_view& s, Date& d)
{
    int day, month, year;
    if (!readNumber(s, 4, 4, year) || !expect(s, '-') || !readNumber(s, 2, 2, month) || !expect(s, '-')
        || !readNumber(s, 2, 2, day))
        return false;
    auto made = Date::make(year, month, day);
    if (!made) return false;
    d = *made;
    return true;
}

// f must hold exactly three int conversions, matching a, b and c in order.
std::string fmt(const char* f, int a, int b, int c)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

} // namespace

// ---------------------------------------------------------------- Date

bool Date::isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Gives 0 for a month outside 1..12, so the table is not read out of bounds.
int Date::daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

bool Date::valid(int y, int m, int d)
{
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

std::optional<Date> Date::make(int y, int m, int d)
{
    if (!valid(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

// Moves the serial to the 1970 count that civilFromDays uses. The offset is -25569, so serial 1
// becomes -25568, which is 31/12/1899.
Date Date::fromSerial(int64_t serial)
{
    Date d;
    civilFromDays(serial + kEpochOffset, d.year, d.month, d.day);
    return d;
}

int64_t Date::serial() const
{
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset;
}

std::optional<Date> Date::parseBr(std::string_view text)
{
    std::string_view s = trim(text);
    Date d;
    // Leftover text after the date makes the whole parse fail.
    if (!readDateBr(s, d) || !s.empty()) return std::nullopt;
    return d;
}

std::optional<Date> Date::parseIso(std::string_view text)
{
    std::string_view s = trim(text);
    Date d;
    if (!readDateIso(s, d) || !s.empty()) return std::nullopt;
    return d;
}

Date Date::fromBr(std::string_view text)
{
    if (auto d = parseBr(text)) return *d;
    throw std::invalid_argument("Data inválida: \"" + std::string(text) + "\"");
}

std::string Date::formatBr() const
{
    return fmt("%02d/%02d/%04d", day, month, year);
}

std::string Date::formatIso() const
{
    return fmt("%04d-%02d-%02d", year, month, day);
}

Date Date::today()
{
    int ms;
    std::tm tm = localNow(ms);
    // tm_year counts from 1900 and tm_mon from 0.
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int Date::dayOfWeek() const
{
    // 30/12/1899 was a Saturday.
    int64_t r = (serial() + 6) % 7;
    // The remainder takes the sign of the dividend, so days before the epoch need a shift. Serial
    // -8 gives -2, then 5, and the result is 6, a Friday.
    if (r < 0) r += 7;
    return static_cast<int>(r) + 1;
}

Date Date::addMonths(int n) const
{
    // Counts whole months from year 0. For 31/01/2024 plus 1 the total is 24289, which splits into
    // year 2024 and month 2, and the day is then clamped to 29.
    int64_t total = static_cast<int64_t>(year) * 12 + (month - 1) + n;
    // Rounds down for negative totals, so the month computed next stays in 1..12: a total of -1
    // gives year -1, month 12.
    int y = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
    int m = static_cast<int>(total - static_cast<int64_t>(y) * 12) + 1;
    int d = day;
    int last = daysInMonth(y, m);
    if (d > last) d = last;
    return Date{y, m, d};
}

// ---------------------------------------------------------------- Time

bool Time::valid(int h, int m, int s, int ms)
{
    return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

std::optional<Time> Time::parse(std::string_view text)
{
    std::string_view s = trim(text);
    Time t;
    if (!readTime(s, t) || !s.empty()) return std::nullopt;
    return t;
}

Time Time::fromText(std::string_view text)
{
    if (auto t = parse(text)) return *t;
    throw std::invalid_argument("Hora inválida: \"" + std::string(text) + "\"");
}

// Milliseconds are not written, so format followed by parse loses them.
std::string Time::format() const
{
    return fmt("%02d:%02d:%02d", hour, minute, second);
}

Time Time::now()
{
    int ms;
    std::tm tm = localNow(ms);
    return Time{tm.tm_hour, tm.tm_min, tm.tm_sec, ms};
}

// ---------------------------------------------------------------- DateTime

DateTime DateTime::fromSerial(double serial)
{
    // As in Delphi: the whole part is the day, the fraction (taken without
    // its sign) is the time of that day.
    // 01/01/0001 and 31/12/9999 are the serials -693593 and 2958465.
    if (!std::isfinite(serial) || serial <= -693594.0 || serial >= 2958466.0)
        throw std::out_of_range("Data fora da faixa: " + std::to_string(serial));
    // For -1.25 the whole part is -1 and the fraction 0.25, which means 29/12/1899 at 06:00, not
    // 18:00 two days before the epoch.
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    int64_t days = static_cast<int64_t>(whole);
    int64_t ms = std::llround(frac * 86400000.0);
    // Rounding can reach a full day, as 0.9999999999 does. The carry turns that into midnight of
    // the next day, since hour 24 would break Time's range.
    if (ms >= 86400000) { ms = 0; ++days; }
    DateTime dt;
    dt.date = Date::fromSerial(days);
    dt.time.hour = static_cast<int>(ms / 3600000);
    dt.time.minute = static_cast<int>(ms / 60000 % 60);
    dt.time.second = static_cast<int>(ms / 1000 % 60);
    dt.time.msec = static_cast<int>(ms % 1000);
    return dt;
}

// Mirrors fromSerial: before the epoch the time is subtracted, so 29/12/1899 06:00 gives -1.25 and
// converts back to the same moment.
double DateTime::serial() const
{
    int64_t days = date.serial();
    double frac = time.fraction();
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

std::optional<DateTime> DateTime::parseBr(std::string_view text)
{
    std::string_view s = trim(text);
    DateTime dt;
    if (!readDateBr(s, dt.date)) return std::nullopt;
    if (s.empty()) return dt;
    // A date alone was accepted above with the time at 00:00:00. Anything more must begin with a
    // space, so "01/02/2024x" fails.
    if (s.front() != ' ') return std::nullopt;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (!readTime(s, dt.time) || !s.empty()) return std::nullopt;
    return dt;
}

std::optional<DateTime> DateTime::parseIso(std::string_view text)
{
    std::string_view s = trim(text);
    DateTime dt;
    if (!readDateIso(s, dt.date)) return std::nullopt;
    if (s.empty()) return dt;
    if (s.front() != ' ' && s.front() != 'T') return std::nullopt;
    // Only one separator is removed, so a second blank makes readTime fail. parseBr skips a whole
    // run of spaces instead.
    s.remove_prefix(1);
    if (!readTime(s, dt.time) || !s.empty()) return std::nullopt;
    return dt;
}

DateTime DateTime::fromBr(std::string_view text)
{
    if (auto dt = parseBr(text)) return *dt;
    throw std::invalid_argument("Data e hora inválidas: \"" + std::string(text) + "\"");
}

std::string DateTime::formatBr() const
{
    return date.formatBr() + " " + time.format();
}

std::string DateTime::formatIso() const
{
    return date.formatIso() + "T" + time.format();
}

// Date and time are taken from one reading; separate calls to Date::today and Time::now could fall
// on either side of midnight.
DateTime DateTime::now()
{
    int ms;
    std::tm tm = localNow(ms);
    return DateTime{Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, Time{tm.tm_hour, tm.tm_min, tm.tm_sec, ms}};
}

} // namespace trandor
