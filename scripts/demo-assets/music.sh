#!/usr/bin/env bash
# Pictures and sounds of the music demo scenario (scenario 7): bells, crystal glasses, a score
# for the piano, moles in a garden, a balloon race gauge and leaves to blow away. Written into
# demo/files/music/. Needs ImageMagick (convert) and sox.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=demo/files/music
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ---- sounds: plucked and struck tones, short and quiet enough to play together
note() {  # name frequency-name seconds kind
    local name=$1 pitch=$2 len=$3 kind=$4
    case $kind in
        bell)  sox -q -n -r 22050 -c 1 "$tmp/$name.wav" synth "$len" pluck "$pitch" synth "$len" sine fmod "$pitch" \
                   fade q 0.005 "$len" 0.6 gain -n -6 ;;
        glass) sox -q -n -r 22050 -c 1 "$tmp/$name.wav" synth "$len" sine "$pitch" synth "$len" sine amod 5 \
                   fade q 0.01 "$len" 0.8 gain -n -8 ;;
        string) sox -q -n -r 22050 -c 1 "$tmp/$name.wav" synth "$len" pluck "$pitch" fade q 0.004 "$len" 0.5 gain -n -6 ;;
    esac
    sox -q "$tmp/$name.wav" -C 0 "$out/$name.ogg"
}
note bell-do C5 1.6 bell
note bell-mi E5 1.6 bell
note bell-sol G5 1.6 bell
note bell-la A5 1.6 bell
note glass-re D5 1.8 glass
note glass-fa F5 1.8 glass
note glass-la A5 1.8 glass
note glass-do C6 1.8 glass
note piano-c4 C4 2.4 string
note piano-e4 E4 2.4 string
# The final flourish: the bells' arpeggio.
sox -q -n -r 22050 -c 1 "$tmp/final.wav" synth 2.2 pluck C5 pluck E5 pluck G5 pluck C6 delay 0 0.15 0.3 0.45 remix - \
    fade q 0.005 2.2 1 gain -n -6
sox -q "$tmp/final.wav" -C 0 "$out/final-carillon.ogg"

# ---- the bell tower (portrait music game)
convert -size 1420x1420 gradient:'#3d5a80-#98c1d9' \
    -fill '#6b4f3a' -draw 'rectangle 120,1180 1300,1420' \
    -fill '#8d6e57' -draw 'rectangle 160,180 1260,230' -draw 'rectangle 160,720 1260,770' \
    -fill '#5a4030' -draw 'rectangle 200,230 240,1180' -draw 'rectangle 1180,230 1220,1180' \
    -fill '#e0fbfc' -draw 'circle 1180,140 1230,140' \
    -quality 82 "$out/tower.jpg"
bell() {  # name colour
    convert -size 260x300 xc:none -fill '#4a3520' -draw 'rectangle 120,0 140,40' \
        -fill "$2" -stroke '#5c4012' -strokewidth 6 \
        -draw 'path "M 130,30 C 60,30 50,120 45,200 L 20,250 L 240,250 L 215,200 C 210,120 200,30 130,30 Z"' \
        -fill '#5c4012' -stroke none -draw 'circle 130,270 130,250' \
        -fill 'rgba(255,255,255,0.35)' -draw 'ellipse 95,120 14,60 0 360' \
        "$out/$1.png"
}
bell bell-do.png '#e9b949'
bell bell-mi.png '#d9a441'
bell bell-sol.png '#c98f3a'
bell bell-la.png '#b87d34'
for f in bell-do bell-mi bell-sol bell-la; do mv "$out/$f.png.png" "$out/$f.png"; done

# ---- crystal glasses on a table (landscape music game)
convert -size 1840x1080 gradient:'#2b2d42-#5c677d' \
    -fill '#7f5539' -draw 'rectangle 0,760 1840,1080' -fill '#9c6644' -draw 'rectangle 0,740 1840,780' \
    -fill 'rgba(255,240,200,0.25)' -draw 'circle 300,200 300,120' -draw 'circle 1500,180 1500,110' \
    -quality 82 "$out/table.jpg"
