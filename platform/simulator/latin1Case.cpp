/*
 * Converts and compares Latin-1 text byte by byte, without consulting the C locale. Two range
 * tests decide whether a byte has a counterpart in the other case, and a fixed distance leads to
 * it; the string functions build on the single-character ones.
 */
#include "platform/simulator/latin1Case.h"

#include <algorithm>

namespace {

// The distance is 32 for ASCII and for the accented letters alike: 'A' 0x41 to 'a' 0x61, 0xC9 to
// 0xE9.
constexpr unsigned char caseDistance = 'a' - 'A';

bool isUpper(unsigned char c)
{
    // The range ends at 0xDE because 0xDF, the sharp s, has no capital in Latin-1. For the same
    // reason isLower stops before 0xFF.
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool isLower(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

} // namespace

char latin1Upper(char c)
{
    // Where char is signed, 0xE9 would be negative and miss every range, so the tests work on the
    // unsigned byte.
    const auto byte = static_cast<unsigned char>(c);
    return isLower(byte) ? char(byte - caseDistance) : c;
}

char latin1Lower(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return isUpper(byte) ? char(byte + caseDistance) : c;
}

std::string latin1Upper(std::string_view text)
{
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](char c) { return latin1Upper(c); });
    return upper;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // Texts of different lengths compare unequal; no characters beyond the shorter one are read.
    return std::ranges::equal(a, b,
                              [](char x, char y) { return latin1Upper(x) == latin1Upper(y); });
}
