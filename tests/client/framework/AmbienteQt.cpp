// One QApplication for the whole test program (offscreen platform).
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class AmbienteQt : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char nome[] = "test_client_framework";
            static char* argv[] = {nome, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }
    QApplication* app_ = nullptr;
};
const auto* registro = ::testing::AddGlobalTestEnvironment(new AmbienteQt);
} // namespace
