#!/usr/bin/env python3
"""Writes the region map's pictures into data/sprites/map/ (run from the repository root).

The terrain of the eight landscapes is drawn once in map units and cut into 4 x 4 tiles (one
SVG each, only the details that touch the tile); the fog has one picture per step of its
opening order; the rest are the station markers, factory pictures, info icons, markers,
employer avatars and the mission board's art. Deterministic: the same picture every run."""
import json
import math
import os
import random

OUT = "data/sprites/map"
X0, X1, Y0, Y1 = -1.5, 20.5, -7.0, 16.0
PPU = 40  # SVG pixels per map unit
COLS, ROWS = 4, 4
INK = "#23262b"
FOG_ORDER = [0, 2, 6, 3, 1, 4, 5, 7]

rnd = random.Random(20261227)


def noise(key, t, amp=0.35, freq=1.3):
    h = sum(ord(c) * (i + 1) for i, c in enumerate(key))
    return amp * (math.sin(t * freq + h) * 0.6 + math.sin(t * freq * 2.7 + h * 1.7) * 0.3 + math.sin(t * 5.1 + h * 0.3) * 0.1)


# Region rectangles: (region, x0, x1, y0, y1). Internal edges get matching wobbly borders.
RECTS = [
    (5, X0, 6.5, Y0, -0.5), (0, X0, 6.5, -0.5, 5.2), (1, X0, 6.5, 5.2, 11.0), (4, X0, 6.5, 11.0, Y1),
    (2, 6.5, 13.3, Y0, 5.2), (6, 6.5, 13.3, 5.2, Y1),
    (7, 13.3, X1, Y0, 2.3), (3, 13.3, X1, 2.3, Y1),
]


def wobble(x, y):
    dx = dy = 0.0
    for vx in (6.5, 13.3):
        if abs(x - vx) < 1e-6:
            dx = noise("v%.1f" % vx, y)
    for r, a, b, c, d in RECTS:
        for hy in (c, d):
            if abs(y - hy) < 1e-6 and hy not in (Y0, Y1) and a - 1e-6 <= x <= b + 1e-6:
                dy = noise("h%.1f_%.1f" % (a, hy), x)
    return x + dx, y + dy


