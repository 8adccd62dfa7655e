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
    luna)   echo "translate 80,80 rotate $((dx * 2)) fill gold stroke gray30 stroke-width 2 circle 0,0 50,0 fill '#ebf8ff' stroke none circle 22,-10 62,-10" ;;
    casa)   echo "translate 80,$((84 + dy / 5)) fill tan stroke gray30 stroke-width 2 rectangle -42,-10 42,50 fill firebrick polygon -54,-8 0,-52 54,-8 fill saddlebrown rectangle -12,14 12,50 fill lightskyblue rectangle 20,2 36,18" ;;
    albero) echo "translate 80,136 rotate $((dx / 2)) fill saddlebrown stroke gray30 stroke-width 2 rectangle -9,-52 9,0 fill forestgreen circle 0,-84 40,-84 circle -26,-62 -4,-62 circle 26,-62 48,-62" ;;
    mela)   echo "translate 80,$((86 - (dy < 0 ? -dy : dy))) fill saddlebrown stroke gray30 stroke-width 2 rectangle -3,-58 3,-34 fill limegreen ellipse 16,-50 14,7 0,360 fill red circle -14,0 -14,40 circle 14,0 14,40" ;;
    farfalla) echo "translate 80,$((80 + dy / 2)) scale $(awk -v f="$f" 'BEGIN { printf "%.2f", 0.55 + 0.45 * (cos(6.2831853 * f / 4) + 1) / 2 }'),1 fill orange stroke gray30 stroke-width 2 ellipse -30,-20 28,24 0,360 ellipse 30,-20 28,24 0,360 fill gold ellipse -22,22 18,16 0,360 ellipse 22,22 18,16 0,360 fill gray20 ellipse 0,0 6,34 0,360" ;;
    fungo)  echo "translate 80,$((96 + dy / 4)) fill bisque stroke gray30 stroke-width 2 rectangle -14,-10 14,40 fill red ellipse 0,-10 56,40 180,360 line -56,-10 56,-10 fill white stroke none circle -28,-26 -20,-26 circle 4,-38 12,-38 circle 30,-22 37,-22" ;;
    esac
}

for s in ${SUBJECTS:-sole pesce stella cuore palla fiore luna casa albero mela farfalla fungo}; do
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
