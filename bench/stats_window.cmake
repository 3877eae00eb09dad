# bench_stats_window: the step of the draw table with the statistics window open on each
# of its views, over the whole history from 1871.
qt_add_executable(bench_stats_window ${CMAKE_CURRENT_LIST_DIR}/bench_stats_window.cpp)
target_link_libraries(bench_stats_window PRIVATE quintavio_app Qt6::Test quintavio_bench_support)
add_dependencies(bench_stats_window quintavio-archive)
