#!/usr/bin/env bash
# Keeps the C++ sources in the style of .clang-format.
#
#   tools/format.sh check [FILE...]   says which files and how many of their
#                                     lines the style would change; fails
#                                     when there is any
#   tools/format.sh apply [FILE...]   rewrites them in place
#
# Without files: every .cpp and .h under src/, tests/ and tools/ that git
# knows. The style was measured with clang-format 14 (Debian 12's
# clang-format package); another version may break lines differently, so
# CLANG_FORMAT names the one to use.
set -euo pipefail
cd "$(dirname "$0")/.."
cf=${CLANG_FORMAT:-clang-format}
mode=${1:-}
[ $# -gt 0 ] && shift
command -v "$cf" >/dev/null || { echo "format: $cf is not installed (apt-get install clang-format)" >&2; exit 2; }

files() {
  if [ $# -gt 0 ]; then
    printf '%s\0' "$@"
  else
    git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h'
  fi
}

jobs=$(nproc)
case "$mode" in
  check)
    # Most often every file keeps the style: one clang-format for many files
    # says so in seconds.
    if files "$@" | xargs -0 -r -P"$jobs" -n 64 "$cf" --style=file --dry-run --Werror 2>/dev/null; then
      echo "format: every file keeps the style"
      exit 0
    fi
    # Otherwise one line per file the style would change: the count of its
    # lines that would change, then its name.
    report=$(files "$@" | CF="$cf" xargs -0 -r -P"$jobs" -n 16 bash -c '
      for f; do
        n=$("$CF" --style=file "$f" | diff -- "$f" - | grep -c "^<" || true)
        [ "$n" -gt 0 ] && echo "$n $f"
      done
      exit 0' _)
    if [ -z "$report" ]; then
      echo "format: every file keeps the style"
      exit 0
    fi
    sort -k2 <<<"$report"
    awk '{ f++; l += $1 } END { printf "format: %d file(s), %d line(s) would change (tools/format.sh apply)\n", f, l }' <<<"$report" >&2
    exit 1
    ;;
  apply)
    files "$@" | xargs -0 -r -P"$jobs" -n 16 "$cf" --style=file -i
    ;;
  *)
    echo "usage: tools/format.sh check|apply [FILE...]" >&2
    exit 2
    ;;
esac
