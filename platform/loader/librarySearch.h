#pragma once

#include <vector>

#include "platform/loader/libraryPlace.h"
#include "platform/loader/platformLibrary.h"

// Where one library is looked for.
struct librarySearch
{
    platformLibrary library = platformLibrary::visa;
    std::vector<libraryPlace> places; // in order: the first that is there is the one loaded
};
