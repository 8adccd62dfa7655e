#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, src/platform/.clang-tidy) over
# the project's own sources in a build folder's compile_commands.json (every
# build folder has one). Prints each finding once, then a count per check;
# fails when there is any.
#
#   tools/tidy.sh [BUILD_DIR] [FILE_REGEX]   (default: build, every source)
#
# e.g. tools/tidy.sh build 'src/board/' to look at one folder. CLANG_TIDY and
# RUN_CLANG_TIDY name other versions of the tools (Debian 12: clang-tidy).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
filter=${2:-}
tidy=${CLANG_TIDY:-clang-tidy}
runner=${RUN_CLANG_TIDY:-run-clang-tidy}
for t in "$tidy" "$runner"; do
  command -v "$t" >/dev/null || { echo "tidy: $t is not installed (apt-get install clang-tidy)" >&2; exit 2; }
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json: configure the build first (cmake -S . -B $build)" >&2
  exit 2
fi
# Our sources only: not the code moc and the build write. FILE_REGEX is
# matched from the project's folder on (src/board/ is one folder).
regex="^$PWD/(?=(src|tests|tools)/)${filter}"
# A filter that names no source checks nothing: that is no clean result.
checked=$(python3 - "$build/compile_commands.json" "$regex" <<'PY'
import json, re, sys
pattern = re.compile(sys.argv[2])
print(sum(1 for e in json.load(open(sys.argv[1])) if pattern.search(e["file"])))
PY
)
if [ "${checked:-0}" -eq 0 ]; then
  echo "tidy: no source of $build/compile_commands.json matches '${filter}'" >&2
  exit 2
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$runner" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$(nproc)" -quiet "$regex" >"$out" 2>/dev/null
# A header's finding comes once for every source that includes it.
findings=$(grep -E '^/.*: (warning|error): ' "$out" | sed "s|^$PWD/||" | sort -u)
if [ -z "$findings" ]; then
  echo "tidy: nothing found in $checked source(s)"
  exit 0
fi
echo "$findings"
echo "--"
grep -oE '\[[a-z0-9.,-]+\]$' <<<"$findings" | sort | uniq -c | sort -rn
echo "tidy: $(wc -l <<<"$findings") finding(s)"
exit 1
