# Methods: the method file's language and the check on hand-built and simulated histories,
# and quintavio-archive method on small archives and on the shared real history.
quintavio_test(tst_method_rules SOURCES tst_method_rules.cpp LIBS quintavio_stats LABELS rules)
quintavio_test(tst_method_tool SOURCES tst_method_tool.cpp LIBS Qt6::Sql quintavio_archive TIMEOUT 180 LABELS archive)
add_dependencies(tst_method_tool quintavio-archive)
