#!/usr/bin/env bash
# Pictures and sounds of the demo scenario "Le secret de l'horloger" (answer, choice and
# exploration games), drawn with ImageMagick and spoken with espeak-ng, into demo/files/answers/.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=demo/files/answers
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf

# A clock face at h:m, in one of two styles.
clock() {  # file hours minutes style
    local f=$1 h=$2 m=$3 style=$4
    local ma=$(echo "$m * 6 - 90" | bc -l) ha=$(echo "$((h % 12)) * 30 + $m * 0.5 - 90" | bc -l)
    local mx=$(echo "200 + 135 * c($ma * 3.14159265 / 180)" | bc -l) my=$(echo "200 + 135 * s($ma * 3.14159265 / 180)" | bc -l)
    local hx=$(echo "200 + 85 * c($ha * 3.14159265 / 180)" | bc -l) hy=$(echo "200 + 85 * s($ha * 3.14159265 / 180)" | bc -l)
    local face="#f6ecd2" rim="#8a5a2b"
    [ "$style" = 2 ] && face="#e8eef6" && rim="#34506e"
    local ticks=""
    for i in $(seq 0 11); do
        local a=$(echo "$i * 30 * 3.14159265 / 180" | bc -l)
        ticks+=" line $(echo "200 + 150 * c($a)" | bc -l),$(echo "200 + 150 * s($a)" | bc -l) $(echo "200 + 170 * c($a)" | bc -l),$(echo "200 + 170 * s($a)" | bc -l)"
    done
    convert -size 400x400 xc:none -fill "$rim" -draw "circle 200,200 200,10" -fill "$face" -draw "circle 200,200 200,26" \
        -stroke "$rim" -strokewidth 8 -draw "$ticks" \
        -stroke "#2b2118" -strokewidth 16 -draw "line 200,200 $hx,$hy" -strokewidth 9 -draw "line 200,200 $mx,$my" \
        -stroke none -fill "#b8322a" -draw "circle 200,200 200,214" "$out/$f"
}
clock cadran-midi-1.png 12 0 1
clock cadran-trois.png 3 0 2
clock cadran-midi-2.png 12 0 2
clock cadran-six.png 6 30 1
clock cadran-neuf.png 9 45 2
clock cadran-minuit-passe.png 12 30 1

# Reaction pages of the multiple choice: the quill that opens, the key that fails.
convert -size 1000x750 gradient:"#f3e2b3"-"#c99a4a" -fill "#5b3a1a" -draw "roundrectangle 300,180 700,560 30,30" \
    -fill "#f7efd9" -draw "rectangle 330,210 670,530" -stroke "#2f5d8a" -strokewidth 14 -draw "line 420,470 640,250" \
    -stroke none -fill "#2f5d8a" -draw "polygon 640,250 600,330 560,290" \
    -font "$serif" -pointsize 64 -fill "#3b2410" -gravity south -annotate +0+60 "La serrure cède" "$out/reaction-juste.jpg"
convert -size 1000x750 gradient:"#d9d4cf"-"#6e6259" -stroke "#4a4038" -strokewidth 26 -draw "line 360,380 560,380" \
    -fill none -draw "circle 300,380 300,440" -draw "line 600,380 680,380" -draw "line 650,380 650,430" \
    -stroke "#b8322a" -strokewidth 16 -draw "line 560,330 620,430" \
    -stroke none -font "$serif" -pointsize 64 -fill "#2a2420" -gravity south -annotate +0+60 "La clé refuse d'entrer" "$out/reaction-faux.jpg"

# The clockmaker who asks the dialog's question.
convert -size 400x400 xc:"#f2c9a0" -fill "#e9b98c" -draw "circle 200,230 200,90" -fill "#3a2a1e" \
    -draw "circle 150,200 150,214" -draw "circle 250,200 250,214" -fill none -stroke "#7a7a7a" -strokewidth 8 \
    -draw "circle 250,200 250,236" -stroke "#5a3b22" -strokewidth 14 -draw "arc 140,250 260,300 20,160" \
    -stroke none -fill "#6b6b6b" -draw "ellipse 200,110 150,50 180,360" "$out/horloger.png"

# The cipher of the code game: every letter shifted one place on.
convert -size 1200x760 gradient:"#2a2f3a"-"#14171e" -fill "#e8d9a8" -font "$serif" -pointsize 56 -gravity north \
    -annotate +0+80 "Sur l'établi, un billet de l'horloger :" -font "$bold" -pointsize 170 -fill "#f2b84b" \
    -gravity center -annotate +0+10 "I P S M P H F" -font "$font" -pointsize 46 -fill "#c9c2b0" -gravity south \
    -annotate +0+90 "Chaque lettre a avancé d'un cran dans l'alphabet." "$out/code-chiffre.jpg"

# The closing slide show.
convert -size 1200x900 gradient:"#20324a"-"#5b7ea6" -fill "#f4d58d" -draw "circle 900,220 900,300" \
    -fill "#1a2430" -draw "polygon 0,900 0,620 260,540 520,640 800,520 1200,640 1200,900" \
    -fill "#8a5a2b" -draw "rectangle 520,380 680,760" -fill "#f6ecd2" -draw "circle 600,460 600,520" "$out/final-1.jpg"
convert -size 1200x900 gradient:"#5b3a1a"-"#2a1a0c" -fill "#c99a4a" -draw "roundrectangle 300,300 900,760 40,40" \
    -fill "#f2b84b" -draw "circle 600,520 600,620" -fill "#5b3a1a" -draw "circle 600,520 600,540" \
    -stroke "#5b3a1a" -strokewidth 14 -draw "line 600,520 600,440" -draw "line 600,520 660,560" "$out/final-2.jpg"
convert -size 1200x900 gradient:"#f7d9a0"-"#e08a4a" -fill "#fff3d6" -draw "circle 600,450 600,150" \
    -fill "#8a5a2b" -font "$bold" -pointsize 120 -gravity center -annotate +0+0 "XII" "$out/final-3.jpg"

# The spoken riddle of the encode answer.
espeak-ng -v fr -s 140 -w /tmp/answers-question.wav \
    "Je réponds sans qu'on me parle, je répète sans comprendre. Qui suis-je ?"
sox /tmp/answers-question.wav -r 22050 -c 1 "$out/enigme.ogg"
rm -f /tmp/answers-question.wav
