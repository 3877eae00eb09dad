# bench_delays: every ambo's delay on the twelve wheels over the whole history, beside the
# sqlite3 command-line tool reading every table of the same archive once; peak memory.
add_executable(bench_delays ${CMAKE_CURRENT_LIST_DIR}/bench_delays.cpp)
target_link_libraries(bench_delays PRIVATE Qt6::Core quintavio_bench_support)
add_dependencies(bench_delays quintavio-archive)
target_compile_definitions(bench_delays PRIVATE QUINTAVIO_ARCHIVE_TOOL="$<TARGET_FILE:quintavio-archive>")
