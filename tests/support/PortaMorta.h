// Local TCP ports a test holds with a socket bound to 127.0.0.1 without
// listening: a connect to one is refused at once, for as long as the object
// lives, and the port is not given to any other server meanwhile.
//
// PortaMorta(): a port where nothing answers and nothing can start
// answering. Bound without SO_REUSEADDR, so no other server (of this test or
// of another run on the machine) can take it.
//
// PortaMorta(porta): the port of a server of the test that has just stopped,
// held from then on, so the client still pointed there finds no one. Bound
// with SO_REUSEADDR, since the connections the server closed may keep the
// port a while (TIME_WAIT); the kernel gives a port bound so to no bind of
// a free port (port 0), which is how every server of the tests takes its
// own. Fails when a server listens there again.
//
// PortaReservada: a free port for a server the test starts on it by number
// (a program given "--port", the window's port field). Bound with
// SO_REUSEADDR as above: no other server gets it while it is held, and the
// test's server, which binds with SO_REUSEADDR, takes it and listens on it.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace trandor::test {

class PortaMorta {
public:
    PortaMorta() : PortaMorta(0, false) {}
    explicit PortaMorta(int porta) : PortaMorta(porta, true) {}
    ~PortaMorta() { ::close(fd_); }
    PortaMorta(const PortaMorta&) = delete;
    PortaMorta& operator=(const PortaMorta&) = delete;

    int porta() const { return porta_; }

protected:
    PortaMorta(int porta, bool reusavel)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            throw std::runtime_error("socket");
        int um = 1;
        if (reusavel)
            ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(porta));
        socklen_t n = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
            const std::string erro = std::strerror(errno);
            ::close(fd_);
            throw std::runtime_error("porta " + std::to_string(porta) + " não pôde ser tomada: " + erro);
        }
        porta_ = ntohs(a.sin_port);
    }

private:
    int fd_ = -1;
    int porta_ = 0;
};

class PortaReservada : public PortaMorta {
public:
    PortaReservada() : PortaMorta(0, true) {}
};

} // namespace trandor::test
