#include "client/shell/uNavegadorEmbutido.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace trandor::client {

bool PreparaNavegadorEmbutido()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") != "0";
    // The browser's sandbox cannot run as root (the browser then ends the
    // whole program): without it the pages run with less protection, so it
    // is switched off only there.
    if (::geteuid() != 0)
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}

} // namespace trandor::client
