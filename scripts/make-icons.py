#!/usr/bin/env python3
"""Draws the main window's two toolbar image strips, resources/icons/ActionImagesFS4.png and
ActionImagesFS3.png: one 16 x 16 picture per line of resources/icons/ActionImages.txt, side by side
in the list's order, on a transparent ground; and the strip of the language menu's flags,
resources/icons/LanguageFlags.png, on a fuchsia ground that the menu leaves out. And the widget
kit's named pictures, one file each in resources/icons/widgets named after the picture: the glyphs
of the standard button kinds and the spin edit's button pictures.

Both strips show the same subjects. The FS4 set is the modern one: smooth edges and a soft palette
whose shapes are edged in a darker shade of their own colour. The FS3 set is the classic one: hard
pixel edges, the sixteen basic colours, black outlines and serif letters, so that switching sets
visibly changes every toolbar.

Each picture is written in ImageMagick's vector language and rendered with `convert`, all pictures
of one strip in a single run. Coordinates are pixel edges: (0, 0) is the top-left corner of the
picture, (0.5, 0.5) the middle of its first pixel and (8, 8) the middle of the picture; a one-pixel
line on a half coordinate is sharp."""

import math
import os
import subprocess
import sys

SIZE = 16
FONTS = "/usr/share/fonts/truetype/dejavu/"
SANS = FONTS + "DejaVuSans-Bold.ttf"
CONDENSED = FONTS + "DejaVuSansCondensed-Bold.ttf"
SERIF = FONTS + "DejaVuSerif-Bold.ttf"
DYNAMIC = FONTS + "DejaVuSerif-BoldItalic.ttf"

# Every colour role of the pictures; a role ending in "D" is the edge of the role without it.
MODERN = {
    "smooth": True, "letters": SANS,
    "ink": "#1e293b", "note2": "#1d4ed8", "staff": "#94a3b8", "paper": "#ffffff", "paperD": "#64748b",
    "blue": "#3b82f6", "blueD": "#1d4ed8", "sky": "#bfdbfe", "skyD": "#3b82f6",
    "red": "#ef4444", "redD": "#b91c1c", "green": "#22c55e", "greenD": "#15803d",
    "yellow": "#fbbf24", "yellowD": "#b45309", "orange": "#f97316", "orangeD": "#c2410c",
    "purple": "#8b5cf6", "purpleD": "#6d28d9", "grey": "#94a3b8", "greyD": "#475569",
    "wood": "#c08552", "woodD": "#7c4a1e", "mark": "#be123c", "fx": "#0f766e",
}
CLASSIC = {
    "smooth": False, "letters": SERIF,
    "ink": "#000000", "note2": "#000080", "staff": "#808080", "paper": "#ffffff", "paperD": "#000000",
    "blue": "#0000ff", "blueD": "#000000", "sky": "#c0c0c0", "skyD": "#000000",
    "red": "#ff0000", "redD": "#000000", "green": "#00ff00", "greenD": "#000000",
    "yellow": "#ffff00", "yellowD": "#000000", "orange": "#ff0000", "orangeD": "#000000",
    "purple": "#ff00ff", "purpleD": "#000000", "grey": "#c0c0c0", "greyD": "#000000",
    "wood": "#808000", "woodD": "#000000", "mark": "#800000", "fx": "#008080",
}


class Picture:
    """The drawing commands of one picture in one palette."""

    def __init__(self, palette):
        self.p = palette
        aa = 1 if palette["smooth"] else 0
        self.cmds = [f"stroke-antialias {aa} text-antialias {aa}",
                     "stroke-linecap round stroke-linejoin round fill none stroke none",
                     "translate -0.5,-0.5"]

    def colour(self, role):
        return "none" if role is None else self.p.get(role, role)

    def edge(self, fill):
        return self.p.get(fill + "D", self.p["ink"]) if fill in self.p else "none"

    def paint(self, shape, fill=None, stroke=None, width=1.0):
        self.cmds.append(f"push graphic-context fill {self.colour(fill)} stroke {self.colour(stroke)} "
                         f"stroke-width {width} {shape} pop graphic-context")

    # Outlines.
    def line(self, points, role="ink", width=1.0):
        self.paint("polyline " + " ".join(f"{x},{y}" for x, y in points), None, role, width)

    def path(self, d, role="ink", width=1.0, fill=None):
        self.paint(f"path '{d}'", fill, role, width)

    def ring(self, cx, cy, r, role="ink", width=1.0):
        self.paint(f"circle {cx},{cy} {cx + r},{cy}", None, role, width)

    # Filled shapes, edged in the fill's own edge colour unless told otherwise.
    def shape(self, points, fill, edge="auto", width=1.0):
        self.paint("polygon " + " ".join(f"{x},{y}" for x, y in points), fill,
                   self.edge(fill) if edge == "auto" else edge, width)

    def box(self, x0, y0, x1, y1, fill, edge="auto", width=1.0):
        self.paint(f"rectangle {x0},{y0} {x1},{y1}", fill, self.edge(fill) if edge == "auto" else edge,
                   width)

    def disc(self, cx, cy, rx, ry=None, fill="ink", edge=None, width=1.0, angle=0):
        ry = rx if ry is None else ry
        self.paint(f"translate {cx},{cy} rotate {angle} ellipse 0,0 {rx},{ry} 0,360", fill, edge, width)

    def text(self, s, size, role="ink", dx=0.0, dy=0.0, font=None):
        """Text centred on the picture's middle moved by (dx, dy)."""
        font = font or self.p["letters"]
        self.paint(f"font '{font}' font-size {size} gravity Center text {dx},{dy} '{s}'", role)


# Notes and rests.

