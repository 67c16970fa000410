# Test discovery for the Windows build: GoogleTest's discovery runs each test program once under Wine
# (through CMAKE_CROSSCOMPILING_EMULATOR) to list its tests. Wine's start-up, and the creation of the Wine
# prefix on a first run, can take longer than the default five seconds, so allow more. A DISCOVERY_TIMEOUT
# given by the caller still wins, as the later value of a keyword does.
# Included by tests/CMakeLists.txt after include(GoogleTest) when cross-compiling.

function(gtest_discover_tests target)
    _gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 ${ARGN})
endfunction()
