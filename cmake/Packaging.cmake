# `make package`: a Debian package of everything `cmake --install` puts under /usr. Its Depends
# line comes from the binaries themselves (dpkg-shlibdeps), so it names exactly the libraries
# this build links, in the versions of the system it was built on.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change the speed of a video and save the result")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kivara opens an MP4, MOV or M4V video, plays it at any speed from 0.25x to 4x\n"
    "with the sound keeping its pitch or following the speed, and saves the retimed\n"
    "copy as a new file or in place of the original. The video is copied without loss\n"
    "whenever its format allows. kivara-retime does the same from a terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The ${KIVARA_APP_NAME} developers <${KIVARA_SUPPORT_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KIVARA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: Qt's SVG icon engine, which draws every icon of the
# window, and Qt's Wayland platform plugin, for a native window there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
