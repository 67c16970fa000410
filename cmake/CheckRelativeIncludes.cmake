# cmake -DFOLDERS=<folder;...> -P CheckRelativeIncludes.cmake
# The compiler reads #include "x" relative to the including file before it looks at the include path, so a quoted
# include that climbs out of its folder ("../kit/Skin.h") or reaches into a folder below it ("PluginEditor/x.h" from
# Source/) passes every layer's include path. Fails naming each such line in the C++ files below FOLDERS: a quoted
# include is either a header in the same folder or one found through the include path (<TarnwickProcessor.h>).

if(NOT FOLDERS)
    message(FATAL_ERROR "FOLDERS names no folder to check")
endif()

set(problems "")
set(files_read 0)
foreach(folder IN LISTS FOLDERS)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false "${folder}/*.h" "${folder}/*.cpp")
    foreach(source IN LISTS sources)
        math(EXPR files_read "${files_read} + 1")
        get_filename_component(own_folder "${source}" DIRECTORY)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
            if(NOT EXISTS "${own_folder}/${included}")
                continue() # found through the include path, if at all
            endif()
            get_filename_component(found "${own_folder}/${included}" REALPATH)
            get_filename_component(found_folder "${found}" DIRECTORY)
            get_filename_component(real_own_folder "${own_folder}" REALPATH)
            if(NOT found_folder STREQUAL real_own_folder)
                string(APPEND problems "${source}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(files_read EQUAL 0)
    message(FATAL_ERROR "no C++ files below ${FOLDERS}")
endif()
if(problems)
    message(FATAL_ERROR "Quoted includes that leave their folder; include another layer's header through the "
                        "include path, with angle brackets (<TarnwickProcessor.h>, <kit/Skin.h>):\n${problems}")
endif()
message(STATUS "${files_read} files: every quoted include is a header in the same folder or one on the include path")
