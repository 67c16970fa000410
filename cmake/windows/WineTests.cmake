# How the unit tests run in the Windows build: each GoogleTest program runs under Wine (through the
# target's CROSSCOMPILING_EMULATOR, see mingw-w64-x86_64.cmake) as ONE CTest test, all its cases in one
# process. Starting a Windows program under Wine costs a second or two, so one test per case, as
# gtest_discover_tests registers them on Linux, would spend most of the run starting Wine; listing the cases
# would need Wine at configure or test time too. A failing case is named in the program's output.
# Included by tests/CMakeLists.txt after include(GoogleTest) when the target system is Windows.

# A path of the build machine as a Windows test program under Wine must be given it: Wine shows the build
# machine's file system as drive Z:. (Working it out with winepath would start a Wine server outside the test
# run's virtual display, which later programs of the same prefix would inherit.) Backslashes are doubled, for the
# path goes into a C string literal. `path` may hold generator expressions without slashes, such as $<CONFIG>.
function(tarnwick_windows_path out path)
    string(REPLACE "/" "\\\\" path "Z:${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Test areas (folders under tests/) left out of the Windows build, because their programs cannot work under
# Wine; none at present. Their tests would run in the Linux build.
set(TARNWICK_TEST_AREAS_NOT_ON_WINDOWS)

# Single test cases that do not hold on Windows, as GoogleTest filter patterns, each with its reason beside it;
# none at present. They would still run in the Linux build.
set(TARNWICK_TEST_CASES_NOT_ON_WINDOWS)

# Test programs left out of the Windows build, with the reason; none at present (a folder's CMakeLists.txt may
# also build a program for one platform only, and says why). Their tests would run in the Linux build.
set(TARNWICK_TEST_PROGRAMS_NOT_ON_WINDOWS)

# Test programs that talk to an X server themselves (they link X11::X11) cannot run on Windows: in this build
# X11::X11 is a marker with nothing behind it, and such programs are left out of the build and the test run
# (see below). Their tests run in the Linux build.
if(NOT TARGET X11::X11)
    add_library(X11::X11 INTERFACE IMPORTED GLOBAL)
endif()

# Same signature as GoogleTest's; TEST_PREFIX/TEST_SUFFIX name the one test, EXTRA_ARGS, WORKING_DIRECTORY
# and PROPERTIES apply to it, the discovery options have nothing to do. The test is added when its folder's
# CMakeLists.txt is done, once the program's libraries are all known.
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

    set_property(GLOBAL PROPERTY tarnwick_wine_test_${name}_command "${command}")
    set_property(GLOBAL PROPERTY tarnwick_wine_test_${name}_directory "${arg_WORKING_DIRECTORY}")
    set_property(GLOBAL PROPERTY tarnwick_wine_test_${name}_properties "${arg_PROPERTIES}")
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarnwick_add_wine_test [[${target}]] [[${name}]])")
    if(arg_TEST_LIST)
        set(${arg_TEST_LIST} ${name} PARENT_SCOPE)
    endif()
endfunction()

function(tarnwick_add_wine_test target name)
    if(target IN_LIST TARNWICK_TEST_PROGRAMS_NOT_ON_WINDOWS)
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        message(STATUS "Windows build: ${target} is left out (see cmake/windows/WineTests.cmake)")
        return()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if("X11::X11" IN_LIST libraries)
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        message(STATUS "Windows build: ${target} talks to an X server itself; it runs in the Linux build only")
        return()
    endif()

    get_property(command GLOBAL PROPERTY tarnwick_wine_test_${name}_command)
    get_property(directory GLOBAL PROPERTY tarnwick_wine_test_${name}_directory)
    get_property(properties GLOBAL PROPERTY tarnwick_wine_test_${name}_properties)
    if(directory)
        add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY "${directory}")
    else()
        add_test(NAME ${name} COMMAND ${command})
    endif()
    if(properties)
        set_tests_properties(${name} PROPERTIES ${properties})
    endif()
    set_property(TEST ${name} APPEND PROPERTY LABELS wine)
endfunction()
