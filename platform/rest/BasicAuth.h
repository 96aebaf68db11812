// HTTP basic authentication of the one REST account: the header is decoded
// and both parts compared in constant time (no early exit on the first
// differing byte, nor on a length difference).
#pragma once
#include "common/Base64.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::rest {

struct Credentials {
    std::string user;
    std::string password;
};

// "Basic dXNlcjpwYXNz" -> {"user", "pass"}; nullopt when not a valid basic header.
std::optional<Credentials> parseBasicAuthorization(std::string_view headerValue);

bool constantTimeEquals(std::string_view a, std::string_view b);

using trandor::base64Encode;
// Strict decoding (padding optional); nullopt on any character outside the alphabet.
std::optional<std::string> base64Decode(std::string_view text);

class RestAccount {
public:
    RestAccount() = default;
    RestAccount(std::string user, std::string password)
        : user_(std::move(user)), password_(std::move(password)),
          header_(user_.empty() ? std::string() : "Basic " + base64Encode(user_ + ":" + password_)) {}
    // An account without a user name accepts nobody.
    bool accepts(const Credentials& c) const;
    bool acceptsHeader(const std::string* authorization) const;
    const std::string& user() const { return user_; }

private:
    std::string user_;
    std::string password_;
    // The header as clients write it, compared first (in constant time too)
    // so the common case decodes nothing.
    std::string header_;
};

} // namespace platform::rest
