#pragma once

#include <QString>

// Where the command line says the platform is.
struct platformOptions
{
    QString visa;          // --visa PATH: the VISA library's file
    QString drivers;       // --drivers DIR: the folder of the carrier drivers
    bool simulate = false; // --simulate: the simulator's own libraries
};
