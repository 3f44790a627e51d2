#!/usr/bin/env bash
# Draws the welcome window's picture with ImageMagick: resources/VekDuvida.jpg (478 x 349)
# and, for screens of 1.5 or 2 device pixels a point, resources/VekDuvida@2x.jpg (956 x 698),
# the same drawing at twice the size: a night-blue gradient, a stopwatch face with its hands
# and crown, and the program's name. A dark panel on the left holds the version text that the
# program draws over it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every number of a drawing, multiplied by the scale $k.
scaled() { perl -pe "s/(\\d+(?:\\.\\d+)?)/sprintf('%g', \$1 * $k)/ge" <<<"$1"; }

draw() { # scale, output file
    k=$1
    local ticks="" i a inner x1 y1 x2 y2
    for i in $(seq 0 59); do
        a=$(awk -v i="$i" 'BEGIN { print i * 6 * 3.14159265 / 180 }')
        inner=$([ $((i % 5)) -eq 0 ] && echo 84 || echo 92)
        x1=$(awk -v a="$a" -v r="$inner" 'BEGIN { printf "%.1f", 340 + r * sin(a) }')
        y1=$(awk -v a="$a" -v r="$inner" 'BEGIN { printf "%.1f", 175 - r * cos(a) }')
        x2=$(awk -v a="$a" 'BEGIN { printf "%.1f", 340 + 100 * sin(a) }')
        y2=$(awk -v a="$a" 'BEGIN { printf "%.1f", 175 - 100 * cos(a) }')
        ticks="$ticks line $x1,$y1 $x2,$y2"
    done
    convert -size "$(scaled 478x349)" gradient:'#101a3d'-'#2c4f8a' \
        -fill '#0b1230' -draw "$(scaled 'roundrectangle 6,152 178,228 10,10')" \
        -stroke '#d9e4ff' -strokewidth "$(scaled 8)" -fill '#f4f7ff' \
        -draw "$(scaled 'circle 340,175 340,67')" \
        -stroke '#9fb3e0' -strokewidth "$(scaled 2)" -fill none -draw "$(scaled "$ticks")" \
        -stroke '#d9e4ff' -strokewidth "$(scaled 10)" -fill '#d9e4ff' \
        -draw "$(scaled 'rectangle 328,40 352,60')" -draw "$(scaled 'rectangle 316,28 364,42')" \
        -stroke '#c0392b' -strokewidth "$(scaled 4)" -draw "$(scaled 'line 340,175 392,122')" \
        -stroke '#1d2b55' -strokewidth "$(scaled 6)" -draw "$(scaled 'line 340,175 340,110')" \
        -stroke none -fill '#1d2b55' -draw "$(scaled 'circle 340,175 348,175')" \
        -fill '#ffd233' -font DejaVu-Sans-Bold -pointsize "$(scaled 34)" \
        -annotate "$(scaled +18+62)" 'Vek Rovuzu' \
        -fill '#d9e4ff' -font DejaVu-Sans -pointsize "$(scaled 15)" \
        -annotate "$(scaled +20+92)" 'chronomètre et timer' \
        -quality 88 "$2"
    echo "wrote $2"
}

draw 1 resources/VekDuvida.jpg
draw 2 resources/VekDuvida@2x.jpg
