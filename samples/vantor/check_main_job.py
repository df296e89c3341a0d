#!/usr/bin/python3
"""Runs the main job as the README prints its commands (without installing
or building), twice in the same folder as a user runs it again, and checks
what it must deliver: the script runs to its end with every dialog
answered, the earthwork listing holds real cut areas, the sewer imports take
their files whole with a surface through the rims, both sewer exports write
every pipe, and the saved drawing passes ezdxf's audit.
The sample lies at survey coordinates; its main figures (surfaces, listing,
main points, report stations, sections, sewer records, prisms, surveyed
points, lane widths) must equal today's, positions taken back to the
sample's local frame.
Then a second run opens the saved drawing, changes the road's axis
(samples/vantor/change_road.scr) and saves again: the lanes, the widening,
the bus bay and the kerb return must have followed the axis.

  check_main_job.py VANTOR MAKE_SAMPLE SOURCE_DIR BUILD_DIR

The script names its files below "build/samples", so it runs in a folder
where "build" is BUILD_DIR and "samples" the source's samples."""
import glob
import math
import os
import re
import subprocess
import sys
import tempfile

import ezdxf

import main_figures
import road_geometry

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


read = main_figures.read

# Today's main figures of the sample road, which lies at survey coordinates
# (positions below in its local frame): each must come out as printed.
# The surfaces as the run reports them when it makes them.
SURFACES = {"Gelaende": "121 points, 200 triangles, elevations 97.000 to 112.000",
            "Planum": "685 points, 1310 triangles, elevations 98.613 to 113.846"}
# The earthwork listing: station, area, mass, radius, centroid, curvature
# factor, mass by the factor, running total.
LISTING = [(550.0, 22.845, 0.0, 0.0, 0.017, 1.0, 0.0, 0.0),
           (700.0, 24.358, 3540.250, -250.0, 0.073, 1.0, 3540.765, 3540.765),
           (900.0, 20.932, 4528.978, 0.0, 0.185, 1.0, 4529.637, 8070.402)]
# KA40 main points: station, Y, X.
MAIN_POINTS = [(500.0, 1000.0, 2000.0), (620.0, 1103.923, 2060.0), (680.0, 1154.611, 2092.033),
               (770.0, 1215.444, 2157.701), (830.0, 1243.515, 2210.686), (910.0, 1278.110, 2282.819),
               (960.0, 1300.969, 2327.270), (1030.0, 1343.080, 2382.988), (1080.0, 1379.606, 2417.110),
               (1180.0, 1454.549, 2483.319)]
GLS_STATIONS = [("0+550.00", "0+550.000"), ("KA1", "0+620.000"), ("BA1", "0+680.000"), ("0+700.00", "0+700.000"),
                ("AA1", "0+740.000"), ("BE1", "0+770.000"), ("KE1", "0+830.000"), ("TS1", "0+840.000"),
                ("0+900.00", "0+900.000"), ("KA2", "0+910.000"), ("AE1", "0+940.000"), ("BA2", "0+960.000"),
                ("BE2", "1+030.000"), ("KE2", "1+080.000")]
DA66 = ["66      1   55000001  -15000 100548   15000 100568 ",
        "66      1   70000001  -15000 102181    6220 102242   15000 102268 ",
        "66      1   90000001  -15000 104004   15000 104210 "]
K_RECORDS, LK_RECORDS = {"KS": 4, "KH": 3}, {"AP": 3, "AL": 2}
SEWER_POSITIONS = {"S1": (1000.0, 1990.0), "S2": (1040.0, 1990.0), "S3": (1080.0, 1990.0), "S4": (1110.0, 1970.0),
                   "HA01AB01": (1015.0, 1980.0), "HA01AP01": (1015.0, 1990.0), "HA02AB01": (1060.0, 2000.0)}
# The prism report: triangles, corner points, a corner (local Y, X, Z), and
# the summary (plane, base area, surface, mass, fill, cut).
PRISMS = (200, 121, {1: (1200.0, 2000.0, 102.0), 121: (1800.0, 1800.0, 107.0)},
          [90.0, 1000000.0, 1000062.498, 14500000.0, 0.0, 14500000.0])
