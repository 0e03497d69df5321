#pragma once

#include <string>
#include <string_view>
#include <utility>

// A shared library opened through the system's dynamic loader (dlopen, on Windows LoadLibraryEx),
// by a path or by a bare name the loader searches for. It stays loaded until close(): the
// programs never close the libraries they use.
class libraryFile
{
public:
    enum class outcome {
        opened,
        notFound,    // no such file (a path), or the loader found none (a bare name)
        notALibrary, // the file is no shared library: not even the format's first bytes
        notLoaded,   // the loader refused it, e.g. for a library it needs in turn: see reason
    };

    libraryFile() = default;
    libraryFile(const libraryFile &) = delete;
    libraryFile &operator=(const libraryFile &) = delete;
    libraryFile(libraryFile &&other) noexcept
        : d_handle(std::exchange(other.d_handle, nullptr)), d_reason(std::move(other.d_reason))
    { }

    // Whether the file is a bare name, which the system's loader looks for in its own places.
    static bool isBareName(std::string_view file);

    // With global, the library's symbols also serve the libraries loaded after it (VISA's, for
    // drivers that expect to find them).
    outcome open(const std::string &file, bool global);
    // The loader's words for the last failed open.
    std::string reason() const { return d_reason; }
    bool isOpen() const { return d_handle != nullptr; }
    // An exported function's address; null when the library has no such entry.
    void *entry(const char *name) const;
    // The file the loader loaded (for a bare name, the one it found), its canonical path.
    std::string path() const;
    void close();

private:
    void *d_handle = nullptr;
    std::string d_reason;
};
