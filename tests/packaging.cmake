# Desktop integration and the Debian package: the desktop entry, the AppStream
# metainfo, the manual pages and the font aliases are checked with the tools that
# desktops and Debian use; the package is built, unpacked into a clean root, and the
# program installed there is started on a demo archive (needs the X server).
set(pkg_tests ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(pkg_dir ${CMAKE_SOURCE_DIR}/packaging)

add_test(NAME packaging_desktop_entry
  COMMAND bash ${pkg_tests}/validate.sh desktop ${pkg_dir}/quintavio.desktop)
add_test(NAME packaging_metainfo
  COMMAND bash ${pkg_tests}/validate.sh metainfo
          ${pkg_dir}/io.github.quintavio.Quintavio.metainfo.xml)
add_test(NAME packaging_manpages
  COMMAND bash ${pkg_tests}/validate.sh manpages
          ${pkg_dir}/quintavio.1 ${pkg_dir}/quintavio-archive.1)
add_test(NAME packaging_font_aliases
  COMMAND bash ${pkg_tests}/validate.sh fonts ${pkg_dir}/fontconfig/35-quintavio-fonts.conf)
add_test(NAME packaging_systemd_units
  COMMAND bash ${pkg_tests}/validate.sh systemd $<TARGET_FILE:quintavio-archive>
          ${pkg_dir}/systemd/quintavio-archive-update.service
          ${pkg_dir}/systemd/quintavio-archive-update.timer)
set_tests_properties(packaging_desktop_entry packaging_metainfo packaging_manpages
  packaging_font_aliases packaging_systemd_units PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60 ENVIRONMENT "LC_ALL=C.UTF-8")
quintavio_labels(packaging_desktop_entry packaging_metainfo packaging_manpages packaging_font_aliases
  packaging_systemd_units LABELS packaging)

# scripts/run.sh --install builds the package and installs it with the update timer.
add_test(NAME packaging_run_install
  COMMAND bash ${pkg_tests}/run-install.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(packaging_run_install PROPERTIES TIMEOUT 60 ENVIRONMENT "LC_ALL=C.UTF-8")
quintavio_labels(packaging_run_install LABELS packaging)

add_test(NAME packaging_deb_install
  COMMAND bash ${pkg_tests}/deb-install.sh ${CMAKE_BINARY_DIR})
# It activates a window and sends it keys on the shared X screen: no other window test
# may run meanwhile.
set_tests_properties(packaging_deb_install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
  RUN_SERIAL TRUE ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8")
quintavio_labels(packaging_deb_install LABELS packaging)
