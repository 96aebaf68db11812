// Process-wide access to the Firebird client library and its embedded
// engine, error conversion and the small value helpers of the layer.
#include "platform/firebird/FbApi.h"

#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace platform::firebird {

namespace {
std::once_flag engineOnce;
}

void prepareEngine()
{
    std::call_once(engineOnce, [] {
        // The embedded engine keeps its lock files in FIREBIRD_LOCK, by
        // default /tmp/firebird. When that folder cannot be used (another
        // user made it), the process gets a private one of its own. This has
        // to happen before the engine is loaded.
        const char* lock = std::getenv("FIREBIRD_LOCK");
        if (lock && *lock)
            return;
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path def = "/tmp/firebird";
        if (!fs::exists(def, ec)) {
            fs::create_directories(def, ec);
            if (!ec)
                fs::permissions(def, fs::perms::owner_all | fs::perms::group_all, ec);
        }
        if (fs::is_directory(def, ec) && ::access(def.c_str(), R_OK | W_OK | X_OK) == 0)
            return;
        fs::path own = fs::temp_directory_path(ec) / ("trandor-firebird-" + std::to_string(::getuid()));
        fs::create_directories(own, ec);
        ::setenv("FIREBIRD_LOCK", own.c_str(), 1);
    });
}

bool isRemoteDatabase(const std::string& database)
{
    if (database.rfind("inet://", 0) == 0 || database.rfind("xnet://", 0) == 0 ||
        database.rfind("wnet://", 0) == 0)
        return true;
    auto colon = database.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    // "C:\..." and "C:/..." are Windows drive letters, not hosts.
    if (colon == 1 && std::isalpha(static_cast<unsigned char>(database[0])) &&
        (database.size() == 2 || database[2] == '\\' || database[2] == '/'))
        return false;
    // "host:path" or "host/port:path"; anything else with a slash or a
    // backslash before the colon ("/data/a:b.fdb") is a local file.
    const std::string host = database.substr(0, colon);
    if (host.find('\\') != std::string::npos)
        return false;
    auto slash = host.find('/');
    if (slash == std::string::npos)
        return true;
    if (slash == 0 || slash + 1 == host.size())
        return false;
    // host/port (a number or a service name), no further folders
    return host.find('/', slash + 1) == std::string::npos;
}

namespace detail {

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = [] {
        prepareEngine();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

FirebirdError errorFrom(Firebird::IStatus* status)
{
    char buffer[4096];
    unsigned n = util()->formatStatus(buffer, sizeof buffer, status);
    std::string message(buffer, std::min<unsigned>(n, sizeof buffer));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\0'))
        message.pop_back();
    const intptr_t* errors = status->getErrors();
    intptr_t gdsCode = (errors && errors[0] == isc_arg_gds) ? errors[1] : 0;
    int sqlCode = errors ? static_cast<int>(isc_sqlcode(errors)) : 0;
    char state[8] = {};
    if (errors)
        fb_sqlstate(state, errors);
    if (message.empty())
        message = "Firebird error " + std::to_string(gdsCode);
    // Every GDS code of the status, and the operating system's error number
    // (a full disk is told by it).
    std::vector<intptr_t> codes;
    int osError = 0;
    for (const intptr_t* e = errors; e && *e != isc_arg_end;) {
        const intptr_t kind = e[0];
        if (kind == isc_arg_gds || kind == isc_arg_warning) {
            if (kind == isc_arg_gds)
                codes.push_back(e[1]);
            e += 2;
        } else if (kind == isc_arg_unix) {
            osError = static_cast<int>(e[1]);
            e += 2;
        } else if (kind == isc_arg_cstring) {
            e += 3;
        } else {
            e += 2;   // a number, a string, an interpreted text or another system's code
        }
    }
    if (codes.empty() && gdsCode)
        codes.push_back(gdsCode);
    return FirebirdError(message, sqlCode, std::move(codes), osError, state);
}

platform::dataset::FieldKind kindForType(unsigned sqlType, int scale, int subType, bool money)
{
    using platform::dataset::FieldKind;
    switch (sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
        if (money) return FieldKind::Money;
        return scale < 0 ? FieldKind::Bcd : FieldKind::Integer;
    case SQL_INT64:
        if (money) return FieldKind::Money;
        return scale < 0 ? FieldKind::Bcd : FieldKind::LargeInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return money ? FieldKind::Money : FieldKind::Float;
    case SQL_BOOLEAN: return FieldKind::Boolean;
    case SQL_TYPE_DATE: return FieldKind::Date;
    case SQL_TYPE_TIME: return FieldKind::Time;
    case SQL_TIMESTAMP: return FieldKind::DateTime;
    case SQL_BLOB: return subType == 1 ? FieldKind::String : FieldKind::Blob;
    default: return FieldKind::String;
    }
}

unsigned charsetIdFor(const std::string& name)
{
    const std::string n = upper(name);
    if (n == "NONE") return 0;
    if (n == "OCTETS" || n == "BINARY") return 1;
    if (n == "ASCII") return 2;
    if (n == "UNICODE_FSS") return 3;
    if (n == "UTF8" || n == "UTF-8") return 4;
    if (n == "ISO8859_1") return 21;
    if (n == "WIN1252") return 53;
    return 0;
}

int bytesPerChar(unsigned charsetId)
{
    switch (charsetId) {
    case 3: return 3;
    case 4: return 4;
    default: return 1;
    }
}

std::string upper(std::string_view s)
{
    std::string r(s);
    for (auto& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

ISC_DATE encodeDate(const trandor::Date& d)
{
    return util()->encodeDate(d.year, d.month, d.day);
}

trandor::Date decodeDate(ISC_DATE v)
{
    unsigned y = 0, m = 0, d = 0;
    util()->decodeDate(v, &y, &m, &d);
    return trandor::Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

ISC_TIME encodeTime(const trandor::Time& t)
{
    return util()->encodeTime(t.hour, t.minute, t.second, t.msec * 10);
}

trandor::Time decodeTime(ISC_TIME v)
{
    unsigned h = 0, m = 0, s = 0, f = 0;
    util()->decodeTime(v, &h, &m, &s, &f);
    return trandor::Time{static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(f / 10)};
}

} // namespace detail
} // namespace platform::firebird
