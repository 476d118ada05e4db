# `make package`: a Debian package of everything `cmake --install` puts under /usr. Its Depends
# line comes from the binaries themselves (dpkg-shlibdeps), so it names exactly the libraries
# this build links, in the versions of the system it was built on.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change the speed of a video and save the result")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kivara opens an MP4, MOV or M4V video, plays it at any speed from 0.25x to 4x\n"
    "with the sound keeping its pitch or following the speed, and saves the retimed\n"
    "copy as a new file or in place of the original. The video is copied without\n"
    "loss whenever its format allows. kivara-retime does the same from a terminal.")
# The first packaging of each version is its Debian revision 1: kivara_0.1.0-1_amd64.deb.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The ${KIVARA_APP_NAME} developers <${KIVARA_SUPPORT_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KIVARA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: Qt's SVG icon engine, which draws every icon of the
# window, Qt's Wayland platform plugin, for a native window there, and Qt's own translations, for
# the buttons of the standard dialogs in the user's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What Debian asks of every package besides the programs: the copyright file, machine-readable,
# and the changelog, compressed (resources/debian). The changelog's latest entry must be this very package.
find_program(GZIP gzip REQUIRED)
set(KIVARA_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
file(STRINGS resources/debian/changelog KIVARA_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT KIVARA_CHANGELOG_TOP MATCHES "^kivara \\(${KIVARA_DEBIAN_VERSION}\\) ")
    message(FATAL_ERROR "resources/debian/changelog does not begin with kivara (${KIVARA_DEBIAN_VERSION})")
endif()
set(KIVARA_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian)
configure_file(resources/debian/changelog ${KIVARA_CHANGELOG} COPYONLY)
add_custom_command(OUTPUT ${KIVARA_CHANGELOG}.gz
    COMMAND ${GZIP} -9nkf ${KIVARA_CHANGELOG}
    DEPENDS ${KIVARA_CHANGELOG}
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS ${KIVARA_CHANGELOG}.gz)
set(KIVARA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kivara)
install(FILES resources/debian/copyright ${KIVARA_CHANGELOG}.gz DESTINATION ${KIVARA_DOC_DIR})
# What lintian is told to pass over, each with its reason.
install(FILES resources/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kivara)

include(CPack)
