# libebur128 for a target Debian ships no library for (Windows): compiled from Debian's own
# source package, whose upstream tarball CORVANE_EBUR128_TARBALL names (fetched with
# `apt-get source --download-only libebur128`; tools/cross-windows.sh does so). Defines the
# target corvane_ebur128.
set(CORVANE_EBUR128_TARBALL "" CACHE FILEPATH "libebur128_1.2.6.orig.tar.gz from Debian's source package")
if(NOT EXISTS "${CORVANE_EBUR128_TARBALL}")
    message(FATAL_ERROR "CORVANE_EBUR128_TARBALL must name Debian's libebur128_1.2.6.orig.tar.gz")
endif()
# The checksum Debian's libebur128_1.2.6-1.dsc gives for it.
file(SHA256 "${CORVANE_EBUR128_TARBALL}" corvane_ebur128_hash)
if(NOT corvane_ebur128_hash STREQUAL "baa7fc293a3d4651e244d8022ad03ab797ca3c2ad8442c43199afe8059faa613")
    message(FATAL_ERROR "${CORVANE_EBUR128_TARBALL} is not Debian's libebur128 1.2.6 tarball")
endif()
set(corvane_ebur128_dir "${CMAKE_BINARY_DIR}/libebur128-1.2.6")
if(NOT EXISTS "${corvane_ebur128_dir}/ebur128/ebur128.c")
    file(ARCHIVE_EXTRACT INPUT "${CORVANE_EBUR128_TARBALL}" DESTINATION "${CMAKE_BINARY_DIR}")
endif()
add_library(corvane_ebur128 STATIC "${corvane_ebur128_dir}/ebur128/ebur128.c")
# queue/ holds the BSD sys/queue.h that MinGW lacks.
target_include_directories(corvane_ebur128 PUBLIC "${corvane_ebur128_dir}/ebur128"
                                           PRIVATE "${corvane_ebur128_dir}/ebur128/queue")
