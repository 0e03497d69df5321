#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The loader keeps paths and texts in UTF-8. The system takes and answers its own: on Windows wide
// strings, which these convert to and from, elsewhere the bytes as they are.
std::filesystem::path pathOf(std::string_view utf8);
std::string pathText(const std::filesystem::path &path);

#ifdef _WIN32
std::wstring wideOf(std::string_view utf8);
std::string wideText(std::wstring_view wide);
#endif
