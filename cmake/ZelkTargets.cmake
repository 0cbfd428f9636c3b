# One library target per folder, made of every source file under it (subfolders included), so
# adding a file needs no edit here. A folder without sources yet gives an interface target.
function(zelk_folder_library name)
    cmake_parse_arguments(ARG "" "" "LINK;PRIVATE_LINK" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LINK})
    endif()
endfunction()

# One executable per folder of test sources under tests/, its tests registered a suite at a time.
function(zelk_test_folder dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    file(RELATIVE_PATH rel ${ZELK_ROOT}/tests ${dir})
    string(REPLACE "/" "_" tname "test_${rel}")
    add_executable(${tname} ${sources})
    if(NOT TARGET zelk_test_main)
        add_library(zelk_test_main STATIC ${ZELK_ROOT}/tests/support/main.cpp)
        target_link_libraries(zelk_test_main PRIVATE GTest::gtest)
    endif()
    target_link_libraries(${tname} PRIVATE zelk_all GTest::gmock zelk_test_main GTest::gtest)
    target_compile_definitions(${tname} PRIVATE ZELK_TEST_DIR="${dir}" ZELK_BUILD_DIR="${CMAKE_BINARY_DIR}")
    target_compile_options(${tname} PRIVATE ${ZELK_TEST_OPTIMIZE})
    if(ZELK_TEST_UNITY_BATCH GREATER 0)
        set_target_properties(${tname} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZELK_TEST_UNITY_BATCH})
    endif()
    zelk_test_pch(${tname})
    # The sanitizer build starts its test programs some 1,900 times: a program that is not
    # position-independent has far fewer relocations to apply at each start. The normal build
    # keeps them position-independent, and with that the high addresses that show a pointer cut
    # to 32 bits.
    if(ZELK_SANITIZE)
        target_link_options(${tname} PRIVATE -no-pie)
    endif()
    # Each test program is started once a suite, not once a test: a start costs the sanitizer
    # build about a tenth of a second (its run-time's set-up, the program's globals), which at
    # some 2,200 tests was the largest part of many tests. The build lists the program's tests
    # after each link (cmake/ZelkTestGroups.cmake).
    set(groups ${CMAKE_CURRENT_BINARY_DIR}/${tname}_groups.cmake)
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${tname}_include.cmake)
    string(REGEX REPLACE "^test_" "" prefix ${tname})
    add_custom_command(TARGET ${tname} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${tname}> -D PREFIX=${prefix} -D OUT=${groups}
                -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=900
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ZelkTestGroups.cmake
        BYPRODUCTS ${groups} VERBATIM)
    file(WRITE ${include} "if(EXISTS [==[${groups}]==])\n  include([==[${groups}]==])\nelse()\n"
        "  add_test([==[${tname}_NOT_BUILT]==] [==[${tname}_NOT_BUILT]==])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# The test framework's header is compiled once, by a library of its own that defines nothing
# else, and every test program reuses it. The compiler checks that it fits each program (a macro
# defined when it was made must be defined alike where it is used) and reads the header itself
# where it does not.
function(zelk_test_pch tname)
    if(NOT TARGET zelk_test_pch)
        file(WRITE ${CMAKE_BINARY_DIR}/zelk_test_pch.cpp "")
        add_library(zelk_test_pch OBJECT ${CMAKE_BINARY_DIR}/zelk_test_pch.cpp)
        target_link_libraries(zelk_test_pch PRIVATE GTest::gtest)
        target_compile_options(zelk_test_pch PRIVATE ${ZELK_TEST_OPTIMIZE})
        target_precompile_headers(zelk_test_pch PRIVATE <gtest/gtest.h>)
    endif()
    target_precompile_headers(${tname} REUSE_FROM zelk_test_pch)
endfunction()

# Precompiles HEADERS once per build folder, in a library NAME of its own that takes its include
# folders and definitions from the targets in LINK, and lets the C++ sources of each of TARGETS reuse it: the
# headers every source reads anyway cost most of its compile. Only a source that starts with one
# of its own headers or a framework header (<afx...>) takes it: one that starts otherwise (defines
# OEMRESOURCE or INITGUID before <windows.h>, includes <windowsx.h>, whose macros the framework's
# headers must see to take them out of the way) reads the headers itself, in its own order, with
# OPTIONS in place of the precompiled header (the build's forced include, which it carries).
function(zelk_shared_pch name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINK;TARGETS;OPTIONS" ${ARGN})
    file(WRITE ${CMAKE_BINARY_DIR}/${name}.cpp "")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}.cpp)
    # Not linked: the targets that reuse it may be those it takes its folders from.
    foreach(from ${ARG_LINK})
        target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${from},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${from},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    foreach(target ${ARG_TARGETS})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        target_precompile_headers(${target} REUSE_FROM ${name})
        get_target_property(sources ${target} SOURCES)
        get_target_property(dir ${target} SOURCE_DIR)
        foreach(source ${sources})
            if(NOT source MATCHES "\\.(cpp|cc)$")
                continue()
            endif()
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
            file(STRINGS ${path} first REGEX "^[ \t]*#" LIMIT_COUNT 1)
            if(NOT first MATCHES "^[ \t]*#[ \t]*include[ \t]*(\"|<afx)")
                set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES
                    SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS "${ARG_OPTIONS}")
            endif()
        endforeach()
    endforeach()
endfunction()
