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
