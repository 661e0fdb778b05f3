#!/usr/bin/env bash
# Draws the demo's map tiles of the Parc des Bastions (Geneva) from a small vector drawing of
# our own: lawns, trees, sandy paths, the buildings around, the wall with its moat, the streets.
# One picture per zoom (ImageMagick), cut into 256-pixel tiles at
# demo/files/map/tiles/<z>/<x>/<y>.png, palette PNGs so the whole set stays small.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/demo/files/map/tiles"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"

python3 - "$work" <<'PY'
import math, sys
work = sys.argv[1]
# The area the tiles cover: the park and a margin of streets.
WEST, EAST, SOUTH, NORTH = 6.1395, 6.1500, 46.1970, 46.2030
ZOOMS = [16, 17, 18, 19]

def px(lon, lat, z):
    n = 256 * 2 ** z
    x = (lon + 180) / 360 * n
    r = math.radians(lat)
    y = (1 - math.log(math.tan(r) + 1 / math.cos(r)) / math.pi) / 2 * n
    return x, y

def metres(m, z):  # metres to pixels at the park's latitude
    return m / (156543.03 * math.cos(math.radians(46.2)) / 2 ** z)

park = [(6.1424, 46.2014), (6.1452, 46.2017), (6.1471, 46.2007), (6.1470, 46.1986), (6.1441, 46.1982), (6.1421, 46.1995)]
lawns = [
    [(6.1428, 46.2010), (6.1446, 46.2012), (6.1447, 46.2003), (6.1430, 46.2001)],
    [(6.1451, 46.2011), (6.1462, 46.2008), (6.1461, 46.2001), (6.1451, 46.2003)],
    [(6.1427, 46.1996), (6.1437, 46.1997), (6.1438, 46.1987), (6.1430, 46.1989)],
    [(6.1455, 46.1997), (6.1461, 46.1997), (6.1461, 46.1988), (6.1455, 46.1986)],
]
buildings = [
    [(6.1440, 46.1998), (6.1452, 46.1998), (6.1452, 46.1993), (6.1440, 46.1993)],  # the university
    [(6.1405, 46.2022), (6.1420, 46.2024), (6.1421, 46.2017), (6.1406, 46.2014)],
    [(6.1430, 46.2027), (6.1448, 46.2028), (6.1449, 46.2021), (6.1431, 46.2020)],
    [(6.1456, 46.2026), (6.1474, 46.2020), (6.1472, 46.2014), (6.1457, 46.2020)],
    [(6.1478, 46.2010), (6.1492, 46.2008), (6.1491, 46.1992), (6.1477, 46.1993)],
    [(6.1476, 46.1984), (6.1492, 46.1986), (6.1493, 46.1975), (6.1478, 46.1974)],
    [(6.1440, 46.1976), (6.1465, 46.1979), (6.1466, 46.1973), (6.1441, 46.1971)],
    [(6.1400, 46.1998), (6.1414, 46.1995), (6.1412, 46.1978), (6.1398, 46.1980)],
    [(6.1418, 46.1984), (6.1434, 46.1978), (6.1432, 46.1972), (6.1416, 46.1976)],
]
streets = [  # (width in metres, points)
    (16, [(6.1395, 46.2017), (6.1424, 46.2017), (6.1452, 46.2020), (6.1475, 46.2011), (6.1500, 46.2012)]),
    (14, [(6.1474, 46.2030), (6.1474, 46.2011), (6.1474, 46.1985), (6.1470, 46.1970)]),
    (12, [(6.1395, 46.1993), (6.1418, 46.1993), (6.1440, 46.1979), (6.1470, 46.1982), (6.1500, 46.1988)]),
    (10, [(6.1424, 46.2030), (6.1424, 46.2017)]),
]
paths = [  # sandy alleys, metres wide
    (7, [(6.1424, 46.2014), (6.1436, 46.2006), (6.1449, 46.2000), (6.1458, 46.1994), (6.1470, 46.1986)]),
    (6, [(6.1449, 46.2016), (6.1449, 46.2000)]),
    (5, [(6.1427, 46.2000), (6.1440, 46.2001), (6.1449, 46.2000), (6.1463, 46.2000)]),
    (5, [(6.1422, 46.1995), (6.1439, 46.1990), (6.1448, 46.1989), (6.1462, 46.1985)]),
    (4, [(6.1452, 46.2016), (6.1465, 46.2008), (6.1466, 46.1990)]),
]
wall = (5, [(6.1466, 46.2008), (6.1467, 46.1990)])
moat = (7, [(6.1463, 46.2008), (6.1464, 46.1990)])
trees = []
for i in range(70):  # a ring of trees along the park's edge and its alleys, placed by a fixed rule
    t = i / 70
    a, b = park[int(t * len(park)) % len(park)], park[(int(t * len(park)) + 1) % len(park)]
    f = t * len(park) % 1
    lon, lat = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
    trees.append((lon + (0.0002 if i % 2 else -0.0001) * math.sin(i), lat - 0.00012 * math.cos(i * 1.7)))