glass() {  # name water-height
    convert -size 220x360 xc:none \
        -fill 'rgba(255,255,255,0.12)' -draw 'polygon 30,20 190,20 160,300 60,300' \
        -fill "rgba(120,190,255,0.6)" -draw "polygon $((30 + (120 + $2) * 30 / 280)),$((120 + $2)) $((190 - (120 + $2) * 30 / 280)),$((120 + $2)) 160,300 60,300" \
        -fill none -stroke 'rgba(235,245,255,0.95)' -strokewidth 7 -draw 'line 30,20 60,300' -draw 'line 60,300 160,300' -draw 'line 160,300 190,20' \
        -draw 'line 110,300 110,345' -draw 'line 60,348 160,348' \
        -stroke 'rgba(255,255,255,0.6)' -strokewidth 5 -draw 'line 55,50 75,260' \
        "$out/$1.png"
}
glass glass-re 0
glass glass-fa 40
glass glass-la 80
glass glass-do 120

# ---- the piano's score: a stave with the melody's notes and their names
convert -size 1400x420 xc:'#fbf6e9' -stroke '#3a3a3a' -strokewidth 3 \
    -draw 'line 60,100 1340,100' -draw 'line 60,140 1340,140' -draw 'line 60,180 1340,180' \
    -draw 'line 60,220 1340,220' -draw 'line 60,260 1340,260' \
    -font DejaVu-Serif -pointsize 150 -stroke none -fill '#3a3a3a' -draw "text 70,270 '𝄞'" \
    "$tmp/stave.png"
# Frère Jacques: Do Ré Mi Do, Do Ré Mi Do (C4 D4 E4 C4 C4 D4 E4 C4).
score=("$tmp/stave.png")
ys=(300 280 260 300 300 280 260 300)
names=(Do Ré Mi Do Do Ré Mi Do)
draw=()
for i in "${!ys[@]}"; do
    x=$((260 + i * 135)); y=${ys[$i]}
    draw+=(-fill '#222222' -draw "ellipse $x,$y 26,19 -20 340")
    draw+=(-stroke '#222222' -strokewidth 5 -draw "line $((x + 24)),$y $((x + 24)),$((y - 130))" -stroke none)
    [ "$y" -ge 300 ] && draw+=(-stroke '#222222' -strokewidth 3 -draw "line $((x - 40)),300 $((x + 40)),300" -stroke none)
    draw+=(-font DejaVu-Sans-Bold -pointsize 40 -fill '#8c2f39' -draw "text $((x - 30)),390 '${names[$i]}'")
done
convert "${score[0]}" "${draw[@]}" "$out/score.png"
convert -background none -font DejaVu-Serif-Bold -pointsize 64 -fill '#8c2f39' label:'Frère Jacques' "$out/score-title.png"
# The glasses' tune on a card: Ré Fa La Do La Fa.
convert -size 900x200 xc:'#f4ead5' -stroke '#b08d57' -strokewidth 6 -fill none -draw 'roundrectangle 8,8 891,191 24,24' \
    -stroke none -font DejaVu-Sans-Bold -pointsize 64 -fill '#4a3b2a' -gravity center -annotate +0+0 'Ré · Fa · La · Do · La · Fa' \
    "$out/glasses-tune.png"

# ---- the kitchen garden (portrait whack-a-mole): moles to chase, a hedgehog to spare
convert -size 768x934 gradient:'#8ecae6-#cde7b0' -fill '#6a994e' -draw 'rectangle 0,300 768,934' \
    -fill '#7a5230' -draw 'rectangle 0,520 768,560' -draw 'rectangle 0,760 768,800' \
    -fill '#a7c957' -draw 'ellipse 120,330 90,30 0 360' -draw 'ellipse 620,320 110,36 0 360' \
    -fill '#f2e8cf' -draw 'circle 660,90 660,40' -quality 80 "$out/garden.jpg"
convert -size 300x190 xc:none -fill '#386641' -draw 'ellipse 150,120 145,70 0 360' \
    -fill '#6a994e' -draw 'ellipse 90,95 70,55 0 360' -draw 'ellipse 210,95 70,55 0 360' -draw 'ellipse 150,70 70,55 0 360' \
    -fill '#a7c957' -draw 'ellipse 150,75 30,22 0 360' "$out/cabbage.png"
