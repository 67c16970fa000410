# JUCE's own sources (its modules' .cpp files, compiled into every target that uses a module) are built with JUCE's
# recommended warnings, as ours are. GCC 12 warns about one pattern in them that is no fault: JUCE's ListenerList
# keeps the address of a local iterator while it calls the listeners, and the iterator takes it back when it ends
# (-Wdangling-pointer, over a hundred times a build). That warning, and only that one, is silenced for JUCE's
# sources (and a notice of JUCE's own in the MinGW build, below), so that any warning left in the build log is
# ours to mend (the test command fails on any).
#
# Source properties belong to a directory: tarnwick_quiet_juce_sources() marks JUCE's sources for the targets of the
# folder it is called in. The root CMakeLists.txt calls it for the shared code and the format clients, and
# tarnwick_add_test_program for a test program that compiles JUCE's modules for itself.
#
# Included by the root CMakeLists.txt after the JUCE patches, whose copies are among the sources.

function(tarnwick_quiet_juce_sources)
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
    set(juce_sources)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" AND target MATCHES "^juce_")
            get_target_property(sources ${target} INTERFACE_SOURCES)
            if(sources)
                list(APPEND juce_sources ${sources})
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES juce_sources)
    set_source_files_properties(${juce_sources} PROPERTIES COMPILE_OPTIONS -Wno-dangling-pointer)

    # With MinGW, JUCE's graphics module says with #warning that it draws without DirectWrite (the README says so):
    # that notice, and GCC's remark that #warning is an extension, are left out of the log too.
    if(MINGW)
        set(graphics ${juce_sources})
        list(FILTER graphics INCLUDE REGEX "/juce_graphics/juce_graphics\\.cpp$")
        set_source_files_properties(${graphics} PROPERTIES COMPILE_OPTIONS "-Wno-dangling-pointer;-Wno-cpp;-Wno-pedantic")
    endif()
endfunction()
