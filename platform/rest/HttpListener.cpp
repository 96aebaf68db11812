#include "platform/rest/HttpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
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
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace platform::rest {

namespace {

bool iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool containsToken(std::string_view list, std::string_view token)
{
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos)
            comma = list.size();
        if (iequals(trim(list.substr(pos, comma - pos)), token))
            return true;
        pos = comma + 1;
    }
    return false;
}

// One connection's byte stream, plain or TLS, with a read buffer.
class Stream {
public:
    Stream(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    ~Stream()
    {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }

    enum class Rd { Ok, Closed, Timeout, TooLong };

    // Waits until bytes can be read (or are buffered).
    bool waitReadable(int timeoutMs)
    {
        if (start_ < buf_.size())
            return true;
        if (ssl_ && SSL_pending(ssl_) > 0)
            return true;
        pollfd p{fd_, POLLIN, 0};
        for (;;) {
            int r = ::poll(&p, 1, timeoutMs);
            if (r < 0 && errno == EINTR)
                continue;
            return r > 0;
        }
    }

    // Reads more bytes into the buffer; false on close, error or time-out.
    bool fill(int timeoutMs)
    {
        if (!(ssl_ && SSL_pending(ssl_) > 0)) {
            pollfd p{fd_, POLLIN, 0};
            int r;
            do {
                r = ::poll(&p, 1, timeoutMs);
            } while (r < 0 && errno == EINTR);
            if (r <= 0)
                return false;
        }
        if (start_ > 0 && start_ * 2 >= buf_.size()) {
            buf_.erase(0, start_);
            scan_ = scan_ >= start_ ? scan_ - start_ : 0;
            start_ = 0;
        }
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
        buf_.append(tmp, static_cast<size_t>(n));
        return true;
    }

    // One line without its CR LF; at most `limit` bytes.
    Rd readLine(std::string& line, size_t limit, int timeoutMs)
    {
        for (;;) {
            size_t nl = buf_.find('\n', std::max(scan_, start_));
            if (nl != std::string::npos) {
                size_t end = nl;
                if (end > start_ && buf_[end - 1] == '\r')
                    --end;
                if (end - start_ > limit)
                    return Rd::TooLong;
                line.assign(buf_, start_, end - start_);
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
    int fd_;
    SSL* ssl_;
    std::string buf_;
    size_t start_ = 0;
    size_t scan_ = 0;
};

struct ParseFailure {
    int status;
};

} // namespace

const std::string* HttpRequest::header(std::string_view name) const
{
    for (const auto& [k, v] : headers)
        if (iequals(k, name))
            return &v;
    return nullptr;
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
    ListenerOptions opt;
    Handler handler;
    SSL_CTX* ctx = nullptr;

    int listenFd = -1;
    int wake[2] = {-1, -1};
    int boundPort = 0;
    std::thread acceptThread;
    std::atomic<bool> isRunning{false};

    std::mutex m;
    std::condition_variable cv;
    std::deque<int> pending;
    std::set<int> liveFds;
    int openConns = 0;
    int idle = 0;
    int liveThreads = 0;
    bool stopping = false;
    std::map<std::thread::id, std::thread> threads;
    std::vector<std::thread::id> finished;

    ~Impl()
    {
        if (ctx)
            SSL_CTX_free(ctx);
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
            std::vector<std::thread> toJoin;
            bool refuse = false;
            {
                std::lock_guard lk(m);
                reapLocked(toJoin);
                if (stopping) {
                    ::close(fd);
                    break;
                }
                if (openConns >= opt.maxConnections) {
                    refuse = true;
                } else {
                    ++openConns;
                    liveFds.insert(fd);
                    pending.push_back(fd);
                    if (static_cast<int>(pending.size()) > idle && liveThreads < opt.maxConnections) {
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
                lk.unlock();
                serve(fd);
                lk.lock();
                liveFds.erase(fd);
                ::close(fd);
                --openConns;
            }
        }
    leave:
        --liveThreads;
        finished.push_back(std::this_thread::get_id());
    }

    int waitMs(int seconds) const { return seconds <= 0 ? -1 : seconds * 1000; }

    void serve(int fd)
    {
        SSL* ssl = nullptr;
        if (ctx) {
            timeval tv{opt.readTimeoutSeconds > 0 ? opt.readTimeoutSeconds : 30, 0};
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
        }
        Stream s(fd, ssl);
        for (;;) {
            {
                std::lock_guard lk(m);
                if (stopping)
                    return;
            }
            if (!s.waitReadable(waitMs(opt.keepAliveSeconds)))
                return;
            HttpRequest req;
            int failure = 0;
            try {
                if (!readRequest(s, req))
                    return;
            } catch (const ParseFailure& f) {
                failure = f.status;
            }
            HttpResponse res;
            bool keep = false;
            if (failure) {
                res.status = failure;
                res.contentType = "text/plain";
                res.body = reasonPhrase(failure);
            } else {
                try {
                    handler(req, res);
                } catch (...) {
                    res = HttpResponse{};
                    res.status = 500;
                    res.contentType = "text/plain";
                    res.body = reasonPhrase(500);
                }
                keep = wantsKeepAlive(req) && !res.closeConnection;
            }
            if (!writeResponse(s, req, res, keep))
                return;
            if (failure) {
                lingeringClose(fd, ssl != nullptr);
                return;
            }
            if (!keep)
                return;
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

    // False when the peer closed or went silent before a request began.
    bool readRequest(Stream& s, HttpRequest& req)
    {
        const int rt = waitMs(opt.readTimeoutSeconds);
        std::string line;
        // Tolerate empty lines before the request line.
        for (int i = 0;; ++i) {
            auto r = s.readLine(line, opt.maxRequestLine + 32, rt);
            if (r == Stream::Rd::TooLong)
                throw ParseFailure{414};
            if (r != Stream::Rd::Ok)
                return false;
            if (!line.empty())
                break;
            if (i > 8)
                return false;
        }
        size_t sp1 = line.find(' ');
        size_t sp2 = line.rfind(' ');
        if (sp1 == std::string::npos || sp2 == sp1)
            throw ParseFailure{400};
        req.method = line.substr(0, sp1);
        req.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        req.version = line.substr(sp2 + 1);
        if (req.target.size() > opt.maxRequestLine)
            throw ParseFailure{414};
        if (req.method.empty() || req.target.empty() ||
            (req.version != "HTTP/1.1" && req.version != "HTTP/1.0"))
            throw ParseFailure{400};
        std::string_view t = req.target;
        if (t.substr(0, 7) == "http://" || t.substr(0, 8) == "https://") {
            size_t slash = t.find('/', t.find("//") + 2);
            t = slash == std::string_view::npos ? std::string_view("/") : t.substr(slash);
        }
        size_t q = t.find('?');
        req.path = std::string(t.substr(0, q));
        req.query = q == std::string_view::npos ? std::string() : std::string(t.substr(q + 1));

        size_t headerBytes = 0;
        for (;;) {
            auto r = s.readLine(line, opt.maxHeaderBytes, rt);
            if (r == Stream::Rd::TooLong)
                throw ParseFailure{431};
            if (r != Stream::Rd::Ok)
                return false;
            if (line.empty())
                break;
            headerBytes += line.size() + 2;
            if (headerBytes > opt.maxHeaderBytes)
                throw ParseFailure{431};
            if (line[0] == ' ' || line[0] == '\t')
                throw ParseFailure{400};
            size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0)
                throw ParseFailure{400};
            std::string_view name(line.data(), colon);
            if (name.find_first_of(" \t") != std::string_view::npos)
                throw ParseFailure{400};
            req.headers.emplace_back(std::string(name), std::string(trim(std::string_view(line).substr(colon + 1))));
        }

        const std::string* te = req.header("Transfer-Encoding");
        const std::string* cl = req.header("Content-Length");
        const std::string* expect = req.header("Expect");
        bool wantsContinue = expect && iequals(trim(*expect), "100-continue") && req.version == "HTTP/1.1";
        if (te) {
            if (!containsToken(*te, "chunked"))
                throw ParseFailure{501};
            if (wantsContinue && !s.writeAll("HTTP/1.1 100 Continue\r\n\r\n"))
                return false;
            readChunked(s, req, rt);
        } else if (cl) {
            size_t n = 0;
            std::string_view v = trim(*cl);
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || v.empty())
                throw ParseFailure{400};
            for (const auto& [k, other] : req.headers)
                if (iequals(k, "Content-Length") && trim(other) != v)
                    throw ParseFailure{400};
            if (n > opt.maxBodyBytes)
                throw ParseFailure{413};
            if (n > 0) {
                if (wantsContinue && !s.writeAll("HTTP/1.1 100 Continue\r\n\r\n"))
                    return false;
                req.body.reserve(n);
                if (!s.readExact(req.body, n, rt))
                    return false;
            }
        }
        return true;
    }

    void readChunked(Stream& s, HttpRequest& req, int rt)
    {
        std::string line;
        for (;;) {
            if (s.readLine(line, 1024, rt) != Stream::Rd::Ok)
                throw ParseFailure{400};
            std::string_view v = line;
            size_t semi = v.find(';');
            if (semi != std::string_view::npos)
                v = v.substr(0, semi);
            v = trim(v);
            size_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n, 16);
            if (ec != std::errc() || p != v.data() + v.size() || v.empty())
                throw ParseFailure{400};
            if (n == 0)
                break;
            if (req.body.size() + n > opt.maxBodyBytes)
                throw ParseFailure{413};
            if (!s.readExact(req.body, n, rt))
                throw ParseFailure{400};
            if (s.readLine(line, 2, rt) != Stream::Rd::Ok || !line.empty())
                throw ParseFailure{400};
        }
        // Trailer lines up to the empty one.
        for (int i = 0; i < 64; ++i) {
            if (s.readLine(line, opt.maxHeaderBytes, rt) != Stream::Rd::Ok)
                throw ParseFailure{400};
            if (line.empty())
                return;
        }
        throw ParseFailure{431};
    }

    bool writeResponse(Stream& s, const HttpRequest& req, const HttpResponse& res, bool keep)
    {
        const bool noBody = res.status == 204 || res.status == 304 || res.status < 200;
        std::string head;
        head.reserve(256);
        head += "HTTP/1.1 ";
        head += std::to_string(res.status);
        head += ' ';
        head += reasonPhrase(res.status);
        head += "\r\n";
        if (!res.contentType.empty() && !noBody) {
            head += "Content-Type: ";
            head += res.contentType;
            head += "\r\n";
        }
        if (!noBody) {
            head += "Content-Length: ";
            head += std::to_string(res.body.size());
            head += "\r\n";
        }
        head += keep ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
        for (const auto& [k, v] : res.headers) {
            head += k;
            head += ": ";
            head += v;
            head += "\r\n";
        }
        head += "\r\n";
        if (noBody || req.method == "HEAD")
            return s.writeAll(head);
        if (res.body.size() < 64 * 1024) {
            head += res.body;
            return s.writeAll(head);
        }
        return s.writeAll(head) && s.writeAll(res.body);
    }
};

HttpListener::HttpListener(ListenerOptions options, Handler handler) : d_(std::make_unique<Impl>())
{
    d_->opt = std::move(options);
    d_->handler = std::move(handler);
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
    }
    char c = 1;
    (void)!::write(d_->wake[1], &c, 1);
    if (d_->acceptThread.joinable())
        d_->acceptThread.join();
    ::close(d_->listenFd);
    d_->listenFd = -1;
    std::map<std::thread::id, std::thread> all;
    {
        std::lock_guard lk(d_->m);
        for (int fd : d_->liveFds)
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
        d_->liveFds.clear();
        d_->openConns = 0;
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
    return d_->openConns;
}

int HttpListener::threadCount() const
{
    std::lock_guard lk(d_->m);
    return d_->liveThreads;
}

} // namespace platform::rest
