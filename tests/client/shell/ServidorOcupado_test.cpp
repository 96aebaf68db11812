// A server busy with other large requests answers 503 "Servidor ocupado,
// tente novamente" before it reads anything of a request: the request layer
// waits, with the wait notice saying so, and sends the request again, then
// puts the notice back as it was. A stand-in server on 127.0.0.1 answers busy
// as often as the test says.
#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <mutex>
#include <vector>

#include "client/shell/uAguardar.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uRestCliente.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/support/ServidorLocal.h"

namespace trandor::client::teste {
namespace {

// Answers busy the first `ocupadas` times, then the import's answer; keeps
// every body it got.
class ServidorOcupado : public trandor::test::ServidorLocal {
public:
    explicit ServidorOcupado(int ocupadas, std::string outro503 = {}) : ocupadas_(ocupadas)
    {
        Post(R"(/datasnap/rest/TfSMCTe/.*)", [this, outro503](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lk(m_);
            corpos.push_back(q.body);
            if (static_cast<int>(corpos.size()) <= ocupadas_) {
                r.status = 503;
                r.set_content(outro503.empty() ? "\"Servidor ocupado, tente novamente\"" : outro503,
                              "application/json");
                return;
            }
            r.set_header("Trandor-Aviso", R"("Cadeia do certificado n\u00e3o verificada")");
            r.set_content(R"({"result":[true]})", "application/json");
        });
    }
    ~ServidorOcupado() override { Para(); }
    std::vector<std::string> Corpos()
    {
        std::lock_guard lk(m_);
        return corpos;
    }

private:
    int ocupadas_;
    std::mutex m_;
    std::vector<std::string> corpos;
};

class AguardaServidorOcupado : public ClienteTeste {
protected:
    void SetUp() override
    {
        ClienteTeste::SetUp();
        espera_ = EsperaServidorOcupadoMs;
    }
    void TearDown() override
    {
        EsperaServidorOcupadoMs = espera_;
        ClienteTeste::TearDown();
    }
    // The wait notice's text and visibility, sampled while the call waits.
    std::vector<std::pair<std::string, bool>> avisos;
    nlohmann::json chama(ServidorOcupado& s)
    {
        HostServidor = "127.0.0.1";
        PortaServidor = std::to_string(s.Inicia());
        URLServidor = MontaURLServidor(HostServidor, PortaServidor);
        SysManager->AvisoEspera->Exibir("Importando dados do arquivo XML para o sistema");
        QTimer amostra;
        QObject::connect(&amostra, &QTimer::timeout, [&] {
            avisos.emplace_back(SysManager->AvisoEspera->Mensagem(), SysManager->AvisoEspera->Visivel());
        });
        amostra.start(100);
        TProxyServidor proxy("TfSMCTe");
        return proxy.ChamaImportacaoComCorpo("%22ImportaCTe_ArquivoXML%22", nlohmann::json::array({"60, 97, 47, 62", 4, "a.xml"}),
                                             {"1"}, 10000);
    }
    bool mostrouOcupado() const
    {
        for (const auto& [texto, visivel] : avisos)
            if (visivel && texto.find("Servidor ocupado") != std::string::npos)
                return true;
        return false;
    }

private:
    int espera_ = 0;
};

} // namespace

TEST_F(AguardaServidorOcupado, EsperaEEnviaDeNovoAteOServidorAceitar)
{
    ServidorOcupado s(2);
    const auto valores = chama(s);
    // Sent three times, the same body each time; the third was taken, and
    // every value of the answer reaches the caller.
    const auto corpos = s.Corpos();
    ASSERT_EQ(corpos.size(), 3u);
    EXPECT_EQ(corpos[0], corpos[2]);
    ASSERT_EQ(valores.size(), 2u) << valores.dump();
    EXPECT_EQ(valores[0], true);
    EXPECT_EQ(valores[1], "Cadeia do certificado não verificada");
    // Meanwhile the wait notice said the server was busy; then it is back.
    EXPECT_TRUE(mostrouOcupado());
    EXPECT_EQ(SysManager->AvisoEspera->Mensagem(), "Importando dados do arquivo XML para o sistema");
    EXPECT_TRUE(SysManager->AvisoEspera->Visivel());
}

TEST_F(AguardaServidorOcupado, DesisteDepoisDaEsperaEDizQueOServidorEstaOcupado)
{
    EsperaServidorOcupadoMs = 1500;
    ServidorOcupado s(1000);
    try {
        chama(s);
        ADD_FAILURE() << "the call went through";
    } catch (const TErroServidor& e) {
        EXPECT_EQ(e.status, 503);
        EXPECT_NE(std::string(e.what()).find("Servidor ocupado"), std::string::npos) << e.what();
    }
    EXPECT_GE(s.Corpos().size(), 2u);
    EXPECT_EQ(SysManager->AvisoEspera->Mensagem(), "Importando dados do arquivo XML para o sistema");
}

TEST_F(AguardaServidorOcupado, OutroErro503NaoSeRepete)
{
    // A 503 that is not the busy answer (a server being restored, a proxy)
    // may have done something: it is reported, never sent again.
    ServidorOcupado s(1000, "\"Servidor em manutenção\"");
    EXPECT_THROW(chama(s), TErroServidor);
    EXPECT_EQ(s.Corpos().size(), 1u);
    EXPECT_FALSE(mostrouOcupado());
}

} // namespace trandor::client::teste
