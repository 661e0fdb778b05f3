#!/usr/bin/env bash
# Draws the pictures of the "pictures" demo scenario (memory, image quiz, seven mistakes, ...)
# into demo/files/pictures/. Run from anywhere; the output is committed, so the demo needs
# nothing of this at run time. Needs ImageMagick's convert.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/demo/files/pictures"
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
# No time stamps in the files, so that drawing again changes nothing that did not change.
convert() {
    local args=("$@") target="${!#}"
    unset 'args[${#args[@]}-1]'
    command convert "${args[@]}" -define png:exclude-chunk=date,time "$target"
}

# ---- memory: travel stamps of the photographer's notebook, and the back of the cards
stamp() {  # name glyph colour
    convert -size 280x320 xc:none \
        -fill '#f6efdc' -stroke '#c9b68a' -strokewidth 4 -draw 'roundrectangle 4,4 275,315 26,26' \
        -fill "$3" -stroke none -draw 'circle 140,150 140,42' \
        -fill none -stroke '#f6efdc' -strokewidth 5 -draw 'circle 140,150 140,58' \
        -fill white -stroke none -font "$font" -pointsize 130 -gravity center -annotate +0-12 "$2" \
        -fill "$3" -font "$bold" -pointsize 30 -gravity south -annotate +0+22 "$4" \
        "$out/memory-$1.png"
}
stamp soleil    '☀' '#e0892b' 'SOLEIL'
stamp ombrelle  '☂' '#c2465a' 'OMBRELLE'
stamp etoile    '★' '#3a6fb8' 'ÉTOILE'
stamp cafe      '☕' '#7a5232' 'CAFÉ'
stamp trefle    '☘' '#3f9a55' 'TRÈFLE'
stamp cavalier  '♞' '#5b4a9e' 'CAVALIER'
stamp musique   '♫' '#1f8a8f' 'MUSIQUE'
stamp ancre     '⚓' '#24406e' 'ANCRE'
convert -size 300x340 xc:none \
    -fill '#1d4f5c' -draw 'roundrectangle 2,2 297,337 28,28' \
    -fill none -stroke '#e2bc60' -strokewidth 5 -draw 'roundrectangle 18,18 281,321 18,18' \
    -stroke '#e2bc60' -strokewidth 2 -draw 'roundrectangle 30,30 269,309 12,12' \
    -fill '#e2bc60' -stroke none -draw 'polygon 150,95 205,170 150,245 95,170' \
    -fill '#1d4f5c' -draw 'polygon 150,125 183,170 150,215 117,170' \
    -fill '#e2bc60' -draw 'circle 150,170 150,158' \
    "$out/memory-back.png"

# ---- image quiz: four photographs of the coast, and four of one day
photo() {  # name sky-top sky-bottom ground draw-args...
    local name=$1 top=$2 bottom=$3 ground=$4; shift 4
    convert -size 600x600 gradient:"$top"-"$bottom" \
        -fill "$ground" -draw 'rectangle 0,420 600,600' "$@" \
        -bordercolor '#fbf7ee' -border 14 -resize 600x600\! "$out/$name.png"
}
photo quiz-phare '#7fb6e8' '#d9ecf7' '#2f6c9a' \
    -fill '#6b6258' -draw 'polygon 180,600 220,470 380,460 430,600' \
    -fill white -draw 'polygon 262,470 278,170 322,170 338,470' \
    -fill '#c8392f' -draw 'polygon 266,400 270,330 330,330 334,400' -draw 'polygon 273,260 276,200 324,200 327,260' \
    -fill '#2b2b2b' -draw 'rectangle 268,140 332,172' -fill '#ffd54a' -draw 'rectangle 280,146 320,168' \
    -fill '#2b2b2b' -draw 'polygon 262,140 300,104 338,140' \
    -stroke '#ffe89a' -strokewidth 6 -draw 'line 330,156 520,110' -draw 'line 330,158 520,200' -stroke none
photo quiz-moulin '#8cc4ee' '#e5f2fb' '#5f9a3f' \
    -fill '#d9cbb0' -draw 'polygon 250,470 272,230 328,230 350,470' \
    -fill '#8a4b32' -draw 'polygon 262,232 300,170 338,232' -fill '#5a3a28' -draw 'rectangle 288,410 312,470' \
    -fill '#f4efe4' -stroke '#6b5440' -strokewidth 3 \
    -draw 'polygon 300,215 316,205 400,100 384,90' -draw 'polygon 300,215 310,231 415,315 425,300' \
    -draw 'polygon 300,215 284,225 200,330 216,340' -draw 'polygon 300,215 290,199 185,115 175,130' -stroke none \
    -fill '#6b5440' -draw 'circle 300,215 300,203'
