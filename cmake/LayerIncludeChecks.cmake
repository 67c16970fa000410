# Tests that the build holds the layers' rule (cmake/TarnwickLayers.cmake). Included by the root CMakeLists.txt
# when the tests are built.
#
# layers.<layer>.<header>: a one-line source that includes <header> is compiled with exactly the layer's include
# path and definitions. A REFUSED row passes when the compiler stops because it cannot find that very header (a
# header found but failing further in does not pass); an ALLOWED row, when it compiles, which shows that the check
# compiles with the layer's real settings. The sources lie outside every layer, so these rows test include paths;
# layers.no_relative_include_leaves_its_folder tests the quoted includes that the compiler reads relative to the
# including file, which no include path can refuse.

set(tarnwick_layer_include_rows
    # layer                 verdict  header
    tarnwick_dsp            REFUSED  juce_core/juce_core.h
    tarnwick_dsp            REFUSED  TarnwickProcessor.h
    tarnwick_dsp            ALLOWED  GearSettings.h
    tarnwick_kit            REFUSED  TarnwickProcessor.h
    tarnwick_kit            REFUSED  PluginEditor/TarnwickEditor.h
    tarnwick_kit            REFUSED  DelayEngine.h
    tarnwick_kit            REFUSED  BinaryData.h
    tarnwick_kit            ALLOWED  kit/Palette.h
    tarnwick_processor      REFUSED  PluginEditor/TarnwickEditor.h
    tarnwick_processor      REFUSED  kit/Palette.h
    tarnwick_processor      ALLOWED  DelayEngine.h
    tarnwick_editor         REFUSED  TarnwickClapPlugin.h
    tarnwick_editor         ALLOWED  ParameterIds.h
    tarnwick_clap_client    REFUSED  PluginEditor/TarnwickEditor.h
    tarnwick_clap_client    REFUSED  kit/Palette.h
    tarnwick_clap_client    ALLOWED  ParameterIds.h)

set(tarnwick_layer_check_dir "${CMAKE_BINARY_DIR}/layer-include-checks")
while(tarnwick_layer_include_rows)
    list(POP_FRONT tarnwick_layer_include_rows layer verdict header)
    string(MAKE_C_IDENTIFIER "${layer}_${header}" probe)
    string(REGEX REPLACE "^tarnwick_" "" layer_name "${layer}")
    set(source "${tarnwick_layer_check_dir}/${probe}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include <${header}>\n")

    # Built only by its test, never by `all`.
    add_library(layer_check_${probe} OBJECT EXCLUDE_FROM_ALL "${source}")
    target_include_directories(layer_check_${probe} PRIVATE $<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>)
    target_compile_definitions(layer_check_${probe} PRIVATE $<TARGET_PROPERTY:${layer},COMPILE_DEFINITIONS>)

    set(test "layers.${layer_name}.${header}")
    add_test(NAME "${test}"
             COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --config $<CONFIG> --target layer_check_${probe})
    # One build command at a time in the build tree.
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK tarnwick_build_tree)
    if(verdict STREQUAL "REFUSED")
        string(REGEX REPLACE "([.+])" "\\\\\\1" header_pattern "${header}")
        set_tests_properties("${test}" PROPERTIES
            PASS_REGULAR_EXPRESSION "[^/A-Za-z_]${header_pattern}: No such file or directory")
    elseif(NOT verdict STREQUAL "ALLOWED")
        message(FATAL_ERROR "layer include check ${test}: the verdict is REFUSED or ALLOWED, not ${verdict}")
    endif()
endwhile()

add_test(NAME layers.no_relative_include_leaves_its_folder
         COMMAND "${CMAKE_COMMAND}" "-DFOLDERS=${PROJECT_SOURCE_DIR}/Source;${PROJECT_SOURCE_DIR}/kit;${PROJECT_SOURCE_DIR}/clap"
                 -P "${CMAKE_CURRENT_LIST_DIR}/CheckRelativeIncludes.cmake")
