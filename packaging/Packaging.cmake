# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers

# The Debian package: `cpack -G DEB` in the build folder gives pelarin_<version>_amd64.deb.

# What Debian wants in the package's documentation folder: the copyright file and the
# changelog, compressed without a name or time stamp inside.
set(pelarin_doc ${CMAKE_INSTALL_DATADIR}/doc/pelarin)
set(pelarin_changelog ${CMAKE_BINARY_DIR}/${pelarin_doc}/changelog.gz)
add_custom_command(OUTPUT ${pelarin_changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${pelarin_doc}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/changelog
            ${CMAKE_BINARY_DIR}/${pelarin_doc}/changelog
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/${pelarin_doc}/changelog
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
    VERBATIM)
add_custom_target(pelarin_changelog ALL DEPENDS ${pelarin_changelog})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${pelarin_changelog} DESTINATION ${pelarin_doc})

set(CPACK_PACKAGE_NAME pelarin)
set(CPACK_PACKAGE_VENDOR "The Pelarin developers")
set(CPACK_PACKAGE_CONTACT "The Pelarin developers <developers@pelarin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily Bible reading in a small window")
set(CPACK_PACKAGE_DESCRIPTION "Pelarin shows a date and the passage that a fixed one-year reading
schedule appoints for it, from Genesis on 1 January to Revelation on 31
December. The arrows step the date a day back or forward, and pressing the
reading opens that passage in a Bible program. The window can be kept above
other windows, and its place is remembered.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pelarin.example/)
# Libraries from dpkg-shlibdeps; what the program needs besides them at run time: Qt's window
# system plugins, the session bus its windows talk over, the fonts its windows use, and the
# King James text for the Bible reader.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
    qt6-qpa-plugins
    "default-dbus-session-bus | dbus-session-bus"
    fonts-liberation2 fonts-dejavu-core
    sword-text-kjv)
# The Bible programs that the folders c:\xiphos and c:\bibletime hand the reading to, and Qt's
# Wayland plugin for a user who runs Pelarin as a Wayland client (-platform wayland).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xiphos, bibletime, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_GENERATOR DEB)
include(CPack)
