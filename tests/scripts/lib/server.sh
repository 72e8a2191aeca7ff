# A game-services server of the build for a script test, sourced after common.sh:
# `start_server ARGS...` starts it on an ephemeral port of 127.0.0.1 over SQLite in the
# work folder, with ARGS added, and sets $address; it stops with the script. A build
# without the server skips the test.
server_binary="$(dirname "$game")/stackwell-server"
[ -x "$server_binary" ] || { echo "no server binary beside the game: skipped"; exit 0; }
start_server() {
  "$server_binary" --listen 127.0.0.1:0 --store "sqlite:$work/server.db" --rate-limit 0 "$@" \
    > "$work/server.out" 2> "$work/server.err" &
  pids+=($!)
  for _ in $(seq 200); do grep -q 'listening on' "$work/server.out" && break; sleep 0.05; done
  address=$(sed -n 's/.*listening on \(http:\/\/[0-9.]*:[0-9]*\).*/\1/p' "$work/server.out")
  [ -n "$address" ] || fail "the server did not start: $(cat "$work/server.err")"
}
