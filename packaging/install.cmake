# Install layout of the timer (included from the top-level CMakeLists.txt) and its Debian
# package through CPack: `cmake --build build --target package` makes the .deb.

set(ORVANE_APP_ID org.orvanetimer.OrvaneTimer)
set(ORVANE_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

install(TARGETS OrvaneTimer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET orvanesound)
    install(TARGETS orvanesound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/OrvaneTimer)
endif()

if(UNIX AND NOT APPLE)
    install(FILES ${ORVANE_PACKAGING_DIR}/${ORVANE_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${ORVANE_PACKAGING_DIR}/${ORVANE_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${ORVANE_PACKAGING_DIR}/icons/${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${ORVANE_APP_ID}.png)
    endforeach()
    install(FILES ${ORVANE_PACKAGING_DIR}/icons/scalable.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${ORVANE_APP_ID}.svg)
endif()

# The sample data, where the timer looks after the working folder and the player's own folder.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/sample/Sequence.lua
              ${CMAKE_CURRENT_SOURCE_DIR}/sample/weathercommon.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/OrvaneTimer)

set(CPACK_PACKAGE_NAME orvane-timer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane Timer developers")
set(CPACK_PACKAGE_CONTACT "Orvane Timer developers <timer@orvane-timer.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velde time, moongate, jobs and weather of Orvane at a glance")
set(CPACK_PACKAGE_DESCRIPTION
    "A small translucent desktop window for players of the online game Orvane: the game world's
clock, the moongate, the chosen part-time job, the weather of the regions, the weekday
effects and where the merchant Dorrik stands, with notices before the events.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://orvane-timer.example/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY OrvaneTimer)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; what it loads at run time is named
# here: a font with Hangul (the whole interface is Korean).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum | fonts-noto-cjk | fonts-unfonts-core")
# Qt's own Korean texts for the standard buttons of the message boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)

# The menu entry and the metainfo are checked with the freedesktop tools where they are
# installed (scripts/deps.sh installs them). The metainfo's addresses are placeholders, so its
# check stays off the network.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    add_test(NAME validate_desktop_entry
             COMMAND ${DESKTOP_FILE_VALIDATE} ${ORVANE_PACKAGING_DIR}/${ORVANE_APP_ID}.desktop)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    add_test(NAME validate_metainfo
             COMMAND ${APPSTREAMCLI} validate --no-net
                     ${ORVANE_PACKAGING_DIR}/${ORVANE_APP_ID}.metainfo.xml)
endif()
