// Fiscal work off the user-interface thread: the certificate, signing,
// validation and the authority's services run on a worker thread while the
// window keeps painting behind the wait notice; the caller gets the
// result, or the work's exception, when it ends.
#pragma once
#include <functional>

namespace trandor::client {

void ExecutaEmSegundoPlano(const std::function<void()>& trabalho);

} // namespace trandor::client
