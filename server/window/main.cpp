// trandor-server-window [--home DIR]: the "Servidor" window.
//
// SIGINT and SIGTERM end it as they end the headless server: the listener
// stops and the program exits.
#include "uFormPrincipal.h"

#include "platform/firebird/Attachment.h"
#include "server/core/uGlobaisServidor.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int g_sinais[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_sinais[1], &c, 1);
}

// A pipe the handler writes to and the event loop reads: the stop runs on
// the window's thread, outside the handler.
bool InstalaSinaisDeEncerramento()
{
    if (::pipe2(g_sinais, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction sa{};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's own dialogs (the file dialog of "...") in Portuguese.
    auto* traducao = new QTranslator(&app);
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
    std::optional<std::filesystem::path> home;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--home" && i + 1 < argc)
            home = argv[++i];
        else if (a.rfind("--home=", 0) == 0)
            home = a.substr(7);
    }
    auto dir = trandor::server::ResolveHomeServidor(home);
    trandor::server::ForcaDiretorio(dir);
    // The engine's lock and temporary files in the home, before it loads.
    platform::firebird::useEngineFolder(dir / "Firebird");
    TfFormPrincipal janela(dir);
    if (InstalaSinaisDeEncerramento()) {
        auto* aviso = new QSocketNotifier(g_sinais[0], QSocketNotifier::Read, &app);
        QObject::connect(aviso, &QSocketNotifier::activated, &app, [&janela] {
            char c;
            while (::read(g_sinais[0], &c, 1) > 0) {
            }
            janela.ParaServidor();
            QCoreApplication::exit(0);
        });
    }
    janela.show();
    const int rc = app.exec();
    // The listener stopped and every log line written: the process ends here,
    // without the destructors of the engine's and the toolkit's globals, whose
    // order at exit is not the program's to keep (it crashed there).
    janela.ParaServidor();
    std::fflush(nullptr);
    std::_Exit(rc);
}
