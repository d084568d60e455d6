#!/usr/bin/env python3
"""Writes data/track/: the chunk sets, props, scenery sets and their SVG art.

Run from the repository root:  python3 tools/track-art/make_track.py
The art is flat layered shapes (no gradients, filters or text) at 32 px per world unit, in the
palette of docs/content.md ("Track art"). Re-running rewrites every file it owns.
"""
import json, math, os, random

PPU = 32
OUT = "data"
rnd = random.Random(7)

INK = "#23262b"
STEEL = "#5a5f66"
RAIL = "#3b3f45"
LIGHT = "#e9ecef"
LAMP = "#ffe08a"

# name, type, palette
REGIONS = [
    ("forest", 0, dict(grass="#5b8a3c", grass_d="#46702d", soil="#6b4a2e", soil_d="#553a23", stone="#8a8f94",
                       tree="#2f5d34", tree_d="#24492a", tree2="#6f9a3a", trunk="#5a3d22", hill="#5f8f5a", far="#8fb3a8",
                       rock="#7c7467", rock_d="#5f584d", sky=((0.55, 0.76, 0.92), (0.86, 0.93, 0.97)), fog=(0.78, 0.86, 0.84))),
    ("mine", 1, dict(grass="#7a7450", grass_d="#625d3f", soil="#4a4038", soil_d="#3a322b", stone="#6e6a66",
                     tree="#3d5a3a", tree_d="#2e452c", tree2="#5c4f3f", trunk="#4a3a2a", hill="#6b6358", far="#9a938a",
                     rock="#5f5a55", rock_d="#48443f", sky=((0.62, 0.70, 0.78), (0.85, 0.86, 0.86)), fog=(0.66, 0.64, 0.60))),
    ("steppe", 2, dict(grass="#b9a85a", grass_d="#9c8c44", soil="#8a6a3e", soil_d="#70552f", stone="#a39a88",
                       tree="#6d7f3a", tree_d="#55652c", tree2="#a0903f", trunk="#6a4c2c", hill="#c4b370", far="#d9cfa0",
                       rock="#9b8b6a", rock_d="#7d6f52", sky=((0.50, 0.72, 0.93), (0.93, 0.92, 0.84)), fog=(0.92, 0.87, 0.72))),
    ("city", 3, dict(grass="#6f8f4a", grass_d="#587539", soil="#8d8f93", soil_d="#6f7176", stone="#b0b3b8",
                     tree="#4f7a3e", tree_d="#3c5f2f", tree2="#a85a3c", trunk="#5a3d22", hill="#7b8a8f", far="#aab4bb",
                     rock="#8d8f93", rock_d="#6f7176", sky=((0.58, 0.70, 0.84), (0.88, 0.89, 0.90)), fog=(0.80, 0.81, 0.84))),
    ("winter", 4, dict(grass="#eef3f7", grass_d="#cfdbe4", soil="#7d8a96", soil_d="#65717c", stone="#a9b4bd",
                       tree="#2f5a4a", tree_d="#234538", tree2="#f4f8fb", trunk="#4a3a2a", hill="#dfe8ef", far="#c3d2de",
                       rock="#8995a0", rock_d="#6c7781", sky=((0.70, 0.80, 0.90), (0.93, 0.95, 0.97)), fog=(0.90, 0.93, 0.96))),
    ("swamp", 5, dict(grass="#5d6b3a", grass_d="#4a562d", soil="#4a4430", soil_d="#3a3524", stone="#6b6a58",
                      tree="#4f5a34", tree_d="#3c4527", tree2="#6d5e42", trunk="#4a3f2c", hill="#5a6648", far="#86907a",
                      rock="#5d5846", rock_d="#474336", sky=((0.60, 0.68, 0.66), (0.82, 0.85, 0.80)), fog=(0.70, 0.76, 0.68))),
    ("mountain", 6, dict(grass="#6d8a4c", grass_d="#56703a", soil="#7b7f86", soil_d="#62666c", stone="#a0a4aa",
                         tree="#2d5238", tree_d="#213e2a", tree2="#3f6a45", trunk="#4a3a2a", hill="#6f8470", far="#a7b4c0",
                         rock="#7b7f86", rock_d="#5e6268", sky=((0.48, 0.68, 0.90), (0.84, 0.90, 0.96)), fog=(0.80, 0.85, 0.92))),
    ("desert", 7, dict(grass="#d9b56a", grass_d="#c29c50", soil="#b88a4a", soil_d="#9a713a", stone="#c9a57a",
                       tree="#5f8a4a", tree_d="#4a6e39", tree2="#a07a4a", trunk="#7a5a3a", hill="#dcb877", far="#e8d2a2",
                       rock="#b07d4e", rock_d="#8f623a", sky=((0.45, 0.68, 0.92), (0.97, 0.90, 0.74)), fog=(0.96, 0.86, 0.66))),
]

