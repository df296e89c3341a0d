#!/usr/bin/python3
"""Writes a drawing with sites and alignments with the test program, then opens
it in ezdxf as an outside reader: it must load, pass the audit without errors
and hold the civil objects."""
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
    env = dict(os.environ, VANTOR_CIVIL_DXF_OUT=out)
    subprocess.run([exe, "--gtest_filter=CivilFiling.WriteForOutsideReader"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    doc = ezdxf.readfile(out)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print(error.code, error.message)
        fail("audit errors")
    alignments = [e for e in doc.modelspace() if e.dxftype() == "AECC_ALIGNMENT"]
    if len(alignments) != 2:
        fail("model space holds %d alignments" % len(alignments))
    sites = doc.rootdict.get("AECC_SITES")
    if sites is None or sites.get("Nord") is None:
        fail("sites dictionary with site Nord missing")
    print("ezdxf %s: %d alignments, audit clean" % (ezdxf.__version__, len(alignments)))


if __name__ == "__main__":
    main()
