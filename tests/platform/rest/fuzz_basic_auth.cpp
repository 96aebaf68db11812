// Fuzz target: the Basic authorization header takes any text; what decodes
// encodes back to the same bytes, and no header opens the account unless
// it carries the account's own user and password.
#include "platform/rest/BasicAuth.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace platform::rest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = base64Decode(text)) {
        auto again = base64Decode(base64Encode(*bytes));
        if (!again || *again != *bytes)
            std::abort();
    }
    static const RestAccount account("rest", "s3nh@");
    auto c = parseBasicAuthorization(text);
    if (account.acceptsHeader(&text) && !(c && c->user == "rest" && c->password == "s3nh@"))
        std::abort();
    static const RestAccount nobody;
    if (nobody.acceptsHeader(&text))
        std::abort();
    return 0;
}
