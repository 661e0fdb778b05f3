#!/usr/bin/env bash
# Pictures and the sound of the demo's brain family (scenario 9, "L'auberge du Vieux Tonneau"):
# the ingredients of the inn's two recipes and their decoys, each a drawing on a glazed tile with
# its name below, the innkeeper's ladle for the loot, and the chime of a dish made. The cellar's
# crates are drawn by the game itself. Writes into demo/files/brain/. Needs convert
# (imagemagick), sox and fonts-dejavu-core.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/demo/files/brain"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in convert sox; do
  command -v "$tool" >/dev/null || { echo "demo-assets: $tool is missing (bash scripts/bootstrap)" >&2; exit 1; }
done
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.ogg

# ingredient NAME LABEL TOP BOTTOM DRAW...: a 240 x 240 tile, lighter at the top, with the
# drawing (ImageMagick -draw arguments on the tile, in its upper part) and the name in capitals.
ingredient() {
    local name=$1 label=$2 top=$3 bottom=$4 s=240 size=30
    shift 4
    [ ${#label} -gt 8 ] && size=25
    convert -size ${s}x${s} gradient:"$top"-"$bottom" \
        \( -size ${s}x${s} xc:black -fill white -draw "roundrectangle 4,4 $((s - 5)),$((s - 5)) 36,36" \) \
        -alpha off -compose CopyOpacity -composite \
        \( -size ${s}x${s} xc:none -fill none -stroke 'rgba(255,255,255,0.6)' -strokewidth 5 \
           -draw "roundrectangle 8,8 $((s - 9)),$((s - 9)) 32,32" \) -compose Over -composite \
        \( -size ${s}x${s} xc:none "$@" \) -compose Over -composite \
        -font "$bold" -pointsize $size -gravity south -fill 'rgba(0,0,0,0.35)' -annotate +2+14 "$label" \
        -fill '#fff8e8' -annotate +0+16 "$label" -strip "$out/$name.png"
}
# glyph GLYPH COLOUR: the -draw arguments of one DejaVu glyph in the tile's upper part.
glyph() { printf '%s\n' -font "$font" -pointsize 120 -gravity north -fill 'rgba(0,0,0,0.3)' -annotate +4+22 "$1" -fill "$2" -annotate +0+16 "$1"; }

# The fisherman's soup, made in order: water, then fish, then herbs.
ingredient eau 'EAU' '#7ab8e8' '#2a5a98' -fill '#e8f4ff' -draw 'circle 120,112 120,152' -draw 'polygon 86,100 120,36 154,100'
ingredient poisson 'POISSON' '#8ac0c8' '#2a6a78' -fill '#f0d8a0' -draw 'ellipse 108,96 62,36 0,360' \
    -draw 'polygon 160,96 204,62 204,130' -fill '#3a2a1a' -draw 'circle 76,88 82,88'
mapfile -t herbs < <(glyph '☘' '#e8ffd8')
ingredient herbes 'HERBES' '#8ac870' '#3a7a2a' "${herbs[@]}"
# Decoys of the soup.
mapfile -t umbrella < <(glyph '☂' '#fff0f8')
ingredient parapluie 'PARAPLUIE' '#c88ab8' '#7a3a6a' "${umbrella[@]}"
mapfile -t knight < <(glyph '♞' '#fff4e0')
ingredient cavalier 'CAVALIER' '#a89a8a' '#5a4a3a' "${knight[@]}"

# The apple cake, in any order: flour, eggs, sugar and apples.
ingredient farine 'FARINE' '#e8d8b8' '#a08a60' -fill '#fffaf0' -draw 'roundrectangle 70,40 170,160 20,20' \
    -fill '#a08a60' -font "$bold" -pointsize 34 -gravity north -annotate +0+82 'F'
ingredient oeufs 'ŒUFS' '#f0c890' '#b07a40' -fill '#fff8ec' -draw 'ellipse 92,104 34,46 0,360' -draw 'ellipse 150,96 34,46 0,360'
ingredient sucre 'SUCRE' '#d8c8e8' '#7a6a9a' -fill '#ffffff' -draw 'rectangle 66,84 112,130' -draw 'rectangle 124,84 170,130' \
    -draw 'rectangle 95,36 141,82'
ingredient pommes 'POMMES' '#e89070' '#a83a2a' -fill '#d82a2a' -draw 'circle 120,104 120,156' -fill '#5a3a1a' \
    -draw 'rectangle 116,36 124,60' -fill '#5aa83a' -draw 'ellipse 142,46 20,10 0,360'
# Decoys of the cake.
mapfile -t anchor < <(glyph '⚓' '#e8f8ff')
ingredient ancre 'ANCRE' '#6aa8b8' '#2a5a6a' "${anchor[@]}"
mapfile -t phone < <(glyph '☎' '#fff8e0')
ingredient telephone 'TÉLÉPHONE' '#c8a870' '#7a5a2a' "${phone[@]}"

# The innkeeper's ladle, the loot of the scenario.
convert -size 240x240 xc:none -fill '#b8b0a0' -stroke '#5a5040' -strokewidth 6 -draw 'circle 90,160 90,210' \
    -strokewidth 0 -fill '#8a8070' -draw 'polygon 116,140 200,30 214,40 130,150' -strip "$out/louche.png"

# A dish made: three rising notes of a warm bell.
tmp=$(mktemp -d)
for n in 0 1 2; do
    pitch=$(echo "523.25 * e($n * 4 / 12 * l(2))" | bc -l)
    sox -q -n -r 22050 -c 1 "$tmp/n$n.wav" synth 0.5 pluck "$pitch" synth 0.5 sine fmod "$pitch" fade q 0.005 0.5 0.4 gain -n -8
done
sox -q "$tmp/n0.wav" "$tmp/n1.wav" "$tmp/n2.wav" "$out/plat-pret.ogg" pad 0 0.3
rm -rf "$tmp"
echo "demo-assets: brain pictures written to $out" >&2
