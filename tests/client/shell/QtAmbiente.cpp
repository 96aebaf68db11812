// One QApplication for the whole test program (offscreen), and every
// TrataErro of the client sent to the dialog service the test installed.
#include <QApplication>

#include <gtest/gtest.h>

#include "client/shell/uTrataErros.h"

namespace {

class QtAmbiente : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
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
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] const auto* ambiente = ::testing::AddGlobalTestEnvironment(new QtAmbiente);

} // namespace
