/*
 * Decides which library files to try, and in which order, without loading them. planPlatform()
 * first chooses between the simulator and the real libraries, then builds one search per library:
 * real ones from the options, else the environment, else the standard places; the simulator's from
 * its own folders. Each place carries a phrase saying what pointed there, for the messages. The
 * disk is consulted only to find the folder that holds the simulator's VISA library.
 */
#include "platform/loader/platformPlan.h"

#include <filesystem>
#include <span>

#include "platform/loader/utf8Path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
constexpr const char *searchPath = "in the DLL search path";
#else
constexpr const char *searchPath =
    "in the dynamic loader's search path (LD_LIBRARY_PATH and the system's library folders)";
#endif

// Normalising works on the text alone, not on the disk: on Linux "/opt/hx/../sim" with the VISA
// library gives "/opt/sim/libvisa.so".
std::string inFolder(const std::string &folder, platformLibrary library)
{
    return pathText((pathOf(folder) / libraryFileName(library)).lexically_normal());
}

std::vector<libraryPlace> standardPlaces(platformLibrary library,
                                         const platformEnvironment &environment)
{
    const std::string name = libraryFileName(library);
#ifdef _WIN32
    if (library == platformLibrary::visa) {
        wchar_t folder[MAX_PATH] = {};
        // The call returns the length without the terminator, 0 on failure, or the size it needs
        // when the buffer is too small; the test below keeps that last value from being used as a
        // length.
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        const std::string system =
            wideText(std::wstring_view(folder, length < MAX_PATH ? length : 0));
        return {{inFolder(system, library), "(the system folder)"}};
    }
    // VXIplug&play drivers keep their DLLs in <VXIPNPPATH64>\Win64\Bin.
    const std::string root = environment("VXIPNPPATH64");
    const std::string where =
        root.empty() ? "(the VXIplug&play folder)" : "(%VXIPNPPATH64%\\Win64\\Bin)";
    const std::string vxipnp = root.empty() ? "C:/Program Files/IVI Foundation/VISA" : root;
    return {{inFolder(vxipnp + "/Win64/Bin", library), where}, {name, searchPath}};
#else
    (void)environment;
    return {{name, searchPath}};
#endif
}

// The library at the option's or the variable's path, else in its standard places.
std::vector<libraryPlace> visaPlaces(const platformOptions &options,
                                     const platformEnvironment &environment)
{
    // A place given by hand is the only one tried, so a mistyped path fails instead of falling
    // back to another installation.
    if (!options.visa.empty())
        return {{options.visa, "(--visa)"}};
    const std::string variable = environment("HX_VISA_LIBRARY");
    if (!variable.empty())
        return {{variable, "(HX_VISA_LIBRARY)"}};
    return standardPlaces(platformLibrary::visa, environment);
}

std::vector<libraryPlace> driverPlaces(platformLibrary library, const platformOptions &options,
                                       const platformEnvironment &environment)
{
    if (!options.drivers.empty())
        return {{inFolder(options.drivers, library), "(--drivers)"}};
    const std::string variable = environment("HX_DRIVER_DIR");
    if (!variable.empty())
        return {{inFolder(variable, library), "(HX_DRIVER_DIR)"}};
    return standardPlaces(library, environment);
}

bool holdsFile(const std::string &file)
{
    // With the error_code overload a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code error;
    return std::filesystem::exists(pathOf(file), error);
}

} // namespace

std::vector<libraryPlace> simulatorFolders(const platformEnvironment &environment,
                                           const std::string &programFolder)
{
    const std::string variable = environment("HX_SIMULATOR_DIR");
    if (!variable.empty())
        return {{variable, "(HX_SIMULATOR_DIR)"}};
    std::vector<libraryPlace> folders{
        {pathText((pathOf(programFolder) / pathOf(HX_SIMULATOR_RELATIVE_DIR)).lexically_normal()),
         "(installed with the program)"}};
#ifdef HX_SIMULATOR_BUILD_DIR
    folders.push_back({HX_SIMULATOR_BUILD_DIR, "(the build tree)"});
#endif
    return folders;
}

platformPlan planPlatform(const platformOptions &options, bool lxiDriver,
                          const platformEnvironment &environment, const std::string &programFolder)
{
    // VISA must stay first: the real plan takes the rest, from index 1, as drivers.
    std::vector<platformLibrary> libraries{platformLibrary::visa, platformLibrary::hx4400};
    if (lxiDriver)
        libraries.push_back(platformLibrary::hx8800);
    const std::string simulate = environment("HX_SIMULATE");
    const bool placesGiven = !options.visa.empty() || !options.drivers.empty();
    platformPlan plan;
    // --simulate wins over --visa and --drivers, but HX_SIMULATE yields to them: with
    // HX_SIMULATE=1 and --visa given, placesGiven is true and the real libraries are planned.
    // HX_SIMULATE=no still turns the simulator on.
    plan.simulator = options.simulate || (!placesGiven && !simulate.empty() && simulate != "0");
    if (!plan.simulator) {
        plan.libraries.push_back({platformLibrary::visa, visaPlaces(options, environment)});
        for (platformLibrary library : std::span(libraries).subspan(1))
            plan.libraries.push_back({library, driverPlaces(library, options, environment)});
        return plan;
    }
    std::vector<libraryPlace> folders = simulatorFolders(environment, programFolder);
    for (const libraryPlace &folder : folders) {
        // If no folder holds the VISA library, all of them stay in the plan, so the message for
        // the failed load can list each.
        if (holdsFile(inFolder(folder.file, platformLibrary::visa))) {
            // The braces copy the folder before the vector is replaced; the loop must end here,
            // since `folder` refers into the old contents.
            folders = {folder};
            break;
        }
    }
    for (platformLibrary library : libraries) {
        librarySearch search{library, {}};
        for (const libraryPlace &folder : folders)
            search.places.push_back({inFolder(folder.file, library), folder.where});
        plan.libraries.push_back(search);
    }
    return plan;
}
