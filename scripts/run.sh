#!/usr/bin/env bash
# Builds Quintavio in Release and starts it. When there is no archive behind the alias
# zentovar (no ODBC data source of that name and no ~/zentovar/zentovar.db), a demo
# archive of random draws is created first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUINTAVIO_TESTS=OFF -DQUINTAVIO_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
if ! build/tools/quintavio-archive locate >/dev/null 2>&1; then
  build/tools/quintavio-archive demo
fi
exec build/quintavio "$@"