def note(d, flags=0, hollow=False, role="ink", x=6.0, y=12.0, stem=1.0):
    """A note head at (x, y) with its stem up to `stem` and that many flags."""
    if hollow:
        d.disc(x, y, 3.1, 2.1, "paper", role, 1.3, -25)
    else:
        d.disc(x, y, 3.3, 2.4, role, None, 1.0, -25)
    sx = x + 2.8
    d.line([(sx, y - 0.5), (sx, stem)], role, 1.2)
    # Many flags get thin and straight, so that the gaps between them stay open without smoothing.
    for k in range(flags):
        if flags < 3:
            top = stem + k * 2.6
            d.line([(sx, top), (sx + 2.2, top + 1.6), (sx + 3.6, top + 3.6)], role, 1.2)
        else:
            top = stem + k * 2.0
            d.line([(sx, top), (sx + 3.5, top + 2.0)], role, 0.9)


def duration(value, role):
    """A duration picture: -2 whole ... 4 sixty-fourth, like the duration codes of the score."""
    def draw(d):
        if value == -2:
            d.disc(7.5, 9, 5.2, 3.4, "paper", role, 2.0, -15)
        else:
            note(d, max(0, value), value == -1, role, y=12.5 if value < 3 else 13.0)
    return draw


def dotted(role):
    def draw(d):
        note(d, 0, False, role, x=5.0)
        d.disc(12.5, 11.5, 1.9, fill=role)
    return draw


def bracket(d, role="ink"):
    d.line([(1, 6), (1, 2), (14, 2), (14, 6)], role, 1.2)


def tuplet(label, role="ink"):
    def draw(d):
        bracket(d, role)
        d.text(label, 10 if len(label) == 1 else 8, role, 0, 3, CONDENSED)
    return draw


def rest(d):
    d.line([(6.5, 1.5), (10, 5), (7, 8), (10.5, 11.5)], "ink", 1.8)
    d.path("M 10.5,11.5 C 7.5,9.5 5.5,11.5 8.5,14.5", "ink", 1.6)


def tie(d):
    d.disc(3.5, 7, 2.6, 1.9, "ink", None, 1, -25)
    d.disc(12, 7, 2.6, 1.9, "ink", None, 1, -25)
    d.path("M 2,10 Q 7.75,16 13.5,10", "note2", 1.5)


# Letters and marks of the tablature.

def letters(s, size=11, role="fx", dy=0.5, font=None):
    return lambda d: d.text(s, size, role, 0, dy, font)


def dynamic(s):
    return lambda d: d.text(s, 13 if len(s) == 1 else 11 if len(s) == 2 else 8.5, "ink", 0, -0.5,
                            DYNAMIC)


def diamond(d, cx, cy, r, role="fx"):
    d.shape([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], "paper", role, 1.3)


def harmonic(label):
    def draw(d):
        if not label:
            diamond(d, 7.5, 7.5, 6)
            return
        diamond(d, 4.5, 6.5, 4)
        d.text(label, 8 if len(label) == 1 else 7, "ink", 3.5 if len(label) == 1 else 3, 4, CONDENSED)
    return draw


def dead_note(d):
    d.line([(3, 3), (12, 12)], "ink", 2.2)
    d.line([(12, 3), (3, 12)], "ink", 2.2)


def grace_note(d):
    note(d, 1, False, "ink", x=5.0, y=11.5, stem=2.5)
    d.line([(4.5, 9), (12, 3)], "ink", 1.0)


def ghost_note(d):
    d.path("M 4,2 Q 0,7.5 4,13", "ink", 1.4)
    d.path("M 11,2 Q 15,7.5 11,13", "ink", 1.4)
    d.disc(7.5, 7.5, 2.6, 2.0, "staff", None, 1, -25)


def accent(d):
    d.line([(2, 3.5), (13.5, 7.5), (2, 11.5)], "ink", 2.0)


def let_ring(d):
    d.disc(4, 10, 2.8, 2.0, "ink", None, 1, -25)
    d.path("M 5,13 Q 10,15.5 14.5,11", "ink", 1.4)
    d.line([(1, 3), (3, 3)], "fx", 1.2)
    d.line([(6, 3), (8, 3)], "fx", 1.2)
    d.line([(11, 3), (14, 3), (14, 6)], "fx", 1.2)


def hammer_on(d):
    d.path("M 2,6 Q 7.5,-1 13,6", "ink", 1.4)
    d.text("H", 9, "fx", 0, 3.5, SANS)


def bend(d):
    d.path("M 1.5,13 L 6,13 Q 10.5,13 10.5,5", "fx", 1.6)
    d.shape([(7.5, 6), (10.5, 1), (13.5, 6)], "fx", "fx")


def tremolo_bar(d):
    d.line([(1, 4), (5, 4), (8, 12.5), (11, 4), (14.5, 4)], "fx", 1.6)
    d.disc(8, 12.5, 1.4, fill="fx")


def slide(start, end, head=None, legato=False):
    def draw(d):
        d.line([start, end], "fx", 1.8)
        if head:
            d.disc(head[0], head[1], 2.6, 2.0, "ink", None, 1, -25)
        if legato:
            d.path("M 2,6 Q 6,0 12,2", "ink", 1.1)
    return draw


def wave(amplitude, width, periods=2.0):
    def draw(d):
        steps = 32
        points = []
        for i in range(steps + 1):
            x = 1 + 13 * i / steps
            points.append((round(x, 2), round(7.5 - amplitude * math.sin(2 * math.pi * periods * i / steps), 2)))
        d.line(points, "fx", width)
    return draw


def trill(d):
    d.text("tr", 12, "ink", 0, 0, DYNAMIC)


def tremolo_picking(strokes):
    def draw(d):
        note(d, 0, False, "ink", x=5.0, y=12.5, stem=1.0)
        for k in range(strokes):
            y = 7 - k * 2.6 + (strokes - 1) * 1.3
            d.line([(5, y + 1.5), (12.5, y - 1.5)], "fx", 1.5)
    return draw


def palm_mute(d):
    d.text("P.M.", 7, "ink", 0, -2, CONDENSED)
    d.line([(1, 12), (3, 12)], "fx", 1.2)
    d.line([(6, 12), (8, 12)], "fx", 1.2)
    d.line([(11, 12), (14, 12), (14, 9.5)], "fx", 1.2)


