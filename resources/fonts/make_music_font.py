#!/usr/bin/python3
"""Builds the music font "Fretscript" from LilyPond's Emmentaler.

Keeps only the glyphs named in the map, draws the few it lacks (the tremolo picking marks), gives them the map's characters (centred or scaled where
the map says so), renames the family (the font's licence asks that a changed font not carry the
original name) and sets the vertical metrics from the ink of the mapped glyphs, symmetric around
the baseline, so that a text cell centred on a point centres every glyph on it.

Run with Debian's /usr/bin/python3, which has python3-fonttools.
"""

import argparse
import glob
import io
import os
import sys

from fontTools import subset
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

FAMILY = "Fretscript"
SOURCE_GLOB = "/usr/share/lilypond/*/fonts/otf/emmentaler-20.otf"
MIN_SCALE, MAX_SCALE = 0.1, 4.0

# Tremolo picking marks, which Emmentaler has no glyph for: slanted beams like those across a stem,
# in font units (a staff space is 250). Each is centred on the baseline like the centred glyphs.
BEAM_WIDTH, BEAM_THICKNESS, BEAM_RISE, BEAM_PITCH = 300, 90, 110, 170


class Entry:
    """One line of the map: a character, its glyph and how to change the glyph."""

    def __init__(self, code, glyph, centre, left, scale):
        self.code, self.glyph, self.centre, self.left, self.scale = code, glyph, centre, left, scale

    def changed_name(self):
        """The name of the glyph this character shows: the source glyph's when it stays as it is,
        else a name of its own, so other characters of the same glyph keep it unchanged."""
        suffix = (".centre" if self.centre else "") + (".left" if self.left else "")
        suffix += f".scale{self.scale:g}" if self.scale != 1 else ""
        return self.glyph + suffix


def read_flags(fields):
    """Returns (centre, left, scale) from the optional fields "centre", "left" and "scale=factor",
    or None."""
    centre, left, scale = False, False, None
    for field in fields:
        if field == "centre" and not centre:
            centre = True
        elif field == "left" and not left:
            left = True
        elif field.startswith("scale=") and scale is None:
            try:
                scale = float(field[len("scale="):])
            except ValueError:
                return None
            if not MIN_SCALE <= scale <= MAX_SCALE:
                return None
        else:
            return None
    return centre, left, 1.0 if scale is None else scale


def read_map(path):
    """Returns [Entry] in file order."""
    entries = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            flags = read_flags(fields[2:]) if len(fields) >= 2 else None
            if flags is None or not fields[0].startswith("U+"):
                sys.exit(f"{path}:{number}: expected 'U+code glyph [centre] [left] [scale={MIN_SCALE:g}..{MAX_SCALE:g}]'")
            entries.append(Entry(int(fields[0][2:], 16), fields[1], *flags))
    codes = [entry.code for entry in entries]
    if len(set(codes)) != len(codes):
        sys.exit(f"{path}: a character is mapped twice")
    return entries


def draw_tremolo(pen, beams):
    """Draws that many parallel beams rising to the right, the middle of the stack on the baseline."""
    height = (beams - 1) * BEAM_PITCH + BEAM_THICKNESS + BEAM_RISE
    for beam in range(beams):
        bottom = beam * BEAM_PITCH - height / 2
        pen.moveTo((0, bottom))
        pen.lineTo((BEAM_WIDTH, bottom + BEAM_RISE))
        pen.lineTo((BEAM_WIDTH, bottom + BEAM_RISE + BEAM_THICKNESS))
        pen.lineTo((0, bottom + BEAM_THICKNESS))
        pen.closePath()


# The glyphs drawn here, by the name the map gives them: one, two and three beams.
SYNTHETIC = {f"tremolo.beams{beams}": beams for beams in (1, 2, 3)}


def find_source():
    found = sorted(glob.glob(SOURCE_GLOB))
    if not found:
        sys.exit(f"no Emmentaler font at {SOURCE_GLOB} (package lilypond-fonts)")
    return found[-1]


def ink_bounds(font, name):
    pen = BoundsPen(font.getGlyphSet())
    font.getGlyphSet()[name].draw(pen)
    return pen.bounds


def keep_glyphs(font, names):
    options = subset.Options()
    options.glyph_names = True
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = []
    options.drop_tables += ["FFTM", "LILC", "LILF", "LILY", "GSUB", "GPOS", "GDEF"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=names)
    subsetter.subset(font)


