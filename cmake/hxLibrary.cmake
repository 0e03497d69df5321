# Headers are included by their path from the repository root, and a target sees only the headers
# of the targets it links: each target's headers are linked, under their root paths, into an
# include folder of its own in the build tree, which it passes on to the targets that link it.
# So an include across a wall the layering forbids fails to compile.

# hx_stage_headers(<target> <scope> <headers...>): makes the headers reachable by their root paths
# for the target (PUBLIC, PRIVATE or INTERFACE).
function(hx_stage_headers target scope)
    set(stage ${CMAKE_BINARY_DIR}/include/${target})
    foreach(header IN LISTS ARGN)
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${header})
        set(link ${stage}/${path})
        if(NOT EXISTS ${link})
            get_filename_component(folder ${link} DIRECTORY)
            file(MAKE_DIRECTORY ${folder})
            file(CREATE_LINK ${header} ${link} SYMBOLIC COPY_ON_ERROR)
        endif()
        # Where links cannot be made the copy is renewed whenever its header changes.
        if(NOT IS_SYMLINK ${link})
            configure_file(${header} ${link} COPYONLY)
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${stage})
endfunction()

# hx_add_library(<target> FOLDERS <folders...> [LINKS <targets...>] [RESOURCES <folder>])
# A static library of the sources in the folders (relative to the current one; not their
# subfolders), without main.cpp, linking the targets it may use. Images in the RESOURCES folder
# are compiled in under ":/<file name>".
function(hx_add_library target)
    cmake_parse_arguments(ARG "" "RESOURCES" "FOLDERS;LINKS" ${ARGN})
    set(sources)
    set(headers)
    foreach(folder IN LISTS ARG_FOLDERS)
        set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
        file(GLOB folderSources CONFIGURE_DEPENDS ${folder}/*.cpp)
        file(GLOB folderHeaders CONFIGURE_DEPENDS ${folder}/*.h)
        list(APPEND sources ${folderSources})
        list(APPEND headers ${folderHeaders})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} STATIC ${sources} ${headers})
    hx_stage_headers(${target} PUBLIC ${headers})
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

