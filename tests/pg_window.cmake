# The window over a PostgreSQL archive behind the ODBC data source zentovar.
quintavio_test(tst_pg_window SOURCES tst_pg_window.cpp LIBS quintavio_app)
target_include_directories(tst_pg_window PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# The PostgreSQL database is shared by every test that leads the alias to it.
set_tests_properties(tst_pg_window PROPERTIES RESOURCE_LOCK quintavio_postgres)
