# The merge of a file's draws into the archive's, as a pure function on draws in memory.
quintavio_test(tst_draw_merge SOURCES tst_draw_merge.cpp LIBS quintavio_draws LABELS rules)
# The rule of a wheel's five, the wheel codes and the message date, shared by every reader.
quintavio_test(tst_draw_rules SOURCES tst_draw_rules.cpp LIBS quintavio_common LABELS rules)
# The three draw-file readers, in the test's process: the history text and the export
# from memory, the draw database from a temporary SQLite file.
quintavio_test(tst_draw_files SOURCES tst_draw_files.cpp LIBS quintavio_draws Qt6::Sql LABELS rules)
