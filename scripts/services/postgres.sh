# Sourced by the test script: starts a throw-away PostgreSQL server on loopback, as an
# unprivileged user, in a temporary folder, and defines the ODBC data source zentovar on it
# in a temporary odbc.ini. Exports for the tests:
#   QUINTAVIO_PG_ODBCINI  the odbc.ini (a test sets ODBCINI to it and ODBCSYSINI to its folder)
#   QUINTAVIO_PG_PSQL     a connection URI for psql, to read back what the tests wrote
#   QUINTAVIO_PG_DATA     the server's data folder, for a test that stops and starts it
# and registers its stop in the array `cleanups`. When the server cannot start, it says why
# and exports nothing: the tests that need it then skip.

quintavio_pg_start() {
  local bin user port dir conf driver attempt
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "no PostgreSQL server programs under /usr/lib/postgresql" >&2
    return 1
  fi
  driver=$(find /usr/lib /usr/local/lib -name psqlodbcw.so 2>/dev/null | head -n 1)
  if [ -z "$driver" ]; then
    echo "the PostgreSQL ODBC driver (psqlodbcw.so, package odbc-postgresql) is not installed" >&2
    return 1
  fi

  # The server refuses to run as root: use nobody then, otherwise the current user.
  dir=$(mktemp -d /tmp/quintavio-pg.XXXXXX) || return 1
  QUINTAVIO_PG_DIR=$dir
  if [ "$(id -u)" -eq 0 ]; then
    user=nobody
    chown "$user" "$dir" || return 1
    quintavio_pg_as() { runuser -u nobody -- "$@"; }
  else
    quintavio_pg_as() { "$@"; }
  fi
  quintavio_pg_as "$bin/initdb" -D "$dir/data" -U quintavio --auth=trust -E UTF8 --no-locale \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }

  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue # taken
    if quintavio_pg_as "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir -c fsync=off" \
        start >/dev/null 2>&1; then
      QUINTAVIO_PG_PORT=$port
      break
    fi
  done
  if [ -z "${QUINTAVIO_PG_PORT:-}" ]; then
    tail -n 5 "$dir/server.log" >&2 2>/dev/null || true
    return 1
  fi
  psql -X -q -h 127.0.0.1 -p "$port" -U quintavio -d postgres -c "CREATE DATABASE zentovar" \
    >/dev/null || return 1

  # The data source, in a folder of its own that the tests name through ODBCINI/ODBCSYSINI.
  conf=$(mktemp -d /tmp/quintavio-odbc.XXXXXX) || return 1
  QUINTAVIO_PG_CONF=$conf
  cat >"$conf/odbc.ini" <<INI
[zentovar]
Description = Quintavio test archive on PostgreSQL
Driver = $driver
Servername = 127.0.0.1
Port = $port
Database = zentovar
Username = quintavio
INI
  cat >"$conf/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description = PostgreSQL ODBC driver (Unicode version)
Driver = $driver
INI
  chmod 600 "$conf/odbc.ini"
  export QUINTAVIO_PG_ODBCINI="$conf/odbc.ini"
  export QUINTAVIO_PG_PSQL="postgresql://quintavio@127.0.0.1:$port/zentovar"
  export QUINTAVIO_PG_DATA="$dir/data"
}

quintavio_pg_stop() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -n "${QUINTAVIO_PG_PORT:-}" ]; then
    quintavio_pg_as "$bin/pg_ctl" -D "$QUINTAVIO_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  [ -n "${QUINTAVIO_PG_DIR:-}" ] && rm -rf "$QUINTAVIO_PG_DIR"
  [ -n "${QUINTAVIO_PG_CONF:-}" ] && rm -rf "$QUINTAVIO_PG_CONF"
  return 0
}

cleanups+=(quintavio_pg_stop)
if ! quintavio_pg_start; then
  echo "PostgreSQL could not be started; the tests against a server will be skipped" >&2
  unset QUINTAVIO_PG_ODBCINI QUINTAVIO_PG_PSQL QUINTAVIO_PG_DATA
fi