SLOPES = {  # degrees of the slope pairs per region type
    0: [1.5, 3, 5, 7], 1: [1.5, 3, 5, 7, 9, 11], 2: [1.2, 2.5, 4, 5.5], 3: [1.5, 3, 4.5, 6],
    4: [1.5, 3, 5, 7, 9], 5: [1, 2.5, 4, 5], 6: [1.5, 3.5, 6, 8, 10, 11.5], 7: [1.5, 3, 5, 6.5],
}
FLAT_SPEED = {0: [60, 70, -10], 1: [50, 60], 2: [70, 80, -5], 3: [50, 60, 40], 4: [50, 60], 5: [40, 50],
              6: [50, 60], 7: [70, 80]}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" '
            f'viewBox="0 0 {w:.0f} {h:.0f}">\n{body}</svg>\n')


def poly(pts, fill, extra=""):
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    return f'<polygon points="{p}" fill="{fill}"{extra}/>\n'


def rect(x, y, w, h, fill, rx=0, extra=""):
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" fill="{fill}"{extra}/>\n'


def circ(x, y, r, fill, extra=""):
    return f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{fill}"{extra}/>\n'


def line(x1, y1, x2, y2, stroke, w, extra=""):
    return (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
            f'stroke-width="{w:.1f}" stroke-linecap="round"{extra}/>\n')


def write(path, text):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


# ---------------------------------------------------------------- art: track
def ground_tile(c):
    w = h = 8 * PPU
    b = rect(0, 0, w, h, c["soil"])
    r = random.Random(hash(c["soil"]) & 0xffff)
    for y in range(0, h, 64):  # strata bands, shaded
        b += rect(0, y + 40, w, 10, c["soil_d"], extra=' opacity="0.55"')
    for _ in range(14):
        x, y, s = r.uniform(10, w - 10), r.uniform(10, h - 10), r.uniform(5, 13)
        b += f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{s:.1f}" ry="{s*0.65:.1f}" fill="{c["stone"]}"/>\n'
        b += f'<ellipse cx="{x+1.5:.1f}" cy="{y+2:.1f}" rx="{s*0.8:.1f}" ry="{s*0.4:.1f}" fill="{c["soil_d"]}" opacity="0.5"/>\n'
    return svg(w, h, b)


def flat_sign(c):  # a flat stretch with a kilometre post and a telegraph pole
    w, h = 20 * PPU, 8 * PPU
    y0 = h - 2 * PPU
    b = ""
    # telegraph pole
    px = w * 0.7
    b += rect(px - 5, 20, 10, y0 - 20, c["trunk"]) + rect(px - 3, 20, 3, y0 - 20, "#7a5a3a")
    b += rect(px - 40, 36, 80, 8, c["trunk"]) + "".join(circ(px + dx, 32, 5, LIGHT) for dx in (-32, -12, 12, 32))
    # kilometre post
    kx = w * 0.25
    b += rect(kx - 9, y0 - 70, 18, 70, LIGHT) + rect(kx - 9, y0 - 70, 18, 14, INK) + rect(kx + 3, y0 - 56, 6, 56, "#c4c9cf")
    return svg(w, h, b)


def bridge_piece(c, kind, width):
    w, h = width * PPU, 10 * PPU
    deck = 0.6 * PPU  # the road is 0.6 units below the sprite's top
    b = ""
    water_y = 6.2 * PPU
    if kind == "start":
        b += poly([(0, deck + 6), (w * 0.55, deck + 6), (w, water_y), (w, h), (0, h)], c["soil"])
        b += poly([(0, deck + 6), (w * 0.55, deck + 6), (w * 0.62, deck + 22), (0, deck + 22)], c["grass"])
        b += rect(w * 0.45, deck + 6, w * 0.25, h - deck - 6, c["stone"]) + rect(w * 0.45, deck + 6, 8, h - deck - 6, "#c4c9cf")
        for yy in range(int(deck + 30), int(h), 26):
            b += line(w * 0.45, yy, w * 0.70, yy, c["rock_d"], 2)
    elif kind == "end":
        b += poly([(w, deck + 6), (w * 0.45, deck + 6), (0, water_y), (0, h), (w, h)], c["soil"])
        b += poly([(w, deck + 6), (w * 0.45, deck + 6), (w * 0.38, deck + 22), (w, deck + 22)], c["grass"])
        b += rect(w * 0.30, deck + 6, w * 0.25, h - deck - 6, c["stone"]) + rect(w * 0.55 - 8, deck + 6, 8, h - deck - 6, c["rock_d"])
        for yy in range(int(deck + 30), int(h), 26):
            b += line(w * 0.30, yy, w * 0.55, yy, c["rock_d"], 2)
    else:  # a truss span on a pier
        b += rect(w * 0.42, deck + 40, w * 0.16, h - deck - 40, c["stone"]) + rect(w * 0.42, deck + 40, 6, h - deck - 40, "#c4c9cf")
        b += rect(w * 0.38, deck + 34, w * 0.24, 10, c["rock_d"])
    # deck and truss over the whole width
    b += rect(0, deck, w, 12, STEEL) + rect(0, deck + 12, w, 6, INK)
    if kind == "block":
        top = deck - 2.2 * PPU
        b += rect(0, top, w, 8, STEEL)
        n = 4
        for i in range(n):
            x0, x1 = w * i / n, w * (i + 1) / n
            b += line(x0, deck, x1, top + 4, STEEL, 6) + line(x0, top + 4, x1, deck, "#6c727a", 4)
            b += line(x0, top, x0, deck, STEEL, 6)
        b += line(w, top, w, deck, STEEL, 6)
    else:  # railings on the abutments
        for x in range(8, int(w), 40):
            b += rect(x, deck - 26, 5, 26, STEEL)
        b += rect(0, deck - 28, w, 5, STEEL)
    return svg(w, h, b)


