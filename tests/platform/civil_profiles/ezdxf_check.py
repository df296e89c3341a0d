#!/usr/bin/python3
"""Writes a drawing with profiles, a profile view, a feature line and the civil
settings, then opens it in ezdxf as an outside reader: it must load, pass the
audit without errors and hold the civil entities and the settings object."""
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
    subprocess.run([exe, "--gtest_filter=CivilDxfTest.WriteForOutsideReader"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    doc = ezdxf.readfile(out)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print(error.code, error.message)
        fail("audit errors")
    kinds = sorted(e.dxftype() for e in doc.modelspace())
    for kind in ("AECC_PROFILE", "AECC_PROFILE_VIEW", "AECC_FEATURE_LINE"):
        if kind not in kinds:
            fail("%s missing from model space %s" % (kind, kinds))
    settings = doc.rootdict.get("AECC_DRAWING_SETTINGS")
    if settings is None or settings.dxftype() != "AECC_DRAWING_SETTINGS":
        fail("settings object missing")
    print("ezdxf %s: %s, audit clean" % (ezdxf.__version__, kinds))


if __name__ == "__main__":
    main()
