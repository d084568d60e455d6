#!/usr/bin/env python3
"""Draws the loaders' art (data/sprites/loader/): the crane gantry, trolley, wheel and cable, the
gripper, the bucket, the chute and the hose, the loose bulk lumps, the stream drops and the
joystick, in the project palette (ink #23262b, steel #5a5f66 / #3d4147 / #8a9098, light #e9ecef,
shade #c4c9cf, brass #c9a227, lamp #ffe08a; crane yellow #e3a72f). Run from the repository root;
the files are committed."""
import math
import random

OUT = "data/sprites/loader/"
INK, STEEL, STEEL_D, STEEL_L = "#23262b", "#5a5f66", "#3d4147", "#8a9098"
SHADE, LIGHT, LAMP, BRASS = "#c4c9cf", "#e9ecef", "#ffe08a", "#c9a227"
CRANE, CRANE_D, CRANE_L = "#e3a72f", "#b47a1c", "#f4cb6a"
RUST, RUST_D = "#8c4a2a", "#5e2f1a"


def write(name, w, h, body, defs=""):
    with open(OUT + name, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        if defs:
            f.write(f"<defs>{defs}</defs>\n")
        f.write(body)
        f.write("</svg>\n")


def vgrad(id_, top, bottom, mid=None):
    stops = f'<stop offset="0" stop-color="{top}"/>'
    if mid:
        stops += f'<stop offset="0.5" stop-color="{mid}"/>'
    stops += f'<stop offset="1" stop-color="{bottom}"/>'
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="1">{stops}</linearGradient>'


def hgrad(id_, left, right, mid=None):
    stops = f'<stop offset="0" stop-color="{left}"/>'
    if mid:
        stops += f'<stop offset="0.5" stop-color="{mid}"/>'
    stops += f'<stop offset="1" stop-color="{right}"/>'
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="1" y2="0">{stops}</linearGradient>'


def rgrad(id_, inner, outer, cx=0.4, cy=0.35):
    return (f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="0.7">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/></radialGradient>')


def bolt(x, y, r=3):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{STEEL_L}" stroke="{INK}" stroke-width="1"/>'
            f'<circle cx="{x - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" r="{r * 0.35:.1f}" fill="{LIGHT}"/>')


def gantry():
    # 90 × 1.2 units at 20 px a unit: a box truss, yellow, with braces and end plates.
    w, h = 1800, 24
    defs = vgrad("chord", CRANE_L, CRANE_D, CRANE)
    b = f'<rect x="0" y="2" width="{w}" height="5" fill="url(#chord)" stroke="{INK}" stroke-width="1.5"/>'
    b += f'<rect x="0" y="17" width="{w}" height="5" fill="url(#chord)" stroke="{INK}" stroke-width="1.5"/>'
    for i in range(0, w, 30):
        b += f'<path d="M{i} 7 L{i + 15} 17 L{i + 30} 7" fill="none" stroke="{CRANE_D}" stroke-width="2.5"/>'
        b += f'<path d="M{i} 7 L{i + 15} 17 L{i + 30} 7" fill="none" stroke="{INK}" stroke-width="0.6" opacity="0.5"/>'
    for i in range(0, w + 1, 150):
        b += f'<rect x="{i - 2}" y="2" width="4" height="20" fill="{STEEL_D}"/>'
    b += f'<rect x="0" y="21" width="{w}" height="2" fill="{INK}" opacity="0.35"/>'
    write("gantry.svg", w, h, b, defs)


def trolley():
    w, h = 192, 84  # 3.2 × 1.4 units
    defs = vgrad("body", CRANE_L, CRANE_D, CRANE) + vgrad("cab", "#4d5258", STEEL_D) + vgrad("glass", "#c8ecf7", "#6fb3cf")
    b = f'<rect x="10" y="22" width="172" height="40" rx="6" fill="url(#body)" stroke="{INK}" stroke-width="3"/>'
    b += f'<rect x="22" y="8" width="70" height="20" rx="4" fill="url(#cab)" stroke="{INK}" stroke-width="2.5"/>'
    b += f'<rect x="104" y="12" width="66" height="14" rx="3" fill="{STEEL}" stroke="{INK}" stroke-width="2"/>'
    for i in range(6):
        b += f'<rect x="{110 + i * 10}" y="14" width="4" height="10" fill="{STEEL_D}"/>'
    b += f'<rect x="30" y="30" width="34" height="18" rx="3" fill="url(#glass)" stroke="{INK}" stroke-width="2"/>'
    b += f'<path d="M34 44 L46 32" stroke="{LIGHT}" stroke-width="3" opacity="0.7"/>'
    for i in range(5):
        b += f'<path d="M{76 + i * 18} 58 L{88 + i * 18} 28" stroke="{CRANE_D}" stroke-width="4"/>'
    b += f'<rect x="10" y="56" width="172" height="6" fill="{INK}" opacity="0.3"/>'
    b += f'<circle cx="170" cy="40" r="6" fill="{LAMP}" stroke="{INK}" stroke-width="2"/>'
    b += f'<circle cx="168" cy="38" r="2" fill="#fff8d8"/>'
    b += f'<rect x="84" y="62" width="24" height="16" fill="{STEEL_D}" stroke="{INK}" stroke-width="2"/>'
    b += bolt(18, 30) + bolt(174, 54) + bolt(18, 54)
    write("trolley.svg", w, h, b, defs)


def wheel():
    w = h = 60
    defs = rgrad("rim", STEEL_L, STEEL_D)
    b = f'<circle cx="30" cy="30" r="27" fill="url(#rim)" stroke="{INK}" stroke-width="3"/>'
    b += f'<circle cx="30" cy="30" r="18" fill="{STEEL}" stroke="{INK}" stroke-width="2"/>'
    for k in range(5):
        a = k * 2 * math.pi / 5
        b += (f'<line x1="30" y1="30" x2="{30 + 17 * math.cos(a):.1f}" y2="{30 + 17 * math.sin(a):.1f}" '
              f'stroke="{STEEL_D}" stroke-width="5" stroke-linecap="round"/>')
    b += f'<circle cx="30" cy="30" r="6" fill="{BRASS}" stroke="{INK}" stroke-width="2"/>'
    b += f'<path d="M12 18 A22 22 0 0 1 26 8" fill="none" stroke="{LIGHT}" stroke-width="3" opacity="0.6"/>'
    write("wheel.svg", w, h, b, defs)


def cable():
    w, h = 20, 80
    defs = hgrad("wire", STEEL_D, STEEL_D, STEEL_L)
    b = ""
    for x in (3, 12):
        b += f'<rect x="{x}" y="0" width="5" height="{h}" fill="url(#wire)"/>'
        for y in range(0, h, 8):
            b += f'<path d="M{x} {y + 6} L{x + 5} {y}" stroke="{INK}" stroke-width="0.8" opacity="0.45"/>'
    write("cable.svg", w, h, b, defs)


def gripper():
    # 6.4 × 8.6 units at 50 px a unit; the loader's body is at the top centre (y 0 = top 0.2 u).
    w, h = 320, 430
    defs = (vgrad("block", CRANE_L, CRANE_D, CRANE) + hgrad("arm", STEEL_D, STEEL_D, STEEL_L)
            + vgrad("beam", CRANE_L, CRANE_D) + hgrad("jaw", STEEL, STEEL_D, STEEL_L))
    b = f'<rect x="120" y="2" width="80" height="44" rx="8" fill="url(#block)" stroke="{INK}" stroke-width="3"/>'
    b += f'<circle cx="160" cy="24" r="13" fill="{STEEL}" stroke="{INK}" stroke-width="2.5"/>'
    b += f'<circle cx="160" cy="24" r="5" fill="{BRASS}" stroke="{INK}" stroke-width="1.5"/>'
    b += f'<text x="136" y="42" font-family="sans-serif" font-size="9" font-weight="bold" fill="{INK}">20 t</text>'
    # telescopic mast
    b += f'<rect x="148" y="44" width="24" height="200" fill="url(#arm)" stroke="{INK}" stroke-width="2.5"/>'
    b += f'<rect x="152" y="150" width="16" height="130" fill="url(#arm)" stroke="{INK}" stroke-width="2"/>'
    for y in (70, 110, 190, 230):
        b += f'<rect x="146" y="{y}" width="28" height="5" fill="{STEEL_D}"/>'
    # spreader beam
    b += f'<rect x="12" y="272" width="296" height="22" rx="4" fill="url(#beam)" stroke="{INK}" stroke-width="3"/>'
    for x in range(30, 300, 34):
        b += f'<path d="M{x} 276 L{x + 14} 290" stroke="{CRANE_D}" stroke-width="3"/>'
    b += bolt(24, 283) + bolt(296, 283) + bolt(160, 283, 4)
    # hydraulic rams to the jaws
    for x, d in ((34, 1), (286, -1)):
        b += f'<rect x="{x - 5}" y="292" width="10" height="30" fill="{STEEL_L}" stroke="{INK}" stroke-width="1.5"/>'
        b += f'<rect x="{x - 3}" y="318" width="6" height="14" fill="{LIGHT}" stroke="{INK}" stroke-width="1"/>'
    # jaws: L-shaped, teeth inwards (the jaw colliders sit at ±2.75 u, 6.2..7.6 u down)
    for x0, inward in ((10, 1), (310, -1)):
        xs = x0 + inward * 14
        pts = f"{x0},{294} {xs},{294} {xs},{416} {xs + inward * 12},{426} {x0},{426}"
        b += f'<polygon points="{pts}" fill="url(#jaw)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        for t in range(6):
            y = 312 + t * 18
            b += (f'<polygon points="{xs},{y} {xs + inward * 7},{y + 5} {xs},{y + 10}" fill="{STEEL_L}" '
                  f'stroke="{INK}" stroke-width="1"/>')
        b += f'<rect x="{min(x0, xs) + 3}" y="298" width="4" height="120" fill="{LIGHT}" opacity="0.35"/>'
    b += f'<rect x="16" y="292" width="288" height="4" fill="{INK}" opacity="0.3"/>'
    write("gripper.svg", w, h, b, defs)


def bucket():
    w, h = 174, 138  # 2.9 × 2.3 units at 60 px a unit
    defs = vgrad("shell", "#a35a33", RUST_D, RUST) + vgrad("head", CRANE_L, CRANE_D, CRANE)
    b = f'<rect x="67" y="2" width="40" height="24" rx="5" fill="url(#head)" stroke="{INK}" stroke-width="2.5"/>'
    b += bolt(87, 14, 4)
    for x1, x2 in ((78, 30), (96, 144)):
        b += f'<line x1="{x1}" y1="24" x2="{x2}" y2="50" stroke="{STEEL_D}" stroke-width="5"/>'
        b += f'<line x1="{x1}" y1="24" x2="{x2}" y2="50" stroke="{STEEL_L}" stroke-width="1.5" stroke-dasharray="4 3"/>'
    # two clam halves
    b += (f'<path d="M14 48 L86 48 L86 132 Q40 132 14 96 Z" fill="url(#shell)" stroke="{INK}" '
          f'stroke-width="3" stroke-linejoin="round"/>')
    b += (f'<path d="M160 48 L88 48 L88 132 Q134 132 160 96 Z" fill="url(#shell)" stroke="{INK}" '
          f'stroke-width="3" stroke-linejoin="round"/>')
    for x in (30, 50, 70, 104, 124, 144):
        b += f'<path d="M{x} 56 L{x} {110 if x in (30, 144) else 124}" stroke="{RUST_D}" stroke-width="3" opacity="0.6"/>'
    b += f'<rect x="12" y="44" width="150" height="10" rx="3" fill="{STEEL}" stroke="{INK}" stroke-width="2"/>'
    b += f'<path d="M20 60 Q24 92 40 112" fill="none" stroke="#c47a50" stroke-width="4" opacity="0.55"/>'
    for x in range(22, 160, 16):
        b += f'<circle cx="{x}" cy="49" r="2" fill="{STEEL_L}"/>'
    write("bucket.svg", w, h, b, defs)


def chute():
    w, h = 108, 168  # 1.8 × 2.8 units
    defs = hgrad("steel", STEEL_D, STEEL_D, STEEL_L) + vgrad("head", CRANE_L, CRANE_D, CRANE)
    b = f'<rect x="34" y="2" width="40" height="22" rx="5" fill="url(#head)" stroke="{INK}" stroke-width="2.5"/>'
    b += (f'<path d="M6 26 L102 26 L102 44 L70 100 L70 150 L38 150 L38 100 L6 44 Z" fill="url(#steel)" '
          f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    b += f'<rect x="4" y="24" width="100" height="10" fill="{CRANE}" stroke="{INK}" stroke-width="2"/>'
    b += f'<path d="M16 44 L48 96" stroke="{LIGHT}" stroke-width="4" opacity="0.45"/>'
    for y in (110, 126, 142):
        b += f'<rect x="36" y="{y}" width="36" height="4" fill="{STEEL_D}"/>'
    b += f'<rect x="34" y="150" width="40" height="14" rx="3" fill="{STEEL}" stroke="{INK}" stroke-width="2.5"/>'
    b += f'<rect x="42" y="160" width="24" height="6" fill="{INK}"/>'
    b += bolt(14, 29, 3) + bolt(94, 29, 3)
    write("chute.svg", w, h, b, defs)


def hose():
    w, h = 84, 276  # 1.4 × 4.6 units at 60 px a unit
    defs = (vgrad("reel", CRANE_L, CRANE_D, CRANE) + hgrad("pipe", "#1f2226", "#1f2226", "#4a4f56")
            + vgrad("nozzle", "#e6c65a", "#8f7214", BRASS))
    b = f'<rect x="8" y="2" width="68" height="40" rx="8" fill="url(#reel)" stroke="{INK}" stroke-width="3"/>'
    b += f'<circle cx="42" cy="22" r="15" fill="{STEEL_D}" stroke="{INK}" stroke-width="2.5"/>'
    for r in (11, 7):
        b += f'<circle cx="42" cy="22" r="{r}" fill="none" stroke="#2f3338" stroke-width="3"/>'
    b += f'<circle cx="42" cy="22" r="3" fill="{BRASS}"/>'
    path = "M42 40 C42 80, 28 100, 34 140 S48 200, 42 232"
    b += f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>'
    b += f'<path d="{path}" fill="none" stroke="url(#pipe)" stroke-width="13" stroke-linecap="round"/>'
    b += f'<path d="{path}" fill="none" stroke="#6a7078" stroke-width="2" stroke-dasharray="3 9" opacity="0.8"/>'
    for y in (70, 130, 190):
        b += f'<rect x="28" y="{y}" width="26" height="5" rx="2" fill="{STEEL_L}" stroke="{INK}" stroke-width="1"/>'
    b += (f'<path d="M30 228 L54 228 L50 262 L46 272 L38 272 L34 262 Z" fill="url(#nozzle)" stroke="{INK}" '
          f'stroke-width="2.5" stroke-linejoin="round"/>')
    b += f'<rect x="28" y="236" width="28" height="6" fill="{CRANE_D}" stroke="{INK}" stroke-width="1.5"/>'
    b += f'<rect x="52" y="238" width="18" height="6" rx="2" fill="#b8432f" stroke="{INK}" stroke-width="1.5"/>'
    write("hose.svg", w, h, b, defs)


def lump(name, seed, light, dark, speck):
    # 1.0 × 0.85 units at 80 px a unit; the outline matches the piece's collider in the data.
    w, h = 80, 68
    rnd = random.Random(seed)
    pts = [(6, 40), (14, 14), (36, 4), (62, 10), (76, 34), (68, 58), (40, 66), (14, 60)]
    defs = rgrad("rock", light, dark, 0.35, 0.3)
    poly = " ".join(f"{x},{y}" for x, y in pts)
    b = f'<polygon points="{poly}" fill="url(#rock)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
    # facets
    b += f'<polygon points="14,14 36,4 40,30" fill="{light}" opacity="0.55"/>'
    b += f'<polygon points="40,30 76,34 68,58" fill="{dark}" opacity="0.5"/>'
    b += f'<polygon points="6,40 40,30 14,60" fill="{dark}" opacity="0.25"/>'
    b += f'<path d="M40 30 L62 10 M40 30 L40 66 M40 30 L14 14" stroke="{INK}" stroke-width="1" opacity="0.35"/>'
    for _ in range(9):
        x, y = rnd.uniform(16, 64), rnd.uniform(14, 56)
        b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.uniform(1, 2.3):.1f}" fill="{speck}" opacity="0.8"/>'
    write(name, w, h, b, defs)


def drop():
    w = h = 32
    defs = rgrad("d", "#ffffff", "#d8d8d8", 0.35, 0.3)
    b = f'<path d="M16 2 Q27 16 27 21 A11 11 0 0 1 5 21 Q5 16 16 2 Z" fill="url(#d)"/>'
    b += f'<ellipse cx="12" cy="19" rx="3" ry="4" fill="#ffffff" opacity="0.9"/>'
    write("stream_drop.svg", w, h, b, defs)


def grain():
    w = h = 32
    defs = rgrad("g", "#ffffff", "#cfcfcf", 0.35, 0.3)
    b = '<ellipse cx="16" cy="16" rx="13" ry="8" transform="rotate(-30 16 16)" fill="url(#g)"/>'
    b += '<ellipse cx="12" cy="13" rx="4" ry="2" transform="rotate(-30 16 16)" fill="#ffffff"/>'
    write("grain_bit.svg", w, h, b, defs)


def joystick():
    w = h = 256
    defs = rgrad("base", "#4d5258", "#25282c", 0.5, 0.45) + rgrad("knob", CRANE_L, CRANE_D, 0.38, 0.32)
    b = f'<circle cx="128" cy="128" r="122" fill="url(#base)" stroke="{INK}" stroke-width="6" opacity="0.92"/>'
    b += f'<circle cx="128" cy="128" r="96" fill="none" stroke="{STEEL_L}" stroke-width="3" stroke-dasharray="10 12" opacity="0.6"/>'
    for a in range(4):
        ang = a * math.pi / 2
        cx, cy = 128 + 108 * math.cos(ang), 128 + 108 * math.sin(ang)
        tip = [(cx + 10 * math.cos(ang), cy + 10 * math.sin(ang)),
               (cx + 9 * math.cos(ang + 2.2), cy + 9 * math.sin(ang + 2.2)),
               (cx + 9 * math.cos(ang - 2.2), cy + 9 * math.sin(ang - 2.2))]
        b += '<polygon points="' + " ".join(f"{x:.1f},{y:.1f}" for x, y in tip) + f'" fill="{LIGHT}" opacity="0.8"/>'
    write("joystick_base.svg", w, h, b, defs)
    b = f'<circle cx="64" cy="66" r="58" fill="{INK}" opacity="0.35"/>'
    b += f'<circle cx="64" cy="62" r="56" fill="url(#knob)" stroke="{INK}" stroke-width="5"/>'
    b += f'<circle cx="64" cy="62" r="34" fill="none" stroke="{CRANE_D}" stroke-width="4"/>'
    b += f'<ellipse cx="48" cy="42" rx="16" ry="9" fill="#fff3c8" opacity="0.7"/>'
    write("joystick_knob.svg", 128, 128, b, defs)
    b = f'<rect x="22" y="0" width="20" height="128" rx="10" fill="{STEEL}" stroke="{INK}" stroke-width="4"/>'
    b += f'<rect x="27" y="6" width="5" height="116" rx="2" fill="{STEEL_L}" opacity="0.7"/>'
    write("joystick_arm.svg", 64, 128, b)


def main():
    gantry()
    trolley()
    wheel()
    cable()
    gripper()
    bucket()
    chute()
    hose()
    lump("coal_lump.svg", 1, "#55565c", "#1c1c1f", "#7b7d85")
    lump("ore_lump.svg", 2, "#a0604a", "#4e2a22", "#c9a227")
    lump("gravel_lump.svg", 3, "#b9b4a8", "#6f6a60", "#8a857a")
    drop()
    grain()
    joystick()


if __name__ == "__main__":
    main()
