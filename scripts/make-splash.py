#!/usr/bin/env python3
"""Draws the splash picture, resources/splash.jpg (302 x 252): the first twelve frets of a guitar
neck under the program's name. The drawing is written in ImageMagick's vector language and
rendered with `convert`; the fret positions follow the equal-tempered rule, each fret 2^(-1/12)
of the remaining string from the one before it, so the neck looks like a real one.

The bottom-right corner stays plain dark: the splash window writes its version label there."""

import os
import subprocess
import sys

WIDTH, HEIGHT = 302, 252
NUT_X = 26
SCALE = 520  # string length in pixels from the nut to the bridge, far off the picture
# The neck widens from the nut towards the body: its top and bottom edges at the nut and at the
# right edge of the picture.
TOP = (136, 126)
BOTTOM = (184, 198)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"


def edge(pair, x):
    """The edge's height at x, on the straight line between the nut and the picture's right edge."""
    return pair[0] + (pair[1] - pair[0]) * (x - NUT_X) / (WIDTH - NUT_X)


def fret_x(n):
    return NUT_X + SCALE * (1 - 2 ** (-n / 12))


def drawing():
    mvg = [f"viewbox 0 0 {WIDTH} {HEIGHT}"]
    # The rosewood fingerboard, with a lighter line along each edge for the binding.
    mvg.append("fill '#3a2317' stroke none")
    mvg.append(f"polygon {NUT_X},{TOP[0]} {WIDTH},{TOP[1]} {WIDTH},{BOTTOM[1]} {NUT_X},{BOTTOM[0]}")
    mvg.append("stroke '#caa978' stroke-width 1.5 fill none")
    for pair in (TOP, BOTTOM):
        mvg.append(f"line {NUT_X},{pair[0]} {WIDTH},{pair[1]}")
    # The headstock's end on the left, darker, and the bone nut.
    mvg.append("fill '#24160f' stroke none")
    mvg.append(f"polygon 0,{TOP[0] - 4} {NUT_X},{TOP[0]} {NUT_X},{BOTTOM[0]} 0,{BOTTOM[0] + 4}")
    mvg.append("fill '#efe6cf' stroke none")
    mvg.append(f"rectangle {NUT_X - 4},{TOP[0] - 1} {NUT_X},{BOTTOM[0] + 1}")
    # Pearl inlays halfway between frets 2 and 3, 4 and 5, 6 and 7, 8 and 9; two at the twelfth.
    mvg.append("fill '#e9e1cc' stroke none")
    for fret in (3, 5, 7, 9, 12):
        x = (fret_x(fret - 1) + fret_x(fret)) / 2
        top, bottom = edge(TOP, x), edge(BOTTOM, x)
        middle = (top + bottom) / 2
        heights = [middle] if fret != 12 else [top + (bottom - top) * 0.3, top + (bottom - top) * 0.7]
        for y in heights:
            mvg.append(f"circle {x:.1f},{y:.1f} {x + 3.6:.1f},{y:.1f}")
    # Nickel frets.
    mvg.append("stroke '#c9ced6' stroke-width 2 fill none")
    for fret in range(1, 13):
        x = fret_x(fret)
        mvg.append(f"line {x:.1f},{edge(TOP, x):.1f} {x:.1f},{edge(BOTTOM, x):.1f}")
    # Six strings, fanning out with the neck: the three wound ones bronze and thicker.
    for string in range(6):
        share = (string + 0.5) / 6
        left = TOP[0] + (BOTTOM[0] - TOP[0]) * share
        right = TOP[1] + (BOTTOM[1] - TOP[1]) * share
        colour = "#eef0f3" if string < 3 else "#d9c08e"
        mvg.append(f"stroke '{colour}' stroke-width {0.8 + 0.35 * string:.2f} fill none")
        mvg.append(f"line 0,{left:.1f} {WIDTH},{right:.1f}")
    # The name, with a thin gold rule under it.
    mvg.append(f"font '{FONT}' font-size 40 fill '#f3eee2' stroke none text-antialias 1")
    mvg.append("gravity North text 0,30 'Fretscript'")
    mvg.append("gravity NorthWest stroke '#d4a24c' stroke-width 1.2 fill none")
    mvg.append(f"line {WIDTH / 2 - 70},88 {WIDTH / 2 + 70},88")
    return "\n".join(mvg) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = os.path.join(root, "resources", "splash.jpg")
    subprocess.run(
        ["convert", "-size", f"{WIDTH}x{HEIGHT}", "gradient:#1b2330-#2f3d52", "-draw", drawing(),
         "-strip", "-quality", "90", "-sampling-factor", "4:2:0", output],
        check=True)
    print(output)


if __name__ == "__main__":
    sys.exit(main())
