/*
 * Accepts connections on a single background thread and plays the server's side of an SMTP
 * dialogue with each in turn, so a second client waits until the first session ends. Atender
 * gathers an envelope and its text, then stores a copy under mtx_ and wakes aguardar, which runs
 * on the test's thread. The refusal settings and the connection count are atomics because both
 * threads touch them without that mutex. Shutting down the listening socket makes accept fail,
 * which ends the thread.
 */
#include "tests/support/fiscal/StubSmtp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace trandor::test {

namespace {

// One recv may bring half a line or several, so the rest stays in the caller's buffer for the next
// call: after MAIL, CR LF, RC, the first call gives MAIL and leaves RC. False means the peer
// closed or recv failed.
bool LerLinha(int fd, std::string& buffer, std::string& linha) {
    for (;;) {
        auto p = buffer.find("\r\n");
        if (p != std::string::npos) {
            linha = buffer.substr(0, p);
            buffer.erase(0, p + 2);
            return true;
        }
        char b[4096];
        ssize_t n = ::recv(fd, b, sizeof b, 0);
        if (n <= 0)
            return false;
        buffer.append(b, static_cast<std::size_t>(n));
    }
}

void Escrever(int fd, const std::string& s) {
    const std::string t = s + "\r\n";
    ::send(fd, t.data(), t.size(), MSG_NOSIGNAL);
}

// Takes the text between the angle brackets, which may be empty as in a null sender; without a
// proper pair the whole line comes back.
std::string Endereco(const std::string& linha) {
    auto a = linha.find('<'), b = linha.find('>');
    return a != std::string::npos && b != std::string::npos && b > a ? linha.substr(a + 1, b - a - 1) : linha;
}

} // namespace

StubSmtp::StubSmtp() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 4) != 0)
        throw std::runtime_error("StubSmtp: no free port");
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
        for (;;) {
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0)
                return;
            ++conexoes_;
            if (recusar_ > 0) {
                --recusar_;
                Escrever(fd, "421 busy");
            } else {
                Atender(fd);
            }
            ::close(fd);
        }
    });
}

StubSmtp::~StubSmtp() {
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    if (thread_.joinable())
        thread_.join();
}

void StubSmtp::Atender(int fd) {
    std::string buffer, linha;
    MensagemSmtp m;
    Escrever(fd, "220 stub ESMTP");
    while (LerLinha(fd, buffer, linha)) {
        const std::string cmd = linha.substr(0, 4);
        // The 32 below is the byte count of both reply lines, 10 and 22 with their CR LF, and must
        // follow a change to the text.
        if (cmd == "EHLO" || cmd == "ehlo") {
            ::send(fd, "250-stub\r\n250 AUTH PLAIN LOGIN\r\n", 32, MSG_NOSIGNAL);
        } else if (cmd == "HELO") {
            Escrever(fd, "250 stub");
        } else if (cmd == "AUTH") {
            // PLAIN with or without its initial answer, LOGIN in two steps
            std::string resto;
            if (linha.find("LOGIN") != std::string::npos) {
                Escrever(fd, "334 VXNlcm5hbWU6");
                LerLinha(fd, buffer, resto);
                Escrever(fd, "334 UGFzc3dvcmQ6");
                LerLinha(fd, buffer, resto);
            } else if (linha.find(' ', 5) == std::string::npos) {
                // The search starts past the space after AUTH, so AUTH PLAIN alone is prompted
                // here, while AUTH PLAIN abc, with a space at index 10, is not.
                Escrever(fd, "334 ");
                LerLinha(fd, buffer, resto);
            }
            Escrever(fd, recusarLogin_ ? "535 5.7.8 Authentication credentials invalid" : "235 ok");
        } else if (cmd == "MAIL") {
            m = {};
            m.de = Endereco(linha);
            Escrever(fd, "250 ok");
        } else if (cmd == "RCPT") {
            m.para.push_back(Endereco(linha));
            Escrever(fd, "250 ok");
        } else if (cmd == "DATA") {
            Escrever(fd, "354 go");
            while (LerLinha(fd, buffer, linha) && linha != ".")
                m.dados += (linha.rfind("..", 0) == 0 ? linha.substr(1) : linha) + "\r\n";
            Escrever(fd, "250 queued");
            {
                std::lock_guard lk(mtx_);
                mensagens_.push_back(m);
            }
            cv_.notify_all();
        } else if (cmd == "QUIT") {
            Escrever(fd, "221 bye");
            return;
        } else {
            Escrever(fd, "250 ok");
        }
    }
}

std::vector<MensagemSmtp> StubSmtp::aguardar(std::size_t n) {
    std::unique_lock lk(mtx_);
    // A time-out is no error: the caller gets what has arrived, perhaps fewer than n.
    cv_.wait_for(lk, std::chrono::seconds(10), [&] { return mensagens_.size() >= n; });
    return mensagens_;
}

} // namespace trandor::test
