// The HTTP/1.1 listener of the server: one event loop per processor, each
// with its own epoll set and its share of the connections (handed round as
// they are accepted), reads request heads and answers what needs no waiting
// (refusals, the public page, quick calls); every other request goes with
// its connection to a pool of workers (kept threads, more when calls
// stall), which reads its body, runs the call and writes the answer, so a
// slow call holds no loop. Idle keep-alive connections and heads still
// arriving cost no thread. A cap on
// open connections beyond which a connection is refused with a fixed text
// (the place of a client that hung up is free at once, even while its call
// still runs), and optional TLS from a PEM certificate and key. The request target is kept
// exactly as sent (the dispatcher splits it before decoding) and its length
// limit is a setting, large enough for a signed document in a path segment.
//
// Before a caller has shown the REST account it costs little: the whole
// request head has a deadline, the heads being read share a budget of bytes
// (per address too), the credentials are checked as soon as the headers are
// in (a refusal is answered without reading the body), one address holds at
// most a share of the places with connections that have not authenticated (a
// newcomer from an address whose share is full takes the place of that
// address's oldest one), and a connection that has not authenticated and has
// sat on its place past a short grace gives it up to a newcomer when every
// place is taken. An authenticated connection counts only against the total
// and is never displaced.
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
    std::string path;          // request target before '?', undecoded
    std::string query;         // target after '?', undecoded ("" when none)
    std::string version;       // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // in order received
    std::string body;
    std::string remoteAddress;
    // Set by the listener when its head check accepted the REST account for
    // this request (the dispatcher need not check it again).
    bool accountAccepted = false;

    // First header of that name (case-insensitive); nullptr when absent.
    const std::string* header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;   // omitted when empty
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool closeConnection = false;

    // ---- a body written in pieces while the handler runs ----
    // Appends `piece` to the answer. Under a listener the pieces gather in
    // blocks of kStreamBlock bytes and each full block goes out at once (the
    // first one after the head, made of the status, content type and headers
    // as they are at that moment; HTTP/1.1 in chunked transfer coding), so a
    // large list is never held whole. Set status, content type and headers
    // before the first write. An answer that ends before its first block is
    // full goes out as an ordinary one. Without a listener (a handler called
    // directly) the pieces gather in `body`. False once the client has gone:
    // the writer may stop early.
    bool write(std::string_view piece);
    // True once write() was called (and not undone by discardWritten()).
    bool streamed() const { return streamed_; }
    // True once part of the answer went out: status and headers are fixed,
    // and a failure can only cut the answer short (the listener then closes
    // the connection without the closing chunk, so the client never takes a
    // cut answer for a whole one).
    bool committed() const { return committed_; }
    // Drops what was written and not sent yet, so another answer (an error)
    // can take its place; only before committed().
    void discardWritten();

    static constexpr std::size_t kStreamBlock = 64u << 10;

    // What the listener puts behind write(): sends one block of the body, the
    // head before the first. False when the peer has gone.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual bool send(HttpResponse& res, std::string_view block) = 0;
    };
    Sink* sink = nullptr;

private:
    bool streamed_ = false;
    bool committed_ = false;
    bool gone_ = false;
};

// The text answered to a connection beyond the cap.
inline constexpr std::string_view kTextoLimiteConexoes =
    "Maximum number of concurrent connections exceeded.  Please try again later";

// The answer (a JSON text, status 503) to a large request that found no room
// in the memory budget within its wait.
inline constexpr std::string_view kTextoServidorOcupado = "Servidor ocupado, tente novamente";

// The answer (a JSON text, status 413) to a request whose body is larger than
// the listener takes (`maxBodyBytes`), announced or arriving in chunks.
inline constexpr std::string_view kTextoCorpoGrande =
    "O conteúdo enviado excede o tamanho máximo aceito pelo servidor.";