def region_polygon(rect, step=0.25):
    r, a, b, c, d = rect
    pts = []
    def edge(p, q):
        n = max(1, int(math.hypot(q[0] - p[0], q[1] - p[1]) / step))
        for i in range(n):
            t = i / n
            pts.append(wobble(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    edge((a, c), (b, c)); edge((b, c), (b, d)); edge((b, d), (a, d)); edge((a, d), (a, c))
    return pts


def sx(x):
    return (x - X0) * PPU


def sy(y):
    return (Y1 - y) * PPU


def path_of(pts, close=True):
    s = "M" + " L".join("%.1f,%.1f" % (sx(x), sy(y)) for x, y in pts)
    return s + (" Z" if close else "")


BASE = {0: ("#5f9a48", "#4f8a3c"), 1: ("#9b8a6e", "#86765c"), 2: ("#d9c27a", "#c9ae62"), 3: ("#bdb6a6", "#a9a291"),
        4: ("#e8eff5", "#d3dee8"), 5: ("#7f915e", "#6d7f4e"), 6: ("#9c9d97", "#8a8b85"), 7: ("#dd9a62", "#c98650")}


def stations():
    return json.load(open("data/content/stantions.json"))


def near_station(x, y, sts, r=0.55):
    return any(math.hypot(x - s["map_position"]["x"], y - s["map_position"]["y"]) < r for s in sts)


def near_road(x, y, sts, r=0.3):
    for s in sts:
        a = (s["map_position"]["x"], s["map_position"]["y"])
        for t in s["stantion_connected"]:
            b = (sts[t]["map_position"]["x"], sts[t]["map_position"]["y"])
            dx, dy = b[0] - a[0], b[1] - a[1]
            L2 = dx * dx + dy * dy
            if L2 == 0:
                continue
            u = max(0, min(1, ((x - a[0]) * dx + (y - a[1]) * dy) / L2))
            if math.hypot(x - a[0] - u * dx, y - a[1] - u * dy) < r:
                return True
    return False


def decorations(sts):
    """(x, y, radius, svg) in map units, per landscape."""
    out = []
    for r, a, b, c, d in RECTS:
        area = (b - a) * (d - c)
        n = int(area * 1.6)
        for _ in range(n):
            x, y = rnd.uniform(a + 0.3, b - 0.3), rnd.uniform(c + 0.3, d - 0.3)
            if near_station(x, y, sts) or near_road(x, y, sts):
                continue
            X, Y, k = sx(x), sy(y), rnd.uniform(0.8, 1.25)
            if r == 0:  # pine forest: clusters of round crowns
                g = ""
                for j in range(3):
                    ox, oy = rnd.uniform(-9, 9) * k, rnd.uniform(-6, 6) * k
                    g += ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="3" fill="#3c6b2f" opacity="0.45"/>'
                          '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#3f7a34" stroke="#2d5a25" stroke-width="1.2"/>'
                          '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#6fae55"/>') % (
                        X + ox + 2, Y + oy + 7 * k, 8 * k, X + ox, Y + oy, 7 * k, X + ox - 2 * k, Y + oy - 2 * k, 3 * k)
                out.append((x, y, 0.5, g))
            elif r == 1:  # iron hills: mounds with shading, spoil heaps
                out.append((x, y, 0.6, ('<path d="M%.1f,%.1f q%.1f,%.1f %.1f,0 z" fill="#7d6d55" stroke="#5e513f" stroke-width="1.5"/>'
                                        '<path d="M%.1f,%.1f q%.1f,%.1f %.1f,0" fill="none" stroke="#b8a888" stroke-width="2"/>') % (
                    X - 18 * k, Y + 6, 18 * k, -26 * k, 36 * k, X - 12 * k, Y - 2, 8 * k, -12 * k, 14 * k)))
            elif r == 2:  # golden steppe: wheat strokes and bushes
                if rnd.random() < 0.7:
                    g = "".join('<path d="M%.1f,%.1f l2,-9" stroke="#b18f3e" stroke-width="1.6" stroke-linecap="round"/>' % (X + i * 4 - 8, Y + 4) for i in range(5))
                else:
                    g = '<circle cx="%.1f" cy="%.1f" r="5" fill="#8c9a4a" stroke="#6b7838" stroke-width="1"/>' % (X, Y)
                out.append((x, y, 0.3, g))
            elif r == 3:  # the capital: blocks of houses with roofs
                g = ""
                for j in range(2):
                    ox = j * 13 * k
                    g += ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#e7dfcf" stroke="%s" stroke-width="1.3"/>'
                          '<path d="M%.1f,%.1f l%.1f,-8 l%.1f,8 z" fill="#b8432f" stroke="%s" stroke-width="1.2"/>') % (
                        X + ox - 6 * k, Y - 4, 11 * k, 10, INK, X + ox - 7 * k, Y - 4, 6.5 * k, 6.5 * k, INK)
                out.append((x, y, 0.5, g))
            elif r == 4:  # frozen north: snowy pines
                g = ('<path d="M%.1f,%.1f l-9,14 h18 z" fill="#3f6b5a" stroke="#2b4a3e" stroke-width="1.2"/>'
                     '<path d="M%.1f,%.1f l-5,8 h10 z" fill="#ffffff"/>') % (X, Y - 10 * k, X, Y - 10 * k)
                out.append((x, y, 0.4, g))
            elif r == 5:  # misty marshes: ponds and reeds
                if rnd.random() < 0.45:
                    g = ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#5c8c89" stroke="#3f6b69" stroke-width="1.5"/>'
                         '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="2" fill="#9fd3e6" opacity="0.6"/>') % (
                        X, Y, 16 * k, 8 * k, X - 4, Y - 2, 7 * k)
                else:
                    g = "".join('<path d="M%.1f,%.1f q1,-8 %.1f,-12" stroke="#4f5f33" stroke-width="1.5" fill="none"/>' % (X + i * 3, Y + 4, rnd.uniform(-3, 3)) for i in range(4))
                out.append((x, y, 0.5, g))
            elif r == 6:  # stone ridge: peaks with snow caps
                g = ('<path d="M%.1f,%.1f l%.1f,%.1f l%.1f,%.1f z" fill="#7f807a" stroke="%s" stroke-width="1.4"/>'
                     '<path d="M%.1f,%.1f l%.1f,%.1f l%.1f,%.1f z" fill="#5e5f5a"/>'
                     '<path d="M%.1f,%.1f l%.1f,%.1f l%.1f,%.1f z" fill="#f4f6f8"/>') % (
                    X - 20 * k, Y + 10, 20 * k, -30 * k, 20 * k, 30 * k, INK,
                    X, Y - 20 * k, 20 * k, 30 * k, -8 * k, 0,
                    X, Y - 20 * k, -6 * k, 9 * k, 12 * k, 0)
                out.append((x, y, 0.7, g))
            elif r == 7:  # red sands: dunes and cacti
                if rnd.random() < 0.75:
                    g = ('<path d="M%.1f,%.1f q%.1f,%.1f %.1f,0" fill="none" stroke="#b86f3c" stroke-width="2.2"/>'
                         '<path d="M%.1f,%.1f q%.1f,%.1f %.1f,0" fill="none" stroke="#f0b98a" stroke-width="1.4"/>') % (
                        X - 16 * k, Y, 16 * k, -10 * k, 32 * k, X - 14 * k, Y - 3, 14 * k, -8 * k, 26 * k)
                else:
                    g = ('<rect x="%.1f" y="%.1f" width="5" height="16" rx="2.5" fill="#4f8a3c" stroke="#2d5a25"/>'
                         '<path d="M%.1f,%.1f h-5 v-6" fill="none" stroke="#4f8a3c" stroke-width="4" stroke-linecap="round"/>') % (X - 2.5, Y - 12, X - 2, Y - 2)
                out.append((x, y, 0.4, g))
    return out


