#!/usr/bin/env bash
# Runs every libFuzzer target of a build folder for SECONDS each, all at
# once, on the files the tests and the program use as seeds. A crash, a
# sanitizer report, a leak, an input that takes longer than a minute or a
# runaway allocation fails the run; the input that did it is kept in
# BUILD/fuzz/NAME/ (libFuzzer's crash-*, leak-*, timeout-*, oom-* files).
#
# usage: tools/fuzz/run.sh BUILD_DIR [SECONDS]   (default 30)
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:?usage: tools/fuzz/run.sh BUILD_DIR [SECONDS]}" && pwd) || exit 1
seconds=${2:-30}
root=$PWD
work=$build/fuzz
rm -rf "$work"

# seeds NAME FILES...: the seed folder of one target, filled with copies.
seeds() {
  local name=$1
  shift
  mkdir -p "$work/$name/seeds" "$work/$name/corpus"
  [ $# -gt 0 ] && cp -- "$@" "$work/$name/seeds/"
  return 0
}
shopt -s nullglob
seeds fuzz_swf assets/swf/*.swf assets/memorypronti/swf/*.swf
seeds fuzz_setfile assets/memorypronti/*/*.k??
seeds fuzz_ini assets/*.lng assets/*.ini
seeds fuzz_profilo

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tools/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The SWF and profile targets add seeds of their own at start (movies with
# every kind of sound, video and effect; the profile of a new player).
export ZIRVANO_FUZZ_MP3=$root/tests/platform/swf/data/tone440.mp3

names=(fuzz_swf fuzz_setfile fuzz_ini fuzz_profilo)
pids=()
for name in "${names[@]}"; do
  if [ ! -x "$build/$name" ]; then
    echo "fuzz: $build/$name is not built" >&2
    exit 1
  fi
  (cd "$work/$name" && ZIRVANO_FUZZ_SEEDS=$PWD/seeds exec "$build/$name" -max_total_time="$seconds" \
    -timeout=60 -print_final_stats=1 corpus seeds >log.txt 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log.txt" | grep -o '[0-9]*$')
    echo "fuzz: $name passed (${runs:-?} inputs in ${seconds} s)"
  else
    failed=1
    echo "fuzz: $name FAILED; its log ($work/$name/log.txt) ends:" >&2
    tail -n 40 "$work/$name/log.txt" >&2
  fi
done
exit $failed
