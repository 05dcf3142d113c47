"""An independent reader and writer of Standard MIDI Files for the MIDI file tests.

read FILE  prints the file's format, resolution and every message, one per line.
score FILE prints what a score keeps of the file: per track at absolute ticks its name, tempos,
           time signatures, programs and notes (controllers and pitch wheel left out).
write FILE writes a small format-1 file made by this other program.
"""
import sys

import mido


def read(path):
    song = mido.MidiFile(path)
    print(f"format {song.type} resolution {song.ticks_per_beat} tracks {len(song.tracks)}")
    for number, track in enumerate(song.tracks):
        for message in track:
            if message.is_meta:
                if message.type == "set_tempo":
                    print(f"{number} {message.time} tempo {message.tempo}")
                elif message.type == "track_name":
                    print(f"{number} {message.time} name {message.name}")
                elif message.type == "end_of_track":
                    print(f"{number} {message.time} end")
                else:
                    print(f"{number} {message.time} meta {message.type}")
            else:
                print(f"{number} {message.time} " + " ".join(str(b) for b in message.bytes()))


def score(path):
    song = mido.MidiFile(path)
    print(f"format {song.type} resolution {song.ticks_per_beat} tracks {len(song.tracks)}")
    for number, track in enumerate(song.tracks):
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "track_name":
                what = f"name {message.name}"
            elif message.type == "set_tempo":
                what = f"tempo {message.tempo}"
            elif message.type == "time_signature":
                what = f"time {message.numerator}/{message.denominator}"
            elif message.type == "program_change":
                what = f"channel {message.channel + 1} program {message.program}"
            elif message.type in ("note_on", "note_off"):
                what = f"channel {message.channel + 1} {message.type} {message.note} {message.velocity}"
            elif message.type == "end_of_track":
                what = "end"
            else:
                continue
            print(f"{number} {tick} {what}")


def write(path):
    song = mido.MidiFile(type=1, ticks_per_beat=960)
    conductor = mido.MidiTrack()
    conductor.append(mido.MetaMessage("set_tempo", tempo=400000, time=0))
    conductor.append(mido.MetaMessage("time_signature", numerator=3, denominator=4, time=0))
    song.tracks.append(conductor)
    guitar = mido.MidiTrack()
    guitar.append(mido.MetaMessage("track_name", name="Guitar", time=0))
    guitar.append(mido.Message("program_change", channel=2, program=30, time=0))
    guitar.append(mido.Message("note_on", channel=2, note=60, velocity=100, time=0))
    guitar.append(mido.Message("note_on", channel=2, note=64, velocity=90, time=0))
    guitar.append(mido.Message("note_off", channel=2, note=60, velocity=0, time=240))
    guitar.append(mido.Message("control_change", channel=2, control=7, value=100, time=10))
    guitar.append(mido.Message("pitchwheel", channel=2, pitch=0, time=5))
    song.tracks.append(guitar)
    song.save(path)


if __name__ == "__main__":
    {"read": read, "score": score, "write": write}[sys.argv[1]](sys.argv[2])
