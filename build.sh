#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zirvano, builds it, then runs the program
# ("run") or the tests ("test").
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake make ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libx11-dev libfontconfig-dev
  zlib1g-dev liblzma-dev libmpg123-dev libsndfile1-dev libpulse-dev
  libavcodec-dev libavutil-dev libswscale-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox libxtst-dev libxfixes-dev weston xwayland
  qt6-translations-l10n
  desktop-file-utils
  at-spi2-core dbus-bin libatspi2.0-dev qt6-base-private-dev
  clang libclang-rt-14-dev clang-format
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Only what the program needs: the executable, its audio and video modules beside it
# and the assets (no tests, benchmarks or layer checks).
build_program() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target brivale brivale_audio brivale_video assets
}

# A new build folder is laid out for Ninja, which schedules the whole tree
# at once; one that exists keeps the generator it was made with.
generator() {
  [ -f "$1/CMakeCache.txt" ] || echo "-GNinja"
}

# What CI checks in the normal build: the program, the test programs (with
# what they start) and the layer checks; the benchmarks and the generators in
# tools/ are run by hand and built by name. Unity builds compile the sources
# of a target a few at a time in one unit: the Qt and standard headers are
# read once for each few instead of once for each file. Precompiled headers
# no longer pay then: loading one costs as much as the headers it spares a
# unity unit, and every unit pays it, the near-empty moc units too.
# Optimised as the program is built, with line tables only: a backtrace
# still names file and line, and a unit compiles in two thirds of the time
# full debug information takes. Warnings in the project's own code fail
# CI's builds (ZIRVANO_WERROR).
build() {
  cmake -S . -B build $(generator build) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
    -DZIRVANO_PCH=OFF -DZIRVANO_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
  cmake --build build -j"$(nproc)" --target brivale brivale_audio brivale_video assets test_programs layer_checks
}

# The same tree built with AddressSanitizer and UndefinedBehaviorSanitizer,
# in build-asan/: only what test_sanitized runs (the program, its audio and
# video modules, the unit-test programs), without the layer checks (the normal
# build links them). The end-to-end cases and the soak drive the program
# from outside, so the normal tree's programs drive this tree's program.
# At -O1 with line tables, as the sanitizers advise, which compiles in half
# the time of -O2 -g; unity builds and no precompiled headers, as in the
# normal build.
build_sanitized() {
  cmake -S . -B build-asan $(generator build-asan) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRVANO_SANITIZE=ON \
    -DZIRVANO_BENCHMARKS=OFF -DZIRVANO_LAYER_CHECK=OFF -DZIRVANO_PCH=OFF -DCMAKE_UNITY_BUILD=ON \
    -DZIRVANO_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
  cmake --build build-asan -j"$(nproc)" --target brivale brivale_audio brivale_video assets unit_test_programs
}

# The libFuzzer targets (tools/fuzz), built with clang in build-fuzz/ and
# nothing else of the tree, at -O1 as the sanitized build; then each runs
# 30 s, all at once, on the seeds the tests use (tools/fuzz/run.sh).
build_fuzz() {
  CXX=clang++ cmake -S . -B build-fuzz $(generator build-fuzz) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZIRVANO_TESTS=OFF -DZIRVANO_BENCHMARKS=OFF -DZIRVANO_LAYER_CHECK=OFF -DZIRVANO_PCH=OFF \
    -DZIRVANO_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets
}

# The whole suite under the sanitizers, each case once: the end-to-end cases
# through the normal tree's CTest, each starting its own sanitized program,
# every unit-test program as one process (all its cases sharing one
# application) beside them, and the short random-input soak of the real
# program. The
# soak runs its fixed few minutes on its own X server beside the rest, which
# mostly waits on the programs' timers; its report comes at the end. Leaks
# are checked at every program's exit; tools/lsan.supp names what lives for
# the whole run by design.
test_sanitized() {
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  local soak_log soak_pid unit_log unit_pid status=0
  soak_log=$(mktemp)
  unit_log=$(mktemp)
  # The real program under random clicks and keys: every board in every
  # input mode, a few minutes.
  tools/soak.sh short build-asan >"$soak_log" 2>&1 &
  soak_pid=$!
  # The unit-test programs, one after another, beside the end-to-end cases,
  # which mostly wait on their programs; their reports come at the end.
  sanitized_units >"$unit_log" 2>&1 &
  unit_pid=$!
  # Twice as many cases at once as cores, as in the normal build: a case
  # spends most of its time waiting for the program.
  (cd build && ZIRVANO_E2E_PROGRAM_DIR="$PWD/../build-asan" QT_QPA_PLATFORM=offscreen \
     ctest -L e2e --output-on-failure -j"$(($(nproc) * 2))" --timeout 600) || status=1
  wait "$unit_pid" || status=1
  cat "$unit_log"
  wait "$soak_pid" || status=1
  echo "== soak"
  cat "$soak_log"
  rm -f "$soak_log" "$unit_log"
  return $status
}

# Every sanitized unit-test program as one process; fails if any fails.
sanitized_units() {
  local t status=0
  for t in build-asan/tests/test_*; do
    [ -f "$t" ] && [ -x "$t" ] || continue
    # The end-to-end cases each start their own program already.
    [ "$(basename "$t")" = test_e2e ] && continue
    echo "== $t (one process)"
    QT_QPA_PLATFORM=offscreen "$t" --gtest_brief=1 || status=1
  done
  return $status
}

# Runs one stage of the test command and says how long it took, so that a
# CI log shows where its time goes.
# Returns the stage's own status, also where the caller tests it.
timed() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  echo "== $name: $((SECONDS - start)) s"
  return "$status"
}

case "${1:-}" in
  run)
    install_packages
    build_program
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      # A hidden X server would leave the first start's questions waiting
      # for an answer nobody can see: say so and stop instead.
      cat >&2 <<EOF
The program is built (build/brivale), but there is no display to show it on:
neither DISPLAY nor WAYLAND_DISPLAY is set, and Zirvano is a window program.
Run ./build.sh run again in a terminal of your desktop, or connect with
"ssh -X" so that its windows open on your screen.
EOF
      exit 1
    fi
    echo "Starting build/brivale (what its first start asks: README, \"First start\")."
    exec ./build/brivale
    ;;
  test)
    install_packages
    # The sources keep the style of .clang-format (tools/format.sh apply
    # mends a file that does not).
    timed "style" tools/format.sh check
    timed "build" build
    # Twice as many cases at once as there are cores: an end-to-end case
    # spends most of its time waiting for the program's own timers.
    timed "tests" bash -c 'cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(($(nproc) * 2))" --timeout 300'
    timed "fuzz build" build_fuzz
    timed "fuzzing" tools/fuzz/run.sh build-fuzz 30
    timed "sanitized build" build_sanitized
    timed "sanitized tests" test_sanitized
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
