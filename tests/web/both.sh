#!/usr/bin/env bash
# A "game" for the runner scripts that is two: the native runner and its node build
# run with the same options, script, seed and saves (each on its own copy of the data
# folder). It answers as the native runner does, and writes to $SAME_REPORT whenever the
# two differ in exit status, standard error, or (for a seeded run) standard output and
# the saves they leave, wall-clock times aside.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

args=("$@")
twin_args=()
data=""
twin="$work/twin"
script=""
for ((i = 0; i < ${#args[@]}; i++)); do
  arg=${args[i]}
  twin_args+=("$arg")
  if (( i + 1 < ${#args[@]} )); then
    next=${args[i + 1]}
    if [ "$arg" = --data-dir ] && [ -n "$next" ]; then
      data=$next
      [ -e "$data" ] && cp -a "$data" "$twin"
      twin_args+=("$twin")
      i=$((i + 1))
    elif [ "$arg" = --script ]; then
      script=$next
    fi
  fi
done

# A copy of a data folder to compare: the game-services database as its SQL (its header
# names the SQLite library that wrote it) and the wall-clock times in the service files
# (analytics lines, scheduled notifications) as placeholders.
normalised() {
  rm -rf "$2"
  mkdir -p "$2"
  [ -d "$1" ] || return 0
  local f
  for f in "$1"/*; do
    [ -f "$f" ] || continue
    case "$f" in
      */stackwell.lock) ;;
      *.db) python3 -c 'import sqlite3, sys; print("\n".join(sqlite3.connect(sys.argv[1]).iterdump()))' "$f" |
              sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}/TIME/g' > "$2/$(basename "$f")" ;;
      *) sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z/TIME/g; s/\b1[0-9]{9}\b/EPOCH/g' "$f" > "$2/$(basename "$f")" ;;
    esac
  done
}

# A script from standard input goes to both: as much of it as a runner takes, one byte
# past its 16 MiB cap, so that an endless input (/dev/zero) ends here too.
: > "$work/in"
[ "$script" = - ] && head -c $((16 * 1024 * 1024 + 1)) > "$work/in"

"$SAME_NATIVE" "${args[@]}" < "$work/in" > "$work/out1" 2> "$work/err1"
status1=$?
# Screenshots need the desktop's renderer, which the node build has not; --help tells of
# each build's own controls and folders.
if [ -f "$script" ] && grep -qE '^[[:space:]]*shot' "$script" 2>/dev/null; then
  echo "skipped (screenshots): ${args[*]}" >> "$SAME_REPORT.skipped"
elif printf '%s\n' "${args[@]}" | grep -qxE -- '--help|-h'; then
  echo "skipped (help): ${args[*]}" >> "$SAME_REPORT.skipped"
elif ! printf '%s\n' "${args[@]}" | grep -qxE -- '--headless|--replay'; then
  # A window: the node build has none.
  echo "skipped (a window): ${args[*]}" >> "$SAME_REPORT.skipped"
else
  # A data folder the native runner refused goes to the node build as it is, not as a
  # copy: what the system answers depends on the path itself (a name too long, a path
  # under a file), and a refused folder is written by neither.
  node_args=("${twin_args[@]}")
  grep -q '^stackwell: the data folder .* cannot be used' "$work/err1" && node_args=("${args[@]}")
  node --no-experimental-fetch "$SAME_NODE" "${node_args[@]}" < "$work/in" > "$work/out2" 2> "$work/err2"
  status2=$?
  [ -n "$data" ] && sed -i "s|$twin|$data|g" "$work/err2"
  problems=()
  [ "$status1" = "$status2" ] || problems+=("exit status $status1 against $status2")
  cmp -s "$work/err1" "$work/err2" || problems+=("standard error")
  # Without --seed each run draws its own seed from the clock: only the above compares.
  if printf '%s\n' "${args[@]}" | grep -qx -- --seed; then
    cmp -s "$work/out1" "$work/out2" || problems+=("standard output")
    if [ -n "$data" ] && { [ -e "$data" ] || [ -e "$twin" ]; }; then
      normalised "$data" "$work/saves1"
      normalised "$twin" "$work/saves2"
      diff -r "$work/saves1" "$work/saves2" > "$work/saves.diff" 2>&1 ||
        problems+=("the saves: $(grep -E '^(diff|Only)' "$work/saves.diff" | head -3)")
    fi
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    {
      echo "DIFFERENT (${problems[*]}): ${args[*]}"
      diff "$work/out1" "$work/out2" | head -20
      diff "$work/err1" "$work/err2" | head -10
    } >> "$SAME_REPORT"
  fi
  echo "${args[*]}" >> "$SAME_REPORT.compared"
fi
cat "$work/out1"
cat "$work/err1" >&2
exit "$status1"
