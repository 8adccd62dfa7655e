#!/usr/bin/env bash
# Makes the MP3 fixture of the movie sound tests (run by hand; the output is
# committed): half a second of a 440 Hz sine, amplitude 12000, mono, 22050 Hz,
# 32 kbit/s, MPEG-2 Layer III frames without an info frame, as movies hold them.
# Needs Debian's lame.
set -euo pipefail
out="${1:-$(dirname "$0")/../../tests/platform/swf/data/tone440.mp3}"
raw="$(mktemp)"
trap 'rm -f "$raw"' EXIT
python3 - "$raw" <<'PY'
import math, struct, sys
with open(sys.argv[1], "wb") as f:
    for i in range(11025):
        f.write(struct.pack("<h", int(round(12000 * math.sin(2 * math.pi * 440 * i / 22050)))))
PY
lame --quiet -r -s 22.05 --bitwidth 16 --signed --little-endian -m m -b 32 --noreplaygain -t "$raw" "$out"
