# bench_stats_window: the step of the draw table with the statistics window open on each
# of its views, over the whole history from 1871.
qt_add_executable(bench_stats_window ${CMAKE_CURRENT_LIST_DIR}/bench_stats_window.cpp)
target_link_libraries(bench_stats_window PRIVATE quintavio_app Qt6::Test)
add_dependencies(bench_stats_window quintavio-archive)
target_compile_definitions(bench_stats_window PRIVATE
  QUINTAVIO_SHARED_DIR="${QUINTAVIO_SHARED_DIR}"
  QUINTAVIO_ARCHIVE_TOOL="$<TARGET_FILE:quintavio-archive>")