def tunnel_piece(c, kind, width, variation):
    w, h = width * PPU, 16 * PPU
    road = 12 * PPU  # the road runs 4 units above the sprite's bottom
    b = ""
    top = 2.5 * PPU
    if kind == "block":
        b += rect(0, top, w, road - top, c["rock"])
        b += rect(0, top + 3 * PPU, w, road - top - 3 * PPU, "#1b1d21")  # the bore
        for x in range(0, int(w), 96):
            b += rect(x + 40, top + 3.6 * PPU, 10, road - top - 3.6 * PPU, "#2b2e33")  # ribs
            b += circ(x + 45, top + 3.4 * PPU + 6, 5, LAMP)
        b += poly([(0, top), (w * 0.3, top - 30), (w * 0.7, top - 18), (w, top)], c["rock_d"])
        b += rect(0, top - 10, w, 12, c["grass"], extra=' opacity="0.9"')
    else:
        # the hill face with a portal on the inner side
        inner = kind == "start"
        face_x = w * 0.55 if inner else w * 0.45
        pts = [(0, road), (0, road - 3 * PPU), (w * 0.5, top), (w, top), (w, road)] if inner else \
              [(w, road), (w, road - 3 * PPU), (w * 0.5, top), (0, top), (0, road)]
        b += poly(pts, c["rock"])
        b += poly([(p[0], p[1] + 14) for p in pts[1:3]] + [pts[2], pts[1]], c["grass"])
        arch_w = 5 * PPU if variation == 0 else 5.6 * PPU
        ax = face_x - arch_w / 2
        portal = c["stone"] if variation == 0 else "#9a9ea4"
        b += rect(ax - 14, road - 6.2 * PPU, arch_w + 28, 6.2 * PPU, portal)
        b += f'<path d="M {ax:.1f} {road:.1f} L {ax:.1f} {road - 3.4*PPU:.1f} A {arch_w/2:.1f} {arch_w/2:.1f} 0 0 1 {ax+arch_w:.1f} {road - 3.4*PPU:.1f} L {ax+arch_w:.1f} {road:.1f} Z" fill="#1b1d21"/>\n'
        if variation == 0:
            for i in range(7):
                ang = math.pi * (i + 0.5) / 7
                cx = ax + arch_w / 2 - math.cos(ang) * (arch_w / 2 + 7)
                cy = road - 3.4 * PPU - math.sin(ang) * (arch_w / 2 + 7)
                b += circ(cx, cy, 6, c["rock_d"])
        else:
            b += rect(ax - 14, road - 6.2 * PPU, arch_w + 28, 10, STEEL)
    b += rect(0, road, w, h - road, c["soil"]) + rect(0, road, w, 10, c["soil_d"])
    return svg(w, h, b)


# ---------------------------------------------------------------- art: props
def water_tile(deep, light):
    w, h = 8 * PPU, 6 * PPU
    b = rect(0, 0, w, h, deep) + rect(0, 0, w, 18, light)
    for y in (40, 90, 140):
        for x in range(10, int(w), 60):
            b += line(x, y, x + 26, y, light, 3, ' opacity="0.7"')
    return svg(w, h, b)


def swamp_pool():
    w, h = 4 * PPU, 1.2 * PPU
    b = rect(0, 6, w, h - 6, "#3f4a2a") + rect(0, 6, w, 6, "#5a6a38")
    b += f'<ellipse cx="30" cy="12" rx="10" ry="4" fill="#6f8f3a"/>\n<ellipse cx="90" cy="10" rx="8" ry="3" fill="#6f8f3a"/>\n'
    b += line(110, 12, 108, 0, "#6d7a3a", 3) + line(116, 12, 118, 2, "#6d7a3a", 3)
    return svg(w, h, b)


