# The distribution's hardening flags for a Release build on a Debian system: stack protector,
# _FORTIFY_SOURCE, format checks, full RELRO and immediate binding, as `dpkg-buildflags` gives
# them with every hardening feature on. The timer reads files and web answers it did not write.
# Only the hardening words are taken: the optimisation and debug flags stay the build type's.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND NOT WIN32)
    set(ORVANE_HARDENING_COMPILE "")
    set(ORVANE_HARDENING_LINK "")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        foreach(flag ${flags})
            if(flag MATCHES "^-fstack-protector|^-fstack-clash|^-fcf-protection|^-D_FORTIFY_SOURCE|^-Wformat|^-Werror=format")
                list(APPEND ORVANE_HARDENING_COMPILE ${flag})
            elseif(flag MATCHES "^-Wl,-z,")
                list(APPEND ORVANE_HARDENING_LINK ${flag})
            endif()
        endforeach()
    endforeach()
    foreach(target orvanecore OrvaneTimer orvanesound)
        if(TARGET ${target})
            target_compile_options(${target} PRIVATE
                "$<$<CONFIG:Release>:${ORVANE_HARDENING_COMPILE}>")
            target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${ORVANE_HARDENING_LINK}>")
        endif()
    endforeach()
endif()