photo quiz-clocher '#98c8ec' '#eef6fb' '#7aa35a' \
    -fill '#b96b4b' -draw 'polygon 60,470 60,380 140,330 220,380 220,470' -draw 'polygon 380,470 380,390 450,350 540,390 540,470' \
    -fill '#e8dcc6' -draw 'rectangle 250,250 350,470' -fill '#4b5a6e' -draw 'polygon 240,252 300,90 360,252' \
    -fill '#d8b34a' -draw 'circle 300,300 300,280' -fill '#5a3a28' -draw 'roundrectangle 282,400 318,470 18,18'
photo quiz-voilier '#6faee6' '#d3e9f7' '#2a78b0' \
    -fill '#8b5a3a' -draw 'polygon 170,430 430,430 390,480 210,480' -fill '#6b4a32' -draw 'rectangle 296,160 304,432' \
    -fill white -draw 'polygon 308,170 308,410 440,410' -fill '#f2e6c8' -draw 'polygon 292,190 292,410 190,410' \
    -fill '#c8392f' -draw 'polygon 304,150 304,170 340,160'
photo quiz-nuit '#0b1330' '#26335e' '#1a1a22' \
    -fill '#f2eed0' -draw 'circle 460,120 460,70' -fill '#26335e' -draw 'circle 480,104 480,66' \
    -fill '#2b2f3c' -draw 'rectangle 60,300 170,420' -draw 'rectangle 200,250 300,420' -draw 'rectangle 330,320 460,420' \
    -fill '#ffd76a' -draw 'rectangle 80,320 100,340' -draw 'rectangle 130,360 150,380' -draw 'rectangle 220,270 240,290' \
    -draw 'rectangle 260,330 280,350' -draw 'rectangle 350,340 370,360' -draw 'rectangle 410,380 430,400' \
    -fill white -draw 'point 80,80' -draw 'point 200,60' -draw 'point 320,140' -draw 'point 540,260' -draw 'circle 140,160 140,158'
photo quiz-midi '#3d8fe0' '#bfe0fb' '#e8d39a' \
    -fill '#ffe36b' -draw 'circle 300,110 300,50' -fill '#2f86c8' -draw 'rectangle 0,380 600,440' \
    -fill '#d24b3a' -draw 'polygon 150,470 230,390 310,470' -fill '#6b4a32' -draw 'rectangle 226,390 234,520'
photo quiz-couchant '#f08a3c' '#ffd9a0' '#3a3050' \
    -fill '#ffce5a' -draw 'circle 300,420 300,340' -fill '#3a3050' -draw 'rectangle 0,420 600,600' \
    -fill '#553d5e' -draw 'polygon 0,420 120,330 240,420' -draw 'polygon 360,420 480,340 600,420'
photo quiz-brume '#c9cfd4' '#e9ecee' '#a9b3a6' \
    -fill '#b8c0bb' -draw 'polygon 60,420 60,300 130,250 200,300 200,420' -fill '#d5dad7' -draw 'rectangle 0,330 600,360' \
    -fill '#9aa59c' -draw 'circle 430,330 430,250' -fill '#8a8f86' -draw 'rectangle 424,330 436,430'

