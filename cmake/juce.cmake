# JUCE comes from Debian's JUCE package (juce-modules-source 7.0.5, for Linux and Windows
# alike) unless CORVANE_JUCE_DIR names another JUCE source folder (JUCE 8, tools/juce8.sh).
set(CORVANE_JUCE_DIR "" CACHE PATH "JUCE source folder to use instead of the installed package")

if(CORVANE_JUCE_DIR)
    add_subdirectory("${CORVANE_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)
else()
    find_package(JUCE 7.0.5 CONFIG REQUIRED)
endif()

# Debian's JUCE leaves out its bundled zlib, FLAC, Ogg Vorbis, libpng and libjpeg and
# takes the system's. Whatever compiles JUCE's modules links corvane_codecs.
add_library(corvane_codecs INTERFACE)
if(WIN32)
    include("${CMAKE_CURRENT_LIST_DIR}/windows-codecs.cmake")
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(CORVANE_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
    target_link_libraries(corvane_codecs INTERFACE PkgConfig::CORVANE_CODECS)
endif()

# JUCE's own module sources, the units it compiles into whatever links a module.
function(quill_juce_module_sources result)
    get_target_property(modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    file(GLOB sources "${modules}/*/*.cpp" "${modules}/*/*.mm")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Most of the compile time of our units that use JUCE goes into parsing its module headers
# (five of a test unit's seven seconds). quill_unity_build(TARGET) compiles the target's
# units in batches, which parse those headers once each. JUCE's own module sources set
# options before including the headers, so each stays a unit of its own. tools/lint.sh
# checks the batches too, whole.
function(quill_unity_build target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    quill_juce_module_sources(juce_sources)
    set_source_files_properties(${juce_sources} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    # Units that include a system's macro-laden headers (X11's None, Status, Bool...).
    get_property(own_units GLOBAL PROPERTY QUILL_UNITS_OF_THEIR_OWN)
    if(own_units)
        set_source_files_properties(${own_units} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    # GCC takes a unit included into a batch for a header, and so warns of every test
    # fixture in an unnamed namespace, which is right in a unit of its own.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # Once the target has all its units (some are added after this call).
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL quill_check_private_names ${target})")
endfunction()

# Names private to a unit (unnamed namespace, static) meet as one name when a batch
# compiles their units together: the check fails before the compiler does, naming both
# units, instead of a redefinition reported in whichever unit the batch took second.
find_program(QUILL_PYTHON3 python3)
function(quill_check_private_names target)
    if(NOT QUILL_PYTHON3)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(units)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE unit)
        get_source_file_property(own ${unit} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        if(NOT own)
            list(APPEND units ${unit})
        endif()
    endforeach()
    set(stamp "${CMAKE_BINARY_DIR}/private-names/${target}.checked")
    set(script "${PROJECT_SOURCE_DIR}/cmake/unity_private_names.py")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${QUILL_PYTHON3}" "${script}" "${stamp}" ${units}
        DEPENDS "${script}" ${units}
        COMMENT "Checking that the units of ${target} keep no private name in common"
        VERBATIM)
    add_custom_target(${target}_private_names DEPENDS "${stamp}")
    add_dependencies(${target} ${target}_private_names)
endfunction()

# The builds that only check (against the other JUCE, for the other CPU, with the
# sanitizers) compile JUCE's own module sources for TARGET and the plug-in formats
# beside it with CORVANE_JUCE_MODULE_OPTIONS (-O1: 40 % less time than -O3) after the
# build type's options. Our code, what those checks are for, keeps its optimisation; the
# builds that ship leave it empty.
set(CORVANE_JUCE_MODULE_OPTIONS "" CACHE STRING "Compile options for JUCE's own module sources in the plug-in")
function(quill_juce_module_options target)
    if(CORVANE_JUCE_MODULE_OPTIONS)
        quill_juce_module_sources(juce_sources)
        set_source_files_properties(${juce_sources} TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS "${CORVANE_JUCE_MODULE_OPTIONS}")
    endif()
endfunction()
