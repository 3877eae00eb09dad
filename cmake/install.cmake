# Desktop integration: what `cmake --install` and the .deb put beside the two programs
# (which the top CMakeLists.txt installs into bin): the menu entry, the icon, the
# AppStream metainfo, the manual pages and the font aliases.
include(GNUInstallDirs)

set(QUINTAVIO_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QUINTAVIO_FONTCONFIG_FILE 35-quintavio-fonts.conf)

install(FILES ${QUINTAVIO_PACKAGING_DIR}/quintavio.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUINTAVIO_PACKAGING_DIR}/io.github.quintavio.Quintavio.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The application icon: the drawing itself, and its renderings at the usual sizes.
install(FILES ${CMAKE_SOURCE_DIR}/app/resources/icons/quintavio.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${QUINTAVIO_PACKAGING_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "*.png")

# The systemd user service and timer that run "quintavio-archive update" after each draw
# evening, where systemd looks for the units of packages; installed, not enabled.
install(FILES ${QUINTAVIO_PACKAGING_DIR}/systemd/quintavio-archive-update.service
              ${QUINTAVIO_PACKAGING_DIR}/systemd/quintavio-archive-update.timer
        DESTINATION lib/systemd/user)

# Manual pages, compressed as Debian installs them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(quintavio_manpages)
foreach(page quintavio.1 quintavio-archive.1)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${QUINTAVIO_PACKAGING_DIR}/${page} > ${out}
    DEPENDS ${QUINTAVIO_PACKAGING_DIR}/${page}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND quintavio_manpages ${out})
endforeach()
add_custom_target(quintavio_manpages ALL DEPENDS ${quintavio_manpages})
install(FILES ${quintavio_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Font aliases: "MS Sans Serif" and "Arial" to Liberation Sans, "Comic Sans MS" to
# Comic Neue. The file goes where fontconfig keeps the configurations a package offers;
# it takes effect through a link in /etc/fonts/conf.d, made (as Debian's fontconfig
# makes its own, with an absolute target) when the prefix is a system's /usr. Other prefixes
# are not read by fontconfig, so there the link is left to the administrator.
install(FILES ${QUINTAVIO_PACKAGING_DIR}/fontconfig/${QUINTAVIO_FONTCONFIG_FILE}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fontconfig/conf.avail)
install(CODE "set(quintavio_fontconfig_file \"${QUINTAVIO_FONTCONFIG_FILE}\")")
install(CODE [[
  # During packaging the prefix is <staging>/usr; on a system it is /usr.
  get_filename_component(prefix_name "${CMAKE_INSTALL_PREFIX}" NAME)
  set(avail "share/fontconfig/conf.avail/${quintavio_fontconfig_file}")
  if(prefix_name STREQUAL "usr")
    get_filename_component(root "${CMAKE_INSTALL_PREFIX}" DIRECTORY)
    string(REGEX REPLACE "/$" "" root "${root}")
    set(confd "$ENV{DESTDIR}${root}/etc/fonts/conf.d")
    file(MAKE_DIRECTORY "${confd}")
    message(STATUS "Installing: ${confd}/${quintavio_fontconfig_file}")
    file(CREATE_LINK "/usr/${avail}" "${confd}/${quintavio_fontconfig_file}" SYMBOLIC)
  else()
    message(STATUS "Font aliases: to enable them, link ${CMAKE_INSTALL_PREFIX}/${avail} "
                   "into /etc/fonts/conf.d (or ~/.config/fontconfig/conf.d)")
  endif()
]])

# The licence and the changes, in the place and form Debian gives every package's
# copyright file and changelog.
set(quintavio_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${quintavio_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${QUINTAVIO_PACKAGING_DIR}/changelog > ${quintavio_changelog}
  DEPENDS ${QUINTAVIO_PACKAGING_DIR}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(quintavio_changelog ALL DEPENDS ${quintavio_changelog})
install(FILES ${QUINTAVIO_PACKAGING_DIR}/copyright ${quintavio_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quintavio)
