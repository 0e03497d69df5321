#pragma once

#include <string>

// Where the command line says the platform is.
struct platformOptions
{
    std::string visa;      // --visa PATH: the VISA library's file
    std::string drivers;   // --drivers DIR: the folder of the carrier drivers
    bool simulate = false; // --simulate: the simulator's own libraries
};
