#!/usr/bin/env bash
# Pictures of the story demo (scenario 8, "La lettre du phare"): the lighthouse keeper who tells
# the story, the shore behind her, and the three pages of the comic. Drawn with ImageMagick at
# the size a phone shows them; run from the repository root.
set -euo pipefail
out=demo/files/story
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# The shore at dusk: a sky fading to the sea, the lighthouse on its rock, a lit window.
convert -size 768x1024 gradient:'#f6b26b'-'#3d5a80' \
  \( -size 768x400 gradient:'#2a4d69'-'#142b3d' \) -geometry +0+624 -composite \
  -fill '#1d2f3f' -draw "ellipse 600,700 220,70 180,360" \
  -fill '#f4ecd8' -draw "polygon 560,700 640,700 625,380 575,380" \
  -fill '#c0392b' -draw "rectangle 576,470 624,520" -draw "rectangle 571,600 629,650" \
  -fill '#2b2b2b' -draw "rectangle 565,350 635,385" \
  -fill '#ffe08a' -draw "rectangle 580,320 620,350" \
  -fill 'rgba(255,224,138,0.35)' -draw "polygon 600,335 0,200 0,300" \
  -fill '#2b2b2b' -draw "polygon 560,320 640,320 600,285" \
  -fill 'rgba(255,255,255,0.25)' -draw "line 40,760 220,760" -draw "line 300,820 470,820" -draw "line 90,900 330,900" \
  -quality 82 "$out/background.jpg"

# The keeper: navy coat, grey hair under a cap, a lantern in her hand. Transparent around her.
convert -size 600x760 xc:none \
  -fill '#24344d' -draw "roundrectangle 130,330 470,760 70,70" \
  -fill '#1b263b' -draw "rectangle 285,360 315,760" \
  -fill '#e9c46a' -draw "circle 300,430 300,418" -draw "circle 300,520 300,508" -draw "circle 300,610 300,598" \
  -fill '#f1c8a5' -draw "circle 300,230 300,110" \
  -fill '#c9c9c9' -draw "ellipse 300,150 130,70 180,360" \
  -fill '#1b263b' -draw "roundrectangle 170,80 430,140 30,30" -draw "rectangle 150,130 450,150" \
  -fill '#2b2b2b' -draw "circle 255,225 255,213" -draw "circle 345,225 345,213" \
  -fill '#e07a5f' -draw "ellipse 220,265 22,14 0,360" -draw "ellipse 380,265 22,14 0,360" \
  -stroke '#7a4e3a' -strokewidth 7 -fill none -draw "arc 255,255 345,315 20,160" -stroke none \
  -fill '#6b4f3a' -draw "rectangle 470,520 490,600" \
  -fill '#ffd166' -draw "roundrectangle 440,600 520,700 16,16" \
  -fill 'rgba(255,209,102,0.35)' -draw "circle 480,650 480,585" \
  "$out/character.png"

