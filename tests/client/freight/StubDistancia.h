// A distance service on 127.0.0.1: the km of each pair of address texts
// (either direction) as scripted; a pair not listed answers NOT_FOUND, and
// every request answers `statusForcado` when it is set. Requests are counted
// and the last key kept. The route calculation is pointed at it (with
// `chaveServico` as its key) while the stub lives, or at an address where
// nothing answers after `Inalcancavel`.
#pragma once
#include "tests/support/PortaMorta.h"
#include "tests/support/ServidorLocal.h"
#include "client/freight/uCalculaRotas.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace trandor::client::test {

class StubDistanciaEnderecos {
public:
    explicit StubDistanciaEnderecos(const std::string& chaveServico = "chave-de-teste")
    {
        srv_.Get("/maps/api/distancematrix/json", [this](const httplib::Request& rq, httplib::Response& rs) {
            ++pedidos;
            std::lock_guard<std::mutex> lock(m_);
            chave = rq.get_param_value("key");
            const std::string o = rq.get_param_value("origins"), d = rq.get_param_value("destinations");
            enderecos.insert(o);
            enderecos.insert(d);
            auto it = km.find({o, d});
            if (it == km.end()) it = km.find({d, o});
            if (!statusForcado.empty() || it == km.end()) {
                rs.set_content(R"({"status":")" + (statusForcado.empty() ? std::string("NOT_FOUND") : statusForcado) +
                                   R"(","rows":[]})",
                               "application/json");
                return;
            }
            rs.set_content(R"({"status":"OK","rows":[{"elements":[{"distance":{"value":)" +
                               std::to_string(it->second * 1000) + R"(},"duration":{"value":)" +
                               std::to_string(it->second * 60) + "}}]}]}",
                           "application/json");
        });
        porta_ = srv_.Inicia();
        TCalculaRotas::SetServico("http://127.0.0.1:" + std::to_string(porta_), chaveServico);
    }
    ~StubDistanciaEnderecos()
    {
        srv_.Para();
        TCalculaRotas::SetServico("", "");
    }
    void Liga(const std::string& a, const std::string& b, int quilometros)
    {
        std::lock_guard<std::mutex> lock(m_);
        km[{a, b}] = quilometros;
    }
    // From now on the route calculation goes to a port where no service
    // answers nor can start answering (held by the stub).
    void Inalcancavel()
    {
        if (!fora_)
            fora_.emplace();
        TCalculaRotas::SetServico("http://127.0.0.1:" + std::to_string(fora_->porta()), "x");
    }
    std::set<std::string> Enderecos()
    {
        std::lock_guard<std::mutex> lock(m_);
        return enderecos;
    }

    std::atomic<int> pedidos{0};
    // Written by the service's thread while a request is served; read them between requests.
    std::string chave, statusForcado;

private:
    std::map<std::pair<std::string, std::string>, int> km;
    std::set<std::string> enderecos;
    std::mutex m_;
    trandor::test::ServidorLocal srv_;
    int porta_ = 0;
    std::optional<trandor::test::PortaMorta> fora_;
};

} // namespace trandor::client::test