def stopor():
    w, h = 2.5 * PPU, 2.2 * PPU
    b = rect(6, 30, w - 12, 26, "#b8432f") + rect(6, 30, w - 12, 8, "#d2644f")
    for i in range(3):
        b += rect(10 + i * 22, 30, 10, 26, LIGHT, extra=' opacity="0.85"')
    b += rect(14, 56, 10, h - 56, INK) + rect(w - 24, 56, 10, h - 56, INK)
    b += circ(w / 2, 20, 8, "#e14b3b") + circ(w / 2 - 2, 18, 3, "#ffb3a8")
    return svg(w, h, b)


def platform(kind):
    w, h = 36 * PPU, 4 * PPU
    top = 2.2 * PPU
    b = rect(0, top, w, h - top, "#a9adb3") + rect(0, top, w, 10, "#c4c9cf") + rect(0, top + 10, w, 6, "#f2c230")
    for x in range(0, int(w), 64):
        b += line(x, top + 16, x, h, "#8d9197", 2)
    if kind == "crane":  # a loading dock with bollards and pallets
        for x in range(60, int(w) - 60, 180):
            b += rect(x, top - 22, 40, 22, "#9a6a3a") + rect(x, top - 22, 40, 5, "#b8844f") + line(x, top - 11, x + 40, top - 11, "#7a4f2a", 2)
            b += rect(x + 80, top - 14, 10, 14, INK)
    elif kind == "liquid":  # a pipe rack with hose posts
        b += rect(20, top - 40, w - 40, 8, STEEL) + rect(20, top - 52, w - 40, 6, "#6c727a")
        for x in range(40, int(w) - 20, 160):
            b += rect(x, top - 52, 8, 52, STEEL) + circ(x + 4, top - 60, 8, "#b8432f")
    elif kind == "manipulator":  # a ramp and timber stops
        b += poly([(0, top), (60, top - 30), (w - 60, top - 30), (w, top)], "#8d9197")
        b += rect(60, top - 30, w - 120, 6, "#c4c9cf")
        for x in range(120, int(w) - 100, 200):
            b += rect(x, top - 48, 10, 18, "#f2c230") + rect(x, top - 48, 10, 5, INK)
    else:  # a passenger platform: benches and lamps
        for x in range(90, int(w), 240):
            b += rect(x, top - 62, 6, 62, INK) + rect(x - 10, top - 70, 26, 10, STEEL) + circ(x + 3, top - 58, 5, LAMP)
            b += rect(x + 60, top - 16, 60, 6, "#7a4f2a") + rect(x + 62, top - 10, 5, 10, INK) + rect(x + 113, top - 10, 5, 10, INK)
    return svg(w, h, b)


def trigger(kind):
    w, h = 3 * PPU, 5 * PPU
    b = rect(w / 2 - 4, 40, 8, h - 40, STEEL)
    col = {"station": "#2f6fa8", "sand": "#d4a017", "add": "#3f8f4f", "tow": "#b8432f"}[kind]
    b += rect(8, 4, w - 16, 48, col, rx=8) + rect(12, 8, w - 24, 40, LIGHT, rx=6, extra=' opacity="0.25"')
    cx, cy = w / 2, 28
    if kind == "station":
        b += circ(cx, cy - 4, 12, LIGHT) + poly([(cx - 10, cy + 2), (cx + 10, cy + 2), (cx, cy + 18)], LIGHT) + circ(cx, cy - 4, 5, col)
    elif kind == "sand":
        b += poly([(cx - 14, cy - 10), (cx + 14, cy - 10), (cx + 9, cy + 14), (cx - 9, cy + 14)], LIGHT)
        b += poly([(cx - 14, cy - 10), (cx, cy - 20), (cx + 14, cy - 10)], "#e0b84a")
    elif kind == "add":
        b += rect(cx - 4, cy - 16, 8, 32, LIGHT) + rect(cx - 16, cy - 4, 32, 8, LIGHT)
    else:
        b += f'<path d="M {cx-4:.1f} {cy-16:.1f} L {cx-4:.1f} {cy+4:.1f} A 10 10 0 0 0 {cx+14:.1f} {cy+4:.1f}" stroke="{LIGHT}" stroke-width="6" fill="none"/>\n'
    return svg(w, h, b)


