"""Linetypes, text backgrounds and hatch fills of drawings written by ezdxf,
opened and saved by vantor (with an empty script) and read back by ezdxf:
every property equal and a clean audit, for each case of the table.

  ezdxf_styles_and_fills.py --vantor EXE --out DIR"""
import os
import subprocess
import sys

import ezdxf

from ezdxf_round_trip import arguments

# A complex linetype with a text element (its style by handle, 340) and one of
# a user's own with plain dashes and a dot.
COMPLEX = 'A,.5,-.2,["GAS",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25'
OWN = "A,1.0,-0.3,0,-0.3"


def standard_linetypes(doc):
    doc.linetypes.add("GASLEITUNG", pattern=COMPLEX, description="Gas ----GAS----", length=0.95)
    doc.linetypes.add("EIGENE", pattern=OWN, description="Strich Punkt", length=1.6)


def mtext_backgrounds(doc):
    msp = doc.modelspace()
    # 1.5 is the scale a writer may take for granted; readers know no default.
    kinds = [3, (250, 240, 200), "canvas"]
    for i, (color, scale) in enumerate([(c, s) for s in (1.5, 2.0) for c in kinds]):
        msp.add_mtext("Hintergrund", dxfattribs={"insert": (0, 5 * i), "char_height": 0.5}).set_bg_color(color, scale)


def hatches(doc):
    msp = doc.modelspace()
    square = [(0, 0), (10, 0), (10, 10), (0, 10)]
    two = msp.add_hatch(color=5)
    two.set_gradient((255, 0, 0), (0, 0, 255), rotation=30, centered=0.5, name="CYLINDER")
    one = msp.add_hatch()
    one.set_gradient((20, 160, 40), (0, 0, 0), rotation=0, centered=0, one_color=1, tint=0.25, name="INVSPHERICAL")
    pattern = msp.add_hatch(color=2)
    pattern.set_pattern_fill("ANSI31", scale=0.5, angle=45)
    for i, h in enumerate([two, one, pattern]):
        h.paths.add_polyline_path([(x + 20 * i, y) for x, y in square], is_closed=True)


CASES = [("linetypes", standard_linetypes), ("mtext_backgrounds", mtext_backgrounds), ("hatches", hatches)]


def attributes(e):
    """What a reader sees of a record or entity, less its place in the file; a
    group left out stands for its default."""
    found = {}
    for key, value in e.dxf.all_existing_dxf_attribs().items():
        if key not in ("handle", "owner") and value != e.DXFATTRIBS.get(key).default:
            found[key] = value.upper() if key == "style" else value
    return found


def linetype_rows(doc):
    """Each linetype's attributes and its pattern, the text style by name."""
    rows = {}
    for lt in doc.linetypes:
        tags = [(t.code, t.value) for t in lt.pattern_tags.tags]
        tags = [(c, doc.entitydb[v].dxf.name if c == 340 and v in doc.entitydb else v) for c, v in tags]
        rows[lt.dxf.name.upper()] = (attributes(lt), tags)
    return rows


def entity_rows(doc):
    rows = []
    for e in doc.modelspace():
        row = [e.dxftype(), attributes(e)]
        if e.dxftype() == "HATCH":
            g = e.gradient
            row.append(None if g is None else vars(g))
            row.append(None if e.pattern is None else [(l.angle, tuple(l.base_point), tuple(l.offset), l.dash_length_items) for l in e.pattern.lines])
        rows.append(row)
    return rows


def same(a, b):
    if a is None or b is None:
        return a is b
    if isinstance(a, float) or isinstance(b, float):
        return abs(float(a) - float(b)) <= 1e-9 * max(1.0, abs(float(a)))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


def differences(name, a, b):
    if isinstance(a, dict) and isinstance(b, dict):
        out = []
        for key in sorted(set(a) | set(b), key=str):
            out += differences(f"{name} {key}", a.get(key), b.get(key))
        return out
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return [d for i, (x, y) in enumerate(zip(a, b)) for d in differences(f"{name}[{i}]", x, y)]
    return [] if same(a, b) else [f"{name}: {a!r} -> {b!r}"]


def run_case(args, name, fill):
    source = os.path.join(args.out, name + ".dxf")
    saved = os.path.join(args.out, name + "_saved.dxf")
    doc = ezdxf.new("R2018", setup=True)
    fill(doc)
    doc.saveas(source)
    if os.path.exists(saved):
        os.remove(saved)
    run = subprocess.run([args.vantor, "--open", source, "--save", saved], input="", capture_output=True, text=True)
    if run.returncode != 0:
        return [f"vantor: {run.stdout} {run.stderr}"]
    original, back = ezdxf.readfile(source), ezdxf.readfile(saved)
    failed = []
    auditor = back.audit()
    if auditor.has_errors:
        failed.append(f"audit: {[(e.code, e.message) for e in auditor.errors]}")
    failed += differences("linetype", linetype_rows(original), linetype_rows(back))
    failed += differences("entity", entity_rows(original), entity_rows(back))
    return failed


def main():
    args = arguments()
    failed = False
    for name, fill in CASES:
        problems = run_case(args, name, fill)
        for p in problems:
            print("FAIL", name, p)
        if not problems:
            print("ok", name)
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
