# What the Windows x64 build (MinGW-w64 on Debian, see mingw-w64-x86_64.cmake) needs beyond the shared
# CMake: where the host's JUCE package and the prepared MinGW libraries are, and linking those libraries.
# Included by the root CMakeLists.txt before find_package(JUCE) when the target system is Windows.

if(NOT MINGW)
    message(FATAL_ERROR "The Windows build is made with MinGW-w64: configure with "
                        "-DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake (see scripts/windows/build.sh)")
endif()

# JUCE's CMake package is a host package: module sources, CMake functions and the Linux juceaide, which
# generates the binary data and the .rc files on this machine. The toolchain searches packages in the MinGW
# sysroot only, so name the host's package here.
if(NOT JUCE_DIR)
    file(GLOB tarnwick_juce_configs LIST_DIRECTORIES false
        /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake /usr/lib/cmake/JUCE-*/JUCEConfig.cmake
        /usr/local/lib/cmake/JUCE-*/JUCEConfig.cmake)
    if(NOT tarnwick_juce_configs)
        message(FATAL_ERROR "JUCE's CMake package was not found on this machine (run scripts/install-deps.sh)")
    endif()
    list(GET tarnwick_juce_configs 0 tarnwick_juce_config)
    get_filename_component(tarnwick_juce_dir "${tarnwick_juce_config}" DIRECTORY)
    set(JUCE_DIR "${tarnwick_juce_dir}" CACHE PATH "The host's JUCE CMake package")
endif()

# zlib, libpng, libjpeg and GoogleTest built for MinGW by scripts/windows/prepare-mingw-deps.sh.
set(TARNWICK_MINGW_DEPS_DIR "${CMAKE_BINARY_DIR}/mingw-deps/prefix" CACHE PATH
    "MinGW libraries prepared by scripts/windows/prepare-mingw-deps.sh")
if(NOT EXISTS "${TARNWICK_MINGW_DEPS_DIR}/versions.txt")
    message(FATAL_ERROR "${TARNWICK_MINGW_DEPS_DIR} holds no prepared MinGW libraries: run "
                        "scripts/windows/prepare-mingw-deps.sh first (scripts/windows/build.sh does)")
endif()
set(GTest_DIR "${TARNWICK_MINGW_DEPS_DIR}/lib/cmake/GTest" CACHE PATH "GoogleTest built for MinGW")

# Debian's JUCE is repacked without its bundled codecs and reads <zlib.h>, <png.h> and <jpeglib.h>; on
# Linux its CMake links the system's, for Windows nothing does. Every target that compiles JUCE's modules
# needs them (the plug-in's shared code, and any test program with modules of its own), so they go on all
# targets; a static archive adds only what a program uses. png needs z, so z comes last.
include_directories(SYSTEM "${TARNWICK_MINGW_DEPS_DIR}/include")
link_libraries(
    "${TARNWICK_MINGW_DEPS_DIR}/lib/libpng16.a"
    "${TARNWICK_MINGW_DEPS_DIR}/lib/libjpeg.a"
    "${TARNWICK_MINGW_DEPS_DIR}/lib/libz.a")

# GCC's target_clones picks a function's version when the program loads, through ifunc, which only ELF
# has: MinGW refuses it ("the call requires 'ifunc', which is not supported by this target"). Windows builds
# drop the attribute and keep the function's default version.
add_compile_options("-Dtarget_clones(...)=")

# The Google Benchmark programs are measured on Linux only.
set(TARNWICK_BUILD_BENCH OFF)
