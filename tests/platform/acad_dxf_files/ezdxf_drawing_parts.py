"""Parts of drawings other programs write, kept by vantor's open and save: a
table of drawings written by ezdxf (R2000 and R2010), each opened and saved
by vantor and read back by ezdxf: every entity of every layout and block
with every property equal, layers and block flags equal, and a clean audit.

  ezdxf_drawing_parts.py --vantor EXE --out DIR"""
import os
import re
import subprocess
import sys

import ezdxf

from ezdxf_round_trip import arguments, same_rows

VERSIONS = ["R2000", "R2010"]
# Near the origin and at national-grid coordinates.
OFFSETS = [(0.0, 0.0), (32500000.0, 5600000.0)]
# Links that name other objects of the file, not properties.
NAMES = {"layer", "linetype", "style", "name"}
LINKS = {"handle", "owner", "plotstyle_handle", "material_handle", "visualstyle_handle"}


def layouts(doc):
    """Entities in the paper-space layouts beyond the active one."""
    doc.layouts.new("Blatt 2")
    for x, y in OFFSETS:
        doc.layouts.get("Layout1").add_line((x, y), (x + 10, y + 5))
        sheet = doc.layouts.get("Blatt 2")
        sheet.add_line((x + 1, y), (x + 1, y + 20))
        sheet.add_circle((x + 5, y + 5), 2.5)


def minsert(doc):
    """A block inserted as rows and columns."""
    block = doc.blocks.new("SCHACHT")
    block.add_circle((0, 0), 0.5)
    for x, y in OFFSETS:
        ref = doc.modelspace().add_blockref("SCHACHT", (x + 3, y + 4))
        ref.grid(size=(3, 4), spacing=(2.5, 1.5))


def hatch_edges(doc):
    """Edge boundaries of every edge kind, with islands, solid and patterned."""
    msp = doc.modelspace()
    for x, y in OFFSETS:
        circle = msp.add_hatch(color=1)
        circle.paths.add_edge_path().add_arc((x, y), 5, 0, 360)
        ellipse = msp.add_hatch(color=2)
        ellipse.paths.add_edge_path().add_ellipse((x + 20, y), (6, 2), 0.5, 0, 360)
        part = msp.add_hatch(color=3)
        path = part.paths.add_edge_path()
        path.add_ellipse((x + 40, y), (6, 0), 0.5, 0, 180)
        path.add_line((x + 34, y), (x + 46, y))
        spline = msp.add_hatch(color=4)
        path = spline.paths.add_edge_path()
        path.add_spline(
            control_points=[(x, y + 20), (x + 3, y + 26), (x + 7, y + 26), (x + 10, y + 20)],
            knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
        path.add_line((x + 10, y + 20), (x, y + 20))
        weighted = msp.add_hatch(color=5)
        path = weighted.paths.add_edge_path()
        path.add_spline(
            fit_points=[(x + 20, y + 20), (x + 23, y + 24), (x + 27, y + 23), (x + 30, y + 20)],
            control_points=[(x + 20, y + 20), (x + 22, y + 26), (x + 28, y + 26), (x + 30, y + 20)],
            knot_values=[0, 0, 0, 0, 1, 1, 1, 1], weights=[1, 0.5, 2, 1], degree=3)
        path.add_arc((x + 25, y + 20), 5, 180, 360, ccw=False)
        island = msp.add_hatch(color=6)
        island.set_pattern_fill("ANSI31", scale=0.5)
        outer = island.paths.add_edge_path(flags=ezdxf.const.BOUNDARY_PATH_EXTERNAL)
        for a, b in [((0, 0), (20, 0)), ((20, 0), (20, 15)), ((20, 15), (0, 15)), ((0, 15), (0, 0))]:
            outer.add_line((x + 50 + a[0], y + a[1]), (x + 50 + b[0], y + b[1]))
        island.paths.add_edge_path(flags=ezdxf.const.BOUNDARY_PATH_OUTERMOST).add_arc(
            (x + 60, y + 7.5), 3, 0, 360)
        island.paths.add_polyline_path([(x + 52, y + 2), (x + 55, y + 2), (x + 55, y + 4)], is_closed=True)


def carets(doc):
    """Carets as users type them, and the escapes the format defines."""
    doc.appids.new("KELUA")
    msp = doc.modelspace()
    for x, y in OFFSETS:
        msp.add_text("x^2", dxfattribs={"insert": (x, y), "height": 0.5})
        msp.add_text("a ^ b^", dxfattribs={"insert": (x, y + 1), "height": 0.5})
        msp.add_mtext("\\S1^2;", dxfattribs={"insert": (x, y + 2), "char_height": 0.5})
        msp.add_mtext("m^3 \\S1^ 2;", dxfattribs={"insert": (x, y + 3), "char_height": 0.5})
        line = msp.add_line((x, y), (x + 1, y + 1))
        line.set_xdata("KELUA", [(1000, "q^2"), (1000, "^^"), (1000, "Fläche m^2")])


def layer_colors(doc):
    """A layer's colour index beside its true colour."""
    doc.layers.add("Böschung", color=3, true_color=ezdxf.rgb2int((10, 200, 30)))
    doc.layers.add("Achse", color=1)
    doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={"layer": "Böschung"})