def terrain_tiles():
    sts = stations()
    decos = decorations(sts)
    polys = {r: region_polygon((r, a, b, c, d)) for r, a, b, c, d in RECTS}
    tw, th = (X1 - X0) / COLS, (Y1 - Y0) / ROWS
    os.makedirs(OUT + "/terrain", exist_ok=True)
    defs = ('<defs><radialGradient id="shade" cx="0.5" cy="0.45" r="0.75">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.18"/><stop offset="1" stop-color="#000000" stop-opacity="0.16"/>'
            '</radialGradient></defs>')
    # A river across the forest and the steppe, and a lake in the capital.
    river = [(-1.5, 4.6), (1.0, 4.2), (3.0, 5.0), (5.5, 4.6), (7.5, 5.6), (10.0, 5.0), (12.5, 5.6), (14.0, 3.4), (16.0, 3.0), (20.5, 2.0)]
    for row in range(ROWS):
        for col in range(COLS):
            ux0, uy1 = X0 + col * tw, Y1 - row * th
            vx, vy, vw, vh = sx(ux0), sy(uy1), tw * PPU, th * PPU
            body = [defs]
            for r, a, b, c, d in RECTS:
                base, dark = BASE[r]
                body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (path_of(polys[r]), base, dark))
            for r, a, b, c, d in RECTS:
                # Shading: a soft light in the middle of each landscape.
                body.append('<path d="%s" fill="url(#shade)"/>' % path_of(polys[r]))
            body.append('<path d="%s" fill="none" stroke="#4f88a8" stroke-width="9" stroke-linecap="round"/>'
                        '<path d="%s" fill="none" stroke="#7fb8d6" stroke-width="5" stroke-linecap="round"/>' % (
                            path_of(river, False), path_of(river, False)))
            body.append('<ellipse cx="%.1f" cy="%.1f" rx="46" ry="26" fill="#5f9fc0" stroke="#3f7898" stroke-width="3"/>' % (sx(16.2), sy(9.6)))
            for r, a, b, c, d in RECTS:  # region borders, dashed ink
                body.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-dasharray="10 7" opacity="0.55"/>' % (path_of(polys[r]), INK))
            for x, y, rad, g in decos:
                if ux0 - rad <= x <= ux0 + tw + rad and uy1 - th - rad <= y <= uy1 + rad:
                    body.append(g)
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%.1f %.1f %.1f %.1f">%s</svg>\n' % (
                int(vw), int(vh), vx, vy, vw, vh, "".join(body)))
            open("%s/terrain/tile_%d_%d.svg" % (OUT, row, col), "w").write(svg)
    # Region overlays (tinted by progress) in their own frame: the region's rectangle.
    os.makedirs(OUT + "/regions", exist_ok=True)
    for r, a, b, c, d in RECTS:
        pad = 0.6
        vx, vy, vw, vh = sx(a - pad), sy(d + pad), (b - a + 2 * pad) * PPU, (d - c + 2 * pad) * PPU
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%.1f %.1f %.1f %.1f">'
               '<path d="%s" fill="#ffffff" stroke="#ffffff" stroke-width="6" stroke-opacity="0.8"/></svg>\n') % (
            int(vw), int(vh), vx, vy, vw, vh, path_of(polys[r]))
        open("%s/regions/region_%d.svg" % (OUT, r), "w").write(svg)
    # Fog, one picture per step of the opening order: clouds over every region not yet open.
    os.makedirs(OUT + "/fog", exist_ok=True)
    puffs = {}
    for r, a, b, c, d in RECTS:
        pr = random.Random(r * 7 + 1)
        puffs[r] = [(pr.uniform(a, b), pr.uniform(c, d), pr.uniform(0.5, 1.1)) for _ in range(int((b - a) * (d - c) / 2.2))]
    for step in range(len(FOG_ORDER)):
        open_regions = set(FOG_ORDER[:step + 1])
        body = ['<defs><radialGradient id="puff"><stop offset="0" stop-color="#f4f6f8"/>'
                '<stop offset="0.7" stop-color="#dfe5ea"/><stop offset="1" stop-color="#dfe5ea" stop-opacity="0"/></radialGradient></defs>']
        for r, a, b, c, d in RECTS:
            if r in open_regions:
                continue
            body.append('<path d="%s" fill="#cfd7de" fill-opacity="0.94" stroke="#cfd7de" stroke-opacity="0.7" stroke-width="24" stroke-linejoin="round"/>' % path_of(polys[r]))
            for x, y, s in puffs[r]:
                body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#puff)"/>' % (sx(x), sy(y), s * PPU))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
            int((X1 - X0) * PPU), int((Y1 - Y0) * PPU), int((X1 - X0) * PPU), int((Y1 - Y0) * PPU), "".join(body)))
        open("%s/fog/fog_step_%d.svg" % (OUT, step), "w").write(svg)