convert -size 220x240 xc:none -fill '#5e4b3c' -draw 'ellipse 110,140 90,100 0 360' \
    -fill '#d4b08c' -draw 'ellipse 110,165 55,55 0 360' \
    -fill '#1b1b1b' -draw 'circle 80,110 80,98' -draw 'circle 140,110 140,98' \
    -fill '#ffffff' -draw 'circle 84,106 84,102' -draw 'circle 144,106 144,102' \
    -fill '#f28482' -draw 'ellipse 110,145 18,12 0 360' \
    -fill '#f5f5f5' -draw 'rectangle 100,165 108,180' -draw 'rectangle 112,165 120,180' \
    -fill '#d4b08c' -draw 'ellipse 30,200 30,18 0 360' -draw 'ellipse 190,200 30,18 0 360' "$out/mole.png"
convert -size 240x220 xc:none -fill '#6b4f3a' -stroke '#3e2c20' -strokewidth 4 \
    -draw 'path "M 20,180 L 40,60 L 70,110 L 90,30 L 120,100 L 150,25 L 170,100 L 200,55 L 220,180 Z"' \
    -stroke none -fill '#e9c46a' -draw 'ellipse 120,160 80,50 0 360' \
    -fill '#1b1b1b' -draw 'circle 95,150 95,140' -draw 'circle 145,150 145,140' -draw 'circle 120,185 120,176' \
    "$out/hedgehog.png"

# ---- the attic (landscape whack-a-mole): mice behind flour sacks, the miller's cat to leave alone
convert -size 1024x678 gradient:'#5c4033-#2e1f18' -fill '#7f5539' -draw 'rectangle 0,520 1024,678' \
    -stroke '#3b2a20' -strokewidth 10 -draw 'line 0,120 512,0' -draw 'line 1024,120 512,0' \
    -stroke none -fill 'rgba(255,230,170,0.25)' -draw 'polygon 470,60 554,60 640,520 380,520' -quality 80 "$out/attic.jpg"
convert -size 280x300 xc:none -fill '#e9dcc3' -stroke '#b59f7b' -strokewidth 6 \
    -draw 'path "M 60,40 C 20,120 20,250 50,290 L 230,290 C 260,250 260,120 220,40 Z"' \
    -stroke '#b59f7b' -draw 'line 60,40 220,40' -stroke none -fill '#b59f7b' -font DejaVu-Sans-Bold -pointsize 46 \
    -draw "text 52,190 'FARINE'" "$out/sack.png"
convert -size 200x200 xc:none -fill '#9e9e9e' -draw 'ellipse 100,120 70,60 0 360' \
    -draw 'circle 45,60 45,25' -draw 'circle 155,60 155,25' -fill '#f4acb7' -draw 'circle 45,60 45,40' -draw 'circle 155,60 155,40' \
    -fill '#1b1b1b' -draw 'circle 75,110 75,100' -draw 'circle 125,110 125,100' -fill '#f4acb7' -draw 'circle 100,140 100,130' \
    -stroke '#5a5a5a' -strokewidth 3 -draw 'line 40,140 85,140' -draw 'line 115,140 160,140' "$out/mouse.png"
convert -size 240x240 xc:none -fill '#f4a261' -draw 'ellipse 120,140 95,85 0 360' \
    -draw 'polygon 35,90 55,10 100,70' -draw 'polygon 205,90 185,10 140,70' \
    -fill '#2a9d8f' -draw 'ellipse 85,125 16,20 0 360' -draw 'ellipse 155,125 16,20 0 360' \
    -fill '#1b1b1b' -draw 'ellipse 85,125 5,16 0 360' -draw 'ellipse 155,125 5,16 0 360' \
    -fill '#e76f51' -draw 'polygon 110,160 130,160 120,172' \
    -stroke '#6d3b1f' -strokewidth 3 -draw 'line 40,165 100,170' -draw 'line 140,170 200,165' "$out/cat.png"

# ---- the orchard (drag-and-drop rush): apples into the basket the miller's donkey carries about
convert -size 620x650 gradient:'#a8dadc-#f1faee' -fill '#81b29a' -draw 'rectangle 0,420 620,650' \
    -fill '#6a994e' -draw 'circle 90,250 90,150' -draw 'circle 520,230 520,140' -draw 'circle 300,200 300,120' \
    -fill '#7f5539' -draw 'rectangle 80,330 100,430' -draw 'rectangle 510,310 530,430' -draw 'rectangle 290,280 310,430' \
    -fill '#e63946' -draw 'circle 60,230 60,218' -draw 'circle 120,270 120,258' -draw 'circle 540,200 540,188' \
    -draw 'circle 280,180 280,168' -draw 'circle 330,230 330,218' -quality 80 "$out/orchard.jpg"
