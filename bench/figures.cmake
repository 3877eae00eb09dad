# bench_figures: every regular figure and the rettangolo on the ten wheels over the whole
# history in memory, the same on the 45 couples of wheels, and the distance tables.
add_executable(bench_figures ${CMAKE_CURRENT_LIST_DIR}/bench_figures.cpp)
target_link_libraries(bench_figures PRIVATE Qt6::Core Qt6::Sql quintavio_archive quintavio_stats quintavio_bench_support)
add_dependencies(bench_figures quintavio-archive)
