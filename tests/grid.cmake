quintavio_test(tst_grid_rules SOURCES tst_grid_rules.cpp LIBS quintavio_grid LABELS rules)