def add_glyph(font, name):
    """Adds a slot for a new glyph after the kept ones (its outline is set by the caller)."""
    top = font["CFF "].cff.topDictIndex[0]
    char_strings = top.CharStrings
    char_strings.charStringsIndex.append(char_strings.charStringsIndex[0])
    char_strings.charStrings[name] = len(char_strings.charStringsIndex) - 1
    top.charset.append(name)
    font.setGlyphOrder(font.getGlyphOrder() + [name])


def draw_synthetic(font, name):
    """Adds a glyph drawn here, its advance the width of its ink."""
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    pen = T2CharStringPen(BEAM_WIDTH, font.getGlyphSet())
    draw_tremolo(pen, SYNTHETIC[name])
    add_glyph(font, name)
    top.CharStrings[name] = pen.getCharString(private=top.Private, globalSubrs=cff.GlobalSubrs)
    font["hmtx"][name] = (BEAM_WIDTH, 0)


def change_glyph(font, entry):
    """Makes the entry's changed glyph: its source outline scaled about the origin (the advance
    width too), then, for "centre", moved vertically so that its ink is centred on the baseline, and,
    for "left", moved horizontally so that its ink starts at the origin and ends at its advance."""
    name = entry.changed_name()
    if name == entry.glyph or name in font.getGlyphOrder():
        return
    x_min, y_min, x_max, y_max = ink_bounds(font, entry.glyph)
    shift = -(y_min + y_max) / 2 * entry.scale if entry.centre else 0
    across = -x_min * entry.scale if entry.left else 0
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    advance = x_max - x_min if entry.left else font["hmtx"][entry.glyph][0]
    width = round(advance * entry.scale)
    pen = T2CharStringPen(width, font.getGlyphSet())
    font.getGlyphSet()[entry.glyph].draw(TransformPen(pen, (entry.scale, 0, 0, entry.scale, across, shift)))
    add_glyph(font, name)
    top.CharStrings[name] = pen.getCharString(private=top.Private, globalSubrs=cff.GlobalSubrs)
    font["hmtx"][name] = (width, round(x_min * entry.scale + across))


def compiled(font):
    data = io.BytesIO()
    font.save(data)
    data.seek(0)
    return TTFont(data)


def write_character_map(font, entries):
    cmap = font["cmap"]
    mapping = {entry.code: entry.changed_name() for entry in entries}
    cmap.tables = []
    for platform, encoding in ((0, 3), (3, 1)):
        table = cmap_format_4(4)
        table.platformID, table.platEncID, table.language = platform, encoding, 0
        table.cmap = dict(mapping)
        cmap.tables.append(table)


def rename(font):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, text in ((1, FAMILY), (2, "Regular"), (3, FAMILY), (4, FAMILY), (6, FAMILY)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    cff = font["CFF "].cff
    cff.fontNames = [FAMILY]
    top = cff.topDictIndex[0]
    top.FamilyName = FAMILY
    top.FullName = FAMILY
    top.Weight = "Regular"


def set_vertical_metrics(font, names):
    reach = 0
    for name in names:
        bounds = ink_bounds(font, name)
        if bounds:
            reach = max(reach, abs(bounds[1]), abs(bounds[3]))
    reach = int(-(-reach // 1))  # whole units, rounded up so no ink leaves the cell
    os2, hhea = font["OS/2"], font["hhea"]
    os2.usWinAscent = os2.usWinDescent = reach
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = reach, -reach, 0
    hhea.ascent, hhea.descent, hhea.lineGap = reach, -reach, 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True, help="the character map (Fretscript.map)")
    parser.add_argument("--output", required=True, help="the font file to write")
    parser.add_argument("--source", help="Emmentaler 20 (default: found under /usr/share/lilypond)")
    arguments = parser.parse_args()

    entries = read_map(arguments.map)
    font = TTFont(arguments.source or find_source())
    names = sorted({entry.glyph for entry in entries} - SYNTHETIC.keys())
    missing = [name for name in names if name not in font.getGlyphOrder()]
    if missing:
        sys.exit("glyphs not in the source font: " + ", ".join(missing))

    keep_glyphs(font, names)
    for name in sorted({entry.glyph for entry in entries} & SYNTHETIC.keys()):
        draw_synthetic(font, name)
    for entry in entries:
        change_glyph(font, entry)
    shown = sorted({entry.changed_name() for entry in entries})
    font = compiled(font)  # the subsetter reads glyphs from a compiled font only
    keep_glyphs(font, shown)  # drops the sources that only changed copies show
    write_character_map(font, entries)
    rename(font)
    set_vertical_metrics(font, shown)

    os.makedirs(os.path.dirname(os.path.abspath(arguments.output)), exist_ok=True)
    temporary = arguments.output + ".tmp"
    font.save(temporary)
    os.replace(temporary, arguments.output)


if __name__ == "__main__":
    main()
