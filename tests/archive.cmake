# The archive alone, without a window: reading every kind of wheel table and writing
# corrections.
quintavio_test(tst_archive SOURCES tst_archive.cpp LIBS quintavio_archive)
# The archive read into the statistics' history in one transaction.
quintavio_test(tst_archive_history SOURCES tst_archive_history.cpp LIBS quintavio_archive SQLite::SQLite3)
