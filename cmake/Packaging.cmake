# Desktop integration and the Debian package.
#
# `cmake --install` lays the program out as any desktop program: bin/ladoris, its help in
# share/ladoris/ (src/CMakeLists.txt), and here the menu entry, the icons, the AppStream
# metainfo, the manual page and the copyright and changelog. `cpack` packs the same tree into a
# .deb for Debian 12.

# The author as the About box names him; his addresses are the build settings.
set(LADORIS_AUTHOR "Савелий Тормирин")

set(CPACK_PACKAGE_NAME ladoris)
set(CPACK_PACKAGE_VENDOR "Ладорис")
set(CPACK_PACKAGE_CONTACT "${LADORIS_AUTHOR} <${ContactEmailAddress}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three psychological self-tests about love")
# Debian wants the long description in lines of under 80 characters; CPack keeps the breaks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A small Russian-language collection of three psychological self-tests"
    "about love and sexuality. Open a test, answer one question at a time,"
    "and read your score and what it means.")
set(CPACK_STRIP_FILES ON)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The AppStream component, and the menu entry with it, are named after the maker's host in
    # reverse: http://www.example.org gives the developer org.example and org.example.ladoris.
    string(TOLOWER "${HomePageAddress}" host)
    string(REGEX REPLACE "^[a-z][a-z0-9+.-]*://(www\\.)?([^/:]+).*$" "\\2" host "${host}")
    string(REPLACE "-" "_" host "${host}")
    string(REPLACE "." ";" labels "${host}")
    list(REVERSE labels)
    list(JOIN labels "." LADORIS_DEVELOPER_ID)
    set(LADORIS_APP_ID ${LADORIS_DEVELOPER_ID}.ladoris)
    if(NOT LADORIS_APP_ID MATCHES "^[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+$")
        message(FATAL_ERROR "HomePageAddress ${HomePageAddress} names no host an AppStream id can be made of")
    endif()
    # An X11 desktop ties the windows to the entry by their class, which Qt names after the
    # program; Wayland by the entry's own name, which the program gives.
    set(LADORIS_WM_CLASS ladoris)
    if(TARGET ladoris_platform_qt)
        target_compile_definitions(ladoris_platform_qt PRIVATE LADORIS_DESKTOP_ID="${LADORIS_APP_ID}")
    endif()
    set(desktop ${CMAKE_CURRENT_BINARY_DIR}/packaging/${LADORIS_APP_ID}.desktop)
    set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/packaging/${LADORIS_APP_ID}.metainfo.xml)
    configure_file(${PROJECT_SOURCE_DIR}/data/ladoris.desktop.in ${desktop} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/data/ladoris.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # Debian's documents: the copyright as its machine-readable format has it, and the
    # changelog and the manual page compressed as its tools would (gzip -n: no name or time in
    # the header, so that the same sources give the same package).
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
                   ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(compressed)
    foreach(doc changelog ladoris.1)
        set(plain ${CMAKE_CURRENT_BINARY_DIR}/packaging/${doc})
        configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/${doc}.in ${plain} @ONLY)
        add_custom_command(OUTPUT ${plain}.gz
            COMMAND gzip -9 -n -k -f ${plain}
            DEPENDS ${plain}
            VERBATIM)
        list(APPEND compressed ${plain}.gz)
    endforeach()
    add_custom_target(ladoris_docs ALL DEPENDS ${compressed})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/ladoris.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # What a stripped release binary still carries and Debian's own packages drop: the
    # compilers' names and the .note section (dh_strip's choice, the build id kept).
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ladoris\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/ladoris-48.png DESTINATION ${icons}/48x48/apps RENAME ladoris.png)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/ladoris-256.png DESTINATION ${icons}/256x256/apps RENAME ladoris.png)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/ladoris.svg DESTINATION ${icons}/scalable/apps)

    set(CPACK_GENERATOR DEB)
    # A Debian package lives under /usr whatever the build's own prefix; the program finds its
    # data relative to itself, so the two need not agree.
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION education)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HomePageAddress}")
    # dpkg-shlibdeps names the Qt and C++ libraries (on Debian 12 libqt6gui6 also carries the X11
    # platform plugin and the JPEG and GIF readers); no library check sees the fonts the windows
    # are measured in.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Qt's translations of its own texts (context menus) are data no library check sees either.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")

    # Run by scripts/test-package from an unpacked package, beside the installed program; it is
    # never installed itself.
    add_executable(ladoris_check_installed EXCLUDE_FROM_ALL
        ${PROJECT_SOURCE_DIR}/autotests/installed/check_installed.cpp
        ${PROJECT_SOURCE_DIR}/autotests/qt/qt_harness.h)
    set_target_properties(ladoris_check_installed PROPERTIES AUTOMOC ON)
    target_include_directories(ladoris_check_installed PRIVATE ${PROJECT_SOURCE_DIR}/autotests)
    target_link_libraries(ladoris_check_installed PRIVATE ladoris_app ladoris_platform_qt Qt6::Widgets Qt6::Test)
endif()

include(CPack)
