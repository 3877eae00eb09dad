# Systems: integral and reduced developments, their proof, Steiner systems, the chance of
# each sorte against a direct count over every draw, and the prizes by the draw's date.
quintavio_test(tst_lotto_systems SOURCES tst_lotto_systems.cpp LIBS quintavio_stats)
