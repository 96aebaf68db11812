// An HTTP server of a test on 127.0.0.1: routes are set as on any
// httplib::Server, then Inicia() binds a free port and serves on a thread of
// its own until Para() or the destructor. A stub whose handlers use its own
// members calls Para() first in its destructor, before those members go.
#pragma once
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace trandor::test {

class ServidorLocal : public httplib::Server {
public:
    ~ServidorLocal() override { Para(); }

    // Answers the port.
    int Inicia()
    {
        porta_ = bind_to_any_port("127.0.0.1");
        th_ = std::thread([this] { listen_after_bind(); });
        while (!is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return porta_;
    }
    void Para()
    {
        if (!th_.joinable()) return;
        stop();
        th_.join();
    }
    int Porta() const { return porta_; }
    std::string Endereco() const { return "http://127.0.0.1:" + std::to_string(porta_); }

private:
    std::thread th_;
    int porta_ = 0;
};

} // namespace trandor::test
