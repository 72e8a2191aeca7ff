#!/usr/bin/env bash
# Builds one fuzzer with clang's libFuzzer and runs it for a few seconds.
# Usage: fuzz/run.sh ini|script [WORK_DIR]. STACKWELL_FUZZ_SECONDS sets the time (10 by
# default; `make soak` gives each fuzzer minutes). Exits non-zero when the fuzzer finds a
# crash (the input that caused it is left in WORK_DIR, or in a new folder of its own
# printed at the end). Without clang++ it exits 77, which CTest reports as a skip, not a
# pass; with STACKWELL_REQUIRE_FUZZ=1 (CI installs clang) a missing clang++ is a failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src="$(dirname "$here")/src"
name=${1:?usage: fuzz/run.sh ini|script [WORK_DIR]}
shift
case "$name" in
  ini) sources=("$src/platform/ini_doc.cpp" "$src/platform/decimal.cpp" "$src/platform/base64.cpp" "$src/kit/save_files.cpp" "$src/kit/game_state.cpp")
       seeds="$here/corpus" ;;
  script) sources=("$src/platform/headless/script.cpp" "$src/platform/decimal.cpp" "$src/platform/input.cpp" "$src/platform/json_text.cpp")
          seeds="$here/script_corpus" ;;
  *) echo "fuzz/run.sh: no fuzzer named $name" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null 2>&1; then
  if [ "${STACKWELL_REQUIRE_FUZZ:-0}" = 1 ]; then
    echo "${name}_fuzz: clang++ is not installed, and this run requires the fuzzer" >&2
    exit 1
  fi
  echo "${name}_fuzz: skipped, clang++ is not installed"
  exit 77
fi

if [ $# -ge 1 ]; then
  work=$1
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/stackwell-$name-fuzz-XXXXXX")
  # Kept only when the fuzzer found something, so the crashing input can be replayed.
  trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "${name}_fuzz: inputs kept in $work" >&2; fi' EXIT
fi

mkdir -p "$work/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all \
  -I"$src" "$here/${name}_fuzz.cpp" "${sources[@]}" -o "$work/${name}_fuzz"

# New inputs go to the first folder, so the seeds in the source tree stay as they are.
status=0
"$work/${name}_fuzz" -max_total_time="${STACKWELL_FUZZ_SECONDS:-10}" -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds" > "$work/log.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -40 "$work/log.txt" >&2
  exit "$status"
fi
echo "${name}_fuzz: $(grep -o 'number_of_executed_units: [0-9]*' "$work/log.txt" | tr -d a-z_:) executions, no crash"
