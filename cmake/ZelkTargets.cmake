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

# One executable per folder of test sources under tests/, its tests registered one by one.
function(zelk_test_folder dir)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    file(RELATIVE_PATH rel ${ZELK_ROOT}/tests ${dir})
    string(REPLACE "/" "_" tname "test_${rel}")
    add_executable(${tname} ${sources})
    target_link_libraries(${tname} PRIVATE zelk_all GTest::gmock GTest::gtest_main)
    target_compile_definitions(${tname} PRIVATE ZELK_TEST_DIR="${dir}" ZELK_BUILD_DIR="${CMAKE_BINARY_DIR}")
    zelk_test_pch(${tname})
    gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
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
        target_precompile_headers(zelk_test_pch PRIVATE <gtest/gtest.h>)
    endif()
    target_precompile_headers(${tname} REUSE_FROM zelk_test_pch)
endfunction()
