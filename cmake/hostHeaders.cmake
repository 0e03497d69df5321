# The cross-build takes the host's headers-only libraries (nlohmann-json) from a prefix of their
# own, holding links to them alone: naming the host's /usr/include would put its C library's
# headers before the cross-compiler's.
set(hostHeaders ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${hostHeaders}/include ${hostHeaders}/share/cmake)
foreach(package IN ITEMS nlohmann_json)
    set(hostConfig /usr/share/cmake/${package})
    if(EXISTS ${hostConfig} AND NOT EXISTS ${hostHeaders}/share/cmake/${package})
        file(CREATE_LINK ${hostConfig} ${hostHeaders}/share/cmake/${package} SYMBOLIC)
    endif()
    set(${package}_DIR ${hostHeaders}/share/cmake/${package} CACHE PATH "" FORCE)
endforeach()
if(NOT EXISTS ${hostHeaders}/include/nlohmann)
    file(CREATE_LINK /usr/include/nlohmann ${hostHeaders}/include/nlohmann SYMBOLIC)
endif()
