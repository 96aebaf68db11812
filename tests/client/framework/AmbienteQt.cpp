// One QApplication for the whole test program (offscreen platform), and a
// temporary home folder for the client, so that what the screens store
// beside the program (form positions, grid layouts, working folders) never
// lands in the folder the tests run from.
#include "client/shell/uGlobais.h"
#include "tests/support/Descendentes.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        trandor::test::AdotaDescendentes();
        home_ = std::make_unique<trandor::test::TempDir>("trandor-client-home");
        trandor::client::InicializaDiretorios(home_->path());
        if (!QApplication::instance()) {
            // The office screen (1366 × 768): windows are sized to fit it.
            tela_ = home_->path() / "tela.json";
            std::ofstream(tela_) << R"({"screens": [{"name": "Escritorio", "x": 0, "y": 0, "width": 1366,)"
                                    R"( "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + tela_.string().c_str());
            static int argc = 1;
            static char nome[] = "test_client_framework";
            static char* argv[] = {nome, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }
    // The globals keep naming the removed folder: a late write fails there
    // instead of falling back to the working folder.
    void TearDown() override
    {
        home_.reset();
        trandor::test::EncerraDescendentes();
    }
    QApplication* app_ = nullptr;
    std::unique_ptr<trandor::test::TempDir> home_;
    std::filesystem::path tela_;
};
const auto* registro = ::testing::AddGlobalTestEnvironment(new AmbienteQt);
} // namespace