def staccato(d):
    d.disc(7.5, 11.5, 3.6, 2.6, "ink", None, 1, -25)
    d.disc(7.5, 4, 1.8, fill="ink")


def fade_in(d):
    d.line([(14.5, 2.5), (1.5, 7.5), (14.5, 12.5)], "fx", 1.5)


def stacked_heads(d, x=4.5):
    for y in (3.5, 7.5, 11.5):
        d.disc(x, y, 2.5, 1.8, "ink", None, 1, -25)


def arrow_v(d, x, up, role, top=1.5, bottom=14.5):
    tip, tail = (top, bottom) if up else (bottom, top)
    d.line([(x, tail), (x, tip + (3 if up else -3))], role, 1.6)
    head = 4 if up else -4
    d.shape([(x - 3, tip + head), (x, tip), (x + 3, tip + head)], role, role)


def brush(up):
    def draw(d):
        stacked_heads(d)
        arrow_v(d, 11.5, up, "fx")
    return draw


def pick_stroke(down):
    def draw(d):
        if down:
            d.line([(3, 13), (3, 3)], "ink", 2)
            d.box(3, 2, 12, 5, "ink", None)
            d.line([(12, 3), (12, 13)], "ink", 2)
        else:
            d.line([(3, 2.5), (7.5, 13.5), (12, 2.5)], "ink", 2)
    return draw


def sharp(d, x, y, role="ink", scale=1.0):
    s = scale
    d.line([(x - 1.5 * s, y - 5 * s), (x - 1.5 * s, y + 5.5 * s)], role, 1.1)
    d.line([(x + 1.5 * s, y - 5.5 * s), (x + 1.5 * s, y + 5 * s)], role, 1.1)
    d.line([(x - 3.5 * s, y - 1 * s), (x + 3.5 * s, y - 2.5 * s)], role, 2.0 * s)
    d.line([(x - 3.5 * s, y + 2.5 * s), (x + 3.5 * s, y + 1 * s)], role, 2.0 * s)


def flat(d, x, y, role="ink"):
    d.line([(x - 2, y - 6), (x - 2, y + 4)], role, 1.2)
    d.path(f"M {x - 2},{y + 4} C {x + 4},{y + 1} {x + 3},{y - 3} {x - 2},{y}", role, 1.6)


def semitone(up):
    def draw(d):
        if up:
            sharp(d, 5.5, 8.5, scale=0.85)
        else:
            flat(d, 6, 9)
        arrow_v(d, 12.5, up, "red", top=2, bottom=14)
    return draw


def strings(d, ys=(3.5, 7.5, 11.5), x0=1, x1=14.5):
    for y in ys:
        d.line([(x0, y), (x1, y)], "staff", 1)


def move_string(up):
    def draw(d):
        strings(d, x0=0.5, x1=8)
        d.disc(4.5, 7.5, 2.6, 2.0, "ink", None, 1, -25)
        arrow_v(d, 12, up, "red", top=1.5, bottom=13.5)
    return draw


def finger(label, left):
    def draw(d):
        if left:
            d.disc(7.5, 7.5, 6.8, fill="sky", edge="skyD", width=1.2)
        else:
            d.box(1, 1, 14, 14, "yellow", "yellowD", 1.2)
        d.text(label, 11, "ink", 0, 0.5)
    return draw


def chord_diagram(d):
    for x in (2.5, 6, 9.5, 13):
        d.line([(x, 3), (x, 14.5)], "ink", 1)
    d.line([(2, 2.5), (13.5, 2.5)], "ink", 2)
    for y in (6.5, 10.5, 14.5):
        d.line([(2.5, y), (13, y)], "ink", 1)
    for x, y in ((6, 8.5), (9.5, 8.5), (13, 4.5)):
        d.disc(x, y, 1.6, fill="blue")


def text_tool(d):
    d.text("A", 13, "ink", -2.5, -1, SERIF)
    d.line([(10, 8), (14.5, 8)], "staff", 1.2)
    d.line([(10, 11), (14.5, 11)], "staff", 1.2)
    d.line([(1, 14.5), (14.5, 14.5)], "staff", 1.2)


def mixer(d):
    for x, knob in ((3, 10), (7.5, 5), (12, 8)):
        d.line([(x, 1.5), (x, 14.5)], "greyD", 1.2)
        d.box(x - 2, knob - 1.2, x + 2, knob + 1.2, "blue")


# Tracks and files.

def chevron(left, role="ink", x=7.5):
    def draw(d):
        s = -1 if left else 1
        d.line([(x - 2.5 * s, 2.5), (x + 2.5 * s, 7.5), (x - 2.5 * s, 12.5)], role, 2.4)
    return draw


def track_button(face):
    """The face of a quick-select button of the track selector."""
    def draw(d):
        d.box(0.5, 0.5, 14.5, 14.5, "sky", "skyD")
        face(d)
    return draw


def track_number(n):
    return track_button(lambda d: d.text(str(n), 11, "ink", 0, 0.5, SANS))


def page(d, x0=2.5, y0=0.5, x1=12.5, y1=14.5, lines=True):
    fold = 4
    d.shape([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], "paper")
    d.line([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], "paperD", 1)
    if lines:
        for y in range(int(y0 + 6), int(y1) - 1, 2):
            d.line([(x0 + 2, y), (x1 - 2, y)], "staff", 1)


def new_file(d):
    page(d, lines=False)
    d.disc(11.5, 11.5, 3.2, fill="yellow", edge="yellowD")


def folder(d):
    d.shape([(0.5, 3), (5, 3), (6.5, 4.5), (12.5, 4.5), (12.5, 13.5), (0.5, 13.5)], "yellow")
    d.shape([(3, 7), (15.5, 7), (13, 13.5), (0.5, 13.5)], "yellow")


