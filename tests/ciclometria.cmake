# Ciclometria: distances, the figures of a draw on one wheel or two, their exact chance
# against enumerations and simulated draws, and the counts over the shared real history
# against a plain second computation.
quintavio_test(tst_ciclometria SOURCES tst_ciclometria.cpp LIBS quintavio_stats)
