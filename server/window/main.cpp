// trandor-server-window [--home DIR]: the "Servidor" window.
#include "uFormPrincipal.h"

#include "server/core/uGlobaisServidor.h"

#include <QApplication>

#include <optional>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    TfFormPrincipal janela(dir);
    janela.show();
    return app.exec();
}