def disk(d, x0=1.5, y0=1.5, s=13):
    x1, y1 = x0 + s, y0 + s
    d.shape([(x0, y0), (x1 - 2, y0), (x1, y0 + 2), (x1, y1), (x0, y1)], "blue")
    d.box(x0 + 2.5, y0, x1 - 3.5, y0 + s * 0.38, "paper", "paperD")
    d.box(x0 + 3, y1 - s * 0.35, x1 - 3, y1, "grey", "greyD")


def save_as(d):
    disk(d, 0.5, 3.5, 11)
    d.line([(8.5, 13), (14.5, 7)], "orange", 2.6)
    d.line([(7.5, 14.5), (8.5, 13)], "ink", 1.2)


def info_page(d):
    page(d, lines=False)
    d.disc(7.5, 4.5, 1.3, fill="blue")
    d.line([(7.5, 7.5), (7.5, 12)], "blue", 2.2)


def track_strip(d):
    d.box(0.5, 3.5, 12.5, 11.5, "sky", "skyD")
    for y in (5.5, 7.5, 9.5):
        d.line([(2, y), (11, y)], "blueD", 1)


def track_properties(d):
    track_strip(d)
    d.disc(11, 11, 4.5, fill="blue", edge="blueD")
    d.text("i", 8, "paper", 3, 3, SERIF)


def plus(d, cx=11.5, cy=11.5, role="green"):
    d.box(cx - 1.3, cy - 4, cx + 1.3, cy + 4, role)
    d.box(cx - 4, cy - 1.3, cx + 4, cy + 1.3, role)
    d.box(cx - 0.5, cy - 3.2, cx + 0.5, cy + 3.2, role, None)


def minus(d, cx=11.5, cy=11.5):
    d.box(cx - 4, cy - 1.3, cx + 4, cy + 1.3, "red")


def track_insert(d):
    track_strip(d)
    plus(d)


def track_remove(d):
    track_strip(d)
    minus(d)