# ---------------------------------------------------------------- art: scenery
def pine(c, w, h, snow=False):
    b = rect(w / 2 - w * 0.05, h * 0.78, w * 0.1, h * 0.22, c["trunk"])
    for i in range(3):
        y0 = h * (0.05 + i * 0.22)
        y1 = h * (0.45 + i * 0.17)
        half = w * (0.26 + i * 0.12)
        b += poly([(w / 2, y0), (w / 2 + half, y1), (w / 2 - half, y1)], c["tree"])
        b += poly([(w / 2, y0), (w / 2 + half, y1), (w / 2 + half * 0.1, y1)], c["tree_d"])
        if snow:
            b += poly([(w / 2, y0), (w / 2 + half * 0.45, y0 + (y1 - y0) * 0.45), (w / 2 - half * 0.45, y0 + (y1 - y0) * 0.45)], "#f4f8fb")
    return svg(w, h, b)


def leafy(c, w, h, colour=None):
    col = colour or c["tree2"]
    b = rect(w / 2 - w * 0.06, h * 0.55, w * 0.12, h * 0.45, c["trunk"])
    for (x, y, r) in [(0.5, 0.3, 0.3), (0.3, 0.45, 0.22), (0.7, 0.45, 0.22), (0.5, 0.5, 0.24)]:
        b += circ(w * x, h * y, w * r, col)
    b += circ(w * 0.62, h * 0.48, w * 0.18, c["tree_d"], ' opacity="0.45"')
    b += circ(w * 0.4, h * 0.24, w * 0.1, "#ffffff", ' opacity="0.18"')
    return svg(w, h, b)


def cactus(c, w, h):
    g = c["tree"]
    b = rect(w * 0.42, h * 0.1, w * 0.16, h * 0.9, g, rx=int(w * 0.08))
    b += rect(w * 0.18, h * 0.35, w * 0.12, h * 0.3, g, rx=int(w * 0.06)) + rect(w * 0.18, h * 0.58, w * 0.3, h * 0.08, g)
    b += rect(w * 0.7, h * 0.25, w * 0.12, h * 0.3, g, rx=int(w * 0.06)) + rect(w * 0.52, h * 0.5, w * 0.3, h * 0.08, g)
    b += rect(w * 0.52, h * 0.12, w * 0.05, h * 0.86, c["tree_d"], extra=' opacity="0.6"')
    return svg(w, h, b)


def house(c, w, h):
    b = rect(w * 0.1, h * 0.35, w * 0.8, h * 0.65, c["rock"]) + rect(w * 0.6, h * 0.35, w * 0.3, h * 0.65, c["rock_d"])
    b += poly([(0, h * 0.38), (w / 2, h * 0.05), (w, h * 0.38)], c["tree2"])
    for x in (0.2, 0.45, 0.7):
        b += rect(w * x, h * 0.5, w * 0.12, h * 0.14, LAMP, extra=' opacity="0.8"')
    return svg(w, h, b)


def dead_tree(c, w, h):
    b = line(w / 2, h, w / 2, h * 0.2, c["trunk"], w * 0.1)
    b += line(w / 2, h * 0.5, w * 0.2, h * 0.25, c["trunk"], w * 0.06) + line(w / 2, h * 0.4, w * 0.82, h * 0.18, c["trunk"], w * 0.06)
    b += line(w * 0.3, h * 0.95, w * 0.25, h * 0.6, "#6d7a3a", 3) + line(w * 0.7, h * 0.95, w * 0.78, h * 0.62, "#6d7a3a", 3)
    return svg(w, h, b)


def rock_pile(c, w, h):
    b = poly([(0, h), (w * 0.2, h * 0.4), (w * 0.5, h * 0.15), (w * 0.8, h * 0.45), (w, h)], c["rock"])
    b += poly([(w * 0.5, h * 0.15), (w * 0.8, h * 0.45), (w, h), (w * 0.55, h)], c["rock_d"])
    return svg(w, h, b)


def mix(a, b, t):
    a, b = hexc(a), hexc(b)
    return "#%02x%02x%02x" % tuple(int(255 * (x + (y - x) * t)) for x, y in zip(a, b))


def strip(c, far):
    """A ground strip 10 units deep whose top edge is the piece's ground line."""
    w, h = 24 * PPU, 10 * PPU
    top, fill = (mix(c["grass"], c["far"], 0.45), mix(c["grass_d"], c["far"], 0.45)) if far else (c["grass"], c["grass_d"])
    b = rect(0, 10, w, h - 10, fill) + rect(0, 6, w, 18, top)
    for x in range(10, int(w), 34):
        b += line(x, 12, x + 6, 2, top, 3)
    b += rect(0, 60, w, h - 60, mix(fill, c["soil_d"], 0.25), extra=' opacity="0.6"')
    return svg(w, h, b)


