# The zero line of the pyramid against the plane at half its height as ezdxf
# reads it: four lines on their layer closing the square of half size 5 round
# the apex, in the zero plane.
from collections import Counter


def check(doc, args):
    if "Nulllinie" not in doc.layers:
        args.fail("layer Nulllinie missing from the layer table")
    lines = [e for e in doc.modelspace() if e.dxftype() == "LINE"]
    ends = Counter()
    for line in lines:
        if line.dxf.layer != "Nulllinie":
            args.fail("line %s on layer %s" % (line.dxf.handle, line.dxf.layer))
        for p in (line.dxf.start, line.dxf.end):
            if abs(max(abs(p.x - 1000.0), abs(p.y - 2000.0)) - 5.0) > 1e-9 or abs(p.z) > 1e-9:
                args.fail("line %s ends at %s, off the square" % (line.dxf.handle, p))
            ends[(round(p.x, 6), round(p.y, 6))] += 1
        if abs(line.dxf.start.distance(line.dxf.end) - 10.0) > 1e-9:
            args.fail("line %s is not a whole side of the square" % line.dxf.handle)
    if sorted(ends.values()) != [2, 2, 2, 2]:
        args.fail("the lines do not close the square: %s" % dict(ends))
