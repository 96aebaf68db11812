// One QApplication for the whole test program (offscreen), and every
// TrataErro of the client sent to the dialog service the test installed.
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "client/shell/uTrataErros.h"
#include "tests/support/Descendentes.h"

namespace {

class QtAmbiente : public ::testing::Environment {
public:
    void SetUp() override
    {
        trandor::test::AdotaDescendentes();
        // The office screen (1366 × 768) of the offscreen platform: windows are sized to fit it.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
            tela_ = std::filesystem::temp_directory_path() / ("trandor-tela-" + std::to_string(::getpid()) + ".json");
            std::ofstream(tela_) << R"({"screens": [{"name": "Escritorio", "x": 0, "y": 0, "width": 1366,)"
                                    R"( "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + tela_.string().c_str());
        }
        static int argc = 1;
        static char nome[] = "test_client_shell";
        static char* argv[] = {nome, nullptr};
        app_ = new QApplication(argc, argv);
        trandor::client::InstalaTrataErroCliente();
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
        if (!tela_.empty()) {
            std::error_code ec;
            std::filesystem::remove(tela_, ec);
        }
        trandor::test::EncerraDescendentes();
    }

private:
    QApplication* app_ = nullptr;
    std::filesystem::path tela_;
};

[[maybe_unused]] const auto* ambiente = ::testing::AddGlobalTestEnvironment(new QtAmbiente);

} // namespace
