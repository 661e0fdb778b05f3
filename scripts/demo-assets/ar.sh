#!/usr/bin/env bash
# Pictures and films of the AR demo (scenario 11, "L'affiche du musée"): the old poster the
# player looks for (the image target), the short film that comes alive on it, the guide who
# steps out of it, and the film the rehearsal uses as its camera, in which a hand holds the
# poster in front of a wall. Drawn with ImageMagick, filmed with ffmpeg; run from the repository
# root. The same drawing gives the same bytes (fixed seeds, no timestamps in the films).
set -euo pipefail
out=demo/files/ar
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in convert ffmpeg; do
  command -v "$tool" >/dev/null || { echo "demo-assets: $tool is missing (bash scripts/bootstrap)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The poster: a lighthouse in a sunset, framed, with its title and dates. Lines, letters and
# shapes everywhere: the camera recognises a picture by its corners and edges.
convert -size 600x450 gradient:'#f4a261'-'#264653' \
  -fill '#e9c46a' -draw "circle 430,190 430,140" \
  -fill '#1d3557' -draw "path 'M 0,330 Q 150,290 300,330 T 600,330 L 600,450 L 0,450 Z'" \
  -fill '#457b9d' -draw "path 'M 0,360 Q 150,330 300,360 T 600,360 L 600,450 L 0,450 Z'" \
  -fill '#f1faee' -draw "polygon 150,330 200,330 190,140 160,140" \
  -fill '#e63946' -draw "rectangle 162,180 188,205" -draw "rectangle 158,260 193,285" \
  -fill '#2b2d42' -draw "rectangle 152,125 198,142" -draw "polygon 150,125 200,125 175,100" \
  -fill 'rgba(255,230,140,0.55)' -draw "polygon 175,115 0,60 0,160" -draw "polygon 175,115 360,80 360,140" \
  -fill '#2b2d42' -draw "polygon 300,250 330,235 360,250 345,262 315,262" \
  -stroke '#f1faee' -strokewidth 3 -draw "line 40,400 120,400" -draw "line 380,420 520,420" -draw "line 240,395 300,395" -stroke none \
  -fill '#f1faee' -font "$bold" -pointsize 46 -annotate +250+70 "LE PHARE" \
  -font "$font" -pointsize 22 -annotate +252+100 "Musée de la côte · 1887" \
  -fill '#fefae0' -pointsize 18 -annotate +30+436 "Exposition permanente — entrée libre" \
  -bordercolor '#3d2b1f' -border 14 -bordercolor '#c9a66b' -border 6 \
  -quality 88 "$out/target.jpg"

# The film on the poster: the lighthouse at night, its beam turning, the stars coming out, four
# seconds. The still is drawn once; ffmpeg sweeps the beam and fades the words in.
convert -size 320x240 gradient:'#0b1d33'-'#1d3557' \
  -fill '#f1faee' -draw "point 40,30" -draw "point 90,60" -draw "point 250,25" -draw "point 290,70" -draw "point 200,45" \
  -draw "circle 60,90 61,90" -draw "circle 270,110 271,110" \
  -fill '#0b132b' -draw "path 'M 0,180 Q 80,160 160,180 T 320,180 L 320,240 L 0,240 Z'" \
  -fill '#f1faee' -draw "polygon 70,180 96,180 91,80 75,80" \
  -fill '#ffd166' -draw "rectangle 76,66 90,80" -fill '#2b2d42' -draw "polygon 72,66 94,66 83,52" \
  "$tmp/night.png"
convert -size 320x240 xc:none -fill 'rgba(255,214,102,0.5)' -draw "polygon 160,120 320,90 320,150" "$tmp/beam.png"
ffmpeg -nostdin -loglevel error -y -loop 1 -framerate 25 -i "$tmp/night.png" -loop 1 -framerate 25 -i "$tmp/beam.png" \
  -filter_complex "[1]rotate=a='2*PI*t/4':c=none:ow=320:oh=240[b];[0][b]overlay=x=-77:y=-47,format=yuv420p,drawtext=fontfile=$bold:text='Bonne nuit, marins':fontcolor=white:fontsize=22:x=(w-tw)/2:y=200:alpha='min(1,max(0,t-1.5))'" \
  -t 4 -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -fflags +bitexact -flags +bitexact -map_metadata -1 \
  "$out/clip.mp4"

# The guide who steps out of the poster: a museum guide in a blue jacket, lantern in hand.
convert -size 420x760 xc:none \
  -fill '#1d3557' -draw "roundrectangle 100,330 320,760 60,60" \
  -fill '#f1faee' -draw "polygon 180,330 240,330 210,420" \
  -fill '#e63946' -draw "polygon 200,340 220,340 215,410 205,410" \
  -fill '#e9c46a' -draw "circle 210,470 210,461" -draw "circle 210,540 210,531" \
  -fill '#f1c8a5' -draw "circle 210,230 210,120" \
  -fill '#6b4f3a' -draw "ellipse 210,140 115,55 180,360" \
  -fill '#2b2b2b' -draw "circle 170,225 170,214" -draw "circle 250,225 250,214" \
  -fill '#e07a5f' -draw "ellipse 145,265 18,11 0,360" -draw "ellipse 275,265 18,11 0,360" \
  -stroke '#7a4e3a' -strokewidth 7 -fill none -draw "arc 170,250 250,305 20,160" -stroke none \
  -fill '#6b4f3a' -draw "rectangle 320,500 336,580" \
  -fill '#ffd166' -draw "roundrectangle 300,580 360,670 14,14" \
  -fill 'rgba(255,209,102,0.35)' -draw "circle 330,625 330,570" \
  -strip -define png:exclude-chunks=date,time,tIME "PNG32:$out/guide.png"

# The reward: an entrance ticket of the museum, torn at one end.
convert -size 256x256 xc:none \
  -fill '#f4e3c1' -draw "roundrectangle 20,70 236,186 14,14" \
  -fill '#c0392b' -draw "rectangle 20,70 70,186" \
  -fill none -stroke '#8d6e53' -strokewidth 3 -draw "line 70,76 70,180" -stroke none \
  -fill '#f4e3c1' -draw "circle 45,128 45,112" \
  -fill '#3d2b1f' -font "$bold" -pointsize 26 -annotate +84+118 "MUSÉE" \
  -font "$font" -pointsize 18 -annotate +84+146 "Le phare · 1887" \
  -fill none -stroke '#3d2b1f' -strokewidth 2 -draw "line 84,160 220,160" -stroke none \
  -strip -define png:exclude-chunks=date,time,tIME "PNG32:$out/ticket.png"

# The rehearsal's camera: a plastered wall filmed upright (a phone held in portrait) by a slightly
# unsteady hand, the poster held in front of it, drifting, turning and tilting a little, eight
# seconds at 15 pictures a second.
convert -size 480x640 xc:'#d8cfc0' -seed 7 -attenuate 0.35 +noise Gaussian -blur 0x1.2 \
  -fill '#b9ad99' -draw "rectangle 0,540 480,640" -fill '#8c7f6b' -draw "rectangle 0,536 480,542" \
  "$tmp/wall.png"
# Each picture of the film: the poster's corners moved along slow curves, its far side a little
# shorter (held at an angle), the poster laid on the wall in that perspective.
convert "$out/target.jpg" -resize 300x -alpha set "$tmp/poster.png"
read -r pw ph < <(identify -format '%w %h\n' "$tmp/poster.png")
mkdir -p "$tmp/frames"
for i in $(seq 0 119); do
  corners=$(awk -v i="$i" -v w="$pw" -v h="$ph" 'BEGIN {
    pi = 3.14159265; t = i / 15
    cx = 240 + 40 * sin(2 * pi * t / 8); cy = 300 + 30 * sin(2 * pi * t / 4)
    a = 0.1 * sin(2 * pi * t / 8); s = 1 + 0.08 * sin(2 * pi * t / 6); tilt = 0.08 * sin(2 * pi * t / 5)
    split("-1 -1 1 -1 1 1 -1 1", u, " ")
    out = ""
    for (k = 0; k < 4; k++) {
      x = u[2 * k + 1] * w / 2 * s; y = u[2 * k + 2] * h / 2 * s
      x = x * (1 + tilt * u[2 * k + 2])
      sx = (u[2 * k + 1] + 1) / 2 * w; sy = (u[2 * k + 2] + 1) / 2 * h
      dx = cx + x * cos(a) - y * sin(a); dy = cy + x * sin(a) + y * cos(a)
      out = out sprintf("%.1f,%.1f %.1f,%.1f ", sx, sy, dx, dy)
    }
    print out }')
  convert "$tmp/wall.png" \( "$tmp/poster.png" -virtual-pixel transparent +distort Perspective "$corners" \) \
    -background none -layers merge +repage -crop 480x640+0+0 +repage "$tmp/frames/$(printf '%03d' "$i").png"
done
ffmpeg -nostdin -loglevel error -y -framerate 15 -i "$tmp/frames/%03d.png" \
  -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -fflags +bitexact -flags +bitexact -map_metadata -1 \
  "$out/camera.mp4"

echo "demo-assets: AR pictures and films written to $out" >&2
