# Faults met while the program runs: the archive file deleted or made read-only, the
# database server stopped and started again, a project file save on a full disk.
quintavio_test(tst_faults SOURCES tst_faults.cpp LIBS quintavio_app LABELS window archive server)
# It stops the shared PostgreSQL server for a while: no other test may use it meanwhile.
set_tests_properties(tst_faults PROPERTIES RESOURCE_LOCK quintavio_postgres)
