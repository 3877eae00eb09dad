# The main window, start-up, the draw table and its archive.
quintavio_test(tst_window SOURCES tst_window.cpp LIBS quintavio_app LABELS window)
quintavio_test(tst_draw_table SOURCES tst_draw_table.cpp LIBS quintavio_app LABELS window)
# The statistics window beside the main window, on the X server.
quintavio_test(tst_stats_window SOURCES tst_stats_window.cpp LIBS quintavio_app SCREEN LABELS window)
