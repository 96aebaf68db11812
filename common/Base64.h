// Base64 (standard alphabet, padded) for bytes that travel or are kept as
// text: pictures in the wire JSON, encoded settings values.
#pragma once
#include <string>
#include <string_view>

namespace trandor {

std::string base64Encode(std::string_view bytes);

// Blanks and line breaks are skipped and the padding may be left out; false
// on any other character outside the alphabet, on data after the padding
// and on a last group of a single character.
bool base64Decode(std::string_view text, std::string& out);

} // namespace trandor
