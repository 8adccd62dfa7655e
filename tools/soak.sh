#!/usr/bin/env bash
# Random-input soak of the real program: random clicks and keys on every
# board in every input mode, the boards' "Riavvia" and "Esci" included,
# starting again from the menu each time it returns there, and leading back
# to it from whatever window random input leaves open. Fails on a crash, an
# unexpected exit, an abort, a sanitizer report, a caught handler error on
# stderr, or a program that stops answering.
#
#   tools/soak.sh [short|long|odd|SECONDS] [BUILD_DIR] [WORKERS]
#
# short: 3 minutes (CI); long: 30 minutes; odd: 3 minutes with damaged and
# odd files (truncated, garbage, empty, huge, of another kind, FIFOs,
# folders, links to /dev/zero and to nothing) among the sets, the media of
# sets and the players' profiles; a run goes on past its time until
# every board has been played in every input mode. WORKERS runs that many
# soaks side by side, each on its own X server with its own seed (default 1
# for short, 3 for long). BUILD_DIR, the tree whose program is soaked,
# defaults to build/ (use the sanitizer build, build-asan/, to catch memory
# faults).
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-short}"
build="${2:-build}"
case "$mode" in
  short) seconds=180; workers="${3:-1}" ;;
  long) seconds=1800; workers="${3:-3}" ;;
  odd) seconds=180; workers="${3:-1}"; export SOAK_ODD_FILES=1 ;;
  *[!0-9]*|"") echo "usage: $0 [short|long|odd|SECONDS] [BUILD_DIR] [WORKERS]" >&2; exit 2 ;;
  *) seconds="$mode"; workers="${3:-1}" ;;
esac

# The driver runs the program of BUILD_DIR; a tree built without its own
# driver (the sanitized tree in CI) is driven by the normal tree's.
exe="$build/tests/soak_e2e"
[ -x "$exe" ] || exe="build/tests/soak_e2e"
[ -x "$exe" ] || { echo "soak: no soak_e2e in $build/tests or build/tests" >&2; exit 2; }
export ZIRVANO_E2E_PROGRAM_DIR="$(cd "$build" && pwd)"

# Sanitizer builds: stop at the first report, keep the stack readable, check
# leaks at the program's exit (tools/lsan.supp: what lives for the whole run).
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

base_seed="${SOAK_SEED:-$(date +%s)}"
logs="$build/tests/soak-logs"
mkdir -p "$logs"
pids=()
for ((i = 0; i < workers; i++)); do
  seed=$((base_seed + i))
  echo "soak: worker $i, seed $seed, ${seconds}s, $exe"
  "$exe" "$seconds" "$seed" >"$logs/soak-$seed.log" 2>&1 &
  pids+=("$!")
done
status=0
for ((i = 0; i < workers; i++)); do
  seed=$((base_seed + i))
  if wait "${pids[$i]}"; then
    grep -h "^soak seed" "$logs/soak-$seed.log" || true
  else
    status=1
    echo "soak: seed $seed FAILED; log: $logs/soak-$seed.log" >&2
    tail -n 60 "$logs/soak-$seed.log" >&2
  fi
done
exit $status
