# The command lines of both programs: help, version and unknown options.
quintavio_test(tst_command_line SOURCES tst_command_line.cpp LABELS window)
add_dependencies(tst_command_line quintavio quintavio-archive)
target_compile_definitions(tst_command_line PRIVATE
  QUINTAVIO_PROGRAM="$<TARGET_FILE:quintavio>"
  QUINTAVIO_ARCHIVE_TOOL="$<TARGET_FILE:quintavio-archive>"
  QUINTAVIO_VERSION="${PROJECT_VERSION}")
