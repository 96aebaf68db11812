// The HTTP/1.1 listener of the server: a pool that keeps a number of worker
// threads, one thread per open connection (keep-alive), a cap on open
// connections beyond which a connection is refused with a fixed text, and
// optional TLS from a PEM certificate and key. The request target is kept
// exactly as sent (the dispatcher splits it before decoding) and its length
// limit is a setting, large enough for a signed document in a path segment.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::rest {

struct HttpRequest {
    std::string method;        // "GET", "POST", …
    std::string target;        // the request target as sent, undecoded
    std::string path;          // target before '?', undecoded
    std::string query;         // target after '?', undecoded ("" when none)
    std::string version;       // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // in order received
    std::string body;
    std::string remoteAddress;

    // First header of that name (case-insensitive); nullptr when absent.
    const std::string* header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;   // omitted when empty
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool closeConnection = false;
};

// The text answered to a connection beyond the cap.
inline constexpr std::string_view kTextoLimiteConexoes =
    "Maximum number of concurrent connections exceeded.  Please try again later";

struct ListenerOptions {
    std::string host = "0.0.0.0";
    int port = 0;                              // 0: any free port (see HttpListener::port)
    int poolThreads = 50;                      // threads kept while idle
    int maxConnections = 150;                  // open connections served at once
    std::size_t maxRequestLine = 64u << 20;    // request line (method, target, version)
    std::size_t maxHeaderBytes = 64u << 10;    // all header lines together
    std::size_t maxBodyBytes = 64u << 20;      // larger bodies answer 413
    int keepAliveSeconds = 60;                 // idle time allowed between requests
    int readTimeoutSeconds = 30;               // silence allowed inside a request
    std::string tlsCertificate;                // PEM files; both empty: plain HTTP
    std::string tlsKey;
};

class HttpListener {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

    HttpListener(ListenerOptions options, Handler handler);
    ~HttpListener();                 // stops
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds, listens and starts accepting; answers the bound port.
    // Throws std::runtime_error (bind failure, bad TLS files).
    int start();
    // Closes the listening socket and every open connection, then waits for
    // the threads. Safe to call twice.
    void stop();
    bool running() const;
    int port() const;
    int openConnections() const;
    int threadCount() const;

    static const char* reasonPhrase(int status);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace platform::rest