# A comic page: two panels with a drawn scene each, white gutters, a thin ink border.
page() {
  local file=$1 top=$2 bottom=$3 title=$4
  convert -size 900x1200 xc:'#fdfaf3' \
    \( "$top" -resize 840x560\! \) -geometry +30+30 -composite \
    \( "$bottom" -resize 840x560\! \) -geometry +30+610 -composite \
    -fill none -stroke '#222222' -strokewidth 6 -draw "rectangle 30,30 870,590" -draw "rectangle 30,610 870,1170" \
    -stroke none -fill '#fdfaf3' -draw "roundrectangle 36,36 660,100 12,12" \
    -fill '#222222' -font "$bold" -pointsize 34 -annotate +52+80 "$title" \
    -quality 80 "$file"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Page 1: the storm, and the beam searching the sea.
convert -size 840x560 gradient:'#2c3e50'-'#0b1a26' -fill '#f1f1f1' -stroke '#f1f1f1' -strokewidth 6 \
  -draw "polyline 600,0 560,120 610,130 540,280" -stroke none \
  -fill '#16324f' -draw "path 'M 0,420 Q 105,340 210,420 T 420,420 T 630,420 T 840,420 L 840,560 L 0,560 Z'" \
  -fill '#dbe9f4' -draw "path 'M 0,430 Q 105,370 210,430 L 200,440 Q 105,390 0,445 Z'" "$tmp/p1a.png"
convert -size 840x560 xc:'#0e2233' -fill 'rgba(255,224,138,0.55)' -draw "polygon 700,160 0,40 0,300" \
  -fill '#f4ecd8' -draw "polygon 680,560 760,560 745,200 695,200" -fill '#ffe08a' -draw "rectangle 700,150 740,200" \
  -fill '#2b2b2b' -draw "polygon 690,150 750,150 720,115" \
  -fill '#5b3a29' -draw "polygon 180,360 330,360 300,400 210,400" -fill '#f1f1f1' -draw "polygon 255,250 255,355 320,355" \
  "$tmp/p1b.png"
page "$out/comic-1.jpg" "$tmp/p1a.png" "$tmp/p1b.png" "1. La nuit de la tempête"
# Page 2: the keeper writes a letter by candlelight, and seals it in a bottle.
convert -size 840x560 xc:'#3b2a20' -fill '#ffd166' -draw "circle 640,200 640,150" -fill '#f4ecd8' -draw "rectangle 625,230 655,330" \
  -fill '#8d6e53' -draw "rectangle 60,330 780,380" -fill '#fdfaf3' -draw "polygon 200,320 480,320 500,290 220,290" \
  -stroke '#333333' -strokewidth 3 -draw "line 240,300 460,300" -draw "line 235,310 440,310" -stroke none \
  -fill '#24344d' -draw "ellipse 380,200 70,90 0,360" -fill '#f1c8a5' -draw "circle 380,90 380,45" "$tmp/p2a.png"
convert -size 840x560 gradient:'#f6b26b'-'#3d5a80' -fill '#2a4d69' -draw "rectangle 0,400 840,560" \
  -fill 'rgba(120,200,160,0.85)' -draw "roundrectangle 360,200 480,420 40,40" -fill '#8d6e53' -draw "rectangle 395,160 445,205" \
  -fill '#fdfaf3' -draw "roundrectangle 385,260 455,360 10,10" "$tmp/p2b.png"
page "$out/comic-2.jpg" "$tmp/p2a.png" "$tmp/p2b.png" "2. La lettre scellée"
# Page 3: years later, the bottle on the beach, found by a walker.
convert -size 840x560 gradient:'#a8dadc'-'#f1faee' -fill '#e9c46a' -draw "rectangle 0,380 840,560" \
  -fill '#457b9d' -draw "path 'M 0,360 Q 210,330 420,365 T 840,360 L 840,392 L 0,392 Z'" \
  -fill 'rgba(120,200,160,0.9)' -draw "roundrectangle 300,430 470,480 20,20" -fill '#8d6e53' -draw "rectangle 470,440 505,470" "$tmp/p3a.png"
convert -size 840x560 gradient:'#f1faee'-'#a8dadc' -fill '#e76f51' -draw "roundrectangle 330,180 510,560 60,60" \
  -fill '#f1c8a5' -draw "circle 420,120 420,65" -fill '#fdfaf3' -draw "polygon 500,300 700,260 720,420 520,450" \
  -stroke '#333333' -strokewidth 3 -draw "line 530,320 690,290" -draw "line 535,350 695,320" -draw "line 540,380 700,350" -stroke none \
  "$tmp/p3b.png"
page "$out/comic-3.jpg" "$tmp/p3a.png" "$tmp/p3b.png" "3. Sur la plage, des années plus tard"

# The loot: the keeper's letter, sealed in red.
convert -size 256x256 xc:none -fill '#fdfaf3' -stroke '#8d6e53' -strokewidth 6 -draw "roundrectangle 28,64 228,192 14,14" \
  -fill none -draw "polyline 30,68 128,140 226,68" -stroke none -fill '#c0392b' -draw "circle 128,140 128,116" \
  "$out/letter.png"

ls -l "$out"
