"""Every entity property a drawing of another writer gives, kept by vantor's
open and save: a drawing written by ezdxf with each property set on each
entity kind the platform knows, and the same kinds with none set (where the
drawing's current linetype and lineweight must not creep in), opened and
saved by vantor and read back by ezdxf: every attribute of every entity equal.

  ezdxf_entity_properties.py --vantor EXE --out DIR"""
import os
import subprocess
import sys

import ezdxf

from ezdxf_round_trip import arguments

NAMES = {"layer", "linetype", "style", "name"}
OFFSETS = [(0.0, 0.0), (32500000.0, 5600000.0)]


def add_kinds(doc, layout, block, at):
    """One entity of each kind, placed at `at`; their handles."""
    x, y = at
    made = [
        layout.add_line((x, y), (x + 10, y + 5)),
        layout.add_arc((x + 1, y + 1), 3, 10, 200),
        layout.add_circle((x + 3, y + 4), 2.5),
        layout.add_point((x + 7, y + 8, 9)),
        layout.add_text("Höhe", dxfattribs={"insert": (x, y + 10), "height": 0.5}),
        layout.add_lwpolyline([(x, y), (x + 4, y), (x + 4, y + 3)]),
        layout.add_polyline2d([(x, y), (x + 5, y), (x + 5, y + 5)]),
        layout.add_polyline3d([(x, y, 1), (x + 5, y, 2), (x + 5, y + 5, 3)]),
        layout.add_solid([(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)]),
        layout.add_mtext("Böschung\\Pzweite Zeile", dxfattribs={"insert": (x + 20, y + 10), "char_height": 0.5}),
        layout.add_blockref(block, (x + 30, y)),
    ]
    ref = made[-1]
    made.append(ref.add_attrib("NR", "17", (x + 30, y + 1)))
    hatch = layout.add_hatch(color=2)
    hatch.paths.add_polyline_path([(x, y), (x + 2, y), (x + 2, y + 2)], is_closed=True)
    made.append(hatch)
    return made


def set_everything(doc, e, plotstyle):
    e.dxf.linetype = "DASHED"
    e.dxf.color = 1
    e.dxf.true_color = ezdxf.rgb2int((10, 200, 30))
    e.dxf.lineweight = 35
    e.dxf.ltscale = 2.5
    e.dxf.invisible = 1
    e.transparency = 0.5
    e.dxf.plotstyle_enum = 3
    e.dxf.plotstyle_handle = plotstyle
    e.dxf.shadow_mode = 2
    if e.dxftype() == "MTEXT":
        e.dxf.line_spacing_style = 2
        e.dxf.line_spacing_factor = 0.69
        e.dxf.bg_fill = 1
        e.dxf.bg_fill_color = 4
        e.dxf.bg_fill_true_color = ezdxf.rgb2int((250, 240, 200))
        e.dxf.box_fill_scale = 1.5
        e.dxf.bg_fill_transparency = 0x02000033


def make(path):
    doc = ezdxf.new("R2018", setup=True)
    # A current linetype and lineweight that entities without their own must not take.
    doc.header["$CELTYPE"] = "BYBLOCK"
    doc.header["$CELWEIGHT"] = 50
    block = doc.blocks.new("MARKE")
    block.add_circle((0, 0), 1)
    block.add_attdef("NR", (0, 1), dxfattribs={"height": 0.5})
    plotstyle = doc.rootdict["ACAD_PLOTSTYLENAME"]["Normal"].dxf.handle
    msp = doc.modelspace()
    for x, y in OFFSETS:
        for e in add_kinds(doc, msp, "MARKE", (x, y)):
            set_everything(doc, e, plotstyle)
        add_kinds(doc, msp, "MARKE", (x, y + 100))
    for e in block:
        if e.dxftype() == "ATTDEF":
            set_everything(doc, e, plotstyle)
    doc.saveas(path)


def entities(doc):
    """Every graphic entity by handle: model space, blocks, vertices, attributes."""
    found = {}
    for block in doc.blocks:
        for e in block:
            found[e.dxf.handle] = e
            subs = e.vertices if e.dxftype() == "POLYLINE" else e.attribs if e.dxftype() == "INSERT" else []
            for sub in subs:
                found[sub.dxf.handle] = sub
    return found


def same(a, b):
    if a is None or b is None:
        return a is b
    if isinstance(a, float) or isinstance(b, float):
        return float(a) == float(b)
    if hasattr(a, "__iter__") and not isinstance(a, str):
        return len(list(a)) == len(list(b)) and all(same(x, y) for x, y in zip(a, b))
    return a == b


def compare(original, back, saved):
    failed = []
    for handle, e in original.items():
        if handle not in back:
            failed.append(f"{saved}: {e.dxftype()} {handle} missing")
            continue
        got = back[handle]
        a, b = e.dxf.all_existing_dxf_attribs(), got.dxf.all_existing_dxf_attribs()
        for key in sorted(set(a) | set(b)):
            # ezdxf files vertices under the layout, this platform under their polyline.
            if key == "owner" and e.dxftype() == "VERTEX":
                continue
            # A group left out stands for its attribute's default (dxf.get_default
            # answers the value set, which hid lost groups); names are the same in any case.
            definition = e.DXFATTRIBS.get(key)
            default = definition.default if definition else None
            x, y = a.get(key, default), b.get(key, default)
            if key in NAMES and isinstance(x, str) and isinstance(y, str):
                x, y = x.upper(), y.upper()
            if not same(x, y):
                failed.append(f"{saved}: {e.dxftype()} {handle} {key}: {x!r} -> {y!r}")
        if e.dxftype() == "MTEXT" and e.text != got.text:
            failed.append(f"{saved}: MTEXT {handle} text: {e.text!r} -> {got.text!r}")
    return failed


def main():
    args = arguments()
    source = os.path.join(args.out, "properties.dxf")
    make(source)
    original = entities(ezdxf.readfile(source))
    failed = []
    # Saved once, then the saved drawing opened and saved again.
    for step, (opened, saved) in enumerate([(source, "properties_saved.dxf"), ("properties_saved.dxf", "properties_saved_again.dxf")]):
        opened, saved = os.path.join(args.out, opened), os.path.join(args.out, saved)
        run = subprocess.run([args.vantor, "--open", opened, "--save", saved], input="",
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("FAIL vantor:", run.stdout, run.stderr)
            sys.exit(1)
        doc = ezdxf.readfile(saved)
        auditor = doc.audit()
        if auditor.has_errors:
            failed.append(f"audit of {saved}: {[(e.code, e.message) for e in auditor.errors]}")
        failed += compare(original, entities(doc), saved)
    for line in failed:
        print("FAIL", line)
    print("checked", len(original), "entities")
    sys.exit(1 if failed else 0)

if __name__ == "__main__":
    main()
