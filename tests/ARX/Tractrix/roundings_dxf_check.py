# The rounding polylines as ezdxf reads them: one to three arcs each, every
# joint without a kink.
import math


def directions(p0, p1, bulge):
    """Unit directions of travel at the start and the end of a segment."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    chord = math.hypot(dx, dy)
    half = 2.0 * math.atan(bulge)

    def turned(angle):
        c, s = math.cos(angle), math.sin(angle)
        return ((dx * c - dy * s) / chord, (dx * s + dy * c) / chord)

    return turned(-half), turned(half)


def check(doc, args):
    roundings = [e for e in doc.modelspace() if e.dxftype() == "LWPOLYLINE" and e.dxf.layer == "Rounding"]
    if sorted(len(r) for r in roundings) != [2, 3, 4]:
        args.fail("rounding polylines of %s vertices" % [len(r) for r in roundings])
    for rounding in roundings:
        points = list(rounding.get_points("xyb"))
        if points[-1][2] != 0.0 or any(p[2] == 0.0 for p in points[:-1]):
            args.fail("rounding %s: every segment an arc, none after the end" % rounding.dxf.handle)
        for a, b, c in zip(points, points[1:], points[2:]):
            _, end = directions(a, b, a[2])
            start, _ = directions(b, c, b[2])
            if abs(end[0] * start[1] - end[1] * start[0]) > 1e-9 or end[0] * start[0] + end[1] * start[1] < 0:
                args.fail("rounding %s kinks at %s" % (rounding.dxf.handle, b[:2]))
