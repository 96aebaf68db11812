// One open database attachment (a FireDAC connection in the original). Used
// by one thread at a time; the pool hands attachments to request threads.
//
// The first attachment of the process prepares the embedded engine: its lock
// and temporary files go to a folder of the process's own (see
// prepareEngine), never the machine-wide default that every other process
// would share.
#pragma once
#include "platform/firebird/ConnectionParams.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace platform::firebird {

namespace detail { struct AttachmentImpl; }

// Column names whose values are money whatever their domain ("VALOR_FRETE"
// matches that column in every table, "CONHECIMENTO.VALOR" only there).
// Compared without regard to case.
using MoneyColumns = std::set<std::string>;

// Sets the money columns every attachment opened afterwards starts with.
void setDefaultMoneyColumns(MoneyColumns columns);

// Gets the engine's process-wide settings ready; called by the first open or
// create, callable earlier (before any other thread loads the client library).
// The engine's lock and temporary files go to a new folder of this process
// under the temp folder ("trandor-firebird-<uid>/p<pid>-…"; folders left by
// processes that are gone are removed there), unless useEngineFolder chose
// one first.
void prepareEngine();
// Chooses the folder of the engine's lock and temporary files, before the
// engine loads (a server keeps one in its home). What a process that died
// there left is removed; when another live process already uses it, this
// process gets a private one instead. Later calls change nothing. Answers the
// folder in use (empty when none could be made: the engine's default).
std::filesystem::path useEngineFolder(const std::filesystem::path& folder);
std::filesystem::path engineFolder();

struct CreateOptions {
    // Forced writes make every commit reach the disk before it answers
    // (Firebird's default, and the safe one for a real database). Test
    // databases may turn it off: building a schema then takes a fraction
    // of the time.
    bool forcedWrites = true;
};

class Attachment {
public:
    // Opens an existing database. Throws FirebirdError.
    static std::unique_ptr<Attachment> open(const ConnectionParams& params);
    // Creates a new database (UTF8, page size 8192, dialect 3) and keeps it open.
    static std::unique_ptr<Attachment> create(const ConnectionParams& params, CreateOptions options = {});
    // Opens the database, creating it first when it is a local file that does not exist.
    static std::unique_ptr<Attachment> openOrCreate(const ConnectionParams& params, bool* created = nullptr,
                                                    CreateOptions options = {});

    // Switches the database's forced writes on or off (opens and closes it;
    // nobody else may have it open).
    static void setForcedWrites(const ConnectionParams& params, bool on);
    // Whether the database writes each commit through to the disk.
    bool forcedWrites();

    ~Attachment();   // rolls back what is still active, then detaches
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const ConnectionParams& params() const;
    bool isOpen() const;
    // Rolls back every transaction still active and detaches; failures are absorbed.
    void close();
    // Rolls back every transaction still active on this attachment.
    void rollbackActive();
    // The pool's clean-up before the attachment serves another call: rolls
    // back what is active and cuts every Transaction object made so far
    // loose, so a stale one cannot start work on the next caller's connection.
    void reset();
    // True when the attachment still answers (the server or file is still there).
    bool ping();

    void setMoneyColumns(MoneyColumns columns);
    const MoneyColumns& moneyColumns() const;
    // Forgets the cached column domains and the kept prepared statements
    // (after DDL).
    void clearCatalogCache();
    // Prepared statements kept for reuse, and statements prepared so far:
    // a Query whose text ran before on this attachment takes the kept
    // statement instead of preparing it again. DDL run through a Query,
    // clearCatalogCache and close drop them all, and DDL committed through
    // any other attachment of the process drops them before the next prepare.
    std::size_t keptStatements() const;
    uint64_t statementsPrepared() const;

    detail::AttachmentImpl& impl() { return *d_; }

private:
    Attachment();
    // Opens (create == nullptr) or creates the database.
    static std::unique_ptr<Attachment> attach(const ConnectionParams& params, const CreateOptions* create,
                                              int forceWrite = -1);
    std::shared_ptr<detail::AttachmentImpl> d_;
};

} // namespace platform::firebird
