# Run by the build after each test program is linked (cmake -P): lists the program's tests and
# writes the ctest file that registers them, one ctest test per process. The tests of a suite run
# in one process, named PROGRAM/SUITE; each test of a parameterised suite runs in its own, named
# as the test (their suites are split into such tests so that they run side by side).
#   -D PROGRAM=path -D PREFIX=name -D OUT=file -D WORKDIR=folder -D TIMEOUT=seconds
execute_process(COMMAND ${PROGRAM} --gtest_list_tests WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE listed RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listed}")
endif()
string(REPLACE ";" "\\;" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(groups)
foreach(line ${lines})
    # A suite's line ends with its dot; a test's is indented. Either may carry a "  # ..." comment.
    string(REGEX REPLACE "  #.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
        set(suite ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  +([^ ]+)$")
        set(test "${suite}.${CMAKE_MATCH_1}")
        if(test MATCHES "/")
            set(group ${test})
        else()
            set(group ${PREFIX}/${suite})
        endif()
        string(MAKE_C_IDENTIFIER "${group}" key)
        if(NOT DEFINED members_${key})
            list(APPEND groups ${group})
        endif()
        string(APPEND members_${key} ":${test}")
    endif()
endforeach()
set(script "")
foreach(group ${groups})
    string(MAKE_C_IDENTIFIER "${group}" key)
    string(SUBSTRING "${members_${key}}" 1 -1 filter)
    string(APPEND script "add_test([==[${group}]==] ${PROGRAM} [==[--gtest_filter=${filter}]==] --gtest_also_run_disabled_tests)\n"
        "set_tests_properties([==[${group}]==] PROPERTIES WORKING_DIRECTORY ${WORKDIR} TIMEOUT ${TIMEOUT})\n")
endforeach()
file(WRITE ${OUT} "${script}")
