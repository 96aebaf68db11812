// How the embedded browser (the CNPJ lookup, the route map) is started for
// the user running the program. Its sandbox is kept on; only a program run
// as root, where the browser refuses to start with it, runs it without.
#pragma once

namespace trandor::client {

// Called before the first browser view is made (the start-up does it before
// the application object). True when the sandbox was switched off (running
// as root). A QTWEBENGINE_DISABLE_SANDBOX already set is left as it is.
bool PreparaNavegadorEmbutido();

} // namespace trandor::client