# Surveyed points: number, Y, X, Z, station, offset.
SURVEYED = [(1, 1043.3, 2027.0, 101.0, 550.999, -1.733), (2, 1087.0, 2049.0, 102.0, 599.844, 1.065),
            (3, 1100.0, 2040.0, 101.5, 606.603, 15.359)]
# Lane widths (left outer, left, right, right outer) on the straights, in the
# widened curves and beside the bus bay, to the millimetre.
LANE_WIDTHS = {560: (3.0, 3.5, 3.5, 3.0), 650: (3.0, 3.9, 3.5, 3.0), 725: (3.0, 4.3, 3.5, 3.0),
               790: (3.0, 4.034, 3.5, 3.0), 870: (3.0, 3.5, 3.5, 3.0), 1000: (3.0, 3.5, 4.167, 3.0),
               1150: (3.0, 3.5, 3.5, 3.0)}


def close(got, expected, resolution):
    """Equal within the printed resolution (a hair more for the binary rounding)."""
    return len(got) == len(expected) and all(abs(a - b) <= resolution * 1.001 for a, b in zip(got, expected))


def check_figures(samples, drawing, stdout):
    """The main figures of every output equal today's, coordinates taken back
    from the national grid."""
    def text(name):
        return read(os.path.join(samples, name))

    for name, made in SURFACES.items():
        check(re.search(r'Surface "%s" #\w+: %s' % (name, made), stdout),
              "the surface %s is not made of %s" % (name, made))
    rows = main_figures.listing_rows(text("sample_out.vol"))
    check(len(rows) == len(LISTING) and all(close(r, e, 0.001) for r, e in zip(rows, LISTING)),
          "earthwork listing %s, not %s" % (rows, LISTING))
    points = main_figures.main_points(text("sample_out.040"))
    check(len(points) == len(MAIN_POINTS) and all(close(p, e, 0.001) for p, e in zip(points, MAIN_POINTS)),
          "KA40 main points %s" % points)
    horizontal = text("Achse 1.TXT").partition("Horizontale Elemente:")[2].partition("Vertikale Elemente:")[0]
    check(horizontal.count("Alle Elemente entsprechen der Richtlinie.") == 7,
          "a horizontal check flags the sample road:\n" + horizontal)
    stations = main_figures.report_stations(text("Achse 1 GLS.txt"))
    check(stations == GLS_STATIONS, "GLS report stations %s" % stations)
    d66 = text("sample_out.d66").splitlines()
    check(d66 == DA66, "DA66 sections %s" % d66)
    k, lk = text("sewer_out.K"), text("sewer_out.LK")
    check(main_figures.record_counts(k) == K_RECORDS and main_figures.record_counts(lk) == LK_RECORDS,
          "sewer records %s %s" % (main_figures.record_counts(k), main_figures.record_counts(lk)))
    sewer = main_figures.sewer_positions(k, lk)
    check(sewer.keys() == SEWER_POSITIONS.keys() and all(close(sewer[n], SEWER_POSITIONS[n], 0.001) for n in sewer),
          "sewer positions %s" % sewer)
    triangles, corners, summary = main_figures.prism_figures(text("Gelaende Prismen.txt"))
    check((triangles, len(corners)) == PRISMS[:2] and close(summary, PRISMS[3], 0.001) and
          all(n in corners and close(corners[n], p, 0.001) for n, p in PRISMS[2].items()),
          "prism report: %d triangles, %d corners, summary %s" % (triangles, len(corners), summary))
    surveyed = main_figures.surveyed_points(text("Achse 1 Punkte.txt"))
    check(len(surveyed) == len(SURVEYED) and all(close(p, e, 0.001) for p, e in zip(surveyed, SURVEYED)),
          "surveyed points %s" % surveyed)
    widths = main_figures.lane_widths(drawing, LANE_WIDTHS.keys(), dependants(ezdxf.readfile(drawing)))
    for station, got in zip(LANE_WIDTHS, widths):
        check(close(got, LANE_WIDTHS[station], 0.001), "lane widths at %d: %s" % (station, got))


def xdata_value(entity, app):
    """The first value of the entity's extended data of the application (None: none)."""
    if not entity.has_xdata(app):
        return None
    tags = entity.get_xdata(app)
    return tags[0].value if len(tags) else None


