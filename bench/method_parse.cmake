# bench_method_parse: reading a method whose condition is a long chain of groups in
# parentheses, at sizes up to the largest method text read.
add_executable(bench_method_parse ${CMAKE_CURRENT_LIST_DIR}/bench_method_parse.cpp)
target_link_libraries(bench_method_parse PRIVATE Qt6::Core quintavio_stats quintavio_bench_support)
