#!/usr/bin/env bash
# The walk of the park demo (scenario 1): the between-stage pictures (what a walker may look
# for on the way to each stage, one small illustration with its caption each) and the list
# that places them on the map, data/map/between-stages.json and data/map/between/*.png; and a
# recorded walk from the park's gate past every stage in order, demo/files/map/park-walk.gpx,
# for `--location` (a point every few metres at a walker's pace, with a little GPS jitter and
# the receiver's dilution, which gives each fix its accuracy).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/data/map"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
rm -rf "$out/between"
mkdir -p "$out/between"

# picture NAME CAPTION MVG: a sky, a lawn, the drawing, the caption on a band.
picture() {
  convert -size 800x600 gradient:'#bfe3f5-#eef7fb' \
    -fill '#7cb46b' -draw "rectangle 0,400 800,600" \
    -fill '#d8c49a' -draw "polygon 330,600 470,600 420,400 380,400" \
    -draw "$3" \
    -fill '#1e2a30c0' -draw "rectangle 0,500 800,600" \
    -font "$font" -pointsize 40 -fill white -gravity south -annotate +0+28 "$2" \
    -strip -colors 48 PNG8:"$out/between/$1.png"
}

picture gate "La grille des Bastions" \
  "fill #2b2b2b rectangle 120,180 680,196 $(for x in $(seq 140 40 660); do printf 'rectangle %d,196 %d,420 ' "$x" $((x + 8)); done) \
   fill #c9a227 $(for x in $(seq 140 40 660); do printf 'polygon %d,196 %d,172 %d,196 ' $((x - 4)) $((x + 4)) $((x + 12)); done)"
picture chestnut "Le vieux marronnier" \
  "fill #6b4a2b rectangle 380,250 420,430 \
   fill #3f7d3a circle 400,200 400,80 circle 320,250 320,170 circle 480,250 480,170 \
   fill #4f9447 circle 360,170 360,110 circle 450,170 450,110"
picture university "L'université" \
  "fill #e6dcc6 rectangle 160,200 640,420 fill #b9ab8c polygon 140,200 400,110 660,200 \
   fill #6f8aa0 $(for x in 200 290 380 470 560; do printf 'rectangle %d,240 %d,300 rectangle %d,330 %d,390 ' "$x" $((x + 40)) "$x" $((x + 40)); done)"
picture bench "Le banc du musicien" \
  "fill #7a5230 rectangle 250,330 550,348 rectangle 250,300 550,314 rectangle 270,348 282,410 rectangle 518,348 530,410 \
   fill #2b2b2b ellipse 470,286 26,14 0,360 rectangle 490,230 496,288 \
   fill #2b2b2b polygon 496,230 526,246 496,252"

python3 - "$out/between-stages.json" <<'PY'
import json, sys
scenario = "Les secrets du parc des Bastions"
stages = [
    ("Le mur des Réformateurs", [("gate", 6.14520, 46.20060)]),
    ("L'échiquier géant", [("chestnut", 6.14500, 46.20040)]),
    ("Le kiosque à musique", [("university", 6.14420, 46.19990), ("bench", 6.14460, 46.19940)]),
]
doc = {"scenarios": [{"name": scenario, "stages": [
    {"name": name, "contents": [{"picture": f"between/{p}.png", "longitude": lon, "latitude": lat} for p, lon, lat in contents]}
    for name, contents in stages]}]}
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=1)
    f.write("\n")
PY

python3 - "$root/demo/files/map/park-walk.gpx" <<'PY'
import math, random, sys
random.seed(7)
# The gate, the pictures and the stages in the order a walker meets them.
route = [(6.14400, 46.20140), (6.14520, 46.20060), (6.14590, 46.20000), (6.14500, 46.20040), (6.14390, 46.20080),
         (6.14420, 46.19990), (6.14460, 46.19940), (6.14490, 46.19910)]
R = 6371000.0
def metres(a, b):
    dx = math.radians(b[0] - a[0]) * R * math.cos(math.radians(a[1]))
    dy = math.radians(b[1] - a[1]) * R
    return math.hypot(dx, dy)
points, t = [], 0.0
for a, b in zip(route, route[1:]):
    n = max(1, int(metres(a, b) / 4))
    for i in range(n):
        f = i / n
        lon, lat = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
        points.append((lon + random.gauss(0, 0.000015), lat + random.gauss(0, 0.00001), t))
        t += metres(a, b) / n / 1.3
points.append((route[-1][0], route[-1][1], t))
with open(sys.argv[1], "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="rovanter demo">\n<trk><name>Parc des Bastions</name><trkseg>\n')
    for i, (lon, lat, s) in enumerate(points):
        m, sec = divmod(int(s), 60)
        # The receiver settles after the gate (from about 25 m to 8 m) and does worse under trees.
        hdop = max(1.6, 5.0 - i * 0.12) + (0.8 if 60 <= i % 70 < 66 else 0.0)
        f.write(f'<trkpt lat="{lat:.6f}" lon="{lon:.6f}"><time>2026-06-21T10:{m:02d}:{sec:02d}Z</time><hdop>{hdop:.1f}</hdop></trkpt>\n')
    f.write('</trkseg></trk>\n</gpx>\n')
PY
