#!/bin/sh
# make_media.sh OUTDIR
# Writes the GIFs (gif/) and the spoken Italian names (suoni/) of the
# ready-made sets: simple coloured shapes that move a little, 160x160,
# 8 frames, drawn with ImageMagick; names said by espeak-ng.
# Tool-time needs only: imagemagick, espeak-ng.
set -eu
out=${1:?usage: make_media.sh OUTDIR}
mkdir -p "$out/gif" "$out/suoni"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# draw SUBJECT FRAME: the ImageMagick -draw text of one frame (0..7).
draw() {
    f=$2
    # A small swing of -1..1 around the centre over the eight frames.
    dx=$(awk -v f="$f" 'BEGIN { printf "%d", 10 * sin(6.2831853 * f / 8) }')
    dy=$(awk -v f="$f" 'BEGIN { printf "%d", 10 * cos(6.2831853 * f / 8) }')
    r=$(awk -v f="$f" 'BEGIN { printf "%d", 36 + 6 * sin(6.2831853 * f / 8) }')
    case $1 in
    sole)   echo "fill orange stroke orange stroke-width 6 translate 80,80 rotate $((f * 6)) line -62,0 62,0 line 0,-62 0,62 line -44,-44 44,44 line -44,44 44,-44 stroke gray30 stroke-width 2 fill gold circle 0,0 38,0" ;;
    pesce)  echo "translate $((80 + dx)),80 fill dodgerblue stroke gray30 stroke-width 2 polygon 30,0 60,-25 60,25 ellipse -10,0 45,28 0,360 fill white circle -35,-8 -30,-8" ;;
    stella) echo "translate 80,80 rotate $((f * 9)) fill gold stroke gray30 stroke-width 2 polygon 0,-60 14,-19 57,-19 23,7 35,49 0,24 -35,49 -23,7 -57,-19 -14,-19" ;;
    cuore)  echo "translate 80,85 fill crimson stroke gray30 stroke-width 2 circle -22,-15 $((-22 + r * 2 / 3)),-15 circle 22,-15 $((22 + r * 2 / 3)),-15 polygon $((-r * 4 / 3)),-5 $((r * 4 / 3)),-5 0,$((r * 3 / 2))" ;;
    palla)  echo "translate 80,$((90 - (dy < 0 ? -dy : dy) * 2)) fill red stroke gray30 stroke-width 2 circle 0,0 40,0 fill white stroke none circle -14,-14 -8,-14" ;;
    fiore)  echo "translate 80,80 rotate $((dx * 2)) fill violet stroke gray30 stroke-width 2 circle 32,0 52,0 circle 16,28 36,28 circle -16,28 4,28 circle -32,0 -12,0 circle -16,-28 4,-28 circle 16,-28 36,-28 fill gold circle 0,0 18,0" ;;
    esac
}

for s in sole pesce stella cuore palla fiore; do
    frames=
    for f in 0 1 2 3 4 5 6 7; do
        # shellcheck disable=SC2046
        convert -size 160x160 xc:'#ebf8ff' -draw "$(draw "$s" "$f")" "$tmp/$s$f.png"
        frames="$frames $tmp/$s$f.png"
    done
    # shellcheck disable=SC2086
    convert -delay 12 -loop 0 $frames -colors 32 -layers Optimize "$out/gif/$s.gif"
    espeak-ng -v it -s 140 -w "$tmp/$s.wav" "$s"
    # 16-bit PCM mono at 22050 Hz as espeak-ng writes it; nothing else to do.
    cp "$tmp/$s.wav" "$out/suoni/$s.wav"
done
ls -l "$out/gif" "$out/suoni"
