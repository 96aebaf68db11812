#include "platform/rest/HttpListener.h"

#include "platform/rest/Envelope.h"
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
#include <sys/epoll.h>
#include <sys/eventfd.h>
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
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace platform::rest {

namespace {

// Why a port could not be opened, in the words shown to the operator.
std::string TextoErroPorta(int erro)
{
    switch (erro) {
    case EADDRINUSE:
        return "a porta já está em uso por outro programa (escolha outra porta ou encerre o programa que a usa)";
    case EACCES:
        return "sem permissão para usar esta porta (portas abaixo de 1024 exigem privilégio)";
    case EADDRNOTAVAIL:
        return "o endereço não pertence a esta máquina";
    default:
        return std::strerror(erro);
    }
}

using ParseFailure = HttpParseError;

// The answer to a request refused before its handler runs: a body refused
// for its size is told in words, a JSON text as the server's other refusals
// are; the other refusals carry their reason phrase.
void answerRefusal(HttpResponse& res, int status)
{
    res.status = status;
    if (status == 413) {
        res.contentType = "application/json";
        res.body = jsonString(kTextoCorpoGrande);
        return;
    }
    res.contentType = "text/plain";
    res.body = HttpListener::reasonPhrase(status);
}

// Waits up to `timeoutMs` (negative: for ever) for `events` on `fd`.
int waitFd(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// One connection's byte stream, plain or TLS, over a socket that never
// blocks, with a read buffer. `readSome` takes what has arrived without
// waiting (the event loop reads request heads so); `fill` and `writeAll`
// wait for the socket within their time (bodies and answers are read and
// written by the worker serving the request). While a request head is being
// read the buffered bytes are charged to the listener's head budget (see
// chargeHead).
class Stream {
public:
    // Asks for `more` bytes of the head budget (false: refused) or gives
    // `less` back.
    using Charge = std::function<bool(size_t more)>;
    using Refund = std::function<void(size_t less)>;

    Stream(int fd, SSL* ssl, int writeTimeoutMs, Charge charge, Refund refund)
        : fd_(fd), ssl_(ssl), writeTimeoutMs_(writeTimeoutMs), charge_(std::move(charge)), refund_(std::move(refund))
    {
    }
    ~Stream()
    {
        endHead();
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    static constexpr size_t kFreeHeadBytes = 64u << 10;

    // From now until endHead(): a head is read.
    void beginHead() { inHead_ = true; }
    // The head is in: its budget is given back and the buffer drops what was read.
    void endHead()
    {
        inHead_ = false;
        if (charged_ && refund_)
            refund_(charged_);
        charged_ = 0;
        compact(true);
    }

    enum class Got { Data, Again, Closed };

    // True when the last read took everything that had arrived: input from
    // now on is announced by an event.
    bool drained() const { return drained_; }

    // One read of what has arrived, without waiting. Throws
    // ParseFailure{503} when a head would go beyond the budget.
    // `mayWait`: a TLS record that needs to write first may wait for the
    // socket (a worker); an event loop answers Again and is woken by the
    // socket's writability instead.
    Got readSome(bool mayWait = true)
    {
        compact(false);
        char tmp[16384];
        ssize_t n;
        drained_ = false;
        if (ssl_) {
            ERR_clear_error();
            n = SSL_read(ssl_, tmp, sizeof tmp);
            if (n <= 0) {
                const int e = SSL_get_error(ssl_, static_cast<int>(n));
                if (e == SSL_ERROR_WANT_READ) {
                    drained_ = true;
                    return Got::Again;
                }
                if (e == SSL_ERROR_WANT_WRITE) {
                    if (!mayWait) {
                        drained_ = true;
                        return Got::Again;
                    }
                    return waitFd(fd_, POLLOUT, writeTimeoutMs_) > 0 ? Got::Again : Got::Closed;
                }
                ERR_clear_error();
                return Got::Closed;
            }
        } else {
            do {
                n = ::recv(fd_, tmp, sizeof tmp, 0);
            } while (n < 0 && errno == EINTR);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                drained_ = true;
                return Got::Again;
            }
            if (n <= 0)
                return Got::Closed;
            // A short read took what the socket held (TLS records say nothing of it).
            drained_ = static_cast<size_t>(n) < sizeof tmp;
        }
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
        return Got::Data;
    }

    // Reads more bytes into the buffer, waiting up to `timeoutMs` for them;
    // false on close, error or time-out.
    bool fill(int timeoutMs)
    {
        for (;;) {
            if (!moreBuffered() && waitFd(fd_, POLLIN, timeoutMs) <= 0)
                return false;
            switch (readSome()) {
            case Got::Data: return true;
            case Got::Closed: return false;
            case Got::Again: break;   // a TLS record not whole yet
            }
        }
    }

    // Bytes the TLS layer has already decrypted (no event announces them).
    bool moreBuffered() const { return ssl_ && SSL_pending(ssl_) > 0; }

    // The bytes buffered and not taken yet.
    std::string_view pending() const { return std::string_view(buf_).substr(start_); }
    void consume(size_t n) { start_ += std::min(n, buf_.size() - start_); }

    // Writes everything, waiting for the socket as long as the peer keeps
    // taking bytes within the write time.
    bool writeAll(std::string_view data)
    {
        while (!data.empty()) {
            ssize_t n;
            if (ssl_) {
                ERR_clear_error();
                n = SSL_write(ssl_, data.data(), static_cast<int>(std::min<size_t>(data.size(), 1 << 20)));
                if (n <= 0) {
                    const int e = SSL_get_error(ssl_, static_cast<int>(n));
                    if ((e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ) &&
                        waitFd(fd_, e == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, writeTimeoutMs_) > 0)
                        continue;
                    ERR_clear_error();
                    return false;
                }
            } else {
                n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    if (waitFd(fd_, POLLOUT, writeTimeoutMs_) > 0)
                        continue;
                    return false;
                }
                if (n <= 0)
                    return false;
            }
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    enum class Wrote { All, Again, Closed };

    // Writes what the socket takes now, without waiting; `done` counts the
    // bytes of `data` written so far (a TLS write retried after Again must
    // be given the same bytes again).
    Wrote tryWrite(std::string_view data, size_t& done)
    {
        while (done < data.size()) {
            const std::string_view rest = data.substr(done);
            ssize_t n;
            if (ssl_) {
                ERR_clear_error();
                n = SSL_write(ssl_, rest.data(), static_cast<int>(std::min<size_t>(rest.size(), 1 << 20)));
                if (n <= 0) {
                    const int e = SSL_get_error(ssl_, static_cast<int>(n));
                    if (e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ)
                        return Wrote::Again;
                    ERR_clear_error();
                    return Wrote::Closed;
                }
            } else {
                n = ::send(fd_, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return Wrote::Again;
                if (n <= 0)
                    return Wrote::Closed;
            }
            done += static_cast<size_t>(n);
        }
        return Wrote::All;
    }

    // Reads and drops what has arrived (a refused request's body): Again
    // once the socket is empty, Closed at its end, Data when more than
    // `limit` bytes were dropped in all.
    Got discard(size_t& dropped, size_t limit)
    {
        buf_.clear();
        start_ = 0;
        char tmp[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, tmp, sizeof tmp, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return Got::Again;
            if (n <= 0)
                return Got::Closed;
            dropped += static_cast<size_t>(n);
            if (dropped > limit)
                return Got::Data;
        }
    }

    // Gives the buffer's memory back (a connection about to wait idle after
    // a large request).
    void release()
    {
        if (start_ >= buf_.size()) {
            std::string().swap(buf_);
            start_ = 0;
        } else if (buf_.capacity() > (256u << 10)) {
            buf_.erase(0, start_);
            start_ = 0;
            buf_.shrink_to_fit();
        }
    }

private:
    // Drops the bytes already read: at once when `all`, else when they are
    // at least half the buffer. A buffer grown by a large head is let go.
    void compact(bool all)
    {
        if (start_ > 0 && (all || start_ * 2 >= buf_.size())) {
            buf_.erase(0, start_);
            start_ = 0;
        }
        if (all && buf_.capacity() > (256u << 10) && buf_.size() < (64u << 10))
            buf_.shrink_to_fit();
    }

    int fd_;
    SSL* ssl_;
    int writeTimeoutMs_;
    std::string buf_;
    size_t start_ = 0;
    bool inHead_ = false;
    bool drained_ = false;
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
    // What a refused request may still send (and is read and dropped) before
    // its connection is closed, and for how long.
    static constexpr std::size_t kLingerBytes = 32u << 20;
    static constexpr auto kLingerTime = std::chrono::seconds(2);
    // A worker busy with one call this long counts as stuck (a call waiting
    // on a lock, an import, a slow peer): while calls are queued, a new
    // worker takes its place.
    static constexpr auto kStall = std::chrono::milliseconds(50);

    // What the listener knows of one open connection for the bookkeeping of
    // places and time limits (read by the accepting loop and the clock
    // under the listener's lock, changed by the thread that serves it).
    struct ConnState {
        std::atomic<int64_t> since{0};          // accepted, or last answer sent (steady clock, ns)
        std::atomic<bool> authenticated{false}; // a request passed the head check with the REST account
        std::atomic<bool> busy{false};          // a request is being served
        std::atomic<bool> evicted{false};       // displaced by a newcomer: it is closed
        // No longer counted against the places: displaced, or its peer has
        // gone while a worker still holds it.
        std::atomic<bool> released{false};
        std::atomic<bool> owned{false};         // a thread holds it (it is not waiting for input)
        std::atomic<int64_t> deadline{0};       // while it waits for input: when it is cut (0: never)
        std::atomic<bool> cut{false};           // its time ran out: shut down once
    };

    // What a turn of serving a connection ends in.
    enum class Turn {
        Wait,       // it waits for more input (in its event loop)
        Close,      // it is done
        HandedOff,  // a worker holds it now
        Next,       // (one request) the next request may be read
    };

    // One open connection. It belongs to one event loop, which reads its
    // heads; a request that needs more than the loop may do (its body, the
    // database, anything that waits) goes with its connection to a worker,
    // which serves it and whatever else has come before letting the
    // connection wait in its loop again. An event (one per arrival of
    // input: edge triggered, the socket is registered once) goes to the
    // loop; when a worker holds the connection the loop leaves word that
    // more came, and the worker serves again before letting it go. Only
    // its holder closes it. A closed connection's record stays (an event
    // may still be on its way) and serves a later connection.
    struct Conn {
        // 0: waiting, nobody holds it; 1: held (or closed); 2: held, and more came.
        std::atomic<int> run{0};
        int fd = -1;
        std::string address;
        ConnState st;
        SSL* ssl = nullptr;
        bool handshaken = true;
        std::unique_ptr<Stream> stream;
        std::optional<HeadReader> head;   // the head being read
        HttpRequest req;
        Clock::time_point waitStart;      // accepted, or last answer sent
        std::optional<Clock::time_point> headStart;   // first byte of the head being read
        // Handed to a worker: the request whose head was checked by the loop …
        std::optional<HttpRequest> pending;
        HeadAccess pendingAccess = HeadAccess::Authenticated;
        // … or the rest of an answer the loop could not write at once, and
        // what comes after it.
        std::string unsent;
        size_t unsentDone = 0;
        Turn afterUnsent = Turn::Next;
        bool lingerAfterUnsent = false;
        // A refused request's connection: what still arrives is dropped
        // until its peer closes, kLingerBytes have come or lingerUntil.
        bool lingering = false;
        size_t lingered = 0;
        Clock::time_point lingerUntil;
    };
    static int64_t ticks(Clock::time_point t) { return t.time_since_epoch().count(); }

    // One event loop: its own epoll set, in which its connections and the
    // shared listening socket and stop signal are registered.
    struct Loop {
        int epollFd = -1;
        std::thread thread;
    };

    ListenerOptions opt;
    Handler handler;
    HeadCheck headCheck;
    SSL_CTX* ctx = nullptr;

    int listenFd = -1;
    int wakeFd = -1;
    int boundPort = 0;
    std::atomic<bool> isRunning{false};
    // Tags of the listening socket and the stop signal in the event sets.
    char listenTag = 0, wakeTag = 0;
    std::vector<std::unique_ptr<Loop>> loops;
    std::atomic<unsigned> nextLoop{0};

    std::mutex m;
    std::unordered_map<int, Conn*> conns;    // every open connection, by socket
    std::vector<std::unique_ptr<Conn>> records;   // every record made (open or free)
    std::vector<Conn*> freeRecords;
    // Per address, the places held by connections that have not
    // authenticated (what a slow-head attack holds). An authenticated
    // connection counts only against the total.
    std::map<std::string, int> perAddress;
    int releasedCount = 0;
    bool stopping = false;
    std::atomic<bool> stoppingFlag{false};   // stopping, read without the lock
    // The clock: cuts connections whose time ran out, joins workers that
    // left, and adds workers when queued calls stall.
    std::thread clockThread;
    std::condition_variable clockCv;

    // The workers and their queue of connections handed over by the loops.
    std::mutex workMutex;
    std::condition_variable workCv;
    std::deque<std::pair<Conn*, Clock::time_point>> work;
    int idleWorkers = 0;
    int startingWorkers = 0;   // started, not yet looking for work
    int liveWorkers = 0;
    // When each worker took the call it serves (0: none), so the clock can
    // tell the stuck ones.
    std::list<std::atomic<int64_t>> busySince;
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

    // What a request of `size` bytes is charged: what the application says
    // (largeRequestCharge), else size times the weight; never more than the
    // whole budget (written so that nothing can wrap).
    std::size_t largeCost(const HttpRequest& req, std::size_t size) const
    {
        const std::size_t budget = std::max<std::size_t>(opt.largeRequestBudgetBytes, 1);
        if (opt.largeRequestCharge)
            if (const std::size_t charge = opt.largeRequestCharge(req, size); charge > 0)
                return std::min(charge, budget);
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

    int maxThreads() const { return std::max(opt.poolThreads, opt.maxConnections) + 1; }

    int loopsWanted() const
    {
        if (opt.eventLoops > 0)
            return std::min(opt.eventLoops, 256);
        const unsigned cores = std::thread::hardware_concurrency();
        return static_cast<int>(std::clamp(cores, 1u, 64u));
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

    // The connection no longer holds a place (its socket stays open until
    // the thread that holds it, if any, closes it).
    void releaseLocked(Conn& c)
    {
        if (c.st.released.exchange(true))
            return;
        ++releasedCount;
        if (!c.st.authenticated)
            leaveAddressLocked(c.address);
    }

    int placesTakenLocked() const { return static_cast<int>(conns.size()) - releasedCount; }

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
        Conn* victim = nullptr;
        int64_t oldest = std::numeric_limits<int64_t>::max();
        for (const auto& [fd, c] : conns) {
            const ConnState& st = c->st;
            const int64_t since = st.since;
            if (st.released || st.authenticated || st.busy || since > limit)
                continue;
            if (address && c->address != *address)
                continue;
            if (since < oldest) {
                oldest = since;
                victim = c;
            }
        }
        if (!victim)
            return false;
        victim->st.evicted = true;
        releaseLocked(*victim);
        ::shutdown(victim->fd, SHUT_RDWR);   // whoever holds it next closes it
        return true;
    }

    // Gives back at once the places of connections whose peer has gone,
    // also those a worker still holds in a call (it closes them when the
    // call ends): a client that hung up never keeps a newcomer out.
    void releaseGoneLocked()
    {
        std::vector<pollfd> ps;
        std::vector<Conn*> of;
        ps.reserve(conns.size());
        of.reserve(conns.size());
        for (const auto& [fd, c] : conns)
            if (!c->st.released) {
                ps.push_back({fd, POLLRDHUP, 0});
                of.push_back(c);
            }
        if (ps.empty() || ::poll(ps.data(), ps.size(), 0) <= 0)
            return;
        for (size_t i = 0; i < ps.size(); ++i)
            if (ps[i].revents & (POLLRDHUP | POLLHUP | POLLERR))
                releaseLocked(*of[i]);
    }

    // Registers the connection in one loop's event set, once (edge
    // triggered): its input, and its room for output (a TLS record or an
    // answer the loop could not write whole waits for it).
    void watch(Conn& c, Loop& loop)
    {
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        ev.data.ptr = &c;
        if (::epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, c.fd, &ev) != 0)
            ::shutdown(c.fd, SHUT_RDWR);
    }

    // Takes the connections waiting on the listening socket; each goes to
    // the next loop in turn.
    void acceptAll()
    {
        for (int n = 0; n < 64; ++n) {
            sockaddr_storage sa{};
            socklen_t len = sizeof sa;
            const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno == EMFILE || errno == ENFILE)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return;
            }
            admit(fd, addressText(sa), *loops[nextLoop++ % loops.size()]);
        }
    }

    void admit(int fd, std::string address, Loop& loop)
    {
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::unique_lock lk(m);
        if (stopping) {
            ::close(fd);
            return;
        }
        auto full = [&] {
            auto mine = perAddress.find(address);
            return std::pair{mine != perAddress.end() && mine->second >= addressCap(),
                             placesTakenLocked() >= opt.maxConnections};
        };
        auto [addressFull, allFull] = full();
        if (addressFull || allFull) {
            releaseGoneLocked();
            std::tie(addressFull, allFull) = full();
        }
        bool refuse = false;
        if (addressFull && !evictOneLocked(&address))
            refuse = true;
        else if (!addressFull && allFull && !evictOneLocked(nullptr))
            refuse = true;
        if (refuse) {
            lk.unlock();
            refuseConnection(fd);
            return;
        }
        Conn* c;
        if (!freeRecords.empty()) {
            c = freeRecords.back();
            freeRecords.pop_back();
        } else {
            records.push_back(std::make_unique<Conn>());
            c = records.back().get();
            c->run = 1;
        }
        c->fd = fd;
        c->address = std::move(address);
        c->st.authenticated = false;
        c->st.busy = false;
        c->st.evicted = false;
        c->st.released = false;
        c->st.owned = false;
        c->st.cut = false;
        c->ssl = nullptr;
        c->handshaken = true;
        c->head.reset();
        c->req = HttpRequest{};
        c->headStart.reset();
        c->pending.reset();
        c->unsent.clear();
        c->unsentDone = 0;
        c->lingering = false;
        c->lingered = 0;
        c->waitStart = Clock::now();
        c->st.since = ticks(c->waitStart);
        c->st.deadline = ticks(c->waitStart + headTime());
        if (ctx) {
            c->ssl = SSL_new(ctx);
            if (!c->ssl) {
                freeRecords.push_back(c);
                ::close(fd);
                return;
            }
            SSL_set_fd(c->ssl, fd);
            SSL_set_accept_state(c->ssl);
            c->handshaken = false;
        }
        const std::string* addr = &c->address;
        c->stream = std::make_unique<Stream>(
            fd, c->ssl, waitMs(opt.readTimeoutSeconds), [this, addr](size_t more) { return chargeHead(*addr, more); },
            [this, addr](size_t less) { refundHead(*addr, less); });
        ++perAddress[c->address];
        conns.emplace(fd, c);
        c->run = 0;   // ready: the first event may take it
        watch(*c, loop);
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

    // Closes a connection the calling thread holds; its record stays held
    // until a new connection takes it.
    void closeConn(Conn& c)
    {
        std::lock_guard lk(m);
        if (conns.erase(c.fd) == 0)
            return;
        if (c.st.released)
            --releasedCount;
        else if (!c.st.authenticated)
            leaveAddressLocked(c.address);
        c.stream.reset();   // TLS close and the head budget
        c.head.reset();
        c.req = HttpRequest{};
        c.pending.reset();
        std::string().swap(c.unsent);
        ::close(c.fd);      // under the lock: nobody else may shut a reused number
        c.fd = -1;
        freeRecords.push_back(&c);
    }

    // ---- the event loops ----

    void loopRun(Loop& loop)
    {
        epoll_event evs[64];
        for (;;) {
            const int n = ::epoll_wait(loop.epollFd, evs, 64, -1);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            for (int i = 0; i < n; ++i) {
                void* tag = evs[i].data.ptr;
                if (tag == &wakeTag || stoppingFlag)
                    return;
                if (tag == &listenTag) {
                    acceptAll();
                    continue;
                }
                Conn& c = *static_cast<Conn*>(tag);
                int state = 0;
                if (!c.run.compare_exchange_strong(state, 1)) {
                    // Another thread holds it: it serves this input too.
                    if (state == 1)
                        c.run.compare_exchange_strong(state, 2);
                    continue;
                }
                drive(c, true);
            }
        }
    }

    // Serves a connection the calling thread holds until it waits for
    // input, is closed or goes to a worker.
    void drive(Conn& c, bool inLoop)
    {
        for (;;) {
            c.st.owned = true;
            Turn t = Turn::Close;
            try {
                t = serveReady(c, inLoop);
            } catch (...) {
                t = Turn::Close;
            }
            if (t == Turn::HandedOff)
                return;
            if (t != Turn::Wait || stoppingFlag) {
                closeConn(c);
                return;
            }
            c.st.deadline = deadlineOf(c);
            c.st.owned = false;
            int held = 1;
            if (c.run.compare_exchange_strong(held, 0))
                return;
            c.run = 1;   // more came while it was held: served now
        }
    }

    // ---- the workers ----

    // Gives a held connection to a worker: one that waits takes it, else a
    // new one is started while fewer than the kept number run; beyond that
    // the clock adds one when the call has waited kStall.
    void handOff(Conn& c)
    {
        std::unique_lock lk(workMutex);
        work.emplace_back(&c, Clock::now());
        if (idleWorkers + startingWorkers >= static_cast<int>(work.size())) {
            lk.unlock();
            workCv.notify_one();
            return;
        }
        if (liveWorkers < opt.poolThreads)
            startWorkerLocked();
        lk.unlock();
        workCv.notify_one();
    }

    void startWorkerLocked()
    {
        if (stoppingFlag || liveWorkers >= maxThreads())
            return;
        ++liveWorkers;
        ++startingWorkers;
        std::thread t([this] { workerRun(); });
        auto id = t.get_id();
        threads.emplace(id, std::move(t));
    }

    void workerRun()
    {
        std::unique_lock lk(workMutex);
        --startingWorkers;
        busySince.emplace_back(0);
        const auto mine = std::prev(busySince.end());
        for (;;) {
            if (stoppingFlag)
                break;
            if (work.empty()) {
                ++idleWorkers;
                const bool woke = workCv.wait_for(lk, std::chrono::seconds(5), [this] {
                    return stoppingFlag || !work.empty();
                });
                --idleWorkers;
                if (!woke && liveWorkers > opt.poolThreads)
                    break;   // idle past its time, beyond the kept number
                continue;
            }
            Conn* c = work.front().first;
            work.pop_front();
            mine->store(ticks(Clock::now()));
            lk.unlock();
            drive(*c, false);
            mine->store(0);
            lk.lock();
        }
        busySince.erase(mine);
        --liveWorkers;
        finished.push_back(std::this_thread::get_id());
    }

    // While calls are queued, workers stuck on one call past kStall are
    // replaced, so as many as the kept number make progress.
    void growForStalls()
    {
        std::lock_guard lk(workMutex);
        if (work.empty())
            return;
        const int64_t old = ticks(Clock::now() - kStall);
        int stuck = 0;
        for (const auto& since : busySince) {
            const int64_t t = since.load();
            if (t != 0 && t <= old)
                ++stuck;
        }
        const int wanted = std::min(static_cast<int>(work.size()), opt.poolThreads);
        for (int moving = liveWorkers - stuck; moving < wanted; ++moving)
            startWorkerLocked();
    }

    // Every 50 milliseconds: adds workers for stalled calls; every 200 cuts
    // the connections whose time ran out while they waited for input (a
    // head not whole within the head time, a keep-alive connection idle past
    // its time, a refused request's linger), and joins the workers that left.
    void clockLoop()
    {
        std::unique_lock lk(m);
        int tick = 0;
        while (!stopping) {
            clockCv.wait_for(lk, std::chrono::milliseconds(50));
            if (stopping)
                break;
            lk.unlock();
            growForStalls();
            lk.lock();
            if (++tick % 4 != 0)
                continue;
            const int64_t now = ticks(Clock::now());
            for (const auto& [fd, c] : conns) {
                ConnState& st = c->st;
                const int64_t d = st.deadline;
                if (!st.owned && d != 0 && now >= d && !st.cut.exchange(true))
                    ::shutdown(fd, SHUT_RDWR);   // its holder sees the end and closes it
            }
            std::vector<std::thread> toJoin;
            {
                std::lock_guard wl(workMutex);
                reapLocked(toJoin);
            }
            lk.unlock();
            for (auto& t : toJoin)
                t.join();
            lk.lock();
        }
    }

    int waitMs(int seconds) const { return seconds <= 0 ? -1 : seconds * 1000; }
    std::chrono::seconds headTime() const { return std::chrono::seconds(opt.headTimeoutSeconds > 0 ? opt.headTimeoutSeconds : 15); }

    // When a connection waiting for input is cut: a connection that has not
    // authenticated (or is still in its TLS handshake) must send its whole
    // head within the head time from its accept or last answer; an
    // authenticated one may idle for the keep-alive time, and once its next
    // head has begun has the head time for it. A refused request's
    // connection lingers a short while.
    int64_t deadlineOf(const Conn& c) const
    {
        if (c.lingering)
            return ticks(c.lingerUntil);
        if (!c.handshaken || !c.st.authenticated)
            return ticks(c.waitStart + headTime());
        if (c.headStart)
            return ticks(*c.headStart + headTime());
        return opt.keepAliveSeconds > 0 ? ticks(c.waitStart + std::chrono::seconds(opt.keepAliveSeconds)) : 0;
    }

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
                if (!st.released)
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

    // After refusing a request whose body may still be arriving: stop
    // sending, then read and drop what the client still sends for a short
    // while, so the refusal is read by the client instead of lost to a reset.
    // The connection waits in its loop meanwhile (no thread is held).
    Turn linger(Conn& c)
    {
        if (c.ssl)
            return Turn::Close;
        ::shutdown(c.fd, SHUT_WR);
        c.lingering = true;
        c.lingered = 0;
        c.lingerUntil = Clock::now() + kLingerTime;
        c.stream->release();
        return drain(c);
    }

    Turn drain(Conn& c)
    {
        if (Clock::now() >= c.lingerUntil)
            return Turn::Close;
        return c.stream->discard(c.lingered, kLingerBytes) == Stream::Got::Again ? Turn::Wait : Turn::Close;
    }

    // Serves what has arrived on a connection the calling thread holds: the
    // TLS handshake, the head being read, and every request whose head is
    // in. In an event loop (`inLoop`) nothing waits: a request that needs
    // more goes to a worker with its connection. A worker serves it, then
    // goes on with what else has come.
    Turn serveReady(Conn& c, bool inLoop)
    {
        if (c.lingering)
            return drain(c);
        while (!c.handshaken) {
            ERR_clear_error();
            const int r = SSL_accept(c.ssl);
            if (r == 1) {
                c.handshaken = true;
                break;
            }
            const int e = SSL_get_error(c.ssl, r);
            if (e == SSL_ERROR_WANT_READ)
                return Turn::Wait;   // all that came is read: the rest comes with an event
            if (e == SSL_ERROR_WANT_WRITE && inLoop)
                return Turn::Wait;   // room to write comes with an event
            if (e != SSL_ERROR_WANT_WRITE || waitFd(c.fd, POLLOUT, waitMs(opt.readTimeoutSeconds)) <= 0) {
                ERR_clear_error();
                return Turn::Close;
            }
        }
        Stream& s = *c.stream;
        if (!c.unsent.empty()) {
            // The rest of an answer the loop could not write at once.
            Turn after = c.afterUnsent;
            if (inLoop) {
                const Stream::Wrote w = s.tryWrite(c.unsent, c.unsentDone);
                if (w == Stream::Wrote::Again)
                    return Turn::Wait;
                if (w == Stream::Wrote::Closed)
                    return Turn::Close;
            } else if (!s.writeAll(std::string_view(c.unsent).substr(c.unsentDone))) {
                return Turn::Close;
            }
            std::string().swap(c.unsent);
            c.unsentDone = 0;
            if (c.lingerAfterUnsent)
                return linger(c);
            if (after != Turn::Next)
                return after;
            if (!mark(c.st, c.address, false, false))
                return Turn::Close;
            c.waitStart = Clock::now();
        }
        if (c.pending) {
            // A request whose head the loop checked, served here.
            HttpRequest req = std::move(*c.pending);
            c.pending.reset();
            const Turn t = serveRequest(c, req, 0, inLoop, true);
            if (t != Turn::Next)
                return t;
            c.waitStart = Clock::now();
        }
        for (;;) {
            if (stoppingFlag)
                return Turn::Close;
            if (!c.head) {
                c.head.emplace(opt.maxRequestLine, opt.maxHeaderBytes);
                c.req = HttpRequest{};
                c.req.remoteAddress = c.address;
                s.beginHead();
            }
            int failure = 0;
            try {
                for (;;) {
                    const size_t took = c.head->feed(s.pending(), c.req);
                    if (c.head->done()) {
                        s.consume(took);
                        break;
                    }
                    if (!s.pending().empty() && !c.headStart)
                        c.headStart = Clock::now();
                    const Stream::Got got = s.readSome(!inLoop);
                    if (got == Stream::Got::Closed)
                        return Turn::Close;
                    if (got == Stream::Got::Again && !s.moreBuffered())
                        return Turn::Wait;   // the rest of the head comes with a later event
                }
            } catch (const ParseFailure& f) {
                failure = f.status;
            }
            s.endHead();
            c.head.reset();
            c.headStart.reset();
            HttpRequest req = std::move(c.req);
            c.req = HttpRequest{};
            const Turn t = serveRequest(c, req, failure, inLoop, false);
            if (t != Turn::Next)
                return t;
            c.waitStart = Clock::now();
            // A request sent right behind the last one (pipelined) is served
            // now: no event will announce bytes already buffered or not
            // read yet.
            if (s.pending().empty() && !s.moreBuffered() && s.drained())
                return Turn::Wait;
        }
    }

    // One request whose head is in (or was refused with `failure`): the
    // head check, the body, the handler and the answer. `resumed`: the head
    // check was made by the loop, which handed the request over. In a loop
    // only what needs no waiting is served there (a refusal, the public
    // page, a quick call without a body); the rest is handed to a worker.
    Turn serveRequest(Conn& c, HttpRequest& req, int failure, bool inLoop, bool resumed)
    {
        Stream& s = *c.stream;
        const std::string& address = c.address;
        HttpResponse res;
        std::optional<Admission> admission;   // declared before the answer: held until it has gone
        std::optional<StreamSink> sink;
        bool keep = false;
        bool bodyLeft = false;   // the body was not read: the connection cannot go on
        if (failure) {
            answerRefusal(res, failure);
        } else {
            HeadAccess access = HeadAccess::Authenticated;
            if (resumed) {
                access = c.pendingAccess;
            } else {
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
                const bool authenticated = access == HeadAccess::Authenticated || access == HeadAccess::Quick;
                req.accountAccepted = headCheck && authenticated;
                if (!mark(c.st, address, true, authenticated))
                    return Turn::Close;
                if (authenticated && inLoop) {
                    bool quick = false;
                    if (access == HeadAccess::Quick) {
                        try {
                            quick = BodyReader(req, opt.maxBodyBytes, opt.maxHeaderBytes).done();
                        } catch (const ParseFailure&) {
                            quick = false;   // the worker answers the refusal
                        }
                    }
                    if (!quick) {
                        c.pending.emplace(std::move(req));
                        c.pendingAccess = access;
                        handOff(c);
                        return Turn::HandedOff;
                    }
                }
            }
            if (access == HeadAccess::Refused) {
                bodyLeft = true;
            } else {
                bool bodyRead = false;
                bool noRoom = false;
                try {
                    if (access == HeadAccess::Authenticated || access == HeadAccess::Quick) {
                        if (const std::size_t size = requestSize(req); size >= opt.largeRequestBytes) {
                            const std::size_t cost = largeCost(req, size);
                            if (!admitLarge(cost)) {
                                if (stoppingFlag)
                                    return Turn::Close;
                                noRoom = true;
                                throw ParseFailure{503};
                            }
                            admission.emplace(*this, cost);
                        }
                        if (!readBody(s, req))
                            return Turn::Close;
                        bodyRead = true;
                    } else {
                        // A framing that is refused is refused here too.
                        BodyReader framing(req, opt.maxBodyBytes, opt.maxHeaderBytes);
                        bodyLeft = !framing.done();
                    }
                } catch (const ParseFailure& f) {
                    failure = f.status;
                    answerRefusal(res, failure);
                    if (noRoom) {   // no room in the memory budget
                        res.contentType = "application/json";
                        res.body = "\"" + std::string(kTextoServidorOcupado) + "\"";
                    }
                }
                if (!failure) {
                    keep = (bodyRead || !bodyLeft) && wantsKeepAlive(req);
                    // A loop writes nothing while the handler runs: what a
                    // quick call writes gathers in its body.
                    if (!inLoop) {
                        sink.emplace(s, req.method == "HEAD", req.version == "HTTP/1.0", keep);
                        res.sink = &*sink;
                    }
                    try {
                        handler(req, res);
                    } catch (...) {
                        if (res.committed())
                            return Turn::Close;   // cut short: no closing chunk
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
        const bool large = req.body.capacity() + req.path.size() >= kLargeBytes ||
                           res.body.capacity() >= kLargeBytes || res.committed() || admission;
        req = HttpRequest{};   // the request's memory goes before the answer is written
        const bool linger = failure || bodyLeft;
        if (inLoop) {
            std::string out = responseHead(res, keep, BodyFraming::Length);
            if (answerHasBody(res) && method != "HEAD")
                out += res.body;
            res = HttpResponse{};
            size_t done = 0;
            const Stream::Wrote w = s.tryWrite(out, done);
            if (w == Stream::Wrote::Closed)
                return Turn::Close;
            if (w == Stream::Wrote::Again) {
                // The peer is slow to take it: the rest waits for room in
                // the loop, then what comes after.
                c.unsent = std::move(out);
                c.unsentDone = done;
                c.lingerAfterUnsent = linger;
                c.afterUnsent = keep ? Turn::Next : Turn::Close;
                return Turn::Wait;
            }
        } else {
            const bool written = res.committed() ? sink->finish(res) : writeResponse(s, method, res, keep);
            res = HttpResponse{};  // the answer's memory goes as soon as it is sent
            admission.reset();
            if (large) {
                s.release();
                ::malloc_trim(0);  // a large list would otherwise stay in the process for good
            }
            if (!written)
                return Turn::Close;
        }
        if (linger)
            return this->linger(c);
        if (!keep)
            return Turn::Close;
        return mark(c.st, address, false, false) ? Turn::Next : Turn::Close;
    }

    static bool wantsKeepAlive(const HttpRequest& req)
    {
        const std::string* c = req.header("Connection");
        if (req.version == "HTTP/1.0")
            return c && containsToken(*c, "keep-alive");
        return !(c && containsToken(*c, "close"));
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
            // Sockets that never block: a write retried after a wait may come from another place.
            SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
            // Each part said apart: the certificate, the key, or a key of another certificate.
            const char* falha = nullptr;
            std::string arquivo;
            if (SSL_CTX_use_certificate_chain_file(ctx, d_->opt.tlsCertificate.c_str()) != 1)
                falha = "certificado TLS inválido (não é um certificado PEM)", arquivo = d_->opt.tlsCertificate;
            else if (SSL_CTX_use_PrivateKey_file(ctx, d_->opt.tlsKey.c_str(), SSL_FILETYPE_PEM) != 1)
                falha = "chave TLS inválida (não é uma chave PEM sem senha)", arquivo = d_->opt.tlsKey;
            else if (SSL_CTX_check_private_key(ctx) != 1)
                falha = "a chave TLS não é a do certificado", arquivo = d_->opt.tlsKey;
            if (falha) {
                SSL_CTX_free(ctx);
                ERR_clear_error();
                throw std::runtime_error(std::string("TLS: ") + falha + " (" + arquivo + ")");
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
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
        if (fd < 0)
            continue;
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd, 1024) == 0)
            break;
        lastError = TextoErroPorta(errno);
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
    d_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool ok = d_->wakeFd >= 0;
    const int nLoops = d_->loopsWanted();
    for (int i = 0; ok && i < nLoops; ++i) {
        auto loop = std::make_unique<Impl::Loop>();
        loop->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
        ok = loop->epollFd >= 0;
        if (ok) {
            // The stop signal stays ready once given: every loop sees it.
            epoll_event wake{};
            wake.events = EPOLLIN;
            wake.data.ptr = &d_->wakeTag;
            // Each arrival on the listening socket wakes one loop, which
            // takes what is waiting and hands it round the loops.
            epoll_event lev{};
            lev.events = EPOLLIN | EPOLLEXCLUSIVE;
            lev.data.ptr = &d_->listenTag;
            ok = ::epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, d_->wakeFd, &wake) == 0 &&
                 ::epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, fd, &lev) == 0;
        }
        d_->loops.push_back(std::move(loop));
    }
    if (!ok) {
        ::close(fd);
        for (auto& l : d_->loops)
            if (l->epollFd >= 0)
                ::close(l->epollFd);
        d_->loops.clear();
        if (d_->wakeFd >= 0)
            ::close(d_->wakeFd);
        d_->wakeFd = -1;
        throw std::runtime_error("epoll falhou");
    }
    d_->listenFd = fd;
    {
        std::lock_guard lk(d_->m);
        d_->stopping = false;
        d_->stoppingFlag = false;
    }
    {
        std::lock_guard lk(d_->workMutex);
        d_->liveWorkers = 0;
        d_->idleWorkers = 0;
        d_->startingWorkers = 0;
    }
    d_->isRunning = true;
    for (auto& l : d_->loops) {
        Impl::Loop* loop = l.get();
        loop->thread = std::thread([this, loop] { d_->loopRun(*loop); });
    }
    d_->clockThread = std::thread([this] { d_->clockLoop(); });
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
        for (const auto& [fd, c] : d_->conns)
            ::shutdown(fd, SHUT_RDWR);
    }
    d_->clockCv.notify_all();
    {
        std::lock_guard lk(d_->largeMutex);   // callers waiting for the budget give up
    }
    d_->largeCv.notify_all();
    {
        std::lock_guard lk(d_->workMutex);    // idle workers leave
    }
    d_->workCv.notify_all();
    const uint64_t one = 1;
    (void)!::write(d_->wakeFd, &one, sizeof one);
    if (d_->clockThread.joinable())
        d_->clockThread.join();
    for (auto& l : d_->loops)
        if (l->thread.joinable())
            l->thread.join();
    for (;;) {
        std::map<std::thread::id, std::thread> all;
        {
            std::lock_guard lk(d_->workMutex);
            all.swap(d_->threads);
            d_->finished.clear();
        }
        if (all.empty())
            break;
        for (auto& [id, t] : all)
            if (t.joinable())
                t.join();
    }
    {
        std::lock_guard lk(d_->workMutex);
        d_->work.clear();   // connections still queued are closed below
        d_->liveWorkers = 0;
    }
    {
        std::lock_guard lk(d_->m);
        for (auto& [fd, c] : d_->conns) {
            c->stream.reset();
            ::close(fd);
        }
        d_->conns.clear();
        d_->freeRecords.clear();
        d_->records.clear();
        d_->perAddress.clear();
        d_->releasedCount = 0;
    }
    ::close(d_->listenFd);
    for (auto& l : d_->loops)
        ::close(l->epollFd);
    d_->loops.clear();
    ::close(d_->wakeFd);
    d_->listenFd = d_->wakeFd = -1;
    d_->isRunning = false;
}

bool HttpListener::running() const { return d_->isRunning; }
int HttpListener::port() const { return d_->boundPort; }

int HttpListener::openConnections() const
{
    std::lock_guard lk(d_->m);
    return d_->placesTakenLocked();
}

int HttpListener::threadCount() const
{
    std::lock_guard lk(d_->workMutex);
    return d_->liveWorkers;
}

int HttpListener::loopCount() const
{
    return static_cast<int>(d_->loops.size());
}

} // namespace platform::rest
