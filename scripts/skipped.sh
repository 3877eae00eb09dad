#!/usr/bin/env bash
# Prints how many test cases the last ctest run in a build folder skipped, and why. ctest
# calls a Qt test program "Passed" even when some of its cases skipped (QSKIP: a missing
# tool, server or shared file), so the count is read from the tests' own output: QtTest's
# "SKIP   :" lines and the "SKIP:" line of a script test that skipped as a whole.
#   scripts/skipped.sh BUILD_DIR
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || { echo "no test log in $1"; exit 0; }
awk -v dir="$1" '
  / Testing: / { test = $NF }
  /^SKIP +: / || /^SKIP: / {
    sub(/^SKIP +: /, ""); sub(/^SKIP: /, "")
    lines[++n] = "  " test ": " $0
  }
  END {
    if (n == 0) { print "Skipped test cases in " dir ": none"; exit }
    print "Skipped test cases in " dir ": " n " (each with its reason; see README, \"Running the tests\")"
    for (i = 1; i <= n; ++i) print lines[i]
  }' "$log"
