# The Windows installer (CPack's NSIS generator, Debian's nsis package): the VST3 and the
# CLAP in the common VST3 and CLAP folders where hosts look for them, the standalone
# application and the renderer in the maker's folder under Program Files with Start-menu
# entries, the user manual where the editor's menu looks for it (gui/manual_location.cpp),
# and an uninstaller.
# tools/cross-windows.sh builds it with `cpack` and installs and removes it under Wine.
set(CORVANE_MANUAL_PDF "" CACHE FILEPATH "The user manual as PDF (the Linux build typesets it: package/Corvane.pdf)")

# $INSTDIR is "<Program Files>\Quillfen Audio"; the VST3 and the CLAP are moved from there
# into the common folders once installed (CPack installs below $INSTDIR only).
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Corvane_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>" DESTINATION VST3)
install(FILES "$<TARGET_FILE:Corvane_CLAP>" DESTINATION CLAP)
install(PROGRAMS "$<TARGET_FILE:Corvane_Standalone>" DESTINATION Corvane)
install(TARGETS corvane-render RUNTIME DESTINATION Corvane)
if(CORVANE_MANUAL_PDF)
    install(FILES "${CORVANE_MANUAL_PDF}" DESTINATION Manuals)
endif()
# The binaries stripped of their symbols (a third of their size): install(DIRECTORY) and
# install(PROGRAMS) copy them as built.
install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    foreach(file Corvane/Corvane.exe Corvane/corvane-render.exe VST3/Corvane.vst3/Contents/x86_64-win/Corvane.vst3
                 CLAP/Corvane.clap)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${root}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
")

set(CPACK_GENERATOR NSIS)
# A 64-bit installer (NSIS's own default is a 32-bit one): it sees the 64-bit Program
# Files, Common Files and registry, and runs where there is no 32-bit Windows subsystem.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_PACKAGE_NAME Corvane)
set(CPACK_PACKAGE_VENDOR "Quillfen Audio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Feed-forward dynamics compressor (VST3, CLAP, standalone)")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Quillfen Audio")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Quillfen Audio Corvane")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "Corvane")
set(CPACK_NSIS_PACKAGE_NAME "Corvane")
set(CPACK_NSIS_UNINSTALL_NAME "Uninstall Corvane")
set(CPACK_NSIS_URL_INFO_ABOUT "https://quillfen.example")
set(CPACK_NSIS_CONTACT "support@quillfen.example")
# Start menu: the application, and the manual when there is one.
set(CPACK_PACKAGE_EXECUTABLES Corvane Corvane)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY Corvane)
if(CORVANE_MANUAL_PDF)
    set(CPACK_NSIS_MENU_LINKS "Manuals/Corvane.pdf" "Corvane manual")
endif()
# NSIS reads one backslash where the generated script holds two.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
    CreateDirectory '$COMMONFILES64\\\\VST3'
    RMDir /r '$COMMONFILES64\\\\VST3\\\\Corvane.vst3'
    Rename '$INSTDIR\\\\VST3\\\\Corvane.vst3' '$COMMONFILES64\\\\VST3\\\\Corvane.vst3'
    RMDir '$INSTDIR\\\\VST3'
    CreateDirectory '$COMMONFILES64\\\\CLAP'
    Delete '$COMMONFILES64\\\\CLAP\\\\Corvane.clap'
    Rename '$INSTDIR\\\\CLAP\\\\Corvane.clap' '$COMMONFILES64\\\\CLAP\\\\Corvane.clap'
    RMDir '$INSTDIR\\\\CLAP'")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
    RMDir /r '$COMMONFILES64\\\\VST3\\\\Corvane.vst3'
    RMDir '$COMMONFILES64\\\\VST3'
    Delete '$COMMONFILES64\\\\CLAP\\\\Corvane.clap'
    RMDir '$COMMONFILES64\\\\CLAP'")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/installer")
include(CPack)