def svg(w, h, body, name):
    os.makedirs(os.path.dirname(OUT + "/" + name), exist_ok=True)
    open(OUT + "/" + name, "w").write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (w, h, w, h, body))


GRAD = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></linearGradient></defs>')

KIND_COLOURS = {"crane": "#2f6fa8", "manipulator": "#7a4f2a", "liquid": "#1f3f5f", "bulk": "#4a4f5a", "non_craft": "#3f8f4f"}
KIND_GLYPH = {
    "crane": '<path d="M22,44 V18 H46 M22,18 L40,30 M46,18 V30" stroke="#ffe08a" stroke-width="4" fill="none" stroke-linecap="round"/>',
    "manipulator": '<g fill="#e0b07a" stroke="#23262b" stroke-width="1.5"><rect x="16" y="34" width="32" height="6" rx="3"/><rect x="18" y="27" width="28" height="6" rx="3"/><rect x="20" y="20" width="24" height="6" rx="3"/></g>',
    "liquid": '<path d="M32,16 C24,28 20,34 20,40 a12,12 0 0 0 24,0 C44,34 40,28 32,16 Z" fill="#9fd3e6" stroke="#23262b" stroke-width="2"/>',
    "bulk": '<path d="M16,42 L26,24 L34,34 L40,26 L48,42 Z" fill="#c4c9cf" stroke="#23262b" stroke-width="2"/>',
    "non_craft": '<path d="M18,44 V30 L32,18 L46,30 V44 Z" fill="#e9ecef" stroke="#23262b" stroke-width="2"/><rect x="28" y="34" width="8" height="10" fill="#7a4f2a"/>',
}


def markers():
    for kind, col in KIND_COLOURS.items():
        body = (GRAD % ("#ffffff", "#c4c9cf") +
                '<ellipse cx="32" cy="58" rx="18" ry="5" fill="#000" opacity="0.25"/>'
                '<circle cx="32" cy="31" r="27" fill="%s" stroke="%s" stroke-width="4"/>'
                '<circle cx="32" cy="31" r="21" fill="url(#g)" opacity="0.25"/>%s') % (col, INK, KIND_GLYPH[kind])
        svg(64, 64, body, "stations/marker_%s.svg" % kind)


