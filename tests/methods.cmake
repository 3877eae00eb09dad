# Methods: the method file's language and the check on hand-built and simulated histories.
quintavio_test(tst_method_rules SOURCES tst_method_rules.cpp LIBS quintavio_stats)
target_include_directories(tst_method_rules PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
