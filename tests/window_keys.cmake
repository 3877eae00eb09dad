# The search keys and the calculation grid worked through the running window.
quintavio_test(tst_search_keys SOURCES tst_search_keys.cpp LIBS quintavio_app)
target_include_directories(tst_search_keys PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
quintavio_test(tst_calc_grid SOURCES tst_calc_grid.cpp LIBS quintavio_app)
target_include_directories(tst_calc_grid PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
