# Method notes: the RTF reader and writer, and project files.
quintavio_test(tst_rtf SOURCES tst_rtf.cpp LIBS quintavio_notes LABELS rules)
quintavio_test(tst_rtfprojectfile SOURCES tst_rtfprojectfile.cpp LIBS quintavio_notes LABELS rules)
quintavio_test(tst_rtfinterop SOURCES tst_rtfinterop.cpp LIBS quintavio_notes TIMEOUT 600 LABELS rules)
