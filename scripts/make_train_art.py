#!/usr/bin/env python3
"""Draws the locomotive and car sprites of data/sprites/trains and data/sprites/cars.

Every locomotive has three layers at 32 px per metre, all the size of its layout: `_body.svg`
(the paintable shell in light greys, so the paint colour tints it), `_detail.svg` (frame, cab
windows, chimney, lamps, rails, in the fixed palette) and `_icon.svg` (the whole locomotive in its
standard colour with wheels and rods, for the garage). The wheels and coupling rods are their own
sprites, turned and moved by the game. Cars are one sprite each plus a shared car wheel.

Coordinates are metres from the left end on the rail top, y up; the front of a locomotive is on
the right (the cars hang on its left). Run from the repository root:
    python3 scripts/make_train_art.py
"""
import json
import math
import os

PPM = 32
INK, STEEL, STEEL_D, STEEL_L = "#23262b", "#5a5f66", "#3d4147", "#8a9098"
LIGHT, SHADE, SHADE_D, HILITE = "#e9ecef", "#c4c9cf", "#a3a9b1", "#f8f9fa"
GLASS, GLASS_D, LAMP, BRASS, RED = "#9fd3e6", "#6fb1c9", "#ffe08a", "#c9a227", "#b8432f"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sprites")


class Svg:
    def __init__(self, w, h):
        self.w, self.h, self.items = w, h, []

    def X(self, x):
        return round(x * PPM, 2)

    def Y(self, y):
        return round((self.h - y) * PPM, 2)

    def rect(self, x, y, w, h, fill, rx=0, stroke=None, sw=1.5, opacity=None):
        s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        o = f' fill-opacity="{opacity}"' if opacity is not None else ""
        self.items.append(f'<rect x="{self.X(x)}" y="{self.Y(y + h)}" width="{round(w * PPM, 2)}" '
                          f'height="{round(h * PPM, 2)}" rx="{round(rx * PPM, 2)}" fill="{fill}"{o}{s}/>')

    def circle(self, x, y, r, fill, stroke=None, sw=1.5):
        s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        self.items.append(f'<circle cx="{self.X(x)}" cy="{self.Y(y)}" r="{round(r * PPM, 2)}" fill="{fill}"{s}/>')

    def poly(self, pts, fill, stroke=None, sw=1.5, opacity=None):
        s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
        o = f' fill-opacity="{opacity}"' if opacity is not None else ""
        p = " ".join(f"{self.X(x)},{self.Y(y)}" for x, y in pts)
        self.items.append(f'<polygon points="{p}" fill="{fill}"{o}{s}/>')

    def line(self, x1, y1, x2, y2, stroke, sw=1.5):
        self.items.append(f'<line x1="{self.X(x1)}" y1="{self.Y(y1)}" x2="{self.X(x2)}" y2="{self.Y(y2)}" '
                          f'stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round"/>')

    def path(self, d, fill, stroke=None, sw=1.5):
        s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
        self.items.append(f'<path d="{d}" fill="{fill}"{s}/>')

    def text(self):
        w, h = round(self.w * PPM), round(self.h * PPM)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                + "\n".join(self.items) + "\n</svg>\n")


def tint(hex_colour, factor):
    """The paint colour multiplied by a grey, as the game tints the body layer."""
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{max(0, min(255, int(v * factor))):02x}" for v in c)


