# The search keys and the calculation grid worked through the running window.
quintavio_test(tst_search_keys SOURCES tst_search_keys.cpp LIBS quintavio_app LABELS window)
quintavio_test(tst_calc_grid SOURCES tst_calc_grid.cpp LIBS quintavio_app LABELS window)
