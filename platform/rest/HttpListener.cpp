#include "platform/rest/HttpListener.h"

#include "platform/rest/HttpParse.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

namespace platform::rest {

namespace {

using ParseFailure = HttpParseError;

// One connection's byte stream, plain or TLS, with a read buffer. While a
// request head is being read the buffered bytes are charged to the
// listener's head budget (see HeadBudget) and reads stop at the head's
// deadline.
class Stream {
public:
    using Clock = std::chrono::steady_clock;
    // Asks for `more` bytes of the head budget (false: refused) or gives
    // `less` back.
    using Charge = std::function<bool(size_t more)>;
    using Refund = std::function<void(size_t less)>;

    Stream(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    ~Stream()
    {
        endHead();
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }

    enum class Rd { Ok, Closed, Timeout, TooLong };

    static constexpr size_t kFreeHeadBytes = 64u << 10;

    // From now until endHead(): a head is read; every read stops at `deadline`.
    void beginHead(Clock::time_point deadline, Charge charge, Refund refund)
    {
        deadline_ = deadline;
        inHead_ = true;
        charge_ = std::move(charge);
        refund_ = std::move(refund);
    }
    // The head is in: its budget is given back and the buffer drops what was read.
    void endHead()
    {
        inHead_ = false;
        deadline_.reset();
        if (charged_ && refund_)
            refund_(charged_);
        charged_ = 0;
        compact(true);
    }

    // Waits until bytes can be read (or are buffered).
    bool waitReadable(int timeoutMs)
    {
        if (start_ < buf_.size())
            return true;
        if (ssl_ && SSL_pending(ssl_) > 0)
            return true;
        return pollIn(timeoutMs) > 0;
    }

    // Reads more bytes into the buffer; false on close, error or time-out.
    // Throws ParseFailure{503} when a head would go beyond the budget.
    bool fill(int timeoutMs)
    {
        if (!(ssl_ && SSL_pending(ssl_) > 0)) {
            if (pollIn(timeoutMs) <= 0)
                return false;
        }
        compact(false);
        char tmp[16384];
        ssize_t n;
        if (ssl_) {
            n = SSL_read(ssl_, tmp, sizeof tmp);
        } else {
            do {
                n = ::recv(fd_, tmp, sizeof tmp, 0);
            } while (n < 0 && errno == EINTR);
        }
        if (n <= 0)
            return false;
        if (inHead_) {
            // The first bytes of every head are free (the places times this
            // bounds them); a large head is charged for what goes beyond.
            const size_t held = buf_.size() + static_cast<size_t>(n);
            const size_t due = held > kFreeHeadBytes ? held - kFreeHeadBytes : 0;
            if (due > charged_) {
                if (charge_ && !charge_(due - charged_))
                    throw ParseFailure{503};
                charged_ = due;
            }
        }
        buf_.append(tmp, static_cast<size_t>(n));
        return true;
    }

    // One line without its CR LF, at most `limit` bytes, as a view into the
    // buffer that holds until the next read.
    Rd readLineView(std::string_view& line, size_t limit, int timeoutMs)
    {
        for (;;) {
            size_t nl = buf_.find('\n', std::max(scan_, start_));
            if (nl != std::string::npos) {
                size_t end = nl;
                if (end > start_ && buf_[end - 1] == '\r')
                    --end;
                if (end - start_ > limit)
                    return Rd::TooLong;
                line = std::string_view(buf_).substr(start_, end - start_);
                start_ = nl + 1;
                scan_ = start_;
                return Rd::Ok;
            }
            scan_ = buf_.size();
            if (buf_.size() - start_ > limit + 1)
                return Rd::TooLong;
            if (!fill(timeoutMs))
                return buf_.size() == start_ ? Rd::Closed : Rd::Timeout;
        }
    }

    Rd readLine(std::string& line, size_t limit, int timeoutMs)
    {
        std::string_view v;
        Rd r = readLineView(v, limit, timeoutMs);
        if (r == Rd::Ok)
            line.assign(v);
        return r;
    }

    // The bytes buffered and not taken yet.
    std::string_view pending() const { return std::string_view(buf_).substr(start_); }
    void consume(size_t n)
    {
        start_ += std::min(n, buf_.size() - start_);
        scan_ = std::max(scan_, start_);
    }

    bool readExact(std::string& out, size_t n, int timeoutMs)
    {
        while (buf_.size() - start_ < n) {
            size_t have = buf_.size() - start_;
            out.append(buf_, start_, have);
            n -= have;
            start_ = scan_ = buf_.size();
            if (!fill(timeoutMs))
                return false;
        }
        out.append(buf_, start_, n);
        start_ += n;
        scan_ = start_;
        return true;
    }

    bool writeAll(std::string_view data)
    {
        while (!data.empty()) {
            ssize_t n;
            if (ssl_) {
                n = SSL_write(ssl_, data.data(), static_cast<int>(std::min<size_t>(data.size(), 1 << 20)));
            } else {
                do {
                    n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
                } while (n < 0 && errno == EINTR);
            }
            if (n <= 0)
                return false;
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

private:
    // poll() for input, no longer than the head's deadline allows.
    int pollIn(int timeoutMs)
    {
        pollfd p{fd_, POLLIN, 0};
        for (;;) {
            int wait = timeoutMs;
            if (deadline_) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - Clock::now()).count();
                if (left <= 0)
                    return 0;
                wait = wait < 0 ? static_cast<int>(left) : std::min<int>(wait, static_cast<int>(left));
            }
            int r = ::poll(&p, 1, wait);
            if (r < 0 && errno == EINTR)
                continue;
            return r;
        }
    }

    // Drops the bytes already read: at once when `all`, else when they are
    // at least half the buffer. A buffer grown by a large head is let go.
    void compact(bool all)
    {
        if (start_ > 0 && (all || start_ * 2 >= buf_.size())) {
            buf_.erase(0, start_);
            scan_ = scan_ >= start_ ? scan_ - start_ : 0;
            start_ = 0;
        }
        if (all && buf_.capacity() > (256u << 10) && buf_.size() < (64u << 10))
            buf_.shrink_to_fit();
    }

    int fd_;
    SSL* ssl_;
    std::string buf_;
    size_t start_ = 0;
    size_t scan_ = 0;
    bool inHead_ = false;
    std::optional<Clock::time_point> deadline_;
    size_t charged_ = 0;
    Charge charge_;
    Refund refund_;
};

bool answerHasBody(const HttpResponse& res) { return !(res.status == 204 || res.status == 304 || res.status < 200); }

// How the body of an answer is delimited on the wire.
enum class BodyFraming { Length, Chunked, UntilClose };

// Status line and headers of an answer.
std::string responseHead(const HttpResponse& res, bool keep, BodyFraming framing)
{
    const bool hasBody = answerHasBody(res);
    std::string head;
    head.reserve(256);
    head += "HTTP/1.1 ";
    head += std::to_string(res.status);
    head += ' ';
    head += HttpListener::reasonPhrase(res.status);
    head += "\r\n";
    if (!res.contentType.empty() && hasBody) {
        head += "Content-Type: ";
        head += res.contentType;
        head += "\r\n";
    }
    if (hasBody && framing == BodyFraming::Length) {
        head += "Content-Length: ";
        head += std::to_string(res.body.size());
        head += "\r\n";
    } else if (hasBody && framing == BodyFraming::Chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    }
    head += keep ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [k, v] : res.headers) {
        head += k;
        head += ": ";
        head += v;
        head += "\r\n";
    }
    head += "\r\n";
    return head;
}

// One block of a body in chunked coding.
std::string chunkOf(std::string_view block)
{
    char size[24];
    auto [end, ec] = std::to_chars(size, size + sizeof size, block.size(), 16);
    std::string out;
    out.reserve(static_cast<size_t>(end - size) + block.size() + 4);
    out.append(size, end);
    out += "\r\n";
    out += block;
    out += "\r\n";
    return out;
}

// The listener's side of HttpResponse::write: the head with the first
// block, then one chunk per block; an HTTP/1.0 peer gets the bytes as they
// are and the end of the connection as the end of the answer.
class StreamSink : public HttpResponse::Sink {
public:
    StreamSink(Stream& s, bool head, bool http10, bool keep) : s_(s), headOnly_(head), http10_(http10), keep(keep) {}

