#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seeds of the editing and export round-trip fuzzers into
fuzz/corpus-edit/ and fuzz/corpus-export/. An editing seed is two start
bytes and events of four bytes (operation, x, y, modifiers), as
edit_check.h reads them; an export seed is a picture as export_check.h
reads it. The files are committed, so the fuzzers and their replay test
need no generator."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

PRESS, MOVE, RELEASE, ESC = 0, 2, 4, 6
LINE, SQUARE, POLYGON, BOX, NEWPOINT = 7, 8, 9, 10, 11
COMMAND, UNDO, REDO, EXTRUDE, REVOLVE, REMOVE, ROTATE, ZOOM = 12, 13, 14, 15, 16, 17, 18, 19


def ev(op, x=0, y=0, mods=0):
    return bytes([op, x + 5, y + 5, mods])


def click(x, y, mods=0):
    return ev(PRESS, x, y, mods) + ev(RELEASE, x, y, mods)


EDIT = {
    "chain.bin": bytes([1, 1]) + ev(LINE) + click(20, 20) + click(60, 20) + click(60, 70) + ev(LINE),
    "square-extrude-undo.bin": bytes([0, 1]) + ev(SQUARE) + ev(PRESS, 30, 30) + ev(MOVE, 50, 50)
    + ev(RELEASE, 80, 70) + ev(SQUARE) + ev(EXTRUDE, mods=140) + ev(UNDO) + ev(REDO) + ev(UNDO, mods=0xF0),
    "polygon-revolve.bin": bytes([1, 0]) + ev(POLYGON, mods=6) + ev(PRESS, 40, 40) + ev(MOVE, 70, 70)
    + ev(RELEASE, 90, 90, 6) + ev(POLYGON) + ev(REVOLVE, mods=12) + ev(REMOVE) + ev(ROTATE, mods=5),
    "select-join-delete.bin": bytes([0, 0]) + ev(NEWPOINT) + click(10, 10) + click(100, 10) + click(100, 90)
    + ev(NEWPOINT) + ev(BOX) + ev(PRESS, 0, 0) + ev(MOVE, 120, 100) + ev(RELEASE, 150, 110) + ev(BOX)
    + ev(COMMAND, mods=0) + ev(COMMAND, mods=1) + ev(COMMAND, mods=2) + ev(UNDO) + ev(UNDO) + ev(REDO),
    "drag-escape.bin": bytes([1, 1]) + ev(LINE) + click(20, 20) + click(70, 20) + ev(LINE)
    + ev(PRESS, 20, 20) + ev(MOVE, 40, 50) + ev(ESC) + ev(RELEASE, 40, 50) + ev(PRESS, 70, 20, 1)
    + ev(MOVE, 90, 90, 1) + ev(RELEASE, 90, 90, 1) + ev(ZOOM, mods=3) + ev(PRESS, 10, 10, 4) + ev(RELEASE, 10, 10, 4),
}


def picture(points, lines, small=False):
    out = struct.pack("<H", len(points) - 1) + bytes([1 if small else 0])
    for p in points:
        out += bytes(c & 0xFF for c in p) if small else struct.pack("<hhh", *p)
    out += struct.pack("<H", len(lines))
    for a, b in lines:
        out += bytes([a, b])
    return out


CUBE = [(5, 2, 1)] + [(x, y, z) for z in (0, 100) for y in (0, 100) for x in (0, 100)]
CUBE_LINES = [(1, 2), (2, 4), (4, 3), (3, 1), (5, 6), (6, 8), (8, 7), (7, 5), (1, 5), (2, 6), (3, 7), (4, 8)]
EXPORT = {
    "cube.bin": picture(CUBE, CUBE_LINES),
    "lines-to-origin.bin": picture(CUBE, CUBE_LINES + [(0, 1), (8, 0), (0, 9)]),
    "extremes.bin": picture([(0, 0, 0), (-32768, -32768, -32768), (32767, 32767, 32767), (0, 0, 0)],
                            [(1, 2), (2, 3), (3, 0), (1, 1)]),
    "coinciding.bin": picture([(0, 0, 0), (0, 0, 0), (16, 0, 0), (16, 0, 0), (0, 16, 0)],
                              [(1, 2), (2, 3), (3, 4), (4, 1), (0, 1), (1, 0)], small=True),
    "empty.bin": picture([(0, 0, 0)], []),
}


def write(folder, files):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)


write("corpus-edit", EDIT)
write("corpus-export", EXPORT)
