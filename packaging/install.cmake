# Install layout of the timer (included from the top-level CMakeLists.txt) and its Debian
# packages through CPack: `cmake --build build --target package` makes two .debs, the timer and
# its chime and voice module, which pulls Qt Multimedia and TextToSpeech into a system and is
# therefore only recommended.

# The menu entry's name, which the icons and the autostart entry share.
set(ORVANE_APP_ID org.orvanetimer.OrvaneTimer)
# AppStream wants its component id in lower case; it names the menu entry as its launchable.
set(ORVANE_COMPONENT_ID org.orvanetimer.orvanetimer)
set(ORVANE_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(ORVANE_DEB_NAME orvane-timer)
set(ORVANE_SOUND_DEB_NAME orvane-timer-sound)

include(${ORVANE_PACKAGING_DIR}/hardening.cmake)

install(TARGETS OrvaneTimer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT timer)
if(TARGET orvanesound)
    install(TARGETS orvanesound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/OrvaneTimer
            COMPONENT sound)
endif()

if(UNIX AND NOT APPLE)
    install(FILES ${ORVANE_PACKAGING_DIR}/${ORVANE_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT timer)
    install(FILES ${ORVANE_PACKAGING_DIR}/${ORVANE_COMPONENT_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT timer)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${ORVANE_PACKAGING_DIR}/icons/${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${ORVANE_APP_ID}.png COMPONENT timer)
    endforeach()
    install(FILES ${ORVANE_PACKAGING_DIR}/icons/scalable.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${ORVANE_APP_ID}.svg COMPONENT timer)

    # The manual page and the Debian changelog are installed compressed, as Debian's tools
    # expect them; -n leaves the time stamp out so that a rebuild gives the same bytes.
    find_program(GZIP gzip)
    if(GZIP)
        set(compressed "")
        foreach(pair "OrvaneTimer.1|OrvaneTimer.1.gz" "debian/changelog|changelog.Debian.gz")
            string(REPLACE "|" ";" pair "${pair}")
            list(GET pair 0 source)
            list(GET pair 1 target)
            add_custom_command(
                OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/${target}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
                COMMAND sh -c "${GZIP} -9n -c \"$1\" > \"$2\"" sh
                        ${ORVANE_PACKAGING_DIR}/${source}
                        ${CMAKE_CURRENT_BINARY_DIR}/packaging/${target}
                DEPENDS ${ORVANE_PACKAGING_DIR}/${source}
                VERBATIM)
            list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/packaging/${target})
        endforeach()
        add_custom_target(orvane_compressed_docs ALL DEPENDS ${compressed})
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/OrvaneTimer.1.gz
                DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT timer)
        # Each package carries its own licence, changelog and lintian overrides.
        foreach(component timer sound)
            set(package ${ORVANE_DEB_NAME})
            if(component STREQUAL "sound")
                set(package ${ORVANE_SOUND_DEB_NAME})
            endif()
            install(FILES ${ORVANE_PACKAGING_DIR}/debian/copyright
                          ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian.gz
                    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
            install(FILES ${ORVANE_PACKAGING_DIR}/debian/lintian-overrides
                    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package}
                    COMPONENT ${component})
        endforeach()
    endif()

    # `cmake --install --strip` and CPack strip as Debian does (packaging/debian/strip.sh.in).
    if(CMAKE_STRIP AND NOT CMAKE_CROSSCOMPILING)
        set(ORVANE_REAL_STRIP ${CMAKE_STRIP})
        configure_file(${ORVANE_PACKAGING_DIR}/debian/strip.sh.in
                       ${CMAKE_CURRENT_BINARY_DIR}/packaging/strip.sh @ONLY
                       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        set(CMAKE_STRIP ${CMAKE_CURRENT_BINARY_DIR}/packaging/strip.sh)
    endif()
endif()

# The sample data, where the timer looks after the working directory and the player's own folder.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/sample/Sequence.lua
              ${CMAKE_CURRENT_SOURCE_DIR}/sample/weathercommon.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/OrvaneTimer COMPONENT timer)

set(CPACK_PACKAGE_NAME ${ORVANE_DEB_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane Timer developers")
set(CPACK_PACKAGE_CONTACT "Orvane Timer developers <timer@orvane-timer.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://orvane-timer.example/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY OrvaneTimer)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL timer)
if(TARGET orvanesound)
    list(APPEND CPACK_COMPONENTS_ALL sound)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision of packaging/debian/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries each package links come from dpkg-shlibdeps; what they need at run time besides
# is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_TIMER_PACKAGE_NAME ${ORVANE_DEB_NAME})
set(CPACK_DEBIAN_TIMER_DESCRIPTION
    "Velde time, moongate, jobs and weather of Orvane at a glance
A small translucent desktop window for players of the online game Orvane:
the game world's clock, the moongate, the chosen part-time job, the weather
of the regions, the weekday effects and where the merchant Dorrik stands,
with notices before the events, a planner and a calendar export.")
# A font with Hangul: the whole interface is Korean.
set(CPACK_DEBIAN_TIMER_PACKAGE_DEPENDS "fonts-nanum | fonts-noto-cjk | fonts-unfonts-core")
# Qt's own Korean texts for the standard buttons of the message boxes, and the chime and voice.
set(CPACK_DEBIAN_TIMER_PACKAGE_RECOMMENDS "qt6-translations-l10n, ${ORVANE_SOUND_DEB_NAME}")

set(CPACK_DEBIAN_SOUND_PACKAGE_NAME ${ORVANE_SOUND_DEB_NAME})
set(CPACK_DEBIAN_SOUND_DESCRIPTION
    "chime and spoken notices for Orvane Timer
The module through which Orvane Timer sounds a chime and reads its notices
aloud, with Qt Multimedia and Qt TextToSpeech. Without it the timer shows
every notice and stays silent. The voice needs a speech plug-in.")
# The module is loaded by this very build of the timer.
set(CPACK_DEBIAN_SOUND_PACKAGE_DEPENDS
    "${ORVANE_DEB_NAME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
# A speech plug-in, and for the speech-dispatcher plug-in the server it talks to: that plug-in
# holds only the client, and without the server the voice stays silent. apt takes the first of
# each alternative (plug-in and server); the flite plug-in alone stands in for both.
set(CPACK_DEBIAN_SOUND_PACKAGE_RECOMMENDS
    "qt6-speech-speechd-plugin | qt6-speech-flite-plugin, speech-dispatcher | qt6-speech-flite-plugin")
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
             COMMAND ${APPSTREAMCLI} validate --pedantic --no-net
                     ${ORVANE_PACKAGING_DIR}/${ORVANE_COMPONENT_ID}.metainfo.xml)
endif()
# The manual page names every option that `OrvaneTimer --help` prints.
if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME manual_names_every_option
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:OrvaneTimer>
                     -DMANUAL=${ORVANE_PACKAGING_DIR}/OrvaneTimer.1
                     -P ${ORVANE_PACKAGING_DIR}/check-manual.cmake)
    set_tests_properties(manual_names_every_option PROPERTIES
        ENVIRONMENT "LC_ALL=C.UTF-8;QT_QPA_PLATFORM=offscreen")
endif()
