// The clock of a company's fiscal documents on the server: the present
// moment as the clock of the company's state reads (the civil time of its
// zone), whatever zone the server's computer is set to. Every date and time
// the server stamps on a document or a document's state (emission of a
// copy, authorisation, cancellation, events) comes from here, so that they
// agree with the times the client sent to the authority.
#pragma once
#include "common/DateTime.h"
#include "platform/firebird/Transaction.h"

#include <cstdint>

namespace trandor::server {

// Now in the zone of the company's state (its principal address); the
// computer's own clock for a company whose state is not known.
trandor::DateTime AgoraDaEmpresa(platform::firebird::Transaction& tx, int64_t empresa);

} // namespace trandor::server
