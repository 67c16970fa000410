# cmake -P CheckPatchedJuce.cmake with COMPILE_COMMANDS, PACKAGE_MODULES, PATCHED_MODULES, MODULES (the patched
# modules), PATCH_DIR and PATCH_TOOL set. Fails when a patch is missing from the copies, or when any compile
# command could read a patched module from the package: a source file of it, or the package's modules folder on
# the include path ahead of the copies.

file(GLOB patches LIST_DIRECTORIES false "${PATCH_DIR}/*.patch")
if(NOT patches OR NOT MODULES)
    message(FATAL_ERROR "no JUCE patches or no patched modules to check")
endif()

foreach(patch IN LISTS patches)
    execute_process(COMMAND "${PATCH_TOOL}" -p1 -R --dry-run --batch -d "${PATCHED_MODULES}" -i "${patch}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        message(FATAL_ERROR "the patched JUCE modules lack ${patch}:\n${output}")
    endif()
endforeach()

file(STRINGS "${COMPILE_COMMANDS}" files REGEX "^ *\"file\": ")
file(STRINGS "${COMPILE_COMMANDS}" commands REGEX "^ *\"command\": ")
list(LENGTH commands count)
if(count EQUAL 0)
    message(FATAL_ERROR "${COMPILE_COMMANDS} holds no compile commands")
endif()

set(problems "")
foreach(line IN LISTS files)
    foreach(module IN LISTS MODULES)
        if(line MATCHES "\"${PACKAGE_MODULES}/${module}/")
            string(APPEND problems "compiles the unpatched ${module}: ${line}\n")
        endif()
    endforeach()
endforeach()

set(reading_juce 0)
foreach(line IN LISTS commands)
    string(FIND "${line}" " -I${PACKAGE_MODULES} " package_at)
    if(package_at EQUAL -1)
        string(FIND "${line}" " -isystem ${PACKAGE_MODULES} " package_at)
    endif()
    if(package_at EQUAL -1)
        continue()
    endif()
    math(EXPR reading_juce "${reading_juce} + 1")
    string(FIND "${line}" " -I${PATCHED_MODULES} " patched_at)
    if(patched_at EQUAL -1 OR patched_at GREATER package_at)
        string(APPEND problems "includes the package's JUCE modules ahead of the patched ones: ${line}\n")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "${problems}")
endif()
message(STATUS "${count} compile commands, ${reading_juce} of them with JUCE's modules: all read the patched "
               "${MODULES}")
