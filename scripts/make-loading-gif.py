#!/usr/bin/env python3
"""Draws the waiting overlay's loading animation: resources/images/loading.gif.

A ring of twelve dots, 100 x 100 pixels, one bright dot going round with a fading tail, on a
transparent background. Qt reads GIF but does not write it, so this script encodes the file itself
(GIF89a, LZW) with nothing but the standard library. Run it once after changing the drawing and commit
the result:

    python3 scripts/make-loading-gif.py [output]
"""

import math
import os
import struct
import sys

SIZE = 100
DOTS = 12
RING = 34.0  # distance of the dot centres from the middle
RADIUS = 6.5  # dot radius
SUPERSAMPLE = 4
DELAY_CS = 8  # per frame, in hundredths of a second
# The overlay darkens whatever lies under it: edge pixels are blended towards this grey, since a GIF
# pixel is either fully transparent or fully opaque.
BACKDROP = (40, 40, 40)
DOT = (235, 240, 245)
LEVELS = 255  # palette entries besides the transparent one

OUT_DEFAULT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images", "loading.gif")


def palette():
    """Index 0 is transparent; 1..255 run from the backdrop to the dot colour."""
    colours = [(0, 0, 0)]
    for i in range(LEVELS):
        t = i / (LEVELS - 1)
        colours.append(tuple(round(b + (d - b) * t) for b, d in zip(BACKDROP, DOT)))
    return colours


def coverage(px, py, cx, cy):
    """Share of the pixel (px, py) that lies inside the dot centred at (cx, cy)."""
    inside = 0
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            x = px + (sx + 0.5) / SUPERSAMPLE
            y = py + (sy + 0.5) / SUPERSAMPLE
            if (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS * RADIUS:
                inside += 1
    return inside / (SUPERSAMPLE * SUPERSAMPLE)


def frame(step):
    """Palette indices of one frame, row by row."""
    pixels = [0] * (SIZE * SIZE)
    for dot in range(DOTS):
        # The leading dot is at full brightness, the ones behind it fade to a quarter.
        age = (step - dot) % DOTS
        brightness = 1.0 - 0.75 * age / (DOTS - 1)
        angle = 2 * math.pi * dot / DOTS - math.pi / 2
        cx = SIZE / 2 + RING * math.cos(angle)
        cy = SIZE / 2 + RING * math.sin(angle)
        for py in range(int(cy - RADIUS) - 1, int(cy + RADIUS) + 2):
            for px in range(int(cx - RADIUS) - 1, int(cx + RADIUS) + 2):
                c = coverage(px, py, cx, cy)
                if c <= 0.0:
                    continue
                level = 1 + round((LEVELS - 1) * c * brightness)
                pixels[py * SIZE + px] = max(pixels[py * SIZE + px], level)
    return pixels


def lzw(indices, min_code_size):
    """GIF's variable-width LZW, packed into bytes."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, width):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    width = min_code_size + 1
    emit(clear, width)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            width = min_code_size + 1
        current = (index,)
    if current:
        emit(table[current], width)
        # The decoder adds its entry for that last code before it reads the end code.
        if next_code == (1 << width) and width < 12:
            width += 1
    emit(end, width)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif(frames):
    out = bytearray(b"GIF89a")
    # Logical screen with a global table of 256 colours.
    out += struct.pack("<HHBBB", SIZE, SIZE, 0xF7, 0, 0)
    for colour in palette():
        out += bytes(colour)
    # Loop for ever.
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels in frames:
        # Disposal 2 (clear to transparent before the next frame), transparent index 0.
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, (2 << 2) | 1, DELAY_CS, 0, 0)
        out += struct.pack("<BHHHHB", 0x2C, 0, 0, SIZE, SIZE, 0)
        out.append(8)
        out += sub_blocks(lzw(pixels, 8))
    out.append(0x3B)
    return bytes(out)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else OUT_DEFAULT
    data = gif([frame(step) for step in range(DOTS)])
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.normpath(path)}: {len(data)} bytes, {DOTS} frames")


if __name__ == "__main__":
    main()
