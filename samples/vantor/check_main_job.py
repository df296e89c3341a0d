#!/usr/bin/python3
"""Runs the main job as tools/run-sample.sh does (without installing or
building) and checks what it must deliver: the script runs to its end with
every dialog answered, the earthwork listing holds real cut areas, both
sewer exports write every pipe, and the saved drawing passes ezdxf's audit.

  check_main_job.py VANTOR MAKE_SAMPLE SOURCE_DIR BUILD_DIR

The script names its files below "build/samples", so it runs in a folder
where "build" is BUILD_DIR and "samples" the source's samples."""
import glob
import os
import subprocess
import sys
import tempfile

import ezdxf

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1252")


def vol_rows(text):
    """Station, area and running total of each station row of the listing."""
    rows = []
    for line in text.splitlines():
        fields = line.split()
        if len(fields) == 9 and fields[0] == "Abtrag":
            rows.append((float(fields[1]), float(fields[2]), float(fields[8])))
    return rows


def main():
    vantor, make_sample, source, build = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as cwd:
        os.symlink(build, os.path.join(cwd, "build"))
        os.symlink(os.path.join(source, "samples"), os.path.join(cwd, "samples"))
        out = os.path.join("build", "samples")
        os.makedirs(os.path.join(cwd, out), exist_ok=True)
        # Files the run would be asked to overwrite (as tools/run-sample.sh
        # removes them), and the results checked below.
        for pattern in ("sample_out.*", "Achse 1 GLS.*", "Achse 1 Querprofile.*", "Achse 1 Punkte.*",
                        "Gelaende Prismen.txt", "sewer_out.*"):
            for path in glob.glob(os.path.join(cwd, out, pattern)):
                os.remove(path)
        subprocess.run([make_sample, "samples/make_sample/sample_road.txt", out + "/sample_road.dxf"],
                       cwd=cwd, check=True)
        run = subprocess.run([vantor, "--open", out + "/sample_road.dxf", "--support", "samples/vantor",
                              "--save", out + "/sample_out.dxf", "samples/vantor/sample.scr"],
                             cwd=cwd, capture_output=True)
        stdout = run.stdout.decode("utf-8", "replace")
        stderr = run.stderr.decode("utf-8", "replace")
        if run.returncode != 0:
            print(stdout[-3000:])
            print(stderr)
            print("FAIL: vantor ended with status", run.returncode)
            return 1
        # A pick that misses its object (handles moved) leaves a dialog open.
        check("unanswered" not in stderr, "a dialog was left unanswered:\n" + stderr)
        samples = os.path.join(cwd, out)

        # Cut of the formation below the terrain: about 19 m wide and 1.1 to
        # 1.3 m deep at the three sample lines, volumes by mean areas.
        rows = vol_rows(read(os.path.join(samples, "sample_out.vol")))
        check([r[0] for r in rows] == [550.0, 700.0, 900.0], "listing stations: %s" % rows)
        if len(rows) == 3:
            for (station, area, _), expected in zip(rows, (22.845, 24.358, 20.932)):
                check(abs(area - expected) < 0.05, "cut area at %.0f: %.3f, not %.3f" % (station, area, expected))
            expected_total = (rows[0][1] + rows[1][1]) / 2 * 150 + (rows[1][1] + rows[2][1]) / 2 * 200
            check(abs(rows[2][2] - expected_total) < 0.01 * expected_total,
                  "total cut %.3f, mean areas give %.3f" % (rows[2][2], expected_total))
        # REB's signs: the left curve at 700 lists radius -250, and the cut,
        # its centroid right of the axis (outside), grows by K above 1.
        listing = read(os.path.join(samples, "sample_out.vol")).splitlines()
        at700 = [l.split() for l in listing if l.startswith("Abtrag") and l.split()[1:2] == ["700.000"]]
        check(len(at700) == 1 and float(at700[0][4]) == -250.0 and float(at700[0][6]) >= 1.0,
              "radius and curvature factor at 700: %s" % at700)
        combined = read(os.path.join(samples, "sample_out.13d"))
        polygons = [line for line in combined.splitlines() if line.startswith("54")]
        check(len(polygons) >= 3, "the 13D file holds no cut polygons")

        check("nicht exportiert" not in stdout, "a sewer object was not exported")
        k_export = read(os.path.join(samples, "sewer_out.K"))
        lk_export = read(os.path.join(samples, "sewer_out.LK"))
        for key in ("KS 1S1 ", "KS 1S2 ", "KS 1S3 ", "KH 1H0001 ", "KH 1H0002 ", "KH 1HA01AB01", "KH 1HA02AB01"):
            check(key in k_export, "K export lacks " + key)
        for key in ("AL 1_H0001 ", "AL 1_H0002 ", "AL 1HA01AB01", "AL 1HA02AB01"):
            check(key in lk_export, "LK export lacks " + key)

        doc = ezdxf.readfile(os.path.join(samples, "sample_out.dxf"))
        auditor = doc.audit()
        for error in auditor.errors:
            failures.append("ezdxf audit: %s" % getattr(error, "message", error))
    for message in failures:
        print("FAIL:", message)
    if not failures:
        print("main job: %d cut areas, sewer exports complete, drawing audit clean" % len(rows))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
