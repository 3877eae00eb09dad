# Delays, frequencies and the forecast check: the rules on hand-built histories, and the
# commands of quintavio-archive on small archives and on the shared real history.
quintavio_test(tst_stats_rules SOURCES tst_stats_rules.cpp LIBS quintavio_stats LABELS rules)
# The state of the game after any draw, from the indexed history, on hand-built histories
# and against a plain walk over the draws.
quintavio_test(tst_stats_state SOURCES tst_stats_state.cpp LIBS quintavio_stats LABELS rules)
# The archive library gives the fixtures its table names.
quintavio_test(tst_stats_tool SOURCES tst_stats_tool.cpp LIBS Qt6::Sql quintavio_archive TIMEOUT 120 LABELS archive server)
add_dependencies(tst_stats_tool quintavio-archive)
# The PostgreSQL database is shared by every test that leads the alias to it.
set_tests_properties(tst_stats_tool PROPERTIES RESOURCE_LOCK quintavio_postgres)
# What a fair draw predicts: exact fractions, second computations and seeded simulations.
quintavio_test(tst_fair_draw SOURCES tst_fair_draw.cpp LIBS quintavio_stats LABELS rules)
# Dates and wheels as users type them, read once for every command and the window.
quintavio_test(tst_typed_input SOURCES tst_typed_input.cpp LIBS quintavio_stats LABELS rules)
# Formations and lunghette: hand-built histories, a plain walk, every group tried, the chance
# of a class's most delayed group exact and simulated.
quintavio_test(tst_formations SOURCES tst_formations.cpp LIBS quintavio_stats TIMEOUT 300 LABELS rules)
# quintavio-archive formations, delays --across and tabellone --ambi: a hand-written archive,
# the refusals, and the real history against a plain count over the archive's rows.
quintavio_test(tst_formations_tool SOURCES tst_formations_tool.cpp LIBS Qt6::Sql quintavio_archive TIMEOUT 300 LABELS archive)
add_dependencies(tst_formations_tool quintavio-archive)
