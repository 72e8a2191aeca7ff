#!/usr/bin/env bash
# Inputs that must neither crash nor hold up a start: push events nested deep or grown
# huge, from --push and from a script's `event push`, and named pipes or links where the
# services' files belong. Each run ends cleanly within seconds.
. "$(dirname "$0")/lib/common.sh" "$@"
run() {  # STATUS_WANTED, then the game's arguments; the output in out.txt and err.txt
  local want="$1"; shift
  set +e
  timeout 20 "$game" --headless "$@" > "$work/out.txt" 2> "$work/err.txt"
  local status=$?
  set -e
  [ "$status" -eq "$want" ] || fail "$*: status $status: $(head -c 300 "$work/err.txt")"
}
log_has() { python3 -c "import json,sys; l=json.load(open(sys.argv[1]))['log']; assert any(sys.argv[2] in x for x in l), l" "$work/out.txt" "$1"; }
printf 'frames 5\ndump\n' > "$work/s.txt"
printf 'frames 200\ndump\n' > "$work/started.txt"  # the push handler listens once start-up is done

deep=$(python3 -c "print('[' * 100000 + ']' * 100000)")
printf '{"type":"notification","status":1,"data":"x","more":%s}' "$deep" > "$work/deep_event.json"
python3 -c "import json; print(json.dumps({'type':'notification','status':1,'data':'{\"aps\":' + '['*100000 + ']'*100000 + '}'}))" > "$work/deep_data.json"
python3 -c "import sys; sys.stdout.write('{\"type\":\"x\",\"data\":\"' + 'x' * (50 << 20) + '\"}')" > "$work/huge.json"
mkfifo "$work/pipe.json"

# --push: a deep or huge event is refused in one line; a deep payload is logged and ignored.
run 2 --script "$work/s.txt" --data-dir "$work/d1" --push "$work/deep_event.json"
grep -q 'nested deeper than 64 levels' "$work/err.txt" || fail "deep --push: $(cat "$work/err.txt")"
[ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "deep --push: $(cat "$work/err.txt")"
run 2 --script "$work/s.txt" --data-dir "$work/d1" --push "$work/huge.json"
grep -q 'larger than' "$work/err.txt" || fail "huge --push: $(cat "$work/err.txt")"
run 2 --script "$work/s.txt" --data-dir "$work/d1" --push "$work/pipe.json"
grep -q 'not a regular file' "$work/err.txt" || fail "--push of a pipe: $(cat "$work/err.txt")"
run 0 --script "$work/started.txt" --data-dir "$work/d1" --push "$work/deep_data.json"
log_has "PN: the notification's data is not read (nested deeper than 64 levels)"

# `event push`: the same two.
# A script line holds at most 4 KiB, so these nest a thousand levels deep, not 100,000.
line_deep=$(python3 -c "print('[' * 1000 + ']' * 1000)")
printf 'event push {"type":"notification","status":1,"data":"x","more":%s}\n' "$line_deep" > "$work/deep_event.txt"
run 2 --script "$work/deep_event.txt" --data-dir "$work/d1"
grep -q 'nested deeper than 64 levels' "$work/err.txt" || fail "deep event push: $(cat "$work/err.txt")"
python3 -c "import json; print(json.dumps({'type':'notification','status':1,'data':'{\"aps\":' + '['*1000 + ']'*1000 + '}'}))" > "$work/line_deep_data.json"
{ printf 'frames 200\nevent push %s\nframes 2\ndump\n' "$(cat "$work/line_deep_data.json")"; } > "$work/deep_data.txt"
run 0 --script "$work/deep_data.txt" --data-dir "$work/d1"
log_has "PN: the notification's data is not read (nested deeper than 64 levels)"

# The depth cap is 64 levels, the event's own object the first: at the cap an event and a
# notification's data are read, one level more and they are refused as too deep.
nested() {  # LEVELS, then JSON text around "@" that puts the @ that many levels deep
  python3 -c "import sys; n = int(sys.argv[1]); print(sys.argv[2].replace('@', '[' * n + ']' * n))" "$@"
}
for levels in 64 65; do
  nested $((levels - 1)) '{"type":"x","more":@}' > "$work/event$levels.json"
  printf 'event push %s\n' "$(cat "$work/event$levels.json")" > "$work/event$levels.txt"
  # The data is a string inside the event: the payload's object, then aps's.
  data=$(nested $((levels - 2)) '{"aps":{"alert":"hi","more":@}}')
  python3 -c "import json, sys; print(json.dumps({'type': 'notification', 'status': 1, 'data': sys.argv[1]}))" "$data" \
    > "$work/data$levels.json"
done
run 0 --script "$work/s.txt" --data-dir "$work/d1" --push "$work/event64.json"
run 0 --script "$work/event64.txt" --data-dir "$work/d1"
run 2 --script "$work/s.txt" --data-dir "$work/d1" --push "$work/event65.json"
grep -q 'nested deeper than 64 levels' "$work/err.txt" || fail "--push 65 deep: $(cat "$work/err.txt")"
run 2 --script "$work/event65.txt" --data-dir "$work/d1"
grep -q 'nested deeper than 64 levels' "$work/err.txt" || fail "event push 65 deep: $(cat "$work/err.txt")"
run 0 --script "$work/started.txt" --data-dir "$work/d1" --push "$work/data64.json"
log_has "ALERT: hi"
run 0 --script "$work/started.txt" --data-dir "$work/d1" --push "$work/data65.json"
log_has "PN: the notification's data is not read (nested deeper than 64 levels)"

# Named pipes where the services' files belong: the start goes on, and the pipes stay.
for name in analytics.jsonl notifications.json; do
  rm -rf "$work/d2" && mkdir -p "$work/d2"
  mkfifo "$work/d2/$name"
  run 0 --script "$work/started.txt" --data-dir "$work/d2"
  [ -p "$work/d2/$name" ] || fail "$name: the pipe was replaced"
  log_has "$name"
done

# Links: what the game writes lands in their targets, and the links stay links.
rm -rf "$work/d3" && mkdir -p "$work/d3" "$work/elsewhere"
for name in analytics.jsonl notifications.json; do ln -s "$work/elsewhere/$name" "$work/d3/$name"; done
run 0 --script "$work/started.txt" --data-dir "$work/d3"
run 0 --script "$work/started.txt" --data-dir "$work/d3"
for name in analytics.jsonl notifications.json; do
  [ -L "$work/d3/$name" ] || fail "$name: the link was replaced"
  [ -s "$work/elsewhere/$name" ] || fail "$name: nothing reached the link's target"
done
python3 -c "import json,sys; assert len(json.load(open(sys.argv[1]))['scheduled']) == 1" "$work/elsewhere/notifications.json"
echo "hostile inputs script test passed"
