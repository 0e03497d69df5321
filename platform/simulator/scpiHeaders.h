#pragma once

#include <string_view>

// Whether a program header names the command of a SCPI-style pattern: nodes split by ':', each
// taken in its short form (the pattern's leading upper-case part) or its long form, in any case;
// a node in brackets may be left out; a query ends in '?'. A leading ':' is the root.
// E.g. "SYST:ERR?", ":system:error:next?" and "Syst:Err:Next?" all name "SYSTem:ERRor[:NEXT]?",
// and "*idn?" names "*IDN?".
bool matchesScpiHeader(std::string_view header, std::string_view pattern);