// What the head check makes of a request whose headers are in.
enum class HeadAccess {
    Refused,        // the check's answer goes out at once; the body is never read
    Public,         // served without credentials (a body, if any, is not read)
    Authenticated,  // the REST account: the body is read and the connection keeps its place
    // The REST account, and a call that neither needs the database nor
    // waits for anything (an echo): without a body it is answered on the
    // event loop that read it, in one piece (what it writes gathers in the
    // body); with one it is served as Authenticated.
    Quick,
};

struct ListenerOptions {
    std::string host = "0.0.0.0";
    int port = 0;                              // 0: any free port (see HttpListener::port)
    // Event loops (each a thread with its own epoll set) that read request
    // heads and answer what needs no waiting; 0: one per processor.
    int eventLoops = 0;
    // Worker threads that serve the calls the loops hand over (bodies, the
    // database, everything that may wait): as many as this serve at once and
    // are kept while idle, the calls beyond wait in arrival order. A worker
    // busy with one call for 50 ms counts as stuck (a lock, an import, a slow
    // peer): while calls wait, a new one takes its place, up to one per
    // connection.
    int poolThreads = 50;
    int maxConnections = 1000;                 // open connections served at once (LIMITE_CONEXOES)
    // Request line (method, target, version): a signed CT-e of a few hundred
    // KB, percent-encoded, in one path segment fits with room to spare.
    std::size_t maxRequestLine = 4u << 20;
    std::size_t maxHeaderBytes = 64u << 10;    // all header lines together
    std::size_t maxBodyBytes = 64u << 20;      // larger bodies answer 413
    int keepAliveSeconds = 60;                 // idle time allowed between requests (authenticated)
    int readTimeoutSeconds = 30;               // silence allowed inside a body
    // A whole request head (and, on a connection that has not authenticated,
    // the wait for it and the TLS handshake) must arrive within this time.
    int headTimeoutSeconds = 15;
    // Bytes of request heads held at once by all connections; one address
    // may hold half of it. A head that would go beyond answers 503.
    std::size_t headBudgetBytes = 32u << 20;
    // Places one address may hold with connections that have not
    // authenticated; 0: two thirds of maxConnections.
    int maxConnectionsPerAddress = 0;
    // When every place is taken, a connection that has not authenticated may
    // be displaced by a newcomer once it has held its place this long without
    // a request in progress.
    int graceMilliseconds = 1000;
    // Memory budget of large requests (imports, uploads): a request whose
    // target and announced body (a chunked one counts as maxBodyBytes) come
    // to largeRequestBytes or more is charged its size times
    // largeRequestWeight (what reading and parsing it costs: an XML becomes
    // a document tree and a model many times its size) before its body is
    // read, and holds the charge until its answer has gone. Callers that
    // do not fit wait in arrival order; one that still waits after
    // largeRequestWaitSeconds is answered 503 with kTextoServidorOcupado.
    // A charge beyond the whole budget runs alone.
    std::size_t largeRequestBytes = 1u << 20;
    std::size_t largeRequestWeight = 32;
    // What the application charges a large request instead, when it knows
    // what the request really takes (an import that reads its upload once):
    // called with the request's head and size before the body is read; 0
    // keeps size times largeRequestWeight. Never more than the whole budget.
    std::function<std::size_t(const HttpRequest& head, std::size_t size)> largeRequestCharge;
    std::size_t largeRequestBudgetBytes = 256u << 20;
    int largeRequestWaitSeconds = 20;
    std::string tlsCertificate;                // PEM files; both empty: plain HTTP
    std::string tlsKey;
};

class HttpListener {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // Sees the request line and headers before any body byte is read; fills
    // the answer when it refuses. Without one every request counts as
    // authenticated.
    using HeadCheck = std::function<HeadAccess(const HttpRequest&, HttpResponse&)>;

    HttpListener(ListenerOptions options, Handler handler, HeadCheck headCheck = {});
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
    // Worker threads alive now (the event loops are not counted).
    int threadCount() const;
    int loopCount() const;

    static const char* reasonPhrase(int status);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace platform::rest
