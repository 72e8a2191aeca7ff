#!/usr/bin/env bash
# The headless runner as tools use it: a scripted game replays byte for byte from its
# seed, a bad script line is reported before anything runs, and the dump keeps its keys.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$work/play.txt" <<'SCRIPT'
# deal, then lift a chip and drop it somewhere else
frames 300
tap 80 700
frames 20
tap 272 700
frames 30
dump
SCRIPT

for run in 1 2; do
  "$game" --headless --script "$work/play.txt" --seed 7 --data-dir "$work/data$run" \
    --start GameScreen --mode timer > "$work/dump$run.json"
done
cmp -s "$work/dump1.json" "$work/dump2.json" || fail "same seed and script gave different dumps"

python3 - "$work/dump1.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for key in ("frame", "screen", "kept", "view", "state", "objects", "sounds", "log", "services"):
    assert key in d, key
assert d["frame"] == 354, d["frame"]
assert d["screen"] == "GameScreen"
assert d["state"]["timermode"] == 1
kinds = {o["kind"] for o in d["objects"]}
assert {"Board", "Chip", "HudBar"} <= kinds, kinds
board = next(o for o in d["objects"] if o["kind"] == "Board")
for field in ("select", "drop", "canpress", "wait", "now", "prev"):
    assert field in board, field
assert d["state"]["moves2"] == 1, d["state"]["moves2"]
assert any(s["name"] == "lift" for s in d["sounds"])
PY

# A bad line: exit status 2 and script:LINE: on standard error, and nothing runs.
printf 'frames 5\nfrobnicate 3\ndump\n' > "$work/bad.txt"
set +e
"$game" --headless --script "$work/bad.txt" --data-dir "$work/bad" > "$work/out.txt" 2> "$work/err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "bad line gave status $status"
grep -q '^script:2: ' "$work/err.txt" || fail "no script:2: message: $(cat "$work/err.txt")"
[ ! -s "$work/out.txt" ] || fail "a bad script still ran"

for line in 'set nosuchfield 1' 'place 7 1' 'goto NoScreen' 'frames -1' 'network maybe' 'event ads {not json}'; do
  printf '%s\n' "$line" > "$work/bad.txt"
  set +e
  "$game" --headless --script "$work/bad.txt" --data-dir "$work/bad" 2> "$work/err.txt" > /dev/null
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$line' gave status $status"
  grep -q '^script:1: ' "$work/err.txt" || fail "'$line': $(cat "$work/err.txt")"
done

# A bad option is one line and status 2 as well.
set +e
"$game" --frobnicate 2> "$work/err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "bad option gave status $status"
echo "runner script test passed"
