#pragma once

#include <cstdint>
#include <string>

// The libraries of the carriers' platform.
enum class platformLibrary : std::uint8_t { visa, hx4400, hx8800 };

// The file name of a library on this system: libvisa.so, libhx4400_64.so, libhx8800_64.so (on
// Windows visa64.dll, hx4400_64.dll, hx8800_64.dll).
std::string libraryFileName(platformLibrary library);
