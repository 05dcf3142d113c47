#!/usr/bin/env python3
"""Checks the GIF reader and writer against Pillow and ImageMagick.

make DIR   writes GIFs made by both tools into DIR, each NAME.gif with NAME.ref beside it: Pillow's
           decode, a line "width height frames" and then every frame's canvas as RGB bytes.
check DIR  reads every written_*.gif in DIR with both tools and compares it with written_*.json.
Exits 77 when Pillow or ImageMagick is missing, so the caller can skip.
"""
import json
import os
import random
import shutil
import subprocess
import sys

try:
    from PIL import Image, ImageSequence
except ImportError:
    sys.exit(77)
if shutil.which("convert") is None or shutil.which("identify") is None:
    sys.exit(77)


def palette_image(width, height, colours, seed):
    rng = random.Random(seed)
    im = Image.new("P", (width, height))
    palette = []
    for i in range(colours):
        palette += [rng.randrange(256), rng.randrange(256), rng.randrange(256)]
    im.putpalette(palette)
    im.putdata([rng.randrange(colours) for _ in range(width * height)])
    return im


def make_pillow(folder):
    for bits in range(1, 9):
        palette_image(13, 7, 1 << bits, bits).save(os.path.join(folder, f"pil_bits{bits}.gif"), optimize=False)
    palette_image(1, 1, 2, 20).save(os.path.join(folder, "pil_one_pixel.gif"), optimize=False)
    palette_image(33, 21, 64, 21).save(os.path.join(folder, "pil_interlaced.gif"), interlace=True, optimize=False)
    palette_image(9, 11, 16, 22).save(os.path.join(folder, "pil_transparent.gif"), transparency=3, optimize=False)
    palette_image(10, 6, 4, 23).save(os.path.join(folder, "pil_comment.gif"), comment=b"made for the reader",
                                     optimize=False)
    frames = [palette_image(15, 9, 8, 30), palette_image(15, 9, 32, 31), palette_image(15, 9, 8, 32)]
    # A frame changed only in its middle is stored as the smaller rectangle that changed.
    middle = frames[0].copy()
    middle.paste(palette_image(5, 3, 8, 33), (6, 3))
    frames.insert(1, middle)
    frames[0].save(os.path.join(folder, "pil_animated.gif"), save_all=True, append_images=frames[1:],
                   duration=[100, 200, 50, 70], loop=0, disposal=2, transparency=1, optimize=False)


def make_magick(folder):
    def convert(*args):
        subprocess.run(["convert", *args], check=True)

    convert("-size", "17x9", "gradient:red-blue", "-colors", "16", os.path.join(folder, "im_gradient.gif"))
    convert("-size", "17x9", "gradient:yellow-navy", "-colors", "8", "GIF87:" + os.path.join(folder, "im_87a.gif"))
    convert("-size", "19x23", "gradient:", "-colors", "64", "-interlace", "GIF",
            os.path.join(folder, "im_interlaced.gif"))
    convert("-size", "7x5", "xc:red", "-fill", "blue", "-draw", "point 2,2", "-transparent", "red",
            os.path.join(folder, "im_transparent.gif"))
    convert("-delay", "20", "-size", "5x3", "xc:red", "xc:lime", "xc:blue", "-loop", "2",
            os.path.join(folder, "im_animated.gif"))
    convert("-size", "3x2", "xc:white", "-set", "comment", "a comment", os.path.join(folder, "im_comment.gif"))


def write_references(folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".gif"):
            continue
        with Image.open(os.path.join(folder, name)) as im:
            frames = [frame.convert("RGB").tobytes() for frame in ImageSequence.Iterator(im)]
            header = f"{im.width} {im.height} {len(frames)}\n".encode()
        with open(os.path.join(folder, name[:-4] + ".ref"), "wb") as out:
            out.write(header + b"".join(frames))


def check(folder):
    failures = []
    for name in sorted(os.listdir(folder)):
        if not (name.startswith("written_") and name.endswith(".gif")):
            continue
        path = os.path.join(folder, name)
        with open(path[:-4] + ".json") as f:
            expected = json.load(f)
        with Image.open(path) as im:
            frames = list(ImageSequence.Iterator(im))
            if len(frames) != len(expected["frames"]):
                failures.append(f"{name}: Pillow reads {len(frames)} frames")
                continue
            if "loop" in expected and im.info.get("loop") != expected["loop"]:
                failures.append(f"{name}: Pillow reads loop {im.info.get('loop')}")
            im.seek(0)
            for index, want in enumerate(expected["frames"]):
                im.seek(index)
                if im.info.get("duration", 0) != want["delay"]:
                    failures.append(f"{name} frame {index}: Pillow reads delay {im.info.get('duration')}")
                if im.info.get("transparency") != want.get("transparency"):
                    failures.append(f"{name} frame {index}: transparency {im.info.get('transparency')}")
                rgb = im.convert("RGB")
                for i, colour in enumerate(want["pixels"]):
                    if colour is None:
                        continue
                    x, y = i % rgb.width, i // rgb.width
                    if list(rgb.getpixel((x, y))) != colour:
                        failures.append(f"{name} frame {index} pixel {x},{y}: {rgb.getpixel((x, y))} not {colour}")
        delays = subprocess.run(["identify", "-format", "%T,", path], check=True, capture_output=True,
                                text=True).stdout
        want_delays = "".join(f"{f['delay'] // 10}," for f in expected["frames"])
        if delays != want_delays:
            failures.append(f"{name}: ImageMagick reads delays {delays}, not {want_delays}")
        first = subprocess.run(["convert", path + "[0]", "rgb:-"], check=True, capture_output=True).stdout
        for i, colour in enumerate(expected["frames"][0]["pixels"]):
            if colour is not None and list(first[i * 3:i * 3 + 3]) != colour:
                failures.append(f"{name}: ImageMagick reads pixel {i} as {list(first[i * 3:i * 3 + 3])}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    command, folder = sys.argv[1], sys.argv[2]
    if command == "make":
        make_pillow(folder)
        make_magick(folder)
        write_references(folder)
        sys.exit(0)
    sys.exit(check(folder))