    bool send(HttpResponse& res, std::string_view block) override
    {
        if (!headSent_) {
            headSent_ = true;
            keep = keep && !http10_ && !res.closeConnection;
            std::string head = responseHead(res, keep, http10_ ? BodyFraming::UntilClose : BodyFraming::Chunked);
            if (!s_.writeAll(head))
                return false;
            hasBody_ = answerHasBody(res) && !headOnly_;
        }
        if (!hasBody_ || block.empty())
            return true;
        return http10_ ? s_.writeAll(block) : s_.writeAll(chunkOf(block));
    }

    // The rest of a committed answer and its end.
    bool finish(HttpResponse& res)
    {
        if (!send(res, res.body))
            return false;
        return !hasBody_ || http10_ || s_.writeAll("0\r\n\r\n");
    }

private:
    Stream& s_;
    bool headOnly_;
    bool http10_;
    bool headSent_ = false;
    bool hasBody_ = false;

public:
    bool keep;   // fixed when the head goes out
};

} // namespace

const std::string* HttpRequest::header(std::string_view name) const
{
    for (const auto& [k, v] : headers)
        if (iequalsAscii(k, name))
            return &v;
    return nullptr;
}

bool HttpResponse::write(std::string_view piece)
{
    streamed_ = true;
    if (gone_)
        return false;
    body.append(piece);
    if (sink && body.size() >= kStreamBlock) {
        committed_ = true;
        const bool sent = sink->send(*this, body);
        body.clear();
        if (!sent) {
            gone_ = true;
            return false;
        }
    }
    return true;
}

void HttpResponse::discardWritten()
{
    if (committed_)
        return;
    body.clear();
    streamed_ = false;
}

const char* HttpListener::reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return status < 400 ? "OK" : "Error";
    }
}

