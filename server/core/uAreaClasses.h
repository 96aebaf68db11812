// The 55 area classes published over REST, in the order of the server's table.
#pragma once
#include <cstddef>

namespace trandor::server {

const char* const* ClassesArea(std::size_t* quantidade);

} // namespace trandor::server
