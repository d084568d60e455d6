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


def gauge_faces():
    """The yard's three dials on the cab's gauge face: the car's load, the train's weight and the
    loading clock, each with its own icon below the hub."""
    import math
    ticks = []
    for k in range(9):
        a = math.radians(225 - k * 33.75)
        big = k % 2 == 0
        r0, r1 = (112, 96) if big else (112, 104)
        ticks.append(f'<line x1="{150 + r0 * math.cos(a):.1f}" y1="{150 - r0 * math.sin(a):.1f}" '
                     f'x2="{150 + r1 * math.cos(a):.1f}" y2="{150 - r1 * math.sin(a):.1f}" stroke="{INK}" '
                     f'stroke-width="{5 if big else 2.5}" stroke-linecap="round"/>')
    base = ('<circle cx="150" cy="150" r="146" fill="#8a6a24" stroke="#23262b" stroke-width="4"/>'
            '<circle cx="150" cy="150" r="136" fill="#c9a24a"/>'
            '<path d="M30,110 A124,124 0 0 1 270,110 A130,120 0 0 0 30,110 Z" fill="#ecd28a" opacity="0.8"/>'
            '<circle cx="150" cy="150" r="122" fill="#f3efe2" stroke="#23262b" stroke-width="3"/>'
            '<path d="M40,190 A122,122 0 0 0 260,190 A118,100 0 0 1 40,190 Z" fill="#d9d2bc" opacity="0.9"/>'
            + "".join(ticks))
    shade = '<circle cx="150" cy="150" r="122" fill="none" stroke="#000" stroke-width="6" opacity="0.12"/>'
    icons = {
        "gauge_face_car.svg": (f'<rect x="122" y="198" width="56" height="24" rx="3" fill="{STEEL}" stroke="{INK}" stroke-width="3"/>'
                               f'<rect x="128" y="192" width="44" height="8" fill="#9a6a3a" stroke="{INK}" stroke-width="2"/>'
                               f'<circle cx="134" cy="226" r="6" fill="{INK}"/><circle cx="166" cy="226" r="6" fill="{INK}"/>'),
        "gauge_face_train.svg": (f'<rect x="108" y="200" width="36" height="22" rx="3" fill="{STEEL}" stroke="{INK}" stroke-width="3"/>'
                                 f'<rect x="148" y="200" width="44" height="22" rx="3" fill="#3f8f4f" stroke="{INK}" stroke-width="3"/>'
                                 f'<rect x="176" y="188" width="10" height="12" fill="{STEEL_D}" stroke="{INK}" stroke-width="2"/>'
                                 + "".join(f'<circle cx="{x}" cy="226" r="5" fill="{INK}"/>' for x in (116, 136, 156, 184))),
        "gauge_face_timer.svg": (f'<circle cx="150" cy="214" r="17" fill="{LIGHT}" stroke="{INK}" stroke-width="3"/>'
                                 f'<rect x="145" y="190" width="10" height="7" fill="{BRASS}" stroke="{INK}" stroke-width="2"/>'
                                 f'<line x1="150" y1="214" x2="150" y2="202" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
                                 f'<line x1="150" y1="214" x2="159" y2="218" stroke="#b8432f" stroke-width="3" stroke-linecap="round"/>'),
    }
    for name, icon in icons.items():
        write(name, 300, 300, base + icon + shade + "\n")


gauge_faces()


def controls():
    """The joystick's ring and knob and the loader toggle's two faces."""
    ring = ('<radialGradient id="ring" cx="0.5" cy="0.45" r="0.6">'
            f'<stop offset="0" stop-color="{STEEL_L}" stop-opacity="0.35"/><stop offset="1" stop-color="{STEEL_D}" stop-opacity="0.75"/></radialGradient>')
    b = [f'<circle cx="150" cy="150" r="144" fill="url(#ring)" stroke="{INK}" stroke-width="6"/>',
         f'<circle cx="150" cy="150" r="100" fill="none" stroke="{LIGHT}" stroke-width="3" stroke-dasharray="10 12" opacity="0.8"/>']
    for a in ("150,22 138,44 162,44", "150,278 138,256 162,256", "22,150 44,138 44,162", "278,150 256,138 256,162"):
        b.append(f'<polygon points="{a}" fill="{LIGHT}" stroke="{INK}" stroke-width="2"/>')
    write("joystick_base.svg", 300, 300, "\n".join(b) + "\n", ring)
    knob = ('<radialGradient id="knob" cx="0.4" cy="0.35" r="0.7">'
            f'<stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="{SHADE}"/><stop offset="1" stop-color="{STEEL}"/></radialGradient>')
    write("joystick_knob.svg", 160, 160,
          f'<circle cx="80" cy="84" r="72" fill="{INK}" opacity="0.35"/>'
          f'<circle cx="80" cy="78" r="70" fill="url(#knob)" stroke="{INK}" stroke-width="5"/>'
          f'<circle cx="80" cy="78" r="30" fill="none" stroke="{STEEL_D}" stroke-width="4" opacity="0.6"/>\n', knob)
    for name, col, icon in (("toggle_off.svg", "#3f8f4f", f'<path d="M100,80 L100,150 M70,120 L100,150 L130,120" fill="none" stroke="{LIGHT}" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>'),
                            ("toggle_on.svg", "#b8432f", f'<path d="M100,150 L100,80 M70,110 L100,80 L130,110" fill="none" stroke="{LIGHT}" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>')):
        grad = (f'<linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>'
                f'<stop offset="1" stop-color="#000000" stop-opacity="0.25"/></linearGradient>')
        write(name, 200, 220,
              f'<circle cx="100" cy="112" r="94" fill="{INK}" opacity="0.4"/>'
              f'<circle cx="100" cy="104" r="92" fill="{col}" stroke="{INK}" stroke-width="6"/>'
              f'<circle cx="100" cy="104" r="92" fill="url(#t)"/>'
              f'<circle cx="100" cy="104" r="74" fill="none" stroke="{BRASS}" stroke-width="5"/>' + icon + "\n", grad)


controls()
