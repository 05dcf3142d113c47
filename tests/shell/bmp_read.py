#!/usr/bin/env python3
"""Reads BMP files with Python's standard library alone, as a check independent of the program's
writer. For each file named on the command line it prints one line:

    width height bits compression x-pixels-per-metre y-pixels-per-metre dark-pixels top-left

dark-pixels counts the pixels with a channel below 128; top-left is the top-left pixel as six hex
digits, red first. A file whose sizes and offsets do not hold together is reported on stderr and
the script ends with status 1."""

import struct
import sys


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, file_size, _, offset = struct.unpack_from("<2sIII", data, 0)
    (header, width, height, planes, bits, compression, image_size, xppm, yppm, used,
     important) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    if magic != b"BM" or file_size != len(data) or header != 40 or planes != 1:
        raise ValueError(f"{path}: not a BMP file with a 40-byte header")
    if bits != 24 or compression != 0:
        raise ValueError(f"{path}: {bits} bits, compression {compression}: only plain 24-bit is read")
    row = (width * 3 + 3) // 4 * 4
    if offset != 54 or image_size != row * abs(height) or offset + image_size != len(data):
        raise ValueError(f"{path}: offset {offset} and image size {image_size} do not fit the file")
    dark = 0
    for y in range(abs(height)):
        line = data[offset + y * row: offset + y * row + width * 3]
        for x in range(width):
            b, g, r = line[3 * x: 3 * x + 3]
            if min(r, g, b) < 128:
                dark += 1
    # Rows are stored bottom first when the height is positive.
    top = offset + (abs(height) - 1) * row if height > 0 else offset
    b, g, r = data[top: top + 3]
    return f"{width} {height} {bits} {compression} {xppm} {yppm} {dark} {r:02X}{g:02X}{b:02X}"


def main():
    try:
        for path in sys.argv[1:]:
            print(read(path))
    except (OSError, ValueError, struct.error) as error:
        print(error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
