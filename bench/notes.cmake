# bench_notes: the notes page with the longest notes "Apri" loads, scrolled to the end.
add_executable(bench_notes ${CMAKE_CURRENT_LIST_DIR}/bench_notes.cpp)
target_link_libraries(bench_notes PRIVATE quintavio_app Qt6::Test)
