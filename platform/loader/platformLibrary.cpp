#include "platform/loader/platformLibrary.h"

QString libraryFileName(platformLibrary library)
{
    switch (library) {
#ifdef _WIN32
    case platformLibrary::visa: return QStringLiteral("visa64.dll");
    case platformLibrary::hx4400: return QStringLiteral("hx4400_64.dll");
    case platformLibrary::hx8800: return QStringLiteral("hx8800_64.dll");
#else
    case platformLibrary::visa: return QStringLiteral("libvisa.so");
    case platformLibrary::hx4400: return QStringLiteral("libhx4400_64.so");
    case platformLibrary::hx8800: return QStringLiteral("libhx8800_64.so");
#endif
    }
    return {};
}
