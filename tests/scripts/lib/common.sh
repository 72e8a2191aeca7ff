# The start every script test shares: strict mode, the game's binary from the first
# argument, a work folder of its own that goes at the exit with any process the script
# left running (add its id to `pids`), `fail`, and the dump reader on python's path.
# Sourced first: . "$(dirname "$0")/lib/common.sh" "$@"
set -euo pipefail
game="$1"
work=$(mktemp -d)
pids=()
trap 'for p in ${pids[@]+"${pids[@]}"}; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
