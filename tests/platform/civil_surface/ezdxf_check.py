#!/usr/bin/python3
"""Writes a drawing with TIN and volume surfaces with the test program, then
opens it in ezdxf as an outside reader: it must load, pass the audit without
errors and hold the surfaces."""
import os
import subprocess
import sys

import ezdxf


def main():
    exe, out = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(out), exist_ok=True)
    env = dict(os.environ, VANTOR_SURFACE_DXF_OUT=out)
    subprocess.run([exe, "--gtest_filter=SurfaceFiling.WriteForOutsideReader"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    doc = ezdxf.readfile(out)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print(error.code, error.message)
        print("FAIL: audit errors")
        sys.exit(1)
    kinds = [e.dxftype() for e in doc.modelspace()]
    if kinds.count("AECC_TIN_SURFACE") != 2 or kinds.count("AECC_TIN_VOLUME_SURFACE") != 1:
        print("FAIL: model space holds", kinds)
        sys.exit(1)
    styles = doc.rootdict.get("AECC_SURFACE_STYLES")
    if styles is None or styles.get("Standard") is None:
        print("FAIL: surface styles dictionary with style Standard missing")
        sys.exit(1)
    print("ezdxf %s: surfaces read, audit clean" % ezdxf.__version__)


if __name__ == "__main__":
    main()