class Loco:
    """Collects one locomotive's layers; `b` paints the body (greys), `d` the details."""

    def __init__(self, name, size, colour):
        self.name, self.size, self.colour = name, size, colour
        self.body = Svg(*size)
        self.detail = Svg(*size)
        self.icon_body = Svg(*size)

    # Body shapes are drawn twice: in greys for the tintable layer, and tinted for the icon.
    def b_rect(self, x, y, w, h, tone=LIGHT, rx=0):
        self.body.rect(x, y, w, h, tone, rx)
        self.icon_body.rect(x, y, w, h, tint(self.colour, int(tone[1:3], 16) / 255), rx)

    def b_poly(self, pts, tone=LIGHT):
        self.body.poly(pts, tone)
        self.icon_body.poly(pts, tint(self.colour, int(tone[1:3], 16) / 255))

    def b_circle(self, x, y, r, tone=LIGHT):
        self.body.circle(x, y, r, tone)
        self.icon_body.circle(x, y, r, tint(self.colour, int(tone[1:3], 16) / 255))

    # A shell with its light top, its shade below and a highlight line: the flat-shaded look.
    def b_shell(self, x, y, w, h, rx=0.1):
        self.b_rect(x, y, w, h, LIGHT, rx)
        self.b_rect(x, y, w, h * 0.32, SHADE, rx)
        self.b_rect(x + 0.1, y + h * 0.78, w - 0.2, h * 0.08, HILITE, 0.04)

    def boiler(self, x0, x1, y, r):
        """A round boiler seen from the side, with its bands."""
        self.b_rect(x0, y - r, x1 - x0, 2 * r, LIGHT, r * 0.35)
        self.b_rect(x0, y - r, x1 - x0, r * 0.7, SHADE, r * 0.3)
        self.b_rect(x0 + 0.1, y + r * 0.45, x1 - x0 - 0.2, r * 0.22, HILITE, 0.05)
        n = max(2, int((x1 - x0) / 1.4))
        for i in range(1, n):
            bx = x0 + (x1 - x0) * i / n
            self.detail.rect(bx - 0.05, y - r, 0.1, 2 * r, BRASS, 0.02)

    def smokebox(self, x0, x1, y, r):
        self.detail.rect(x0, y - r * 1.04, x1 - x0, 2.08 * r, STEEL_D, r * 0.3)
        self.detail.rect(x1 - 0.12, y - r * 0.8, 0.12, 1.6 * r, INK, 0.05)
        self.detail.circle(x1 - 0.05, y, 0.08, STEEL_L)

    def chimney(self, x, y, h, w=0.5):
        d = self.detail
        d.rect(x - w / 2, y, w, h, INK, 0.05)
        d.rect(x - w / 2 - 0.1, y + h - 0.18, w + 0.2, 0.22, STEEL, 0.05)
        d.rect(x - w / 2 + 0.06, y + 0.1, 0.08, h - 0.3, STEEL, 0.03)

    def dome(self, x, y, w=0.7, h=0.45, brass=False):
        if brass:
            self.detail.rect(x - w / 2, y, w, h, BRASS, w * 0.45)
            self.detail.rect(x - w / 2 + 0.08, y + h * 0.55, w * 0.3, h * 0.25, HILITE, 0.05)
        else:
            self.b_rect(x - w / 2, y, w, h, LIGHT, w * 0.45)
            self.b_rect(x - w / 2, y, w, h * 0.35, SHADE, 0.05)

    def cab(self, x, y, w, h, window_rows=1, roof_over=0.15):
        self.b_shell(x, y, w, h, 0.08)
        d = self.detail
        d.rect(x - roof_over, y + h, w + 2 * roof_over, 0.22, INK, 0.08)
        d.rect(x - roof_over + 0.1, y + h + 0.12, w + 2 * roof_over - 0.2, 0.06, STEEL_L, 0.03)
        ww = min(0.9, (w - 0.6) / 2)
        for k in range(2 if w > 2.0 else 1):
            wx = x + 0.3 + k * (ww + 0.25)
            d.rect(wx, y + h * 0.52, ww, h * 0.36, GLASS, 0.08, INK, 2)
            d.rect(wx + 0.06, y + h * 0.72, ww * 0.35, h * 0.1, "#d8f0f7", 0.03)
        d.rect(x + 0.05, y + 0.15, 0.06, h * 0.7, STEEL_L, 0.03)  # grab rail
        # Panel line under the windows.
        d.rect(x + 0.1, y + h * 0.45, w - 0.2, 0.05, SHADE_D)

    def frame(self, x0, x1, y, h=0.45):
        d = self.detail
        d.rect(x0, y, x1 - x0, h, INK, 0.04)
        d.rect(x0, y + h - 0.1, x1 - x0, 0.1, STEEL, 0.02)
        for bx in (x0 - 0.25, x1):
            by = y + 0.05
            if by > 1.2:  # a high frame: a drop plate carries the buffer down to the coupling height
                d.rect(bx + (0.1 if bx < x0 else 0), 0.8, 0.15, by - 0.75, STEEL_D, 0.03)
                by = 0.85
            d.rect(bx, by, 0.25, 0.3, STEEL, 0.03)  # buffer beams
            d.rect(bx + (0 if bx < x0 else 0.15), by + 0.05, 0.1, 0.2, STEEL_L, 0.02)

    def running_board(self, x0, x1, y):
        self.detail.rect(x0, y, x1 - x0, 0.14, INK, 0.03)
        self.detail.rect(x0, y + 0.1, x1 - x0, 0.04, STEEL_L)

    def lamp(self, x, y, facing=1):
        d = self.detail
        d.rect(x - 0.22, y - 0.22, 0.44, 0.44, INK, 0.1)
        d.circle(x + 0.06 * facing, y, 0.17, LAMP, INK, 1.5)
        d.circle(x + 0.1 * facing, y + 0.05, 0.05, "#fff6d5")

    def cylinder(self, x, y, w=1.2, h=0.55):
        d = self.detail
        d.rect(x, y, w, h, STEEL_D, 0.08)
        d.rect(x + 0.1, y + h - 0.14, w - 0.2, 0.07, STEEL_L, 0.03)
        d.rect(x - 0.05, y + 0.05, 0.1, h - 0.1, STEEL, 0.02)
        d.rect(x + w - 0.05, y + 0.05, 0.1, h - 0.1, STEEL, 0.02)

    def cowcatcher(self, x, y, h=0.7):
        self.detail.poly([(x, y + h), (x + 0.25, y + h), (x + 0.9, y + 0.05), (x, y + 0.05)], STEEL_D, INK, 1.5)
        for k in range(3):
            self.detail.line(x + 0.05, y + 0.2 + k * 0.17, x + 0.55 - k * 0.15, y + 0.2 + k * 0.17, STEEL_L, 1.5)

    def handrail(self, x0, x1, y):
        self.detail.line(x0, y, x1, y, STEEL_L, 2)
        n = max(2, int((x1 - x0) / 1.5))
        for i in range(n + 1):
            px = x0 + (x1 - x0) * i / n
            self.detail.line(px, y, px, y - 0.25, STEEL_L, 1.5)

    def grille(self, x, y, w, h, slats=6):
        self.detail.rect(x, y, w, h, STEEL_D, 0.05)
        for i in range(slats):
            sy = y + 0.06 + i * (h - 0.12) / slats
            self.detail.rect(x + 0.06, sy, w - 0.12, (h - 0.12) / slats * 0.45, INK)

    def rivets(self, x0, x1, y, step=0.45):
        x = x0
        while x <= x1:
            self.detail.circle(x, y, 0.04, SHADE_D)
            x += step