def dependants(doc):
    """The polylines that depend on the road's axis, by what they are: each lane
    boundary by its side mark, the widening and the bus bay."""
    found = {}
    for e in doc.modelspace().query("LWPOLYLINE"):
        lane = xdata_value(e, "C3D_LANE")
        if lane is not None:
            found["lane boundary %s" % lane] = e
        elif e.has_xdata("CIV_WIDENING"):
            found["widening"] = e
        elif e.has_xdata("C3D_BUSSTOP"):
            found["bus bay"] = e
    return found


def tangent_marks(doc):
    """Centres of the kerb return's tangent-point marks."""
    return [(c.dxf.center.x, c.dxf.center.y) for c in doc.modelspace().query("CIRCLE")
            if str(xdata_value(c, "ELEM_TYPE")).startswith("TR;ROUND;MARK_T")]


def changed_stations(before, after):
    """Stations of the axis whose elements changed shape (length or curvature)."""
    low, high, station = None, None, after.start_station
    for old, new in zip(before.elements, after.elements):
        if old[0] != new[0] or any(abs(a - b) > 1e-12 for a, b in zip(old[4:], new[4:])):
            low = station if low is None else low
            high = station + new[4]
        station += new[4]
    return low, high


def check_followed(first, second):
    """The dependants keep their station and offset on the changed axis, so
    they moved with it (where its curve changed, within the change of curve
    widening and tapers). The kerb return still touches both axes."""
    axes = {path: (road_geometry.Axis(path, "Achse 1"), road_geometry.Axis(path, "Zufahrt"))
            for path in (first, second)}
    check(axes[first][0].elements[0][3] != axes[second][0].elements[0][3], "the second run did not turn the axis")
    low, high = changed_stations(axes[first][0], axes[second][0])
    check(low is not None, "the second run changed no curve of the axis")
    if low is None:
        low = high = -1.0
    before, after = dependants(ezdxf.readfile(first)), dependants(ezdxf.readfile(second))
    for name in ("lane boundary -2", "lane boundary -1", "lane boundary 1", "lane boundary 2", "widening", "bus bay"):
        if name not in before or name not in after:
            check(False, "the %s is missing before or after the change" % name)
            continue
        old = list(before[name].get_points("xyb"))
        new = list(after[name].get_points("xyb"))
        moved = max(math.hypot(a[0] - b[0], a[1] - b[1]) for a, b in zip(old, new))
        check(moved > 0.1, "the %s did not move with the axis" % name)
        # Polylines approximate their curves: a centimetre apart where the axis kept its
        # shape; where the curve changed, its widening and the outlines' tapers change too.
        beside = road_geometry.Beside(axes[first][0], road_geometry.densified(old, 0.25))
        for x, y in road_geometry.densified(new, 1.0):
            station, offset = axes[second][0].station_offset(x, y)
            gap = beside.gap(station, offset)
            allowed = 0.5 if low <= station <= high else 0.01
            if gap is None or gap > allowed:
                check(False, "the %s left its place beside the axis at station %.3f offset %.3f (%s off)"
                      % (name, station, offset, "%.4f m" % gap if gap is not None else "nothing near"))
                break
    marks = {path: tangent_marks(ezdxf.readfile(path)) for path in (first, second)}
    check(len(marks[second]) == 2, "the kerb return has %d tangent marks" % len(marks[second]))
    for path in (first, second):
        for x, y in marks[path]:
            off = min(abs(axis.station_offset(x, y)[1]) for axis in axes[path])
            check(off < 1e-6, "a tangent mark of the kerb return lies %.6f m off the axes in %s" % (off, path))
    check(sorted(marks[first]) != sorted(marks[second]), "the kerb return did not follow the axis")


def check_transcript(raw, script):
    """The transcript is UTF-8 throughout, and every message box the script
    answers stands in it whole with the answer it got."""
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        check(False, "the transcript is no UTF-8: %s" % e)
        return
    answers = [a.lower() for a in re.findall(r"^\s*\[message\s+(\w+)\s*\]", script, re.M | re.I)]
    boxes = re.findall(r'^Message box "[^"]*": .*? \[[A-Za-z/]+\]: (\w+)$', text, re.M | re.S)
    check([b.lower() for b in boxes] == answers,
          "message boxes in the transcript answered %s, the script answers %s" % (boxes, answers))