def hills(c, w_units, h_units, colour, shade, seed, jag=False):
    w, h = w_units * PPU, h_units * PPU
    r = random.Random(seed)
    pts = [(0, h)]
    n = 7
    for i in range(n + 1):
        x = w * i / n
        y = h * (r.uniform(0.15, 0.45) if jag and i % 2 == 1 else r.uniform(0.4, 0.65))
        pts.append((x, y))
    pts.append((w, h))
    # the left and right edges meet at one height, so tiles join
    pts[1] = (0, h * 0.55)
    pts[-2] = (w, h * 0.55)
    b = poly(pts, colour)
    shade_pts = [(x, y + (h - y) * 0.35) for x, y in pts[1:-1]]
    b += poly([(0, h)] + shade_pts + [(w, h)], shade, ' opacity="0.55"')
    if jag:
        for x, y in pts[2:-2:2]:
            b += poly([(x, y), (x + w * 0.04, y + h * 0.1), (x - w * 0.04, y + h * 0.1)], "#f4f8fb", ' opacity="0.85"')
    return svg(w, h, b)


def skyline(c, w_units, h_units, colour, seed):
    w, h = w_units * PPU, h_units * PPU
    r = random.Random(seed)
    b = ""
    x = 0
    while x < w:
        bw = r.uniform(60, 140)
        bh = r.uniform(0.3, 0.85) * h
        b += rect(x, h - bh, bw - 6, bh, colour)
        for wy in range(int(h - bh + 14), int(h) - 10, 24):
            for wx in range(int(x + 10), int(x + bw - 16), 22):
                if r.random() < 0.35:
                    b += rect(wx, wy, 8, 10, LAMP, extra=' opacity="0.6"')
        x += bw
    return svg(w, h, b)


def hexc(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))


def colour(t, a=1.0):
    return {"r": round(t[0], 3), "g": round(t[1], 3), "b": round(t[2], 3), "a": a}


# ---------------------------------------------------------------- data
def v2(x, y):
    return {"x": round(x, 4), "y": round(y, 4)}


def slow_zones(width, angle):
    up = angle > 0
    k = 1 + abs(angle) / 12
    z = lambda x: {"x": round(x, 3), "size": v2(1.5, 6),
                   "lineDrag": round(0.05 + 0.03 * abs(angle), 3) if up else 0.02,
                   "k_Temperature": round(k, 3) if up else 0.8,
                   "lineDragLeft": 0.02 if up else round(0.05 + 0.03 * abs(angle), 3),
                   "k_TemperatureLeft": 0.8 if up else round(k, 3),
                   "velocity": v2(0, 0) if up else v2(round(0.02 * abs(angle), 3), 0),
                   "velocityLeft": v2(round(-0.02 * abs(angle), 3), 0) if up else v2(0, 0)}
    return [z(-width / 2 + 1), z(width / 2 - 1)]


def region_chunks(name, rtype, c):
    base = f"sprites/track/{name}/"
    ground = base + "ground.svg"
    fs = FLAT_SPEED[rtype]
    chunks = [
        {"name": "flat_20", "kind": "Chunk_shape", "chance": 100, "road": [v2(-10, 0), v2(10, 0)], "ground": ground,
         "speedRange": fs, "priority": 0},
        {"name": "flat_10", "kind": "Chunk_shape", "chance": 60, "road": [v2(-5, 0), v2(5, 0)], "ground": ground,
         "speedRange": fs, "priority": 0},
        {"name": "flat_post", "kind": "Chunk_sprite", "chance": 12, "road": [v2(-10, 0), v2(10, 0)],
         "PercentLayer": 1.0, "sprite": base + "flat_post.svg", "sprite_size": v2(20, 8), "sprite_y": 2, "ground": ground,
         "speedRange": fs, "priority": 0},
    ]
    for a in SLOPES[rtype]:
        width = 30 if a < 8 else 24
        hgt = round(width * math.tan(math.radians(a)), 4)
        climb = [-15 if a >= 7 else -10, -5] if a >= 4 else [-5]
        fall = [-25, -20] if a >= 7 else ([-15, -10] if a >= 4 else [-5])
        for sign, sr, nm in ((1, climb, "up"), (-1, fall, "down")):
            chunks.append({"name": f"slope_{nm}_{a:g}", "kind": "Chunk_shape", "chance": 100,
                           "road": [v2(-width / 2, 0), v2(width / 2, sign * hgt)], "ground": ground,
                           "SpeedZoneStart": -2, "SpeedZoneEnd": 2, "priority": 2, "speedRange": sr,
                           "slow_zones": slow_zones(width, sign * a)})
    bridge_speed = [40, 50] if rtype != 5 else [30, 40]
    for tb, nm, wd in ((0, "start", 8), (1, "block", 12), (2, "end", 8)):
        e = {"name": f"bridge_{nm}", "kind": "Bridge", "road": [v2(-wd / 2, 0), v2(wd / 2, 0)],
             "sprite": base + f"bridge_{nm}.svg", "sprite_size": v2(wd, 10), "sprite_y": -4.4,
             "Type_block": tb, "variation": 0, "priority": 3, "SpeedZoneStart": -4, "SpeedZoneEnd": 4}
        if tb == 0:
            e["speedRange"] = bridge_speed
        if tb == 1:
            e["reverb"] = {"present": True, "minDistance": 10, "maxDistance": 20}
        chunks.append(e)
    for var, block_w in ((0, 16), (1, 24)):
        for tb, nm, wd in ((0, "start", 10), (1, "block", block_w), (2, "end", 10)):
            e = {"name": f"tunnel{var}_{nm}", "kind": "Tonnel", "road": [v2(-wd / 2, 0), v2(wd / 2, 0)],
                 "sprite": base + (f"tunnel_{nm}.svg" if var == 0 else f"tunnel_{nm}.svg"),
                 "sprite_size": v2(wd, 16), "sprite_y": 4, "ground": ground,
                 "Type_block": tb, "variation": var, "priority": 1, "SpeedZoneStart": 0, "SpeedZoneEnd": 3}
            if tb == 0:
                e["smoke_triggers"] = [{"x": 0, "size": v2(2, 8), "activeSmoke": False, "activeLight": True}]
            if tb == 2:
                e["smoke_triggers"] = [{"x": 0, "size": v2(2, 8), "activeSmoke": True, "activeLight": False}]
            if tb == 1:
                e["trigger_Switcher"] = True
                e["reverb"] = {"present": True, "minDistance": 10, "maxDistance": 20}
            chunks.append(e)
    return {"type": rtype, "top_color": colour(hexc(c["grass"])), "ballast_color": colour(hexc(c["stone"])),
            "chunks": chunks}