def wheel_svg(radius, spokes, counter=True):
    """A spoked driving wheel with tyre, rim, hub and crank pin (at +x, the rods attach there)."""
    s = Svg(2 * radius, 2 * radius)
    c = radius
    s.circle(c, c, radius, INK)
    s.circle(c, c, radius * 0.86, STEEL)
    s.circle(c, c, radius * 0.74, STEEL_D)
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        s.line(c + math.cos(a) * radius * 0.18, c + math.sin(a) * radius * 0.18,
               c + math.cos(a) * radius * 0.74, c + math.sin(a) * radius * 0.74, STEEL_L, max(2.0, radius * 7))
    if counter:  # the counterweight opposite the crank
        a0, a1 = math.radians(140), math.radians(220)
        pts = [(c + math.cos(a0 + (a1 - a0) * k / 8) * radius * 0.72, c + math.sin(a0 + (a1 - a0) * k / 8) * radius * 0.72)
               for k in range(9)]
        pts += [(c + math.cos(a1) * radius * 0.35, c + math.sin(a1) * radius * 0.35),
                (c + math.cos(a0) * radius * 0.35, c + math.sin(a0) * radius * 0.35)]
        s.poly(pts, STEEL_D, INK, 1)
    s.circle(c, c, radius * 0.22, STEEL_L, INK, 1.5)
    s.circle(c, c, radius * 0.09, INK)
    s.circle(c + radius * 0.5, c, radius * 0.11, "#d0d4d9", INK, 1.5)  # crank pin
    s.circle(c, c, radius * 0.93, "none", HILITE, 1)
    return s.text()


def rod_svg():
    """A coupling rod, 3 m long; the game stretches it between two crank pins."""
    s = Svg(3.0, 0.4)
    s.rect(0.05, 0.12, 2.9, 0.16, STEEL_L, 0.06, INK, 1.5)
    s.rect(0.1, 0.17, 2.8, 0.04, HILITE, 0.02)
    for x in (0.2, 2.8):
        s.circle(x, 0.2, 0.18, STEEL, INK, 1.5)
        s.circle(x, 0.2, 0.07, INK)
    return s.text()


def steam_base(L, x0, x1, wheels, r, frame_y=None):
    fy = frame_y if frame_y is not None else r * 2 - 0.15
    L.frame(x0, x1, fy)
    return fy + 0.45


def sparrow():
    L = Loco("sparrow", (8, 5.8), "#3f8f4f")
    top = steam_base(L, 0.3, 7.7, None, 0.5, 0.85)
    L.running_board(0.3, 7.7, top)
    L.cab(0.5, top + 0.1, 2.5, 2.7)
    L.boiler(3.0, 7.1, top + 1.0, 0.85)
    L.smokebox(6.4, 7.3, top + 1.0, 0.85)
    L.b_rect(3.1, top + 0.1, 3.2, 0.8, SHADE)  # side tank
    L.b_rect(3.1, top + 0.55, 3.2, 0.3, LIGHT)
    L.rivets(3.3, 6.1, top + 0.75)
    L.chimney(6.8, top + 1.8, 1.3, 0.45)
    L.dome(5.0, top + 1.8, 0.8, 0.5, brass=True)
    L.dome(3.9, top + 1.8, 0.5, 0.3)
    L.cylinder(6.2, 0.85, 1.1, 0.55)
    L.lamp(7.55, top + 0.55)
    L.cowcatcher(7.3, 0.15, 0.65)
    L.detail.line(3.1, top + 1.95, 6.3, top + 1.95, STEEL_L, 2)
    return L


def kestrel():
    L = Loco("kestrel", (10, 5.8), "#2f6fa8")
    top = steam_base(L, 0.3, 9.7, None, 0.5, 0.85)
    L.running_board(0.3, 9.7, top)
    L.cab(0.4, top + 0.1, 2.8, 2.8)
    L.boiler(3.2, 8.9, top + 1.05, 0.9)
    L.smokebox(8.3, 9.3, top + 1.05, 0.9)
    L.b_rect(3.3, top + 0.1, 4.6, 1.1, LIGHT, 0.1)  # saddle tanks
    L.b_rect(3.3, top + 0.1, 4.6, 0.35, SHADE, 0.08)
    L.rivets(3.5, 7.7, top + 0.95)
    L.chimney(8.8, top + 1.95, 1.2, 0.5)
    L.dome(6.8, top + 1.95, 0.8, 0.5, brass=True)
    L.dome(4.6, top + 1.95, 0.9, 0.45)
    L.cylinder(8.0, 0.85, 1.3, 0.6)
    L.lamp(9.55, top + 0.6)
    L.cowcatcher(9.3, 0.15, 0.65)
    L.handrail(3.4, 8.3, top + 1.6)
    return L


