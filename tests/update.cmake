# quintavio-archive update against web servers on loopback that the test starts
# (tests/support/history_server.py, run with python3), serving zips made with libarchive;
# the download itself also in the test's process, trusting the test certificate.
find_package(Qt6 REQUIRED COMPONENTS Network)
find_package(LibArchive REQUIRED)
quintavio_test(tst_archive_update SOURCES tst_archive_update.cpp
  LIBS quintavio_tools Qt6::Sql Qt6::Network LibArchive::LibArchive LABELS archive)
add_dependencies(tst_archive_update quintavio-archive)
target_compile_definitions(tst_archive_update PRIVATE
  QUINTAVIO_HISTORY_SERVER="${CMAKE_CURRENT_SOURCE_DIR}/support/history_server.py")
