#!/usr/bin/env bash
# Builds the save-file fuzzer with clang's libFuzzer and runs it for about ten seconds.
# Usage: fuzz/run.sh [WORK_DIR]. Exits non-zero when the fuzzer finds a crash (the input
# that caused it is left in WORK_DIR); prints that it skipped and exits 0 without clang++.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src="$(dirname "$here")/src"
work=${1:-${TMPDIR:-/tmp}/stackwell-ini-fuzz}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "ini_fuzz: skipped, clang++ is not installed"
  exit 0
fi

mkdir -p "$work/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$src" "$here/ini_fuzz.cpp" "$src/platform/ini_doc.cpp" "$src/platform/decimal.cpp" "$src/platform/base64.cpp" \
  "$src/app/save_files.cpp" -o "$work/ini_fuzz"

# New inputs go to the first folder, so the seeds in the source tree stay as they are.
"$work/ini_fuzz" -max_total_time=10 -print_final_stats=1 -artifact_prefix="$work/" \
  "$work/corpus" "$here/corpus"
