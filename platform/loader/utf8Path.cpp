/*
 * Converts between the loader's UTF-8 text and the system's own path form: through UTF-16 on
 * Windows, byte for byte elsewhere.
 */
#include "platform/loader/utf8Path.h"

#ifdef _WIN32
#include <windows.h>

std::wstring wideOf(std::string_view utf8)
{
    // The first call only measures; with the size given, no terminator is counted, and empty text
    // yields length 0.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string wideText(std::wstring_view wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

std::filesystem::path pathOf(std::string_view utf8)
{
    // Going through wide text keeps the path from being read in the system's narrow code page.
    return wideOf(utf8);
}

std::string pathText(const std::filesystem::path &path)
{
    return wideText(path.native());
}
#else
std::filesystem::path pathOf(std::string_view utf8)
{
    return std::string(utf8);
}

std::string pathText(const std::filesystem::path &path)
{
    return path.native();
}
#endif
