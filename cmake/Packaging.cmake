# Desktop integration and the Debian package.
#
# `cmake --install` lays the program out as any desktop program: bin/ladoris, its pictures and
# help in share/ladoris/ (src/CMakeLists.txt), and here the menu entry, the icons and the
# AppStream metainfo. `cpack` packs the same tree into a .deb for Debian 12.

set(CPACK_PACKAGE_NAME ladoris)
set(CPACK_PACKAGE_VENDOR "Ладорис")
set(CPACK_PACKAGE_CONTACT "Ладорис <maintainer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three psychological self-tests about love")
# Debian wants the long description in lines of under 80 characters; CPack keeps the breaks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A small Russian-language collection of three psychological self-tests"
    "about love and sexuality. Open a test, answer one question at a time,"
    "and read your score and what it means.")
set(CPACK_STRIP_FILES ON)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    install(FILES ${PROJECT_SOURCE_DIR}/data/ladoris.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/data/org.example.ladoris.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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
