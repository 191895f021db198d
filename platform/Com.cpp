/*
 * Converts identifiers between their text form and the GUID structure, and defines the two fixed
 * interface identifiers through the same parser.
 */
#include "platform/Com.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::com {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool parseGuid(const char* text, GUID* out) {
    if (!text || !out) return false;
    std::string s(text);
    // 38 characters are the 36 of the identifier plus both braces; a single brace fails the length
    // test that follows.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
    std::uint8_t bytes[16];
    int n = 0;
    // Digits are taken in pairs. A hyphen beyond the four checked ones leaves too few digits for
    // 16 bytes, so it is refused here or by the final count.
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '-') {
            ++i;
            continue;
        }
        const int hi = hexDigit(s[i]), lo = i + 1 < s.size() ? hexDigit(s[i + 1]) : -1;
        if (hi < 0 || lo < 0 || n >= 16) return false;
        bytes[n++] = std::uint8_t(hi * 16 + lo);
        i += 2;
    }
    if (n != 16) return false;
    GUID g;
    // Shifts make "12345678" the value 0x12345678 on either byte order; Data4 keeps the order of
    // the text.
    g.Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.Data2 = std::uint16_t((bytes[4] << 8) | bytes[5]);
    g.Data3 = std::uint16_t((bytes[6] << 8) | bytes[7]);
    std::memcpy(g.Data4, bytes + 8, 8);
    *out = g;
    return true;
}

GUID guidFromString(const char* text) {
    GUID g;
    if (!parseGuid(text, &g)) std::abort();
    return g;
}

std::string guidToString(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

// Set during start-up, so static initialisers in other source files must not rely on them.
const IID IID_IUnknown = guidFromString("{00000000-0000-0000-C000-000000000046}");
const IID IID_IClassFactory = guidFromString("{00000001-0000-0000-C000-000000000046}");

} // namespace platform::com