def falcon():
    L = Loco("falcon", (12, 5.8), "#b8432f")
    top = steam_base(L, 0.3, 11.7, None, 0.5, 0.85)
    L.running_board(0.3, 11.7, top + 0.2)
    L.cab(0.4, top + 0.3, 3.0, 2.9)
    L.boiler(3.4, 10.8, top + 1.3, 1.0)
    L.smokebox(10.1, 11.2, top + 1.3, 1.0)
    L.chimney(10.6, top + 2.25, 0.95, 0.55)
    L.dome(8.2, top + 2.25, 0.9, 0.45, brass=True)
    L.dome(6.3, top + 2.25, 0.9, 0.45)
    L.dome(4.7, top + 2.25, 0.6, 0.3)
    # Smoke deflectors.
    L.b_poly([(10.0, top + 0.35), (11.4, top + 0.35), (11.4, top + 2.0), (10.3, top + 2.4), (10.0, top + 2.4)], SHADE)
    L.detail.rect(10.0, top + 0.35, 0.06, 2.05, INK)
    L.cylinder(9.6, 0.8, 1.5, 0.7)
    L.lamp(11.55, top + 0.75)
    L.cowcatcher(11.3, 0.15, 0.6)
    L.handrail(3.6, 9.8, top + 1.95)
    L.detail.rect(3.4, top + 0.35, 6.5, 0.12, BRASS)
    return L


def golden_arrow():
    L = Loco("golden_arrow", (12, 5.8), "#d4a017")
    top = 1.3
    L.frame(0.3, 11.7, 0.85)
    # Streamlined casing: a long shell ending in a rounded bullet nose.
    L.b_poly([(0.4, top), (10.4, top), (11.5, top + 0.4), (11.9, top + 1.3), (11.5, top + 2.3), (10.2, top + 2.9),
              (0.4, top + 2.9)], LIGHT)
    L.b_poly([(0.4, top), (10.4, top), (11.5, top + 0.4), (11.75, top + 0.9), (0.4, top + 0.9)], SHADE)
    L.b_rect(0.6, top + 2.55, 9.6, 0.1, HILITE, 0.04)
    # Skirt over the wheels with cut-outs.
    d = L.detail
    for cx in (1.0, 4.33, 7.67, 11.0):
        d.rect(cx - 0.62, 0.85, 1.24, 0.5, STEEL_D, 0.3)
    d.rect(0.4, top + 1.05, 10.6, 0.18, INK)
    d.rect(0.4, top + 1.1, 10.6, 0.06, BRASS)
    d.poly([(10.9, top + 1.05), (11.7, top + 1.1), (11.7, top + 1.2), (10.9, top + 1.23)], INK)
    L.cab(0.5, top + 1.3, 2.6, 1.55, roof_over=0.05)
    d.rect(3.6, top + 2.9, 0.6, 0.35, INK, 0.1)  # low chimney
    d.rect(3.5, top + 3.15, 0.8, 0.12, STEEL, 0.04)
    for k in range(5):
        d.rect(5.0 + k * 1.0, top + 1.6, 0.5, 0.7, STEEL_D, 0.12)  # portholes of the casing
        d.rect(5.08 + k * 1.0, top + 1.9, 0.15, 0.3, STEEL_L, 0.05)
    L.lamp(11.5, top + 1.9)
    d.circle(11.3, top + 0.55, 0.22, LAMP, INK, 1.5)
    return L


def buffalo():
    L = Loco("buffalo", (14, 5.8), "#7a4f2a")
    fy = 1.35
    L.frame(0.2, 13.8, fy, 0.5)
    top = fy + 0.5
    L.running_board(0.1, 13.9, top)
    # Short hood (rear), cab, long hood (front).
    L.b_shell(0.5, top + 0.14, 2.4, 2.1)
    L.cab(2.9, top + 0.14, 3.0, 3.1, roof_over=0.1)
    L.b_shell(5.9, top + 0.14, 7.6, 2.4)
    L.grille(6.4, top + 0.6, 1.6, 1.2)
    L.grille(11.2, top + 0.6, 1.6, 1.2)
    d = L.detail
    for k in range(4):
        d.rect(8.3 + k * 0.7, top + 0.5, 0.08, 1.7, SHADE_D)  # door seams
        d.rect(8.5 + k * 0.7, top + 1.4, 0.22, 0.08, STEEL_L)
    d.rect(9.8, top + 2.54, 0.5, 0.55, INK, 0.08)  # exhaust stack
    d.rect(9.7, top + 3.0, 0.7, 0.12, STEEL, 0.04)
    d.rect(7.0, top + 2.54, 1.6, 0.25, STEEL_D, 0.06)  # radiator fan deck
    L.handrail(0.6, 13.3, top + 2.9)
    # Bogies with their side frames.
    for bx in (0.3, 7.3):
        d.rect(bx, 0.6, 6.4, 0.7, STEEL_D, 0.1)
        d.rect(bx + 0.2, 0.95, 6.0, 0.12, STEEL_L, 0.03)
    # Warning stripes on the ends.
    for ex in (0.1, 13.5):
        for k in range(3):
            d.poly([(ex, top - 0.05 + k * 0.0), (ex + 0.4, top - 0.05), (ex + 0.4, top + 0.1), (ex, top + 0.1)],
                   "#f2c230")
    L.lamp(13.6, top + 1.3)
    L.lamp(13.6, top + 2.1)
    return L


