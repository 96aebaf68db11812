// The listener and dispatcher over real HTTP on 127.0.0.1, with an invoker
// that reports what it received.
#include "platform/rest/Dispatcher.h"
#include "platform/rest/Envelope.h"
#include "platform/rest/HttpListener.h"
#include "platform/rest/UrlCodec.h"

#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using namespace platform::rest;

namespace {

// A raw TCP connection for what an HTTP client library would hide.
class RawConn {
public:
    // `from`: the local address to connect from (another loopback address
    // stands for another machine).
    explicit RawConn(int port, const char* from = nullptr)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (from) {
            sockaddr_in l{};
            l.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &l.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&l), sizeof l);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        timeval tv{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~RawConn() { ::close(fd_); }
    bool ok() const { return ok_; }
    void send(const std::string& s) { (void)!::send(fd_, s.data(), s.size(), MSG_NOSIGNAL); }
    // False once the peer has closed (or reset) the connection.
    bool trySend(const std::string& s) { return ::send(fd_, s.data(), s.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(s.size()); }
    // True when the peer closed the connection; false when the read timed out.
    bool closedByPeer()
    {
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n == 0 || (n < 0 && errno == ECONNRESET))
                return true;
            if (n < 0)
                return false;
        }
    }
    // Reads until the peer closes, or until `until` appears.
    std::string recvAll(const std::string& until = "")
    {
        std::string out;
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            out.append(buf, static_cast<size_t>(n));
            if (!until.empty() && out.find(until) != std::string::npos)
                break;
        }
        return out;
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

class ListenerTest : public ::testing::Test {
protected:
    void start(ListenerOptions opt = {}, QuickCall quick = {})
    {
        opt.host = "127.0.0.1";
        opt.port = 0;
        dispatcher_ = std::make_unique<Dispatcher>(
            RestAccount("rest", "s3nh@"), [this](const RestCall& c) { return invoke(c); }, std::move(quick));
        listener_ = std::make_unique<HttpListener>(
            opt, [this](const HttpRequest& q, HttpResponse& r) { dispatcher_->handle(q, r); },
            [this](const HttpRequest& q, HttpResponse& r) { return dispatcher_->checkHead(q, r); });
        port_ = listener_->start();
    }
    void TearDown() override
    {
        if (listener_)
            listener_->stop();
    }

    RestResult invoke(const RestCall& c)
    {
        {
            std::lock_guard lk(calledMutex_);
            called_.push_back(c.methodName);
        }
        if (c.methodName == "Fluxo")
            return stream(c);
        if (c.methodName == "Falha")
            throw std::runtime_error("falhou \xC3\xA9");
        if (c.methodName == "Ausente")
            throw RestError(404, "Método não encontrado");
        if (c.methodName == "Lento") {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        if (c.methodName == "updateSegura") {   // holds its answer until release()
            std::unique_lock lk(calledMutex_);
            released_.wait_for(lk, std::chrono::seconds(10), [this] { return release_; });
        }
        if (c.methodName == "updateVazio" && c.content.empty())
            return {"X.updateVazio", {}, 204};
        nlohmann::json args = c.args;
        nlohmann::json fields = nlohmann::json::array();
        for (auto& [k, v] : queryFields(c.content))
            fields.push_back({k, v});
        nlohmann::json r = {{"class", c.className}, {"method", c.methodName}, {"args", args},
                            {"content", c.content}, {"fields", fields}};
        return {c.className + "." + c.methodName, {"[" + r.dump(-1, ' ', true) + "]"}, 200};
    }

    httplib::Client client(bool auth = true)
    {
        httplib::Client cli("127.0.0.1", port_);
        cli.set_url_encode(false);
        cli.set_read_timeout(10, 0);
        if (auth)
            cli.set_basic_auth("rest", "s3nh@");
        return cli;
    }

    nlohmann::json callJson(const std::string& path)
    {
        auto cli = client();
        auto r = cli.Get(path.c_str());
        EXPECT_TRUE(r);
        if (!r)
            return {};
        EXPECT_EQ(r->status, 200) << r->body;
        return nlohmann::json::parse(r->body)[0];
    }

    std::string authHeader() const { return "Authorization: Basic " + base64Encode("rest:s3nh@") + "\r\n"; }
    // A new keep-alive connection that sends a GET of `path` with the account.
    std::unique_ptr<RawConn> calling(const std::string& path)
    {
        auto c = std::make_unique<RawConn>(port_);
        c->send("GET " + path + " HTTP/1.1\r\nHost: x\r\n" + authHeader() + "\r\n");
        return c;
    }

    // "Fluxo/<n>[/espera|/falha]": a JSON array of n texts of 1000 bytes
    // written in pieces; "espera" holds the end until release(), "falha"
    // throws before the end.
    RestResult stream(const RestCall& c)
    {
        const int n = std::stoi(c.args.at(0));
        const std::string then = c.args.size() > 1 ? c.args[1] : "";
        c.response->write("[");
        for (int i = 0; i < n; ++i) {
            c.response->write(i ? ",\"" : "\"");
            c.response->write(std::string(1000, static_cast<char>('a' + i % 26)));
            c.response->write("\"");
        }
        if (then == "espera") {
            std::unique_lock lk(calledMutex_);
            released_.wait_for(lk, std::chrono::seconds(10), [this] { return release_; });
        }
        if (then == "falha")
            throw std::runtime_error("falhou no meio");
        c.response->write("]");
        return {};
    }
    void release()
    {
        std::lock_guard lk(calledMutex_);
        release_ = true;
        released_.notify_all();
    }
    bool wasCalled(const std::string& method)
    {
        std::lock_guard lk(calledMutex_);
        return std::find(called_.begin(), called_.end(), method) != called_.end();
    }
    int timesCalled(const std::string& method)
    {
        std::lock_guard lk(calledMutex_);
        return static_cast<int>(std::count(called_.begin(), called_.end(), method));
    }

    std::mutex calledMutex_;
    std::vector<std::string> called_;
    std::condition_variable released_;
    bool release_ = false;

    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<HttpListener> listener_;
    int port_ = 0;
};

TEST_F(ListenerTest, DefaultPageWithoutCredentials)
{
    start();
    for (const char* path : {"/", "/index.html", "/qualquer/coisa?x=1"}) {
        auto r = client(false).Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, "<html><head><title>DataSnap Server</title></head><body>DataSnap Server</body></html>");
    }
}

TEST_F(ListenerTest, RefusesMissingOrWrongCredentials)
{
    start();
    auto none = client(false).Get("/datasnap/rest/TfServerMethods/EchoString/a");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 401);
    EXPECT_TRUE(none->has_header("WWW-Authenticate"));
    for (auto [u, p] : {std::pair{"rest", "errada"}, std::pair{"REST", "s3nh@"}, std::pair{"", ""}}) {
        httplib::Client cli("127.0.0.1", port_);
        cli.set_basic_auth(u, p);
        auto r = cli.Get("/datasnap/rest/TfServerMethods/EchoString/a");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 401) << u << ":" << p;
    }
    // Outside the REST area paths under /datasnap still need the account.
    auto other = client(false).Get("/datasnap/outra");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 401);
}

