#!/usr/bin/env bash
# Files of the camera demo (scenario 10, "L'atelier de l'image"): the colouring page of the
# painter, and a short walk filmed along a hillside that the rehearsal and desktop play use as
# the camera (`--camera demo/files/media/promenade.mp4`). Drawn with ImageMagick, filmed with
# ffmpeg from a drawn panorama; run from anywhere, it replaces what is there.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/demo/files/media"
mkdir -p "$out"
cd "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The colouring page: a lighthouse on its rock, a boat, a gull and the sun, black lines on white.
convert -size 768x768 xc:white -stroke '#222' -strokewidth 7 -fill none \
  -draw "polygon 330,600 440,600 420,250 350,250" \
  -draw "line 344,360 426,360" -draw "line 338,480 432,480" \
  -draw "rectangle 335,205 435,250" -draw "polygon 335,205 435,205 385,160" \
  -draw "rectangle 365,215 405,245" \
  -draw "path 'M 200,640 Q 385,560 570,640'" -draw "line 40,640 730,640" \
  -draw "path 'M 40,700 Q 120,670 200,700 T 360,700 T 520,700 T 680,700'" \
  -draw "polygon 520,560 680,560 650,600 550,600" -draw "line 600,560 600,450" -draw "polygon 605,460 605,550 670,550" \
  -draw "circle 150,150 150,90" \
  -draw "line 150,55 150,30" -draw "line 150,245 150,270" -draw "line 55,150 30,150" -draw "line 245,150 270,150" \
  -draw "line 85,85 68,68" -draw "line 215,215 232,232" -draw "line 215,85 232,68" -draw "line 85,215 68,232" \
  -draw "path 'M 520,140 Q 550,110 580,140 Q 610,110 640,140'" \
  -strip -define png:compression-level=9 PNG24:coloriage.png

# A panorama of hills under the sky, then a slow pan across it: what a camera held on a walk sees.
convert -size 960x240 gradient:'#8fc7ee'-'#dff0fb' \
  -fill '#fff3b0' -draw "circle 780,60 780,28" \
  -fill '#7fb069' -draw "path 'M 0,170 Q 160,110 320,160 T 640,150 T 960,140 L 960,240 L 0,240 Z'" \
  -fill '#4f8a4b' -draw "path 'M 0,205 Q 240,165 480,200 T 960,190 L 960,240 L 0,240 Z'" \
  -fill '#f4ecd8' -draw "polygon 600,160 620,160 616,95 604,95" -fill '#c0392b' -draw "rectangle 603,110 617,122" \
  -fill '#3d6b35' -draw "circle 150,175 150,150" -draw "circle 420,185 420,160" -draw "circle 820,170 820,148" \
  -fill white -draw "ellipse 250,60 50,16 0,360" -draw "ellipse 290,52 36,14 0,360" -draw "ellipse 520,80 44,14 0,360" \
  "$tmp/panorama.png"
ffmpeg -nostdin -y -loglevel error -loop 1 -i "$tmp/panorama.png" \
  -vf "crop=320:240:x='min(640\,t*160)':y=0,format=yuv420p" -t 4 -r 10 -c:v mpeg4 -q:v 6 promenade.mp4
echo "demo-assets: camera demo files written to $out" >&2
