# hx_add_library(<target> [LINKS libs...] [RESOURCES <dir>])
# A static library of every source below the current folder except main.cpp; every folder that
# holds a header is an include folder, so headers are reachable by their bare names. Images in the
# RESOURCES folder are compiled in under ":/<file name>".
function(hx_add_library target)
    cmake_parse_arguments(ARG "" "RESOURCES" "LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} STATIC ${sources})
    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.h$")
            get_filename_component(folder ${source} DIRECTORY)
            list(APPEND folders ${folder})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    target_include_directories(${target} PUBLIC ${folders})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    if(ARG_RESOURCES)
        file(GLOB images CONFIGURE_DEPENDS
            ${ARG_RESOURCES}/*.png ${ARG_RESOURCES}/*.bmp ${ARG_RESOURCES}/*.xpm)
        if(images)
            qt_add_resources(${target} "${target}_images" PREFIX "/" BASE ${ARG_RESOURCES}
                FILES ${images})
        endif()
    endif()
endfunction()
