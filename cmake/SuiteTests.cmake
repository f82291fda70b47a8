# Run by ctest before it runs anything: registers one test per test suite of one test program.
# A suite's cases share one process, so each test pays the program's start-up (a virtual X server, the
# framework's initialisation, the sanitizers' set-up) once per suite instead of once per case.
#
# Expects: cmake (its path), program, launcher (empty or a command run before the program), prefix, timeout,
# list_file.

if(NOT EXISTS "${program}")
    add_test("${prefix}NOT_BUILT" "${program}")
    return()
endif()

# A program that cannot list its tests must fail the run, not vanish from it.
function(register_unlisted_program)
    add_test("${prefix}NOT_LISTED" "${program}" --gtest_list_tests)
    set_tests_properties("${prefix}NOT_LISTED" PROPERTIES WILL_FAIL TRUE)
endfunction()

if("${program}" IS_NEWER_THAN "${list_file}")
    # The program lists its suites without a display: its own start-up runs it headless when DISPLAY is unset.
    execute_process(COMMAND "${cmake}" -E env --unset=DISPLAY "${program}" --gtest_list_tests
        OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
    if(NOT listed EQUAL 0)
        register_unlisted_program()
        return()
    endif()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(launch "")
    if(launcher)
        set(launch "[==[${launcher}]==]")
    endif()
    set(content "")
    foreach(line IN LISTS lines)
        # Suite lines start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."); cases are indented.
        if(line MATCHES "^([^ #][^ ]*)\\.")
            set(suite "${CMAKE_MATCH_1}")
            if(suite MATCHES "^DISABLED_|/DISABLED_")
                continue()
            endif()
            string(APPEND content
                "add_test([==[${prefix}${suite}]==] ${launch} [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
                "set_tests_properties([==[${prefix}${suite}]==] PROPERTIES TIMEOUT ${timeout})\n")
        endif()
    endforeach()
    file(WRITE "${list_file}" "${content}")
endif()
include("${list_file}")
