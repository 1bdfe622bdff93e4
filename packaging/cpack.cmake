# The Debian package: `cpack -G DEB` in a build tree (scripts/package does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestravin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestravin developers")
set(CPACK_PACKAGE_CONTACT "The Kestravin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "editor for the channel database of a DVB-S satellite receiver")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestravin opens the flash image of a DVB-S satellite receiver, or a default-database file \
of its channels, and edits its satellites, transponders and services. It copies the \
receiver's flash over a serial line and sends the edited channel databases back. \
kestravin-cli does the same on the command line; kestravin-stbsim simulates a receiver on a \
pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# kestravin_VERSION_ARCH.deb, with Depends computed by dpkg-shlibdeps from the programs.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations, so that the standard buttons speak the user's language too.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