def factories():
    # Each kind: (normal body, broken body) on a 96 x 72 frame.
    ground = '<ellipse cx="48" cy="64" rx="44" ry="7" fill="#000" opacity="0.2"/>'
    def broken(body):
        return ('<g opacity="0.92" transform="rotate(-4 48 40)">%s</g>'
                '<path d="M30,20 l6,10 l-4,6 l8,12" stroke="%s" stroke-width="2.5" fill="none"/>'
                '<path d="M60,26 l-5,9 l6,5" stroke="%s" stroke-width="2" fill="none"/>'
                '<rect x="14" y="56" width="20" height="6" fill="#7a4f2a" transform="rotate(12 24 59)"/>') % (body.replace("#b8432f", "#7d6a62").replace("#2f6fa8", "#5a6470").replace("#ffe08a", "#8a8a80"), INK, INK)
    kinds = {
        "crane": '<rect x="10" y="30" width="50" height="32" fill="#c4c9cf" stroke="%s" stroke-width="2.5"/><path d="M8,30 L35,16 L62,30 Z" fill="#b8432f" stroke="%s" stroke-width="2.5"/><rect x="26" y="44" width="18" height="18" fill="#5a5f66"/><path d="M70,62 V12 H92 M70,12 L88,26 M92,12 V30" stroke="#2f6fa8" stroke-width="4" fill="none"/><rect x="86" y="30" width="10" height="8" fill="#ffe08a" stroke="%s"/>' % (INK, INK, INK),
        "manipulator": '<rect x="8" y="28" width="46" height="34" fill="#9a6a3a" stroke="%s" stroke-width="2.5"/><path d="M6,28 L31,14 L56,28 Z" fill="#7a4f2a" stroke="%s" stroke-width="2.5"/><rect x="12" y="40" width="12" height="10" fill="#ffe08a" stroke="%s"/><g fill="#c8915a" stroke="%s" stroke-width="1.5"><rect x="58" y="52" width="34" height="7" rx="3.5"/><rect x="60" y="44" width="30" height="7" rx="3.5"/><rect x="63" y="36" width="24" height="7" rx="3.5"/></g>' % (INK, INK, INK, INK),
        "liquid": '<rect x="8" y="22" width="30" height="40" rx="6" fill="#e9ecef" stroke="%s" stroke-width="2.5"/><rect x="44" y="30" width="26" height="32" rx="6" fill="#c4c9cf" stroke="%s" stroke-width="2.5"/><path d="M38,34 H44 M70,44 H88 V62" stroke="#5a5f66" stroke-width="4" fill="none"/><rect x="8" y="36" width="30" height="5" fill="#2f6fa8"/><rect x="44" y="42" width="26" height="5" fill="#2f6fa8"/>' % (INK, INK),
        "bulk": '<path d="M10,62 V30 L26,22 L42,30 V62 Z" fill="#5a5f66" stroke="%s" stroke-width="2.5"/><path d="M46,62 L58,30 H80 L90,62 Z" fill="#4a4f5a" stroke="%s" stroke-width="2.5"/><path d="M52,44 L64,36 L76,44" stroke="#ffe08a" stroke-width="3" fill="none"/><path d="M26,22 V8 H32 V22" fill="#b8432f" stroke="%s" stroke-width="2"/><circle cx="30" cy="4" r="4" fill="#c4c9cf" opacity="0.8"/>' % (INK, INK, INK),
        "non_craft": '<rect x="10" y="34" width="30" height="28" fill="#e9ecef" stroke="%s" stroke-width="2.5"/><path d="M6,34 L25,18 L44,34 Z" fill="#b8432f" stroke="%s" stroke-width="2.5"/><rect x="50" y="38" width="34" height="24" fill="#e0b84a" stroke="%s" stroke-width="2.5"/><path d="M46,38 L67,24 L88,38 Z" fill="#7a4f2a" stroke="%s" stroke-width="2.5"/><rect x="20" y="44" width="9" height="9" fill="#9fd3e6" stroke="%s"/><rect x="62" y="46" width="9" height="16" fill="#7a4f2a"/>' % (INK, INK, INK, INK, INK),
    }
    for kind, body in kinds.items():
        svg(96, 72, ground + body, "factories/%s_normal.svg" % kind)
        svg(96, 72, ground + broken(body), "factories/%s_broken.svg" % kind)


