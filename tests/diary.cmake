# The diary of forecasts and the system command, run as a user runs them: entries followed
# across imports of new draws, two writers at once, a damaged diary; systems proved.
quintavio_test(tst_diary_tool SOURCES tst_diary_tool.cpp LIBS quintavio_archive TIMEOUT 180)
add_dependencies(tst_diary_tool quintavio-archive)