for i in range(16):
    trees.append((6.1428 + i * 0.00022, 46.2003 - i * 0.00011 + (0.00006 if i % 2 else -0.00006)))
bandstand = (6.1448, 46.1990)
chess = (6.1437, 46.2009)

with open(f"{work}/zooms.txt", "w") as zs:
    for z in ZOOMS:
        x0, y0 = px(WEST, NORTH, z)
        x1, y1 = px(EAST, SOUTH, z)
        tx0, ty0, tx1, ty1 = int(x0 // 256), int(y0 // 256), int(x1 // 256), int(y1 // 256)
        ox, oy = tx0 * 256, ty0 * 256
        w, h = (tx1 - tx0 + 1) * 256, (ty1 - ty0 + 1) * 256
        zs.write(f"{z} {tx0} {ty0} {w} {h}\n")
        P = lambda lon, lat: "%.1f,%.1f" % (px(lon, lat, z)[0] - ox, px(lon, lat, z)[1] - oy)
        poly = lambda pts: "polygon " + " ".join(P(*p) for p in pts)
        line = lambda pts: "polyline " + " ".join(P(*p) for p in pts)
        m = []
        m.append(f"viewbox 0 0 {w} {h}")
        m.append("fill '#efe9df' rectangle 0,0 %d,%d" % (w, h))
        for width, pts in streets:
            m.append(f"fill none stroke '#cfc6b8' stroke-width {metres(width + 3, z):.1f} stroke-linecap round stroke-linejoin round " + line(pts))
            m.append(f"fill none stroke '#ffffff' stroke-width {metres(width, z):.1f} stroke-linecap round stroke-linejoin round " + line(pts))
        for b in buildings:
            m.append("fill '#dcd2c6' stroke '#bfb3a5' stroke-width %.1f " % max(1, metres(1, z)) + poly(b))
        m.append("fill '#cfe5b6' stroke '#a9cf92' stroke-width %.1f " % max(1, metres(1.5, z)) + poly(park))
        for l in lawns:
            m.append("fill '#b5da98' stroke none " + poly(l))
        for width, pts in paths:
            m.append(f"fill none stroke '#e9d9b1' stroke-width {metres(width, z):.1f} stroke-linecap round stroke-linejoin round " + line(pts))
        width, pts = moat
        m.append(f"fill none stroke '#94cbea' stroke-width {metres(width, z):.1f} stroke-linecap butt " + line(pts))
        width, pts = wall
        m.append(f"fill none stroke '#8f8c86' stroke-width {metres(width, z):.1f} stroke-linecap butt " + line(pts))
        b = buildings[0]
        m.append("fill '#d4c8ba' stroke '#a89a8a' stroke-width %.1f " % max(1, metres(1.2, z)) + poly(b))
        r = metres(4.5, z)
        for lon, lat in trees:
            x, y = px(lon, lat, z)
            m.append("fill '#86bd6e' stroke '#6fa85a' stroke-width %.1f circle %.1f,%.1f %.1f,%.1f" % (max(0.5, r / 6), x - ox, y - oy, x - ox + r, y - oy))
        x, y = px(*bandstand, z)
        m.append("fill '#e6dcc8' stroke '#b9ab93' stroke-width %.1f circle %.1f,%.1f %.1f,%.1f" % (max(1, metres(1, z)), x - ox, y - oy, x - ox + metres(6, z), y - oy))
        x, y = px(*chess, z)
        s = metres(3, z)
        for i in range(3):
            for j in range(3):
                c = '#6b6258' if (i + j) % 2 else '#f4efe4'
                m.append("fill '%s' stroke none rectangle %.1f,%.1f %.1f,%.1f" % (c, x - ox + (i - 1.5) * s, y - oy + (j - 1.5) * s, x - ox + (i - 0.5) * s, y - oy + (j - 0.5) * s))
        open(f"{work}/z{z}.mvg", "w").write("\n".join(m) + "\n")
PY

while read -r z tx0 ty0 w h; do
  convert -size "${w}x${h}" xc:'#efe9df' -draw "$(cat "$work/z$z.mvg")" "$work/z$z.png"
  convert "$work/z$z.png" -crop 256x256 +repage +adjoin "$work/t$z-%04d.png"
  cols=$((w / 256))
  i=0
  for f in $(ls "$work"/t"$z"-*.png | sort); do
    x=$((tx0 + i % cols)); y=$((ty0 + i / cols))
    mkdir -p "$out/$z/$x"
    convert "$f" -strip -colors 24 PNG8:"$out/$z/$x/$y.png"
    i=$((i + 1))
  done
done < "$work/zooms.txt"

echo "map tiles: $(find "$out" -name '*.png' | wc -l) files, $(du -sh "$out" | cut -f1)"