struct HttpListener::Impl {
    using Clock = std::chrono::steady_clock;

    // After a request or answer this large the freed memory goes back to the system.
    static constexpr std::size_t kLargeBytes = 4u << 20;

    // What the listener knows of one open connection. While it has not
    // authenticated, the worker changes it under the listener's lock (it
    // may be displaced); afterwards without it.
    struct ConnState {
        std::atomic<int64_t> since{0};          // accepted, or last answer sent (steady clock, ns)
        std::atomic<bool> authenticated{false}; // a request passed the head check with the REST account
        std::atomic<bool> busy{false};          // a request is being served
        std::atomic<bool> evicted{false};       // displaced by a newcomer; its worker is closing it
    };
    struct Conn {
        std::string address;
        std::shared_ptr<ConnState> state;
    };
    static int64_t ticks(Clock::time_point t) { return t.time_since_epoch().count(); }

    ListenerOptions opt;
    Handler handler;
    HeadCheck headCheck;
    SSL_CTX* ctx = nullptr;

    int listenFd = -1;
    int wake[2] = {-1, -1};
    int boundPort = 0;
    std::thread acceptThread;
    std::atomic<bool> isRunning{false};

    std::mutex m;
    std::condition_variable cv;
    std::deque<int> pending;
    std::map<int, Conn> conns;                  // every open connection, by socket
    // Per address, the places held by connections that have not
    // authenticated (what a slow-head attack holds). An authenticated
    // connection counts only against the total.
    std::map<std::string, int> perAddress;
    int evictedCount = 0;
    int idle = 0;
    int liveThreads = 0;
    bool stopping = false;
    std::atomic<bool> stoppingFlag{false};   // stopping, read without the lock
    std::map<std::thread::id, std::thread> threads;
    std::vector<std::thread::id> finished;

    // The memory budget of large requests: what the admitted ones are
    // charged, and the callers waiting their turn (tickets in arrival order).
    std::mutex largeMutex;
    std::condition_variable largeCv;
    std::size_t largeUsed = 0;
    uint64_t largeNextTicket = 0;
    std::deque<uint64_t> largeQueue;

    // A large request's share of the budget, given back when it goes.
    class Admission {
    public:
        Admission(Impl& impl, std::size_t cost) : impl_(impl), cost_(cost) {}
        ~Admission() { impl_.releaseLarge(cost_); }
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;

    private:
        Impl& impl_;
        std::size_t cost_;
    };

    // What a request of `size` bytes is charged: size times the weight, never
    // more than the whole budget (written so that nothing can wrap).
    std::size_t largeCost(std::size_t size) const
    {
        const std::size_t budget = std::max<std::size_t>(opt.largeRequestBudgetBytes, 1);
        const std::size_t weight = std::max<std::size_t>(opt.largeRequestWeight, 1);
        return size > budget / weight ? budget : std::max<std::size_t>(size * weight, 1);
    }