def mammoth():
    L = Loco("mammoth", (16, 5.8), "#4a4f5a")
    fy = 1.35
    L.frame(0.3, 15.7, fy, 0.5)
    top = fy + 0.5
    L.running_board(0.3, 15.7, top + 0.1)
    L.cab(0.4, top + 0.2, 3.2, 3.0)
    L.boiler(3.6, 14.6, top + 1.25, 1.05)
    L.smokebox(13.8, 15.2, top + 1.25, 1.05)
    L.chimney(14.5, top + 2.25, 0.9, 0.65)
    L.dome(11.0, top + 2.25, 1.0, 0.5, brass=True)
    L.dome(8.5, top + 2.25, 1.1, 0.5)
    L.dome(5.6, top + 2.25, 0.9, 0.45)
    L.cylinder(13.0, 0.95, 1.6, 0.7)
    L.cylinder(6.9, 0.95, 1.4, 0.6)
    L.handrail(3.8, 13.6, top + 1.95)
    L.lamp(15.55, top + 0.7)
    L.cowcatcher(15.3, 0.15, 0.9)
    L.detail.rect(3.6, top + 0.2, 10.2, 0.14, BRASS)
    L.rivets(3.9, 13.5, top + 0.5, 0.5)
    return L


def titan():
    L = Loco("titan", (18, 5.8), "#1f3f5f")
    fy = 1.45
    L.frame(0.2, 17.8, fy, 0.45)
    top = fy + 0.45
    # Full-width carbody with a streamlined cab nose at the front.
    L.b_poly([(0.3, top), (16.2, top), (17.7, top + 0.5), (17.7, top + 1.8), (16.4, top + 3.4), (0.3, top + 3.4)], LIGHT)
    L.b_poly([(0.3, top), (16.2, top), (17.7, top + 0.5), (17.7, top + 1.0), (0.3, top + 1.0)], SHADE)
    L.b_rect(0.5, top + 3.0, 15.6, 0.1, HILITE)
    d = L.detail
    d.poly([(15.6, top + 2.2), (16.9, top + 2.2), (16.3, top + 3.15), (15.6, top + 3.15)], GLASS, INK, 2)
    d.poly([(15.75, top + 2.75), (16.1, top + 2.75), (16.0, top + 2.95), (15.75, top + 2.95)], "#d8f0f7")
    d.rect(14.2, top + 1.9, 0.9, 1.1, GLASS, 0.08, INK, 2)  # cab side window
    d.rect(13.6, top + 0.4, 0.7, 2.6, SHADE_D, 0.05)  # cab door
    d.rect(13.68, top + 1.6, 0.15, 0.08, STEEL_L)
    for k in range(6):
        L.grille(1.0 + k * 2.0, top + 1.6, 1.4, 1.1, 5)
    d.rect(0.3, top + 0.95, 17.0, 0.12, STEEL_L)  # side stripe
    d.rect(0.3, top + 1.1, 17.0, 0.05, INK)
    d.rect(3.0, top + 3.4, 3.2, 0.25, STEEL_D, 0.06)  # roof fans
    d.rect(8.0, top + 3.4, 3.2, 0.25, STEEL_D, 0.06)
    for bx in (0.3, 9.1):
        d.rect(bx, 0.6, 8.6, 0.75, STEEL_D, 0.1)
        d.rect(bx + 0.2, 1.0, 8.2, 0.12, STEEL_L, 0.03)
    L.lamp(17.5, top + 1.3)
    d.circle(17.2, top + 0.4, 0.16, LAMP, INK, 1.5)
    return L


def thunderbolt():
    L = Loco("thunderbolt", (16, 5.8), "#6a2c8f")
    fy = 1.45
    L.frame(0.2, 15.8, fy, 0.45)
    top = fy + 0.45
    L.b_shell(0.3, top, 15.4, 3.0, 0.25)
    d = L.detail
    for cx, sign in ((0.3, 1), (15.7, -1)):  # cab windows at both ends
        x = cx if sign > 0 else cx - 1.3
        d.rect(x + 0.15, top + 1.8, 1.0, 0.95, GLASS, 0.1, INK, 2)
        d.rect(x + 0.25, top + 2.4, 0.3, 0.2, "#d8f0f7", 0.04)
    for k in range(7):
        d.rect(2.3 + k * 1.65, top + 1.9, 1.1, 0.7, GLASS_D, 0.08, INK, 1.5)  # machine-room windows
    d.rect(0.3, top + 0.9, 15.4, 0.16, "#f2c230")  # lightning stripe
    d.poly([(6.0, top + 1.06), (7.2, top + 1.06), (6.6, top + 0.6), (8.4, top + 0.98), (7.2, top + 0.98),
            (7.8, top + 1.5)], "#f2c230", INK, 1)
    # Pantographs on the roof.
    for px in (4.0, 12.0):
        d.rect(px - 0.8, top + 3.0, 1.6, 0.18, STEEL_D, 0.05)
        d.poly([(px - 0.6, top + 3.18), (px, top + 4.2), (px + 0.6, top + 3.18)], "none", STEEL_L, 2.5)
        d.rect(px - 0.9, top + 4.15, 1.8, 0.1, INK, 0.04)
    for x in (1.0, 7.0, 13.0):
        d.rect(x, top + 3.0, 1.8, 0.25, SHADE_D, 0.05)  # roof equipment
    for bx in (0.3, 8.1):
        d.rect(bx, 0.6, 7.6, 0.75, STEEL_D, 0.1)
        d.rect(bx + 0.2, 1.0, 7.2, 0.12, STEEL_L, 0.03)
    L.lamp(15.55, top + 0.5)
    L.lamp(0.45, top + 0.5, -1)
    return L


LOCOS = [sparrow, kestrel, falcon, golden_arrow, buffalo, mammoth, titan, thunderbolt]