def scenery(name, rtype, c):
    base = f"sprites/track/{name}/"
    write(base + "strip_near.svg", strip(c, False))
    write(base + "strip_far.svg", strip(c, True))
    kinds = {0: ("pine", "leafy"), 1: ("pine", "rock"), 2: ("leafy", "rock"), 3: ("house", "leafy"),
             4: ("pine_snow", "pine"), 5: ("dead", "leafy"), 6: ("pine", "rock"), 7: ("cactus", "rock")}[rtype]
    sizes = {}
    for i, k in enumerate(kinds):
        fn = base + f"tree_{'ab'[i]}.svg"
        w, h = (3, 6) if k.startswith("pine") else (4, 5) if k == "leafy" else (2, 4) if k == "cactus" else \
            (5, 4) if k == "house" else (3, 4.5) if k == "dead" else (4, 2.5)
        art = {"pine": lambda: pine(c, w * PPU, h * PPU), "pine_snow": lambda: pine(c, w * PPU, h * PPU, True),
               "leafy": lambda: leafy(c, w * PPU, h * PPU), "cactus": lambda: cactus(c, w * PPU, h * PPU),
               "house": lambda: house(c, w * PPU, h * PPU), "dead": lambda: dead_tree(c, w * PPU, h * PPU),
               "rock": lambda: rock_pile(c, w * PPU, h * PPU)}[k]()
        write(fn, art)
        sizes[fn] = (w, h)
    jag = rtype in (1, 4, 6)
    write(base + "bg_near.svg", hills(c, 48, 12, c["hill"], c["grass_d"], rtype * 11 + 1))
    if rtype == 3:
        write(base + "bg_far.svg", skyline(c, 64, 18, c["far"], rtype * 13))
    else:
        write(base + "bg_far.svg", hills(c, 64, 18, c["far"], c["hill"], rtype * 13 + 5, jag or rtype == 7))

    def piece(scale, count, far):
        trees = []
        names = list(sizes)
        for i in range(count):
            fn = names[i % len(names)] if rtype != 3 or i % 3 else names[0]
            w, h = sizes[fn]
            x = -12 + 24 * (i + 0.5) / count
            trees.append({"sprite": fn, "position": v2(x, h * scale / 2 - 0.15), "size": v2(w * scale, h * scale)})
        return {"sprite": base + ("strip_far.svg" if far else "strip_near.svg"), "size": v2(24, 10), "y": 0, "chance_active": 85, "chance_invert": 50,
                "chance_move": 30, "trees": trees}

    near = {"paralaxSpeed": 0.25, "VerticalRatio": 0.5, "countBlocks": 4, "y": -1.5, "sorting_order": -10,
            "max_depth_tree": 0.5, "pieces": [piece(1.0, 5, False), piece(1.0, 4, False)]}
    far = {"paralaxSpeed": 0.5, "VerticalRatio": 0.5, "countBlocks": 4, "y": 1.5, "sorting_order": -20,
           "max_depth_tree": 0.5, "pieces": [piece(0.6, 7, True)]}
    bg_near = {"paralaxSpeed": 0.75, "countBlocks": 3, "y": 0.5, "sorting_order": -30,
               "pieces": [{"sprite": base + "bg_near.svg", "size": v2(48, 12), "chance_active": 100, "trees": []}]}
    bg_far = {"paralaxSpeed": 0.9, "countBlocks": 3, "y": 2, "sorting_order": -40,
              "pieces": [{"sprite": base + "bg_far.svg", "size": v2(64, 18), "chance_active": 100, "trees": []}]}
    sky = c["sky"]
    return {"region_Type": rtype, "SpeedScaleY": 0.3, "CountLayers": 2, "DeltaYCamera": 0.5,
            "CutoffTreeDistance": 500, "FogColor": colour(c["fog"], 0.35), "AlphaAdditColor": colour(c["fog"], 0.12),
            "sky_top": colour(sky[0]), "sky_bottom": colour(sky[1]),
            "layers": [near, far], "layers_bg": [bg_near, bg_far]}


