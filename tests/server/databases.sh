#!/usr/bin/env bash
# The PostgreSQL cluster that a run of the server's tests shares, in a folder of the build
# tree: `databases.sh start DIR` makes it afresh (its socket in DIR, no TCP port) and
# `databases.sh stop DIR` stops it and removes DIR. CTest runs the first before the
# server's tests and the second after them; each test makes a database of its own in it.
# Without PostgreSQL installed it does nothing, and the tests say they are skipped.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
what=$1
dir=$2
# PostgreSQL refuses to run as root: as root (here and in CI) it runs as `postgres`,
# otherwise as whoever runs the tests.
as_postgres() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_postgres "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop > /dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case "$what" in
start)
    stop
    if [ ! -x "$bin/initdb" ]; then
        echo "databases: PostgreSQL 15 is not installed; the tests that need it are skipped"
        exit 0
    fi
    mkdir -p "$dir"
    [ "$(id -u)" -ne 0 ] || chown postgres "$dir"
    as_postgres "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --no-sync > "$dir/initdb.log" 2>&1
    as_postgres "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w \
        -o "-k $dir -c listen_addresses= -c fsync=off -c max_connections=500" start > /dev/null
    touch "$dir/ready"
    echo "databases: PostgreSQL on the socket in $dir"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: databases.sh start|stop DIR" >&2
    exit 2
    ;;
esac