def icon(L, layout):
    """The whole locomotive in its standard colour: body, details, wheels and rods."""
    s = Svg(*L.size)
    s.items += L.icon_body.items + L.detail.items
    r = layout["wheel_radius"]
    wheel = wheel_svg(r, 10 if r < 0.6 else 12)
    inner = wheel[wheel.index(">") + 1:wheel.rindex("</svg>")]
    for w in layout["wheels"]:
        s.items.append(f'<g transform="translate({s.X(w["x"] - r)},{s.Y(w["y"] + r)})">{inner}</g>')
    crank = layout.get("crank", r * 0.5)
    ws = layout["wheels"]
    for a, b in zip(ws, ws[1:]):
        s.rect(a["x"] + crank - 0.08, a["y"] - 0.08, b["x"] - a["x"] + 0.16, 0.16, STEEL_L, 0.06, INK, 1.5)
    return s.text()


# ---- cars ----
# Every template couples at 1.0 m above the rail (Train_layout.h kCouplingHeight): the buffer
# beams of the cars, and the drop plates under the high frames of the big locomotives, are there.
COUPLING_Y = 1.0
# Door openings of the boxcar (x ranges), their height, the hatches of the tank and the hopper.
BOX_DOORS = ((2.2, 4.2), (6.4, 8.4))
BOX_DOOR_Y = (1.25, 3.75)
TANK_DOMES = (2.6, 6.0, 9.4)
HOPPER_HATCHES = (1.9, 4.7, 7.3, 10.1)


def car_frame(s, L=12):
    s.rect(0.3, 0.75, L - 0.6, 0.4, INK, 0.04)
    s.rect(0.3, 1.05, L - 0.6, 0.1, STEEL)
    s.rect(0.3, 0.78, L - 0.6, 0.05, STEEL_D)
    for bx in (0.05, L - 0.3):  # buffer beams at the coupling height
        s.rect(bx, COUPLING_Y - 0.13, 0.25, 0.26, STEEL, 0.03)
        s.rect(bx + (0 if bx < 1 else 0.15), COUPLING_Y - 0.08, 0.1, 0.16, STEEL_L, 0.02)
    for bx in (1.1, 8.5):  # bogies
        s.rect(bx, 0.35, 2.4, 0.5, STEEL_D, 0.1)
        s.rect(bx + 0.15, 0.6, 2.1, 0.08, STEEL_L, 0.02)
        s.rect(bx + 0.9, 0.42, 0.6, 0.3, STEEL, 0.05)  # spring pack
        for k in range(3):
            s.line(bx + 0.97 + k * 0.23, 0.45, bx + 0.97 + k * 0.23, 0.69, STEEL_D, 1.2)


def open_wagon():
    s = Svg(12, 4.2)
    car_frame(s)
    s.rect(0.4, 1.15, 11.2, 2.3, "#7a5a3a", 0.05, INK, 2)
    s.rect(0.4, 1.15, 11.2, 0.6, "#5f442b", 0.05)
    for k in range(9):
        s.rect(0.8 + k * 1.3, 1.15, 0.16, 2.3, "#4a3522")  # ribs
    s.rect(0.4, 3.3, 11.2, 0.15, "#4a3522")
    s.rect(0.5, 2.9, 11.0, 0.06, "#9a7a55")
    return s.text()


def open_wagon_interior():
    """The far side wall, seen above the heap."""
    s = Svg(12, 4.2)
    s.rect(0.45, 3.0, 11.1, 0.6, "#4a3522", 0.04)
    s.rect(0.45, 3.45, 11.1, 0.1, "#3a2a1b")
    return s.text()


def flat_car():
    s = Svg(12, 4.2)
    car_frame(s)
    s.rect(0.3, 1.15, 11.4, 0.4, "#9a6a3a", 0.04, INK, 2)
    s.rect(0.3, 1.43, 11.4, 0.1, "#b7834f")  # lit deck edge
    for k in range(12):
        s.line(0.6 + k * 0.95, 1.2, 0.6 + k * 0.95, 1.5, "#6e4a28", 1.5)
    for x in (0.45, 3.2, 6.0, 8.8, 11.45):
        s.rect(x - 0.06, 1.55, 0.12, 1.2, STEEL, 0.03)  # stakes
        s.rect(x - 0.06, 1.55, 0.04, 1.2, STEEL_L)
    return s.text()


def holed_wall(s, x0, y0, x1, y1, holes, fill, stroke=INK):
    """A wall with rectangular openings (even-odd fill): what lies behind shows through."""
    def r(ax, ay, bx, by):
        return (f"M{s.X(ax)},{s.Y(ay)} L{s.X(bx)},{s.Y(ay)} L{s.X(bx)},{s.Y(by)} L{s.X(ax)},{s.Y(by)} Z ")
    d = r(x0, y0, x1, y1) + "".join(r(hx0, hy0, hx1, hy1) for hx0, hy0, hx1, hy1 in holes)
    s.items.append(f'<path d="{d}" fill="{fill}" fill-rule="evenodd" stroke="{stroke}" stroke-width="2"/>')


