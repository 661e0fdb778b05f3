#!/usr/bin/env bash
# Draws the demo's shared pictures into demo/files/: the scene template's common assets (header,
# error marker, coin), the category icon, and the loot items of scenarios 1 and 2 (two
# categories each). Everything is drawn from shapes with ImageMagick and the DejaVu font, in
# the template's palette; the output is committed, so run it again only to change a picture.
# Same input, same bytes: no dates are written into the files.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/demo/files"
font="/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
for tool in convert; do
  command -v "$tool" >/dev/null || { echo "demo-assets: $tool is missing (bash scripts/bootstrap)" >&2; exit 1; }
done
[ -f "$font" ] || { echo "demo-assets: $font is missing (fonts-dejavu-core)" >&2; exit 1; }
mkdir -p "$out"

# The template's palette.
cream="#fcf6ea" sand="#f0e6d4" teal="#183a46" tealLight="#2c5c68" blue="#3b6e8f" orange="#f2994a"
red="#cc4c40" ink="#3a2a1e" gold="#e8b232" goldDark="#b8861a"

# convert ARGS... OUTPUT.png, written without timestamps or other metadata.
png() {
  local target="${*: -1}"
  convert "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time,tIME "PNG32:$target"
}

# ---- the scene template's common assets
png -size 512x96 gradient:"$tealLight"-"$teal" \
    -fill none -stroke "#ffffff22" -strokewidth 2 -draw "line 0,88 512,88" \
    "$out/header.png"
png -size 64x64 xc:none -fill "$red" -draw "circle 32,32 32,3" \
    -fill "$cream" -font "$font" -pointsize 44 -gravity center -annotate +0+1 "!" \
    "$out/error.png"
png -size 128x128 xc:none -fill "$goldDark" -draw "circle 64,66 64,6" \
    -fill "$gold" -draw "circle 64,62 64,4" \
    -fill none -stroke "#fff3c4" -strokewidth 4 -draw "circle 64,62 64,18" -stroke none \
    -fill "$goldDark" -font "$font" -pointsize 56 -gravity center -annotate +0-2 "R" \
    "$out/coin.png"
png -size 256x256 xc:"$orange" -fill "$cream" -draw "roundrectangle 40,40 216,216 24,24" \
    -fill "$blue" -draw "circle 128,128 128,70" \
    "$out/icon-category.png"

# ---- loot items: a cream card with a drawing, square, 256 px
card() { echo -size 256x256 xc:"$cream"; }
# Trésors (scenario 1): the captain's compass
png $(card) -fill none -stroke "$blue" -strokewidth 22 -draw "circle 128,128 128,30" -stroke none \
    -fill "$red" -draw "polygon 128,48 146,128 128,208 110,128" \
    -fill "$ink" -draw "circle 128,128 128,138" \
    "$out/boussole.png"
# Souvenirs (scenario 1): an ivory pawn, a page of music
png $(card) -fill "$sand" -stroke "$ink" -strokewidth 6 \
    -draw "circle 128,74 128,40" -draw "polygon 104,108 152,108 170,196 86,196" \
    -draw "roundrectangle 62,196 194,224 10,10" \
    "$out/pion.png"
png $(card) -fill "#fffdf6" -stroke "$ink" -strokewidth 4 -draw "roundrectangle 44,28 212,228 8,8" -stroke "$tealLight" -strokewidth 3 \
    -draw "line 60,70 196,70" -draw "line 60,84 196,84" -draw "line 60,98 196,98" -draw "line 60,112 196,112" -draw "line 60,126 196,126" \
    -draw "line 60,160 196,160" -draw "line 60,174 196,174" -draw "line 60,188 196,188" -draw "line 60,202 196,202" \
    -stroke none -fill "$ink" -draw "ellipse 92,112 11,8 0,360" -draw "ellipse 140,98 11,8 0,360" -draw "ellipse 120,188 11,8 0,360" \
    -stroke "$ink" -strokewidth 4 -draw "line 102,112 102,62" -draw "line 150,98 150,48" -draw "line 130,188 130,140" \
    "$out/partition.png"
# Instruments (scenario 2): the naturalist's magnifier; Curiosités: the astrolabe
png $(card) -stroke "$goldDark" -strokewidth 26 -draw "line 160,160 218,218" \
    -fill "#d7ecf2" -stroke "$ink" -strokewidth 14 -draw "circle 112,112 112,48" \
    -fill none -stroke "#ffffff" -strokewidth 8 -draw "arc 72,72 152,152 200,250" \
    "$out/loupe.png"
png $(card) -fill none -stroke "$goldDark" -strokewidth 14 -draw "circle 128,136 128,46" \
    -strokewidth 6 -draw "circle 128,136 128,80" -draw "line 38,136 218,136" -draw "line 128,46 128,226" \
    -stroke "$ink" -strokewidth 8 -draw "line 76,188 180,84" \
    -stroke none -fill "$goldDark" -draw "circle 128,30 128,18" -draw "circle 128,136 128,144" \
    "$out/astrolabe.png"

echo "demo-assets: base pictures written to $out" >&2
