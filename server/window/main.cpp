// trandor-server-window [--home DIR]: the "Servidor" window.
//
// SIGINT and SIGTERM end it as they end the headless server, whatever the
// window is doing: the listener stops and the program exits, within ten
// seconds even while a start is still preparing its database. The signals
// are taken by a thread of their own (blocked everywhere else), never by the
// window's event loop.
#include "uFormPrincipal.h"

#include "platform/firebird/Attachment.h"
#include "server/core/LogServidor.h"
#include "server/core/uGlobaisServidor.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

// What ending may take in all, and what of it the work running may keep.
constexpr auto kPrazoEncerramento = std::chrono::seconds(8);

sigset_t SinaisDeEncerramento()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so that every thread inherits the block and
    // only the waiting thread below takes them.
    const sigset_t sinais = SinaisDeEncerramento();
    ::pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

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
    trandor::server::DefineArquivoLog(dir / "trandor-server.log");
    // The engine's lock and temporary files in the home, before it loads.
    platform::firebird::useEngineFolder(dir / "Firebird");
    TfFormPrincipal janela(dir);

    std::thread([&janela, sinais] {
        int sinal = 0;
        if (::sigwait(&sinais, &sinal) != 0)
            return;
        trandor::server::LogInfo(std::string("Sinal ") + (sinal == SIGINT ? "SIGINT" : "SIGTERM") +
                                 " recebido: encerrando");
        janela.Encerra(kPrazoEncerramento);
        std::fflush(nullptr);
        std::_Exit(0);
    }).detach();

    janela.show();
    const int rc = app.exec();
    // The listener stopped and every log line written: the process ends here,
    // without the destructors of the engine's and the toolkit's globals, whose
    // order at exit is not the program's to keep (it crashed there).
    janela.Encerra(kPrazoEncerramento);
    std::fflush(nullptr);
    std::_Exit(rc);
}
