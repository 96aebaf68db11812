// What a failed call to an outside service tells the clerk: the cause in
// Portuguese (a refused connection, a service that did not answer in time,
// an address that is not https), never a bare library code.
#include "fiscal/core/FiscSSLHttp.h"
#include "tests/support/PortaMorta.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A port that takes connections and never says a word (a hung service).
class ServicoMudo {
public:
    ServicoMudo()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0)
            throw std::runtime_error("socket");
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
    }
    ~ServicoMudo() { ::close(fd_); }
    int porta() const { return porta_; }

private:
    int fd_ = -1;
    int porta_ = 0;
};

} // namespace

TEST(PostarHttps, AFalhaDizACausaEmPortugues)
{
    trandor::test::PortaMorta fechada;
    ServicoMudo mudo;
    struct Caso {
        std::string url;
        const char* causa;
    };
    for (const Caso& c : {Caso{"https://127.0.0.1:" + std::to_string(fechada.porta()) + "/20/index.soap",
                               "não houve resposta do serviço (conexão recusada)"},
                          Caso{"https://127.0.0.1:" + std::to_string(mudo.porta()) + "/20/index.soap",
                               "o serviço não respondeu a tempo"},
                          Caso{"http://127.0.0.1:" + std::to_string(fechada.porta()) + "/20/index.soap",
                               "o endereço do serviço não usa conexão segura (https): a chamada não foi feita"},
                          Caso{"https://127.0.0.1:99999999/x", "o endereço do serviço é inválido"}}) {
        SCOPED_TRACE(c.url);
        fisc::TRequisicaoHttp req;
        req.URL = c.url;
        req.Dados = "<x/>";
        req.TimeOut = 400;
        const auto r = fisc::PostarHttps(req);
        EXPECT_NE(r.InternalErrorCode, 0);
        EXPECT_EQ(r.Erro, c.causa);
        EXPECT_EQ(r.Erro.find("erro "), std::string::npos);
    }
}
