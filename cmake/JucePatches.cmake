# JUCE comes from Debian's juce-modules-source (JUCE 7.0.5) and stays as Debian ships it. Where one of its faults
# reaches our users and no code of ours can mend it, a patch in juce-patches/ mends it: each patch file opens
# with what it changes, why, and which test fails without it.
#
# At configure time the JUCE modules that the patches touch (and only those) are copied from the package into
# <build>/juce-patched/modules and patched there with GNU patch; every JUCE target is then pointed at the
# copies: their sources, and an include path that comes before the package's own, so that
# <juce_audio_processors/...> means the patched module wherever it is included. Nothing of JUCE is kept in
# the repository, and the Linux and the Windows builds patch the same package sources.
#
# The copies are made again only when something that went into them changes (the patches, the package's
# files they touch, JUCE's version or this file), so configuring again leaves the build as it is. A patch that
# no longer applies stops the configure step, naming the patch.
#
# Included by the root CMakeLists.txt right after find_package(JUCE).

set(TARNWICK_JUCE_PATCH_DIR "${PROJECT_SOURCE_DIR}/juce-patches")
set(TARNWICK_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched/modules")

# The package files a patch changes, as paths below the modules folder ("juce_gui_basics/native/x.cpp").
function(_tarnwick_files_of_patch patch out)
    file(STRINGS "${patch}" targets REGEX "^\\+\\+\\+ ")
    set(files)
    foreach(line IN LISTS targets)
        string(REGEX REPLACE "^\\+\\+\\+ b/([^\t\r]+).*$" "\\1" file "${line}")
        if(file STREQUAL line OR NOT file MATCHES "^juce_[a-z0-9_]+/")
            message(FATAL_ERROR "JUCE patch ${patch}: cannot read the file it changes from \"${line}\" "
                                "(patches name files as b/<module>/<path>)")
        endif()
        list(APPEND files "${file}")
    endforeach()
    if(NOT files)
        message(FATAL_ERROR "JUCE patch ${patch} changes no file")
    endif()
    set(${out} "${files}" PARENT_SCOPE)
endfunction()

function(_tarnwick_apply_juce_patches patches modules)
    file(REMOVE_RECURSE "${TARNWICK_PATCHED_JUCE_DIR}")
    file(MAKE_DIRECTORY "${TARNWICK_PATCHED_JUCE_DIR}")
    foreach(module IN LISTS modules)
        file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${TARNWICK_PATCHED_JUCE_DIR}")
        # file(COPY) keeps the package's old times; a fresh copy must look newer than anything built from an
        # earlier copy, or a file that a patch no longer changes would not be compiled again.
        file(GLOB_RECURSE copied LIST_DIRECTORIES false "${TARNWICK_PATCHED_JUCE_DIR}/${module}/*")
        file(TOUCH_NOCREATE ${copied})
    endforeach()

    foreach(patch IN LISTS patches)
        get_filename_component(name "${patch}" NAME)
        set(patch_command "${TARNWICK_PATCH_TOOL}" -p1 --forward --batch --no-backup-if-mismatch
                          -d "${TARNWICK_PATCHED_JUCE_DIR}" -i "${patch}")
        # A dry run first, so that a patch that does not apply leaves no half-patched files behind it.
        execute_process(COMMAND ${patch_command} --dry-run RESULT_VARIABLE failed OUTPUT_VARIABLE output
                        ERROR_VARIABLE output)
        if(NOT failed)
            execute_process(COMMAND ${patch_command} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                            ERROR_VARIABLE output)
        endif()
        if(failed)
            file(REMOVE_RECURSE "${TARNWICK_PATCHED_JUCE_DIR}")
            message(FATAL_ERROR "JUCE patch ${name} no longer applies to the JUCE modules in ${JUCE_MODULES_DIR} "
                                "(JUCE ${JUCE_VERSION}). Mend or drop the patch in juce-patches/.\n${output}")
        endif()
        message(STATUS "JUCE patch applied: ${name}")
    endforeach()
endfunction()

# Points every JUCE target at the patched copies of `modules`.
function(_tarnwick_use_patched_juce_modules modules)
    get_property(targets DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()

        # Sources and the SDK include folders inside a patched module.
        foreach(property INTERFACE_SOURCES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_JUCE_MODULE_SOURCES
                         INTERFACE_JUCE_MODULE_HEADERS)
            get_target_property(value ${target} ${property})
            if(NOT value)
                continue()
            endif()
            foreach(module IN LISTS modules)
                string(REPLACE "${JUCE_MODULES_DIR}/${module}/" "${TARNWICK_PATCHED_JUCE_DIR}/${module}/"
                               value "${value}")
            endforeach()
            set_target_properties(${target} PROPERTIES ${property} "${value}")
        endforeach()

        # The folder above the modules, from which <module/file.h> is included: the patched copies first.
        get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
        if(includes)
            list(FIND includes "${JUCE_MODULES_DIR}" at)
            if(at GREATER -1)
                list(INSERT includes ${at} "${TARNWICK_PATCHED_JUCE_DIR}")
                set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}")
            endif()
        endif()

        if(target IN_LIST modules)
            set_target_properties(${target} PROPERTIES INTERFACE_JUCE_MODULE_PATH "${TARNWICK_PATCHED_JUCE_DIR}")
        endif()
    endforeach()
endfunction()

function(tarnwick_patch_juce)
    if(NOT JUCE_MODULES_DIR OR NOT IS_DIRECTORY "${JUCE_MODULES_DIR}")
        message(FATAL_ERROR "find_package(JUCE) must come before the JUCE patches")
    endif()

    find_program(TARNWICK_PATCH_TOOL patch)
    if(NOT TARNWICK_PATCH_TOOL)
        message(FATAL_ERROR "GNU patch is needed to patch JUCE (run scripts/install-deps.sh)")
    endif()

    file(GLOB patches LIST_DIRECTORIES false CONFIGURE_DEPENDS "${TARNWICK_JUCE_PATCH_DIR}/*.patch")
    list(SORT patches)

    # What goes into the copies; the copies are made again when any of it changes.
    set(modules)
    set(inputs "JUCE ${JUCE_VERSION} in ${JUCE_MODULES_DIR}")
    file(SHA256 "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" hash)
    string(APPEND inputs "\nscript ${hash}")
    foreach(patch IN LISTS patches)
        get_filename_component(name "${patch}" NAME)
        file(SHA256 "${patch}" hash)
        string(APPEND inputs "\npatch ${name} ${hash}")
        _tarnwick_files_of_patch("${patch}" files)
        foreach(file IN LISTS files)
            if(NOT EXISTS "${JUCE_MODULES_DIR}/${file}")
                message(FATAL_ERROR "JUCE patch ${name} no longer applies: ${JUCE_MODULES_DIR}/${file} is gone")
            endif()
            file(SHA256 "${JUCE_MODULES_DIR}/${file}" hash)
            string(APPEND inputs "\n  ${file} ${hash}")
            string(REGEX REPLACE "/.*$" "" module "${file}")
            list(APPEND modules "${module}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES modules)
    list(SORT modules)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})

    set(stamp "${TARNWICK_PATCHED_JUCE_DIR}/../inputs.txt")
    set(previous "")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" previous)
    endif()
    if(NOT previous STREQUAL inputs OR NOT IS_DIRECTORY "${TARNWICK_PATCHED_JUCE_DIR}")
        file(REMOVE "${stamp}")
        _tarnwick_apply_juce_patches("${patches}" "${modules}")
        file(WRITE "${stamp}" "${inputs}")
    endif()

    if(modules)
        _tarnwick_use_patched_juce_modules("${modules}")
    endif()
    set(TARNWICK_PATCHED_JUCE_MODULES "${modules}" PARENT_SCOPE)
endfunction()
