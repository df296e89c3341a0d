"""Drawings written by ezdxf in every version it writes, opened and saved by
vantor, read back by ezdxf: the same entities and texts, and a clean audit.

  ezdxf_round_trip.py --vantor EXE --out DIR"""
import argparse
import os
import re
import subprocess
import sys

import ezdxf

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
# Umlauts, sharp s, en dash, a Czech letter, and characters outside Windows-1252.
TEXTS = ["Höhe über NN", "Straße – Süd", "Čačak", "Ω ≤ 5 ‰ √"]
ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def plain(text):
    """The characters of a text, whether a writer escaped them or not."""
    text = ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)
    return text.encode("utf-16", "surrogatepass").decode("utf-16")


def make(version, path, codepage=None):
    texts = TEXTS
    if version >= "R2007":
        texts = TEXTS + ["Böschung 😀"]  # beyond 16 bits: only UTF-8 files hold it as written
    doc = ezdxf.new(version)
    if codepage:
        doc.header["$DWGCODEPAGE"] = codepage
    doc.layers.add("Gelände", color=3)
    msp = doc.modelspace()
    # "Neu" is not in the layer table: readers make it.
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Neu"})
    msp.add_circle((3, 4), 2.5, dxfattribs={"layer": "Gelände"})
    msp.add_arc((1, 1), 3, 10, 200)
    msp.add_point((7, 8, 9))
    msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], dxfattribs={"layer": "Neu"})
    if version != "R12":
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0), (4, 3)], dxfattribs={"layer": "Gelände"})
    for i, text in enumerate(texts):
        msp.add_text(text, dxfattribs={"insert": (0, 10 + i), "height": 0.5, "layer": "Gelände"})
        if version != "R12":
            msp.add_mtext(text, dxfattribs={"insert": (20, 10 + i), "char_height": 0.5})
    doc.saveas(path)


def signature(doc):
    """What must survive: each model-space entity's kind, layer, texts and points."""
    items = []
    for e in doc.modelspace():
        kind = e.dxftype()
        row = [kind, e.dxf.layer]
        if kind in ("TEXT", "MTEXT"):
            row.append(plain(e.dxf.text if kind == "TEXT" else e.text))
        elif kind == "LINE":
            row += [tuple(e.dxf.start), tuple(e.dxf.end)]
        elif kind in ("CIRCLE", "ARC"):
            row += [tuple(e.dxf.center), e.dxf.radius]
        elif kind == "POINT":
            row.append(tuple(e.dxf.location))
        elif kind == "LWPOLYLINE":
            row.append([tuple(p) for p in e.get_points()])
        elif kind == "POLYLINE":
            row.append([tuple(v.dxf.location) for v in e.vertices])
        items.append(tuple(str(x) for x in row))
    return sorted(items)


def same_rows(name, a, b):
    """Whether the rows of the original and the saved drawing are the same; the
    differences are printed."""
    if a == b:
        print("ok", name, len(a), "rows")
        return True
    print("FAIL", name, "differs:")
    for row in sorted(set(a) ^ set(b), key=repr):
        print("  ", "original" if row in a else "saved", row)
    return False


def arguments():
    """--vantor EXE --out DIR, the folder made."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--vantor", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    return args


def main():
    args = arguments()
    cases = [(v, None) for v in VERSIONS] + [("R2000", "ANSI_1250"), ("R2004", "ANSI_1251")]
    failed = False
    for version, codepage in cases:
        name = version + ("_" + codepage if codepage else "")
        source = os.path.join(args.out, name + ".dxf")
        saved = os.path.join(args.out, name + "_saved.dxf")
        make(version, source, codepage)
        run = subprocess.run([args.vantor, "--open", source, "--save", saved], capture_output=True, text=True)
        if run.returncode != 0:
            print("FAIL", name, "vantor:", run.stdout, run.stderr)
            failed = True
            continue
        try:
            original, back = ezdxf.readfile(source), ezdxf.readfile(saved)
        except Exception as e:
            print("FAIL", name, "ezdxf cannot read the saved file:", e)
            failed = True
            continue
        auditor = back.audit()
        if auditor.has_errors:
            print("FAIL", name, "audit:", [(e.code, e.message) for e in auditor.errors])
            failed = True
        if "Neu" not in back.layers or "Gelände" not in back.layers:
            print("FAIL", name, "layers:", [l.dxf.name for l in back.layers])
            failed = True
        failed = not same_rows(name, signature(original), signature(back)) or failed
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
