# The window over a PostgreSQL archive behind the ODBC data source zentovar.
quintavio_test(tst_pg_window SOURCES tst_pg_window.cpp LIBS quintavio_app LABELS window server)
# One case builds its archive with quintavio-archive import.
add_dependencies(tst_pg_window quintavio-archive)
# The PostgreSQL database is shared by every test that leads the alias to it.
set_tests_properties(tst_pg_window PROPERTIES RESOURCE_LOCK quintavio_postgres)
