/*
 * Opens the libraries of a plan one after another and fills a table of function pointers from
 * their exports. For each library, openLibrary() tries its places in order, then resolveEntries()
 * looks up by name the entries that belong to it. This works on a copy of the caller's table,
 * which replaces the original only once the whole plan has succeeded. A failure closes what was
 * opened and comes back as a message built by the text helpers.
 */
#include "platform/loader/platformLoad.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/loader/libraryFile.h"
#include "platform/loader/utf8Path.h"

namespace {

std::string libraryLabel(platformLibrary library, bool simulator)
{
    const std::string prefix = simulator ? "simulated " : "";
    switch (library) {
    case platformLibrary::visa: return prefix + "VISA library";
    case platformLibrary::hx4400: return prefix + "generic carrier driver";
    case platformLibrary::hx8800: return prefix + "LXI carrier driver";
    }
    return {};
}

// The file with the system's own separators, and what points there.
std::string described(const libraryPlace &place)
{
    return pathText(pathOf(place.file).make_preferred()) + ' ' + place.where;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// The owner is told by the entry's prefix alone: whatever starts with neither hx8800_ nor hx4400_
// is looked up in the VISA library. Entries with a new driver prefix need a case here.
constexpr platformLibrary libraryOfEntry(std::string_view name)
{
    if (name.starts_with("hx8800_"))
        return platformLibrary::hx8800;
    if (name.starts_with("hx4400_"))
        return platformLibrary::hx4400;
    return platformLibrary::visa;
}

// Runs for each entry of the list with each library, so entries of the other libraries return at
// once and keep what earlier passes put there. A name the file lacks leaves its slot alone and is
// collected, so that one message can name all that are missing.
template <class Function>
void resolveEntry(Function &slot, const char *name, platformLibrary library,
                  const libraryFile &file, std::vector<std::string> &missing)
{
    if (libraryOfEntry(name) != library)
        return;
    if (void *address = file.entry(name))
        slot = reinterpret_cast<Function>(address);
    else
        missing.emplace_back(name);
}

// Every entry the programs call of the library; the names of those it lacks.
std::vector<std::string> resolveEntries(platformEntries &entries, platformLibrary library,
                                        const libraryFile &file)
{
    std::vector<std::string> missing;
// The list expands to one resolveEntry() call per entry, each with its own function type.
#define PLATFORM_ENTRY(identifier, name) \
    resolveEntry(entries.identifier, name, library, file, missing);
#include "platform/loader/platformEntryList.h"
#undef PLATFORM_ENTRY
    return missing;
}

// The loader's words, trimmed, as a sentence ending in a full stop.
std::string sentence(std::string text)
{
    // The parameter is unsigned because isspace() is undefined for negative values, which plain
    // char can give for bytes above 0x7F.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() turns the reverse iterator at the last non-space into the position just after it, so
    // " file busy\n" ends as "file busy."; blank text ends as a lone full stop.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    if (!text.ends_with('.'))
        text += '.';
    return text;
}

platformLoad failed(platformLoad::failure failure, platformLibrary library, std::string message)
{
    platformLoad load;
    load.failed = failure;
    load.library = library;
    load.message = std::move(message);
    return load;
}

// Opens the first place of the search that is there; `opened` is its index.
platformLoad openLibrary(const librarySearch &search, bool simulator, libraryFile &file,
                         std::size_t &opened)
{
    using enum platformLoad::failure;
    const std::string label = libraryLabel(search.library, simulator);
    std::vector<std::string> lookedAt;
    for (opened = 0; opened < search.places.size(); ++opened) {
        const libraryPlace &place = search.places[opened];
        lookedAt.push_back(described(place));
        // Only a place with nothing there moves the search on. A file that is there but cannot be
        // used ends it, so a broken library is reported rather than passed over for a later one.
        switch (file.open(place.file, search.library == platformLibrary::visa)) {
        case libraryFile::outcome::opened: return {};
        case libraryFile::outcome::notFound: continue;
        case libraryFile::outcome::notALibrary:
            return failed(notALibrary, search.library,
                          "The " + label + ' ' + described(place) + " is no shared library.");
        case libraryFile::outcome::notLoaded:
            return failed(notLoaded, search.library,
                          "The " + label + ' ' + described(place)
                              + " could not be loaded: " + sentence(file.reason()));
        }
    }
    return failed(notFound, search.library,
                  "No " + label + " was found: looked for " + listed(lookedAt) + '.');
}

} // namespace

platformLoad loadPlatform(const platformPlan &plan, platformEntries &entries)
{
    platformEntries resolved = entries;
    std::vector<libraryFile> opened;
    const auto closeAll = [&opened] {
        for (libraryFile &file : opened)
            file.close();
    };
    platformLoad load;
    for (const librarySearch &search : plan.libraries) {
        libraryFile file;
        std::size_t placeIndex = 0;
        platformLoad found = openLibrary(search, plan.simulator, file, placeIndex);
        if (!found.ok()) {
            closeAll();
            return found;
        }
        const std::vector<std::string> missing = resolveEntries(resolved, search.library, file);
        if (!missing.empty()) {
            // A bare name is named by the file the loader found for it.
            libraryPlace place = search.places[placeIndex];
            if (libraryFile::isBareName(place.file))
                place.file = file.path();
            // This library is not in `opened` yet, so closeAll() would miss it.
            file.close();
            closeAll();
            return failed(platformLoad::failure::missingEntries, search.library,
                          "The " + libraryLabel(search.library, plan.simulator) + ' '
                              + described(place) + " lacks the entry point"
                              + (missing.size() > 1 ? "s " : " ") + listed(missing) + '.');
        }
        load.files.push_back(file.path());
        opened.push_back(std::move(file));
    }
    // From here the table points into the loaded libraries, so this path calls close() on none of
    // them.
    entries = resolved;
    return load;
}
