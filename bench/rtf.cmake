# bench_rtf: saving and loading a 5 MB formatted notes document, beside unrtf --text on the
# same file.
add_executable(bench_rtf ${CMAKE_CURRENT_LIST_DIR}/bench_rtf.cpp)
target_link_libraries(bench_rtf PRIVATE quintavio_notes)
