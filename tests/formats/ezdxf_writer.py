#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a DXF file with ezdxf for the import tests.

    ezdxf_writer.py OUT.dxf JSON

JSON lists what goes into model space (and a little into paper space):
  {"version": "R2000",
   "lines": [[[x,y,z],[x,y,z]], ...],
   "lwpolylines": [{"points": [[x,y],...], "closed": false, "elevation": 0,
                    "extrusion": [0,0,1]}],
   "polylines3d": [{"points": [[x,y,z],...], "closed": false}],
   "polylines2d": [{"points": [[x,y],...], "closed": false, "elevation": 0}],
   "polyfaces": [{"faces": [[[x,y,z],...], ...]}],
   "polymeshes": [{"m": 2, "n": 3, "points": [[x,y,z],... m*n]}],
   "circles": [[x,y,r]],
   "paper_lines": [[[x,y,z],[x,y,z]], ...],
   "block_lines": [[[x,y,z],[x,y,z]], ...],
   "points": [["LAYER", [x,y,z]], ...],
   "layer_lines": [["LAYER", [x,y,z], [x,y,z]], ...]}
Points and lines on layers come first, in the order given; a layer that is
not there yet is declared.
"""
import json
import sys

import ezdxf


def main():
    out, drawing = sys.argv[1], json.loads(sys.argv[2])
    doc = ezdxf.new(drawing.get("version", "R2000"))
    msp = doc.modelspace()
    for layer, _ in drawing.get("points", []):
        if not doc.layers.has_entry(layer):
            doc.layers.add(layer)
    for layer, p in drawing.get("points", []):
        msp.add_point(p, dxfattribs={"layer": layer})
    for layer, a, b in drawing.get("layer_lines", []):
        if not doc.layers.has_entry(layer):
            doc.layers.add(layer)
        msp.add_line(a, b, dxfattribs={"layer": layer})
    for a, b in drawing.get("lines", []):
        msp.add_line(a, b)
    for p in drawing.get("lwpolylines", []):
        attribs = {"elevation": p.get("elevation", 0)}
        if "extrusion" in p:
            attribs["extrusion"] = p["extrusion"]
        msp.add_lwpolyline(p["points"], format="xy", close=p.get("closed", False), dxfattribs=attribs)
    for p in drawing.get("polylines3d", []):
        msp.add_polyline3d(p["points"], close=p.get("closed", False))
    for p in drawing.get("polylines2d", []):
        pl = msp.add_polyline2d(p["points"], close=p.get("closed", False))
        pl.dxf.elevation = (0, 0, p.get("elevation", 0))
    for p in drawing.get("polyfaces", []):
        mesh = msp.add_polyface()
        for face in p["faces"]:
            mesh.append_face(face)
        mesh.optimize()
    for p in drawing.get("polymeshes", []):
        mesh = msp.add_polymesh(size=(p["m"], p["n"]))
        k = 0
        for i in range(p["m"]):
            for j in range(p["n"]):
                mesh.set_mesh_vertex((i, j), p["points"][k])
                k += 1
    for x, y, r in drawing.get("circles", []):
        msp.add_circle((x, y), r)
    psp = doc.layout("Layout1")
    for a, b in drawing.get("paper_lines", []):
        psp.add_line(a, b)
    if drawing.get("block_lines"):
        block = doc.blocks.new(name="PART")
        for a, b in drawing["block_lines"]:
            block.add_line(a, b)
        msp.add_blockref("PART", (500, 500))
    doc.saveas(out)


if __name__ == "__main__":
    main()
