// The answer of a REST call. A method's result and its out parameters form
// the envelope {"result":[…]}; the result formatter then sends most answers
// bare: arrays, texts, null and negative integers lose the envelope, while
// [true]/[false], non-negative integers, the two DSAdmin calls and six named
// TfServerMethods calls keep it. All texts here are JSON, ASCII only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::rest {

// The JSON string literal of a UTF-8 text, non-ASCII as \uXXXX (invalid
// bytes become U+FFFD).
std::string jsonString(std::string_view utf8);

// {"result":[v1,v2,…]}, written once at its final size.
std::string envelope(const std::vector<std::string>& values);

// The answer text for `command` ("Class.Method", as registered) whose result
// array holds `values` (JSON texts). A bare answer is the result's own text
// (moved, not copied), so a large list exists once in memory.
std::string formatResult(std::string_view command, std::vector<std::string>&& values);
std::string formatResult(std::string_view command, const std::vector<std::string>& values);

} // namespace platform::rest
