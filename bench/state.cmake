# bench_state: the state of the game after 1,000 random draws of the whole history (every
# number on every wheel with the tabellone; every ambo on every wheel and Tutte), beside
# the time to read the archive into memory and to index it.
add_executable(bench_state ${CMAKE_CURRENT_LIST_DIR}/bench_state.cpp)
target_link_libraries(bench_state PRIVATE quintavio_archive quintavio_stats quintavio_bench_support)
add_dependencies(bench_state quintavio-archive)
