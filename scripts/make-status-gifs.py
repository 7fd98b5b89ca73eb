#!/usr/bin/env python3
"""Draws the video pane's two status animations, 16 x 16 pixels each, on a transparent background:

    resources/images/recording.gif   a red dot that pulses (local recording runs)
    resources/images/pausing.gif     two pause bars that fade in and out (playback paused)

The GIF encoding (LZW, sub-blocks) is the one of make-loading-gif.py. Run it once after changing a
drawing and commit the results:

    python3 scripts/make-status-gifs.py [output folder]
"""

import importlib.util
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DEFAULT = os.path.join(HERE, "..", "resources", "images")

_spec = importlib.util.spec_from_file_location("loading_gif", os.path.join(HERE, "make-loading-gif.py"))
loading_gif = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(loading_gif)

SIZE = 16
FRAMES = 10
DELAY_CS = 10  # per frame, in hundredths of a second
SUPERSAMPLE = 4
LEVELS = 255  # palette entries besides the transparent one
# Edge pixels are blended towards the pane's black, since a GIF pixel is fully opaque or transparent.
BACKDROP = (0, 0, 0)


def palette(colour):
    """Index 0 is transparent; 1..255 run from the backdrop to the colour."""
    colours = [(0, 0, 0)]
    for i in range(LEVELS):
        t = i / (LEVELS - 1)
        colours.append(tuple(round(b + (c - b) * t) for b, c in zip(BACKDROP, colour)))
    return colours


def render(inside, brightness):
    """Palette indices of one frame: the share of each pixel for which inside(x, y) holds."""
    pixels = [0] * (SIZE * SIZE)
    for py in range(SIZE):
        for px in range(SIZE):
            hits = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    if inside(px + (sx + 0.5) / SUPERSAMPLE, py + (sy + 0.5) / SUPERSAMPLE):
                        hits += 1
            if hits:
                coverage = hits / (SUPERSAMPLE * SUPERSAMPLE)
                pixels[py * SIZE + px] = 1 + round((LEVELS - 1) * coverage * brightness)
    return pixels


def pulse(step):
    """0.35 to 1.0 and back over the frames."""
    return 0.675 + 0.325 * math.cos(2 * math.pi * step / FRAMES)


def recording_frame(step):
    radius = 4.0 + 1.5 * (pulse(step) - 0.35) / 0.65

    def inside(x, y):
        return (x - 8) ** 2 + (y - 8) ** 2 <= radius * radius

    return render(inside, 1.0)


def pausing_frame(step):
    def inside(x, y):
        return 3.5 <= y <= 12.5 and (4.5 <= x <= 7.0 or 9.0 <= x <= 11.5)

    return render(inside, pulse(step))


def gif(colours, frames):
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", SIZE, SIZE, 0xF7, 0, 0)
    for colour in colours:
        out += bytes(colour)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels in frames:
        # Disposal 2 (clear to transparent before the next frame), transparent index 0.
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, (2 << 2) | 1, DELAY_CS, 0, 0)
        out += struct.pack("<BHHHHB", 0x2C, 0, 0, SIZE, SIZE, 0)
        out.append(8)
        out += loading_gif.sub_blocks(loading_gif.lzw(pixels, 8))
    out.append(0x3B)
    return bytes(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else OUT_DEFAULT
    drawings = {
        "recording.gif": ((224, 69, 58), recording_frame),
        "pausing.gif": ((230, 233, 238), pausing_frame),
    }
    for name, (colour, frame) in drawings.items():
        data = gif(palette(colour), [frame(step) for step in range(FRAMES)])
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{os.path.normpath(path)}: {len(data)} bytes, {FRAMES} frames")


if __name__ == "__main__":
    main()