TEST_F(ListenerTest, VerbsSelectTheMethod)
{
    start();
    auto cli = client();
    auto g = cli.Get("/datasnap/rest/TfSMPrecos/Precos/1");
    auto p = cli.Post("/datasnap/rest/TfSMPrecos/Precos", "{\"A\":1}", "application/json");
    auto u = cli.Put("/datasnap/rest/TfSMPrecos/Precos/1", "{\"A\":2}", "application/json");
    auto d = cli.Delete("/datasnap/rest/TfSMPrecos/Precos/1/7");
    ASSERT_TRUE(g && p && u && d);
    EXPECT_EQ(nlohmann::json::parse(g->body)[0]["method"], "Precos");
    EXPECT_EQ(nlohmann::json::parse(p->body)[0]["method"], "updatePrecos");
    EXPECT_EQ(nlohmann::json::parse(p->body)[0]["content"], "{\"A\":1}");
    EXPECT_EQ(nlohmann::json::parse(u->body)[0]["method"], "acceptPrecos");
    EXPECT_EQ(nlohmann::json::parse(u->body)[0]["args"], nlohmann::json::array({"1"}));
    EXPECT_EQ(nlohmann::json::parse(d->body)[0]["method"], "cancelPrecos");
    EXPECT_EQ(nlohmann::json::parse(d->body)[0]["args"], nlohmann::json::array({"1", "7"}));
    EXPECT_EQ(g->get_header_value("Content-Type"), "application/json");
}

TEST_F(ListenerTest, PathArgumentsAreSplitBeforeDecoding)
{
    start();
    auto j = callJson("/datasnap/rest/C/M/a%2Fb/ol%C3%A1/%3CinfCte%20Id%3D%22CTe1%22%3E%3C%2FinfCte%3E/x+y/45000");
    EXPECT_EQ(j["args"], nlohmann::json::array({"a/b", "ol\xC3\xA1", "<infCte Id=\"CTe1\"></infCte>", "x+y", "45000"}));
}

TEST_F(ListenerTest, SeveralMegabytesInOnePathSegment)
{
    start();
    std::string xml = "<cteProc>" + std::string(3 * 1024 * 1024, 'A') + "</cteProc>";
    std::string escaped;
    for (char c : xml)
        escaped += c == '<' ? "%3C" : c == '>' ? "%3E" : c == '/' ? "%2F" : std::string(1, c);
    auto j = callJson("/datasnap/rest/TfSMCTeNum/CTe_GravaXML/1/" + escaped);
    ASSERT_EQ(j["args"].size(), 2u);
    EXPECT_EQ(j["args"][1].get<std::string>(), xml);
}