    // Waits in arrival order until `cost` fits in the budget (or nothing else
    // holds any of it). False when the wait ran out or the listener stops.
    bool admitLarge(std::size_t cost)
    {
        std::unique_lock lk(largeMutex);
        const uint64_t me = largeNextTicket++;
        largeQueue.push_back(me);
        const auto deadline = Clock::now() + std::chrono::seconds(std::max(0, opt.largeRequestWaitSeconds));
        const bool fits = largeCv.wait_until(lk, deadline, [&] {
            return stoppingFlag ||
                   (largeQueue.front() == me && (largeUsed == 0 || cost <= opt.largeRequestBudgetBytes - largeUsed));
        });
        largeQueue.erase(std::find(largeQueue.begin(), largeQueue.end(), me));
        const bool admitted = fits && !stoppingFlag;
        if (admitted)
            largeUsed += cost;
        largeCv.notify_all();   // the next in line may fit too, or is now first
        return admitted;
    }

    void releaseLarge(std::size_t cost)
    {
        {
            std::lock_guard lk(largeMutex);
            largeUsed -= std::min(largeUsed, cost);
        }
        largeCv.notify_all();
    }

    // The bytes a request brings: its target and its announced body.
    std::size_t requestSize(const HttpRequest& req) const
    {
        BodyReader framing(req, opt.maxBodyBytes, opt.maxHeaderBytes);
        const std::size_t body = framing.chunked() ? opt.maxBodyBytes : framing.announced();
        const std::size_t target = req.path.size() + req.query.size();
        return body > std::numeric_limits<std::size_t>::max() - target ? std::numeric_limits<std::size_t>::max()
                                                                          : body + target;
    }

    // Bytes of request heads held now, in all and per address.
    std::mutex budgetMutex;
    std::size_t headBytes = 0;
    std::map<std::string, std::size_t> headBytesPerAddress;

    ~Impl()
    {
        if (ctx)
            SSL_CTX_free(ctx);
    }

    int addressCap() const
    {
        if (opt.maxConnectionsPerAddress > 0)
            return opt.maxConnectionsPerAddress;
        return std::max(1, opt.maxConnections - opt.maxConnections / 3);
    }

    bool chargeHead(const std::string& address, std::size_t more)
    {
        std::lock_guard lk(budgetMutex);
        std::size_t& mine = headBytesPerAddress[address];
        // Written so that no sum can wrap: the held bytes never pass the budget.
        if (more > opt.headBudgetBytes - std::min(headBytes, opt.headBudgetBytes) ||
            more > opt.headBudgetBytes / 2 - std::min(mine, opt.headBudgetBytes / 2)) {
            if (mine == 0)
                headBytesPerAddress.erase(address);
            return false;
        }
        headBytes += more;
        mine += more;
        return true;
    }

    void refundHead(const std::string& address, std::size_t less)
    {
        std::lock_guard lk(budgetMutex);
        headBytes -= std::min(headBytes, less);
        auto it = headBytesPerAddress.find(address);
        if (it != headBytesPerAddress.end()) {
            it->second -= std::min(it->second, less);
            if (it->second == 0)
                headBytesPerAddress.erase(it);
        }
    }

