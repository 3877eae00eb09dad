# The merge of a file's draws into the archive's, as a pure function on draws in memory.
quintavio_test(tst_draw_merge SOURCES tst_draw_merge.cpp LIBS quintavio_draws)