TEST_F(ListenerTest, QueryContentKeepsTheOrderSent)
{
    start();
    auto j = callJson("/datasnap/rest/TfSMOrcamentos/Rel_Orcamentos?zeta=3&alfa=1&meio=Jo%C3%A3o+Silva");
    EXPECT_EQ(j["content"], "zeta=3&alfa=1&meio=Jo%C3%A3o+Silva");
    EXPECT_EQ(j["fields"], nlohmann::json::parse(R"([["zeta","3"],["alfa","1"],["meio","Jo\u00e3o Silva"]])"));
}

TEST_F(ListenerTest, FailuresBecomeStatusesWithTheMessage)
{
    start();
    auto cli = client();
    auto f = cli.Get("/datasnap/rest/C/Falha");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->status, 500);
    EXPECT_EQ(f->body, "\"falhou \\u00e9\"");
    auto a = cli.Get("/datasnap/rest/C/Ausente");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 404);
    auto short_ = cli.Get("/datasnap/rest/C");
    ASSERT_TRUE(short_);
    EXPECT_EQ(short_->status, 404);
    auto empty = cli.Post("/datasnap/rest/X/Vazio", "", "application/json");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 204);
    EXPECT_EQ(empty->body, "");
    // The server goes on answering on the same connection.
    auto ok = cli.Get("/datasnap/rest/C/M/1");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

