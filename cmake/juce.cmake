# JUCE comes from Debian's juce-modules-source (7.0.5) unless CORVANE_JUCE_DIR names
# another JUCE source folder (for example a JUCE 8 checkout).
set(CORVANE_JUCE_DIR "" CACHE PATH "JUCE source folder to use instead of the installed package")

if(CORVANE_JUCE_DIR)
    add_subdirectory("${CORVANE_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)
else()
    find_package(JUCE 7.0.5 CONFIG REQUIRED)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(CORVANE_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)

# Most of the compile time of our units that use JUCE goes into parsing its module headers.
# quill_precompile_juce(TARGET MODULE...) parses the named modules' headers once for the
# target, into a precompiled header that its units start from. JUCE's own module sources
# in the target are left out: they set options before including those headers.
function(quill_precompile_juce target)
    set(headers)
    foreach(module IN LISTS ARGN)
        list(APPEND headers "<${module}/${module}.h>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
    get_target_property(modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    file(GLOB juce_sources "${modules}/*/*.cpp" "${modules}/*/*.mm")
    set_source_files_properties(${juce_sources} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
