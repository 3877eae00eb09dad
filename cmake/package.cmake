# The Debian package, built with `cpack` in the build folder (or the target `package`).
# Its library dependencies are worked out from the binaries by dpkg-shlibdeps; what the
# binaries cannot show is declared here: the Qt plugins loaded at run time and the
# free fonts that stand in for the window's fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintavio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quintavio developers")
set(CPACK_PACKAGE_CONTACT "The Quintavio developers <quintavio@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study the draws of the Italian Lotto")
set(CPACK_PACKAGE_DESCRIPTION
  "Quintavio shows the archive of past Lotto draws one draw at a time, the five
numbers of each of the ten wheels, steps through it and lets the user correct a
draw. It colours the numbers under study (highlighter boxes and the searches
Figura, Cadenza and Isotopie), has a grid of sums or differences coloured by
presences, rich-text method notes and a grabber for pictures of the window. The
archive is an SQLite file in the home folder or any database server behind the
ODBC data source zentovar; the tool quintavio-archive imports the official
history of the draws and checks the archive.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Packaging takes what the build made and builds nothing itself: the test that packages
# runs beside other tests, whose programs must not be rebuilt under them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quintavio/quintavio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded archive needs Qt's SQLite driver; the ODBC driver only for a server. The
# update's secure downloads need OpenSSL, which Qt loads at run time, and the authorities'
# certificates to verify the server against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libssl3, ca-certificates, fontconfig, fonts-liberation, fonts-comic-neue")
# Qt's Italian texts for its dialogs; xdg-open shows the grabber's pictures.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-odbc, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "odbc-postgresql")

include(CPack)
