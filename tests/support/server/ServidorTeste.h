// The real server for tests: a temp home folder with its BD.ini, an
// embedded database made by the upgrade (built once per test program and
// copied for each fixture), the server started in-process on 127.0.0.1 on a
// free port, and HTTP clients with the REST account.
//
//   trandor::test::ServidorTeste srv;                  // started
//   auto r = srv.get("/datasnap/rest/TfServerMethods/EchoString/abc");
//   auto tx = srv.banco();                             // own attachment for checks
//
// One server per process at a time (the server classes reach it globally).
#pragma once
#include "platform/firebird/Attachment.h"
#include "platform/firebird/ConnectionParams.h"
#include "server/core/Servidor.h"
#include "tests/support/TempDir.h"

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace trandor::test {

class ServidorTeste {
public:
    struct Opcoes {
        bool iniciar = true;                 // start at construction
        std::string usuario = "teste";       // the REST account written to BD.ini
        std::string senha = "senha-de-teste";
        int limiteCorpoMB = 0;               // LIMITE_CORPO_MB; 0: the default
        bool estatisticas = true;            // the server keeps index statistics current
    };

    ServidorTeste();
    explicit ServidorTeste(Opcoes opcoes);
    ~ServidorTeste();

    void inicia();
    void para();

    const std::filesystem::path& home() const;
    std::filesystem::path arquivoBanco() const;     // the database file
    platform::firebird::ConnectionParams params() const;
    // A new attachment of the test's own to the same database.
    std::unique_ptr<platform::firebird::Attachment> banco() const;
    // One statement on an attachment of the test's own, committed: with `ler`
    // the first column of the first row (empty when no row or null),
    // otherwise run for its effect (empty answer).
    std::string sql(const std::string& comando, bool ler = true) const;
    int porta() const;
    trandor::server::Servidor& servidor();
    const Opcoes& opcoes() const { return opcoes_; }

    // A client on 127.0.0.1:porta, paths sent as written (no re-encoding),
    // with the REST account unless `autenticado` is false.
    std::unique_ptr<httplib::Client> cliente(bool autenticado = true) const;
    httplib::Result get(const std::string& caminho) const;
    httplib::Result post(const std::string& caminho, const std::string& corpo) const;
    httplib::Result put(const std::string& caminho, const std::string& corpo) const;
    httplib::Result del(const std::string& caminho) const;

private:
    Opcoes opcoes_;
    TempDir dir_;
    std::unique_ptr<trandor::server::Servidor> servidor_;
};

} // namespace trandor::test
