#!/usr/bin/env bash
# A "game" for the runner scripts that is two: the native runner and its node build
# run with the same options, script, seed and saves (each on its own copy of the data
# folder). It answers as the native runner does, and writes to $SAME_REPORT whenever the
# two differ in standard output, exit status, standard error or the saves they leave.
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

# A script from standard input goes to both.
: > "$work/in"
[ "$script" = - ] && cat > "$work/in"

"$SAME_NATIVE" "${args[@]}" < "$work/in" > "$work/out1" 2> "$work/err1"
status1=$?
# Screenshots need the desktop's renderer, which the node build has not; --help tells of
# each build's own controls and folders.
if [ -n "$script" ] && [ "$script" != - ] && grep -qE '^[[:space:]]*shot' "$script" 2>/dev/null; then
  echo "skipped (screenshots): ${args[*]}" >> "$SAME_REPORT.skipped"
elif printf '%s\n' "${args[@]}" | grep -qxE -- '--help|-h'; then
  echo "skipped (help): ${args[*]}" >> "$SAME_REPORT.skipped"
else
  node --no-experimental-fetch "$SAME_NODE" "${twin_args[@]}" < "$work/in" > "$work/out2" 2> "$work/err2"
  status2=$?
  [ -n "$data" ] && sed -i "s|$twin|$data|g" "$work/err2"
  problems=()
  cmp -s "$work/out1" "$work/out2" || problems+=("standard output")
  [ "$status1" = "$status2" ] || problems+=("exit status $status1 against $status2")
  cmp -s "$work/err1" "$work/err2" || problems+=("standard error")
  if [ -n "$data" ] && { [ -e "$data" ] || [ -e "$twin" ]; }; then
    diff -r -x stackwell.lock "$data" "$twin" > /dev/null 2>&1 || problems+=("the saves")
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
