#!/usr/bin/env python3
"""Makes the start-up sound, resources/data/jingle.wav: an E major chord rolled up across six
plucked strings and left to ring, 1.8 seconds, mono, 16-bit, 22050 Hz.

Each string is a Karplus-Strong string: a burst of noise circulating in a delay line one period
long, averaged with its neighbour at each pass, which loses the high partials first as a real
string does. The noise comes from a fixed seed, so the file is the same on every run."""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
LENGTH = 1.8  # seconds
STRUM_GAP = 0.075  # seconds between two strings
# E3 B3 E4 G#4 B4 E5: MIDI note numbers 52 59 64 68 71 76.
NOTES = [52, 59, 64, 68, 71, 76]
DECAY = 0.996  # loss per pass of the delay line: a short, bright ring
FADE = 0.25  # seconds of fade at the end, so the file never stops on a click


def pluck(frequency, samples, rng):
    period = max(2, round(RATE / frequency))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # A softened pick: the burst is smoothed once so the attack is round rather than scratchy.
    line = [(line[i] + line[i - 1]) / 2 for i in range(period)]
    out = []
    for i in range(samples):
        current = line[i % period]
        following = line[(i + 1) % period]
        line[i % period] = DECAY * (current + following) / 2
        out.append(current)
    return out


def render():
    rng = random.Random(1904)
    total = int(RATE * LENGTH)
    mix = [0.0] * total
    for index, note in enumerate(NOTES):
        start = int(index * STRUM_GAP * RATE)
        frequency = 440 * 2 ** ((note - 69) / 12)
        # The higher strings a little softer, as fingers rolling a chord play them.
        gain = 0.32 - 0.025 * index
        for i, value in enumerate(pluck(frequency, total - start, rng)):
            mix[start + i] += gain * value
    fade = int(FADE * RATE)
    for i in range(fade):
        mix[total - fade + i] *= math.cos(i / fade * math.pi / 2)
    peak = max(abs(v) for v in mix)
    scale = 0.8 * 32767 / peak
    return b"".join(struct.pack("<h", int(round(v * scale))) for v in mix)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = os.path.join(root, "resources", "data", "jingle.wav")
    with wave.open(output, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(render())
    print(output)


if __name__ == "__main__":
    sys.exit(main())
