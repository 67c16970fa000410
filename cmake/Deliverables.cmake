# What a user gets: the three deliverables (the VST3 bundle, the CLAP plug-in and the standalone program) stripped,
# each with its debug information in a file beside it, and where `cmake --install` puts them.
#
# The debug information of a RelWithDebInfo build is most of a deliverable's size. Each deliverable is stripped as
# soon as it is linked, so the build tree holds what a user installs and every test loads that form. Its debug
# information and symbol table go into <file>.debug beside it, which the stripped file names (with a checksum) in
# its .gnu_debuglink section: gdb, addr2line and objdump find it there and read a crash's addresses as functions
# and source lines. The Windows build has no debug information (Release), so its .debug files hold the symbol
# tables: function names, not lines.
#
# `cmake --install <build>` puts the stripped deliverables where hosts look for them below the prefix (by default
# /usr/local): lib/vst3/Tarnwick.vst3, lib/clap/Tarnwick.clap and bin/Tarnwick on Linux, which are the folders
# Linux hosts search in /usr/local and /usr; VST3/, CLAP/ and bin/ in the Windows build, whose first two are what a
# Windows machine has in C:\Program Files\Common Files. The debug files are left out; the component "debug"
# installs them beside the installed deliverables (`cmake --install <build> --component debug`).
# scripts/install.sh installs for one user or for all.
#
# Included by the root CMakeLists.txt after juce_add_plugin.

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(TARNWICK_INSTALL_VST3_DIR VST3)
    set(TARNWICK_INSTALL_CLAP_DIR CLAP)
else()
    set(TARNWICK_INSTALL_VST3_DIR lib/vst3)
    set(TARNWICK_INSTALL_CLAP_DIR lib/clap)
endif()
set(TARNWICK_INSTALL_PROGRAM_DIR bin)

if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy (binutils) is needed to strip the deliverables")
endif()

# Strips the file a target links, after each link, keeping its debug information in <file>.debug beside it.
function(tarnwick_split_debug_information target)
    set(file "$<TARGET_FILE:${target}>")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "${file}" "${file}.debug"
        COMMAND "${CMAKE_OBJCOPY}" --strip-all "--add-gnu-debuglink=${file}.debug" "${file}"
        COMMENT "Stripping ${target}, its debug information kept beside it"
        VERBATIM)
endfunction()

# The folder inside the VST3 bundle that holds the library for this machine.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(TARNWICK_VST3_ARCHITECTURE_FOLDER x86_64-win)
else()
    set(TARNWICK_VST3_ARCHITECTURE_FOLDER "${JUCE_TARGET_ARCHITECTURE}-linux")
endif()

# Installs a deliverable's stripped file (for the VST3, its whole bundle but the debug file) into `destination`,
# and its debug file beside it in the component "debug", which a plain install leaves out.
function(tarnwick_install_deliverable target destination)
    set(file "$<TARGET_FILE:${target}>")
    if(target STREQUAL "Tarnwick_VST3")
        # The bundle, <name>.vst3, holds Contents/<architecture>/<library>.
        set(destination "${destination}/${TARNWICK_PRODUCT_NAME}.vst3")
        install(DIRECTORY "$<TARGET_FILE_DIR:${target}>/../../" DESTINATION "${destination}"
                COMPONENT deliverables USE_SOURCE_PERMISSIONS PATTERN "*.debug" EXCLUDE)
        set(debug_destination "${destination}/Contents/${TARNWICK_VST3_ARCHITECTURE_FOLDER}")
    else()
        install(PROGRAMS "${file}" DESTINATION "${destination}" COMPONENT deliverables)
        set(debug_destination "${destination}")
    endif()
    install(FILES "${file}.debug" DESTINATION "${debug_destination}" COMPONENT debug EXCLUDE_FROM_ALL)
endfunction()

# A target's own folder adds the step that strips it (clap/ for the CLAP plug-in).
tarnwick_split_debug_information(Tarnwick_VST3)
tarnwick_split_debug_information(Tarnwick_Standalone)
tarnwick_install_deliverable(Tarnwick_VST3 "${TARNWICK_INSTALL_VST3_DIR}")
tarnwick_install_deliverable(Tarnwick_CLAP "${TARNWICK_INSTALL_CLAP_DIR}")
tarnwick_install_deliverable(Tarnwick_Standalone "${TARNWICK_INSTALL_PROGRAM_DIR}")
