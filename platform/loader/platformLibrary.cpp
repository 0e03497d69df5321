/*
 * Gives each library's file name for the system the code is built for, without a folder; a value
 * outside the enumeration yields empty text.
 */
#include "platform/loader/platformLibrary.h"

std::string libraryFileName(platformLibrary library)
{
    switch (library) {
#ifdef _WIN32
    case platformLibrary::visa: return "visa64.dll";
    case platformLibrary::hx4400: return "hx4400_64.dll";
    case platformLibrary::hx8800: return "hx8800_64.dll";
#else
    case platformLibrary::visa: return "libvisa.so";
    case platformLibrary::hx4400: return "libhx4400_64.so";
    case platformLibrary::hx8800: return "libhx8800_64.so";
#endif
    }
    return {};
}
