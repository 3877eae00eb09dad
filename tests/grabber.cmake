# The window grabber: file name, BMP writing, opener seam, start-up platform choice,
# and the capture itself compared with the screen (needs the X server and window manager).
quintavio_test(tst_grabber SOURCES tst_grabber.cpp LIBS quintavio_desktop Qt6::Widgets SCREEN LABELS window)
# It compares its window with what the shared X screen shows: no other window may come
# and go meanwhile.
set_tests_properties(tst_grabber PROPERTIES RUN_SERIAL TRUE)
