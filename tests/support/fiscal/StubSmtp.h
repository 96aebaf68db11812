// A stub SMTP server for tests: plain SMTP on 127.0.0.1 (free port) that
// accepts any sender, recipient and login, records every message it was
// given (envelope and data) and lets a test wait for them; it can also
// turn connections or logins away.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace trandor::test {

struct MensagemSmtp {
    std::string de;
    std::vector<std::string> para;
    std::string dados;   // the DATA text, dot-unstuffed, CR LF lines
};

class StubSmtp {
public:
    StubSmtp();
    ~StubSmtp();
    StubSmtp(const StubSmtp&) = delete;
    StubSmtp& operator=(const StubSmtp&) = delete;

    int porta() const { return port_; }
    // The messages received so far, after waiting (up to 10 s) for n of them.
    std::vector<MensagemSmtp> aguardar(std::size_t n);
    // The next n connections are turned away with "421" (a busy server).
    void recusarProximas(int n) { recusar_ = n; }
    // Logins are refused with "535" (a wrong user or password).
    void recusarLogin(bool r) { recusarLogin_ = r; }
    // Connections accepted so far (turned away ones included).
    int conexoes() const { return conexoes_; }

private:
    void Atender(int fd);
    int listen_ = -1;
    int port_ = 0;
    std::atomic<int> recusar_{0};
    std::atomic<bool> recusarLogin_{false};
    std::atomic<int> conexoes_{0};
    std::thread thread_;
    std::mutex mtx_;
    std::condition_variable cv_;
    std::vector<MensagemSmtp> mensagens_;
};

} // namespace trandor::test
