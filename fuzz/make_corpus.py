#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed pictures of the loader fuzzer into fuzz/corpus/.

Each seed is a whole file: a fresh picture, a full one, and records with
each bound just inside and just outside. Run again after a layout change;
the files are committed so that the fuzzer and its replay test need no
generator."""
import os
import struct

SIZE = 14448
POINTS, LINES = 800, 1600
X, Y, Z, SX, SY = 17, 1619, 3221, 4823, 6425
N, L, SAVED_N, LINE_TABLE, SAVED_L, ORIENT = 8027, 8029, 8031, 8033, 14442, 14444


def put(rec, at, value):
    struct.pack_into("<h", rec, at, value)


def picture(points, lines):
    """A picture of `points` points on a circle-ish path and `lines` lines
    that chain them, every counted line inside the point table."""
    rec = bytearray(SIZE)
    for p in range(1, points + 1):
        put(rec, X + 2 * p, (p * 37) % 601 - 300)
        put(rec, Y + 2 * p, (p * 53) % 401 - 200)
        put(rec, Z + 2 * p, (p * 11) % 201 - 100)
        put(rec, SX + 2 * p, 300 + p % 300)
        put(rec, SY + 2 * p, 200 + p % 180)
    for i in range(1, lines + 1):
        a = 1 + (i - 1) % max(points, 1) if points else 0
        b = 1 + i % max(points, 1) if points else 0
        put(rec, LINE_TABLE + 4 * (i - 1), a)
        put(rec, LINE_TABLE + 4 * (i - 1) + 2, b)
    put(rec, N, points)
    put(rec, L, lines)
    return rec


def with_(rec, *changes):
    rec = bytearray(rec)
    for at, value in changes:
        put(rec, at, value)
    return rec


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(out, exist_ok=True)
    two = picture(2, 1)
    full = picture(POINTS, LINES)
    # Reserved areas and bookkeeping travel as read.
    full[0:17] = bytes(range(1, 18))
    full[14433:14442] = bytes(range(200, 209))
    full[14446:14448] = b"\xab\xcd"
    put(full, SAVED_N, 400)
    put(full, SAVED_L, 800)
    put(full, ORIENT, 1)
    last_line = LINE_TABLE + 4 * (LINES - 1)

    seeds = {
        "fresh": bytearray(SIZE),
        "two-points": two,
        "full": full,
        "points-800": with_(two, (N, 800)),
        "points-801": with_(two, (N, 801)),
        "points-minus-1": with_(two, (N, -1)),
        "lines-0": with_(two, (L, 0)),
        "lines-1600": with_(full, (L, 1600)),
        "lines-1601": with_(full, (L, 1601)),
        "lines-minus-1": with_(two, (L, -1)),
        "end-0": with_(two, (LINE_TABLE, 0)),
        "end-800": with_(two, (LINE_TABLE + 2, 800)),
        "end-801": with_(two, (LINE_TABLE, 801)),
        "end-minus-1": with_(two, (LINE_TABLE + 2, -1)),
        "last-line-end-801": with_(full, (last_line + 2, 801)),
        "uncounted-end-801": with_(two, (LINE_TABLE + 4, 801)),
        "saved-counts-outside": with_(two, (SAVED_N, 30000), (SAVED_L, -5)),
        "orient-2": with_(two, (ORIENT, 2)),
        "short-by-one": full[:SIZE - 1],
        "short-100": two[:100],
        "longer-20000": full + bytes((i * 7) % 256 for i in range(20000 - SIZE)),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name + ".3dg"), "wb") as f:
            f.write(bytes(data))


if __name__ == "__main__":
    main()