# ---- seven mistakes: the village square twice, the second with seven changes
square() {  # output sun-colour window door cloud chimney flower bird
    local extra=()
    [ "$5" = yes ] && extra+=(-fill white -draw 'ellipse 170,90 70,28 0,360' -draw 'ellipse 220,76 50,26 0,360')
    local chimney=() window=() bird=()
    [ "$6" = yes ] && chimney=(-fill '#8a4030' -draw 'rectangle 420,150 450,215')
    [ "$3" = yes ] && window=(-fill '#5d9bd0' -draw 'rectangle 395,280 445,325')
    [ "$8" = yes ] && bird=(-stroke '#333333' -strokewidth 4 -fill none -draw 'polyline 600,200 615,190 630,200' -draw 'polyline 630,200 645,190 660,200')
    convert -size 700x560 gradient:'#86c1ec'-'#e4f2fb' \
        -fill "$2" -draw 'circle 590,90 590,45' "${extra[@]}" \
        -fill '#7fb85a' -draw 'rectangle 0,430 700,560' -fill '#c9b79a' -draw 'polygon 200,560 290,430 420,430 520,560' \
        "${chimney[@]}" -fill '#e9d3a8' -draw 'rectangle 250,250 470,430' -fill '#b5503c' -draw 'polygon 230,252 360,150 490,252' \
        -fill "$4" -draw 'rectangle 335,345 385,430' -fill '#5d9bd0' -draw 'rectangle 275,280 325,325' "${window[@]}" \
        -fill '#7a5232' -draw 'rectangle 95,300 115,440' -fill '#3f8a44' -draw 'circle 105,270 105,200' \
        -fill '#d8413a' -draw 'circle 80,260 80,248' -draw 'circle 130,240 130,228' -draw 'circle 112,295 112,283' \
        -fill '#2f6b2f' -draw 'rectangle 567,455 573,500' -draw 'rectangle 597,470 603,510' -draw 'rectangle 537,475 543,515' \
        -fill "$7" -draw 'circle 570,455 570,440' -draw 'circle 600,470 600,455' -draw 'circle 540,475 540,460' \
        "${bird[@]}" "$1"
}
square /tmp/square-a.png '#ffd84a' yes '#b8432f' yes yes '#e4508a' yes
square /tmp/square-b.png '#ff8a2a' no  '#3b6fb8' no  no  '#f2c230' yes
# the sixth change: one apple less on the tree
convert /tmp/square-b.png -fill '#3f8a44' -draw 'circle 130,240 130,227' /tmp/square-b.png
sep() { convert -size "$1" xc:'#2c2834' "$2"; }
sep 700x12 /tmp/sep-h.png; sep 12x560 /tmp/sep-v.png
convert /tmp/square-a.png /tmp/sep-h.png /tmp/square-b.png -append "$out/mistakes-upright.png"
convert /tmp/square-a.png /tmp/sep-v.png /tmp/square-b.png +append "$out/mistakes-sideways.png"
rm -f /tmp/square-a.png /tmp/square-b.png /tmp/sep-h.png /tmp/sep-v.png

# ---- sliding puzzle: the stained-glass window of the studio (a 3 x 3 puzzle)
glass=()
colours=('#2f5fa8' '#3a78c2' '#25498a' '#4b8fd6' '#6a4fa0' '#2a6f9e')
for ((y = 0; y < 11; y++)); do
    for ((x = 0; x < 11; x++)); do
        cx=$((x * 110 + (y % 2) * 55)); cy=$((y * 70))
        glass+=(-fill "${colours[$(((x * 7 + y * 3) % 6))]}" -draw "polygon $cx,$((cy - 70)) $((cx + 55)),$cy $cx,$((cy + 70)) $((cx - 55)),$cy")
    done
done
convert -size 1140x1140 xc:'#1d2b4a' -stroke '#1b1b1f' -strokewidth 9 "${glass[@]}" \
    -fill '#f2c230' -draw 'circle 270,260 270,110' -fill '#f7dc6a' -draw 'circle 270,260 270,180' \
    -fill '#e0892b' -draw 'polygon 270,60 300,110 240,110' -draw 'polygon 470,260 420,290 420,230' -draw 'polygon 70,260 120,230 120,290' \
    -draw 'polygon 270,460 240,410 300,410' \
    -fill '#1f7f8f' -draw 'polygon 0,820 190,760 380,820 570,760 760,820 950,760 1140,820 1140,1140 0,1140' \
    -fill '#2aa0a8' -draw 'polygon 0,940 190,880 380,940 570,880 760,940 950,880 1140,940 1140,1140 0,1140' \
    -fill '#c8392f' -draw 'polygon 560,790 980,790 900,880 640,880' -fill '#8a4b32' -draw 'rectangle 750,360 770,790' \
    -fill '#f6efdc' -draw 'polygon 780,380 780,760 1000,760' -fill '#e9d7a8' -draw 'polygon 740,420 740,760 560,760' \
    -fill '#3f9a55' -draw 'polygon 0,1140 0,1000 260,1060 480,1140' \
    -fill none -stroke '#1b1b1f' -strokewidth 22 -draw 'rectangle 11,11 1129,1129' \
    -resize 900x900 -colors 64 PNG8:"$out/sliding-vitrail.png"

