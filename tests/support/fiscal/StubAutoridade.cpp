/*
 * Runs an HTTPS server on its own thread and gives one catch-all POST handler the whole exchange:
 * it builds a StubRequest, passes it to the test's callback, records it, then holds it, rejects it
 * or answers from the route table. The test thread may change routes, delays and holds while
 * requests are in flight, so both sides share that state under mtx_. A held request waits on
 * cvSolto_, which lets go of the mutex meanwhile, and the destructor must release it before it
 * stops the server.
 */
#include "tests/support/fiscal/StubAutoridade.h"

#include <algorithm>

#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <regex>
#include <stdexcept>

namespace trandor::test {

namespace {

// SOAP 1.2 carries the action inside Content-Type and SOAP 1.1 in a header of its own, so the
// first is tried before the second. A Content-Type of application/soap+xml; action="urn:x";
// charset=utf-8 gives urn:x, cut at the semicolon and freed of its quotes.
std::string acaoDe(const httplib::Request& req) {
    std::string ct = req.get_header_value("Content-Type");
    auto p = ct.find("action=");
    if (p != std::string::npos) {
        std::string a = ct.substr(p + 7);
        auto fim = a.find(';');
        if (fim != std::string::npos)
            a = a.substr(0, fim);
        if (a.size() >= 2 && a.front() == '"' && a.back() == '"')
            a = a.substr(1, a.size() - 2);
        return a;
    }
    std::string s = req.get_header_value("SOAPAction");
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

std::string sujeitoCliente(const httplib::Request& req) {
    if (!req.ssl)
        return {};
    // SSL_get_peer_certificate hands over a reference, which X509_free below must give back.
    X509* c = SSL_get_peer_certificate(const_cast<SSL*>(req.ssl));
    if (!c)
        return {};
    char buf[512];
    X509_NAME_oneline(X509_get_subject_name(c), buf, sizeof buf);
    X509_free(c);
    return buf;
}

} // namespace

std::string StubAutoridade::preencher(const std::string& modelo, const std::string& requisicao) {
    static const std::regex marca(R"(\{\{([A-Za-z0-9_]+)\}\})");
    std::string r;
    auto inicio = modelo.cbegin();
    for (std::sregex_iterator it(modelo.begin(), modelo.end(), marca), fim; it != fim; ++it) {
        r.append(inicio, modelo.cbegin() + it->position());
        // The optional prefix lets {{nRec}} take 12 from an element ns:nRec holding 12, while the
        // space or closing bracket required after the name keeps it off longer names. With no
        // match the marker vanishes.
        std::regex elem("<(?:[A-Za-z0-9_]+:)?" + (*it)[1].str() + R"((?:\s[^>]*)?>([^<]*)<)");
        std::smatch m;
        if (std::regex_search(requisicao, m, elem))
            r += m[1].str();
        inicio = modelo.cbegin() + it->position() + it->length();
    }
    r.append(inicio, modelo.cend());
    return r;
}

StubAutoridade::StubAutoridade(const TestPki& pki) {
    srv_ = std::make_unique<httplib::SSLServer>(pki.serverCertPem().c_str(), pki.serverKeyPem().c_str(),
                                                pki.caPem().c_str());
    if (!srv_->is_valid())
        throw std::runtime_error("StubAutoridade: TLS set-up failed");
    srv_->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        StubRequest r{req.path, acaoDe(req), req.get_header_value("Content-Type"),
                      req.get_header_value("Authorization"), req.body, sujeitoCliente(req)};
        // The callback is copied under the lock and run without it, so it may call the stub's own
        // methods; at that moment the request is not yet in recebidas_.
        std::function<void(const StubRequest&)> avisa;
        {
            std::lock_guard lk(mtx_);
            avisa = aoReceber_;
        }
        if (avisa)
            avisa(r);
        std::unique_lock lk(mtx_);
        recebidas_.push_back(r);
        if (!segurado_.empty() && r.path == segurado_) {
            cvSolto_.wait(lk, [this] { return solto_; });
            res.status = 503;
            return;
        }
        auto it = rotas_.find({r.path, r.soapAction});
        // A route for the exact action wins; one set with an empty action serves the path's
        // remaining actions.
        if (it == rotas_.end())
            it = rotas_.find({r.path, ""});
        if (it == rotas_.end()) {
            res.status = 404;
            res.set_content("sem rota para " + r.path + " " + r.soapAction, "text/plain");
            return;
        }
        Rota& rota = it->second;
        std::string resposta = rota.resposta;
        if (!rota.sequencia.empty()) {
            // With three answers, proxima 0, 1 and 2 pick them in turn, and from 3 on min keeps
            // index 2.
            resposta = rota.sequencia[std::min(rota.proxima, rota.sequencia.size() - 1)];
            ++rota.proxima;
        }
        res.status = rota.status;
        res.set_content(preencher(resposta, r.body), rota.contentType.c_str());
        const auto espera = atrasos_.find(r.path);
        if (espera != atrasos_.end() && espera->second > 0) {
            const int ms = espera->second;
            // Sleep without the mutex, or a slow path would block other requests and the test's
            // calls.
            lk.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    });
    port_ = srv_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("StubAutoridade: no free port");
    thread_ = std::thread([this] { srv_->listen_after_bind(); });
    for (int i = 0; i < 500 && !srv_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

StubAutoridade::~StubAutoridade() {
    // A handler still waiting in a held request would keep the server thread from ending, and join
    // would hang.
    soltar();
    srv_->stop();
    if (thread_.joinable())
        thread_.join();
}

void StubAutoridade::rota(const std::string& path, const std::string& action, const std::string& resposta, int status,
                          const std::string& contentType) {
    std::lock_guard lk(mtx_);
    // The whole entry is replaced, so a sequence set earlier for this pair goes too.
    rotas_[{path, action}] = Rota{resposta, contentType, status};
}

void StubAutoridade::segurar(const std::string& path) {
    std::lock_guard lk(mtx_);
    segurado_ = path;
    solto_ = false;
}

void StubAutoridade::soltar() {
    {
        std::lock_guard lk(mtx_);
        solto_ = true;
    }
    cvSolto_.notify_all();
}

void StubAutoridade::aoReceber(std::function<void(const StubRequest&)> f) {
    std::lock_guard lk(mtx_);
    aoReceber_ = std::move(f);
}

void StubAutoridade::atraso(const std::string& path, int ms) {
    std::lock_guard lk(mtx_);
    atrasos_[path] = ms;
}

void StubAutoridade::sequencia(const std::string& path, const std::string& action,
                               const std::vector<std::string>& respostas) {
    std::lock_guard lk(mtx_);
    Rota r{respostas.empty() ? std::string() : respostas.back(), "application/soap+xml; charset=utf-8", 200};
    r.sequencia = respostas;
    rotas_[{path, action}] = r;
}

std::string StubAutoridade::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<StubRequest> StubAutoridade::recebidas() const {
    std::lock_guard lk(mtx_);
    return recebidas_;
}

size_t StubAutoridade::quantidade() const {
    std::lock_guard lk(mtx_);
    return recebidas_.size();
}

void StubAutoridade::limpar() {
    std::lock_guard lk(mtx_);
    recebidas_.clear();
}

} // namespace trandor::test
