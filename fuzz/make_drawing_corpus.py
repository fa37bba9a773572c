#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed drawings of the OBJ and DXF reader fuzzers into
fuzz/corpus-obj/ and fuzz/corpus-dxf/: small files of each kind the readers
take, and a few that are refused. The files are committed, so the fuzzers
and their replay test need no generator."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

OBJ = {
    "export-box.obj": "# Ploskvar wire-frame\n# 4 points, 4 lines\n# axes: x right, y up, z toward the viewer\n"
                      "# orientation point\nv 0 0 0\nv -50 50 0\nv 50 50 0\nv 50 -50 0\nv -50 -50 0\n"
                      "l 2 3\nl 3 4\nl 4 5\nl 5 2\nl 1 3\n",
    "faces.obj": "o cube\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nvn 0 0 1\n"
                 "f 1/1/1 2/1/1 3/1/1 4/1/1\nf 1//1 2//1 5//1\nf -1 -2 -3\n",
    "polyline.obj": "v 0.5 1.5 -2.5\nv 3 4 5\nv 3 4 5\nl 1 2 3 1\nl 2 \\\n 1\n",
    "forward.obj": "l 1 2\nf 1 2 3\nv 0 0 0\nv 10 0 0\nv 0 10 0 1\n",
    "two-numbers.obj": "v 0 0 0\nv 1 2\n",
    "missing-vertex.obj": "v 0 0 0\nv 1 1 1\nl 1 3\n",
    "huge.obj": "v 1e300 -1e300 0\nv -1e300 1e-300 5\nl 1 2\n",
    "crlf.obj": "v 1 2 3\r\nv 4 5 6\r\nl 1 2\r\n",
}


def dxf(*pairs):
    return "".join("%3d\n%s\n" % (c, v) for c, v in pairs)


def section(*entities):
    return dxf((0, "SECTION"), (2, "ENTITIES")) + "".join(entities) + dxf((0, "ENDSEC"), (0, "EOF"))


LINE = dxf((0, "LINE"), (8, "0"), (10, "1.0"), (20, "2.0"), (30, "3.0"), (11, "4.0"), (21, "5.0"), (31, "6.0"))
LW = dxf((0, "LWPOLYLINE"), (8, "0"), (90, "3"), (70, "1"), (38, "2.5"), (10, "0"), (20, "0"), (10, "10"),
         (20, "0"), (42, "0.5"), (10, "10"), (20, "10"), (210, "0"), (220, "0"), (230, "-1"))
POLY3D = dxf((0, "POLYLINE"), (8, "0"), (66, "1"), (10, "0"), (20, "0"), (30, "0"), (70, "9"),
             (0, "VERTEX"), (10, "0"), (20, "0"), (30, "0"), (70, "32"),
             (0, "VERTEX"), (10, "5"), (20, "0"), (30, "1"), (70, "32"),
             (0, "VERTEX"), (10, "5"), (20, "5"), (30, "2"), (70, "32"), (0, "SEQEND"))
POLY2D = dxf((0, "POLYLINE"), (8, "0"), (66, "1"), (10, "0"), (20, "0"), (30, "4"), (70, "0"),
             (0, "VERTEX"), (10, "0"), (20, "0"), (0, "VERTEX"), (10, "7"), (20, "1"), (70, "16"),
             (0, "VERTEX"), (10, "7"), (20, "7"), (0, "SEQEND"))
FACE = dxf((0, "POLYLINE"), (8, "0"), (66, "1"), (70, "64"), (71, "4"), (72, "2"),
           (0, "VERTEX"), (10, "0"), (20, "0"), (30, "0"), (70, "192"),
           (0, "VERTEX"), (10, "8"), (20, "0"), (30, "0"), (70, "192"),
           (0, "VERTEX"), (10, "8"), (20, "8"), (30, "0"), (70, "192"),
           (0, "VERTEX"), (10, "0"), (20, "8"), (30, "0"), (70, "192"),
           (0, "VERTEX"), (10, "0"), (20, "0"), (30, "0"), (70, "128"), (71, "1"), (72, "2"), (73, "-3"),
           (0, "VERTEX"), (10, "0"), (20, "0"), (30, "0"), (70, "128"), (71, "3"), (72, "4"), (73, "1"),
           (0, "SEQEND"))
MESH = dxf((0, "POLYLINE"), (8, "0"), (66, "1"), (70, "49"), (71, "2"), (72, "3"),
           *[p for i in range(6) for p in ((0, "VERTEX"), (10, str(i % 3)), (20, str(i // 3)), (30, "0"),
                                           (70, "64"))], (0, "SEQEND"))
OTHER = dxf((0, "CIRCLE"), (8, "0"), (10, "0"), (20, "0"), (40, "5"),
            (0, "LINE"), (67, "1"), (10, "0"), (20, "0"), (11, "9"), (21, "9"))

DXF = {
    "line.dxf": "999\nseed\n" + dxf((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"),
                                    (0, "ENDSEC")) + section(LINE),
    "lwpolyline.dxf": section(LW),
    "polyline3d.dxf": section(POLY3D),
    "polyline2d.dxf": section(POLY2D),
    "polyface.dxf": section(FACE),
    "polymesh.dxf": section(MESH),
    "other.dxf": section(OTHER, LINE),
    "cut-in-entity.dxf": section(LINE)[: len(dxf((0, "SECTION"), (2, "ENTITIES"))) + 40],
    "no-value.dxf": dxf((0, "SECTION"), (2, "ENTITIES"), (0, "LINE")) + " 10\n",
    "bad-number.dxf": section(dxf((0, "LINE"), (10, "x"))),
}


def main():
    for folder, files in (("corpus-obj", OBJ), ("corpus-dxf", DXF)):
        out = os.path.join(HERE, folder)
        os.makedirs(out, exist_ok=True)
        for name, text in files.items():
            with open(os.path.join(out, name), "w", newline="") as f:
                f.write(text)


if __name__ == "__main__":
    main()
