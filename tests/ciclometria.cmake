# Ciclometria: distances, the figures of a draw on one wheel or two, their exact chance
# against enumerations and simulated draws, and the counts over the shared real history
# against a plain second computation.
quintavio_test(tst_ciclometria SOURCES tst_ciclometria.cpp LIBS quintavio_stats LABELS rules)
# quintavio-archive figures on small archives written by hand, its refusals, and on the
# shared official history against a plain walk over its text.
quintavio_test(tst_figures_tool SOURCES tst_figures_tool.cpp LIBS Qt6::Sql quintavio_archive TIMEOUT 180 LABELS archive)
add_dependencies(tst_figures_tool quintavio-archive)
# The view "Ciclometria": the circle of a known draw at two sizes, its chords, figures and
# tooltips, the picture copied and saved.
quintavio_test(tst_circle_view SOURCES tst_circle_view.cpp LIBS quintavio_app LABELS window)
