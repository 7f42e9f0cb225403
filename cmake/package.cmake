# The Debian package (CPack's DEB generator): the plug-ins in the system's plug-in
# folders, the standalone application and the renderer in /usr/bin with a desktop entry,
# icon and manual pages, and the user manual with the copyright notice.
# tools/package.sh builds the files the package takes and runs CPack.

include(GNUInstallDirs)

set(CORVANE_PACKAGE_NAME corvane)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(corvane_doc_dir "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CORVANE_PACKAGE_NAME}")

# The menu opens the installed manual from there (on Debian the applications folder is
# /usr itself, where a folder of the maker's own would not belong).
set_property(SOURCE "${PROJECT_SOURCE_DIR}/gui/manual_location.cpp" DIRECTORY "${PROJECT_SOURCE_DIR}/product"
    APPEND PROPERTY COMPILE_DEFINITIONS
    "QUILL_PACKAGE_MANUAL_FOLDER=\"${CPACK_PACKAGING_INSTALL_PREFIX}/${corvane_doc_dir}\"")

# Files the package takes that the build makes: the manual typeset as a PDF, and the
# manual pages and the changelog compressed as Debian wants them.
set(corvane_package_dir "${CMAKE_BINARY_DIR}/package")
set(corvane_manual_pdf "${corvane_package_dir}/${PROJECT_NAME}.pdf")
set(corvane_manual_pictures "${PROJECT_SOURCE_DIR}/docs/screenshot.png" "${PROJECT_SOURCE_DIR}/docs/footer-xxl.png"
    "${PROJECT_SOURCE_DIR}/docs/render-plot.png")
add_custom_command(OUTPUT "${corvane_manual_pdf}"
    COMMAND "${PROJECT_SOURCE_DIR}/packaging/manual/manual_pdf.py"
        "${PROJECT_SOURCE_DIR}/docs/manual.md" "${PROJECT_SOURCE_DIR}/packaging/manual/manual.css"
        "${PROJECT_SOURCE_DIR}/resources/common" "${PROJECT_SOURCE_DIR}/resources/artwork-generator/fonts"
        -o "${corvane_manual_pdf}"
    DEPENDS "${PROJECT_SOURCE_DIR}/docs/manual.md" "${PROJECT_SOURCE_DIR}/packaging/manual/manual.css"
        "${PROJECT_SOURCE_DIR}/packaging/manual/manual_pdf.py" ${corvane_manual_pictures}
    COMMENT "Typesetting the user manual"
    VERBATIM)

set(corvane_compressed)
foreach(source packaging/corvane.1 packaging/corvane-render.1 packaging/changelog)
    get_filename_component(name "${source}" NAME)
    set(output "${corvane_package_dir}/${name}.gz")
    add_custom_command(OUTPUT "${output}"
        COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/${source}" > "${output}"
        DEPENDS "${PROJECT_SOURCE_DIR}/${source}"
        VERBATIM)
    list(APPEND corvane_compressed "${output}")
endforeach()
add_custom_target(corvane_package_files DEPENDS "${corvane_manual_pdf}" ${corvane_compressed}
    Corvane_VST3 Corvane_LV2 Corvane_CLAP Corvane_Standalone corvane-render)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Corvane_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/vst3" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Corvane_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/lv2" USE_SOURCE_PERMISSIONS)
install(FILES "$<TARGET_FILE:Corvane_CLAP>" DESTINATION "${CMAKE_INSTALL_LIBDIR}/clap")
install(PROGRAMS "$<TARGET_FILE:Corvane_Standalone>" DESTINATION "${CMAKE_INSTALL_BINDIR}"
    RENAME "${CORVANE_PACKAGE_NAME}")
install(TARGETS corvane-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(FILES packaging/corvane.desktop DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install(FILES resources/desktop/corvane.png DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/256x256/apps")
install(FILES "${corvane_package_dir}/corvane.1.gz" "${corvane_package_dir}/corvane-render.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${corvane_manual_pdf}" packaging/copyright "${corvane_package_dir}/changelog.gz"
    DESTINATION "${corvane_doc_dir}")

# Strip the binaries the way Debian's packaging does: install(DIRECTORY) and
# install(PROGRAMS) copy them as built.
install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(GLOB_RECURSE plugins \"\${root}/${CMAKE_INSTALL_LIBDIR}/*.so\" \"\${root}/${CMAKE_INSTALL_LIBDIR}/*.clap\")
    foreach(file \${plugins})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    foreach(file \"\${root}/${CMAKE_INSTALL_BINDIR}/${CORVANE_PACKAGE_NAME}\" \"\${root}/${CMAKE_INSTALL_BINDIR}/corvane-render\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${CORVANE_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Quillfen Audio")
set(CPACK_PACKAGE_CONTACT "Quillfen Audio <support@quillfen.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "feed-forward dynamics compressor (VST3, LV2, CLAP, standalone)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Corvane is a feed-forward dynamics compressor with four level detectors
(Hilbert, Peak, Vintage, RMS), side-chain filters and an external side-chain
input, a soft or hard knee, make-up gain, dry/wet mix and a needle meter.
.
This package holds the VST3, LV2 and CLAP plug-ins, the standalone application,
corvane-render (which runs the compressor over audio files from the command
line) and the user manual.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillfen.example")
# dpkg-shlibdeps finds what the binaries link (libX11: the editor's size hints); JUCE opens
# the X11 libraries at run time (dlopen), and JACK if it is there; the menu opens the
# manual with xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1, libxrender1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack0, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Fast to build in CI; the package is small either way.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
