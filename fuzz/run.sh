#!/usr/bin/env bash
# Builds the save-file fuzzer with clang's libFuzzer and runs it for about ten seconds.
# Usage: fuzz/run.sh [WORK_DIR]. Exits non-zero when the fuzzer finds a crash (the input
# that caused it is left in WORK_DIR, or in a new folder of its own printed at the end).
# Without clang++ it exits 77, which CTest reports as a skip, not a pass; with
# STACKWELL_REQUIRE_FUZZ=1 (CI installs clang) a missing clang++ is a failure instead.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src="$(dirname "$here")/src"

if ! command -v clang++ >/dev/null 2>&1; then
  if [ "${STACKWELL_REQUIRE_FUZZ:-0}" = 1 ]; then
    echo "ini_fuzz: clang++ is not installed, and this run requires the fuzzer" >&2
    exit 1
  fi
  echo "ini_fuzz: skipped, clang++ is not installed"
  exit 77
fi

if [ $# -ge 1 ]; then
  work=$1
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/stackwell-ini-fuzz-XXXXXX")
  # Kept only when the fuzzer found something, so the crashing input can be replayed.
  trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "ini_fuzz: inputs kept in $work" >&2; fi' EXIT
fi

mkdir -p "$work/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$src" "$here/ini_fuzz.cpp" "$src/platform/ini_doc.cpp" "$src/platform/base64.cpp" \
  "$src/app/save_files.cpp" -o "$work/ini_fuzz"

# New inputs go to the first folder, so the seeds in the source tree stay as they are.
"$work/ini_fuzz" -max_total_time=10 -print_final_stats=1 -artifact_prefix="$work/" \
  "$work/corpus" "$here/corpus"
