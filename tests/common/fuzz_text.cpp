// Fuzz target over the text readers of common/: money, dates and times,
// INI files, the code-page converter, the value encoding and hour texts.
// Any input must give a value or a refusal, never a crash, and what is read
// must write back to the same value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/Cp1252.h"
#include "common/Currency.h"
#include "common/DateTime.h"
#include "common/IniFile.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"

using namespace trandor;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto c = Currency::parse(text)) {
        check(Currency::parse(c->format(4, ',', '.')) == c);
        check(Currency::parseDot(c->toDotString()) == c);
    }
    if (auto d = Date::parseBr(text)) {
        check(Date::valid(d->year, d->month, d->day));
        check(Date::fromSerial(d->serial()) == *d);
        check(Date::parseBr(d->formatBr()) == d);
    }
    if (auto dt = DateTime::parseBr(text)) check(DateTime::parseBr(dt->formatBr())->date == dt->date);
    if (auto dt = DateTime::parseIso(text)) check(Time::valid(dt->time.hour, dt->time.minute, dt->time.second, dt->time.msec));

    IniFile ini = IniFile::fromText(text);
    IniFile again = IniFile::fromText(ini.toText());
    check(again.ReadSections() == ini.ReadSections());
    for (const auto& s : ini.ReadSections())
        check(again.ReadSectionValues(s) == ini.ReadSectionValues(s));

    const std::string utf8 = cp1252ToUtf8(text);
    check(isValidUtf8(utf8));
    check(utf8ToCp1252(utf8) == text);
    (void)utf8ToCp1252(text);

    try {
        const std::string decoded = Desconverte(text);
        check(isValidUtf8(decoded));
    } catch (const std::invalid_argument&) {
    }
    if (isValidUtf8(text)) check(Desconverte(Converte(text)) == text);

    (void)SomaHoras(text, text);
    (void)HorasDoTexto(text);
    (void)RetiraAcentos(text);
    (void)StrToFloatDef(text);
    return 0;
}