    void leaveAddressLocked(const std::string& address)
    {
        auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0)
            perAddress.erase(it);
    }

    void reapLocked(std::vector<std::thread>& out)
    {
        for (auto id : finished) {
            auto it = threads.find(id);
            if (it != threads.end()) {
                out.push_back(std::move(it->second));
                threads.erase(it);
            }
        }
        finished.clear();
    }

    static std::string addressText(const sockaddr_storage& sa)
    {
        char text[INET6_ADDRSTRLEN] = "";
        if (sa.ss_family == AF_INET6) {
            const auto* a6 = reinterpret_cast<const sockaddr_in6*>(&sa);
            if (IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr))
                ::inet_ntop(AF_INET, &a6->sin6_addr.s6_addr[12], text, sizeof text);
            else
                ::inet_ntop(AF_INET6, &a6->sin6_addr, text, sizeof text);
        } else if (sa.ss_family == AF_INET) {
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&sa)->sin_addr, text, sizeof text);
        }
        return text;
    }

    // Displaces the connection that has waited longest among those that have
    // not authenticated and are not being served. Of `address` only, when
    // given: a newcomer from an address whose share is full takes the place
    // of that address's oldest one, however young (behind one address there
    // may be a whole office, and a slow-head attack from the same address
    // must not lock it out). Otherwise only one past the grace.
    bool evictOneLocked(const std::string* address)
    {
        const int64_t limit = address ? std::numeric_limits<int64_t>::max()
                                      : ticks(Clock::now() - std::chrono::milliseconds(opt.graceMilliseconds));
        int victim = -1;
        int64_t oldest = std::numeric_limits<int64_t>::max();
        for (const auto& [fd, c] : conns) {
            const ConnState& st = *c.state;
            const int64_t since = st.since;
            if (st.evicted || st.authenticated || st.busy || since > limit)
                continue;
            if (address && c.address != *address)
                continue;
            if (since < oldest) {
                oldest = since;
                victim = fd;
            }
        }
        if (victim < 0)
            return false;
        Conn& c = conns[victim];
        c.state->evicted = true;
        ++evictedCount;
        leaveAddressLocked(c.address);
        ::shutdown(victim, SHUT_RDWR);   // its worker wakes up and closes it
        return true;
    }

    void acceptLoop()
    {
        for (;;) {
            pollfd p[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            int r = ::poll(p, 2, -1);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (p[1].revents)
                break;
            if (!(p[0].revents & POLLIN))
                continue;
            sockaddr_storage sa{};
            socklen_t len = sizeof sa;
            int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            const std::string address = addressText(sa);
            std::vector<std::thread> toJoin;
            bool refuse = false;
            {
                std::lock_guard lk(m);
                if (stopping) {   // stop() joins every worker
                    ::close(fd);
                    break;
                }
                reapLocked(toJoin);
                auto mine = perAddress.find(address);
                if (mine != perAddress.end() && mine->second >= addressCap() && !evictOneLocked(&address))
                    refuse = true;
                else if (static_cast<int>(conns.size()) - evictedCount >= opt.maxConnections && !evictOneLocked(nullptr))
                    refuse = true;
                if (!refuse) {
                    auto st = std::make_shared<ConnState>();
                    st->since = ticks(Clock::now());
                    conns[fd] = Conn{address, std::move(st)};
                    ++perAddress[address];
                    pending.push_back(fd);
                    if (static_cast<int>(pending.size()) > idle &&
                        liveThreads < static_cast<int>(conns.size())) {
                        ++liveThreads;
                        std::thread t([this] { workerLoop(); });
                        auto id = t.get_id();
                        threads.emplace(id, std::move(t));
                    }
                    cv.notify_one();
                }
            }
            for (auto& t : toJoin)
                t.join();
            if (refuse)
                refuseConnection(fd);
        }
    }

    void refuseConnection(int fd)
    {
        if (!ctx) {
            std::string body(kTextoLimiteConexoes);
            std::string msg = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
                              "Content-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
            (void)::send(fd, msg.data(), msg.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::shutdown(fd, SHUT_WR);
        }
        ::close(fd);
    }

    void workerLoop()
    {
        std::unique_lock lk(m);
        for (;;) {
            while (pending.empty() && !stopping) {
                ++idle;
                bool woke = cv.wait_for(lk, std::chrono::seconds(5), [this] { return !pending.empty() || stopping; });
                --idle;
                if (!woke && liveThreads > opt.poolThreads)
                    goto leave;
            }
            if (pending.empty())
                break;
            {
                int fd = pending.front();
                pending.pop_front();
                const Conn conn = conns[fd];
                lk.unlock();
                serve(fd, conn.address, *conn.state);
                lk.lock();
                auto it = conns.find(fd);
                if (it != conns.end()) {
                    if (it->second.state->evicted)
                        --evictedCount;
                    else if (!it->second.state->authenticated)
                        leaveAddressLocked(it->second.address);
                    conns.erase(it);
                }
                ::close(fd);
            }
        }
    leave:
        --liveThreads;
        finished.push_back(std::this_thread::get_id());
    }

    int waitMs(int seconds) const { return seconds <= 0 ? -1 : seconds * 1000; }

    // Marks the connection's state for the places' bookkeeping; false when
    // it was displaced or the listener is stopping.
    bool mark(ConnState& st, const std::string& address, bool busy, bool authenticated)
    {
        if (!st.authenticated) {
            // Still displaceable: changed under the lock the displacing takes.
            std::lock_guard lk(m);
            if (st.evicted)
                return false;
            if (authenticated) {
                st.authenticated = true;
                leaveAddressLocked(address);   // from now on it counts only against the total
            }
            if (!busy)
                st.since = ticks(Clock::now());
            st.busy = busy;
        } else {
            if (!busy)
                st.since = ticks(Clock::now());
            st.busy = busy;
        }
        return !st.evicted && !stoppingFlag;
    }

    void serve(int fd, const std::string& address, ConnState& conn)
    {
        const auto headTime = std::chrono::seconds(opt.headTimeoutSeconds > 0 ? opt.headTimeoutSeconds : 15);
        SSL* ssl = nullptr;
        if (ctx) {
            timeval tv{opt.headTimeoutSeconds > 0 ? opt.headTimeoutSeconds : 15, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            ssl = SSL_new(ctx);
            if (!ssl)
                return;
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) != 1) {
                SSL_free(ssl);
                ERR_clear_error();
                return;
            }
            timeval rt{opt.readTimeoutSeconds > 0 ? opt.readTimeoutSeconds : 30, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &rt, sizeof rt);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &rt, sizeof rt);
        }
        Stream s(fd, ssl);
        auto waitStart = Clock::now();   // the first head is due from the accept on
        for (;;) {
            if (stoppingFlag)
                return;
            // An authenticated connection may idle between requests; the
            // others must send their whole head within the head time.
            Clock::time_point deadline;
            if (conn.authenticated) {
                if (!s.waitReadable(waitMs(opt.keepAliveSeconds)))
                    return;
                deadline = Clock::now() + headTime;
            } else {
                deadline = waitStart + headTime;
            }
            s.beginHead(
                deadline, [this, &address](size_t more) { return chargeHead(address, more); },
                [this, &address](size_t less) { refundHead(address, less); });
            HttpRequest req;
            req.remoteAddress = address;
            int failure = 0;
            bool headIn = false;
            try {
                headIn = readHead(s, req);
            } catch (const ParseFailure& f) {
                failure = f.status;
            }
            s.endHead();
            if (!headIn && !failure)
                return;
            HttpResponse res;
            std::optional<Admission> admission;   // declared before the answer: held until it has gone
            std::optional<StreamSink> sink;
            bool keep = false;
            bool bodyLeft = false;   // the body was not read: the connection cannot go on
            if (failure) {
                res.status = failure;
                res.contentType = "text/plain";
                res.body = reasonPhrase(failure);
            } else {
                HeadAccess access = HeadAccess::Authenticated;
                if (headCheck) {
                    try {
                        access = headCheck(req, res);
                    } catch (...) {
                        res = HttpResponse{};
                        res.status = 500;
                        res.contentType = "text/plain";
                        res.body = reasonPhrase(500);
                        access = HeadAccess::Refused;
                    }
                }
                if (!mark(conn, address, true, access == HeadAccess::Authenticated))
                    return;
                if (access == HeadAccess::Refused) {
                    bodyLeft = true;
                } else {
                    bool bodyRead = false;
                    bool noRoom = false;
                    try {
                        if (access == HeadAccess::Authenticated) {
                            if (const std::size_t size = requestSize(req); size >= opt.largeRequestBytes) {
                                const std::size_t cost = largeCost(size);
                                if (!admitLarge(cost)) {
                                    if (stoppingFlag)
                                        return;
                                    noRoom = true;
                                    throw ParseFailure{503};
                                }
                                admission.emplace(*this, cost);
                            }
                            if (!readBody(s, req))
                                return;
                            bodyRead = true;
                        } else {
                            // A framing that is refused is refused here too.
                            BodyReader framing(req, opt.maxBodyBytes, opt.maxHeaderBytes);
                            bodyLeft = !framing.done();
                        }
                    } catch (const ParseFailure& f) {
                        failure = f.status;
                        res.status = failure;
                        res.contentType = "text/plain";
                        res.body = reasonPhrase(failure);
                        if (noRoom) {   // no room in the memory budget
                            res.contentType = "application/json";
                            res.body = "\"" + std::string(kTextoServidorOcupado) + "\"";
                        }
                    }
                    if (!failure) {
                        keep = (bodyRead || !bodyLeft) && wantsKeepAlive(req);
                        sink.emplace(s, req.method == "HEAD", req.version == "HTTP/1.0", keep);
                        res.sink = &*sink;
                        try {
                            handler(req, res);
                        } catch (...) {
                            if (res.committed())
                                return;   // cut short: no closing chunk
                            res = HttpResponse{};
                            res.status = 500;
                            res.contentType = "text/plain";
                            res.body = reasonPhrase(500);
                        }
                        res.sink = nullptr;
                        keep = res.committed() ? sink->keep : keep && !res.closeConnection;
                    }
                }
            }
            const std::string method = std::move(req.method);
            const bool large = req.body.size() + req.path.size() >= kLargeBytes || res.body.size() >= kLargeBytes ||
                               res.committed() || admission;
            req = HttpRequest{};   // the request's memory goes before the answer is written
            const bool written = res.committed() ? sink->finish(res) : writeResponse(s, method, res, keep);
            res = HttpResponse{};  // and the answer's as soon as it is sent
            admission.reset();
            if (large)
                ::malloc_trim(0);  // a large list would otherwise stay in the process for good
            if (!written)
                return;
            if (failure || bodyLeft) {
                lingeringClose(fd, ssl != nullptr);
                return;
            }
            if (!keep)
                return;
            if (!mark(conn, address, false, false))
                return;
            waitStart = Clock::now();
        }
    }

    // After refusing a request whose body is still arriving: stop sending,
    // then read and drop what the client still sends for a short while, so
    // the refusal is read by the client instead of lost to a reset.
    static void lingeringClose(int fd, bool tls)
    {
        if (tls)
            return;
        ::shutdown(fd, SHUT_WR);
        auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        char buf[16384];
        while (std::chrono::steady_clock::now() < fim) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 500) <= 0)
                return;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
        }
    }

    static bool wantsKeepAlive(const HttpRequest& req)
    {
        const std::string* c = req.header("Connection");
        if (req.version == "HTTP/1.0")
            return c && containsToken(*c, "keep-alive");
        return !(c && containsToken(*c, "close"));
    }

    // The request line and headers. False when the peer closed or went
    // silent before the head was whole.
    bool readHead(Stream& s, HttpRequest& req)
    {
        const int rt = waitMs(opt.readTimeoutSeconds);
        HeadReader head(opt.maxRequestLine, opt.maxHeaderBytes);
        for (;;) {
            const size_t took = head.feed(s.pending(), req);
            if (head.done()) {
                s.consume(took);
                return true;
            }
            if (!s.fill(rt))
                return false;
        }
    }

    // The body as the headers frame it.
    bool readBody(Stream& s, HttpRequest& req)
    {
        const int rt = waitMs(opt.readTimeoutSeconds);
        BodyReader body(req, opt.maxBodyBytes, opt.maxHeaderBytes);
        if (body.done())
            return true;
        const std::string* expect = req.header("Expect");
        if (expect && iequalsAscii(trimBlanks(*expect), "100-continue") && req.version == "HTTP/1.1" &&
            s.pending().empty() && !s.writeAll("HTTP/1.1 100 Continue\r\n\r\n"))
            return false;
        // An announced body is held at its size once it is really coming.
        req.body.reserve(std::min<size_t>(body.announced(), kLargeBytes));
        while (!body.done()) {
            const std::string_view in = s.pending();
            if (in.empty()) {
                if (!s.fill(rt))
                    return false;
                continue;
            }
            if (body.announced() > req.body.capacity() && in.size() > req.body.capacity() - req.body.size())
                req.body.reserve(body.announced());
            s.consume(body.feed(in, req.body));
        }
        return true;
    }

    bool writeResponse(Stream& s, const std::string& method, const HttpResponse& res, bool keep)
    {
        std::string head = responseHead(res, keep, BodyFraming::Length);
        if (!answerHasBody(res) || method == "HEAD")
            return s.writeAll(head);
        if (res.body.size() < 64 * 1024) {
            head += res.body;
            return s.writeAll(head);
        }
        return s.writeAll(head) && s.writeAll(res.body);
    }
};

