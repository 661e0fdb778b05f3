#!/usr/bin/env bash
# Pictures of the demo's drag family (scenario 4, "L'atelier de l'horloger"), drawn with
# ImageMagick from the DejaVu symbols: objects are glyphs on glazed tiles, words are label cards,
# and the clock face is cut into quarters. Writes into demo/files/drag/. Needs convert
# (imagemagick), bc and fonts-dejavu-core.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/demo/files/drag"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mkdir -p "$out"
rm -f "$out"/*.png

# tile NAME GLYPH TOP BOTTOM: a rounded tile, lighter at the top, with the glyph in cream.
tile() {
    local name=$1 glyph=$2 top=$3 bottom=$4 s=240
    convert -size ${s}x${s} gradient:"$top"-"$bottom" \
        \( -size ${s}x${s} xc:black -fill white -draw "roundrectangle 6,6 $((s - 7)),$((s - 7)) 40,40" \) \
        -alpha off -compose CopyOpacity -composite \
        \( -size ${s}x${s} xc:none -fill none -stroke 'rgba(255,255,255,0.55)' -strokewidth 6 \
           -draw "roundrectangle 9,9 $((s - 10)),$((s - 10)) 36,36" \) -compose Over -composite \
        \( -size ${s}x${s} xc:none -font "$font" -pointsize 150 -gravity center \
           -fill 'rgba(0,0,0,0.35)' -annotate +6+10 "$glyph" -fill '#fff6e0' -annotate +0+0 "$glyph" \) \
        -compose Over -composite -strip "$out/$name.png"
}

# word NAME TEXT COLOUR: a label card for the connect game.
word() {
    local name=$1 label=$2 colour=$3
    convert -size 320x200 xc:none -fill "$colour" -draw "roundrectangle 4,4 315,195 34,34" \
        -fill none -stroke 'rgba(255,255,255,0.5)' -strokewidth 5 -draw "roundrectangle 9,9 310,190 30,30" \
        -stroke none -font "$bold" -pointsize 56 -gravity center \
        -fill 'rgba(0,0,0,0.35)' -annotate +3+4 "$label" -fill '#fff6e0' -annotate +0+0 "$label" -strip "$out/$name.png"
}

# Drag and drop: the clockmaker's bench (three tools and a stray umbrella), the shop window of
# the sky, and the keepsake box.
tile rouage '⚙' '#e0a040' '#9a5a18'
tile cle '⚷' '#d8c060' '#8a7020'
tile ciseaux '✂' '#7ab0d8' '#2a5a88'
tile parapluie '☂' '#c070b0' '#6a2a68'
tile soleil '☀' '#f0c040' '#c07010'
tile lune '☾' '#8090e0' '#303a90'
tile etoile '★' '#f0d070' '#b08020'
tile ancre '⚓' '#60b0b0' '#205a5a'
tile coeur '♥' '#e06070' '#902030'
# Image reconstruction: the empty places of the workshop's sign.
tile inconnu '?' '#9a948a' '#5a544a'

# Connect: each object to its name.
word mot-rouage 'ROUAGE' '#8a5a2a'
word mot-cle 'CLÉ' '#7a6a2a'
word mot-ancre 'ANCRE' '#2a6a6a'
word mot-etoile 'ÉTOILE' '#8a7a2a'

# Drag and rotate: the clock face, cut into four quarters that the player turns back.
face=$(mktemp --suffix=.png)
ticks=()
for i in $(seq 0 59); do
    r1=330
    [ $((i % 5)) -eq 0 ] && r1=295
    read -r x1 y1 x2 y2 <<<"$(echo "a=$i*6*0.0174533; 400+$r1*s(a); 400-$r1*c(a); 400+350*s(a); 400-350*c(a)" | bc -l | tr '\n' ' ')"
    ticks+=(-draw "$(printf 'line %.0f,%.0f %.0f,%.0f' "$x1" "$y1" "$x2" "$y2")")
done
numbers=()
for h in $(seq 1 12); do
    read -r x y <<<"$(echo "a=$h*30*0.0174533; 400+240*s(a)-19*${#h}; 400-240*c(a)+23" | bc -l | tr '\n' ' ')"
    numbers+=(-annotate "$(printf '+%.0f+%.0f' "$x" "$y")" "$h")
done
convert -size 800x800 xc:none -fill '#f4ead2' -stroke '#b08a4a' -strokewidth 18 -draw "circle 400,400 400,24" \
    -stroke '#6a4a2a' -strokewidth 6 "${ticks[@]}" \
    -stroke none -fill '#3a2a1a' -font "$bold" -pointsize 64 "${numbers[@]}" \
    -stroke '#3a2a1a' -strokewidth 22 -draw "line 400,400 400,215" -strokewidth 14 -draw "line 400,400 560,470" \
    -stroke none -fill '#b04030' -draw "circle 400,400 400,372" "$face"
convert "$face" -crop 400x400 +repage -strip "$out/cadran-%d.png"
rm -f "$face"

# Tracing: the stars of the constellation, dim and lit.
convert -size 160x160 xc:none -font "$font" -pointsize 150 -gravity center -fill '#7a7f9a' -annotate +0+6 '★' \
    -strip "$out/etoile-eteinte.png"
convert -size 160x160 xc:none -font "$font" -pointsize 150 -gravity center -fill '#ffd45a' -annotate +0+6 '★' \
    \( +clone -background '#ffd45a' -shadow 90x8+0+0 \) +swap -background none -layers merge +repage \
    -gravity center -extent 160x160 -strip "$out/etoile-allumee.png"
