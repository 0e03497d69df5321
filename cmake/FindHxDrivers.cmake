# FindHxDrivers: the carrier maker's instrument driver libraries, linked as shared libraries.
# Components: hx4400_64 (the generic carrier driver) and hx8800_64 (the LXI carrier driver); both
# when none are named. Only the libraries are looked for: the programs compile against our own
# declarations (platform/hx4400_64.h, platform/hx8800_64.h).
#
# Searched, in this order:
#   HX_DRIVER_ROOT (a CMake or environment variable): the libraries' folder, or a folder whose
#     lib, lib64 or Win64/Lib_x64/msc holds them;
#   on Windows the VXIplug&play folders of a 64-bit VISA install: $ENV{VXIPNPPATH64}, else
#     <Program Files>/IVI Foundation/VISA, with the import libraries (hx4400_64.lib) in
#     Win64/Lib_x64/msc and the DLLs in Win64/Bin;
#   elsewhere the system's library folders (libhx4400_64.so, libhx8800_64.so).
#
# Result variables: HxDrivers_FOUND, HxDrivers_LIBRARIES, and per component
# HxDrivers_<component>_FOUND, HxDrivers_<component>_LIBRARY (cache; on Windows the import
# library) and HxDrivers_<component>_RUNTIME_LIBRARY (Windows: the DLL, when found).
# Imported targets: HxDrivers::hx4400_64, HxDrivers::hx8800_64.

include(FindPackageHandleStandardArgs)
include(${CMAKE_CURRENT_LIST_DIR}/hxImportedLibrary.cmake)

if(NOT HxDrivers_FIND_COMPONENTS)
    set(HxDrivers_FIND_COMPONENTS hx4400_64 hx8800_64)
    set(HxDrivers_FIND_REQUIRED_hx4400_64 TRUE)
    set(HxDrivers_FIND_REQUIRED_hx8800_64 TRUE)
endif()

set(_hxdrivers_hints ${HX_DRIVER_ROOT} $ENV{HX_DRIVER_ROOT})
set(_hxdrivers_suffixes lib lib64 lib/${CMAKE_LIBRARY_ARCHITECTURE})
set(_hxdrivers_installs)
if(WIN32)
    set(_hxdrivers_installs $ENV{VXIPNPPATH64} "$ENV{ProgramW6432}/IVI Foundation/VISA"
        "$ENV{ProgramFiles}/IVI Foundation/VISA" "C:/Program Files/IVI Foundation/VISA")
    list(APPEND _hxdrivers_suffixes Win64/Lib_x64/msc Lib_x64/msc)
endif()

set(HxDrivers_LIBRARIES)
set(_hxdrivers_missing)
foreach(_hxdrivers_component IN LISTS HxDrivers_FIND_COMPONENTS)
    set(_hxdrivers_variable HxDrivers_${_hxdrivers_component}_LIBRARY)
    find_library(${_hxdrivers_variable} NAMES ${_hxdrivers_component}
        HINTS ${_hxdrivers_hints} PATHS ${_hxdrivers_installs}
        PATH_SUFFIXES ${_hxdrivers_suffixes})
    mark_as_advanced(${_hxdrivers_variable})
    set(_hxdrivers_runtime "")
    if(WIN32)
        find_file(HxDrivers_${_hxdrivers_component}_RUNTIME_LIBRARY
            NAMES ${_hxdrivers_component}.dll HINTS ${_hxdrivers_hints}
            PATHS ${_hxdrivers_installs} PATH_SUFFIXES bin Bin Win64/Bin)
        mark_as_advanced(HxDrivers_${_hxdrivers_component}_RUNTIME_LIBRARY)
        set(_hxdrivers_runtime "${HxDrivers_${_hxdrivers_component}_RUNTIME_LIBRARY}")
    endif()
    if(${_hxdrivers_variable})
        set(HxDrivers_${_hxdrivers_component}_FOUND TRUE)
        list(APPEND HxDrivers_LIBRARIES ${${_hxdrivers_variable}})
        hx_import_shared_library(HxDrivers::${_hxdrivers_component} "${${_hxdrivers_variable}}"
            "${_hxdrivers_runtime}")
    else()
        set(HxDrivers_${_hxdrivers_component}_FOUND FALSE)
        list(APPEND _hxdrivers_missing ${_hxdrivers_component})
    endif()
endforeach()

set(_hxdrivers_files ${_hxdrivers_missing})
if(WIN32)
    list(TRANSFORM _hxdrivers_files APPEND .lib)
else()
    list(TRANSFORM _hxdrivers_files REPLACE "(.+)" "lib\\1.so")
endif()
list(JOIN _hxdrivers_files ", " _hxdrivers_files)
find_package_handle_standard_args(HxDrivers HANDLE_COMPONENTS
    REQUIRED_VARS HxDrivers_LIBRARIES
    REASON_FAILURE_MESSAGE
    "The carrier driver libraries (${_hxdrivers_files}) were not found. Set HX_DRIVER_ROOT to the folder that holds them, or build with -DHX_PLATFORM=simulator.")

unset(_hxdrivers_hints)
unset(_hxdrivers_suffixes)
unset(_hxdrivers_installs)
unset(_hxdrivers_missing)
unset(_hxdrivers_files)
unset(_hxdrivers_variable)
unset(_hxdrivers_runtime)
unset(_hxdrivers_component)
