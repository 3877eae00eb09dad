# bench_method: one method over the whole history and --vary over 90 values, in memory
# (the check alone), beside the whole "quintavio-archive method" process.
add_executable(bench_method ${CMAKE_CURRENT_LIST_DIR}/bench_method.cpp)
target_link_libraries(bench_method PRIVATE Qt6::Core Qt6::Sql quintavio_archive quintavio_stats quintavio_bench_support)
add_dependencies(bench_method quintavio-archive)
target_compile_definitions(bench_method PRIVATE QUINTAVIO_ARCHIVE_TOOL="$<TARGET_FILE:quintavio-archive>")
