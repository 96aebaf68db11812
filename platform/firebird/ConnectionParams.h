// Where and as whom a database is opened. A plain path opens the file with
// the embedded engine; "host:path" or "host/port:path" goes to a Firebird
// server over the network.
#pragma once
#include <string>

namespace platform::firebird {

struct ConnectionParams {
    std::string database;          // file path (embedded engine), or "host:path" / "host/port:path"
    std::string user = "SYSDBA";
    std::string password;          // secret: never logged
    std::string charset = "UTF8";
    std::string role;
};

// True when the database names a server ("host:path", "host/port:path");
// a Windows drive letter ("C:\...") is still a local path.
bool isRemoteDatabase(const std::string& database);

} // namespace platform::firebird