def boxcar():
    s = Svg(12, 4.2)
    car_frame(s)
    y0, y1 = BOX_DOOR_Y
    holes = [(a, y0, b, y1) for a, b in BOX_DOORS]
    holed_wall(s, 0.4, 1.15, 11.6, 4.05, holes, "#8a3b2b")
    bands = [(0.4, 1.15, 11.6, 1.25), (0.4, 3.75, 11.6, 3.9)]
    for a, b in [(0.4, BOX_DOORS[0][0]), (BOX_DOORS[0][1], BOX_DOORS[1][0]), (BOX_DOORS[1][1], 11.6)]:
        s.rect(a + 0.02, 1.25, b - a - 0.04, 0.55, "#6e2f22")  # lower shade of each wall panel
        s.rect(a + 0.02, 3.55, b - a - 0.04, 0.12, "#a24a37")  # lit top of each panel
        x = a + 0.3
        while x < b - 0.2:
            s.rect(x, 1.25, 0.08, 2.5, "#6e2f22")  # ribs
            x += 0.95
    for x0, y0b, x1, y1b in bands:
        s.rect(x0, y0b, x1 - x0, y1b - y0b, "#6e2f22")
    for a, b in BOX_DOORS:  # door frames and the door track
        s.rect(a - 0.08, y0 - 0.05, 0.08, y1 - y0 + 0.1, STEEL_D)
        s.rect(b, y0 - 0.05, 0.08, y1 - y0 + 0.1, STEEL_D)
    s.rect(0.3, 3.9, 11.4, 0.2, INK, 0.06)  # roof
    s.rect(0.4, 3.95, 11.2, 0.05, STEEL_L)
    s.rect(0.4, 3.78, 11.2, 0.08, STEEL)  # door rail
    s.rect(0.4, 1.2, 11.2, 0.06, STEEL)  # lower door guide
    return s.text()


def boxcar_interior():
    """The far wall and the floor seen through the open doors."""
    s = Svg(12, 4.2)
    s.rect(0.45, 1.2, 11.1, 2.75, "#3b1d16")
    for k in range(14):
        s.rect(0.5 + k * 0.8, 1.2, 0.05, 2.75, "#2c1510")  # boards
    s.rect(0.45, 1.2, 11.1, 0.25, "#5a3a22")  # floor
    s.rect(0.45, 3.5, 11.1, 0.12, "#2c1510")  # cross beam
    return s.text()


def box_door():
    """One sliding door, 2.0 x 2.5 m, drawn around its own centre."""
    s = Svg(2.0, 2.5)
    s.rect(0.02, 0.02, 1.96, 2.46, "#7a3427", 0.04, INK, 1.5)
    s.rect(0.04, 2.25, 1.92, 0.2, "#934133")  # lit top
    s.rect(0.04, 0.04, 1.92, 0.3, "#5c271d")  # shade at the foot
    for k in range(4):
        s.line(0.45 + k * 0.37, 0.1, 0.45 + k * 0.37, 2.4, "#5c271d", 1.2)
    s.line(0.2, 0.15, 1.8, 2.35, "#5c271d", 2)
    s.line(1.8, 0.15, 0.2, 2.35, "#5c271d", 2)
    s.rect(1.7, 0.95, 0.12, 0.5, STEEL_L, 0.03, INK, 1)  # handle
    for x in (0.15, 1.85):  # rollers
        s.circle(x, 2.42, 0.07, STEEL, INK, 1)
    return s.text()


def hatch_lid(w=1.0, h=0.16):
    """A hatch lid drawn flat, hinged at one end by the layout's pivot."""
    s = Svg(w, h)
    s.rect(0.01, 0.01, w - 0.02, h - 0.02, STEEL, 0.03, INK, 1.5)
    s.rect(0.03, h * 0.55, w - 0.06, h * 0.3, STEEL_L, 0.02)
    s.circle(0.08, h / 2, 0.04, STEEL_D)
    s.circle(w - 0.08, h / 2, 0.04, STEEL_D)
    return s.text()


def hopper_car():
    s = Svg(12, 4.2)
    car_frame(s)
    s.poly([(0.4, 3.6), (11.6, 3.6), (11.6, 2.1), (9.5, 1.2), (7.2, 1.2), (6.0, 1.8), (4.8, 1.2), (2.5, 1.2),
            (0.4, 2.1)], "#6b7a4a", INK, 2)
    s.poly([(0.4, 2.1), (2.5, 1.2), (4.8, 1.2), (6.0, 1.8), (7.2, 1.2), (9.5, 1.2), (11.6, 2.1), (11.6, 2.4),
            (0.4, 2.4)], "#56633b")
    s.rect(0.45, 3.3, 11.1, 0.2, "#7f8f5a")  # lit upper band
    for k in range(8):
        s.rect(1.0 + k * 1.4, 2.3, 0.12, 1.3, "#46512f")
    s.rect(0.3, 3.5, 11.4, 0.15, INK)  # roof
    for hx in HOPPER_HATCHES:  # hatch coamings under the lids
        s.rect(hx - 0.65, 3.6, 1.3, 0.12, STEEL_D, 0.03)
        s.rect(hx - 0.5, 3.63, 1.0, 0.06, INK)
    for hx in (3.6, 8.3):
        s.rect(hx, 0.9, 0.8, 0.35, STEEL_D, 0.05)  # outlet gates
        s.rect(hx + 0.1, 1.0, 0.6, 0.06, STEEL_L)
    gauge(s, 5.85, 2.4, 0.3, 1.05)
    return s.text()


def gauge(s, x, y, w, h):
    """A sight gauge: the loaded picture fills its glass from the bottom."""
    s.rect(x, y, w, h, INK, 0.05)
    s.rect(x + 0.05, y + 0.05, w - 0.1, h - 0.1, "#c8d8de", 0.03)  # empty glass
    for k in range(1, 4):
        s.line(x + w, y + h * k / 4, x + w + 0.08, y + h * k / 4, STEEL_L, 1.2)


