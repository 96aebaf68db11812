// Request-target helpers: path segments split before percent-decoding (an
// escaped "/" stays inside its segment), and the query content read as
// name=value fields in the order sent.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::rest {

// "%41" -> "A"; '+' stays '+' (path rules). Invalid escapes are kept as they are.
std::string percentDecode(std::string_view s);
// Form rules: also '+' -> ' '.
std::string formDecode(std::string_view s);
// "/a/b%2Fc/" -> {"a", "b/c", ""}: split on '/', then each piece decoded.
// The leading '/' does not make an empty first segment.
std::vector<std::string> splitPath(std::string_view rawPath);
// "b=2&a=1&c" -> {{"b","2"},{"a","1"},{"c",""}}, form-decoded, in order.
std::vector<std::pair<std::string, std::string>> queryFields(std::string_view rawQuery);

} // namespace platform::rest