convert -size 260x220 xc:none -fill '#b5835a' -stroke '#7f5539' -strokewidth 6 \
    -draw 'path "M 20,80 L 240,80 L 210,210 L 50,210 Z"' \
    -fill none -draw 'arc 40,0 220,160 180,360' \
    -stroke '#7f5539' -strokewidth 4 -draw 'line 40,120 220,120' -draw 'line 45,160 215,160' "$out/basket.png"
convert -size 200x200 xc:none -fill '#d62828' -draw 'circle 100,115 100,30' \
    -fill '#6a994e' -draw 'ellipse 125,30 30,14 20 360' -stroke '#5a3e2b' -strokewidth 8 -draw 'line 100,40 95,10' \
    -stroke none -fill 'rgba(255,255,255,0.45)' -draw 'ellipse 70,90 14,26 0 360' "$out/apple.png"

# ---- dead leaves over the festival poster (scattered blow game), and boats on the mill pond (placed)
convert -size 650x650 xc:'#c2a878' -fill '#a98f5f' -draw 'rectangle 0,0 650,30' -draw 'rectangle 0,620 650,650' \
    -quality 80 "$out/path.jpg"
leaf() {  # name colour
    convert -size 200x200 xc:none -fill "$2" -stroke '#5a3e1b' -strokewidth 4 \
        -draw 'path "M 100,10 C 170,50 180,130 100,190 C 20,130 30,50 100,10 Z"' \
        -draw 'line 100,20 100,185' -draw 'line 100,80 140,55' -draw 'line 100,80 60,55' -draw 'line 100,130 145,105' \
        -draw 'line 100,130 55,105' "$out/$1.png"
}
leaf leaf-orange '#e07a2f'
leaf leaf-red '#b5382a'
leaf leaf-yellow '#e3b23c'
convert -size 420x420 xc:'#fdf0d5' -stroke '#c1121f' -strokewidth 10 -fill none -draw 'rectangle 8,8 412,412' \
    -stroke none -fill '#c1121f' -font DejaVu-Sans-Bold -pointsize 58 -gravity north -annotate +0+60 'FESTIVAL' \
    -fill '#003049' -pointsize 44 -annotate +0+150 'du moulin' -pointsize 34 -fill '#669bbc' -annotate +0+240 'samedi soir' \
    -fill '#003049' -annotate +0+300 'musique & bal' "$out/poster.png"
convert "$out/poster.png" -fill 'rgba(255,215,0,0.35)' -draw 'rectangle 0,0 420,420' \
    -fill '#2a9d8f' -stroke '#ffffff' -strokewidth 6 -draw 'circle 340,340 340,300' \
    -stroke '#ffffff' -strokewidth 10 -draw 'line 320,340 335,357' -draw 'line 335,357 362,322' "$out/poster-found.png"
convert -size 650x650 gradient:'#a8dadc-#457b9d' -fill '#6a994e' -draw 'rectangle 0,0 70,650' -draw 'rectangle 580,0 650,650' \
    -fill 'rgba(255,255,255,0.25)' -draw 'ellipse 300,200 120,8 0 360' -draw 'ellipse 350,450 150,8 0 360' \
    -fill '#fefae0' -draw 'rectangle 585,80 640,570' -quality 80 "$out/pond.jpg"
boat() {  # name sail-colour
    convert -size 200x200 xc:none -fill '#8d5b3a' -draw 'polygon 20,130 180,130 150,175 50,175' \
        -fill "$2" -draw 'polygon 100,20 100,120 170,120' -fill '#fefae0' -draw 'polygon 95,40 95,120 40,120' \
        -stroke '#5a3e2b' -strokewidth 5 -draw 'line 98,15 98,132' "$out/$1.png"
}
boat boat-red '#e63946'
boat boat-blue '#1d3557'
boat boat-green '#2a9d8f'
