#!/usr/bin/env bash
# `make run-web`'s server on a port it cannot have: a port another program holds, or
# something that is no port, ends in one line that says so and how to choose another,
# never a traceback.
. "$(dirname "$0")/lib/common.sh" "$@"
serve="$(cd "$(dirname "$0")/../.." && pwd)/scripts/serve-web"
mkdir -p "$work/site"
# A listener on a port of the system's choosing holds it while the server tries it.
python3 -c "import socket, sys, time
s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen()
print(s.getsockname()[1], flush=True); time.sleep(30)" > "$work/port.txt" &
pids=($!)
for _ in $(seq 100); do [ -s "$work/port.txt" ] && break; sleep 0.05; done
port=$(cat "$work/port.txt")
[ -n "$port" ] || fail "the listener never started"

refused() {  # WHAT WANTED_WORDS PORT
  set +e
  timeout 10 python3 "$serve" "$work/site" "$3" > "$work/out.txt" 2> "$work/err.txt"
  local status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$1: status $status: $(cat "$work/err.txt")"
  [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$1: $(cat "$work/err.txt")"
  grep -q "$2" "$work/err.txt" || fail "$1: $(cat "$work/err.txt")"
  grep -q 'make run-web PORT=' "$work/err.txt" || fail "$1 does not say how to choose a port: $(cat "$work/err.txt")"
}
refused "a port that is taken" "port $port on 127.0.0.1 is taken" "$port"
refused "a port that is not a number" "'eighty' is not a port" eighty
refused "a port past the last" "'70000' is not a port" 70000
echo "serve-web: a port it cannot have is refused in one plain line"
