// Runs one REST call on a new server-class instance: finds the class and
// method (404 when either is unknown), makes the instance, calls the method,
// commits the instance's transaction when the method returns and rolls it
// back when it throws (the exception then reaches the dispatcher, which
// answers its status and message), and frees the instance. A method
// registered as one that only reads runs in a read-only transaction.
#pragma once
#include "platform/rest/Dispatcher.h"

namespace trandor::server {

platform::rest::RestResult InvocaMetodo(const platform::rest::RestCall& chamada);

} // namespace trandor::server
