// A stub tax authority for tests: an HTTPS server on 127.0.0.1 (free port)
// that requires a client certificate issued by the test CA, routes by path
// and SOAP action, answers scripted XML (with "{{tag}}" replaced by the text
// of the first element of that local name in the request) and records every
// request it received.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fiscal/TestPki.h"

namespace httplib { class SSLServer; }

namespace trandor::test {

struct StubRequest {
    std::string path;
    std::string soapAction;      // from the content type's action parameter (or SOAPAction)
    std::string contentType;
    std::string authorization;
    std::string body;
    std::string clientSubject;   // the client certificate's subject, one line
};

class StubAutoridade {
public:
    // Server certificate from pki; client certificates must chain to pki's CA.
    explicit StubAutoridade(const TestPki& pki);
    ~StubAutoridade();
    StubAutoridade(const StubAutoridade&) = delete;
    StubAutoridade& operator=(const StubAutoridade&) = delete;

    // Answers requests to path (and, when action is not empty, with that SOAP
    // action) with the template; a later route for the same pair replaces it.
    void rota(const std::string& path, const std::string& action, const std::string& resposta, int status = 200,
              const std::string& contentType = "application/soap+xml; charset=utf-8");

    // Requests to path get no answer until soltar() (or the stub's end):
    // the client's time-out is what ends them.
    void segurar(const std::string& path);
    void soltar();

    // Called (on the stub's thread, before the answer) for every request
    // received: a test makes something happen while the authority holds
    // the document, e.g. its server going away.
    void aoReceber(std::function<void(const StubRequest&)> f);

    // Requests to path are answered only after `ms` milliseconds (a slow
    // authority); 0 removes the wait.
    void atraso(const std::string& path, int ms);

    // The answers in turn, one per request; the last one repeats.
    void sequencia(const std::string& path, const std::string& action, const std::vector<std::string>& respostas);

    int porta() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<StubRequest> recebidas() const;
    size_t quantidade() const;
    void limpar();

    // "{{tag}}" → text of the first element with that local name in request.
    static std::string preencher(const std::string& modelo, const std::string& requisicao);

private:
    struct Rota {
        std::string resposta, contentType;
        int status;
        std::vector<std::string> sequencia;
        std::size_t proxima = 0;
    };
    std::unique_ptr<httplib::SSLServer> srv_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mtx_;
    std::map<std::pair<std::string, std::string>, Rota> rotas_;
    std::vector<StubRequest> recebidas_;
    std::string segurado_;
    std::map<std::string, int> atrasos_;
    std::function<void(const StubRequest&)> aoReceber_;
    bool solto_ = false;
    std::condition_variable cvSolto_;
};

} // namespace trandor::test
