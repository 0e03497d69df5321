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

# The Qt headers most sources include, precompiled (hx_precompile): parsing them is most of the
# time a source takes to compile.
set(hx_precompiled_core <QByteArray> <QList> <QMap> <QHash> <QString> <QStringList> <QtGlobal>
    <algorithm> <memory> <vector>)
set(hx_precompiled_widgets ${hx_precompiled_core} <QApplication> <QComboBox> <QDialog>
    <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QMessageBox> <QPainter> <QPushButton> <QTimer>
    <QVBoxLayout> <QWidget>)
set(hx_precompiled_tests ${hx_precompiled_widgets} <QTest> <QSignalSpy> <QProcess> <QTemporaryDir>
    <QTabWidget> <QAbstractButton> <QTreeWidget> <QSpinBox>)

# hx_precompile(<target> none|core|widgets|tests): none for a target of standard C++ alone, which
# sees no Qt header; the widgets kind shares one precompiled header made
# once for the build, the tests kind one for the tests' folder. A shared header serves only where
# the compiler finds the macros it was made with; the targets' own macros come on top.
function(hx_precompile target kind)
    if(NOT HX_PRECOMPILED_HEADERS OR kind STREQUAL "none")
        return()
    endif()
    if(kind STREQUAL "core")
        target_precompile_headers(${target} PRIVATE ${hx_precompiled_core})
        return()
    endif()
    set(holder hxprecompiled_${kind})
    if(NOT TARGET ${holder})
        add_library(${holder} STATIC ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
        target_link_libraries(${holder} PRIVATE Qt6::Widgets)
        if(kind STREQUAL "tests")
            target_link_libraries(${holder} PRIVATE Qt6::Test)
        endif()
        target_precompile_headers(${holder} PRIVATE ${hx_precompiled_${kind}})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# hx_add_library(<target> FOLDERS <folders...> [LINKS <targets...>] [RESOURCES <folder>]
#                [PRECOMPILE none|core|widgets|tests])
# A static library of the sources in the folders (relative to the current one; not their
# subfolders), without main.cpp, linking the targets it may use. Images in the RESOURCES folder
# are compiled in under ":/<file name>". PRECOMPILE names the headers precompiled for it (widgets
# when not given).
function(hx_add_library target)
    cmake_parse_arguments(ARG "" "RESOURCES;PRECOMPILE" "FOLDERS;LINKS" ${ARGN})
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
    if(NOT ARG_PRECOMPILE)
        set(ARG_PRECOMPILE widgets)
    endif()
    hx_precompile(${target} ${ARG_PRECOMPILE})
    if(ARG_RESOURCES)
        file(GLOB images CONFIGURE_DEPENDS
            ${ARG_RESOURCES}/*.png ${ARG_RESOURCES}/*.bmp ${ARG_RESOURCES}/*.xpm)
        if(images)
            qt_add_resources(${target} "${target}_images" PREFIX "/" BASE ${ARG_RESOURCES}
                FILES ${images})
        endif()
    endif()
endfunction()

