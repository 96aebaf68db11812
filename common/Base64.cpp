// Base64 encoding and decoding.
#include "common/Base64.h"

#include <array>
#include <cstdint>

namespace trandor {

namespace {
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string base64Encode(std::string_view in)
{
    std::string out;
    // Each started group of three bytes gives four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    // Read as unsigned, since a negative char would spread its sign bits over the whole group.
    auto b = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
    for (; i + 3 <= in.size(); i += 3) {
        unsigned v = b(i) << 16 | b(i + 1) << 8 | b(i + 2);
        out += kB64[v >> 18 & 63];
        out += kB64[v >> 12 & 63];
        out += kB64[v >> 6 & 63];
        out += kB64[v & 63];
    }
    // One byte left fills two characters, the second padded with zero bits: "M" (0x4D) gives
    // indexes 19 and 16, so "TQ==".
    if (in.size() - i == 1) {
        unsigned v = b(i) << 16;
        out += kB64[v >> 18 & 63];
        out += kB64[v >> 12 & 63];
        out += "==";
    } else if (in.size() - i == 2) {
        unsigned v = b(i) << 16 | b(i + 1) << 8;
        out += kB64[v >> 18 & 63];
        out += kB64[v >> 12 & 63];
        out += kB64[v >> 6 & 63];
        out += '=';
    }
    return out;
}

bool base64Decode(std::string_view in, std::string& out)
{
    static const auto table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kB64[i])] = static_cast<int8_t>(i);
        return t;
    }();
    // Cleared before reading, so the input must not be a view of out. After a failure, out may
    // hold the bytes decoded so far.
    out.clear();
    out.reserve(in.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    size_t pad = 0;
    for (char ch : in) {
        if (ch == '\r' || ch == '\n' || ch == ' ' || ch == '\t') continue;
        if (ch == '=') { ++pad; continue; }
        if (pad) return false;   // data after padding
        int v = table[static_cast<unsigned char>(ch)];
        if (v < 0) return false;
        // Old bits shift out at the top harmlessly, as the arithmetic is unsigned and only the low
        // 12 bits matter.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // Leftover bits tell the last group's length: 4 after two characters, 2 after three, and 6
    // after a lone one, which cannot make a byte.
    if (pad > 2 || bits >= 6) return false;
    return true;
}

} // namespace trandor
