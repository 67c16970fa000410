# The checks build (TARNWICK_CHECKS, made by scripts/test-checks.sh): every test runs with AddressSanitizer,
# UndefinedBehaviorSanitizer and JUCE's own debug checks, and any of them that speaks fails the test.
#
# - The sanitizers stop the program at their first report (-fno-sanitize-recover; AddressSanitizer always does).
# - JUCE's debug checks come with its Debug configuration, which defines DEBUG and _DEBUG and so JUCE_DEBUG: its
#   assertions (jassert) and its leak detector, which asserts at exit for every class with objects left. A JUCE
#   assertion only logs itself when no debugger is attached; here it then aborts, so it fails the test it fired in,
#   whether in a test program, a plug-in a test host loaded or the standalone program (JUCE lets a build say what
#   an assertion does through JUCE_LOG_CURRENT_ASSERTION). AddressSanitizer prints the stack of the abort when
#   ASAN_OPTIONS has handle_abort=1.
# - Optimised a little and with line tables only: the build takes a fraction of a Debug build's time, and the
#   reports still name files and lines. JUCE's own Debug flags (-g -O0) are dropped for ours.
#
# Included by the root CMakeLists.txt after find_package(JUCE), before any target is made.

option(TARNWICK_CHECKS "Build for the checks run: AddressSanitizer, UBSan and JUCE's assertions and leak detector" OFF)
if(NOT TARNWICK_CHECKS)
    return()
endif()
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" OR CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "TARNWICK_CHECKS is a Linux Debug build (JUCE's debug checks come with Debug)")
endif()

add_compile_options(-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
add_compile_definitions("JUCE_LOG_CURRENT_ASSERTION=juce::logAssertion(__FILE__,__LINE__),__builtin_abort()")
set_property(TARGET juce_recommended_config_flags PROPERTY INTERFACE_COMPILE_OPTIONS "")

# The programs that are no tests (tools a person runs) are not built for the checks.
function(_tarnwick_checks_leave_out_tools)
    foreach(tool tarnwick_face_pictures tarnwick_write_reference_renders)
        if(TARGET ${tool})
            set_target_properties(${tool} PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _tarnwick_checks_leave_out_tools)
