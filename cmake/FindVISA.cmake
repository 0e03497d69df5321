# FindVISA: the installed VISA library, linked as a shared library. Only the library is looked
# for: the programs compile against our own declarations (platform/visa.h).
#
# Searched, in this order:
#   HX_VISA_ROOT (a CMake or environment variable): the library's folder, or a folder whose lib,
#     lib64 or Win64/Lib_x64/msc holds it;
#   on Windows the 64-bit VISA install: $ENV{VXIPNPPATH64}/Win64/Lib_x64/msc, else
#     <Program Files>/IVI Foundation/VISA/Win64/Lib_x64/msc (visa64.lib), and visa64.dll in its
#     Win64/Bin folder or the system folder;
#   elsewhere the system's library folders (libvisa.so).
#
# Result variables: VISA_FOUND, VISA_LIBRARIES, VISA_LIBRARY (cache; on Windows the import
# library), VISA_RUNTIME_LIBRARY (Windows: the DLL, when found).
# Imported target: VISA::VISA.

include(FindPackageHandleStandardArgs)
include(${CMAKE_CURRENT_LIST_DIR}/hxImportedLibrary.cmake)

set(_visa_hints ${HX_VISA_ROOT} $ENV{HX_VISA_ROOT})
set(_visa_suffixes lib lib64 lib/${CMAKE_LIBRARY_ARCHITECTURE})
if(WIN32)
    set(_visa_names visa64)
    set(_visa_file visa64.lib)
    set(_visa_installs $ENV{VXIPNPPATH64} "$ENV{ProgramW6432}/IVI Foundation/VISA"
        "$ENV{ProgramFiles}/IVI Foundation/VISA" "C:/Program Files/IVI Foundation/VISA")
    list(APPEND _visa_suffixes Win64/Lib_x64/msc Lib_x64/msc)
else()
    set(_visa_names visa)
    set(_visa_file libvisa.so)
    set(_visa_installs)
endif()

find_library(VISA_LIBRARY NAMES ${_visa_names}
    HINTS ${_visa_hints} PATHS ${_visa_installs} PATH_SUFFIXES ${_visa_suffixes})
if(WIN32)
    find_file(VISA_RUNTIME_LIBRARY NAMES visa64.dll
        HINTS ${_visa_hints} PATHS ${_visa_installs} "$ENV{SystemRoot}/System32"
        PATH_SUFFIXES bin Bin Win64/Bin)
    mark_as_advanced(VISA_RUNTIME_LIBRARY)
endif()
mark_as_advanced(VISA_LIBRARY)

find_package_handle_standard_args(VISA REQUIRED_VARS VISA_LIBRARY
    REASON_FAILURE_MESSAGE
    "No VISA library (${_visa_file}) was found. Set HX_VISA_ROOT to the folder that holds it, or build with -DHX_PLATFORM=simulator.")

if(VISA_FOUND)
    set(VISA_LIBRARIES ${VISA_LIBRARY})
    hx_import_shared_library(VISA::VISA "${VISA_LIBRARY}" "${VISA_RUNTIME_LIBRARY}")
endif()
unset(_visa_hints)
unset(_visa_suffixes)
unset(_visa_names)
unset(_visa_file)
unset(_visa_installs)
