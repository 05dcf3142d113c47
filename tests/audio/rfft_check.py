"""Transforms every *.in file of a folder (little-endian float32 samples) with numpy's real FFT and
writes the result beside it as *.out (little-endian float64), in the kit's layout: bin 0 in
element 0, 0 in element 1, then bin k's real and imaginary parts at 2k and 2k + 1; bin N/2 dropped."""

import pathlib
import sys

import numpy


def main(folder):
    for source in sorted(pathlib.Path(folder).glob("*.in")):
        samples = numpy.fromfile(source, dtype="<f4").astype(numpy.float64)
        bins = numpy.fft.rfft(samples)[: len(samples) // 2]
        layout = numpy.empty(len(samples), dtype="<f8")
        layout[0::2] = bins.real
        layout[1::2] = bins.imag
        layout[1] = 0.0
        layout.tofile(source.with_suffix(".out"))


if __name__ == "__main__":
    main(sys.argv[1])