HttpListener::HttpListener(ListenerOptions options, Handler handler, HeadCheck headCheck)
    : d_(std::make_unique<Impl>())
{
    d_->opt = std::move(options);
    d_->handler = std::move(handler);
    d_->headCheck = std::move(headCheck);
    if (d_->opt.poolThreads < 1)
        d_->opt.poolThreads = 1;
    if (d_->opt.maxConnections < 1)
        d_->opt.maxConnections = 1;
}

HttpListener::~HttpListener()
{
    stop();
}

int HttpListener::start()
{
    if (d_->isRunning)
        return d_->boundPort;
    ::signal(SIGPIPE, SIG_IGN);

    if (!d_->opt.tlsCertificate.empty() || !d_->opt.tlsKey.empty()) {
        if (!d_->ctx) {
            SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
            if (!ctx)
                throw std::runtime_error("TLS: não foi possível criar o contexto");
            SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
            if (SSL_CTX_use_certificate_chain_file(ctx, d_->opt.tlsCertificate.c_str()) != 1 ||
                SSL_CTX_use_PrivateKey_file(ctx, d_->opt.tlsKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
                SSL_CTX_check_private_key(ctx) != 1) {
                SSL_CTX_free(ctx);
                ERR_clear_error();
                throw std::runtime_error("TLS: certificado ou chave inválidos (" + d_->opt.tlsCertificate + ")");
            }
            d_->ctx = ctx;
        }
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    std::string portText = std::to_string(d_->opt.port);
    const char* host = d_->opt.host.empty() ? nullptr : d_->opt.host.c_str();
    if (int rc = ::getaddrinfo(host, portText.c_str(), &hints, &res); rc != 0)
        throw std::runtime_error(std::string("Endereço inválido: ") + ::gai_strerror(rc));
    int fd = -1;
    std::string lastError;
    for (addrinfo* ai = res; ai; ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd, 512) == 0)
            break;
        lastError = std::strerror(errno);
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(res);
    if (fd < 0)
        throw std::runtime_error("Não foi possível abrir a porta " + portText + ": " + lastError);

    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    d_->boundPort = sa.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&sa)->sin6_port)
                                             : ntohs(reinterpret_cast<sockaddr_in*>(&sa)->sin_port);
    if (::pipe2(d_->wake, O_CLOEXEC) != 0) {
        ::close(fd);
        throw std::runtime_error("pipe2 falhou");
    }
    d_->listenFd = fd;
    {
        std::lock_guard lk(d_->m);
        d_->stopping = false;
        d_->stoppingFlag = false;
    }
    d_->isRunning = true;
    d_->acceptThread = std::thread([this] { d_->acceptLoop(); });
    return d_->boundPort;
}