def icons():
    svg(48, 48, '<circle cx="24" cy="24" r="21" fill="#e9ecef" stroke="%s" stroke-width="3"/><rect x="21" y="20" width="6" height="16" rx="2" fill="%s"/><circle cx="24" cy="13" r="3.5" fill="%s"/>' % (INK, INK, INK), "info/normal.svg")
    svg(48, 48, '<circle cx="24" cy="24" r="21" fill="#f2c230" stroke="%s" stroke-width="3"/><circle cx="24" cy="24" r="14" fill="none" stroke="#b8860b" stroke-width="2.5"/><text x="24" y="31" font-size="20" font-family="DejaVu Sans" font-weight="bold" text-anchor="middle" fill="#7a5a0a">$</text>' % INK, "info/commerce.svg")
    svg(48, 48, '<circle cx="24" cy="24" r="21" fill="#2f6fb5" stroke="%s" stroke-width="3"/><path d="M24,10 L28,20 L39,20 L30,27 L33,38 L24,31 L15,38 L18,27 L9,20 L20,20 Z" fill="#ffe08a" stroke="%s" stroke-width="1.5"/>' % (INK, INK), "info/noncommerce.svg")
    svg(96, 96, '<circle cx="48" cy="48" r="40" fill="none" stroke="#ffe08a" stroke-width="8"/><circle cx="48" cy="48" r="40" fill="none" stroke="%s" stroke-width="2"/><circle cx="48" cy="48" r="33" fill="none" stroke="%s" stroke-width="2" stroke-dasharray="8 6"/>' % (INK, INK), "markers/selector.svg")
    svg(64, 80, GRAD % ("#d4574a", "#9a2f25") + '<path d="M32,78 L10,40 A24,24 0 1 1 54,40 Z" fill="url(#g)" stroke="%s" stroke-width="3"/><circle cx="32" cy="28" r="14" fill="#e9ecef" stroke="%s" stroke-width="2"/><rect x="24" y="22" width="16" height="10" rx="2" fill="#3f8f4f"/><rect x="36" y="17" width="4" height="6" fill="#23262b"/><circle cx="27" cy="34" r="2.5" fill="%s"/><circle cx="37" cy="34" r="2.5" fill="%s"/>' % (INK, INK, INK, INK), "markers/cursor.svg")
    svg(80, 96, GRAD % ("#7a7f88", "#4a4f5a") + '<path d="M20,44 V28 a20,20 0 0 1 40,0 V44" fill="none" stroke="%s" stroke-width="9"/><path d="M20,44 V28 a20,20 0 0 1 40,0 V44" fill="none" stroke="#c4c9cf" stroke-width="5"/><rect x="10" y="42" width="60" height="46" rx="8" fill="url(#g)" stroke="%s" stroke-width="3"/><circle cx="40" cy="60" r="6" fill="%s"/><rect x="37" y="62" width="6" height="14" fill="%s"/>' % (INK, INK, INK, INK), "markers/lock.svg")


AVATARS = [  # (skin, headwear, colour, extra)
    ("#e8b990", "helmet_lamp", "#e0b84a", "mustache"),
    ("#d9a57a", "beanie", "#3f8f4f", "beard"),
    ("#f0c8a0", "straw", "#e0b84a", "none"),
    ("#c98f65", "cap", "#4a4f5a", "goggles"),
    ("#e0b088", "hardhat", "#b8432f", "none"),
    ("#d8a47c", "hardhat", "#f2c230", "mustache"),
]


