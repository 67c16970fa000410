# cmake -P CheckPatchedJuce.cmake with COMPILE_COMMANDS, PACKAGE_MODULES, PATCHED_MODULES, MODULES (the patched
# modules), PATCH_DIR and PATCH_TOOL set. Fails when a patch is missing from the copies, or when any compile
# command could read a patched module from the package: a source file of it, or the package's modules folder on
# the include path ahead of the copies.

file(GLOB patches LIST_DIRECTORIES false "${PATCH_DIR}/*.patch")
if(NOT patches OR NOT MODULES)
    message(FATAL_ERROR "no JUCE patches or no patched modules to check")
endif()

# The series comes off a scratch copy of the copies last patch first, as it went on, since a later patch may
# change lines that an earlier one wrote.
get_filename_component(reversed "${PATCHED_MODULES}/../reversal-check" ABSOLUTE)
file(REMOVE_RECURSE "${reversed}")
file(COPY "${PATCHED_MODULES}/" DESTINATION "${reversed}")
list(SORT patches)
list(REVERSE patches)
foreach(patch IN LISTS patches)
    execute_process(COMMAND "${PATCH_TOOL}" -p1 -R --forward --batch --no-backup-if-mismatch --reject-file=-
                            -d "${reversed}" -i "${patch}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        file(REMOVE_RECURSE "${reversed}")
        message(FATAL_ERROR "the patched JUCE modules lack ${patch}:\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE "${reversed}")

# One entry of compile_commands.json per source, its "directory" first; a command may take its include flags from
# a response file (@file, relative to the directory), as MinGW builds do.
file(STRINGS "${COMPILE_COMMANDS}" lines REGEX "^ *\"(directory|command|file)\": ")
set(problems "")
set(count 0)
set(reading_juce 0)
set(misordered 0)
set(directory "")
foreach(line IN LISTS lines)
    if(line MATCHES "^ *\"directory\": \"(.*)\",?$")
        set(directory "${CMAKE_MATCH_1}")
        continue()
    endif()

    if(line MATCHES "^ *\"file\": ")
        foreach(module IN LISTS MODULES)
            if(line MATCHES "\"${PACKAGE_MODULES}/${module}/")
                string(APPEND problems "compiles the unpatched ${module}: ${line}\n")
            endif()
        endforeach()
        continue()
    endif()

    math(EXPR count "${count} + 1")
    set(flags "${line}")
    if(misordered GREATER 3)
        break()
    endif()
    string(REGEX MATCHALL " @[^ \"]+" response_files "${line}")
    foreach(response IN LISTS response_files)
        string(SUBSTRING "${response}" 2 -1 path)
        if(NOT IS_ABSOLUTE "${path}")
            set(path "${directory}/${path}")
        endif()
        file(READ "${path}" included)
        string(REPLACE "\n" " " included "${included}")
        string(REPLACE "${response}" " ${included}" flags "${flags}")
    endforeach()

    # Response files quote some paths and not others.
    string(REPLACE "\"" "" flags "${flags} ")
    string(REGEX MATCH "(-I|-isystem )${PACKAGE_MODULES} " package_flag "${flags}")
    if(NOT package_flag)
        continue()
    endif()
    math(EXPR reading_juce "${reading_juce} + 1")
    string(FIND "${flags}" "${package_flag}" package_at)
    string(FIND "${flags}" "-I${PATCHED_MODULES} " patched_at)
    if(patched_at EQUAL -1 OR patched_at GREATER package_at)
        string(APPEND problems "includes the package's JUCE modules ahead of the patched ones: ${line}\n")
        math(EXPR misordered "${misordered} + 1")
    endif()
endforeach()

if(count EQUAL 0 OR reading_juce EQUAL 0)
    message(FATAL_ERROR "${COMPILE_COMMANDS}: ${count} compile commands, none of them reading JUCE's modules")
endif()

if(problems)
    message(FATAL_ERROR "${problems}")
endif()
message(STATUS "${count} compile commands, ${reading_juce} of them with JUCE's modules: all read the patched "
               "${MODULES}")
