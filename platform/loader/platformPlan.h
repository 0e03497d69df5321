#pragma once

#include <string>
#include <vector>

#include "platform/loader/librarySearch.h"
#include "platform/loader/platformEnvironment.h"
#include "platform/loader/platformOptions.h"

// What a program loads, and from where.
struct platformPlan
{
    bool simulator = false;               // the simulator's own libraries
    std::vector<librarySearch> libraries; // in loading order, VISA first
};

// Where a program looks for its libraries: VISA and the generic carrier driver, with lxiDriver
// the LXI carrier driver too. The simulator's libraries with --simulate, or HX_SIMULATE=1 (any
// value but empty and 0) when neither --visa nor --drivers is given; otherwise the VISA library
// at --visa, else at HX_VISA_LIBRARY, else where the system keeps it (the loader's search path;
// on Windows the system folder), and the drivers in the folder --drivers, else HX_DRIVER_DIR,
// else where the system keeps them (the loader's search path; on Windows the VXIplug&play
// folder %VXIPNPPATH64%\Win64\Bin, then the DLL search path). programFolder is the folder of the
// program's executable.
platformPlan planPlatform(const platformOptions &options, bool lxiDriver,
                          const platformEnvironment &environment, const std::string &programFolder);

// The folders the simulator's libraries are looked for in: HX_SIMULATOR_DIR alone when it is set;
// otherwise the one the install puts them in, found from the program's folder, then the build
// tree's. The first that holds the simulator's VISA library serves all of them.
std::vector<libraryPlace> simulatorFolders(const platformEnvironment &environment,
                                           const std::string &programFolder);