def gear(d):
    points = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        r = 7 if (i // 2) % 2 == 0 else 5
        points.append((round(7.5 + r * math.cos(a), 2), round(7.5 + r * math.sin(a), 2)))
    d.shape(points, "grey")
    d.disc(7.5, 7.5, 2.2, fill="paper", edge="greyD")


def printer(d):
    d.box(3.5, 0.5, 11.5, 7, "paper", "paperD")
    d.box(0.5, 5.5, 14.5, 11.5, "grey")
    d.box(3.5, 10, 11.5, 14.5, "paper", "paperD")
    d.disc(12.5, 7.5, 0.8, fill="green")


def magnifier(d, cx, cy, r):
    d.line([(cx + r * 0.7, cy + r * 0.7), (cx + r * 0.7 + 4, cy + r * 0.7 + 4)], "woodD", 2.6)
    d.disc(cx, cy, r, fill="sky", edge="ink", width=1.4)


def print_preview(d):
    page(d, 0.5, 0.5, 10.5, 13.5)
    magnifier(d, 9, 8.5, 3.3)


def exit_door(d):
    d.box(1.5, 0.5, 8.5, 14.5, "wood")
    d.disc(7, 8, 0.8, fill="yellow", edge=None)
    d.line([(6, 7.5), (14, 7.5)], "green", 2)
    d.shape([(11, 3.5), (15, 7.5), (11, 11.5)], "green")


def turn_arrow(undo):
    def draw(d):
        s = 1 if undo else -1
        c = 7.5
        d.path(f"M {c - 4.5 * s},13 Q {c + 6 * s},13 {c + 4.5 * s},7 Q {c + 3 * s},2.5 {c - 3 * s},3.5",
               "blue", 2.0)
        d.shape([(c - 2 * s, 0), (c - 6.5 * s, 3.8), (c - 2 * s, 7.5)], "blue")
    return draw


def staff_lines(d):
    for y in (3.5, 5.5, 7.5, 9.5, 11.5):
        d.line([(0, y), (15, y)], "staff", 1)


def bar_insert(d):
    staff_lines(d)
    d.line([(1, 3.5), (1, 11.5)], "ink", 1.2)
    d.line([(8, 3.5), (8, 11.5)], "ink", 1.2)
    plus(d, 11, 11)


def scissors(d):
    d.line([(4, 1), (10, 11)], "greyD", 1.8)
    d.line([(11, 1), (5, 11)], "greyD", 1.8)
    d.ring(4, 12.5, 2.3, "red", 1.5)
    d.ring(11, 12.5, 2.3, "red", 1.5)


def copy_pages(d):
    page(d, 0.5, 0.5, 9.5, 10.5)
    page(d, 5.5, 4.5, 14.5, 14.5)


def paste(d):
    d.box(1.5, 2, 11.5, 14.5, "wood")
    d.box(4, 0.5, 9, 3.5, "grey")
    page(d, 6.5, 5.5, 14.5, 14.5)


# Bars.

def bar_lines(marks):
    """A piece of staff with its bar lines: thin (t) or thick (T) lines and repeat dots (:) at
    the given horizontal positions."""
    def draw(d):
        staff_lines(d)
        for x, kind in marks:
            if kind == "T":
                d.box(x - 1, 3.5, x + 1, 11.5, "ink", None)
            elif kind == "t":
                d.line([(x, 3.5), (x, 11.5)], "ink", 1.2)
            else:
                d.disc(x, 6.5, 1.1, fill="ink")
                d.disc(x, 8.5 + 0.0, 1.1, fill="ink")
    return draw


def alternate_ending(d):
    d.line([(2, 14.5), (2, 2), (14.5, 2)], "ink", 1.4)
    d.text("1.", 9, "ink", 1, 1, CONDENSED)


def key_signature(d):
    staff_lines(d)
    sharp(d, 7.5, 7.5, "ink", 1.0)


def time_signature(d):
    d.text("4", 9, "ink", 0, -3.5, SANS)
    d.text("4", 9, "ink", 0, 4, SANS)


# Markers.

def flag(d, x=2.5, role="red"):
    d.line([(x, 1), (x, 15)], "woodD", 1.4)
    d.shape([(x + 0.5, 1), (x + 9, 3.5), (x + 0.5, 7)], role)


def marker_plus(d):
    flag(d)
    plus(d, 11.5, 11.5)


def marker_list(d):
    flag(d, 1.5)
    for y in (9.5, 12, 14.5):
        d.line([(5, y), (14.5, y)], "ink", 1.2)


def marker_step(left):
    def draw(d):
        flag(d, 6.5 if left else 1.5)
        x = 2.5 if left else 12.5
        chevron(left, "blue", x)(d)
    return draw


def marker_go(d):
    flag(d, 4)


# Playback.

def play_triangle(d, x0=3.5, x1=13.5, y0=2, y1=13, role="green"):
    d.shape([(x0, y0), (x1, (y0 + y1) / 2), (x0, y1)], role)


def play_from_cursor(d):
    d.line([(1.5, 1), (1.5, 14)], "red", 1.6)
    play_triangle(d, 4.5, 14)


def play_from_start(d):
    d.box(0.5, 2, 2.5, 13, "green")
    play_triangle(d, 5, 14.5)


def play_bar(d):
    d.line([(1, 1), (1, 14)], "ink", 1.2)
    d.line([(14, 1), (14, 14)], "ink", 1.2)
    play_triangle(d, 4, 11.5, 3, 12)


def speed_trainer(d):
    d.path("M 1.5,12.5 A 6,6 0 0,1 13.5,12.5", "ink", 1.5)
    d.line([(7.5, 12.5), (11.5, 5.5)], "red", 1.6)
    d.disc(7.5, 12.5, 1.5, fill="ink")
    d.line([(3, 13.5), (4.5, 12.5)], "ink", 1)


def transport(points_list, bars):
    def draw(d):
        for points in points_list:
            d.shape(points, "blue")
        for x in bars:
            d.box(x - 0.8, 3, x + 0.8, 12, "blue")
    return draw


def loop(d):
    d.path("M 3,11.5 Q 1,11.5 1,9 L 1,6 Q 1,3.5 3.5,3.5 L 10,3.5", "blue", 1.8)
    d.path("M 12,3.5 Q 14,3.5 14,6 L 14,9 Q 14,11.5 11.5,11.5 L 5,11.5", "blue", 1.8)
    d.shape([(9.5, 1), (13, 3.5), (9.5, 6)], "blue")
    d.shape([(5.5, 9), (2, 11.5), (5.5, 14)], "blue")


def metronome(d):
    d.shape([(5, 1), (10, 1), (13.5, 14.5), (1.5, 14.5)], "wood")
    d.box(3, 11, 12, 14.5, "woodD", None)
    d.line([(7.5, 11), (11.5, 2)], "ink", 1.4)
    d.disc(10, 5.5, 1.3, fill="grey", edge="greyD")


def count_down(d):
    d.box(6, 0, 9, 1.5, "greyD", None)
    d.disc(7.5, 9, 5.8, fill="paper", edge="ink", width=1.3)
    d.path("M 7.5,9 L 7.5,4.2 A 4.8,4.8 0 0,1 12.3,9 Z", None, 1, "red")


def stop(d):
    d.box(2.5, 2.5, 12.5, 12.5, "red")


def tempo(d):
    note(d, 0, False, "ink", x=4.0, y=12.0, stem=2)
    d.line([(10, 6.5), (14.5, 6.5)], "ink", 1.4)
    d.line([(10, 9.5), (14.5, 9.5)], "ink", 1.4)


def tempo_factor(label):
    def draw(d):
        d.text("x", 7, "red", -4.5, -4, CONDENSED)
        d.text(label, 8 if len(label) <= 3 else 7, "ink", 0.5 if len(label) <= 3 else 0, 3.5, CONDENSED)
    return draw


# Views.

def multitrack(d):
    for y, role in ((1, "blue"), (6, "green"), (11, "orange")):
        d.box(0.5, y, 14.5, y + 3.5, role)
        for x in (5, 10):
            d.line([(x, y), (x, y + 3.5)], role + "D", 1)


def page_view(d):
    page(d, 0.5, 0.5, 9.5, 14.5)
    arrow_v(d, 12.5, False, "blue", top=1.5, bottom=14.5)


def linear_view(d):
    d.box(0.5, 1.5, 14.5, 8.5, "paper", "paperD")
    for x in (5, 10):
        d.line([(x, 2.5), (x, 7.5)], "staff", 1)
    d.line([(1.5, 12.5), (10.5, 12.5)], "blue", 1.6)
    d.shape([(10.5, 9.5), (14.5, 12.5), (10.5, 15.5)], "blue")


def permute_view(d):
    d.box(0.5, 0.5, 8.5, 6.5, "sky", "skyD")
    d.box(0.5, 8.5, 8.5, 14.5, "yellow")
    arrow_v(d, 12.5, True, "red", top=0.5, bottom=7.5)
    arrow_v(d, 12.5, False, "red", top=7.5, bottom=14.5)


def notation(d):
    staff_lines(d)
    note(d, 0, False, "note2", x=6.5, y=10.5, stem=1)


def drum(d):
    d.disc(7.5, 6.5, 6, 2.5, "paper", "greyD", 1.2)
    d.box(1.5, 6.5, 13.5, 12.5, "red", None)
    d.line([(1.5, 6.5), (1.5, 12.5)], "redD", 1.2)
    d.line([(13.5, 6.5), (13.5, 12.5)], "redD", 1.2)
    d.path("M 1.5,12.5 Q 7.5,16 13.5,12.5", "redD", 1.2)
    d.disc(7.5, 6.5, 6, 2.5, "paper", "greyD", 1.2)
    d.line([(3, 0.5), (7, 5)], "woodD", 1.4)
    d.line([(12.5, 0.5), (9, 5)], "woodD", 1.4)


def fretboard(d):
    d.box(0.5, 2.5, 14.5, 12.5, "wood")
    for x in (4.5, 8.5, 12.5):
        d.line([(x, 3), (x, 12)], "grey", 1.2)
    for y in (4.5, 7.5, 10.5):
        d.line([(0.5, y), (14.5, y)], "paper", 1)
    d.disc(6.5, 7.5, 1.3, fill="red", edge=None)


def keyboard(d):
    d.box(0.5, 1.5, 14.5, 14.5, "paper", "ink")
    for x in (4, 7.5, 11):
        d.line([(x, 1.5), (x, 14.5)], "ink", 1)
    for x in (4, 11):
        d.box(x - 1.3, 1.5, x + 1.3, 9, "ink", None)


# Bar navigation and help.

def bar_step(kind):
    def draw(d):
        staff_lines(d)
        if kind in ("first", "last"):
            x = 2 if kind == "first" else 13
            d.box(x - 0.8, 2.5, x + 0.8, 12.5, "purple")
        if kind in ("first", "previous"):
            chevron(True, "purple", 8.5 if kind == "first" else 7.5)(d)
        else:
            chevron(False, "purple", 6.5 if kind == "last" else 7.5)(d)
    return draw


def pictures():
    """The picture of every action that has one, by action name."""
    table = {
        "EffetNote_DeadNote": dead_note,
        "EffetNote_Appogiature": grace_note,
        "EffetNote_Sugeree": ghost_note,
        "EffetNote_Accentued": accent,
        "EffetNote_LetRing": let_ring,
        "Effet_Note_Harmonic_Nat": harmonic(""),
        "Effet_Note_Harmonic_Art5": harmonic("5"),
        "Effet_Note_Harmonic_Art7": harmonic("7"),
        "Effet_Note_Harmonic_Art12": harmonic("12"),
        "Effet_Note_Harmonic_Tap": harmonic("T"),
        "Effet_Note_Harmonic_Pitch": harmonic("P"),
        "Effet_Note_Harmonic_Semi": harmonic("S"),
        "EffetNote_HOPO": hammer_on,
        "EffetNote_BendType": bend,
        "EffetAccord_TremoloBar": tremolo_bar,
        "EffetNote_ShiftSlide": slide((2.5, 12.5), (12.5, 2.5)),
        "EffetNote_LegatoSlide": slide((2.5, 13.5), (12.5, 5.5), legato=True),
        "EffetNote_SlideIntoBelow": slide((1.5, 14), (8, 9), head=(11.5, 7)),
        "EffetNote_SlideIntoAbove": slide((1.5, 1), (8, 6), head=(11.5, 8)),
        "EffetNote_SlideOutDown": slide((7, 9), (14, 14), head=(3.5, 7)),
        "EffetNote_SlideOutUp": slide((7, 6), (14, 1), head=(3.5, 8)),
        "EffetNote_Vibrato": wave(1.8, 1.5),
        "EffetAccord_WideVibrato": wave(4.0, 2.2, 1.5),
        "EffetNote_Trill": trill,
        "EffetNote_TremoloP1": tremolo_picking(1),
        "EffetNote_TremoloP2": tremolo_picking(2),
        "EffetNote_TremoloP3": tremolo_picking(3),
        "EffetNote_PM": palm_mute,
        "EffetNote_Staccato": staccato,
        "EffetAccord_Tapping": letters("T", 12),
        "EffetAccord_Slap": letters("S", 12),
        "EffetAccord_Pop": letters("P", 12),
        "EffetAccord_FadeIn": fade_in,
        "Track_GoToP": track_button(lambda d: d.shape([(10.5, 3.5), (4.5, 7.5), (10.5, 11.5)], "ink")),
        "Track_GoToN": track_button(lambda d: d.shape([(4.5, 3.5), (10.5, 7.5), (4.5, 11.5)], "ink")),
        "Fichier_Nouveau": new_file,
        "Fichier_Ouvrir": folder,
        "Fichier_Enregistrer": disk,
        "Fichier_Proprietes": info_page,
        "Track_Properties": track_properties,
        "Fichier_Imprimer": printer,
        "Fichier_Imp_Apercu": print_preview,
        "Edition_Annuler": turn_arrow(True),
        "Edition_Retablir": turn_arrow(False),
        "Bar_Insert": bar_insert,
        "Edition_Couper": scissors,
        "Edition_Copier": copy_pages,
        "Edition_Coller": paste,
        "Track_Insert": track_insert,
        "Track_Remove": track_remove,
        "Options_Preferences": gear,
        "Lecture_JouerPosEC": play_from_cursor,
        "Lecture_JouerDebut": play_from_start,
        "Lecture_JouerMesureEC": play_bar,
        "Tools_SpeedTrainer": speed_trainer,
        "Lecture_Debut": transport([[(7.5, 3), (1.5, 7.5), (7.5, 12)], [(13.5, 3), (7.5, 7.5), (13.5, 12)]], [1]),
        "Lecture_Fin": transport([[(1.5, 3), (7.5, 7.5), (1.5, 12)], [(7.5, 3), (13.5, 7.5), (7.5, 12)]], [14]),
        "Lecture_PasAPas_Ar": transport([[(12.5, 3), (5, 7.5), (12.5, 12)]], [3]),
        "Lecture_PasAPas_Av": transport([[(2.5, 3), (10, 7.5), (2.5, 12)]], [12]),
        "Lecture_RetourRapide": transport([[(7.5, 3), (1.5, 7.5), (7.5, 12)], [(13.5, 3), (7.5, 7.5), (13.5, 12)]], []),
        "Lecture_AvanceRapide": transport([[(1.5, 3), (7.5, 7.5), (1.5, 12)], [(7.5, 3), (13.5, 7.5), (7.5, 12)]], []),
        "Lecture_EnBoucle": loop,
        "Lecture_Metronome": metronome,
        "Lecture_CountDown": count_down,
        "Tempo_Tempo": tempo,
        "Tempo_Coef": lambda d: (note(d, 0, False, "ink", x=9.0, y=12.0, stem=2),
                                 d.text("x", 8, "red", -4.5, -3, CONDENSED)),
        "Duree_Accord_Pointe": dotted("ink"),
        "Duree_Accord_Silence": rest,
        "Duree_Note_Pointe": dotted("note2"),
        "Duree_Note_XTuplet": tuplet("x", "note2"),
        "Duree_Note_Liee": tie,
        "Accord_Diagramme": chord_diagram,
        "Accord_Texte": text_tool,
        "Edition_Inserer_MixTableChange": mixer,
        "EffetAccord_BrushUp": brush(True),
        "EffetAccord_BrushDown": brush(False),
        "EffetAccord_PickStroke_Up": pick_stroke(False),
        "EffetAccord_PickStroke_Down": pick_stroke(True),
        "Note_NSUp": semitone(True),
        "Note_NSDown": semitone(False),
        "Note_MoveUp": move_string(True),
        "Note_MoveDown": move_string(False),
        "Mesure_KeySignature": key_signature,
        "Mesure_Signature": time_signature,
        "Mesure_RenvDeb": bar_lines([(2.5, "T"), (5.5, "t"), (8.5, ":")]),
        "Mesure_Repet": alternate_ending,
        "Mesure_RenvFin": bar_lines([(6.5, ":"), (9.5, "t"), (12.5, "T")]),
        "Mesure_DoubleBarre": bar_lines([(6, "t"), (9, "t")]),
        "Marker_Ajouter": marker_plus,
        "Marker_Liste": marker_list,
        "Marker_AllerPrec": marker_step(True),
        "Marker_AllerMarker": marker_go,
        "Marker_AllerSuiv": marker_step(False),
        "Dynamic_Accord": lambda d: (stacked_heads(d, 11), d.text("f", 13, "ink", -3.5, -0.5, DYNAMIC)),
        "Dynamic_SetDefault": lambda d: (d.box(0.5, 2.5, 14.5, 12.5, "paper", "ink"),
                                         d.text("mf", 10, "ink", 0, -0.5, DYNAMIC)),
        "Affichage_Vue_Multipiste": multitrack,
        "Affichage_Scrolling_Vertical": page_view,
        "Affichage_Scrolling_Horizontal": linear_view,
        "Affichage_PermuterVue": permute_view,
        "Affichage_StandardNotation": notation,
        "Tools_PercussionAssistant": drum,
        "Affichage_ToolBar_FretBoard": fretboard,
        "Affichage_ToolBar_KeyBoard": keyboard,
        "Lecture_Stop": stop,
        "Fichier_EnregistrerSous": save_as,
        "Fichier_Quitter": exit_door,
        "Bar_First": bar_step("first"),
        "Bar_Previous": bar_step("previous"),
        "Bar_Next": bar_step("next"),
        "Bar_Last": bar_step("last"),
    }
    for n in range(1, 9):
        table[f"Track_GoTo{n}"] = track_number(n)
    for factor, label in (("025", ".25"), ("050", ".5"), ("075", ".75"), ("125", "1.25"), ("150", "1.5"),
                          ("175", "1.75"), ("200", "2")):
        table[f"Tempo_Coef{factor}"] = tempo_factor(label)
    for kind, role in (("Accord", "ink"), ("Note", "note2")):
        for value, name in enumerate(("Ronde", "Blanche", "Noire", "Croche", "DCroche", "TCroche", "QCroche")):
            table[f"Duree_{kind}_{name}"] = duration(value - 2, role)
    for n in (3, 5, 6, 7, 9, 10, 11, 12, 13):
        table[f"Duree_Accord_Triolet_{n}"] = tuplet(str(n))
    for level in ("ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"):
        table[f"Dynamic_{level}"] = dynamic(level)
    for n, label in enumerate("T1234"):
        table[f"DoigteMG{n}"] = finger(label, True)
    for n, label in enumerate("TIMAO"):
        table[f"DoigteMD{n}"] = finger(label, False)
    return table


# The flags of the languages the language menu lists first, in its order: English, French, German
# and Spanish. Each fills the picture's width and twelve of its rows, edged in grey so that white
# stripes show on a white menu.
FLAG_TOP, FLAG_BOTTOM = 2, 14
FLAG_GROUND = "#ff00ff"


def bands(d, colours, edges, vertical):
    """Stripes of the colours between successive edges, across or down the flag."""
    for colour, start, end in zip(colours, edges, edges[1:]):
        if vertical:
            d.box(start, FLAG_TOP, end, FLAG_BOTTOM, colour, None)
        else:
            d.box(0, start, SIZE, end, colour, None)


def flag_edge(d):
    d.box(0.5, FLAG_TOP + 0.5, SIZE - 0.5, FLAG_BOTTOM - 0.5, None, "#505050")


def union_flag(d):
    """Blue with white diagonals, thin red ones on them, and the red cross edged in white."""
    t, b = FLAG_TOP, FLAG_BOTTOM
    d.box(0, t, SIZE, b, "#012169", None)
    for w, h, colour in ((1.2, 0.9, "#ffffff"), (0.6, 0.45, "#c8102e")):
        d.shape([(0, t), (w, t), (SIZE, b - h), (SIZE, b), (SIZE - w, b), (0, t + h)], colour, None)
        d.shape([(SIZE, t), (SIZE, t + h), (w, b), (0, b), (0, b - h), (SIZE - w, t)], colour, None)
    d.box(6, t, 10, b, "#ffffff", None)
    d.box(0, 6, SIZE, 10, "#ffffff", None)
    d.box(7, t, 9, b, "#c8102e", None)
    d.box(0, 7, SIZE, 9, "#c8102e", None)
    flag_edge(d)


def tricolour(colours, edges, vertical):
    def draw(d):
        bands(d, colours, edges, vertical)
        flag_edge(d)
    return draw


FLAGS = [
    union_flag,
    tricolour(("#0055a4", "#ffffff", "#ef4135"), (0, 5, 11, SIZE), True),
    tricolour(("#000000", "#dd0000", "#ffce00"), (FLAG_TOP, 6, 10, FLAG_BOTTOM), False),
    tricolour(("#aa151b", "#f1bf00", "#aa151b"), (FLAG_TOP, 5, 11, FLAG_BOTTOM), False),
]


# The widget kit's pictures. The button glyphs are 16 x 16 in the modern palette, on a transparent
# ground so that they show on a button of any colour.

def edged_line(d, points, role, width=2.0):
    """A stroke edged in the darker shade of its colour, so that it stands out on any face."""
    d.line(points, role + "D", width + 1.4)
    d.line(points, role, width)


def tick(d, dx=0.0, dy=0.0):
    edged_line(d, [(2.5 + dx, 8.5 + dy), (6 + dx, 12 + dy), (13 + dx, 4 + dy)], "green")


def cross(d):
    edged_line(d, [(3.5, 3.5), (11.5, 11.5)], "red", 2.2)
    edged_line(d, [(11.5, 3.5), (3.5, 11.5)], "red", 2.2)


def help_mark(d):
    d.disc(7.5, 7.5, 6.5, fill="blue", edge="blueD")
    d.text("?", 11, "paper", 0, 0.5, SANS)


def yes(d):
    d.disc(7.5, 7.5, 6.5, fill="green", edge="greenD")
    d.line([(4, 7.5), (6.5, 10.5), (11, 4.5)], "paper", 2.0)


def no(d):
    """A red ring crossed out, the sign of what is not allowed."""
    d.disc(7.5, 7.5, 5.5, fill="paper", edge="red", width=2.4)
    d.line([(3.8, 11.2), (11.2, 3.8)], "red", 2.4)


def abort(d):
    """A stop sign: a red octagon with a white bar."""
    points = [(7.5 + 7 * math.cos(math.pi * (2 * i + 1) / 8), 7.5 + 7 * math.sin(math.pi * (2 * i + 1) / 8))
              for i in range(8)]
    d.shape(points, "red")
    d.box(3.5, 6.5, 11.5, 8.5, "paper", None)


def ignore(d):
    """An arrow jumping over a bar: the obstacle passed by."""
    d.box(6.5, 7.5, 8.5, 14.5, "grey")
    d.path("M 1.5,12 Q 7,0 11.5,8.5", "blue", 1.8)
    d.shape([(9.3, 9.7), (13.7, 7.3), (13.4, 12)], "blue")


def all_ticks(d):
    tick(d, -1.5, 1.5)
    tick(d, 1.5, -2.5)


# The glyph of each standard button kind but the custom one, by picture name.
BUTTON_GLYPHS = {
    "RZBTNBMP_OK": tick,
    "RZBTNBMP_CANCEL": cross,
    "RZBTNBMP_HELP": help_mark,
    "RZBTNBMP_YES": yes,
    "RZBTNBMP_NO": no,
    "RZBTNBMP_CLOSE": exit_door,
    "RZBTNBMP_ABORT": abort,
    "RZBTNBMP_RETRY": turn_arrow(False),
    "RZBTNBMP_IGNORE": ignore,
    "RZBTNBMP_ALL": all_ticks,
}


# The spin edit's button pictures: small and pixel-sharp in the classic palette's black, as the
# arrows of a scroll bar. Each is given as its rows of pixels, '#' drawn and ' ' left transparent.
SPIN_PICTURES = {
    "RZSPNEDT_UPARROW": ["   #   ",
                         "  ###  ",
                         " ##### ",
                         "#######"],
    "RZSPNEDT_DOWNARROW": ["#######",
                           " ##### ",
                           "  ###  ",
                           "   #   "],
    "RZSPNEDT_LEFTARROW": ["   #",
                           "  ##",
                           " ###",
                           "####",
                           " ###",
                           "  ##",
                           "   #"],
    "RZSPNEDT_RIGHTARROW": ["#   ",
                            "##  ",
                            "### ",
                            "####",
                            "### ",
                            "##  ",
                            "#   "],
    "RZSPNEDT_MINUS": ["       ",
                       "       ",
                       "       ",
                       "#######",
                       "       ",
                       "       ",
                       "       "],
    "RZSPNEDT_PLUS": ["   #   ",
                      "   #   ",
                      "   #   ",
                      "#######",
                      "   #   ",
                      "   #   ",
                      "   #   "],
}


def pixel_art(rows):
    def draw(d):
        for y, row in enumerate(rows):
            for x, pixel in enumerate(row):
                if pixel == "#":
                    d.box(x + 0.5, y + 0.5, x + 0.5, y + 0.5, "ink", None)
    return draw


def render(draws, palette, output, ground="none", size=(SIZE, SIZE)):
    command = ["convert", "-background", ground]
    for draw in draws:
        picture = Picture(palette)
        draw(picture)
        command += ["(", "-size", f"{size[0]}x{size[1]}", f"xc:{ground}", "-draw", "\n".join(picture.cmds), ")"]
    command += ["+append", "-strip", "-define", "png:color-type=6", f"PNG32:{output}"]
    subprocess.run(command, check=True)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder_path = os.path.join(root, "resources", "icons")
    with open(os.path.join(folder_path, "ActionImages.txt"), encoding="ascii") as listing:
        names = [line.strip() for line in listing if line.strip()]
    missing = [name for name in names if name not in pictures()]
    if missing:
        sys.exit("no picture for: " + ", ".join(missing))
    table = pictures()
    for palette, suffix in ((MODERN, "FS4"), (CLASSIC, "FS3")):
        render([table[name] for name in names], palette, os.path.join(folder_path, f"ActionImages{suffix}.png"))
    render(FLAGS, CLASSIC, os.path.join(folder_path, "LanguageFlags.png"), FLAG_GROUND)
    kit_folder = os.path.join(folder_path, "widgets")
    os.makedirs(kit_folder, exist_ok=True)
    for name, draw in BUTTON_GLYPHS.items():
        render([draw], MODERN, os.path.join(kit_folder, name + ".png"))
    for name, rows in SPIN_PICTURES.items():
        render([pixel_art(rows)], CLASSIC, os.path.join(kit_folder, name + ".png"), size=(len(rows[0]), len(rows)))


if __name__ == "__main__":
    main()