void HttpListener::stop()
{
    if (!d_->isRunning)
        return;
    {
        std::lock_guard lk(d_->m);
        d_->stopping = true;
        d_->stoppingFlag = true;
    }
    {
        std::lock_guard lk(d_->largeMutex);   // callers waiting for the budget give up
    }
    d_->largeCv.notify_all();
    char c = 1;
    (void)!::write(d_->wake[1], &c, 1);
    if (d_->acceptThread.joinable())
        d_->acceptThread.join();
    ::close(d_->listenFd);
    d_->listenFd = -1;
    std::map<std::thread::id, std::thread> all;
    {
        std::lock_guard lk(d_->m);
        for (const auto& [fd, c] : d_->conns)
            ::shutdown(fd, SHUT_RDWR);
        d_->cv.notify_all();
    }
    for (;;) {
        {
            std::lock_guard lk(d_->m);
            for (auto& [id, t] : d_->threads)
                all.emplace(id, std::move(t));
            d_->threads.clear();
            d_->finished.clear();
        }
        if (all.empty())
            break;
        for (auto& [id, t] : all)
            if (t.joinable())
                t.join();
        all.clear();
    }
    {
        std::lock_guard lk(d_->m);
        for (int fd : d_->pending)
            ::close(fd);
        d_->pending.clear();
        d_->conns.clear();
        d_->perAddress.clear();
        d_->evictedCount = 0;
        d_->liveThreads = 0;
        d_->idle = 0;
    }
    ::close(d_->wake[0]);
    ::close(d_->wake[1]);
    d_->wake[0] = d_->wake[1] = -1;
    d_->isRunning = false;
}

bool HttpListener::running() const { return d_->isRunning; }
int HttpListener::port() const { return d_->boundPort; }

int HttpListener::openConnections() const
{
    std::lock_guard lk(d_->m);
    return static_cast<int>(d_->conns.size()) - d_->evictedCount;
}

int HttpListener::threadCount() const
{
    std::lock_guard lk(d_->m);
    return d_->liveThreads;
}

} // namespace platform::rest
