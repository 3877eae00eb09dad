# quintavio-archive, run as a program on fixtures, the shared real files and, when the test
# script started one, a PostgreSQL server behind the alias.
quintavio_test(tst_archive_tool SOURCES tst_archive_tool.cpp LIBS Qt6::Sql TIMEOUT 180 LABELS archive server)
add_dependencies(tst_archive_tool quintavio-archive)
# The PostgreSQL database is shared by every test that leads the alias to it.
set_tests_properties(tst_archive_tool PROPERTIES RESOURCE_LOCK quintavio_postgres)
# How a command declares its options and reads them, in the test's process.
quintavio_test(tst_command_options SOURCES tst_command_options.cpp LIBS quintavio_tools LABELS rules)
