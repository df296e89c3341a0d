#!/usr/bin/python3
"""Writes the sample drawing with the test program, then opens it in ezdxf as an
outside reader: it must load, pass the audit without errors and show the content."""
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
    env = dict(os.environ, VANTOR_DXF_OUT=out)
    subprocess.run([exe, "--gtest_filter=DxfTest.WriteSampleForOutsideReader"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    doc = ezdxf.readfile(out)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print(error.code, error.message)
        fail("audit errors")
    msp = doc.modelspace()
    kinds = sorted(e.dxftype() for e in msp)
    if kinds != sorted(["LINE", "ARC", "CIRCLE", "LWPOLYLINE", "TEXT", "POINT"]):
        fail("model space holds %s" % kinds)
    for name in ("0", "ROAD_EDGE", "Böschung €"):
        if not doc.layers.has_entry(name):
            fail("layer %s missing" % name)
    polyline = msp.query("LWPOLYLINE")[0]
    if not polyline.closed or len(polyline) != 3 or polyline.dxf.layer != "Böschung €":
        fail("polyline differs")
    if polyline.get_xdata("C3D_LANE") != [(1071, -1)]:
        fail("extended data %s" % polyline.get_xdata("C3D_LANE"))
    text = msp.query("TEXT")[0]
    if not text.dxf.text.startswith('Km 0+100 ^') or "Straße" not in text.dxf.text:
        fail("text %r" % text.dxf.text)
    halign = doc.rootdict.get("C3D_HALIGN_2A")
    if halign is None or halign.get("LANES") is None or halign.get("LANES").dxftype() != "XRECORD":
        fail("dictionary C3D_HALIGN_2A with xrecord LANES missing")
    if doc.groups.get("LEGEND1") is None:
        fail("group LEGEND1 missing")
    print("ezdxf %s: %d entities, audit clean" % (ezdxf.__version__, len(kinds)))


if __name__ == "__main__":
    main()
