# Cross-compiles for Windows x64 with Debian's MinGW-w64 (the posix-thread compilers, which give
# std::thread and std::mutex through winpthreads).
#
# Every program and library is linked with a static runtime: libstdc++, libgcc and winpthread are folded in,
# so each deliverable is one file that needs only DLLs Windows itself has.
#
# Programs built here run under Wine through CMAKE_CROSSCOMPILING_EMULATOR (CTest, GoogleTest's test
# discovery), each build tree with a Wine prefix of its own in <build>/wine-prefix.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARNWICK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TARNWICK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNWICK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TARNWICK_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${TARNWICK_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB       ${TARNWICK_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Archive indexer")
set(CMAKE_OBJDUMP      ${TARNWICK_MINGW_TRIPLE}-objdump CACHE FILEPATH "Object dumper")
set(CMAKE_OBJCOPY      ${TARNWICK_MINGW_TRIPLE}-objcopy CACHE FILEPATH "Object copier (strips the deliverables)")
set(CMAKE_NM           ${TARNWICK_MINGW_TRIPLE}-nm CACHE FILEPATH "Symbol lister")
set(CMAKE_ADDR2LINE    ${TARNWICK_MINGW_TRIPLE}-addr2line CACHE FILEPATH "Address reader")

# Headers and libraries come from the MinGW sysroot (and whatever the project adds); build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARNWICK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static makes the linker take lib*.a over the lib*.dll.a import libraries for everything but Windows'
# own DLLs, which only exist as import libraries; that is what drops libwinpthread-1.dll.
set(tarnwick_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${tarnwick_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${tarnwick_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${tarnwick_static_runtime}")
unset(tarnwick_static_runtime)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    get_filename_component(tarnwick_wine_run "${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine-run.sh" ABSOLUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${tarnwick_wine_run};--prefix;${CMAKE_BINARY_DIR}/wine-prefix")
    unset(tarnwick_wine_run)
endif()
