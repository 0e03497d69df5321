#pragma once

#include <string>
#include <vector>

#include "platform/loader/platformEntries.h"
#include "platform/loader/platformPlan.h"

// How loading a plan went.
struct platformLoad
{
    enum class failure { none, notFound, notALibrary, notLoaded, missingEntries };

    failure failed = failure::none;
    platformLibrary library = platformLibrary::visa; // the one that failed
    std::string message;                             // one line: what was looked for and where
    std::vector<std::string> files;                  // the files loaded, in the plan's order

    bool ok() const { return failed == failure::none; }
};

// Loads the plan's libraries and resolves every entry the programs call of each into `entries`.
// The first failure ends it: then nothing stays loaded and `entries` is as it was.
platformLoad loadPlatform(const platformPlan &plan, platformEntries &entries);
