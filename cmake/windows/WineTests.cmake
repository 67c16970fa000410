# How the unit tests run in the Windows build: each GoogleTest program runs under Wine (through the
# target's CROSSCOMPILING_EMULATOR, see mingw-w64-x86_64.cmake) as ONE CTest test, all its cases in one
# process. Starting a Windows program under Wine costs a second or two, so one test per case, as
# gtest_discover_tests registers them on Linux, would spend most of the run starting Wine; listing the cases
# would need Wine at configure or test time too. A failing case is named in the program's output.
# Included by tests/CMakeLists.txt after include(GoogleTest) when the target system is Windows.

# Test areas (folders under tests/) left out of the Windows build, because their programs cannot work under
# Wine. Their tests run in the Linux build.
#   clap   the test host loads Tarnwick.clap with dlopen() and embeds the editor in an X11 window
set(TARNWICK_TEST_AREAS_NOT_ON_WINDOWS clap)

# Single test cases that do not hold on Windows, as GoogleTest filter patterns. Each is left out of its
# program's run with the reason beside it; it still runs in the Linux build.
set(TARNWICK_TEST_CASES_NOT_ON_WINDOWS
    # Sizes the editor with no display at all; Windows always has a primary display, so the editor fits
    # itself to that screen instead.
    EditorBaseTest.InitialSizeWithoutAScreenIsOneAndAHalfTimesTheDesign
)

# Same signature as GoogleTest's; TEST_PREFIX/TEST_SUFFIX name the one test, EXTRA_ARGS, WORKING_DIRECTORY
# and PROPERTIES apply to it, the discovery options have nothing to do.
function(gtest_discover_tests target)
    cmake_parse_arguments(arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
        "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
        "EXTRA_ARGS;PROPERTIES" ${ARGN})

    set(name "${arg_TEST_PREFIX}${target}${arg_TEST_SUFFIX}")
    set(command ${target})
    if(TARNWICK_TEST_CASES_NOT_ON_WINDOWS)
        list(JOIN TARNWICK_TEST_CASES_NOT_ON_WINDOWS ":" excluded)
        list(APPEND command "--gtest_filter=-${excluded}")
    endif()
    list(APPEND command ${arg_EXTRA_ARGS})

    if(arg_WORKING_DIRECTORY)
        add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}")
    else()
        add_test(NAME ${name} COMMAND ${command})
    endif()
    if(arg_PROPERTIES)
        set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
    set_property(TEST ${name} APPEND PROPERTY LABELS wine)
    if(arg_TEST_LIST)
        set(${arg_TEST_LIST} ${name} PARENT_SCOPE)
    endif()
endfunction()
