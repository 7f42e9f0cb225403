# The codec and image libraries JUCE's Windows build links, static, from the prefix that
# tools/windows-codecs.sh fills from Debian's source packages (zlib from Debian's MinGW
# package). Adds them to corvane_codecs.
set(CORVANE_WINDOWS_CODECS "" CACHE PATH "Prefix holding FLAC, Ogg, Vorbis, libpng and libjpeg built for Windows")
set(corvane_codec_libraries vorbisenc vorbisfile vorbis ogg FLAC png16 jpeg)
foreach(library IN LISTS corvane_codec_libraries)
    if(NOT EXISTS "${CORVANE_WINDOWS_CODECS}/lib/lib${library}.a")
        message(FATAL_ERROR "CORVANE_WINDOWS_CODECS must name the prefix tools/windows-codecs.sh builds")
    endif()
    list(APPEND corvane_codec_archives "${CORVANE_WINDOWS_CODECS}/lib/lib${library}.a")
endforeach()
target_include_directories(corvane_codecs INTERFACE "${CORVANE_WINDOWS_CODECS}/include")
# Debian's juce_core.h sets JUCE's switches so; said here too, since nothing else would
# tell a reader of this build that the modules take these libraries from outside.
target_compile_definitions(corvane_codecs INTERFACE
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0)
# FLAC's headers declare its functions imported from a DLL unless told it is static.
target_compile_definitions(corvane_codecs INTERFACE FLAC__NO_DLL)
target_link_libraries(corvane_codecs INTERFACE ${corvane_codec_archives} "${CMAKE_FIND_ROOT_PATH}/lib/libz.a")
