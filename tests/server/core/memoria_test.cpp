// The server's memory after refused requests: bodies refused on several
// threads at once must not stay in the process once they are answered.
#include "platform/rest/BasicAuth.h"
#include "tests/support/server/ServidorTeste.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using trandor::test::ServidorTeste;

namespace {

long residenteKb()
{
    std::ifstream f("/proc/self/status");
    std::string l;
    while (std::getline(f, l))
        if (l.rfind("VmRSS:", 0) == 0)
            return std::stol(l.substr(6));
    return 0;
}

int conecta(int porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int status(int fd)
{
    std::string in;
    char buf[4096];
    while (in.find("\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return 0;
        in.append(buf, static_cast<size_t>(n));
    }
    return in.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(in.c_str() + 9) : 0;
}

// A chunked body that would go on for 2 GB, sent until the server answers.
int corpoSemFim(int porta, const std::string& caminho, const std::string& auth)
{
    const int fd = conecta(porta);
    if (fd < 0)
        return 0;
    const std::string head = "POST " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + auth +
                             "\r\nTransfer-Encoding: chunked\r\n\r\n";
    (void)!::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string chunk = "100000\r\n" + std::string(1u << 20, '[') + "\r\n";
    for (int i = 0; i < 2048; ++i) {
        pollfd p{fd, POLLIN | POLLOUT, 0};
        if (::poll(&p, 1, 30000) <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)))
            break;
        if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0)
            break;
    }
    const int s = status(fd);
    ::close(fd);
    return s;
}

// A whole body of `tamanho` bytes that is not JSON.
int corpoInvalido(int porta, const std::string& caminho, const std::string& auth, size_t tamanho)
{
    const int fd = conecta(porta);
    if (fd < 0)
        return 0;
    std::string req = "POST " + caminho + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + auth +
                      "\r\nContent-Length: " + std::to_string(tamanho) + "\r\n\r\n";
    req.append(tamanho, '{');
    for (std::string_view resto = req; !resto.empty();) {
        const ssize_t n = ::send(fd, resto.data(), resto.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        resto.remove_prefix(static_cast<size_t>(n));
    }
    const int s = status(fd);
    ::close(fd);
    return s;
}

} // namespace

// Bodies refused on several threads at once (chunked ones past the body
// limit, answered 413, and whole ones that are not JSON, answered 400): once
// answered, the server's memory comes back to within twice its idle size
// plus 50 MB, whatever threads served them.
TEST(MemoriaServidor, RefusedBodiesGiveTheirMemoryBack)
{
    // A body limit of 16 MB keeps the test short; what each refusal leaves
    // behind is the same.
    ServidorTeste::Opcoes o;
    o.limiteCorpoMB = 16;
    ServidorTeste srv(o);
    const std::string auth = "Basic " + platform::rest::base64Encode(srv.opcoes().usuario + ":" + srv.opcoes().senha);
    const std::string caminho = "/datasnap/rest/TfSMClientes/Clientes";
    ASSERT_EQ(srv.get("/datasnap/rest/TfServerMethods/EchoString/abc")->status, 200);
    const long ocioso = residenteKb();

    std::atomic<int> recusas413{0}, recusas400{0};
    std::vector<std::thread> ts;
    for (int t = 0; t < 8; ++t)
        ts.emplace_back([&] {
            for (int i = 0; i < 2; ++i)
                recusas413 += corpoSemFim(srv.porta(), caminho, auth) == 413;
            recusas400 += corpoInvalido(srv.porta(), caminho, auth, 12u << 20) == 400;
        });
    for (auto& t : ts)
        t.join();
    EXPECT_EQ(recusas413, 16);
    EXPECT_EQ(recusas400, 8);

    const long meta = 2 * ocioso + 50 * 1024;
    long agora = residenteKb();
    for (int i = 0; i < 100 && agora > meta; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        agora = residenteKb();
    }
    EXPECT_LE(agora, meta) << "idle " << ocioso << " KB, still " << agora << " KB after 20 s";
}
