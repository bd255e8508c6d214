#!/usr/bin/env bash
# Runs the collector's PostgreSQL suites (TESTS --gtest_filter='*Postgres*') against a server of
# their own: a fresh cluster in a temporary folder (initdb, pg_ctl from Debian's postgresql) on a
# free loopback port, trusted for its one user, stopped and removed afterwards. PostgreSQL will not
# run as root, so as root the cluster belongs to the unprivileged user "nobody".
set -euo pipefail
tests=$1

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "collect-postgres: skipped: no initdb (Debian's postgresql package; ./dev installs it)"
    exit 0
fi

run_as=()
if [ "$(id -u)" -eq 0 ]; then
    if ! id nobody >/dev/null 2>&1; then
        echo "collect-postgres: skipped: running as root and there is no user 'nobody' to run the server"
        exit 0
    fi
    run_as=(runuser -u nobody --)
fi

dir=$(mktemp -d /tmp/tb-collect-pg-XXXXXX)
chmod 755 "$dir"
[ ${#run_as[@]} -gt 0 ] && chown nobody "$dir"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
stop() {
    "${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap stop EXIT

"${run_as[@]}" "$bin/initdb" -D "$dir/data" -U collect --auth=trust --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; exit 1; }
"${run_as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off" start >/dev/null \
    || { cat "$dir/server.log"; exit 1; }

export TB_COLLECT_PG_URL="postgresql://collect@127.0.0.1:$port/postgres"
"$tests" --gtest_filter='*Postgres*'
