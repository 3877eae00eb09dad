quintavio_test(tst_search_rules SOURCES tst_search_rules.cpp LIBS quintavio_search LABELS rules)