def avatars():
    for i, (skin, hat, col, extra) in enumerate(AVATARS):
        b = GRAD % ("#9fd3e6", "#5a8fb0")
        b += '<rect x="0" y="0" width="128" height="128" rx="20" fill="url(#g)"/>'
        b += '<path d="M18,128 C22,96 106,96 110,128 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (["#2f6fa8", "#7a4f2a", "#3f8f4f", "#4a4f5a", "#1f3f5f", "#d4a017"][i], INK)
        b += '<ellipse cx="64" cy="64" rx="28" ry="32" fill="%s" stroke="%s" stroke-width="3"/>' % (skin, INK)
        b += '<circle cx="53" cy="62" r="3.5" fill="%s"/><circle cx="75" cy="62" r="3.5" fill="%s"/>' % (INK, INK)
        b += '<path d="M54,80 q10,7 20,0" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK
        if extra == "mustache":
            b += '<path d="M50,76 q14,-8 28,0 q-14,4 -28,0 Z" fill="#5a3a1a"/>'
        elif extra == "beard":
            b += '<path d="M36,66 C38,104 90,104 92,66 C86,88 42,88 36,66 Z" fill="#7a4f2a" stroke="%s" stroke-width="2"/>' % INK
        elif extra == "goggles":
            b += '<rect x="42" y="54" width="44" height="14" rx="7" fill="#9fd3e6" stroke="%s" stroke-width="3" opacity="0.85"/>' % INK
        if hat == "helmet_lamp":
            b += '<path d="M34,56 C34,22 94,22 94,56 Z" fill="%s" stroke="%s" stroke-width="3"/><circle cx="64" cy="38" r="7" fill="#ffe08a" stroke="%s" stroke-width="2"/>' % (col, INK, INK)
        elif hat == "beanie":
            b += '<path d="M34,56 C34,20 94,20 94,56 Z" fill="%s" stroke="%s" stroke-width="3"/><rect x="32" y="50" width="64" height="9" rx="4" fill="#2d6a3a" stroke="%s" stroke-width="2"/>' % (col, INK, INK)
        elif hat == "straw":
            b += '<ellipse cx="64" cy="46" rx="50" ry="9" fill="%s" stroke="%s" stroke-width="3"/><path d="M42,46 C42,22 86,22 86,46 Z" fill="%s" stroke="%s" stroke-width="3"/><rect x="42" y="38" width="44" height="5" fill="#b8432f"/>' % (col, INK, col, INK)
        elif hat == "cap":
            b += '<path d="M36,52 C36,24 92,24 92,52 Z" fill="%s" stroke="%s" stroke-width="3"/><path d="M88,50 h18 q-2,6 -18,6 Z" fill="%s" stroke="%s" stroke-width="2"/>' % (col, INK, col, INK)
        else:
            b += '<path d="M30,54 C30,18 98,18 98,54 Z" fill="%s" stroke="%s" stroke-width="3"/><rect x="26" y="50" width="76" height="8" rx="4" fill="%s" stroke="%s" stroke-width="2"/><rect x="60" y="22" width="8" height="28" fill="#ffffff" opacity="0.35"/>' % (col, INK, col, INK)
        svg(128, 128, b, "employers/employer_%d.svg" % i)


