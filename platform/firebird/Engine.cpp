// Process-wide access to the Firebird client library and its embedded
// engine, error conversion and the small value helpers of the layer.
#include "platform/firebird/FbApi.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::firebird {

namespace {

namespace fs = std::filesystem;

std::once_flag engineOnce;
fs::path engineDir;

// The marker a process holds (flock) on its engine folder while it lives:
// a folder whose marker nobody holds belongs to a process that is gone.
constexpr const char* kMarker = ".em-uso";

// Opens the folder's marker and locks it without waiting; -1 when another
// process holds it or it cannot be opened. The descriptor stays open (and
// the lock held) for the life of the process when kept.
int lockMarker(const fs::path& dir, bool create)
{
    const fs::path marker = dir / kMarker;
    const int fd = ::open(marker.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A folder of this user's only: created when missing, refused when it is a
// link, another user's, or open to others.
bool ownFolder(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    struct stat st{};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return false;
    return true;
}

// Everything in `dir` but the marker: what a process that died there left
// (its lock tables, a mutex it held, sort files).
void emptyFolder(const fs::path& dir)
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != kMarker) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
}

// The folders of processes that are gone, under the per-process base. One
// younger than a minute may be one whose owner has not locked its marker yet.
void sweepDeadFolders(const fs::path& base)
{
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_directory(e) || it->is_symlink(e))
            continue;
        const auto written = fs::last_write_time(it->path(), e);
        if (e || now - written < std::chrono::minutes(1))
            continue;
        const int fd = lockMarker(it->path(), false);
        if (fd < 0 && fs::exists(it->path() / kMarker, e))
            continue;   // its process still lives
        fs::remove_all(it->path(), e);
        if (fd >= 0)
            ::close(fd);
    }
}

// A folder of this process's own under the temp folder.
fs::path privateFolder()
{
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (ec)
        return {};
    const fs::path base = tmp / ("trandor-firebird-" + std::to_string(::getuid()));
    std::string model;
    if (ownFolder(base)) {
        sweepDeadFolders(base);
        model = (base / ("p" + std::to_string(::getpid()) + "-XXXXXX")).string();
    } else {
        model = (tmp / "trandor-firebird-XXXXXX").string();
    }
    if (!::mkdtemp(model.data()))
        return {};
    const fs::path dir = model;
    if (lockMarker(dir, true) < 0)
        return {};
    return dir;
}

// The folder asked for (a server's home keeps one), emptied of what a dead
// process left there; a process of its own when another live process already
// uses it.
fs::path claimFolder(const fs::path& wanted)
{
    if (!ownFolder(wanted))
        return privateFolder();
    const int fd = lockMarker(wanted, true);
    if (fd < 0)
        return privateFolder();
    ::fchmod(fd, 0600);
    emptyFolder(wanted);
    return wanted;
}

void setUp(const fs::path* wanted)
{
    std::call_once(engineOnce, [wanted] {
        // The embedded engine keeps its lock tables, its shared mutexes and
        // its sort files in FIREBIRD_LOCK and FIREBIRD_TMP, by default
        // /tmp/firebird for every process of the machine: one process killed
        // while it held one of those mutexes froze every later attach and
        // create. Each process gets a folder nobody else uses. This has to
        // happen before the engine is loaded.
        fs::path dir = wanted && !wanted->empty() ? claimFolder(*wanted) : privateFolder();
        if (dir.empty())
            return;   // the engine's default, as a last resort
        engineDir = dir;
        ::setenv("FIREBIRD_LOCK", dir.c_str(), 1);
        ::setenv("FIREBIRD_TMP", dir.c_str(), 1);
    });
}

} // namespace

void prepareEngine()
{
    setUp(nullptr);
}

std::filesystem::path useEngineFolder(const std::filesystem::path& folder)
{
    setUp(&folder);
    return engineDir;
}

std::filesystem::path engineFolder()
{
    prepareEngine();
    return engineDir;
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
