#!/usr/bin/env python3
"""Draws the menu icons for the hicolor theme from the program's own clock icon.

Run from anywhere: python3 packaging/icons/make_icons.py
Writes <size>.png for every usual theme size and scalable.svg next to this script. The PNGs come
from the same drawing as resources/appicon.png (resources/art/make_art.py); the SVG draws the
same shapes as vectors. Small sizes leave out the moon and hour marks, like the tray icon.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources", "art"))
import make_art  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(int(round(min(255.0, v))) for v in rgb)


def svg_icon(size=64):
    c = size / 2.0
    outer = size / 2.0 - size / 32.0
    outline = max(1.0, size / 32.0)
    rim_width = size * 0.09
    hand = size * 0.055
    hub = hand * 1.4
    face_r = outer - outline - rim_width
    gold_top = hex_colour([v * 1.12 for v in make_art.GOLD])
    gold_bottom = hex_colour([v * 0.82 for v in make_art.GOLD])
    mx, my, mr = c - face_r * 0.38, c - face_r * 0.30, face_r * 0.26
    bx, by, br = mx + mr * 0.45, my - mr * 0.25, mr * 0.85
    marks = []
    for ang in range(0, 360, 90):
        ux, uy = math.sin(math.radians(ang)), -math.cos(math.radians(ang))
        marks.append('<line x1="%.3f" y1="%.3f" x2="%.3f" y2="%.3f"/>' % (
            c + ux * face_r * 0.72, c + uy * face_r * 0.72,
            c + ux * face_r * 0.86, c + uy * face_r * 0.86))
    ang = math.radians(120)
    sx, sy = c + math.sin(ang) * face_r * 0.5, c - math.cos(ang) * face_r * 0.5
    hands = 'M %.3f %.3f L %.3f %.3f M %.3f %.3f L %.3f %.3f' % (
        c, c, c, c - face_r * 0.78, c, c, sx, sy)
    deep = hex_colour(make_art.DEEP)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
  <defs>
    <linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{gold_top}"/>
      <stop offset="1" stop-color="{gold_bottom}"/>
    </linearGradient>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hex_colour(make_art.NIGHT_TOP)}"/>
      <stop offset="1" stop-color="{hex_colour(make_art.NIGHT_BOTTOM)}"/>
    </linearGradient>
    <mask id="crescent">
      <circle cx="{mx:.3f}" cy="{my:.3f}" r="{mr:.3f}" fill="#fff"/>
      <circle cx="{bx:.3f}" cy="{by:.3f}" r="{br:.3f}" fill="#000"/>
    </mask>
  </defs>
  <circle cx="{c}" cy="{c}" r="{outer:.3f}" fill="{deep}"/>
  <circle cx="{c}" cy="{c}" r="{outer - outline:.3f}" fill="url(#rim)"/>
  <circle cx="{c}" cy="{c}" r="{face_r:.3f}" fill="{deep}"/>
  <circle cx="{c}" cy="{c}" r="{face_r - outline:.3f}" fill="url(#face)"/>
  <circle cx="{mx:.3f}" cy="{my:.3f}" r="{mr:.3f}" fill="#fae28c" mask="url(#crescent)"/>
  <g stroke="#e6ecfa" stroke-width="{size * 0.06:.3f}" stroke-linecap="round">
    {chr(10).join("    " + m for m in marks).strip()}
  </g>
  <path d="{hands}" fill="none" stroke="{deep}" stroke-width="{2 * (hand + outline * 0.8):.3f}" stroke-linecap="round"/>
  <path d="{hands}" fill="none" stroke="#ffffff" stroke-width="{2 * hand:.3f}" stroke-linecap="round"/>
  <circle cx="{c}" cy="{c}" r="{hub:.3f}" fill="{hex_colour(make_art.GOLD)}"/>
</svg>
'''


def main():
    for size in SIZES:
        width, height, pixels = make_art.clock_icon(size, size >= 48)
        path = os.path.join(HERE, "%d.png" % size)
        make_art.write_png(path, width, height, pixels)
        print("wrote", path)
    path = os.path.join(HERE, "scalable.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg_icon())
    print("wrote", path)


if __name__ == "__main__":
    main()
