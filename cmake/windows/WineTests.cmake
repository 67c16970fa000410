# How the test programs run in the Windows build; included by tests/CMakeLists.txt when the target system is
# Windows, and used by tarnwick_add_test_program (tests/TestPrograms.cmake), which adds every test program.

# Each GoogleTest program runs under Wine (through the target's CROSSCOMPILING_EMULATOR, see
# mingw-w64-x86_64.cmake) as ONE CTest test, all its cases in one process. Starting a Windows program under Wine
# costs a second or two, so one test per case, as gtest_discover_tests registers them on Linux, would spend most
# of the run starting Wine; listing the cases would need Wine at configure or build time too. A failing case is
# named in the program's output. `name` is the test's name; the rest are CTest properties for it.
function(tarnwick_add_wine_test target name)
    add_test(NAME ${name} COMMAND ${target})
    if(ARGN)
        set_tests_properties(${name} PROPERTIES ${ARGN})
    endif()
    set_property(TEST ${name} APPEND PROPERTY LABELS wine)
endfunction()

# A test program that cannot run under Wine (say, one that talks to an X server itself) is left out of the Windows
# build with its reason, which the configure step prints; its tests run in the Linux build.
function(tarnwick_leave_out_of_wine target reason)
    message(STATUS "Windows build: ${target} is left out (${reason}); its tests run in the Linux build")
    set_property(GLOBAL APPEND PROPERTY TARNWICK_TESTS_NOT_ON_WINE "${target}: ${reason}")
endfunction()

# A path of the build machine as a Windows test program under Wine must be given it: Wine shows the build
# machine's file system as drive Z:. (Working it out with winepath would start a Wine server outside the test
# run's virtual display, which later programs of the same prefix would inherit.) Backslashes are doubled, for the
# path goes into a C string literal. `path` may hold generator expressions without slashes, such as $<CONFIG>.
function(tarnwick_windows_path out path)
    string(REPLACE "/" "\\\\" path "Z:${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()
