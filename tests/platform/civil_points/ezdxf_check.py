#!/usr/bin/python3
"""Writes a drawing with points, a point group and sample lines with the test
program, then opens it in ezdxf as an outside reader: it must load, pass the
audit without errors and hold the civil objects."""
import os
import subprocess
import sys

import ezdxf


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    exe, out = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(out), exist_ok=True)
    env = dict(os.environ, VANTOR_POINTS_DXF_OUT=out)
    subprocess.run([exe, "--gtest_filter=PointsFiling.WriteForOutsideReader"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    doc = ezdxf.readfile(out)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print(error.code, error.message)
        fail("audit errors")
    kinds = [e.dxftype() for e in doc.modelspace()]
    if kinds.count("AECC_COGO_POINT") != 3 or kinds.count("AECC_SAMPLE_LINE") != 4:
        fail("model space holds %s" % kinds)
    for key in ("AECC_POINTS", "AECC_POINT_GROUPS", "AECC_SAMPLE_LINE_GROUPS"):
        if doc.rootdict.get(key) is None:
            fail("%s missing from the named-objects dictionary" % key)
    print("ezdxf %s: %d entities, audit clean" % (ezdxf.__version__, len(kinds)))


if __name__ == "__main__":
    main()
