# The notes page ("Salva", "Apri") and the grabber key worked through the running window.
quintavio_test(tst_notes_page SOURCES tst_notes_page.cpp LIBS quintavio_app)
target_include_directories(tst_notes_page PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
