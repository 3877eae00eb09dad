# bench_formations: every class of formations for estratto, ambo and terno on the twelve
# wheels after random draws of the whole history, with and without their chances, and the
# most delayed group of 10 numbers for ambo on Tutte; beside indexing, done once.
add_executable(bench_formations ${CMAKE_CURRENT_LIST_DIR}/bench_formations.cpp)
target_link_libraries(bench_formations PRIVATE quintavio_archive quintavio_stats quintavio_bench_support)
add_dependencies(bench_formations quintavio-archive)
