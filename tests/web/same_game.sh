#!/usr/bin/env bash
# One game on every platform: the project's runner scripts (tests/scripts/) run with a
# game that is both the native runner and its node build (see both.sh), and every run
# must give the same dump, exit status, messages and saves, byte for byte.
# same_game.sh NATIVE_BINARY NODE_RUNNER_JS
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SAME_NATIVE="$(realpath "$1")" SAME_NODE="$(realpath "$2")" SAME_REPORT="$work/report"
: > "$SAME_REPORT"
: > "$SAME_REPORT.compared"
for script in "$here"/../scripts/*.sh; do
  grep -q '"\$game"' "$script" || continue  # a script that runs no game
  # Copies of the game running side by side are one process each, not one run to compare.
  grep -qE '&$' "$script" && { echo "skipped (games in the background): $(basename "$script")" >> "$SAME_REPORT.skipped"; continue; }
  bash "$script" "$here/both.sh" > "$work/log" 2>&1 || { cat "$work/log"; echo "FAIL: $(basename "$script") failed with both runners" >&2; exit 1; }
done
if [ -s "$SAME_REPORT" ]; then
  cat "$SAME_REPORT" >&2
  echo "FAIL: the node build and the native runner differ" >&2
  exit 1
fi
runs=$(wc -l < "$SAME_REPORT.compared")
[ "$runs" -gt 0 ] || { echo "FAIL: no run was compared" >&2; exit 1; }
echo "same game: $runs runs of the runner scripts gave the same dumps, messages and saves natively and under node"
[ -s "$SAME_REPORT.skipped" ] && cat "$SAME_REPORT.skipped"
exit 0
