# The statistics window's layout at its smallest size and a large one (offscreen).
quintavio_test(tst_stats_layout SOURCES tst_stats_layout.cpp LIBS quintavio_app LABELS window)
