#!/usr/bin/env bash
# Runs the window tests against a throw-away PostgreSQL server behind the ODBC data source
# zentovar, the way the test script provides it. Usage: scripts/test-pg-window.sh BUILD_DIR
# [ctest arguments...]; the tests must already be built in BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_DIR [ctest arguments...]}
shift

# shellcheck source=test-runtime.sh
. scripts/test-runtime.sh

. scripts/services/postgres.sh
if [ -z "${QUINTAVIO_PG_ODBCINI:-}" ]; then
  echo "no PostgreSQL server: the window tests against it cannot run" >&2
  exit 1
fi

ctest --test-dir "$build" --output-on-failure -R '^tst_pg_window$' "$@"
