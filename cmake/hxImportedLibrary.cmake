# hx_import_shared_library(<target> <library> <runtime library>): an imported target for a found
# shared library. On Windows <library> is the import library and <runtime library> the DLL; when
# the DLL was not found the target names the import library only, and the DLL must be on PATH
# when the program runs.
function(hx_import_shared_library target library runtime)
    if(TARGET ${target})
        return()
    endif()
    if(NOT WIN32)
        add_library(${target} SHARED IMPORTED)
        set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${library}")
    elseif(runtime)
        add_library(${target} SHARED IMPORTED)
        set_target_properties(${target} PROPERTIES IMPORTED_IMPLIB "${library}"
            IMPORTED_LOCATION "${runtime}")
    else()
        add_library(${target} UNKNOWN IMPORTED)
        set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${library}")
    endif()
endfunction()
