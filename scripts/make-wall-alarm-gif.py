#!/usr/bin/env python3
"""Draws the TV wall pane's alarm animation, 16 x 16 pixels on a transparent background:

    resources/images/wall_alarm.gif   a red warning triangle that flashes (an alarm video plays)

It reuses the drawing and GIF encoding of make-status-gifs.py. Run it once after changing the
drawing and commit the result:

    python3 scripts/make-wall-alarm-gif.py [output folder]
"""

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DEFAULT = os.path.join(HERE, "..", "resources", "images")

_spec = importlib.util.spec_from_file_location("status_gifs", os.path.join(HERE, "make-status-gifs.py"))
status_gifs = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(status_gifs)


def triangle_frame(step):
    def inside(x, y):
        # Apex at (8, 2), base from (1.5, 14) to (14.5, 14); the mark inside stays clear.
        if not (2.0 <= y <= 14.0):
            return False
        half = (y - 2.0) / 12.0 * 6.5
        if abs(x - 8.0) > half:
            return False
        in_bar = 7.2 <= x <= 8.8 and 5.5 <= y <= 10.0
        in_dot = 7.2 <= x <= 8.8 and 11.2 <= y <= 12.6
        return not (in_bar or in_dot)

    return status_gifs.render(inside, status_gifs.pulse(step))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else OUT_DEFAULT
    colours = status_gifs.palette((230, 60, 50))
    data = status_gifs.gif(colours, [triangle_frame(step) for step in range(status_gifs.FRAMES)])
    path = os.path.join(folder, "wall_alarm.gif")
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.normpath(path)}: {len(data)} bytes, {status_gifs.FRAMES} frames")


if __name__ == "__main__":
    main()
