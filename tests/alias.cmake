# Where the alias leads, asked of quintavio-archive as a user runs it: unixODBC's data
# sources and the home folder. Each case is a process of its own, since unixODBC reads
# its configuration once per process.
quintavio_test(tst_alias SOURCES tst_alias.cpp LABELS archive)
add_dependencies(tst_alias quintavio-archive)
