/*
 * Loads a shared library through dlopen or LoadLibraryExW and looks up functions in it. Opening
 * first releases what the object held, then checks a path on disk before asking the loader; a bare
 * name skips those checks, since only the loader knows where it searches. Lookups and the path
 * query work on the handle a successful open leaves, and answer null or an empty text without one.
 */
#include "platform/loader/libraryFile.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/loader/utf8Path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

// The first bytes of every shared library of the system's format: ELF, or on Windows the
// MS-DOS header of a portable executable.
bool startsLikeALibrary(const std::filesystem::path &file)
{
#ifdef _WIN32
    constexpr std::string_view magic = "MZ";
#else
    // Split in two because a hex escape takes in every hex digit after it: in a single literal the
    // E of ELF would join the 7f.
    constexpr std::string_view magic = "\x7f"
                                       "ELF";
#endif
    std::ifstream opened(file, std::ios::binary);
    std::array<char, magic.size()> start{};
    opened.read(start.data(), std::streamsize(start.size()));
    // A file shorter than the magic fails the read, so it counts as no library.
    return opened && std::string_view(start.data(), start.size()) == magic;
}

std::string canonicalText(const std::filesystem::path &file)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(file, error);
    return error ? std::string() : pathText(canonical);
}

#ifdef _WIN32
std::string lastErrorText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message =
        length ? wideText(std::wstring_view(text, length)) : "error " + std::to_string(error);
    LocalFree(text);
    return message;
}
#endif

} // namespace

bool libraryFile::isBareName(std::string_view file)
{
#ifdef _WIN32
    return file.find_first_of("/\\:") == std::string_view::npos;
#else
    return file.find('/') == std::string_view::npos;
#endif
}

libraryFile::outcome libraryFile::open(const std::string &file, bool global)
{
    // Released before anything is checked, so a failed open leaves the object closed rather than
    // holding the earlier library.
    close();
    d_reason.clear();
    const bool bare = isBareName(file);
    const std::filesystem::path path = pathOf(file);
    if (!bare) {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            return outcome::notFound;
        if (!std::filesystem::is_regular_file(path, error) || !startsLikeALibrary(path))
            return outcome::notALibrary;
    }
#ifdef _WIN32
    (void)global;
    std::error_code error;
    // LOAD_WITH_ALTERED_SEARCH_PATH needs an absolute path with backslashes; it makes the loader
    // look for the library's own dependencies in the library's directory.
    const std::wstring name =
        bare ? path.native() : std::filesystem::absolute(path, error).make_preferred().native();
    HMODULE module =
        LoadLibraryExW(name.c_str(), nullptr, bare ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        // Read at once, because later system calls can overwrite the thread's last error.
        const DWORD failure = GetLastError();
        d_reason = lastErrorText(failure);
        if (bare && failure == ERROR_MOD_NOT_FOUND)
            return outcome::notFound;
        // For a path, ERROR_MOD_NOT_FOUND ends here as notLoaded: the file itself was found above,
        // so the missing module is one it depends on.
        return failure == ERROR_BAD_EXE_FORMAT ? outcome::notALibrary : outcome::notLoaded;
    }
    d_handle = module;
#else
    dlerror();
    // RTLD_NOW resolves functions during the load, so an unresolved one fails here with a reason
    // and not at its first call.
    d_handle = dlopen(file.c_str(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
    if (!d_handle) {
        const char *error = dlerror();
        d_reason = error ? error : "";
        // The loader's words for a name it found nowhere.
        if (bare && d_reason.find("No such file or directory") != std::string::npos)
            return outcome::notFound;
        return outcome::notLoaded;
    }
#endif
    return outcome::opened;
}

void *libraryFile::entry(const char *name) const
{
    if (!d_handle)
        return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(d_handle), name));
#else
    return dlsym(d_handle, name);
#endif
}

std::string libraryFile::path() const
{
    if (!d_handle)
        return {};
#ifdef _WIN32
    std::wstring name(32768, L'\0');
    // The call returns the length without the terminator, which trims the buffer; on failure it
    // returns 0 and the path comes out empty.
    name.resize(
        GetModuleFileNameW(static_cast<HMODULE>(d_handle), name.data(), DWORD(name.size())));
    return canonicalText(name);
#else
    link_map *map = nullptr;
    if (dlinfo(d_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return canonicalText(map->l_name);
#endif
}

void libraryFile::close()
{
    if (!d_handle)
        return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(d_handle));
#else
    dlclose(d_handle);
#endif
    // Makes a second close() do nothing.
    d_handle = nullptr;
}