def board():
    def card(fill_top, fill_bottom, edge, name, glow=False):
        b = GRAD % (fill_top, fill_bottom)
        b += '<rect x="4" y="4" width="392" height="232" rx="18" fill="url(#g)" stroke="%s" stroke-width="6"/>' % edge
        b += '<rect x="14" y="12" width="372" height="30" rx="10" fill="#ffffff" opacity="0.35"/>'
        if glow:
            b += '<rect x="10" y="10" width="380" height="220" rx="14" fill="none" stroke="#ffe08a" stroke-width="4"/>'
        svg(400, 240, b, "board/" + name)
    card("#f7f4ec", "#e6dfcf", "#8a7e66", "card_normal.svg")
    card("#fff8dc", "#f0dfa8", "#d4a017", "card_selected.svg", True)
    card("#ffe7d6", "#f4b898", "#b8432f", "card_fire.svg")
    card("#fff0e0", "#f8c8a0", "#b8432f", "card_fire_selected.svg", True)
    svg(400, 240, '<rect x="4" y="4" width="392" height="232" rx="18" fill="#23262b" opacity="0.97"/>'
        '<path d="M200,50 C170,90 160,110 170,140 C150,130 150,105 156,96 C130,120 134,170 170,190 H230 C266,170 270,120 244,96 C250,105 250,130 230,140 C240,110 230,90 200,50 Z" fill="#f26a2f" stroke="#ffe08a" stroke-width="3"/>', "board/fire_lock.svg")
    svg(600, 900, GRAD % ("#f2e9d8", "#d9ccb0") + '<rect x="6" y="6" width="588" height="888" rx="26" fill="url(#g)" stroke="%s" stroke-width="8"/><rect x="22" y="120" width="556" height="756" rx="16" fill="#000" opacity="0.06"/>' % INK, "board/bg_commerce.svg")
    svg(600, 900, GRAD % ("#e3edf2", "#bdd0da") + '<rect x="6" y="6" width="588" height="888" rx="26" fill="url(#g)" stroke="%s" stroke-width="8"/><rect x="22" y="120" width="556" height="756" rx="16" fill="#000" opacity="0.06"/>' % INK, "board/bg_noncommerce.svg")
    for name, top, bottom in (("commerce_on", "#f7d35a", "#d4a017"), ("commerce_off", "#d6d0c2", "#a9a291"),
                              ("noncommerce_on", "#6aa8dc", "#2f6fb5"), ("noncommerce_off", "#c9d3da", "#9aa8b2")):
        svg(280, 96, GRAD % (top, bottom) + '<rect x="4" y="4" width="272" height="88" rx="20" fill="url(#g)" stroke="%s" stroke-width="5"/><rect x="14" y="10" width="252" height="22" rx="10" fill="#fff" opacity="0.3"/>' % INK, "board/tab_%s.svg" % name)
    coin = '<circle cx="32" cy="32" r="26" fill="%s" stroke="%s" stroke-width="4"/><circle cx="32" cy="32" r="17" fill="none" stroke="%s" stroke-width="3"/>'
    svg(64, 64, coin % ("#f2c230", INK, "#b8860b"), "board/icon_commerce_on.svg")
    svg(64, 64, coin % ("#c4c9cf", "#5a5f66", "#8a919c"), "board/icon_commerce_off.svg")
    hand = '<path d="M8,36 L22,24 L34,28 L44,22 L56,34 L40,48 L28,46 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/><path d="M22,34 L30,40 M28,30 L36,36" stroke="%s" stroke-width="2.5"/>'
    svg(64, 64, hand % ("#ffe08a", INK, INK), "board/icon_noncommerce_on.svg")
    svg(64, 64, hand % ("#c4c9cf", "#5a5f66", "#5a5f66"), "board/icon_noncommerce_off.svg")
    svg(64, 64, '<path d="M8,40 H56" stroke="%s" stroke-width="5" stroke-linecap="round"/><circle cx="12" cy="40" r="7" fill="#3f8f4f" stroke="%s" stroke-width="3"/><circle cx="52" cy="40" r="7" fill="#b8432f" stroke="%s" stroke-width="3"/><path d="M24,22 H40 L34,16 M40,22 L34,28" stroke="%s" stroke-width="4" fill="none" stroke-linecap="round"/>' % (INK, INK, INK, INK), "board/icon_length.svg")
    svg(560, 520, GRAD % ("#f4f1ea", "#d9d2c2") + '<rect x="6" y="6" width="548" height="508" rx="24" fill="url(#g)" stroke="%s" stroke-width="8"/><rect x="24" y="24" width="512" height="70" rx="14" fill="#2f6fa8"/>' % INK, "board/teleport_panel.svg")
    svg(520, 84, GRAD % ("#ffffff", "#e3e6ea") + '<rect x="3" y="3" width="514" height="78" rx="14" fill="url(#g)" stroke="#8a919c" stroke-width="4"/>', "board/planner_row.svg")
    svg(300, 64, GRAD % ("#2f6fa8", "#1f4f7f") + '<rect x="3" y="3" width="294" height="58" rx="12" fill="url(#g)" stroke="%s" stroke-width="4"/><circle cx="32" cy="32" r="12" fill="#ffe08a" stroke="%s" stroke-width="3"/>' % (INK, INK), "board/planner_slot.svg")
    svg(520, 640, GRAD % ("#f4f1ea", "#d9d2c2") + '<rect x="6" y="6" width="508" height="628" rx="24" fill="url(#g)" stroke="%s" stroke-width="8"/>' % INK, "board/planner_panel.svg")


if __name__ == "__main__":
    terrain_tiles()
    markers()
    factories()
    icons()
    avatars()
    board()
