#pragma once

#include <string>
#include <string_view>

// Case of the Latin-1 texts VISA's callers pass: ASCII letters and the accented letters of
// Latin-1 (U+00C0 to U+00FE but the signs U+00D7 and U+00F7) have both cases.
char latin1Upper(char c);
char latin1Lower(char c);
std::string latin1Upper(std::string_view text);
bool equalIgnoringCase(std::string_view a, std::string_view b);
