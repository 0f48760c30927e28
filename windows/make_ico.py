#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""Build tool: makes the Windows icon file from the pixel-art icons.

Usage: make_ico.py OUT.ico SOURCE.xpm [SOURCE.xpm ...]

Each XPM of ours (one character per pixel, colours as #RRGGBB or None) becomes one image of the
icon, 32-bit, its "None" pixels transparent. Exits 1, saying why, when a source cannot be read.
"""
import re
import struct
import sys


def read_xpm(path):
    with open(path, encoding="utf-8") as source:
        rows = re.findall(r'^"(.*)",?\s*$', source.read(), re.MULTILINE)
    width, height, colours, per_pixel = (int(n) for n in rows[0].split()[:4])
    palette = {}
    for line in rows[1:1 + colours]:
        key, rest = line[:per_pixel], line[per_pixel:].split()
        value = rest[rest.index("c") + 1]
        palette[key] = None if value.lower() == "none" else int(value.lstrip("#"), 16)
    pixels = []
    for row in rows[1 + colours:1 + colours + height]:
        pixels.append([palette[row[x * per_pixel:(x + 1) * per_pixel]] for x in range(width)])
    return width, height, pixels


def icon_image(width, height, pixels):
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(
        struct.pack("<BBBB", p & 0xFF, (p >> 8) & 0xFF, p >> 16, 255) if p is not None
        else b"\0\0\0\0"
        for row in reversed(pixels) for p in row)
    stride = (width + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if p is None:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    return header + colour + mask


def main(out, sources):
    images = []
    for path in sources:
        try:
            images.append(read_xpm(path))
        except (OSError, ValueError, IndexError, KeyError) as error:
            print(f"make_ico.py: {path}: {error}", file=sys.stderr)
            return 1
    data = [icon_image(*image) for image in images]
    offset = 6 + 16 * len(images)
    directory = b""
    for (width, height, _), blob in zip(images, data):
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                                 len(blob), offset)
        offset += len(blob)
    with open(out, "wb") as target:
        target.write(struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(data))
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
