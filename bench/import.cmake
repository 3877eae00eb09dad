# bench_import: importing the official history text into a new SQLite archive, and merging
# older draws before all held, each beside the sqlite3 command-line tool's .import of the
# same rows prepared as CSV; and a re-import.
add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_link_libraries(bench_import PRIVATE quintavio_tools quintavio_bench_support)
add_dependencies(bench_import quintavio-archive)
target_compile_definitions(bench_import PRIVATE
  QUINTAVIO_SHARED_DIR="${QUINTAVIO_SHARED_DIR}"
  QUINTAVIO_ARCHIVE_TOOL="$<TARGET_FILE:quintavio-archive>")
