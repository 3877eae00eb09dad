# bench_systems: the proof of a system of 40 numbers with five out, and the size the
# reduced search reaches within a time limit beside the Schönheim bound.
add_executable(bench_systems ${CMAKE_CURRENT_LIST_DIR}/bench_systems.cpp)
target_link_libraries(bench_systems PRIVATE Qt6::Core quintavio_stats)