def main():
    sets = []
    for name, rtype, c in REGIONS:
        base = f"sprites/track/{name}/"
        write(base + "ground.svg", ground_tile(c))
        write(base + "flat_post.svg", flat_sign(c))
        for nm, wd in (("start", 8), ("block", 12), ("end", 8)):
            write(base + f"bridge_{nm}.svg", bridge_piece(c, nm, wd))
        for nm, wd in (("start", 10), ("block", 16), ("end", 10)):
            write(base + f"tunnel_{nm}.svg", tunnel_piece(c, nm, wd, 0))
        write(f"track/chunks/{name}.json", json.dumps(region_chunks(name, rtype, c), ensure_ascii=False, indent=1) + "\n")
        sets.append(scenery(name, rtype, c))
    write("track/parallax.json", json.dumps(sets, ensure_ascii=False, indent=1) + "\n")
    s = "sprites/track/"
    write(s + "water.svg", water_tile("#2f6f9a", "#5fa0c8"))
    write(s + "water_swamp.svg", water_tile("#3f5a3a", "#6f8a52"))
    write(s + "swamp_water.svg", swamp_pool())
    write(s + "stopor.svg", stopor())
    for k in ("crane", "liquid", "manipulator", "non_craft"):
        write(s + f"platform_{k}.svg", platform(k))
    for k in ("station", "sand", "add", "tow"):
        write(s + f"trigger_{k}.svg", trigger(k))
    plat = lambda k: {"sprite": s + f"platform_{k}.svg", "size": v2(36, 4), "PlacePosition": v2(0, -1.1)}
    props = {
        "Stantion_crane_template": plat("crane"), "Stantion_liquid_template": plat("liquid"),
        "Stantion_manipulator_template": plat("manipulator"), "Stantion_non_craft_template": plat("non_craft"),
        "Water_template": {"sprite": s + "water.svg", "size": v2(8, 6)},
        "WaterSwamp_template": {"sprite": s + "water_swamp.svg", "size": v2(8, 6)},
        "SwampWaterTemplate": {"sprite": s + "swamp_water.svg", "size": v2(4, 1.2)},
        "stopor": {"sprite": s + "stopor.svg", "size": v2(2.5, 2.2), "PlacePosition": v2(0, -1.1)},
        "stantionTriggerTemplate": {"id": "tutorial_station", "sprite": s + "trigger_station.svg", "size": v2(3, 5)},
        "sandTriggerTemplate": {"id": "tutorial_sand", "sprite": s + "trigger_sand.svg", "size": v2(3, 5)},
        "addMissionTutorialTemplate": {"id": "tutorial_add_mission", "sprite": s + "trigger_add.svg", "size": v2(3, 5)},
        "TowTutorialTemplate": {"id": "tutorial_tow", "sprite": s + "trigger_tow.svg", "size": v2(3, 5)},
    }
    write("track/props.json", json.dumps(props, ensure_ascii=False, indent=1) + "\n")
    gen = {"AllBlockDeltaSpawn": -0.001, "DeltaWater": -5.2, "MinMax_flat": v2(40, 120),
           "max_bridge_dist": v2(2, 5), "max_tonnel_dist": v2(2, 6), "frontStantionDist": 200,
           "postStantionDist": 100, "minZoneLenght": 10, "TutorialSeed": 101, "distToTutorialTrigger": 200,
           "max_angle": 12, "max_height": 0,
           "Barrier_percents": [{"type": 0, "percent": 25}, {"type": 1, "percent": 25}, {"type": 3, "percent": 50}]}
    write("track/generator.json", json.dumps(gen, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