TEST_F(ListenerTest, BodyOverTheLimitIs413)
{
    ListenerOptions opt;
    opt.maxBodyBytes = 1000;
    start(opt);
    auto cli = client();
    auto big = cli.Post("/datasnap/rest/C/M", std::string(1001, 'x'), "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    auto fits = client().Post("/datasnap/rest/C/M", std::string(1000, 'x'), "application/json");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200);
}

TEST_F(ListenerTest, ChunkedBodyAndExpectContinue)
{
    start();
    std::string auth = "Authorization: Basic " + base64Encode("rest:s3nh@") + "\r\n";
    RawConn c(port_);
    ASSERT_TRUE(c.ok());
    c.send("POST /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\n" + auth +
           "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\n\r\n");
    std::string r = c.recvAll();
    EXPECT_NE(r.find("HTTP/1.1 200"), std::string::npos) << r;
    EXPECT_NE(r.find("\"content\":\"abcde\""), std::string::npos) << r;

    RawConn e(port_);
    e.send("POST /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\n" + auth +
           "Content-Length: 4\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(e.recvAll("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
    e.send("wxyz");
    r = e.recvAll();
    EXPECT_NE(r.find("\"content\":\"wxyz\""), std::string::npos) << r;
}

TEST_F(ListenerTest, MalformedRequestsDoNotStopTheServer)
{
    start();
    for (const std::string& junk : std::vector<std::string>{"GARBAGE\r\n\r\n", "GET / HTTP/9.9\r\n\r\n", "GET /x HTTP/1.1\r\nNoColon\r\n\r\n",
                             "POST /x HTTP/1.1\r\nContent-Length: abc\r\n\r\n", std::string("\0\0\0\r\n\r\n", 7)}) {
        RawConn c(port_);
        c.send(junk);
        std::string r = c.recvAll();
        EXPECT_NE(r.find("HTTP/1.1 4"), std::string::npos) << r;
    }
    auto ok = client(false).Get("/");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

TEST_F(ListenerTest, ConnectionsBeyondTheCapAreRefusedWithTheText)
{
    ListenerOptions opt;
    opt.poolThreads = 1;
    opt.maxConnections = 2;
    start(opt);
    // Two keep-alive connections of real clients hold both places.
    RawConn a(port_), b(port_);
    for (RawConn* c : {&a, &b}) {
        c->send("GET /datasnap/rest/C/M/1 HTTP/1.1\r\nHost: x\r\n" + authHeader() + "\r\n");
        EXPECT_NE(c->recvAll("]").find("200 OK"), std::string::npos);
    }
    RawConn third(port_);
    third.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string r = third.recvAll();
    EXPECT_NE(r.find("503"), std::string::npos) << r;
    EXPECT_NE(r.find("Maximum number of concurrent connections exceeded.  Please try again later"), std::string::npos);
    // A freed place serves again.
    a.send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    a.recvAll();
    std::string again;
    for (int i = 0; i < 50 && again.find("200 OK") == std::string::npos; ++i) {
        RawConn d(port_);
        d.send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        again = d.recvAll();
        if (again.find("200 OK") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(again.find("200 OK"), std::string::npos);
}

TEST_F(ListenerTest, WrongCredentialsAreAnsweredBeforeTheBodyIsSent)
{
    start();
    // A 50 MB body is announced and never sent: the refusal comes at once.
    RawConn c(port_);
    c.send("POST /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\nAuthorization: Basic " + base64Encode("rest:errada") +
           "\r\nContent-Length: 50000000\r\n\r\n");
    std::string r = c.recvAll("inv\\u00e1lidos\"");
    EXPECT_EQ(r.rfind("HTTP/1.1 401", 0), 0u) << r;
    EXPECT_NE(r.find("Connection: close"), std::string::npos) << r;
    EXPECT_TRUE(c.closedByPeer());
    // A public path does not read a body either.
    RawConn p(port_);
    p.send("POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 50000000\r\n\r\n");
    r = p.recvAll("</html>");
    EXPECT_EQ(r.rfind("HTTP/1.1 200", 0), 0u) << r;
    EXPECT_TRUE(p.closedByPeer());
}

TEST_F(ListenerTest, RequestHeadsShareABudget)
{
    // One address may hold half the budget in heads being read; the request
    // target has its own limit. Beyond either the head is refused and the
    // server goes on serving.
    struct Case {
        std::size_t budget;
        std::size_t target;
        int status;
    };
    for (const Case& k : {Case{1u << 20, 400u << 10, 200}, Case{1u << 20, 700u << 10, 503},
                          Case{64u << 20, (4u << 20) + 100, 414}}) {
        ListenerOptions opt;
        opt.headBudgetBytes = k.budget;
        start(opt);
        RawConn c(port_);
        c.send("GET /datasnap/rest/C/M/" + std::string(k.target, 'x') + " HTTP/1.1\r\nHost: x\r\n" + authHeader() +
               "Connection: close\r\n\r\n");
        std::string r = c.recvAll();
        EXPECT_EQ(r.rfind("HTTP/1.1 " + std::to_string(k.status), 0), 0u) << k.target << ": " << r.substr(0, 80);
        EXPECT_EQ(client().Get("/datasnap/rest/C/M/1")->status, 200);
        listener_->stop();
    }
}

TEST_F(ListenerTest, AHeadSentByteByByteIsCutAtItsDeadline)
{
    ListenerOptions opt;
    opt.headTimeoutSeconds = 1;
    start(opt);
    RawConn slow(port_);
    std::atomic<bool> stop{false};
    std::thread dribble([&] {
        // One header byte at a time, each well inside the read time-out:
        // only the deadline of the whole head ends it.
        std::string head = "GET / HTTP/1.1\r\nHost: x\r\nX-Lento: " + std::string(1000, 'a');
        for (char ch : head) {
            if (stop || !slow.trySend(std::string(1, ch)))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    EXPECT_TRUE(slow.closedByPeer());   // closed by the server, not by our read time-out
    stop = true;
    dribble.join();
}

TEST_F(ListenerTest, ConnectionsThatHaveNotAuthenticatedGiveWayToARealClient)
{
    ListenerOptions opt;
    opt.maxConnections = 3;
    opt.maxConnectionsPerAddress = 3;
    opt.graceMilliseconds = 0;
    start(opt);
    // Three half-sent heads take every place.
    std::vector<std::unique_ptr<RawConn>> slow;
    auto holdPlace = [&] {
        slow.push_back(std::make_unique<RawConn>(port_));
        slow.back()->send("GET / HTTP/1.1\r\nX-Lento: a");
    };
    for (int i = 0; i < 3; ++i)
        holdPlace();
    // The real client gets in, and keeps its connection while more come.
    RawConn real(port_);
    real.send("GET /datasnap/rest/C/M/1 HTTP/1.1\r\nHost: x\r\n" + authHeader() + "\r\n");
    std::string r = real.recvAll("]");
    EXPECT_EQ(r.rfind("HTTP/1.1 200", 0), 0u) << r;
    for (int i = 0; i < 6; ++i)
        holdPlace();
    real.send("GET /datasnap/rest/C/M/2 HTTP/1.1\r\nHost: x\r\n" + authHeader() + "Connection: close\r\n\r\n");
    r = real.recvAll();
    EXPECT_EQ(r.rfind("HTTP/1.1 200", 0), 0u) << r;
    EXPECT_NE(r.find("\"args\":[\"2\"]"), std::string::npos) << r;
    // The oldest of the slow ones were let go.
    EXPECT_TRUE(slow.front()->closedByPeer());
}

TEST_F(ListenerTest, OneAddressCannotTakeEveryPlace)
{
    ListenerOptions opt;
    opt.maxConnections = 10;
    opt.maxConnectionsPerAddress = 2;
    opt.graceMilliseconds = 60000;
    start(opt);
    RawConn a(port_);
    a.send("GET / HTTP/1.1\r\nX-Lento: a");
    // The connections go to the loops in parallel: b is made once the first
    // had time to be taken in, so that it is the younger.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawConn b(port_);
    b.send("GET / HTTP/1.1\r\nX-Lento: a");
    // The address's share is full: a newcomer from it takes the place of its
    // oldest connection that has not authenticated, however young (on a
    // loaded machine the two may still have been taken in the other way).
    RawConn third(port_);
    third.send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(third.recvAll().rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_TRUE(a.closedByPeer() || b.closedByPeer());
    // Another machine still gets a place.
    RawConn other(port_, "127.0.0.2");
    ASSERT_TRUE(other.ok());
    other.send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(other.recvAll().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(ListenerTest, AnOfficeBehindOneAddressKeepsEveryConnection)
{
    start();   // the default places
    // 150 clients behind one address connect at once, then call and keep
    // their connections.
    std::vector<std::unique_ptr<RawConn>> office;
    for (int i = 0; i < 150; ++i)
        office.push_back(std::make_unique<RawConn>(port_));
    for (int round = 0; round < 2; ++round) {
        int ok = 0;
        for (auto& c : office) {
            c->send("GET /datasnap/rest/C/M/" + std::to_string(round) + " HTTP/1.1\r\nHost: x\r\n" + authHeader() +
                    "\r\n");
            const std::string r = c->recvAll("]");
            ok += r.rfind("HTTP/1.1 200", 0) == 0;
        }
        EXPECT_EQ(ok, 150) << "round " << round;
    }
    EXPECT_EQ(listener_->openConnections(), 150);
}

TEST_F(ListenerTest, ASlowHeadAttackFromTheClientsOwnAddressDoesNotLockThemOut)
{
    ListenerOptions opt;
    opt.maxConnections = 60;
    opt.maxConnectionsPerAddress = 5;
    start(opt);
    auto call = [&](RawConn& c, int n) {
        c.send("GET /datasnap/rest/C/M/" + std::to_string(n) + " HTTP/1.1\r\nHost: x\r\n" + authHeader() + "\r\n");
        return c.recvAll("]").rfind("HTTP/1.1 200", 0) == 0;
    };
    // Authenticated connections of the address do not count against its share.
    std::vector<std::unique_ptr<RawConn>> clients;
    for (int i = 0; i < 10; ++i) {
        clients.push_back(std::make_unique<RawConn>(port_));
        EXPECT_TRUE(call(*clients.back(), i));
    }
    // The attack holds the share with young half-sent heads and renews
    // them as they are let go.
    std::vector<std::unique_ptr<RawConn>> slow;
    auto holdPlace = [&] {
        slow.push_back(std::make_unique<RawConn>(port_));
        slow.back()->send("GET / HTTP/1.1\r\nX-Lento: a");
    };
    for (int i = 0; i < 5; ++i)
        holdPlace();
    int served = 0;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<RawConn>(port_));
        served += call(*clients.back(), 100 + i);
        holdPlace();
    }
    EXPECT_EQ(served, 20);
    int again = 0;
    for (auto& c : clients)
        again += call(*c, 1);
    EXPECT_EQ(again, 30);
    EXPECT_TRUE(slow.front()->closedByPeer());
}

// A POST of `size` body bytes to method `m` with the account; the body is
// sent only when `withBody`.
std::string postHead(const std::string& auth, const std::string& m, std::size_t size)
{
    return "POST /datasnap/rest/C/" + m + " HTTP/1.1\r\nHost: x\r\n" + auth + "Content-Length: " +
           std::to_string(size) + "\r\n\r\n";
}

TEST_F(ListenerTest, LargeRequestsShareAMemoryBudget)
{
    ListenerOptions opt;
    opt.largeRequestBytes = 1000;
    opt.largeRequestWeight = 1;
    opt.largeRequestBudgetBytes = 3000;
    opt.largeRequestWaitSeconds = 2;
    start(opt);
    auto waitCalled = [&](const std::string& m) {
        for (int i = 0; i < 500 && !wasCalled(m); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return wasCalled(m);
    };
    // A holds 2000 of the 3000 while its answer is being made.
    RawConn a(port_);
    a.send(postHead(authHeader(), "Segura", 2000) + std::string(2000, 'a'));
    ASSERT_TRUE(waitCalled("updateSegura"));
    // B does not fit and waits past its time: refused before its body is sent.
    RawConn b(port_);
    b.send(postHead(authHeader(), "B", 2000));
    std::string r = b.recvAll();
    EXPECT_EQ(r.rfind("HTTP/1.1 503", 0), 0u) << r;
    EXPECT_NE(r.find("\r\n\r\n\"Servidor ocupado, tente novamente\""), std::string::npos) << r;
    EXPECT_NE(r.find("application/json"), std::string::npos) << r;
    EXPECT_FALSE(wasCalled("updateB"));
    // Small requests are not held back.
    RawConn c(port_);
    c.send(postHead(authHeader(), "C", 900) + std::string(900, 'c'));
    EXPECT_EQ(c.recvAll("]").rfind("HTTP/1.1 200", 0), 0u);
    // D waits in line and goes in once A has answered; E, larger than the
    // whole budget, runs alone after it.
    RawConn d(port_), e(port_);
    d.send(postHead(authHeader(), "D", 2000) + std::string(2000, 'd'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    e.send(postHead(authHeader(), "E", 5000) + std::string(5000, 'e'));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(wasCalled("updateD"));
    release();
    EXPECT_EQ(a.recvAll("]").rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(d.recvAll("]").rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(e.recvAll("]").rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(ListenerTest, AClosedConnectionsPlaceIsFreeAtOnce)
{
    ListenerOptions opt;
    opt.maxConnections = 10;
    opt.maxConnectionsPerAddress = 10;
    start(opt);
    // Every place is taken by a client in the middle of a slow call, and
    // every one of them hangs up before its answer.
    {
        std::vector<std::unique_ptr<RawConn>> busy;
        for (int i = 0; i < 10; ++i)
            busy.push_back(calling("/datasnap/rest/C/Lento"));
        for (int i = 0; i < 500 && timesCalled("Lento") < 10; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(timesCalled("Lento"), 10);
    }
    // Newcomers at once, while those calls still run: each gets a place.
    std::vector<std::unique_ptr<RawConn>> next;
    for (int i = 0; i < 10; ++i)
        next.push_back(calling("/datasnap/rest/C/M/" + std::to_string(i)));
    int ok = 0;
    for (auto& c : next) {
        const std::string r = c->recvAll("]");
        ok += r.rfind("HTTP/1.1 200", 0) == 0;
    }
    EXPECT_EQ(ok, 10);
}

TEST_F(ListenerTest, KeepAliveConnectionsWaitWithoutAThreadEach)
{
    ListenerOptions opt;
    opt.poolThreads = 2;
    opt.keepAliveSeconds = 1;
    start(opt);
    // 100 clients call one after the other and keep their connections.
    std::vector<std::unique_ptr<RawConn>> office;
    for (int i = 0; i < 100; ++i) {
        office.push_back(calling("/datasnap/rest/C/M/1"));
        ASSERT_EQ(office.back()->recvAll("]").rfind("HTTP/1.1 200", 0), 0u);
    }
    EXPECT_EQ(listener_->openConnections(), 100);
    EXPECT_LE(listener_->threadCount(), 10);
    // Idle past the keep-alive time, they are closed.
    EXPECT_TRUE(office.front()->closedByPeer());
    for (int i = 0; i < 100 && listener_->openConnections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(listener_->openConnections(), 0);
}

TEST_F(ListenerTest, QuickCallsAreAnsweredOnTheLoopsWhileTheWorkersAreBusy)
{
    ListenerOptions opt;
    opt.poolThreads = 1;
    opt.eventLoops = 2;
    start(opt, [](const std::string& cls, const std::string& m) { return cls == "C" && m == "Eco"; });
    // A call with a body holds the one kept worker.
    RawConn held(port_);
    held.send(postHead(authHeader(), "Segura", 3) + "abc");
    for (int i = 0; i < 500 && !wasCalled("updateSegura"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(wasCalled("updateSegura"));
    // 30 connections, each with two quick calls sent at once: every one is
    // answered, in order, by the loops (no worker is added for them).
    std::vector<std::unique_ptr<RawConn>> office;
    for (int i = 0; i < 30; ++i) {
        office.push_back(std::make_unique<RawConn>(port_));
        const std::string get = "GET /datasnap/rest/C/Eco/" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n" +
                                authHeader() + "\r\n";
        office.back()->send(get + get);
    }
    for (int i = 0; i < 30; ++i) {
        const std::string mark = "\"args\":[\"" + std::to_string(i) + "\"]";
        std::string r = office[i]->recvAll(mark);
        if (r.find(mark) == r.rfind(mark))
            r += office[i]->recvAll(mark);
        EXPECT_EQ(r.rfind("HTTP/1.1 200", 0), 0u) << r;
        EXPECT_NE(r.find("HTTP/1.1 200", 1), std::string::npos) << r;
        EXPECT_NE(r.find(mark), r.rfind(mark)) << r;
    }
    EXPECT_EQ(timesCalled("Eco"), 60);
    EXPECT_EQ(listener_->loopCount(), 2);
    EXPECT_EQ(listener_->threadCount(), 1);
    // A call that is not quick still gets a worker of its own once it has
    // waited behind the held one.
    auto other = calling("/datasnap/rest/C/M/1");
    EXPECT_EQ(other->recvAll("]").rfind("HTTP/1.1 200", 0), 0u);
    release();
    EXPECT_EQ(held.recvAll("]").rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(ListenerTest, ManyConnectionsAtOnceGrowThePoolAndStopJoinsThem)
{
    ListenerOptions opt;
    opt.poolThreads = 2;
    opt.maxConnections = 40;
    start(opt);
    std::vector<std::thread> ts;
    std::atomic<int> ok{0};
    for (int i = 0; i < 20; ++i)
        ts.emplace_back([&] {
            auto cli = client();
            auto r = cli.Get("/datasnap/rest/C/Lento");
            if (r && r->status == 200)
                ++ok;
        });
    for (auto& t : ts)
        t.join();
    EXPECT_EQ(ok, 20);   // 20 slow calls at once on 2 kept threads: the pool grew
    listener_->stop();
    EXPECT_FALSE(listener_->running());
    EXPECT_EQ(listener_->threadCount(), 0);
}

// The body of a chunked answer, or nullopt when it does not end with its
// closing chunk.
std::optional<std::string> dechunk(std::string_view wire)
{
    std::string out;
    for (;;) {
        size_t nl = wire.find("\r\n");
        if (nl == std::string_view::npos)
            return std::nullopt;
        size_t n = std::stoul(std::string(wire.substr(0, nl)), nullptr, 16);
        wire.remove_prefix(nl + 2);
        if (n == 0)
            return wire == "\r\n" ? std::optional<std::string>(out) : std::nullopt;
        if (wire.size() < n + 2)
            return std::nullopt;
        out.append(wire.substr(0, n));
        wire.remove_prefix(n + 2);
    }
}

TEST_F(ListenerTest, AnswerWrittenInPiecesGoesOutBeforeItEnds)
{
    start();
    RawConn c(port_);
    c.send("GET /datasnap/rest/C/Fluxo/300/espera HTTP/1.1\r\nHost: x\r\n" + authHeader() + "\r\n");
    // The head and the first blocks come while the handler still holds the end.
    std::string wire = c.recvAll("\r\n\r\n");
    ASSERT_EQ(wire.rfind("HTTP/1.1 200", 0), 0u) << wire;
    EXPECT_NE(wire.find("Transfer-Encoding: chunked"), std::string::npos) << wire;
    EXPECT_EQ(wire.find("Content-Length"), std::string::npos) << wire;
    EXPECT_NE(wire.find("Content-Type: application/json"), std::string::npos) << wire;
    release();
    wire += c.recvAll("\r\n0\r\n\r\n");
    auto body = dechunk(wire.substr(wire.find("\r\n\r\n") + 4));
    ASSERT_TRUE(body);
    auto j = nlohmann::json::parse(*body);
    ASSERT_EQ(j.size(), 300u);
    EXPECT_EQ(j[299].get<std::string>(), std::string(1000, static_cast<char>('a' + 299 % 26)));
    // The connection goes on serving.
    c.send("GET /datasnap/rest/C/M/2 HTTP/1.1\r\nHost: x\r\n" + authHeader() + "Connection: close\r\n\r\n");
    EXPECT_NE(c.recvAll().find("\"args\":[\"2\"]"), std::string::npos);
}

TEST_F(ListenerTest, AnswersWrittenInPiecesByKind)
{
    start();
    struct Case {
        std::string request;
        std::string statusLine;
        bool chunked;        // sent in chunks
        bool whole;          // ends as a whole answer
        std::string body;    // for the small ones
    } cases[] = {
        // Smaller than a block: an ordinary answer with its length.
        {"GET /datasnap/rest/C/Fluxo/2 HTTP/1.1", "HTTP/1.1 200", false, true, ""},
        // Failure before the first block: the error answer replaces it.
        {"GET /datasnap/rest/C/Fluxo/2/falha HTTP/1.1", "HTTP/1.1 500", false, true, "\"falhou no meio\""},
        // Failure after part went out: cut short, never a whole answer.
        {"GET /datasnap/rest/C/Fluxo/300/falha HTTP/1.1", "HTTP/1.1 200", true, false, ""},
        // HTTP/1.0 has no chunks: the end of the connection ends the answer.
        {"GET /datasnap/rest/C/Fluxo/300 HTTP/1.0", "HTTP/1.1 200", false, true, ""},
    };
    for (const auto& k : cases) {
        RawConn c(port_);
        c.send(k.request + "\r\nHost: x\r\n" + authHeader() + "Connection: close\r\n\r\n");
        std::string wire = c.recvAll();
        ASSERT_EQ(wire.rfind(k.statusLine, 0), 0u) << k.request << ": " << wire.substr(0, 200);
        const std::string head = wire.substr(0, wire.find("\r\n\r\n") + 4);
        const std::string body = wire.substr(head.size());
        EXPECT_EQ(head.find("Transfer-Encoding: chunked") != std::string::npos, k.chunked) << k.request;
        if (k.chunked) {
            EXPECT_EQ(dechunk(body).has_value(), k.whole) << k.request;
            continue;
        }
        if (head.find("Content-Length: ") != std::string::npos) {
            EXPECT_NE(head.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
                << k.request;
        }
        if (!k.body.empty()) {
            EXPECT_EQ(body, k.body) << k.request;
        } else {
            EXPECT_TRUE(nlohmann::json::accept(body)) << k.request;
        }
    }
}

TEST_F(ListenerTest, AChunkSizeThatWouldWrapTheLimitIsRefusedAtOnce)
{
    ListenerOptions opt;
    opt.maxBodyBytes = 1000;
    start(opt);
    for (const char* size : {"ffffffffffffffff", "fffffffffffffff6", "3e0"}) {
        RawConn c(port_);
        c.send("POST /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\n" + authHeader() +
               "Transfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n" + size + "\r\n");
        // The refusal comes before any byte of the chunk is sent.
        std::string r = c.recvAll("Payload Too Large");
        EXPECT_EQ(r.rfind("HTTP/1.1 413", 0), 0u) << size << ": " << r;
        EXPECT_NE(r.find("Connection: close"), std::string::npos) << size;
    }
    EXPECT_FALSE(wasCalled("updateM"));
}

TEST_F(ListenerTest, StrictRequestsAndNoSmuggling)
{
    start();
    const std::string hidden = "GET /datasnap/rest/C/Escondido HTTP/1.1\r\nHost: x\r\n" + authHeader() + "\r\n";
    struct Case {
        std::string name;
        std::string bytes;
        std::string statusLine;
    } cases[] = {
        {"both framings", "POST /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\n" + authHeader() +
                              "Content-Length: " + std::to_string(5 + hidden.size()) +
                              "\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden, "HTTP/1.1 400"},
        {"both framings, reversed", "POST /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\n" + authHeader() +
                                        "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n" + hidden,
         "HTTP/1.1 400"},
        {"both framings, public page", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
                                       "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden, "HTTP/1.1 400"},
        {"chunks from HTTP/1.0", "POST /datasnap/rest/C/M HTTP/1.0\r\n" + authHeader() +
                                     "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden, "HTTP/1.1 400"},
        {"unknown coding", "POST /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\n" + authHeader() +
                               "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" + hidden, "HTTP/1.1 501"},
        {"double space", "GET  /datasnap/rest/C/M HTTP/1.1\r\nHost: x\r\n" + authHeader() + "\r\n" + hidden,
         "HTTP/1.1 400"},
        {"NUL in a header name", std::string("GET / HTTP/1.1\r\nHo\0st: x\r\n\r\n", 30) + hidden, "HTTP/1.1 400"},
        {"CONNECT", "CONNECT servidor:443 HTTP/1.1\r\nHost: servidor:443\r\n\r\n" + hidden, "HTTP/1.1 400"},
        {"absolute form without a path", "GET http://servidor HTTP/1.1\r\nHost: servidor\r\n\r\n" + hidden,
         "HTTP/1.1 400"},
        {"blank lines first", "\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 200"},
    };
    for (const auto& k : cases) {
        RawConn c(port_);
        c.send(k.bytes);
        std::string r = c.recvAll();   // the server closes after a refusal
        EXPECT_EQ(r.rfind(k.statusLine, 0), 0u) << k.name << ": " << r.substr(0, 120);
        EXPECT_EQ(r.find("HTTP/1.1", 1), std::string::npos) << k.name << ": a second answer";
    }
    EXPECT_FALSE(wasCalled("Escondido"));
    EXPECT_FALSE(wasCalled("updateM"));
}

} // namespace

namespace {

TEST(ListenerRestart, StopThenStartAgainOnTheSamePort)
{
    int porta = 0;
    for (int volta = 0; volta < 3; ++volta) {
        ListenerOptions opt;
        opt.host = "0.0.0.0";
        opt.port = porta;
        HttpListener l(opt, [](const HttpRequest&, HttpResponse& r) { r.body = "ok"; });
        porta = l.start();
        httplib::Client c("127.0.0.1", porta);   // left open across the stop
        auto r = c.Get("/");
        ASSERT_TRUE(r) << volta;
        EXPECT_EQ(r->body, "ok");
        l.stop();
        EXPECT_FALSE(l.running());
    }
}

} // namespace

#include "tests/support/TempDir.h"

namespace {

TEST(ListenerTls, ServesHttpsWithThePemFilesAndRefusesPlainHttp)
{
    trandor::test::TempDir t;
    const auto cert = t.path() / "cert.pem";
    const auto key = t.path() / "key.pem";
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                      "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() + "' -out '" +
                      cert.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ListenerOptions opt;
    opt.host = "127.0.0.1";
    opt.tlsCertificate = cert.string();
    opt.tlsKey = key.string();
    HttpListener l(opt, [](const HttpRequest& q, HttpResponse& r) { r.body = "seguro " + q.path; });
    int porta = l.start();

    httplib::SSLClient c("127.0.0.1", porta);
    c.set_ca_cert_path(cert.string().c_str());
    c.enable_server_certificate_verification(true);
    auto r = c.Get("/x");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->body, "seguro /x");

    httplib::Client plano("127.0.0.1", porta);
    plano.set_read_timeout(3, 0);
    auto p = plano.Get("/x");
    EXPECT_FALSE(p && p->status == 200);
    l.stop();

    ListenerOptions ruim = opt;
    ruim.tlsKey = cert.string();   // not a key
    HttpListener l2(ruim, [](const HttpRequest&, HttpResponse&) {});
    EXPECT_THROW(l2.start(), std::runtime_error);
}

} // namespace
