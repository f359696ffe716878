#!/usr/bin/env python3
"""Packs the program's clock icon into OrvaneTimer.ico for the Windows executable.

Run from anywhere: python3 packaging/windows/make_ico.py
The pictures come from the same drawing as resources/appicon.png (resources/art/make_art.py);
sizes up to 32 leave out the moon and hour marks, like the tray icon. The small sizes are stored
as 32-bit bitmaps, which every Windows shows; 256 as PNG, as Explorer expects it.
"""

import io
import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources", "art"))
import make_art  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 256)


def bitmap_entry(size, pixels):
    """A BITMAPINFOHEADER, bottom-up BGRA rows and the (unused, all-zero) AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            body += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    return header + bytes(body) + bytes(mask_row * size)


def png_entry(size, pixels):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "icon.png")
        make_art.write_png(path, size, size, pixels)
        with open(path, "rb") as f:
            return f.read()


def main():
    entries = []
    for size in SIZES:
        _, _, pixels = make_art.clock_icon(size, size > 32)
        data = png_entry(size, pixels) if size >= 256 else bitmap_entry(size, pixels)
        entries.append((size, data))

    out = io.BytesIO()
    out.write(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        dim = 0 if size >= 256 else size  # 0 stands for 256
        out.write(struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset))
        offset += len(data)
    for _, data in entries:
        out.write(data)
    path = os.path.join(HERE, "OrvaneTimer.ico")
    with open(path, "wb") as f:
        f.write(out.getvalue())
    print("wrote", path)


if __name__ == "__main__":
    main()
