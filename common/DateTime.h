// Civil date, time and date-time, with the day serial counted from
// 30/12/1899 (day 0) that path arguments and filters use, and the wire
// formats "DD/MM/YYYY", "hh:mm:ss" and "DD/MM/YYYY hh:nn:ss".
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trandor {

struct Date {
    int year = 1899, month = 12, day = 30;

    static bool valid(int y, int m, int d);
    static std::optional<Date> make(int y, int m, int d);
    static Date fromSerial(int64_t serial);   // 0 = 30/12/1899
    int64_t serial() const;
    static std::optional<Date> parseBr(std::string_view text);   // "DD/MM/YYYY"
    static std::optional<Date> parseIso(std::string_view text);  // "YYYY-MM-DD"
    // As parseBr, but a text that is not a valid date ("31/02/2024") throws
    // std::invalid_argument with a message that names it.
    static Date fromBr(std::string_view text);
    std::string formatBr() const;   // "DD/MM/YYYY"
    std::string formatIso() const;  // "YYYY-MM-DD"
    static Date today();
    int dayOfWeek() const;          // 1 = Sunday … 7 = Saturday (Delphi's DayOfWeek)
    Date addDays(int64_t n) const { return fromSerial(serial() + n); }
    Date addMonths(int n) const;    // day clamped to the month's last day
    static bool isLeap(int y);
    static int daysInMonth(int y, int m);

    auto operator<=>(const Date&) const = default;
};

struct Time {
    int hour = 0, minute = 0, second = 0, msec = 0;

    static bool valid(int h, int m, int s, int ms = 0);
    static std::optional<Time> parse(std::string_view text);  // "hh:mm" or "hh:mm:ss" (".zzz" allowed)
    static Time fromText(std::string_view text);               // parse, or std::invalid_argument
    std::string format() const;                                // "hh:mm:ss"
    int64_t msecOfDay() const { return ((hour * 60 + minute) * 60 + second) * 1000LL + msec; }
    double fraction() const { return msecOfDay() / 86400000.0; }
    static Time now();

    auto operator<=>(const Time&) const = default;
};

struct DateTime {
    Date date;
    Time time;

    static DateTime fromSerial(double serial);   // whole days + fraction of day; std::out_of_range past 01/01/0001..31/12/9999
    double serial() const;
    static std::optional<DateTime> parseBr(std::string_view text);   // "DD/MM/YYYY[ hh:nn[:ss]]"
    static std::optional<DateTime> parseIso(std::string_view text);  // "YYYY-MM-DD[ T]hh:nn:ss"
    static DateTime fromBr(std::string_view text);                    // parseBr, or std::invalid_argument
    std::string formatBr() const;    // "DD/MM/YYYY hh:nn:ss"
    std::string formatIso() const;   // "YYYY-MM-DDThh:nn:ss"
    static DateTime now();

    auto operator<=>(const DateTime&) const = default;
};

} // namespace trandor