def dimensions(doc):
    """Dimensions and their anonymous blocks."""
    msp = doc.modelspace()
    for x, y in OFFSETS:
        dim = msp.add_linear_dim(base=(x, y + 3), p1=(x, y), p2=(x + 10, y))
        dim.render()


CASES = [layouts, minsert, hatch_edges, carets, layer_colors, dimensions]


def number(v):
    return float(f"{v:.12g}")


CONTROL = re.compile(r"\^([ @-_])")


def plain(value):
    """A value in a form that compares: vectors as tuples, reals to 12 digits, texts as
    the format reads them ("^J" a line feed, "^ " a caret, any other caret as typed)."""
    if isinstance(value, float):
        return number(value)
    if isinstance(value, str):
        return CONTROL.sub(lambda m: "^" if m.group(1) == " " else chr(ord(m.group(1)) - 64), value)
    if isinstance(value, (list, tuple)) or hasattr(value, "__iter__") and not isinstance(value, str):
        return tuple(plain(v) for v in value)
    return value


def edge_row(edge):
    kind = type(edge).__name__
    names = {
        "LineEdge": ["start", "end"],
        "ArcEdge": ["center", "radius", "start_angle", "end_angle", "ccw"],
        "EllipseEdge": ["center", "major_axis", "ratio", "start_angle", "end_angle", "ccw"],
        "SplineEdge": ["degree", "rational", "periodic", "knot_values", "control_points", "weights",
                       "fit_points", "start_tangent", "end_tangent"],
    }[kind]
    return (kind,) + tuple((n, plain(getattr(edge, n))) for n in names)


def path_row(path):
    if hasattr(path, "edges"):
        return ("edges", int(path.path_type_flags), tuple(edge_row(e) for e in path.edges))
    return ("polyline", int(path.path_type_flags), bool(path.is_closed), plain(path.vertices))


def attribute(e, key, value):
    """An attribute as it compares: a group left out stands for its default, names
    are the same in any case."""
    definition = e.DXFATTRIBS.get(key)
    if definition is not None and definition.default is not None and plain(value) == plain(definition.default):
        return None
    if (definition is not None and key in NAMES and isinstance(value, str)
            and value.upper() == str(definition.default).upper()):
        return None
    return value.upper() if key in NAMES and isinstance(value, str) else plain(value)


def entity_row(e):
    """An entity's kind, every DXF attribute but links, and what it holds beside them."""
    attribs = {}
    for key, value in e.dxf.all_existing_dxf_attribs().items():
        if key not in LINKS and attribute(e, key, value) is not None:
            attribs[key] = attribute(e, key, value)
    row = [e.dxftype(), tuple(sorted(attribs.items()))]
    if e.dxftype() == "MTEXT":
        row.append(plain(e.text))
    if e.dxftype() == "HATCH":
        row.append(tuple(path_row(p) for p in e.paths))
        lines = e.pattern.lines if e.pattern else []
        row.append(tuple(plain((l.angle, l.base_point, l.offset, l.dash_length_items)) for l in lines))
    if e.xdata:
        row.append(tuple((app, plain(tags)) for app, tags in sorted(e.xdata.data.items())))
    return tuple(row)


def signature(doc):
    """Every entity by the layout or block that holds it, the layers and the blocks' flags."""
    rows = []
    for layout in doc.layouts:
        rows += [("layout", layout.name, entity_row(e)) for e in layout]
    for block in doc.blocks:
        if not block.block_record.is_any_layout:
            rows.append(("block", block.name, block.block.dxf.flags & 1))
            rows += [("block", block.name, entity_row(e)) for e in block]
    for layer in doc.layers:
        rows.append(("layer", layer.dxf.name, layer.dxf.color, layer.dxf.get("true_color")))
    return sorted(rows, key=repr)


def raw_texts(doc):
    """Texts as filed, of every entity and its extended data."""
    for layout in doc.layouts:
        for e in layout:
            if e.dxftype() in ("TEXT", "MTEXT"):
                yield e.dxf.text if e.dxftype() == "TEXT" else e.text
            for tags in e.xdata.data.values() if e.xdata else []:
                yield from (value for code, value in tags if code == 1000)


def main():
    args = arguments()
    failed = False
    for version in VERSIONS:
        for case in CASES:
            name = f"{case.__name__}_{version}"
            source = os.path.join(args.out, name + ".dxf")
            saved = os.path.join(args.out, name + "_saved.dxf")
            doc = ezdxf.new(version)
            case(doc)
            doc.saveas(source)
            run = subprocess.run([args.vantor, "--open", source, "--save", saved], capture_output=True, text=True)
            if run.returncode != 0:
                print("FAIL", name, "vantor:", run.stdout, run.stderr)
                failed = True
                continue
            original, back = ezdxf.readfile(source), ezdxf.readfile(saved)
            auditor = back.audit()
            if auditor.has_errors or auditor.has_fixes:
                print("FAIL", name, "audit:", [(e.code, e.message) for e in auditor.errors + auditor.fixes])
                failed = True
            # Carets other readers would not take for escapes are written as typed.
            kept = set(raw_texts(back))
            changed = [t for t in raw_texts(original) if "^ " not in t and t not in kept]
            if changed:
                print("FAIL", name, "texts not kept as typed:", changed)
                failed = True
            failed = not same_rows(name, signature(original), signature(back)) or failed
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
