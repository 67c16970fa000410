# How every test program is added: tarnwick_add_test_program(), included by tests/CMakeLists.txt.
#
#   tarnwick_add_test_program(<name> AREA <area> SOURCES <file>... [LIBS <library>...]
#                             [DEFINITIONS <definition>...] [DEPENDS <target>...]
#                             [DISPLAY] [JUCE_APP] [NOT_ON_WINE <reason>] [PROPERTIES <property> <value>...])
#
# AREA is the folder under tests/ the program belongs to: one per source layer, one per deliverable as a host
# sees it. Every test it adds is named "<area>." and then the GoogleTest name (or the program's name in the
# Windows build), and labelled <area>, so `ctest -R '^kit\.'` or `ctest -L kit` selects exactly one area.
#
# - LIBS: what the program tests, linked with GoogleTest (gtest_main, gmock). A program that links the plug-in's
#   shared code (Tarnwick) also takes its include directories, for that target links JUCE's modules privately.
#   tests/support is on every program's include path.
# - DEFINITIONS: compile definitions, such as where the deliverable under test is; DEPENDS: targets to build first,
#   such as that deliverable.
# - DISPLAY: the program opens windows, so on Linux it runs under a virtual X display of its own (xvfb-run), for
#   listing its tests as well as running them. Under Wine every program has a display already (the test run's
#   own, or the one scripts/windows/wine-run.sh starts).
# - JUCE_APP: the program compiles JUCE's modules for itself (juce_add_console_app) instead of linking Tarnwick.
# - NOT_ON_WINE: the program cannot run under Wine, for the reason given; the Windows build leaves it out and says
#   why (its tests still run in the Linux build).
# - PROPERTIES: CTest properties for each of its tests, such as TIMEOUT.
#
# On Linux every GoogleTest case is a CTest test of its own; the Windows build runs each program as one test
# under Wine (tarnwick_add_wine_test in cmake/windows/WineTests.cmake says why).

set(TARNWICK_TEST_SUPPORT_DIR "${CMAKE_CURRENT_LIST_DIR}/support")

# The one way a test asks for a virtual X display: a command to put in front of the one that needs it.
find_program(TARNWICK_XVFB_RUN xvfb-run REQUIRED)
set(TARNWICK_VIRTUAL_DISPLAY "${TARNWICK_XVFB_RUN}" -a -s "-screen 0 1280x1024x24")

function(tarnwick_add_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg
        "DISPLAY;JUCE_APP" "AREA;NOT_ON_WINE" "SOURCES;LIBS;DEFINITIONS;DEPENDS;PROPERTIES")
    if(NOT arg_AREA OR NOT arg_SOURCES OR arg_UNPARSED_ARGUMENTS OR arg_KEYWORDS_MISSING_VALUES)
        message(FATAL_ERROR "tarnwick_add_test_program(${name}): needs an AREA, SOURCES, and a reason after "
                            "NOT_ON_WINE (left over: ${arg_UNPARSED_ARGUMENTS} ${arg_KEYWORDS_MISSING_VALUES})")
    endif()
    # The area is the folder the program's CMakeLists.txt is in, so that a test's name says where its file is.
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    if(NOT arg_AREA STREQUAL folder)
        message(FATAL_ERROR "tarnwick_add_test_program(${name}): AREA ${arg_AREA} is not its folder, tests/${folder}")
    endif()

    set(under_wine OFF)
    if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
        set(under_wine ON)
    endif()
    if(under_wine AND DEFINED arg_NOT_ON_WINE)
        tarnwick_leave_out_of_wine(${name} "${arg_NOT_ON_WINE}")
        return()
    endif()

    if(arg_JUCE_APP)
        juce_add_console_app(${name})
        tarnwick_quiet_juce_sources()
        target_sources(${name} PRIVATE ${arg_SOURCES})
    else()
        add_executable(${name} ${arg_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest_main GTest::gmock)
    if(Tarnwick IN_LIST arg_LIBS)
        target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:Tarnwick,INCLUDE_DIRECTORIES>)
    endif()
    # A program that uses JUCE runs its tests inside JUCE's lifetime (support/JuceLifetime.cpp).
    if(Tarnwick IN_LIST arg_LIBS OR arg_JUCE_APP)
        target_sources(${name} PRIVATE "${TARNWICK_TEST_SUPPORT_DIR}/JuceLifetime.cpp")
    endif()
    target_include_directories(${name} PRIVATE "${TARNWICK_TEST_SUPPORT_DIR}")
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    if(arg_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_DEPENDS)
        add_dependencies(${name} ${arg_DEPENDS})
    endif()

    set(properties LABELS ${arg_AREA} ${arg_PROPERTIES})
    if(under_wine)
        tarnwick_add_wine_test(${name} "${arg_AREA}.${name}" ${properties})
        return()
    endif()

    # CMake up to 3.28 runs a test program through its CROSSCOMPILING_EMULATOR on any build (policy CMP0158, which
    # 3.29 adds, leaves that behaviour on for projects that do not ask otherwise), and so does gtest_discover_tests.
    if(arg_DISPLAY)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${TARNWICK_VIRTUAL_DISPLAY}")
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${arg_AREA}." DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
