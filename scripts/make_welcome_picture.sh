#!/usr/bin/env bash
# Draws the welcome window's picture, resources/VekDuvida.jpg (478 x 349), with ImageMagick:
# a night-blue gradient, a stopwatch face with its hands and crown, and the program's name.
# A dark panel on the left holds the version text that the program draws over it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/VekDuvida.jpg
ticks=""
for i in $(seq 0 59); do
    a=$(awk -v i="$i" 'BEGIN { print i * 6 * 3.14159265 / 180 }')
    inner=$([ $((i % 5)) -eq 0 ] && echo 84 || echo 92)
    x1=$(awk -v a="$a" -v r="$inner" 'BEGIN { printf "%.1f", 340 + r * sin(a) }')
    y1=$(awk -v a="$a" -v r="$inner" 'BEGIN { printf "%.1f", 175 - r * cos(a) }')
    x2=$(awk -v a="$a" 'BEGIN { printf "%.1f", 340 + 100 * sin(a) }')
    y2=$(awk -v a="$a" 'BEGIN { printf "%.1f", 175 - 100 * cos(a) }')
    ticks="$ticks line $x1,$y1 $x2,$y2"
done
convert -size 478x349 gradient:'#101a3d'-'#2c4f8a' \
    -fill '#0b1230' -draw "roundrectangle 6,152 178,228 10,10" \
    -stroke '#d9e4ff' -strokewidth 8 -fill '#f4f7ff' -draw "circle 340,175 340,67" \
    -stroke '#9fb3e0' -strokewidth 2 -fill none -draw "$ticks" \
    -stroke '#d9e4ff' -strokewidth 10 -fill '#d9e4ff' -draw "rectangle 328,40 352,60" \
    -draw "rectangle 316,28 364,42" \
    -stroke '#c0392b' -strokewidth 4 -draw "line 340,175 392,122" \
    -stroke '#1d2b55' -strokewidth 6 -draw "line 340,175 340,110" \
    -stroke none -fill '#1d2b55' -draw "circle 340,175 348,175" \
    -fill '#ffd233' -font DejaVu-Sans-Bold -pointsize 34 -annotate +18+62 'Vek Rovuzu' \
    -fill '#d9e4ff' -font DejaVu-Sans -pointsize 15 -annotate +20+92 'chronomètre et timer' \
    -quality 88 "$out"
echo "wrote $out"
