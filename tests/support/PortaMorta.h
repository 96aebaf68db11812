// A local TCP port where nothing answers and nothing can start answering
// while the object lives: a socket bound to it without listening, without
// SO_REUSEADDR, so no other server (of this test or of another run on the
// machine) can take the port. A connect to it is refused at once.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace trandor::test {

class PortaMorta {
public:
    PortaMorta()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0)
            throw std::runtime_error("socket");
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t n = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
            ::close(fd_);
            throw std::runtime_error("bind");
        }
        porta_ = ntohs(a.sin_port);
    }
    ~PortaMorta() { ::close(fd_); }
    PortaMorta(const PortaMorta&) = delete;
    PortaMorta& operator=(const PortaMorta&) = delete;

    int porta() const { return porta_; }

private:
    int fd_ = -1;
    int porta_ = 0;
};

} // namespace trandor::test
