# The archive alone, without a window: reading every kind of wheel table and writing
# corrections.
quintavio_test(tst_archive SOURCES tst_archive.cpp LIBS quintavio_archive SQLite::SQLite3 LABELS archive)
# The archive read in one transaction: into the statistics' history, and by the check.
quintavio_test(tst_archive_reading SOURCES tst_archive_reading.cpp LIBS quintavio_archive SQLite::SQLite3 LABELS archive server)
# One case watches an archive on the shared PostgreSQL server for changes.
set_tests_properties(tst_archive_reading PROPERTIES RESOURCE_LOCK quintavio_postgres)
