"""Where things lie relative to an alignment of a saved drawing: the
alignment's entities as filed (AECC_ALIGNMENT: per entity its id 92, the ids
before and after it 93/94, then per element its kind 71, start 10/20,
direction 41, length 42 and curvatures 43/44 at start and end) and the
station and offset of a point beside it."""
import math

LINE, ARC, SPIRAL = 0, 1, 2


def tags_of(path):
    """The drawing's group code / value pairs."""
    with open(path, encoding="cp1252") as f:
        lines = [line.rstrip("\r\n") for line in f]
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def alignment_elements(path, name):
    """[(kind, x, y, direction, length, k0, k1), ...] of the named alignment in
    station order, and its starting station."""
    tags = tags_of(path)
    for i, (code, value) in enumerate(tags):
        if code != 0 or value != "AECC_ALIGNMENT":
            continue
        body = []
        for c, v in tags[i + 1:]:
            if c == 0:
                break
            body.append((c, v))
        if (1, name) not in body:
            continue
        body = body[body.index((100, "AeccDbAlignment")):]
        station = float(next(v for c, v in body if c == 40))
        entities = {}  # id -> (before, [elements])
        current = None
        for k, (c, v) in enumerate(body):
            if c == 92:
                current = int(v)
                entities[current] = [int(body[k + 1][1]), []]
            elif c == 71 and current is not None:
                values = dict(body[k + 1:k + 8])
                entities[current][1].append((int(v), float(values[10]), float(values[20]), float(values[41]),
                                             float(values[42]), float(values[43]), float(values[44])))
        # The chain from the entity with none before it.
        after = {before: ident for ident, (before, _) in entities.items()}
        elements, ident = [], after.get(0)
        while ident is not None:
            elements += entities[ident][1]
            ident = after.get(ident)
        return elements, station
    raise ValueError("no alignment %r in %s" % (name, path))


def pose(element, s):
    """Point and direction at distance s along an element."""
    kind, x, y, d, length, k0, k1 = element
    if kind == LINE or (kind == ARC and k0 == 0):
        return x + s * math.cos(d), y + s * math.sin(d), d
    if kind == ARC:
        return x + (math.sin(d + k0 * s) - math.sin(d)) / k0, y - (math.cos(d + k0 * s) - math.cos(d)) / k0, d + k0 * s
    # A clothoid: the direction grows with the integral of the curvature (Simpson's rule).
    steps = 64
    h = s / steps
    px, py = x, y

    def angle(t):
        return d + k0 * t + (k1 - k0) * t * t / (2 * length)

    for i in range(steps):
        a, m, b = angle(i * h), angle(i * h + h / 2), angle(i * h + h)
        px += h / 6 * (math.cos(a) + 4 * math.cos(m) + math.cos(b))
        py += h / 6 * (math.sin(a) + 4 * math.sin(m) + math.sin(b))
    return px, py, angle(s)


class Axis:
    def __init__(self, path, name):
        self.elements, self.start_station = alignment_elements(path, name)
        self.samples = []  # (distance along, element index, distance in element, x, y)
        along = 0.0
        for index, e in enumerate(self.elements):
            n = max(1, int(e[4]))
            for i in range(n + 1):
                s = e[4] * i / n
                px, py, _ = pose(e, s)
                self.samples.append((along + s, index, s, px, py))
            along += e[4]

    def station_offset(self, x, y):
        """Station and offset (left positive) of the foot of the perpendicular."""
        nearest = min(self.samples, key=lambda p: (p[3] - x) ** 2 + (p[4] - y) ** 2)
        _, index, s, _, _ = nearest
        e = self.elements[index]
        for _ in range(6):
            px, py, d = pose(e, s)
            s = min(max(s + (x - px) * math.cos(d) + (y - py) * math.sin(d), 0.0), e[4])
        px, py, d = pose(e, s)
        offset = -(x - px) * math.sin(d) + (y - py) * math.cos(d)
        before = sum(el[4] for el in self.elements[:index])
        return self.start_station + before + s, offset


def densified(points, step):
    """Points along a polyline given as (x, y, bulge) vertices, no farther apart than step."""
    out = []
    for (x0, y0, bulge), (x1, y1, _) in zip(points, points[1:]):
        chord = math.hypot(x1 - x0, y1 - y0)
        angle = 4 * math.atan(bulge)
        n = max(1, int(math.ceil(chord / step * (1 + abs(angle)))))
        for i in range(n):
            t = i / n
            if abs(bulge) < 1e-12:
                out.append((x0 + t * (x1 - x0), y0 + t * (y1 - y0)))
                continue
            # The arc through both ends turning by angle.
            radius = chord / (2 * math.sin(angle / 2))
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2
            ux, uy = (x1 - x0) / chord, (y1 - y0) / chord
            h = radius * math.cos(angle / 2)
            cx, cy = mx - uy * h, my + ux * h
            a0 = math.atan2(y0 - cy, x0 - cx)
            out.append((cx + abs(radius) * math.cos(a0 + angle * t), cy + abs(radius) * math.sin(a0 + angle * t)))
    out.append(points[-1][:2])
    return out


class Beside:
    """A curve as stations and offsets along an axis, asked for its offset near a station."""

    def __init__(self, axis, points):
        self.pairs = {}
        so = [axis.station_offset(x, y) for x, y in points]
        for a, b in zip(so, so[1:]):
            for bucket in range(int(math.floor(min(a[0], b[0]))), int(math.floor(max(a[0], b[0]))) + 1):
                self.pairs.setdefault(bucket, []).append((a, b))

    def gap(self, station, offset):
        """Distance from (station, offset) to the curve, both measured along and across the axis."""
        best = None
        for bucket in range(int(math.floor(station)) - 1, int(math.floor(station)) + 2):
            for (s0, o0), (s1, o1) in self.pairs.get(bucket, []):
                ds, do = s1 - s0, o1 - o0
                t = ((station - s0) * ds + (offset - o0) * do) / (ds * ds + do * do) if ds or do else 0.0
                t = min(max(t, 0.0), 1.0)
                d = math.hypot(station - s0 - t * ds, offset - o0 - t * do)
                best = d if best is None else min(best, d)
        return best
