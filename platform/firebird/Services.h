// Backup and restore of a database through Firebird's services (the
// engine's own gbak), for the server's backup and restore calls. A local
// path uses the embedded engine; "host:path" / "host/port:path" the
// server's service manager.
//
// A restore that replaces a database needs every attachment to it closed
// first (ConnectionPool::drain).
#pragma once
#include "platform/firebird/ConnectionParams.h"

#include <functional>
#include <string>

namespace platform::firebird {

// Receives each progress line the service reports ("gbak:..." lines).
using ServiceProgress = std::function<void(const std::string& line)>;

// Writes a backup (.fbk) of the database to backupFile (a path as the
// engine doing the work sees it). Throws FirebirdError with the service's message.
void backupDatabase(const ConnectionParams& params, const std::string& backupFile,
                    const ServiceProgress& progress = {});

// Restores backupFile into the database; with replace, over an existing
// database, otherwise only into a new file. Throws FirebirdError.
void restoreDatabase(const ConnectionParams& params, const std::string& backupFile, bool replace,
                     const ServiceProgress& progress = {});

} // namespace platform::firebird