# ---- jigsaw: a photograph of the harbour, and one of the cliffs
convert -size 900x900 gradient:'#6aa8e0'-'#d8ecf8' \
    -fill '#ffe27a' -draw 'circle 720,150 720,90' -fill white -draw 'ellipse 210,130 90,30 0,360' -draw 'ellipse 280,110 60,28 0,360' \
    -fill '#2d6fa3' -draw 'rectangle 0,560 900,900' -fill '#3b82b8' -draw 'rectangle 0,640 900,660' -draw 'rectangle 0,740 900,755' \
    -fill '#c9643f' -draw 'rectangle 40,400 190,560' -fill '#e2b04a' -draw 'rectangle 190,430 320,560' -fill '#7aa0c8' -draw 'rectangle 320,380 440,560' \
    -fill '#8a3a2a' -draw 'polygon 30,400 115,330 200,400' -draw 'polygon 180,430 255,370 330,430' -draw 'polygon 310,380 380,320 450,380' \
    -fill '#f6efdc' -draw 'rectangle 70,450 100,490' -draw 'rectangle 130,450 160,490' -draw 'rectangle 230,470 260,510' -draw 'rectangle 360,420 400,460' \
    -fill white -draw 'polygon 640,560 650,280 690,280 700,560' -fill '#c8392f' -draw 'rectangle 646,360 694,400' -draw 'rectangle 652,460 690,500' \
    -fill '#2b2b2b' -draw 'rectangle 642,250 698,282' -fill '#ffd54a' -draw 'rectangle 652,256 688,278' \
    -fill '#6b6258' -draw 'polygon 560,560 600,520 760,515 800,560' \
    -fill '#c8392f' -draw 'polygon 150,700 420,700 380,760 190,760' -fill '#6b4a32' -draw 'rectangle 280,520 288,700' \
    -fill '#f6efdc' -draw 'polygon 292,530 292,690 400,690' \
    -fill '#3a6fb8' -draw 'polygon 520,820 760,820 730,860 550,860' -fill '#f2c230' -draw 'rectangle 600,790 660,820' \
    "$out/jigsaw-port.png"
convert -size 1200x900 gradient:'#f2b46a'-'#9fd0f0' \
    -fill '#fff2b0' -draw 'circle 900,520 900,450' \
    -fill '#2a6f9e' -draw 'rectangle 0,560 1200,900' -fill '#3b86ba' -draw 'rectangle 0,620 1200,632' -draw 'rectangle 0,720 1200,736' \
    -fill '#e8e0cc' -draw 'polygon 0,900 0,260 120,240 260,300 330,420 380,560 420,900' \
    -fill '#6f9a4a' -draw 'polygon 0,260 120,240 260,300 280,330 130,290 0,300' \
    -fill '#d5cbb2' -draw 'polygon 1200,900 1200,380 1080,360 980,420 940,560 900,900' \
    -fill '#6f9a4a' -draw 'polygon 1200,380 1080,360 980,420 1000,440 1090,390 1200,410' \
    -fill '#b9ae96' -draw 'polygon 560,600 600,480 640,470 680,600' \
    -stroke '#333' -strokewidth 5 -fill none -draw 'polyline 520,200 545,182 570,200' -draw 'polyline 570,200 595,182 620,200' \
    -draw 'polyline 700,280 718,266 736,280' -draw 'polyline 736,280 754,266 772,280' -stroke none \
    -fill '#f6efdc' -draw 'polygon 700,700 700,600 780,700' -fill '#8a4b32' -draw 'polygon 660,705 800,705 780,730 680,730' \
    "$out/jigsaw-falaises.png"

# ---- scan image: the attic, searched with the glass, and the little things hidden in it
attic() {  # output width height
    local w=$2 h=$3 planks=()
    for ((x = 0; x < w; x += 90)); do planks+=(-draw "line $x,0 $x,$h"); done
    convert -size "${w}x${h}" gradient:'#8a6a4a'-'#4e3a2a' -stroke '#3a2a1e' -strokewidth 4 "${planks[@]}" -stroke none \
        -fill '#b08a5a' -draw "rectangle $((w / 10)),$((h * 6 / 10)) $((w * 3 / 10)),$((h * 9 / 10))" \
        -fill '#9a7448' -draw "rectangle $((w * 6 / 10)),$((h * 5 / 10)) $((w * 85 / 100)),$((h * 85 / 100))" \
        -fill '#c8a070' -draw "rectangle $((w * 35 / 100)),$((h * 7 / 10)) $((w * 55 / 100)),$((h * 92 / 100))" \
        -fill '#f4d88a' -draw "circle $((w * 8 / 10)),$((h * 15 / 100)) $((w * 8 / 10)),$((h * 8 / 100))" \
        -fill '#3a2a1e' -draw "rectangle 0,$((h * 95 / 100)) $w,$h" "$1"
}
attic "$out/scan-grenier.png" 1000 1100
attic "$out/scan-grenier-large.png" 1400 820
trinket() {  # name glyph colour
    convert -size 90x90 xc:none -fill "$3" -stroke '#2a1e14' -strokewidth 2 -font "$font" -pointsize 72 -gravity center -annotate 0 "$2" "$out/scan-$1.png"
}
trinket couronne '♛' '#f2c230'
trinket lettre   '✉' '#f6efdc'
trinket telephone '☎' '#c8392f'
trinket trefle   '♣' '#3f9a55'
trinket ombrelle '☂' '#3a6fb8'
