# The code is built in layers, and each layer's target sees only its own headers and those of the layers it may use,
# so that a wrong-way #include fails to compile ("No such file or directory"):
#
#   layer      folder                 target                may use
#   engine     Source/dsp             tarnwick_dsp          plain C++: no JUCE, nothing of ours
#   kit        kit/                   tarnwick_kit          JUCE; nothing of the product (no Source/, no art)
#   processor  Source/*.cpp           tarnwick_processor    JUCE and the engine; not the editor, not the kit
#   editor     Source/PluginEditor    tarnwick_editor       JUCE, the kit, the processor's headers (and through
#                                                           them the engine's), the face pictures (art/)
#   glue       Source/PluginFactory   tarnwick_plugin_glue  the processor and the editor: the one file that sees both
#   CLAP       clap/                  tarnwick_clap_client  JUCE and the processor; not the editor, not the kit
#
# JUCE's modules are compiled once, in the plug-in's shared code (the `Tarnwick` target that juce_add_plugin makes);
# the layers are object libraries compiled with the same JUCE settings (tarnwick_juce below), whose objects go into
# `Tarnwick` (the CLAP client's into Tarnwick.clap). `Tarnwick` itself is compiled with JUCE's settings only; its
# consumers (the format clients, the tests, the benchmarks) see every layer's headers.
#
# Include lines that climb out of a layer's folder ("../kit/x.h") or reach into a folder below it
# ("PluginEditor/x.h" from Source/) are read relative to the including file, so no include path can refuse them;
# write includes of another layer with angle brackets and the layer's own name (<kit/Skin.h>, <TarnwickProcessor.h>).
#
# Included by the root CMakeLists.txt after juce_add_plugin.

# JUCE as the shared code compiles it: its modules' include paths (the patched copies first), the module and
# JucePlugin_* definitions, the product's facts (TARNWICK_*) and the recommended flags, and nothing of our layers.
add_library(tarnwick_juce INTERFACE)
target_include_directories(tarnwick_juce INTERFACE $<TARGET_PROPERTY:Tarnwick,INCLUDE_DIRECTORIES>)
target_compile_definitions(tarnwick_juce INTERFACE $<TARGET_PROPERTY:Tarnwick,COMPILE_DEFINITIONS>)
target_compile_options(tarnwick_juce INTERFACE $<TARGET_PROPERTY:Tarnwick,COMPILE_OPTIONS>)

# A folder in the build tree that shows only a layer's own headers, for the layer's include path:
#   tarnwick_layer_headers(<target> FOLDER <dir> AS <name>)  <name>/ links to <dir>, so headers read as <name/x.h>;
#   tarnwick_layer_headers(<target> HEADERS <file>...)        each header is linked in as it is, read as <x.h>.
# The headers stay where they are; the links only decide who can see them.
function(tarnwick_layer_headers target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;AS" "HEADERS")
    set(view "${CMAKE_BINARY_DIR}/layer-headers/${target}")
    file(MAKE_DIRECTORY "${view}")
    if(arg_FOLDER)
        file(CREATE_LINK "${arg_FOLDER}" "${view}/${arg_AS}" SYMBOLIC)
    else()
        # Drop links to headers that are gone or have moved to another layer (only links live here).
        file(GLOB previous LIST_DIRECTORIES false "${view}/*")
        set(names)
        foreach(header IN LISTS arg_HEADERS)
            get_filename_component(name "${header}" NAME)
            list(APPEND names "${name}")
            file(CREATE_LINK "${header}" "${view}/${name}" SYMBOLIC)
        endforeach()
        foreach(link IN LISTS previous)
            get_filename_component(name "${link}" NAME)
            if(NOT name IN_LIST names)
                file(REMOVE "${link}")
            endif()
        endforeach()
    endif()
    target_include_directories(${target} PUBLIC "${view}")
endfunction()

# An object library of one layer, compiled exactly as the shared code compiles our code. The JUCE settings stay the
# layer's own: the format clients that link the shared code set some of them (JucePlugin_Build_*) their own way.
function(tarnwick_add_layer target)
    add_library(${target} OBJECT ${ARGN})
    target_link_libraries(${target} PRIVATE tarnwick_juce)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Puts a layer's objects into the plug-in's shared code, and its headers on the include path of everything that
# links the shared code (the format clients, the tests, the benchmarks).
function(tarnwick_add_to_shared_code layer)
    target_sources(Tarnwick PRIVATE $<TARGET_OBJECTS:${layer}>)
    target_link_libraries(Tarnwick INTERFACE ${layer})
endfunction()