def tank_car():
    s = Svg(12, 4.2)
    car_frame(s)
    s.rect(0.6, 1.3, 10.8, 2.3, "#2b2f36", 1.1, INK, 2)
    s.rect(0.9, 2.9, 10.2, 0.25, "#474d57", 0.1)  # highlight
    s.rect(0.7, 1.3, 10.6, 0.5, "#1e2126", 0.5)
    for x in (1.6, 10.4):
        s.rect(x - 0.08, 1.3, 0.16, 2.3, STEEL)  # tank bands
    for dx in TANK_DOMES:  # domes, their openings under the lids
        s.rect(dx - 0.45, 3.55, 0.9, 0.42, STEEL_D, 0.08, INK, 1.5)
        s.rect(dx - 0.4, 3.82, 0.8, 0.08, STEEL)
        s.rect(dx - 0.3, 3.92, 0.6, 0.05, INK)
    s.line(7.2, 1.3, 7.2, 3.55, STEEL_L, 2)  # ladder beside the middle dome
    s.line(7.5, 1.3, 7.5, 3.55, STEEL_L, 2)
    for k in range(6):
        s.line(7.2, 1.5 + k * 0.35, 7.5, 1.5 + k * 0.35, STEEL_L, 1.5)
    s.rect(3.5, 2.1, 1.6, 0.5, "#f2c230", 0.05)  # hazard plate between the first two domes
    s.rect(3.5, 2.1, 1.6, 0.12, "#c99c1c", 0.03)
    gauge(s, 6.45, 1.55, 0.3, 1.8)
    return s.text()


def gauge_fill(w, h, colour, top):
    """The loaded picture of a gauge: a column of the load with a lit surface."""
    s = Svg(w, h)
    s.rect(0, 0, w, h, colour)
    s.rect(0, h - 0.06, w, 0.06, top)
    s.rect(w * 0.15, 0, w * 0.15, h - 0.06, top, opacity=0.35)
    return s.text()


def load_zone():
    """The marker of a shown load zone: a bright funnel with an arrow into it."""
    s = Svg(1.2, 0.9)
    s.poly([(0.1, 0.85), (1.1, 0.85), (0.75, 0.35), (0.45, 0.35)], "#7bd88f", INK, 1.5, opacity=0.85)
    s.rect(0.45, 0.1, 0.3, 0.27, "#7bd88f", 0.03, INK, 1.5)
    s.poly([(0.6, 0.05), (0.42, 0.3), (0.78, 0.3)], "#3f8f4f")
    s.line(0.25, 0.8, 0.95, 0.8, HILITE, 1.2)
    return s.text()


CARS = {"open_wagon": open_wagon, "open_wagon_interior": open_wagon_interior, "flat_car": flat_car,
        "boxcar": boxcar, "boxcar_interior": boxcar_interior, "box_door": box_door, "hopper_car": hopper_car,
        "tank_car": tank_car, "tank_hatch": lambda: hatch_lid(1.0, 0.16), "hopper_hatch": lambda: hatch_lid(1.2, 0.14),
        "tank_fill": lambda: gauge_fill(0.2, 1.7, "#3a2a14", "#8a6a2a"),
        "hopper_fill": lambda: gauge_fill(0.2, 0.95, "#c9a03e", "#ecd27a"), "load_zone": load_zone}


def car_wheel_svg(r=0.45):
    s = Svg(2 * r, 2 * r)
    s.circle(r, r, r, INK)
    s.circle(r, r, r * 0.82, STEEL)
    s.circle(r, r, r * 0.55, STEEL_D)
    for i in range(6):
        a = math.pi * i / 3
        s.line(r + math.cos(a) * r * 0.2, r + math.sin(a) * r * 0.2, r + math.cos(a) * r * 0.55,
               r + math.sin(a) * r * 0.55, STEEL_L, 2)
    s.circle(r, r, r * 0.18, STEEL_L, INK, 1.5)
    s.circle(r, r, r * 0.9, "none", HILITE, 1)
    return s.text()


def main():
    tr = os.path.join(ROOT, "trains")
    for make in LOCOS:
        L = make()
        with open(os.path.join(tr, L.name + ".json")) as f:
            layout = json.load(f)
        for layer, svg in (("body", L.body), ("detail", L.detail)):
            with open(os.path.join(tr, f"{L.name}_{layer}.svg"), "w") as f:
                f.write(svg.text())
        with open(os.path.join(tr, f"{L.name}_icon.svg"), "w") as f:
            f.write(icon(L, layout))
    with open(os.path.join(tr, "wheel_small.svg"), "w") as f:
        f.write(wheel_svg(0.5, 10))
    with open(os.path.join(tr, "wheel_large.svg"), "w") as f:
        f.write(wheel_svg(0.75, 12))
    with open(os.path.join(tr, "rod.svg"), "w") as f:
        f.write(rod_svg())
    cr = os.path.join(ROOT, "cars")
    for name, make in CARS.items():
        with open(os.path.join(cr, name + ".svg"), "w") as f:
            f.write(make())
    with open(os.path.join(cr, "car_wheel.svg"), "w") as f:
        f.write(car_wheel_svg())


if __name__ == "__main__":
    main()