def list_surface(vantor, cwd, drawing, name):
    """What LIST says of the TIN surface of that name in the saved drawing."""
    text = read(os.path.join(cwd, drawing))
    found = re.search(r"\n  0\nAECC_TIN_SURFACE\n  5\n(\w+)\n(?:(?!\n  0\n).)*?\n  1\n%s\n" % re.escape(name), text, re.S)
    if not found:
        return ""
    run = subprocess.run([vantor, "--open", drawing], input=("LIST #%s\n" % found.group(1)).encode(), cwd=cwd,
                         capture_output=True)
    return run.stdout.decode("utf-8", "replace")


def readme_main_job(source):
    """The shell commands of the main job as the README prints them (the
    indented lines after their mark), as one script."""
    lines = read(os.path.join(source, "README.md")).splitlines()
    mark = "<!-- main job: run twice by SampleMainJob -->"
    if mark not in lines:
        return ""
    commands = []
    for line in lines[lines.index(mark) + 1:]:
        if not line.startswith("    "):
            break
        commands.append(line[4:])
    return "\n".join(commands) + "\n"


def main():
    vantor, make_sample, source, build = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as cwd:
        os.symlink(build, os.path.join(cwd, "build"))
        os.symlink(os.path.join(source, "samples"), os.path.join(cwd, "samples"))
        out = os.path.join("build", "samples")
        os.makedirs(os.path.join(cwd, out), exist_ok=True)
        # The README's commands of the main job, run twice in the same folder
        # as a user runs them again: the second run meets the first's outputs
        # and must end as well; its outputs are checked below.
        commands = readme_main_job(source)
        if not commands:
            print("FAIL: the README prints no main job's commands")
            return 1
        for attempt in ("first", "second"):
            run = subprocess.run(["/bin/sh", "-e", "-c", commands], cwd=cwd, capture_output=True)
            stdout = run.stdout.decode("utf-8", "replace")
            stderr = run.stderr.decode("utf-8", "replace")
            if run.returncode != 0:
                print(stdout[-3000:])
                print(stderr)
                print("FAIL: the README's main job ended with status %d on its %s run" % (run.returncode, attempt))
                return 1
        # A pick that misses its object (handles moved) leaves a dialog open.
        check("unanswered" not in stderr, "a dialog was left unanswered:\n" + stderr)
        check_transcript(run.stdout, read(os.path.join(source, "samples", "vantor", "sample.scr")))
        samples = os.path.join(cwd, out)

        # Cut of the formation below the terrain: about 19 m wide and 1.1 to
        # 1.3 m deep at the three sample lines, volumes by mean areas.
        rows = main_figures.listing_rows(read(os.path.join(samples, "sample_out.vol")))
        check([r[0] for r in rows] == [550.0, 700.0, 900.0], "listing stations: %s" % rows)
        if len(rows) == 3:
            for (station, area, *_), expected in zip(rows, (22.845, 24.358, 20.932)):
                check(abs(area - expected) < 0.05, "cut area at %.0f: %.3f, not %.3f" % (station, area, expected))
            expected_total = (rows[0][1] + rows[1][1]) / 2 * 150 + (rows[1][1] + rows[2][1]) / 2 * 200
            check(abs(rows[2][7] - expected_total) < 0.01 * expected_total,
                  "total cut %.3f, mean areas give %.3f" % (rows[2][7], expected_total))
        # REB's signs: the left curve at 700 lists radius -250, and the cut,
        # its centroid right of the axis (outside), grows by K above 1.
        listing = read(os.path.join(samples, "sample_out.vol")).splitlines()
        at700 = [l.split() for l in listing if l.startswith("Abtrag") and l.split()[1:2] == ["700.000"]]
        check(len(at700) == 1 and float(at700[0][4]) == -250.0 and float(at700[0][6]) >= 1.0,
              "radius and curvature factor at 700: %s" % at700)
        combined = read(os.path.join(samples, "sample_out.13d"))
        polygons = [line for line in combined.splitlines() if line.startswith("54")]
        check(len(polygons) >= 3, "the 13D file holds no cut polygons")

        # The design check with the profile: its crest of R 226,667 m and
        # its grades meet A II at 80 km/h, so no vertical check flags a thing.
        report = read(os.path.join(samples, "Achse 1.TXT"))
        vertical = report.partition("Vertikale Elemente:\r\n")[2]
        check(vertical != "", "the check report lacks the vertical checks")
        check(vertical.count("Alle Elemente entsprechen der Richtlinie.") == 5,
              "a vertical check flags the sample profile:\n" + vertical)

        check("nicht exportiert" not in stdout, "a sewer object was not exported")
        # Every sewer import takes its file whole, and the rims span the
        # surface "Kanaldeckel": its four points make two triangles.
        check(stdout.count("Import ohne Fehler beendet.") == 3, "a sewer import did not end without errors")
        for said in ("ohne Dreiecke", "nicht alle Objekte"):
            check(said not in stdout, "the sewer import says \"%s\"" % said)
        check(re.search(r"Name = Kanaldeckel  Points = 4  Triangles = 2 ",
                        list_surface(vantor, cwd, out + "/sample_out.dxf", "Kanaldeckel")),
              "the surface Kanaldeckel through the rims has not 4 points and 2 triangles")
        check(stdout.count("Export ohne Fehler beendet.") == 2, "a sewer export did not end without errors")
        k_export = read(os.path.join(samples, "sewer_out.K"))
        lk_export = read(os.path.join(samples, "sewer_out.LK"))
        for key in ("KS 1S1 ", "KS 1S2 ", "KS 1S3 ", "KS 1S4 ", "KH 1H0001 ", "KH 1H0002 ", "KH 1H0003 "):
            check(key in k_export, "K export lacks " + key)
        # The house connection ending at the main manhole S3 still names it.
        for key in ("AL 1HA01AB01      HA01AB01      HA01AP01 ", "AL 1HA02AB01      HA02AB01      S3 "):
            check(key in lk_export, "LK export lacks " + key)

        doc = ezdxf.readfile(os.path.join(samples, "sample_out.dxf"))
        # Inspection labels and the lateral marker stand a few units high
        # beside their 30 to 40 m pipes (plotted millimetres at 1:1000).
        msp = doc.modelspace()
        labels = msp.query('TEXT[layer=="Inspektion"]')
        check(len(labels) > 0, "no inspection labels")
        for text in labels:
            check(0.2 <= text.dxf.height <= 5.0, "an inspection label %.3f high" % text.dxf.height)
        for leader in msp.query('LWPOLYLINE[layer=="Inspektion"]'):
            points = [p[:2] for p in leader.get_points()]
            length = sum(math.dist(a, b) for a, b in zip(points, points[1:]))
            check(length < 10.0, "an inspection leader %.1f long" % length)
        markers = msp.query('SOLID[layer=="Hausanschluss"]')
        check(len(markers) > 0, "no lateral marker")
        for solid in markers:
            corners = [(v.x, v.y) for v in (solid.dxf.vtx0, solid.dxf.vtx1, solid.dxf.vtx2)]
            size = max(math.dist(a, b) for a in corners for b in corners)
            check(0.1 <= size <= 5.0, "a lateral marker %.1f across" % size)

        check_figures(samples, os.path.join(samples, "sample_out.dxf"), stdout)

        auditor = doc.audit()
        for error in auditor.errors:
            failures.append("ezdxf audit: %s" % getattr(error, "message", error))

        # The next day: the road changed in the saved drawing.
        run = subprocess.run([vantor, "--open", out + "/sample_out.dxf", "--support", "samples/vantor",
                              "--save", out + "/sample_changed.dxf", "samples/vantor/change_road.scr"],
                             cwd=cwd, capture_output=True)
        if run.returncode != 0:
            print(run.stdout.decode("utf-8", "replace")[-3000:])
            print(run.stderr.decode("utf-8", "replace"))
            print("FAIL: the second run ended with status", run.returncode)
            return 1
        check("stays a proxy" not in run.stdout.decode("utf-8", "replace"), "an object stayed a proxy")
        changed = os.path.join(samples, "sample_changed.dxf")
        for error in ezdxf.readfile(changed).audit().errors:
            failures.append("ezdxf audit of the changed drawing: %s" % getattr(error, "message", error))
        check_followed(os.path.join(samples, "sample_out.dxf"), changed)
    for message in failures:
        print("FAIL:", message)
    if not failures:
        print("main job: %d cut areas, sewer exports complete, drawing audit clean; the changed road's "
              "dependants followed" % len(rows))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
