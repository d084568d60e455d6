#!/usr/bin/env python3
"""Draws the cargo yard's art (data/sprites/yard/): the backdrop, the rail, the ground strip and
the gripper dock, in the project palette (ink #23262b, steel #5a5f66, light #e9ecef, brass
#c9a227, lamp #ffe08a). Run from the repository root; the files are committed."""
import random

OUT = "data/sprites/yard/"
INK, STEEL, STEEL_D, STEEL_L = "#23262b", "#5a5f66", "#3d4147", "#8a9098"
SHADE, LIGHT, LAMP, BRASS = "#c4c9cf", "#e9ecef", "#ffe08a", "#c9a227"
SOIL, SOIL_D, GRASS = "#6b4a2e", "#4a3320", "#5b8a3c"


def write(name, w, h, body, defs=""):
    with open(OUT + name, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        if defs:
            f.write(f"<defs>{defs}</defs>\n")
        f.write(body)
        f.write("</svg>\n")


def background():
    rnd = random.Random(7)
    w, h = 2048, 1152
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#7fb3d9"/><stop offset="0.65" stop-color="#cfe3ee"/>'
            '<stop offset="1" stop-color="#f1e6cf"/></linearGradient>'
            '<linearGradient id="hill" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#8fae7a"/><stop offset="1" stop-color="#6d8a5c"/></linearGradient>'
            '<linearGradient id="shed" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="{STEEL_L}"/><stop offset="1" stop-color="{STEEL}"/></linearGradient>'
            '<linearGradient id="silo" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="{LIGHT}"/><stop offset="0.6" stop-color="{SHADE}"/>'
            f'<stop offset="1" stop-color="{STEEL_L}"/></linearGradient>')
    b = [f'<rect width="{w}" height="{h}" fill="url(#sky)"/>']
    # sun and clouds
    b.append(f'<circle cx="1700" cy="190" r="70" fill="{LAMP}" opacity="0.85"/>')
    for cx, cy, s in [(300, 160, 1.0), (900, 110, 1.3), (1400, 240, 0.8)]:
        b.append(f'<g opacity="0.9" fill="#ffffff">'
                 f'<ellipse cx="{cx}" cy="{cy}" rx="{90*s}" ry="{30*s}"/>'
                 f'<ellipse cx="{cx+60*s}" cy="{cy-18*s}" rx="{60*s}" ry="{32*s}"/>'
                 f'<ellipse cx="{cx-55*s}" cy="{cy-8*s}" rx="{50*s}" ry="{24*s}"/></g>')
    # far hills, two layers
    for layer, (base, amp, col, op) in enumerate([(700, 90, "#a9c2a0", 0.8), (780, 70, "url(#hill)", 1)]):
        pts = [f"0,{h}"]
        x = 0
        while x <= w:
            pts.append(f"{x},{base - amp * abs(((x / 300.0 + layer) % 2) - 1) - rnd.uniform(0, 25):.0f}")
            x += 64
        pts.append(f"{w},{h}")
        b.append(f'<polygon points="{" ".join(pts)}" fill="{col}" opacity="{op}"/>')
    # warehouses with shaded roofs and lit windows
    for x0, ww, hh in [(80, 360, 230), (520, 260, 180), (1180, 420, 260)]:
        y0 = 900 - hh
        b.append(f'<rect x="{x0}" y="{y0}" width="{ww}" height="{hh}" fill="url(#shed)" stroke="{INK}" stroke-width="4"/>')
        b.append(f'<polygon points="{x0-14},{y0} {x0+ww/2},{y0-70} {x0+ww+14},{y0}" fill="{STEEL_D}" stroke="{INK}" stroke-width="4"/>')
        for k in range(int(ww // 60)):
            b.append(f'<rect x="{x0+20+k*60}" y="{y0+30}" width="34" height="26" fill="{LAMP}" opacity="0.75" stroke="{INK}" stroke-width="2"/>')
        b.append(f'<rect x="{x0+ww/2-50}" y="{900-120}" width="100" height="120" fill="{STEEL_D}" stroke="{INK}" stroke-width="3"/>')
        for k in range(6):
            b.append(f'<line x1="{x0+ww/2-50}" y1="{900-120+k*20}" x2="{x0+ww/2+50}" y2="{900-120+k*20}" stroke="{INK}" stroke-width="1.5" opacity="0.5"/>')
    # silos and a water tower
    for k in range(3):
        x0 = 1700 + k * 90
        b.append(f'<rect x="{x0}" y="560" width="80" height="340" rx="6" fill="url(#silo)" stroke="{INK}" stroke-width="4"/>')
        b.append(f'<ellipse cx="{x0+40}" cy="560" rx="40" ry="14" fill="{SHADE}" stroke="{INK}" stroke-width="4"/>')
        b.append(f'<rect x="{x0+8}" y="620" width="64" height="8" fill="{BRASS}" opacity="0.8"/>')
    b.append(f'<g stroke="{INK}" stroke-width="4"><line x1="880" y1="900" x2="910" y2="640"/><line x1="1010" y1="900" x2="980" y2="640"/>'
             f'<line x1="890" y1="800" x2="1000" y2="800" stroke-width="3"/></g>')
    b.append(f'<rect x="880" y="560" width="130" height="90" rx="10" fill="{STEEL}" stroke="{INK}" stroke-width="4"/>'
             f'<rect x="880" y="575" width="130" height="16" fill="{STEEL_L}" opacity="0.6"/>')
    # the yard's fence line and the near ground haze
    for x in range(0, w, 48):
        b.append(f'<rect x="{x}" y="870" width="6" height="42" fill="{STEEL_D}"/>')
    b.append(f'<rect x="0" y="878" width="{w}" height="5" fill="{STEEL_D}"/><rect x="0" y="896" width="{w}" height="4" fill="{STEEL_D}"/>')
    b.append(f'<rect x="0" y="910" width="{w}" height="{h-910}" fill="#b49a6e"/>')
    b.append(f'<rect x="0" y="910" width="{w}" height="14" fill="{GRASS}" opacity="0.7"/>')
    write("background.svg", w, h, "\n".join(b) + "\n", defs)


def rail():
    w, h = 512, 48
    defs = ('<linearGradient id="steel" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{LIGHT}"/><stop offset="0.35" stop-color="{STEEL_L}"/>'
            f'<stop offset="1" stop-color="{STEEL_D}"/></linearGradient>'
            '<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#8a5a34"/><stop offset="1" stop-color="#5a3a22"/></linearGradient>')
    b = [f'<rect x="0" y="22" width="{w}" height="26" fill="#7d7468"/>']
    for k in range(8):
        x = 8 + k * 64
        b.append(f'<rect x="{x}" y="16" width="44" height="18" rx="2" fill="url(#wood)" stroke="{INK}" stroke-width="2"/>')
        b.append(f'<rect x="{x+6}" y="12" width="8" height="6" fill="{STEEL_D}"/><rect x="{x+30}" y="12" width="8" height="6" fill="{STEEL_D}"/>')
    b.append(f'<rect x="0" y="0" width="{w}" height="14" fill="url(#steel)" stroke="{INK}" stroke-width="2"/>')
    b.append(f'<rect x="0" y="2" width="{w}" height="3" fill="#ffffff" opacity="0.5"/>')
    write("rail.svg", w, h, "\n".join(b) + "\n", defs)


def ground():
    rnd = random.Random(3)
    w, h = 1024, 192
    defs = ('<linearGradient id="soil" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#8a6a44"/><stop offset="0.3" stop-color="{SOIL}"/>'
            f'<stop offset="1" stop-color="{SOIL_D}"/></linearGradient>')
    b = [f'<rect width="{w}" height="{h}" fill="url(#soil)"/>',
         f'<rect width="{w}" height="10" fill="#a58a5e"/>']
    for _ in range(220):
        x, y, r = rnd.uniform(0, w), rnd.uniform(14, h), rnd.uniform(2, 6)
        col = rnd.choice(["#8d8f93", "#5a5f66", "#a58a5e", "#3d2a1a"])
        b.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r:.1f}" ry="{r*0.7:.1f}" fill="{col}" opacity="0.8"/>')
    b.append(f'<rect y="0" width="{w}" height="3" fill="{INK}" opacity="0.6"/>')
    write("ground.svg", w, h, "\n".join(b) + "\n", defs)


def dock():
    w, h = 384, 96
    defs = ('<linearGradient id="deck" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#a9adb3"/><stop offset="1" stop-color="{STEEL}"/></linearGradient>')
    b = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#deck)" stroke="{INK}" stroke-width="4"/>',
         f'<rect x="0" y="0" width="{w}" height="10" fill="#f2c230" stroke="{INK}" stroke-width="2"/>']
    for k in range(0, w, 32):
        b.append(f'<polygon points="{k},0 {k+16},0 {k+6},10 {k-10},10" fill="{INK}" opacity="0.85"/>')
    for k in range(4):
        x = 24 + k * 112
        b.append(f'<rect x="{x}" y="24" width="40" height="60" fill="{STEEL_D}" stroke="{INK}" stroke-width="3"/>'
                 f'<line x1="{x}" y1="24" x2="{x+40}" y2="84" stroke="{INK}" stroke-width="2"/>'
                 f'<line x1="{x+40}" y1="24" x2="{x}" y2="84" stroke="{INK}" stroke-width="2"/>')
    write("dock.svg", w, h, "\n".join(b) + "\n", defs)


if __name__ == "__main__":
    background()
    rail()
    ground()
    dock()
