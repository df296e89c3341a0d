"""The main job's figures as its outputs print them, coordinates taken back
to the sample's local frame: the road lies at survey coordinates, and every
figure must be what it is near the origin."""
import math
import re

import road_geometry

# The offset by which the sample lies on the national grid (easting, northing).
EASTING, NORTHING = 3445000.0, 5539000.0


def local(x, y):
    return x - EASTING, y - NORTHING


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1252")


def listing_rows(text):
    """Per station row of the earthwork listing: station, area, mass, radius,
    centroid, curvature factor, mass by the factor, running total."""
    rows = []
    for line in text.splitlines():
        fields = line.split()
        if len(fields) == 9 and fields[0] == "Abtrag":
            rows.append(tuple(float(f) for f in fields[1:]))
    return rows


def main_points(text):
    """Station and local Y, X of each KA40 record (thousandths, fixed columns)."""
    points = []
    for line in text.splitlines():
        if line.startswith("040"):
            y, x = int(line[56:68]) / 1000.0, int(line[68:80]) / 1000.0
            points.append((int(line[3:15]) / 1000.0,) + local(y, x))
    return points


def report_stations(text):
    """Point names and stations of the GLS report's rows."""
    return re.findall(r"^\|\s*(\S+)\s*\|\s*(\d+\+\d{3}\.\d{3})\|", text, re.M)


def record_counts(text):
    """How many records of each kind (first line of each record) a K or LK file holds."""
    counts = {}
    for line in text.splitlines():
        if line[2:4] == " 1":
            counts[line[:2]] = counts.get(line[:2], 0) + 1
    return counts


def sewer_positions(k_text, lk_text):
    """Local positions of the structures (KS) and lateral points (AP) by name."""
    found = {}
    for line in k_text.splitlines():
        if line.startswith("KS 1"):
            found[line[4:14].strip()] = local(float(line[24:35]), float(line[35:46]))
    for line in lk_text.splitlines():
        if line.startswith("AP 1"):
            found[line[4:18].strip()] = local(float(line[39:50]), float(line[51:62]))
    return found


def prism_figures(text):
    """Triangles, corner points (local) and the summary's figures of the prism report."""
    corners = {}
    for line in text.splitlines():
        fields = line.split()
        if len(fields) == 5 and fields[0] == "Gelaende":
            corners[int(fields[1])] = local(float(fields[2]), float(fields[3])) + (float(fields[4]),)
    summary = [float(v) for v in text.strip().splitlines()[-1].split()[1:]]
    return text.count("Dreieck "), corners, summary


def surveyed_points(text):
    """Number, local position, elevation, station and offset of each surveyed point."""
    points = []
    for line in text.splitlines():
        m = re.match(r"\s+(\d+)\s+(-?\d+\.\d+)\s+(-?\d+\.\d+)\s+(-?\d+\.\d+)\s+Achse 1\s+(\d+)\+(\d+\.\d+)\s+(-?\d+\.\d+)$",
                     line)
        if m:
            x, y = local(float(m.group(2)), float(m.group(3)))
            points.append((int(m.group(1)), x, y, float(m.group(4)),
                           int(m.group(5)) * 1000 + float(m.group(6)), float(m.group(7))))
    return points


def lane_widths(drawing, stations, dependants):
    """The four lanes' widths (left outer, left, right, right outer) at each
    station, measured across the axis between the lane boundaries."""
    axis = road_geometry.Axis(drawing, "Achse 1")
    across = {}
    for lane in (-2, -1, 1, 2):
        points = road_geometry.densified(list(dependants["lane boundary %d" % lane].get_points("xyb")), 0.5)
        across[lane] = sorted(axis.station_offset(x, y) for x, y in points)

    def offset(lane, station):
        pairs = across[lane]
        for (s0, o0), (s1, o1) in zip(pairs, pairs[1:]):
            if s0 <= station <= s1 and s1 > s0:
                return o0 + (o1 - o0) * (station - s0) / (s1 - s0)
        return math.nan

    widths = []
    for station in stations:
        o = {lane: offset(lane, station) for lane in across}
        widths.append((o[-2] - o[-1], o[-1], -o[1], o[1] - o[2]))
    return widths
