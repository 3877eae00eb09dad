# The notes page ("Salva", "Apri") and the grabber key worked through the running window.
quintavio_test(tst_notes_page SOURCES tst_notes_page.cpp LIBS quintavio_app LABELS window)
quintavio_test(tst_grab_window SOURCES tst_grab_window.cpp LIBS quintavio_app SCREEN LABELS window)
# Qt's own texts in Italian.
quintavio_test(tst_qt_italian SOURCES tst_qt_italian.cpp LIBS quintavio_app LABELS window)
# The real file dialogs typed into on the X server: nothing of them stays on the screen.
quintavio_test(tst_file_dialogs SOURCES tst_file_dialogs.cpp LIBS quintavio_app SCREEN LABELS window)
