// Where the loader looks for the platform's libraries and what it says when it cannot load them,
// with nothing but the standard library: it runs wherever the platform layer builds, for Windows
// under wine too. Exits non-zero when a check fails, naming it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/loader/platformLoad.h"
#include "platform/loader/utf8Path.h"

namespace {

// Shared by expect and expectEqual, which add to it and return, so one run reports every failed
// check before main turns the count into the exit status.
int failures = 0;

// Prints only on failure, so a clean run stays silent. The text is the sole clue to which check
// failed, so keep it distinct from the others.
void expect(bool holds, const std::string &what)
{
    if (holds)
        return;
    ++failures;
    std::printf("FAIL %s\n", what.c_str());
}

void expectEqual(const std::string &actual, const std::string &expected, const std::string &what)
{
    if (actual == expected)
        return;
    ++failures;
    std::printf("FAIL %s\n  actual:   %s\n  expected: %s\n", what.c_str(), actual.c_str(),
                expected.c_str());
}

// The path with the system's own separators, as the messages write it.
std::string native(std::string path)
{
#ifdef _WIN32
    // The path is taken by value, so the rewriting never touches the caller's string. Elsewhere
    // than on Windows the text comes back unchanged.
    for (char &c : path)
        if (c == '/')
            c = '\\';
#endif
    return path;
}

std::string fileOf(platformLibrary library)
{
    return libraryFileName(library);
}

// A plan as one line: each library's places, "file where", ", " between places, "; " between
// libraries, and " (simulator)" at the end for the simulator's own libraries.
std::string shown(const platformPlan &plan)
{
    // A plan with VISA at "/a" for "(--visa)" and a driver at "/b" for "(--drivers)" becomes "/a
    // (--visa); /b (--drivers)". The expected texts in checkPlans are built in this form, so
    // changing a separator here means changing them too.
    std::string text;
    for (const librarySearch &search : plan.libraries) {
        if (!text.empty())
            text += "; ";
        for (std::size_t i = 0; i < search.places.size(); ++i)
            text += (i ? ", " : "") + search.places[i].file + ' ' + search.places[i].where;
    }
    return plan.simulator ? text + " (simulator)" : text;
}

using variables = std::map<std::string, std::string, std::less<>>;

// One row for planPlatform: the options, environment and driver flag that go in, and the plan
// expected out, written as shown() writes it.
struct planCase
{
    const char *what;
    platformOptions options;
    variables environment;
    // In the rows below, true adds the hx8800 library as a third search after VISA and the hx4400
    // driver; false leaves the plan at two.
    bool lxiDriver;
    std::string plan;
};

// The loads in checkMessages count on this folder not existing. It also serves as option, variable
// value and last argument of planPlatform.
const std::string nowhere = "/nonexistent/hxfrontpanels";
// Built from nowhere, so it must stay below it: constants of one source file are initialised in
// the order they are defined.
const std::string visaNowhere = nowhere + "/" + fileOf(platformLibrary::visa);
// The leading slash lets these two be appended straight to a folder.
const std::string genericIn = "/" + fileOf(platformLibrary::hx4400);
const std::string lxiIn = "/" + fileOf(platformLibrary::hx8800);

void checkPlans()
{
    const std::string drivers = native(nowhere + genericIn) + " (--drivers)";
    const std::string variableDrivers = native(nowhere + genericIn) + " (HX_DRIVER_DIR)";
#ifdef _WIN32
    // Only the "where" part on Windows, since the file before it depends on the machine; the other
    // branch gives the file and the place together.
    const std::string visaStandard = "(the system folder)";
    const std::string driverStandard =
        native("C:/Program Files/IVI Foundation/VISA/Win64/Bin" + genericIn)
        + " (the VXIplug&play folder), " + fileOf(platformLibrary::hx4400)
        + " in the DLL search path";
#else
    const std::string visaStandard = "libvisa.so in the dynamic loader's search path "
                                     "(LD_LIBRARY_PATH and the system's library folders)";
    const std::string driverStandard = "libhx4400_64.so in the dynamic loader's search path "
                                       "(LD_LIBRARY_PATH and the system's library folders)";
#endif
    // The options are given in the order VISA library, driver folder, simulator. A library named
    // in full is expected exactly as given, while a name joined to a folder by the loader is
    // expected with native separators, hence native() around some texts only.
    const std::vector<planCase> cases = {
        {"--visa and --drivers",
         {visaNowhere, nowhere, false},
         {},
         true,
         visaNowhere + " (--visa); " + drivers + "; " + native(nowhere + lxiIn) + " (--drivers)"},
        {"the variables",
         {},
         {{"HX_VISA_LIBRARY", visaNowhere}, {"HX_DRIVER_DIR", nowhere}},
         false,
         visaNowhere + " (HX_VISA_LIBRARY); " + variableDrivers},
        {"the options over the variables",
         {visaNowhere, nowhere, false},
         {{"HX_VISA_LIBRARY", "elsewhere"}, {"HX_DRIVER_DIR", "elsewhere"}},
         false,
         visaNowhere + " (--visa); " + drivers},
        {"--visa over HX_SIMULATE=1",
         {visaNowhere, {}, false},
         {{"HX_SIMULATE", "1"}},
         false,
         visaNowhere + " (--visa); " + driverStandard},
        {"HX_SIMULATE=0",
         {},
         {{"HX_SIMULATE", "0"}, {"HX_VISA_LIBRARY", visaNowhere}, {"HX_DRIVER_DIR", nowhere}},
         false,
         visaNowhere + " (HX_VISA_LIBRARY); " + variableDrivers},
        {"HX_SIMULATOR_DIR",
         {{}, {}, true},
         {{"HX_SIMULATOR_DIR", nowhere}},
         true,
         native(visaNowhere) + " (HX_SIMULATOR_DIR); " + native(nowhere + genericIn)
             + " (HX_SIMULATOR_DIR); " + native(nowhere + lxiIn)
             + " (HX_SIMULATOR_DIR) (simulator)"},
        {"HX_SIMULATE=1",
         {},
         {{"HX_SIMULATE", "1"}, {"HX_SIMULATOR_DIR", nowhere}},
         false,
         native(visaNowhere) + " (HX_SIMULATOR_DIR); " + native(nowhere + genericIn)
             + " (HX_SIMULATOR_DIR) (simulator)"},
#ifndef _WIN32
        {"the standard places", {}, {}, false, visaStandard + "; " + driverStandard},
#endif
    };
    for (const planCase &row : cases)
        expectEqual(shown(planPlatform(row.options, row.lxiDriver, environmentOf(row.environment),
                                       nowhere)),
                    row.plan, row.what);
#ifdef _WIN32
    // The system folder is the machine's; the plan names it and then the VISA library in it.
    const platformPlan standard = planPlatform({}, false, environmentOf({}), nowhere);
    // The VISA library is the plan's first search and the driver its second; at() throws instead
    // of reading past the end if either is absent.
    const libraryPlace &visa = standard.libraries.at(0).places.at(0);
    expectEqual(visa.where, visaStandard, "the system folder's VISA library");
    expect(pathOf(visa.file).is_absolute()
               && pathText(pathOf(visa.file).filename()) == "visa64.dll",
           "the system folder's visa64.dll: " + visa.file);
    // Wraps the driver search alone in a new plan, so that shown() leaves out the machine's own
    // system folder.
    expectEqual(shown({false, {standard.libraries.at(1)}}), driverStandard,
                "the drivers without VXIPNPPATH64");
    // With the variable set, its folder takes the place of the one under C:/Program Files, and the
    // DLL search path remains the last resort.
    const platformPlan vxipnp =
        planPlatform({}, false, environmentOf({{"VXIPNPPATH64", "D:/VXIpnp"}}), nowhere);
    expectEqual(shown({false, {vxipnp.libraries.at(1)}}),
                native("D:/VXIpnp/Win64/Bin" + genericIn) + " (%VXIPNPPATH64%\\Win64\\Bin), "
                    + fileOf(platformLibrary::hx4400) + " in the DLL search path",
                "the drivers under VXIPNPPATH64");
#endif
}

// Plans and tries a load that is meant to fail, and returns what the loader says about it. A load
// that succeeded would also be expected to break the check on the entries below.
std::string loadMessage(const platformOptions &options, const variables &environment)
{
    platformEntries entries;
    const platformLoad load =
        loadPlatform(planPlatform(options, false, environmentOf(environment), nowhere), entries);
    ViSession resourceManager = VI_NULL;
    // The entry is called although no library was loaded, so the table must hold something
    // callable from the start that answers with this status.
    expect(entries.viOpenDefaultRM(&resourceManager) == VI_ERROR_LIBRARY_NFOUND,
           "no entry filled by a failed load");
    return load.message;
}

void checkMessages()
{
    // A name beyond ASCII goes to the system and into the message unchanged.
    const std::string accented = nowhere + "/Z\xc3\xbcrich/" + fileOf(platformLibrary::visa);
    expectEqual(loadMessage({accented, {}, false}, {}),
                "No VISA library was found: looked for " + native(accented) + " (--visa).",
                "no VISA library at --visa");
    expectEqual(loadMessage({}, {{"HX_SIMULATOR_DIR", nowhere}, {"HX_SIMULATE", "1"}}),
                "No simulated VISA library was found: looked for " + native(visaNowhere)
                    + " (HX_SIMULATOR_DIR).",
                "no simulator");

    // Passed to the filesystem calls so that they report errors here instead of throwing. The code
    // is not read: a failed step shows up as a wrong message in the checks after it.
    std::error_code error;
    // The random number keeps runs that share the temporary folder apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error)
        / ("hxloaderplan-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder / "Z\xc3\xbcrich", error);
    const std::string text = pathText(folder / "Z\xc3\xbcrich" / fileOf(platformLibrary::visa));
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(pathOf(text)) << "A text file under the VISA library's name.\n";
    expectEqual(loadMessage({text, {}, false}, {}),
                "The VISA library " + native(text) + " (--visa) is no shared library.",
                "a text file for the VISA library");
    // A library in a folder named beyond ASCII is loaded, and what it lacks named.
    const std::string partial =
        pathText(folder / "Z\xc3\xbcrich" / "partial" / fileOf(platformLibrary::visa));
    // The partial library gets a folder of its own because the text file above already has the
    // VISA library's name in the parent folder.
    std::filesystem::create_directories(pathOf(partial).parent_path(), error);
    std::filesystem::copy_file(pathOf(HX_PARTIAL_VISA), pathOf(partial), error);
    expectEqual(loadMessage({partial, {}, false}, {}),
                "The VISA library " + native(partial)
                    + " (--visa) lacks the entry point viGetAttribute.",
                "a VISA library lacking an entry point");
    const std::string folderText = pathText(folder);
    // A folder exists, so the answer expected is "is no shared library" and not "was found: looked
    // for".
    expectEqual(loadMessage({}, {{"HX_VISA_LIBRARY", folderText}}),
                "The VISA library " + native(folderText)
                    + " (HX_VISA_LIBRARY) is no shared library.",
                "a folder for the VISA library");
    // Reached even after failed checks, since those only count, so the folder is not left behind
    // by them.
    std::filesystem::remove_all(folder, error);
}

} // namespace

int main()
{
    checkPlans();
    checkMessages();
    if (failures)
        std::printf("%d check(s) failed\n", failures);
    // The count itself would be a poor exit status: POSIX systems keep only its low eight bits, so
    // 256 failures would look like success.
    return failures ? 1 : 0;
}
