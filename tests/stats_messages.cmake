# The statistics window's messages, keys, save dialog and guide, on a history written by hand.
quintavio_test(tst_stats_messages SOURCES tst_stats_messages.cpp LIBS quintavio_app LABELS window)
