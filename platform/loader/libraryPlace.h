#pragma once

#include <string>

// One place a library is looked for: a file, by its path or by a bare name that the system's
// loader looks for in its own places, and what points there, as the messages name it after the
// file: "(--visa)", or for a bare name "in the dynamic loader's search path (...)".
struct libraryPlace
{
    std::string file; // in UTF-8, as all the loader's paths
    std::string where;
};
