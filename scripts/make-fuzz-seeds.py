#!/usr/bin/python3
"""Writes the binary seeds of the fuzz targets that read MIDI files, chord shapes and the music font,
and of the one that undoes edits of an opened score: scripts/make-fuzz-seeds.py, from the top of the
tree. Each seed is small, so that the fuzzer's runs stay fast, and valid, so that it reaches past the
readers' first checks from its first run."""
import os
import struct

from midi_bytes import vlq

SEEDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "seeds")


def track(events):
    body = b"".join(vlq(delta) + bytes(data) for delta, data in events) + b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def smf(fmt, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(map(track, tracks))


def meta(delta, kind, data):
    return (delta, bytes([0xFF, kind]) + vlq(len(data)) + data)


def note(delta, key, on=True, channel=0, velocity=100):
    return (delta, [(0x90 if on else 0x80) | channel, key, velocity if on else 0])


# Track 0 of a format 1 file: title, two tempos and two time signatures.
CONDUCTOR = [meta(0, 0x03, b"Song"), meta(0, 0x51, b"\x07\xa1\x20"), meta(0, 0x58, b"\x04\x02\x18\x08"),
             meta(1920, 0x58, b"\x03\x02\x18\x08"), meta(0, 0x51, b"\x06\x1a\x80")]
GUITAR = [meta(0, 0x03, b"Guitar"), (0, [0xC0, 25]), (0, [0xB0, 7, 90]),
          note(0, 64), note(0, 59), note(480, 64, False), note(0, 59, False),
          note(0, 67), note(240, 67, False), note(0, 69), note(160, 69, False), note(0, 71), note(160, 71, False)]
BASS = [meta(0, 0x03, b"Bass"), note(0, 40, channel=1), note(960, 40, False, channel=1)]
DRUMS = [meta(0, 0x03, b"Drums"), note(0, 36, channel=9), note(120, 36, False, channel=9),
         note(360, 38, channel=9), note(120, 38, False, channel=9)]
FORMAT0 = [meta(0, 0x51, b"\x07\xa1\x20"), note(0, 60), note(0, 48, channel=2), note(240, 60, False),
           (0, [0xB1, 10, 30]), note(0, 62), note(240, 62, False), note(0, 48, False, channel=2)]

MIDI = {
    "format1.mid": smf(1, 480, [CONDUCTOR, GUITAR, BASS, DRUMS]),
    "format0.mid": smf(0, 96, [FORMAT0]),
    "unnamed.mid": smf(1, 120, [[], GUITAR[1:]]),
}


def write(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


for name, data in MIDI.items():
    write("MidiImportList", name, data)
    # The import's first byte chooses the grids and options: eighths (2, 2), then sixteenths with the
    # octave transposed and two channels per track.
    write("MidiImport", name, bytes([0x0A]) + data)
    write("MidiImport", "sixteenths-" + name, bytes([0x3F]) + data)

# A chord (string count, seven frets plus one, barre count, three bytes per barre), then the file.
BARRE_F = bytes([2, 2, 2, 3, 4, 4, 2, 0, 1, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])
OPEN_C = bytes([2, 1, 2, 1, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])
write("Fingering", "barre-stored", BARRE_F + b"[ChordFingering]\r\n1|1|2331|X=112341X\r\n")
write("Fingering", "open-automatic", OPEN_C + b"[ChordFingering]\r\n4X=X1X2\r\n")
write("Fingering", "four-strings", bytes([0]) + OPEN_C[1:] + b"[ChordFingering]\r\n4X1X2XXX=X1X2XXX\r\n")

# The steps of the undo target, as its first byte (their count) and two bytes each (the step and its
# argument) give them, then a score seed.
(TYPE_FRET, DELETE_TRACK, INSERT_TRACK, DELETE_BAR, INSERT_BAR, UNDO, REDO, FRET_NAMING_NONE,
 TRACK_REWRITTEN) = range(9)
UNDO_SCRIPTS = {
    "track-deleted-then-fret": [(DELETE_TRACK, 1), (TYPE_FRET, 9), (UNDO, 0), (UNDO, 0), (REDO, 0),
                                (REDO, 0), (UNDO, 0), (UNDO, 0)],
    "bar-inserted-and-deleted": [(INSERT_BAR, 2), (DELETE_BAR, 0), (TYPE_FRET, 15), (UNDO, 0), (UNDO, 0),
                                 (UNDO, 0), (REDO, 0), (REDO, 0), (REDO, 0)],
    "track-inserted-then-deleted": [(INSERT_TRACK, 1), (DELETE_TRACK, 2), (UNDO, 0), (TYPE_FRET, 3),
                                    (UNDO, 0), (REDO, 0)],
    "frets-untold-around-a-track-deleted": [(FRET_NAMING_NONE, 16), (DELETE_TRACK, 1), (TRACK_REWRITTEN, 9),
                                            (UNDO, 0), (UNDO, 0), (UNDO, 0), (REDO, 0), (REDO, 0),
                                            (REDO, 0)],
}
for score, script in [("rich.fs4", "track-deleted-then-fret"),
                      ("rich-v400.fs4", "bar-inserted-and-deleted"),
                      ("rich.fs3", "track-inserted-then-deleted"),
                      ("empty-beats.fs4", "track-deleted-then-fret"),
                      ("rich.fs4", "frets-untold-around-a-track-deleted")]:
    with open(os.path.join(SEEDS, "ScoreFile", score), "rb") as f:
        file = f.read()
    steps = UNDO_SCRIPTS[script]
    head = bytes([len(steps)] + [byte for step in steps for byte in step])
    write("UndoAfterOpen", score.replace(".", "-") + "-" + script, head + file)

# A small font with the music font's face name and three of the characters the painters draw in it (the
# treble clef ":", the sharp "D" and the digit "0"), each a plain box of its own size: the loader and
# the text routines reach every table of a valid font from the first run. Needs Debian's fontTools
# (/usr/bin/python3).
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen


def box_glyph(width, height):
    pen = T2CharStringPen(width, None)
    pen.moveTo((50, 0))
    pen.lineTo((width - 50, 0))
    pen.lineTo((width - 50, height))
    pen.lineTo((50, height))
    pen.closePath()
    return pen.getCharString()


GLYPHS = {".notdef": (500, 700), "clef": (700, 1500), "sharp": (400, 900), "zero": (500, 700)}
font = FontBuilder(1000, isTTF=False)
font.setupGlyphOrder(list(GLYPHS))
font.setupCharacterMap({ord(":"): "clef", ord("D"): "sharp", ord("0"): "zero"})
font.setupCFF("Fretscript", {"FullName": "Fretscript"},
              {name: box_glyph(*size) for name, size in GLYPHS.items()}, {})
font.setupHorizontalMetrics({name: (size[0], 50) for name, size in GLYPHS.items()})
font.setupHorizontalHeader(ascent=800, descent=-200)
font.setupNameTable({"familyName": "Fretscript", "styleName": "Regular"})
font.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
font.setupPost()
folder = os.path.join(SEEDS, "MusicFont")
os.makedirs(folder, exist_ok=True)
font.save(os.path.join(folder, "three-glyphs.otf"))
