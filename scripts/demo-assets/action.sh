#!/usr/bin/env bash
# Pictures for the action games of demo scenario 6 ("La fête au château"): drawn with ImageMagick
# at the size a phone shows them, written into demo/files/action/. Run from anywhere; it replaces
# what is there.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/demo/files/action"
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
png() { local o="${@: -1}"; convert "${@:1:$#-1}" -strip -define png:compression-level=9 "PNG32:$o"; }
cd "$out"

# --- slingshot: the wooden fork with and without its stone, the stone, the target balloons
png -size 300x340 xc:none \
  -stroke '#5a3418' -strokewidth 34 -fill none -draw "line 150,330 150,190" \
  -draw "path 'M 150,200 Q 150,120 60,40'" -draw "path 'M 150,200 Q 150,120 240,40'" \
  -stroke '#8a5a2e' -strokewidth 18 -draw "line 150,325 150,195" \
  -stroke '#3b2a20' -strokewidth 8 -draw "path 'M 60,40 Q 150,150 240,40'" \
  -stroke none -fill '#6b4226' -draw "ellipse 150,108 46,22 0,360" \
  slingshot-loaded.png
png -size 300x340 xc:none \
  -stroke '#5a3418' -strokewidth 34 -fill none -draw "line 150,330 150,190" \
  -draw "path 'M 150,200 Q 150,120 60,40'" -draw "path 'M 150,200 Q 150,120 240,40'" \
  -stroke '#8a5a2e' -strokewidth 18 -draw "line 150,325 150,195" \
  -stroke '#3b2a20' -strokewidth 8 -draw "line 60,40 240,40" \
  slingshot-unloaded.png
png -size 96x96 xc:none -fill '#6e7077' -draw "circle 48,48 48,6" -fill '#9a9da4' -draw "circle 38,36 38,20" stone.png
png -size 230x300 xc:none \
  -fill '#d8324a' -draw "ellipse 115,125 100,118 0,360" -fill '#f07888' -draw "ellipse 80,80 26,40 0,360" \
  -fill '#a81e32' -draw "polygon 100,240 130,240 115,262" -stroke '#6b5b4b' -strokewidth 4 -fill none \
  -draw "path 'M 115,262 Q 95,280 118,298'" -stroke none -fill white -font "$font" -pointsize 64 \
  -gravity center -annotate +0-20 '★' balloon.png

# --- falling game: apples and pears to catch, a rotten mushroom to dodge, a heart, tick and cross
png -size 150x160 xc:none -fill '#c81e2c' -draw "circle 75,95 75,30" -fill '#e8505a' -draw "circle 55,75 55,58" \
  -stroke '#5a3a1a' -strokewidth 8 -draw "line 75,40 82,12" -stroke none -fill '#3c9a3c' -draw "ellipse 100,26 22,11 20,200" apple.png
png -size 150x170 xc:none -fill '#c8c23a' -draw "circle 75,115 75,60" -draw "circle 75,70 75,40" \
  -fill '#e4de6a' -draw "circle 58,100 58,84" -stroke '#5a3a1a' -strokewidth 7 -draw "line 75,32 80,8" pear.png
png -size 160x160 xc:none -fill '#6a2f8a' -draw "ellipse 80,70 70,50 180,360" -draw "rectangle 10,68 150,74" \
  -fill '#e8e0c8' -draw "roundrectangle 58,72 102,150 14,14" -fill '#c8f060' -draw "circle 55,45 55,35" -draw "circle 105,50 105,42" \
  -fill '#222' -draw "circle 70,108 70,102" -draw "circle 90,108 90,102" mushroom.png
png -size 150x140 xc:none -fill '#ff3b6b' -draw "circle 48,50 48,14" -draw "circle 102,50 102,14" \
  -draw "polygon 16,62 134,62 75,132" -fill '#ff9ab4' -draw "circle 42,40 42,30" heart.png
png -size 150x150 xc:none -stroke '#2fc85a' -strokewidth 26 -fill none -draw "polyline 24,80 62,118 128,34" tick.png
png -size 150x150 xc:none -stroke '#e23030' -strokewidth 26 -draw "line 30,30 120,120" -draw "line 120,30 30,120" cross.png

# --- target game: the dragon and its fireballs, the knight's shield-bow and its bolt
png -size 300x230 xc:none -fill '#2f8a5a' -draw "ellipse 150,130 110,70 0,360" \
  -fill '#246e48' -draw "polygon 60,100 0,20 90,70" -draw "polygon 240,100 300,20 210,70" \
  -fill '#f4d35e' -draw "circle 110,110 110,92" -draw "circle 190,110 190,92" -fill '#111' \
  -draw "ellipse 110,112 5,14 0,360" -draw "ellipse 190,112 5,14 0,360" \
  -fill '#fff' -draw "polygon 120,170 132,170 126,188" -draw "polygon 168,170 180,170 174,188" \
  -fill '#1c5a3a' -draw "ellipse 150,165 50,12 0,180" dragon.png
png -size 240x190 xc:none -fill '#6b7a8c' -draw "roundrectangle 20,60 220,180 30,30" \
  -fill '#9aa8b8' -draw "roundrectangle 36,74 204,164 22,22" -fill '#f0c040' -draw "polygon 120,0 150,70 90,70" \
  -fill '#c83c3c' -draw "rectangle 108,90 132,160" -draw "rectangle 80,112 160,136" shield.png
png -size 36x90 xc:none -fill '#f0d878' -draw "polygon 18,0 34,26 2,26" -fill '#8a5a2e' -draw "rectangle 14,24 22,78" \
  -fill '#e8e8f0' -draw "polygon 4,90 14,70 22,70 32,90" bolt.png
png -size 70x100 xc:none -fill '#ff8a1e' -draw "ellipse 35,62 30,36 0,360" -fill '#ffd24a' -draw "ellipse 35,68 18,24 0,360" \
  -fill '#ff5a1e' -draw "polygon 10,50 35,0 60,50" fireball.png
png -size 90x90 xc:none -fill '#3aa8ff' -draw "circle 45,45 45,4" -fill '#bfe6ff' -draw "circle 45,45 45,22" \
  -fill white -draw "circle 38,36 38,30" orb.png

# --- mirror game: a round mirror, dark and lit
png -size 160x160 xc:none -fill '#3a3f52' -draw "circle 80,80 80,4" -fill '#9aa6c0' -draw "circle 80,80 80,18" \
  -fill '#c8d2e8' -draw "polygon 40,46 120,46 96,70 64,70" mirror-off.png
png -size 160x160 xc:none -fill '#ffd24a' -draw "circle 80,80 80,2" -fill '#fff4c0' -draw "circle 80,80 80,18" \
  -fill '#ffffff' -draw "polygon 40,46 120,46 96,70 64,70" mirror-on.png

ls -l "$out"
