#!/usr/bin/env python3
"""Draws the program's own pictures: the window background, the close cross and the icons.

Run from anywhere: python3 resources/art/make_art.py
Writes background.png, close.png, appicon.png and trayicon.png next to this folder.
Only the standard library is used, so the art can be rebuilt on any machine.
"""

import math
import os
import struct
import zlib

OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples with straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def to_byte(v):
    return int(round(clamp01(v) * 255.0))


def over(top, bottom):
    """Source-over of premultiplied (r, g, b, a) floats."""
    k = 1.0 - top[3]
    return tuple(top[i] + bottom[i] * k for i in range(4))


def premul(rgb, alpha):
    return (rgb[0] / 255.0 * alpha, rgb[1] / 255.0 * alpha, rgb[2] / 255.0 * alpha, alpha)


def render(width, height, shade, samples=4):
    """shade(x, y) -> premultiplied (r, g, b, a) at a point; averaged over a grid per pixel."""
    rows = []
    step = 1.0 / samples
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = shade(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    for i in range(4):
                        acc[i] += c[i]
            n = samples * samples
            r, g, b, a = (v / n for v in acc)
            if a <= 1e-6:
                row.append((0, 0, 0, 0))
            else:
                row.append((to_byte(r / a), to_byte(g / a), to_byte(b / a), to_byte(a)))
        rows.append(row)
    return rows


def rounded_rect_depth(x, y, left, top, right, bottom, radius):
    """How far (x, y) lies inside a rounded rectangle; negative outside."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    dx, dy = x - cx, y - cy
    if left + radius <= x <= right - radius or top + radius <= y <= bottom - radius:
        return min(x - left, right - x, y - top, bottom - y)
    return radius - math.hypot(dx, dy)


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)
    t = min(1.0, max(0.0, t))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy))


# --- background: a frosted white panel with a thin dark rim -----------------------------

PANEL_ALPHA = 172 / 255.0


def background():
    size = 300
    radius = 9.0

    def shade(x, y):
        depth = rounded_rect_depth(x, y, 0.0, 0.0, size, size, radius)
        # The outermost pixel stays empty; the rim darkens over the next two and then gives
        # way to the panel, all within the 10-pixel border that is never stretched.
        if depth < 1.0:
            return (0.0, 0.0, 0.0, 0.0)
        panel = premul((255, 255, 255), PANEL_ALPHA)
        if depth >= 4.0:
            return panel
        rim_alpha = clamp01((depth - 1.0) / 1.0) * 0.78
        rim_weight = clamp01((4.0 - depth) / 1.5)
        rim = premul((70, 76, 92), rim_alpha)
        mix = tuple(rim[i] * rim_weight + panel[i] * (1.0 - rim_weight) for i in range(4))
        fade = clamp01(depth - 1.0)
        return tuple(v * fade for v in mix)

    pixels = render(size, size, shade, samples=3)
    # Past the border every pixel is exactly the panel colour, so stretching shows no seams.
    for y in range(10, size - 10):
        for x in range(10, size - 10):
            pixels[y][x] = (255, 255, 255, 172)
    return size, size, pixels


# --- close button: a light cross with a dark outline -------------------------------------


def close_cross():
    size = 12
    a, b = 2.7, 9.3
    core, rim = 0.85, 1.85

    def shade(x, y):
        d = min(segment_distance(x, y, a, a, b, b), segment_distance(x, y, a, b, b, a))
        if d <= core:
            return premul((245, 245, 248), 1.0)
        if d <= rim:
            return premul((40, 42, 52), 0.95)
        return (0.0, 0.0, 0.0, 0.0)

    return size, size, render(size, size, shade, samples=6)


# --- icons: a night-blue clock face with a golden rim, a crescent moon and two hands -----

GOLD = (236, 188, 72)
DEEP = (18, 26, 58)
NIGHT_TOP = (52, 86, 168)
NIGHT_BOTTOM = (22, 38, 96)


def clock_icon(size, detailed):
    c = size / 2.0
    outer = size / 2.0 - size / 32.0
    rim_width = size * (0.09 if detailed else 0.12)
    outline = max(1.0, size / 32.0)
    hand = size * (0.055 if detailed else 0.065)
    hub = hand * (1.4 if detailed else 1.15)

    def shade(x, y):
        dx, dy = x - c, y - c
        dist = math.hypot(dx, dy)
        if dist > outer:
            return (0.0, 0.0, 0.0, 0.0)
        # A dark outline keeps the icon apart from a light tray; the gold rim from a dark one.
        if dist > outer - outline:
            return premul(DEEP, 1.0)
        if dist > outer - outline - rim_width:
            t = (dy / outer + 1.0) / 2.0
            shine = tuple(GOLD[i] * (1.12 - 0.3 * t) for i in range(3))
            return premul(tuple(min(255.0, v) for v in shine), 1.0)
        face_r = outer - outline - rim_width
        if dist > face_r - outline:
            return premul(DEEP, 1.0)
        t = (dy / face_r + 1.0) / 2.0
        colour = premul(tuple(NIGHT_TOP[i] * (1 - t) + NIGHT_BOTTOM[i] * t for i in range(3)), 1.0)

        if detailed:
            # Crescent moon in the upper left of the face.
            mx, my, mr = c - face_r * 0.38, c - face_r * 0.30, face_r * 0.26
            inside_moon = math.hypot(x - mx, y - my) < mr
            bite = math.hypot(x - (mx + mr * 0.45), y - (my - mr * 0.25)) < mr * 0.85
            if inside_moon and not bite:
                colour = premul((250, 226, 140), 1.0)
            # Hour marks at 12, 3, 6 and 9.
            for ang in range(0, 360, 90):
                ux, uy = math.sin(math.radians(ang)), -math.cos(math.radians(ang))
                d = segment_distance(x, y, c + ux * face_r * 0.72, c + uy * face_r * 0.72,
                                     c + ux * face_r * 0.86, c + uy * face_r * 0.86)
                if d < size * 0.03:
                    colour = premul((230, 236, 250), 1.0)

        # Hands: the long one to 12, the short one to 4.
        long_d = segment_distance(x, y, c, c, c, c - face_r * 0.78)
        ang = math.radians(120)
        sx, sy = c + math.sin(ang) * face_r * 0.5, c - math.cos(ang) * face_r * 0.5
        short_d = segment_distance(x, y, c, c, sx, sy)
        d = min(long_d, short_d)
        if d < hand + outline * 0.8:
            colour = premul(DEEP, 1.0)
        if d < hand:
            colour = premul((255, 255, 255), 1.0)
        if dist < hub:
            colour = premul(GOLD, 1.0)
        return colour

    return size, size, render(size, size, shade, samples=5)


def main():
    pictures = {
        "background.png": background(),
        "close.png": close_cross(),
        "appicon.png": clock_icon(64, True),
        "trayicon.png": clock_icon(32, False),
    }
    for name, (width, height, pixels) in pictures.items():
        write_png(os.path.join(OUT_DIR, name), width, height, pixels)
        print("wrote", os.path.join(OUT_DIR, name))


if __name__ == "__main__":
    main()
