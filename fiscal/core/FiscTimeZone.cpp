/*
 * Keeps the process-wide time zone setting and turns a setting plus a state code into an offset or
 * the current date-time. The setting is copied in and out under g_mtx, so callers work on their
 * own snapshot. AgoraNoFuso and FusoHorario need the same conf and state for time and offset to
 * agree.
 */
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/core/fdlConversao.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace fisc {

namespace {
std::mutex g_mtx;
TTimeZoneConf g_conf;

bool FusoValido(const std::string& tz) {
    if (tz.size() != 6 || (tz[0] != '+' && tz[0] != '-') || tz[3] != ':')
        return false;
    for (int i : {1, 2, 4, 5})
        if (tz[i] < '0' || tz[i] > '9')
            return false;
    int h = (tz[1] - '0') * 10 + (tz[2] - '0');
    int m = (tz[4] - '0') * 10 + (tz[5] - '0');
    return h <= 14 && m < 60;
}

// Needs a text that FusoValido accepts, as it indexes without checking. The sign covers hours and
// minutes together: "-03:30" gives -210.
int MinutosDoFuso(const std::string& tz) {
    int h = (tz[1] - '0') * 10 + (tz[2] - '0');
    int m = (tz[4] - '0') * 10 + (tz[5] - '0');
    return (tz[0] == '-' ? -1 : 1) * (h * 60 + m);
}

trandor::DateTime DeTm(const std::tm& t, int ms) {
    trandor::DateTime d;
    d.date = trandor::Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
    d.time = trandor::Time{t.tm_hour, t.tm_min, t.tm_sec, ms};
    return d;
}
} // namespace

void TTimeZoneConf::SetTimeZone(const std::string& tz) {
    if (!tz.empty() && !FusoValido(tz))
        throw std::invalid_argument("Fuso horário inválido: " + tz + " (use +hh:mm ou -hh:mm)");
    timeZone_ = tz;
}

TTimeZoneConf TimeZoneConfProcesso() {
    std::lock_guard lk(g_mtx);
    return g_conf;
}

void DefinirTimeZoneConfProcesso(const TTimeZoneConf& conf) {
    std::lock_guard lk(g_mtx);
    g_conf = conf;
}

std::string FusoHorarioDaUF(std::string_view uf) {
    // Without this test an unknown code would fall through to "-03:00".
    if (UFtoCUF(uf) == 0)
        return {};
    if (uf == "AC")
        return "-05:00";
    if (uf == "AM" || uf == "MS" || uf == "MT" || uf == "RO" || uf == "RR")
        return "-04:00";
    return "-03:00";
}

std::string FusoHorarioDoSistema() {
    std::time_t agora = std::time(nullptr);
    std::tm lt{};
    localtime_r(&agora, &lt);
    long seg = lt.tm_gmtoff;
    char buf[24];
    // The sign is taken off first because % on a negative number would give negative minutes:
    // -12600 seconds becomes 210 minutes, then "-03:30".
    long m = (seg < 0 ? -seg : seg) / 60;
    std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", seg < 0 ? '-' : '+', m / 60, m % 60);
    return buf;
}

std::string FusoHorario(const TTimeZoneConf& conf, std::string_view uf) {
    switch (conf.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzPCN: {
        std::string f = FusoHorarioDaUF(uf);
        // An unknown state falls back to the computer's offset, so the result is never empty.
        return f.empty() ? FusoHorarioDoSistema() : f;
    }
    case TTimeZoneModoDeteccao::tzManual:
        return conf.TimeZone().empty() ? FusoHorarioDoSistema() : conf.TimeZone();
    default:
        return FusoHorarioDoSistema();
    }
}

trandor::DateTime AgoraNoFuso(const TTimeZoneConf& conf, std::string_view uf) {
    using namespace std::chrono;
    auto agora = system_clock::now();
    int ms = static_cast<int>(duration_cast<milliseconds>(agora.time_since_epoch()).count() % 1000);
    std::time_t t = system_clock::to_time_t(agora);
    std::tm tmv{};
    if (conf.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema) {
        localtime_r(&t, &tmv);
        return DeTm(tmv, ms);
    }
    // Shifting the instant and reading it with gmtime_r gives the zone's wall clock: 02:00 UTC at
    // "-03:00" reads 23:00 of the day before.
    t += static_cast<std::time_t>(MinutosDoFuso(FusoHorario(conf, uf))) * 60;
    gmtime_r(&t, &tmv);
    return DeTm(tmv, ms);
}

std::string DataHoraComFuso(const trandor::DateTime& dt, std::string_view fuso) {
    // No conversion happens here: dt must already be in the zone that fuso names.
    return dt.formatIso() + std::string(fuso);
}

} // namespace fisc
