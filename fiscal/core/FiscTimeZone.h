// The time zone of the fiscal date-times with offset: the computer's zone
// (tzSistema), the zone of the configured state (tzPCN) or a zone given as
// "+hh:mm"/"-hh:mm" (tzManual). A process-wide setting that the document
// writers read when they format a date-time with its offset.
#pragma once
#include <string>
#include <string_view>

#include "common/DateTime.h"

namespace fisc {

enum class TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
    void SetModoDeteccao(TTimeZoneModoDeteccao m) { modo_ = m; }
    const std::string& TimeZone() const { return timeZone_; }
    // Accepts "" or "+hh:mm"/"-hh:mm" (hours up to 14, minutes 00/15/30/45 not
    // enforced); anything else raises std::invalid_argument.
    void SetTimeZone(const std::string& tz);
    void Assign(const TTimeZoneConf& de) { modo_ = de.modo_; timeZone_ = de.timeZone_; }
    bool operator==(const TTimeZoneConf&) const = default;

private:
    TTimeZoneModoDeteccao modo_ = TTimeZoneModoDeteccao::tzSistema;
    std::string timeZone_;
};

// The process-wide setting (copied under a lock).
TTimeZoneConf TimeZoneConfProcesso();
void DefinirTimeZoneConfProcesso(const TTimeZoneConf& conf);

// "-03:00" for most states; "-04:00" for AM, MS, MT, RO, RR; "-05:00" for
// AC (no daylight saving since 2019). Empty for an unknown state.
std::string FusoHorarioDaUF(std::string_view uf);

// The offset ("-03:00") the conf gives for the state: the computer's current
// offset under tzSistema, the state's under tzPCN, the text under tzManual.
std::string FusoHorario(const TTimeZoneConf& conf, std::string_view uf);

// The computer's current offset from UTC as "+hh:mm"/"-hh:mm".
std::string FusoHorarioDoSistema();

// Now in the zone of the conf for the state (local time under tzSistema).
trandor::DateTime AgoraNoFuso(const TTimeZoneConf& conf, std::string_view uf);

// "YYYY-MM-DDThh:nn:ss" + offset: the date-time with offset of the layouts.
std::string DataHoraComFuso(const trandor::DateTime& dt, std::string_view fuso);

} // namespace fisc
