/*
 * Runs a job in Firebird's service manager and waits for it to end. Both public calls differ just
 * in the start block they fill in; run() does the rest in a fixed order: work out the manager and
 * database names, attach, start the job, then read its output until the service has no more. The
 * attachment is guarded from the moment it exists, so a failure in any later step still gives it
 * back.
 */
#include "platform/firebird/Services.h"

#include "platform/firebird/FbApi.h"

#include <vector>

namespace platform::firebird {

using namespace detail;

namespace {

struct Target {
    std::string manager;   // "service_mgr", "host:service_mgr", "host/port:service_mgr"
    std::string database;  // the path as the engine sees it
    bool remote = false;
};

// Splits the connection's database string in two, since the service manager is attached by its own
// name and the database path travels separately in the start block. "host/3051:/data/a.fdb" gives
// manager "host/3051:service_mgr" and database "/data/a.fdb"; a local path stays whole.
Target targetOf(const ConnectionParams& p)
{
    Target t;
    t.remote = isRemoteDatabase(p.database);
    if (!t.remote) {
        t.manager = "service_mgr";
        t.database = p.database;
        return t;
    }
    // "inet://host/path" forms are given to the service manager as they are.
    auto colon = p.database.find(':');
    if (p.database.find("://") != std::string::npos) {
        auto hostStart = p.database.find("://") + 3;
        auto slash = p.database.find('/', hostStart);
        t.manager = p.database.substr(0, slash) + "/service_mgr";
        t.database = p.database.substr(slash + 1);
        return t;
    }
    t.manager = p.database.substr(0, colon) + ":service_mgr";
    t.database = p.database.substr(colon + 1);
    return t;
}

// The caller owns the returned service and must detach or release it. The builder has to outlive
// the attach call, which reads its buffer; the guard disposes of it on leaving the lambda, also
// when an insert throws.
Firebird::IService* attachService(const ConnectionParams& p, const Target& t)
{
    Status st;
    return guarded([&] {
        Firebird::IXpbBuilder* b = util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        struct Dispose { Firebird::IXpbBuilder* b; ~Dispose() { b->dispose(); } } guard{b};
        if (!p.user.empty())
            b->insertString(&st, isc_spb_user_name, p.user.c_str());
        if (!p.password.empty())
            b->insertString(&st, isc_spb_password, p.password.c_str());
        // Keeps a local job in the embedded engine instead of letting the client library try its
        // other providers.
        if (!t.remote)
            b->insertString(&st, isc_spb_config, "Providers=Engine12");
        return provider()->attachServiceManager(&st, t.manager.c_str(), b->getBufferLength(&st), b->getBuffer(&st));
    });
}

// Reads the service's output line by line until it ends.
void follow(Firebird::IService* svc, const ServiceProgress& progress)
{
    Status st;
    const unsigned char receive[] = {isc_info_svc_line};
    std::vector<unsigned char> out(32768);
    guarded([&] {
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof receive, receive, static_cast<unsigned>(out.size()), out.data());
            const unsigned char* p = out.data();
            const unsigned char* end = p + out.size();
            bool sawLine = false, finished = false;
            while (p < end && *p != isc_info_end) {
                unsigned char tag = *p++;
                if (tag == isc_info_svc_line) {
                    if (end - p < 2)
                        break;
                    // The length is two bytes, low byte first: 0x2C 0x01 is 300.
                    unsigned len = p[0] | (p[1] << 8);
                    p += 2;
                    // A length that reaches past the buffer is cut, so the text is never read
                    // beyond `out`.
                    if (len > static_cast<unsigned>(end - p))
                        len = static_cast<unsigned>(end - p);
                    if (len == 0) {
                        // An empty line marks the end of the output, not a blank line of it.
                        finished = true;
                    } else {
                        sawLine = true;
                        if (progress)
                            progress(std::string(reinterpret_cast<const char*>(p), len));
                    }
                    p += len;
                } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready) {
                    // Counts as output so that the loop asks again, even if an empty line came in
                    // the same answer.
                    sawLine = true;   // more to come
                } else {
                    break;
                }
            }
            if (finished && !sawLine)
                return;
        }
    });
}

// `fill` adds the job's own tags to the start block. start() returns once the job is under way, so
// it is follow() that makes this call last until the job is over.
void run(const ConnectionParams& params, const std::function<void(Firebird::IXpbBuilder*, Firebird::ThrowStatusWrapper*,
                                                                  const Target&)>& fill,
         const ServiceProgress& progress)
{
    Target t = targetOf(params);
    Firebird::IService* svc = attachService(params, t);
    struct Detach {
        Firebird::IService* s;
        ~Detach()
        {
            // A successful detach also frees the handle. When it fails the handle is released
            // instead, and nothing may leave the destructor, which can run while another exception
            // is on its way.
            try {
                Status st;
                s->detach(&st);
            } catch (...) {
                s->release();
            }
        }
    } detach{svc};
    Status st;
    guarded([&] {
        Firebird::IXpbBuilder* b = util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        struct Dispose { Firebird::IXpbBuilder* b; ~Dispose() { b->dispose(); } } guard{b};
        fill(b, &st, t);
        svc->start(&st, b->getBufferLength(&st), b->getBuffer(&st));
    });
    follow(svc, progress);
}

} // namespace

void backupDatabase(const ConnectionParams& params, const std::string& backupFile, const ServiceProgress& progress)
{
    run(params,
        [&](Firebird::IXpbBuilder* b, Firebird::ThrowStatusWrapper* st, const Target& t) {
            // The action goes in first: it decides how the engine reads the tags after it.
            b->insertTag(st, isc_action_svc_backup);
            // The path from the target, without host or protocol: the service manager opens it on
            // its own side.
            b->insertString(st, isc_spb_dbname, t.database.c_str());
            b->insertString(st, isc_spb_bkp_file, backupFile.c_str());
            // Makes the service report its progress lines, which follow() hands on.
            b->insertTag(st, isc_spb_verbose);
        },
        progress);
}

void restoreDatabase(const ConnectionParams& params, const std::string& backupFile, bool replace,
                     const ServiceProgress& progress)
{
    run(params,
        [&](Firebird::IXpbBuilder* b, Firebird::ThrowStatusWrapper* st, const Target& t) {
            b->insertTag(st, isc_action_svc_restore);
            b->insertString(st, isc_spb_bkp_file, backupFile.c_str());
            b->insertString(st, isc_spb_dbname, t.database.c_str());
            // With the create option the service refuses a database file that already exists; with
            // replace it overwrites it.
            b->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
            b->insertTag(st, isc_spb_verbose);
        },
        progress);
}

} // namespace platform::firebird
