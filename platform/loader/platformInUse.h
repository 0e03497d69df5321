#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/loader/platformEntries.h"

// What serves the entries.
enum class platformKind : std::uint8_t {
    none,   // nothing: every entry answers VI_ERROR_LIBRARY_NFOUND (the program runs in demo mode)
    linked, // functions linked into the program (the simulator, for tests, benchmarks, tools)
    loaded, // libraries loaded at run time: a VISA library and carrier drivers, as far as the
            // program can tell real ones
    simulator, // the simulator's own libraries, loaded at run time (--simulate)
};

struct platformInUse
{
    platformKind kind = platformKind::none;
    std::vector<std::string> files; // the libraries loaded, VISA first
    std::string benchFile; // the simulator's bench file (HX_SIM_BENCH); empty: the built-in bench
};

const platformInUse &currentPlatform();
// Puts the entries to use, once at start-up, before any of them is called.
void usePlatform(const platformEntries &entries, const platformInUse &platform);
