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
